#pragma once
// Pixel checks for GL tests: reads back the bound read frame buffer (glReadPixels) and writes it
// as a PNG under the build tree (test_output/), so a failing comparison leaves a picture to look
// at. Needs a current GL context. Header only: the test support library has no SDL or GL.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>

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

namespace framebuffer_capture_detail {

inline uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc;
}

inline void Put32(std::string* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out->push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

inline void Chunk(std::string* out, const char* type, const std::string& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out->append(body);
    const uint32_t crc = framebuffer_capture_detail::Crc(
                             reinterpret_cast<const uint8_t*>(body.data()), body.size()) ^
                         0xFFFFFFFFu;
    Put32(out, crc);
}

// A zlib stream of stored deflate blocks.
inline std::string Stored(const std::string& raw) {
    std::string z("\x78\x01", 2);
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    Put32(&z, (b << 16) | a);
    return z;
}

}  // namespace framebuffer_capture_detail

inline uint32_t CapturedPixels::RGB(int x, int y) const {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    return uint32_t(rgba[at]) << 16 | uint32_t(rgba[at + 1]) << 8 | rgba[at + 2];
}

inline CapturedPixels ReadFramebuffer(int x, int y, int width, int height) {
    CapturedPixels p;
    p.width = width;
    p.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    p.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int r = 0; r < height; ++r) {
        std::copy(bottomUp.begin() + static_cast<long>(row * (height - 1 - r)),
                  bottomUp.begin() + static_cast<long>(row * (height - r)),
                  p.rgba.begin() + static_cast<long>(row * r));
    }
    return p;
}

namespace framebuffer_capture_detail {

// The test support library sits below the renderer's libraries, so it fetches its one entry point.
inline PFNGLBINDFRAMEBUFFERPROC BindFramebuffer() {
    return reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
}

}  // namespace framebuffer_capture_detail

inline CapturedPixels ReadWindowPixels(int x, int y, int width, int height) {
    GLint oldFramebuffer = 0;
    GLint oldBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldFramebuffer);
    framebuffer_capture_detail::BindFramebuffer()(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &oldBuffer);
    glReadBuffer(GL_BACK);
    CapturedPixels p = ReadFramebuffer(x, y, width, height);
    framebuffer_capture_detail::BindFramebuffer()(GL_READ_FRAMEBUFFER,
                                                  static_cast<GLuint>(oldFramebuffer));
    glReadBuffer(static_cast<GLenum>(oldBuffer));
    return p;
}

inline bool WritePng(const std::string& path, const CapturedPixels& pixels) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    framebuffer_capture_detail::Put32(&header, static_cast<uint32_t>(pixels.width));
    framebuffer_capture_detail::Put32(&header, static_cast<uint32_t>(pixels.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    framebuffer_capture_detail::Chunk(&png, "IHDR", header);
    std::string raw;
    const size_t row = static_cast<size_t>(pixels.width) * 4;
    for (int r = 0; r < pixels.height; ++r) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(pixels.rgba.data()) + row * r, row);
    }
    framebuffer_capture_detail::Chunk(&png, "IDAT", framebuffer_capture_detail::Stored(raw));
    framebuffer_capture_detail::Chunk(&png, "IEND", std::string());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

inline std::string TestOutputPath(const std::string& name) {
    const std::string folder = std::string(VT_BINARY_DIR) + "/test_output";
    std::filesystem::create_directories(folder);
    return folder + "/" + name + ".png";
}
