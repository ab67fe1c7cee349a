/*
 * Turns run-length coded 8-bit PCX data into plain rows of palette indices. The readers first
 * gather all the bytes of a file, then pass them to parse_header, check depth and size, and hand
 * what follows the 128-byte header to decode. The entry points that take a path end the process on
 * a wrong depth, through named_header, while the one that takes an input_file returns null. The
 * palette is read separately, from the end of the file.
 */
#include "render/PcxPicture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "platformd/log/RefusalLog.h"
#include "system/Error.h"
#include "system/File.h"
#include "system/File/FileIO.h"
#include "system/ZOutput.h"

namespace pcx_detail {

namespace {

constexpr size_t kHeaderBytes = 128;

// Joining the bytes by hand gives the same result on any host byte order and needs no alignment.
int le16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}

}  // namespace

// The fields at 8 and 10 hold the last column and row, hence the + 1: a stored 99 means 100
// pixels. When this returns false, out is untouched.
bool parse_header(const unsigned char* bytes, size_t n, header* out) {
    if (n < kHeaderBytes) {
        return false;
    }
    out->bits_per_pixel = bytes[3];
    out->width = le16(bytes + 8) + 1;
    out->height = le16(bytes + 10) + 1;
    out->planes = bytes[65];
    out->bytes_per_line = le16(bytes + 66);
    return true;
}

void decode(const unsigned char* data, size_t n, const header& h, unsigned char* out,
            size_t outSize) {
    size_t at = 0;
    // Columns past this limit are still consumed from the data but not stored. With width 5 and 6
    // bytes per line, the sixth byte is dropped and the next row starts in step.
    const size_t kept = static_cast<size_t>(std::min(h.width, h.bytes_per_line));
    for (int row = 0; row < h.height; ++row) {
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(h.width);
        int x = 0;
        while (x < h.bytes_per_line) {
            if (at >= n) {
                return;
            }
            int count = 1;
            unsigned char value = data[at++];
            // A byte with its top two bits set is a run length and the next byte is its value: C5
            // 07 gives five pixels of 7. A pixel of 192 or more therefore needs a run of its own.
            // A length of 0 writes nothing, but its two bytes are used up, so the loop still ends.
            if (value >= 192) {
                count = value & 63;
                if (at >= n) {
                    return;
                }
                value = data[at++];
            }
            // Runs stop at the end of their line.
            count = std::min(count, h.bytes_per_line - x);
            for (int k = 0; k < count; ++k, ++x) {
                const size_t column = static_cast<size_t>(x);
                if (column < kept && rowStart + column < outSize) {
                    out[rowStart + column] = value;
                }
            }
        }
    }
}

}  // namespace pcx_detail

namespace {

using pcx_detail::header;

bool is_supported(const header& h) {
    return h.bits_per_pixel == 8 && h.planes == 1;
}

// xmax or ymax of 65535 gives a side the 16-bit outputs cannot report.
bool fits_outputs(const header& h) {
    return h.width <= 0xFFFF && h.height <= 0xFFFF;
}

// The whole of an open stream (fread_ through the engine host); the file is closed.
std::vector<unsigned char> read_all(FILE* f) {
    std::vector<unsigned char> bytes;
    unsigned char piece[65536];
    for (;;) {
        const size_t got = fread_(piece, 1, sizeof piece, f);
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    std::fclose(f);
    return bytes;
}

// The file's bytes, or false with "Couldn't open file" logged.
bool open_named(const char* path, std::vector<unsigned char>* bytes) {
    if (File::GetSize(path) <= 0) {
        ZOutputFunc("pcx_load(%s): Couldn't open file\n", path);
        return false;
    }
    FILE* f = fs_open(path, "rb");
    if (f == nullptr) {
        ZOutputFunc("pcx_load(%s): Couldn't open file\n", path);
        return false;
    }
    *bytes = read_all(f);
    return true;
}

// Header of a named file; a wrong depth (or too short a file to have one) ends the process.
header named_header(const char* path, const std::vector<unsigned char>& bytes) {
    header h;
    // A file too short for a header leaves h at its zero defaults, so the messages below report 0
    // bits per pixel.
    const bool parsed = pcx_detail::parse_header(bytes.data(), bytes.size(), &h);
    ZOutputFunc("%s BPP: %d\n", path, h.bits_per_pixel * h.planes);
    if (!parsed || !is_supported(h)) {
        ZExitFunc(-1, "pcx_load(%s): PCX data is not 8 bits-per-pixel (is %d)\n", path,
                  h.bits_per_pixel * h.planes);
    }
    return h;
}

}  // namespace

int foit_pcx_get_info(const char* path, unsigned short& width, unsigned short& height) {
    std::vector<unsigned char> bytes;
    if (!open_named(path, &bytes)) {
        return -1;
    }
    const header h = named_header(path, bytes);
    // Reports the padded line length, not the picture width that foit_pcx_load_normal gives: a
    // picture 101 wide with 102-byte lines reports 102 here.
    width = static_cast<unsigned short>(h.bytes_per_line);
    height = static_cast<unsigned short>(h.height);
    return 0;
}

int foit_pcx_load_normal(const char* path, unsigned short& width, unsigned short& height,
                         int bufferSize, unsigned char* buffer) {
    std::vector<unsigned char> bytes;
    if (!open_named(path, &bytes)) {
        return -1;
    }
    const header h = named_header(path, bytes);
    if (!fits_outputs(h)) {
        return -1;
    }
    // Set before the buffer check, so a caller refused for lack of room still learns the size.
    width = static_cast<unsigned short>(h.width);
    height = static_cast<unsigned short>(h.height);
    ZOutputFunc("W %d  H %d  BPL %d\n", h.width, h.height, h.bytes_per_line);
    // Rows are width bytes apart; the line padding counts as in the file's own rule.
    const int64_t need =
        static_cast<int64_t>(h.width) * h.height + std::max(0, h.bytes_per_line - h.width);
    // Equality is refused as well: 100 x 50 with 100-byte lines needs 5000, so the buffer must
    // have at least 5001 bytes.
    if (need >= bufferSize) {
        ZOutputFunc("PCXLoad - W x H too big for memory buffer of %d bytes\n", bufferSize);
        return -1;
    }
    // The header has already been parsed, so this catches a file that is exactly the header with
    // no pixel data.
    if (bytes.size() <= 128) {
        return -1;
    }
    pcx_detail::decode(bytes.data() + 128, bytes.size() - 128, h, buffer,
                       static_cast<size_t>(bufferSize));
    return 0;
}

// Sizes may already be set when a later check returns null, so callers must test the pointer and
// not the outputs.
std::unique_ptr<unsigned char[]> foit_pcx_load_self_contained(mv::input_file* file,
                                                              unsigned short& width,
                                                              unsigned short& height) {
    if (file == nullptr) {
        return nullptr;
    }
    const uint64_t size = file->size();
    if (size < 1) {
        ZOutputFunc("pcx_load: Couldn't open file\n");
        return nullptr;
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    std::vector<unsigned char> bytes;
    unsigned char piece[65536];
    // Asks for no more than the size reported at the start. A read of 0 bytes ends the loop early,
    // and the checks below then work on what arrived.
    while (bytes.size() < size) {
        const size_t want =
            static_cast<size_t>(std::min<uint64_t>(sizeof piece, size - bytes.size()));
        const size_t got = reader->read(piece, want);
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
    }
    header h;
    if (!pcx_detail::parse_header(bytes.data(), bytes.size(), &h)) {
        ZOutputFunc("pcx_load: Couldn't open file\n");
        return nullptr;
    }
    ZOutputFunc("pcx_load BPP: %d\n", h.bits_per_pixel * h.planes);
    if (!is_supported(h)) {
        ZOutputFunc(
            "pcx_load(UNKNOWN STUPID mv::input_file with no filename): PCX data is not 8 "
            "bits-per-pixel (is %d)\n",
            h.bits_per_pixel * h.planes);
        return nullptr;
    }
    if (!fits_outputs(h)) {
        theRefusalLog.Note("a PCX picture too large", "%d x %d", h.width, h.height);
        return nullptr;
    }
    width = static_cast<unsigned short>(h.width);
    height = static_cast<unsigned short>(h.height);
    ZOutputFunc("W %d  H %d  BPL %d\n", h.width, h.height, h.bytes_per_line);
    // Rows are width bytes apart, so a picture wider than its lines needs width x height.
    const size_t rowBytes = static_cast<size_t>(std::max(h.width, h.bytes_per_line));
    const size_t outSize = rowBytes * static_cast<size_t>(h.height);
    // A run of at most 63 pixels takes 2 bytes, so no complete file decodes to more than 32
    // bytes per data byte; a header claiming more is not allocated for.
    const size_t dataBytes = bytes.size() - 128;
    // For example, 128 x 128 is 16384 bytes and needs at least 512 data bytes. Width and height
    // are at least 1, so a file with only a header is refused here too.
    if (outSize > 32 * dataBytes) {
        ZOutputFunc("pcx_load: %d x %d picture from %zu bytes of data is damaged\n", h.width,
                    h.height, dataBytes);
        return nullptr;
    }
    // make_unique zero-fills the array, which is what the pixels keep where the data ends early.
    std::unique_ptr<unsigned char[]> out = std::make_unique<unsigned char[]>(outSize);
    pcx_detail::decode(bytes.data() + 128, bytes.size() - 128, h, out.get(), outSize);
    return out;
}

int pcx_load_palette(const char* path, void* palette) {
    std::vector<unsigned char> bytes;
    if (!open_named(path, &bytes)) {
        ZExitFunc(-1, "pcx_load(%s): Couldn't open file\n", path);
    }
    // Called for its depth check, which ends the process on a mismatch; the header itself is not
    // needed.
    named_header(path, bytes);
    // 896 bytes is the least that keeps the palette from overlapping the header. The caller's
    // palette must have room for 768 bytes.
    if (bytes.size() < 128 + 768) {
        ZExitFunc(-1, "pcx_load(%s): Couldn't open file\n", path);
    }
    std::memcpy(palette, bytes.data() + bytes.size() - 768, 768);
    return 0;
}
