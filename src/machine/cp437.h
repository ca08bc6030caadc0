// Code page 437, the PC's character set: the game's texts are bytes in it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character shown for each code page 437 byte (the bytes below
// 32 in their graphic forms). Used by the glyph generator, the window host's
// typed text and the UTF-8 dump.
char32_t cp437ToUnicode(uint8_t byte);

// Code page 437 bytes as UTF-8 (the recorder's text files, the terminal dump).
std::string cp437ToUtf8(std::string_view bytes);
