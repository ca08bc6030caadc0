// PNG files for the scripted host: the recorder's pictures and the tests'
// golden frames.
#pragma once
#include <string>

#include "platform/picture.h"

// Called by irrgarten-shot and the golden-frame tests. Returns false when the
// file cannot be written or read.
bool writePng(const std::string& path, const Picture& picture);
bool readPng(const std::string& path, Picture& picture);
