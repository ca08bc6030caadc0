// PNG files for the scripted host: the recorder's pictures and the tests'
// golden frames.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An RGB picture, 0xRRGGBB row after row.
struct PngImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Called by irrgarten-shot, the golden-frame tests and the tests' helpers.
// Returns false when the file cannot be written or read.
bool writePng(const std::string& path, int width, int height, const uint32_t* pixels);
bool readPng(const std::string& path, PngImage& image);
