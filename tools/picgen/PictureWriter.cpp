/*
 * Turns an indexed picture into three image formats. PNG goes straight to an open file through
 * libpng, whose errors come back by a long jump; DDS and PCX are first encoded in full into a
 * string, which the matching Write method then puts in the file. All three expect `pixels` to hold
 * the rows from the top down without padding, and palette colours as 0xRRGGBB. No state is kept
 * between calls.
 */
#include "tools/picgen/PictureWriter.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include <png.h>

#include "tools/picgen/PictureSource.h"

namespace {

// The result of fclose is dropped here, so WritePng has to flush and check before it reports
// success.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng must not get control back from its error handler, so this one stores the message in the
// string given to png_create_write_struct and jumps to the setjmp in WritePng.
void OnError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Given so that libpng does not print its warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

// Lowest byte first whatever the host's byte order: 124 becomes 7C 00 00 00.
void Put32(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

bool PictureWriter::WritePng(const IndexedPicture& picture, const std::string& path,
                             std::string* error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    // libpng keeps the address of this string for OnError, so it has to outlive `png`.
    std::string message;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, &OnError, &OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        *error = "out of memory writing " + path;
        return false;
    }
    // Built before setjmp so nothing that needs destroying is made after it.
    std::vector<png_color> colours(256);
    for (size_t i = 0; i < 256; ++i) {
        // The casts keep the low byte: 0x336699 gives 33, then 3366 cut to 66, then 99.
        colours[i] = {static_cast<png_byte>(picture.palette[i] >> 16),
                      static_cast<png_byte>(picture.palette[i] >> 8),
                      static_cast<png_byte>(picture.palette[i])};
    }
    const png_byte transparent = 0;
    std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(picture.pixels.data()) + static_cast<size_t>(y) * picture.width;
    }
    // Gives 0 at first; after an error in the calls below, OnError makes it return 1 and the
    // cleanup runs. What has reached the file by then stays there.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = path + ": " + message;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), 256);
    // One entry is enough: palette indices past the end of tRNS count as opaque.
    png_set_tRNS(png, info, &transparent, 1, nullptr);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes may still wait in the stdio buffer, so a full disk can show up only here.
    if (std::fflush(file.get()) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

// Makes 128 bytes: the four letters and 31 fields of four bytes, whose 124 bytes are the size in
// the first field. The texels follow directly, width * 4 bytes a row.
std::string PictureWriter::DdsHeader(uint32_t width, uint32_t height) {
    std::string out = "DDS ";
    Put32(&out, 124);
    Put32(&out, 0x100F);  // caps, height, width, pitch and pixel format are set
    Put32(&out, height);
    Put32(&out, width);
    Put32(&out, width * 4);  // pitch
    Put32(&out, 0);          // depth
    Put32(&out, 1);          // levels
    for (int i = 0; i < 11; ++i) {
        Put32(&out, 0);  // reserved
    }
    Put32(&out, 32);    // pixel format size
    Put32(&out, 0x41);  // RGB with alpha
    Put32(&out, 0);     // no FourCC
    Put32(&out, 32);
    // Masks of red, green, blue and alpha. Stored low byte first, a texel lies in the file as B,
    // G, R, A.
    Put32(&out, 0x00FF0000);
    Put32(&out, 0x0000FF00);
    Put32(&out, 0x000000FF);
    Put32(&out, 0xFF000000);
    Put32(&out, 0x1000);  // a texture
    for (int i = 0; i < 4; ++i) {
        Put32(&out, 0);
    }
    return out;
}

std::string PictureWriter::EncodeDds(const IndexedPicture& picture) {
    std::string out =
        DdsHeader(static_cast<uint32_t>(picture.width), static_cast<uint32_t>(picture.height));
    for (uint8_t index : picture.pixels) {
        const uint32_t alpha = index == 0 ? 0u : 0xFF000000u;
        // The palette entry's top byte must be 0, or it would mix with the alpha. Index 3 with
        // colour 0x336699 gives 0xFF336699, in the file 99 66 33 FF.
        Put32(&out, alpha | picture.palette[index]);
    }
    return out;
}

bool PictureWriter::WriteDds(const IndexedPicture& picture, const std::string& path,
                             std::string* error) {
    const std::string bytes = EncodeDds(picture);
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, since writing to such a stream does nothing and leaves it
    // failed.
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string PictureWriter::EncodePcx(const IndexedPicture& picture) {
    const auto put16 = [](std::string* out, int value) {
        out->push_back(static_cast<char>(value & 0xFF));
        out->push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    // Scan lines hold an even number of bytes.
    const int bytesPerLine = (picture.width + 1) & ~1;
    std::string out;
    out.push_back(0x0A);  // ZSoft
    out.push_back(5);     // version
    out.push_back(1);     // run-length coded
    out.push_back(8);     // bits per pixel
    put16(&out, 0);
    put16(&out, 0);
    // The corners are inclusive, so a width of 320 is stored as 319.
    put16(&out, picture.width - 1);
    put16(&out, picture.height - 1);
    put16(&out, 72);
    put16(&out, 72);
    out.append(48, '\0');  // the 16-colour palette, unused
    out.push_back(0);
    out.push_back(1);  // one plane
    put16(&out, bytesPerLine);
    put16(&out, 1);  // colour palette
    // 70 bytes are written so far; zeros fill the header up to its fixed 128.
    out.append(128 - out.size(), '\0');
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
        int x = 0;
        while (x < bytesPerLine) {
            const uint8_t value = x < picture.width ? row[x] : 0;
            int run = 1;
            // A run's length has six bits, hence at most 63, and a run ends with its scan line. A
            // hundred bytes of 7 become FF 07 E5 07, runs of 63 and 37; a lone 200 becomes C1 C8.
            while (x + run < bytesPerLine && run < 63 &&
                   (x + run < picture.width ? row[x + run] : 0) == value) {
                ++run;
            }
            // A byte of 192 or more is a run marker: it always goes as a run.
            if (run > 1 || value >= 192) {
                out.push_back(static_cast<char>(0xC0 | run));
            }
            out.push_back(static_cast<char>(value));
            x += run;
        }
    }
    // Readers look for this marker 769 bytes before the end, so nothing may follow the palette.
    out.push_back(0x0C);
    for (uint32_t colour : picture.palette) {
        out.push_back(static_cast<char>((colour >> 16) & 0xFF));
        out.push_back(static_cast<char>((colour >> 8) & 0xFF));
        out.push_back(static_cast<char>(colour & 0xFF));
    }
    return out;
}

bool PictureWriter::WritePcx(const IndexedPicture& picture, const std::string& path,
                             std::string* error) {
    const std::string bytes = EncodePcx(picture);
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}
