#pragma once
#include <cstdint>
#include <string>
// Called by finishFrame with a pending message: the text in colour shade
// over the picture at the cursor, every other pixel unchanged.
void drawMessage(const std::string& text, const int16_t& shade);
