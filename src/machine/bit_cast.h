// A value's bits as another type of the same size. The browser build's
// standard library (libc++ 13) has no std::bit_cast yet; its compiler has
// the built-in that std::bit_cast is made of everywhere.
#pragma once
#include <bit>

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
#endif
