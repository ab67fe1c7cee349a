#pragma once
// Pixel checks for GL tests: reads back the bound read frame buffer (glReadPixels) and writes it
// as a PNG under the build tree (test_output/), so a failing comparison leaves a picture to look
// at. Needs a current GL context.

#include <cstdint>
#include <string>
#include <vector>

struct CapturedPixels {
    int width = 0;
    int height = 0;
    // R, G, B, A per pixel, rows from the top.
    std::vector<uint8_t> rgba;

    // 0xRRGGBB of pixel (x, y), y counted from the top.
    uint32_t RGB(int x, int y) const;
};

// The rectangle (x, y from the bottom) of the bound read frame buffer.
CapturedPixels ReadFramebuffer(int x, int y, int width, int height);
// The same from the window's back buffer, which holds the last presented frame under Mesa's
// software rasteriser; the read frame-buffer binding is restored.
CapturedPixels ReadWindowPixels(int x, int y, int width, int height);
// A stored (uncompressed) 8-bit RGBA PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const CapturedPixels& pixels);
// <build dir>/test_output/<name>.png, its folder created.
std::string TestOutputPath(const std::string& name);
