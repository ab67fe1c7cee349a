/*
 * Decodes a PNG through libpng into two planes of one byte per pixel. Load sets the transforms,
 * lets libpng fill one buffer with all rows, then splits the channels into the planes. A libpng
 * error leaves through OnError, which stores the message and jumps back to the setjmp point in
 * Load, where the libpng structures are freed.
 */
#include "tools/charasm/PngPicture.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <png.h>

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng reports errors by longjmp back into Load; the message is kept for the caller.
void OnError(png_structp png, png_const_charp message) {
    // This is the address of the message string that Load passed to png_create_read_struct.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    // libpng does not allow an error handler to return, so control has to leave by the jump.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

bool PngPicture::Load(const std::string& path, std::string* error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, &OnError, &OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        *error = "out of memory reading " + path;
        return false;
    }
    // Everything that must survive the longjmp lives outside this frame's locals.
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int channels = 0;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = path + ": " + message;
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    const png_byte colourType = png_get_color_type(png, info);
    png_set_strip_16(png);
    // Unpacks pixels of 1, 2 or 4 bits without scaling, so palette index 3 stays 3. Grey is scaled
    // by the expansion below, where a 4-bit 15 becomes 255.
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_GRAY) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Has to follow the transforms: the channel count and row size read below then describe the
    // converted pixels.
    png_read_update_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    channels = png_get_channels(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    pixels.resize(rowBytes * static_cast<size_t>(height));
    rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<size_t>(y)] = pixels.data() + rowBytes * static_cast<size_t>(y);
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    first.resize(area);
    second.resize(area);
    for (size_t i = 0; i < area; ++i) {
        // Each channel is now one byte and rows are unpadded, so pixel 5 of an RGB picture starts
        // at byte 15.
        const uint8_t* p = pixels.data() + i * static_cast<size_t>(channels);
        first[i] = p[0];
        second[i] = channels >= 3 ? p[1] : p[0];
    }
    return true;
}
