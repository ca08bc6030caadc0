// The functions of the standard maths library that the game takes of a
// single, computed the same way on every host.
//
// The single-precision cos and sin of one C library differ from another's
// in the last bit for some arguments (the window's glibc and the browser's
// musl do, for headings between 0 and 360 degrees), and one bit of a camera
// value can move a pixel. Their double functions are accurate enough that
// the double result rounded once to single is the same single on both, for
// every single from -2000 to 2000 radians (the joystick's heading is never
// reduced, the keyboard's stays below 7), and the game's recorded pictures
// stay as they were.
#pragma once
#include <cmath>

// Called by the keyboard and joystick steps: the heading's cosine and sine.
inline float singleCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float singleSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
