/*
 * Turns a scalable font into coverage pages and glyph metrics held in memory, then into DDS
 * pictures and a JSON description. Code ranges are prepared first, Bake rasterises and packs them
 * into a BakedFont, and WriteFiles passes that font through EncodePage and DescribeJson.
 * AddImagePage has to run between those two steps, because it checks against the page size Bake
 * stored and numbers its page from the count of rasterised pages. Results are built in locals and
 * handed over on success, so a failed parse, bake or image list leaves the caller's ranges or font
 * as they were.
 */
#include "tools/fontbake/FontBaker.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <nlohmann/json.hpp>

#include "tools/picgen/PictureWriter.h"

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// Pixels between pictures, so sampling at a picture's edge never picks up its neighbour.
constexpr int kPadding = 1;

// FreeType's 26.6 values hold 64 units per pixel, so adding 32 before the shift rounds to the
// nearest pixel: 96 units (1.5 pixels) give 128 >> 6 = 2, while 95 give 127 >> 6 = 1.
int RoundedPixels(FT_Pos units26_6) {
    return static_cast<int>((units26_6 + 32) >> 6);
}

// Appends the low byte first whatever the host's byte order, so 0x80FFFFFF goes out as FF FF FF 80
// and the alpha byte comes last in each pixel.
void Put32(std::string* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Takes decimal digits alone, with no sign or space. The seven-character limit admits the largest
// code point, 1114111, and keeps the sum at or below 9999999, so the multiplication cannot
// overflow. Leading zeros count towards the limit.
bool ParseCode(const std::string& text, uint32_t* out) {
    if (text.empty() || text.size() > 7) {
        return false;
    }
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0x10FFFF) {
        return false;
    }
    *out = value;
    return true;
}

}  // namespace

// Cuts the text at its commas and reads each item as one code or a first-last pair. Ranges stay in
// the order given, overlaps included; joining them is left to AddTextCodes.
bool FontBaker::ParseRanges(const std::string& text,
                            std::vector<std::pair<uint32_t, uint32_t>>* out) {
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    size_t start = 0;
    // The test includes equality so that an empty last item is still seen: "65," sets start to 3,
    // the text's size, and the extra pass hands ParseCode an empty string, which it refuses. Empty
    // text fails the same way.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const size_t dash = item.find('-');
        uint32_t first = 0;
        uint32_t last = 0;
        // A split at the first dash turns "32-126" into 32 and 126. In "1-2-3" the second part is
        // "2-3", whose dash is not a digit, so the item is refused, as is "5-" with its empty end.
        if (dash == std::string::npos) {
            if (!ParseCode(item, &first)) {
                return false;
            }
            last = first;
        } else if (!ParseCode(item.substr(0, dash), &first) ||
                   !ParseCode(item.substr(dash + 1), &last) || last < first) {
            return false;
        }
        ranges.emplace_back(first, last);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    *out = std::move(ranges);
    return true;
}

// Decodes the whole text before touching the ranges, so an error near the end changes nothing. The
// decoded codes then join the existing ranges as one-code ranges, and one sort and sweep merges
// both.
bool FontBaker::AddTextCodes(const std::string& text,
                             std::vector<std::pair<uint32_t, uint32_t>>* ranges) {
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length. A continuation byte (10xxxxxx) or a
        // byte from 0xF8 up matches none of the patterns and gets 0, which is refused below along
        // with a sequence cut off by the end of the text.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            return false;
        }
        // The mask strips the length bits: for three bytes 0x7F >> 3 leaves the low four. E2 82 AC
        // thus starts as 2, becomes 0x82 after the second byte and 0x20AC (8364) after the third.
        uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = code << 6 | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and codes past Unicode are not well-formed.
        static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length. C1 81 decodes to 0x41, below the 0x80 that a two-byte
        // form has to reach, so it is refused although its bits are in the right pattern.
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 32 && code != 127) {
            codes.push_back(code);
        }
        i += static_cast<size_t>(length);
    }
    std::vector<std::pair<uint32_t, uint32_t>> all = *ranges;
    for (uint32_t code : codes) {
        all.emplace_back(code, code);
    }
    // The sweep below compares a range only with the last joined one, which is enough only when
    // the ranges come in order of their first code.
    std::sort(all.begin(), all.end());
    std::vector<std::pair<uint32_t, uint32_t>> joined;
    for (const auto& range : all) {
        // The + 1 joins neighbours as well as overlaps: 65 and 66 become [65, 66]. The larger end
        // is kept because a range may lie inside the previous one; [32, 126] followed by [65, 65]
        // has to stay [32, 126].
        if (!joined.empty() && range.first <= joined.back().second + 1) {
            joined.back().second = std::max(joined.back().second, range.second);
        } else {
            joined.push_back(range);
        }
    }
    *ranges = std::move(joined);
    return true;
}

// Packs glyphs in rows: the pen moves right, drops below the tallest glyph of the row when the
// width runs out, and starts a new page when the height does. Earlier pages are not revisited, so
// the order of the ranges decides the layout.
bool FontBaker::Bake(const FontBakeOptions& options, BakedFont* out, std::string* error) {
    if (options.pixelSize < 4 || options.pixelSize > 256 || options.pageSize < 16 ||
        options.pageSize > 4096) {
        *error = "pixel size must be 4..256 and page size 16..4096";
        return false;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        *error = "FreeType does not start";
        return false;
    }
    // Declared before the face so that it is destroyed after it. FT_Done_FreeType also releases
    // the faces still open, and closing a face after that would free it twice.
    const Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), options.fontPath.c_str(), 0, &rawFace) != 0) {
        *error = options.fontPath + ": not a font FreeType can open";
        return false;
    }
    const Face face(rawFace);
    // A width of 0 tells FreeType to use the height for both directions. The size has to be set
    // before the metrics below are read, since they are scaled to it.
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
        *error = options.fontPath + ": cannot be set to " + std::to_string(options.pixelSize) +
                 " pixels";
        return false;
    }
    BakedFont font;
    font.pageSize = options.pageSize;
    font.lineHeight = RoundedPixels(face->size->metrics.height);
    font.ascent = RoundedPixels(face->size->metrics.ascender);
    const int size = options.pageSize;
    int penX = kPadding;
    int penY = kPadding;
    int rowHeight = 0;
    for (const auto& range : options.ranges) {
        for (uint32_t code = range.first; code <= range.second; ++code) {
            // Index 0 is the font's missing-glyph picture. Skipping it leaves the code out of the
            // description instead of baking a placeholder box for it.
            if (FT_Get_Char_Index(face.get(), code) == 0) {
                continue;
            }
            if (FT_Load_Char(face.get(), code, FT_LOAD_RENDER) != 0) {
                *error = options.fontPath + ": glyph " + std::to_string(code) + " does not render";
                return false;
            }
            // FreeType reuses this slot on the next load, so the metrics and pixels have to be
            // copied out within this pass of the loop.
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            BakedGlyph glyph;
            glyph.code = code;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
            // The runtime measures from the last row above the baseline.
            glyph.top = slot->bitmap_top - 1;
            glyph.left = slot->bitmap_left;
            glyph.advance = RoundedPixels(slot->advance.x);
            // A glyph without pixels, such as a space, takes no room on a page. It is still
            // recorded below with its advance, at position 0, 0 of page 0.
            if (glyph.width > 0 && glyph.height > 0) {
                // The copy below takes one byte per pixel as coverage. Bitmaps embedded in a font
                // can come in other layouts, such as eight pixels to a byte.
                if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
                    *error = options.fontPath + ": glyph " + std::to_string(code) +
                             " is not a grey picture";
                    return false;
                }
                // Padding is needed on both sides, so a 256-pixel page takes glyphs of up to 254
                // pixels. This check also guarantees that the glyph fits once the pen is back at
                // the corner of a new page.
                if (glyph.width + 2 * kPadding > size || glyph.height + 2 * kPadding > size) {
                    *error = "glyph " + std::to_string(code) + " does not fit a " +
                             std::to_string(size) + "-pixel page";
                    return false;
                }
                // On a 256-pixel page with the pen at 240, a 16-pixel glyph needs 240 + 16 + 1 =
                // 257 and moves to the next row.
                if (penX + glyph.width + kPadding > size) {
                    penX = kPadding;
                    penY += rowHeight + kPadding;
                    rowHeight = 0;
                }
                // Tested after the row change because that moves penY down. It also catches a
                // glyph too tall for the space left in the current row, and the first glyph, when
                // no page exists yet.
                if (font.pages.empty() || penY + glyph.height + kPadding > size) {
                    font.pages.emplace_back(static_cast<size_t>(size) * size, 0);
                    penX = kPadding;
                    penY = kPadding;
                    rowHeight = 0;
                }
                glyph.page = static_cast<int>(font.pages.size()) - 1;
                glyph.x = penX;
                glyph.y = penY;
                std::vector<uint8_t>& page = font.pages.back();
                for (int row = 0; row < glyph.height; ++row) {
                    // The pitch is the byte distance between rows and can differ from the width,
                    // so each row is located through it and copied separately.
                    const unsigned char* source =
                        bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                    std::copy(source, source + glyph.width,
                              page.begin() + static_cast<ptrdiff_t>(penY + row) * size + penX);
                }
                penX += glyph.width + kPadding;
                rowHeight = std::max(rowHeight, glyph.height);
            }
            font.glyphs.push_back(glyph);
        }
    }
    if (font.glyphs.empty()) {
        *error = options.fontPath + ": has none of the characters asked for";
        return false;
    }
    // A font of spaces only still needs a page to name.
    if (font.pages.empty()) {
        font.pages.emplace_back(static_cast<size_t>(size) * size, 0);
    }
    *out = std::move(font);
    return true;
}

// Letters fill from the top byte: "lp" gives 0x6C700000. The cast through uint8_t stops a byte
// above 127 from being sign-extended over the other bytes. Bytes after the fourth are ignored.
uint32_t FontBaker::ImageTagCode(const std::string& tag) {
    uint32_t code = 0;
    for (size_t i = 0; i < tag.size() && i < 4; ++i) {
        code |= static_cast<uint32_t>(static_cast<uint8_t>(tag[i])) << (24 - 8 * i);
    }
    return code;
}

// Adds glyph records only; no pixels are added to font->pages. The records gather in a local list,
// so one bad entry rejects the whole page.
bool FontBaker::AddImagePage(const std::string& listJson, BakedFont* font, std::string* error) {
    if (!font->images.empty()) {
        *error = "the font already has an image glyph page";
        return false;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json list = nlohmann::json::parse(listJson, nullptr, false);
    if (!list.is_object() || !list.contains("glyphs") || !list["glyphs"].is_array() ||
        list["glyphs"].empty()) {
        *error = "expected an object with a list of glyphs";
        return false;
    }
    // A missing field arrives as null and fails the integer test just like a wrong type. A number
    // written as 24.0 is a float in JSON terms and is refused too.
    const auto whole = [](const nlohmann::json& value, int low, int high, int* out) {
        if (!value.is_number_integer() || value.get<int64_t>() < low ||
            value.get<int64_t>() > high) {
            return false;
        }
        *out = static_cast<int>(value.get<int64_t>());
        return true;
    };
    int width = 0;
    int height = 0;
    // The description carries one page width and height for the whole font, so the image page has
    // to match the rasterised ones.
    if (!whole(list.value("pageWidth", nlohmann::json()), 1, 4096, &width) ||
        !whole(list.value("pageHeight", nlohmann::json()), 1, 4096, &height) ||
        width != font->pageSize || height != font->pageSize) {
        *error = "the image page is not " + std::to_string(font->pageSize) + " pixels square";
        return false;
    }
    std::vector<BakedGlyph> images;
    for (const nlohmann::json& entry : list["glyphs"]) {
        // An entry that is not an object gets a null tag and is refused here, before the value()
        // calls below, which throw on anything but an object.
        const nlohmann::json tag =
            entry.is_object() ? entry.value("tag", nlohmann::json()) : nlohmann::json();
        if (!tag.is_string() || tag.get<std::string>().empty() ||
            tag.get<std::string>().size() > 4 ||
            tag.get<std::string>().find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") !=
                std::string::npos) {
            *error = "a glyph's tag is not 1-4 letters or digits";
            return false;
        }
        const std::string name = tag.get<std::string>();
        BakedGlyph glyph;
        glyph.image = true;
        glyph.code = ImageTagCode(name);
        // Rasterised pages are numbered from 0, so their count is the next free index: with two of
        // them, the image page is page 2.
        glyph.page = static_cast<int>(font->pages.size());
        // Each number is at most 4096, so the sums cannot overflow. A position on the far edge
        // passes its own limit but fails the sum, because the width and height are at least 1.
        if (!whole(entry.value("x", nlohmann::json()), 0, 4096, &glyph.x) ||
            !whole(entry.value("y", nlohmann::json()), 0, 4096, &glyph.y) ||
            !whole(entry.value("width", nlohmann::json()), 1, 4096, &glyph.width) ||
            !whole(entry.value("height", nlohmann::json()), 1, 4096, &glyph.height) ||
            !whole(entry.value("advance", nlohmann::json()), 0, 4096, &glyph.advance) ||
            glyph.x + glyph.width > width || glyph.y + glyph.height > height) {
            *error = "the glyph " + name + " has no place inside its page";
            return false;
        }
        // Comparing codes is as exact as comparing tags: a tag has at most four characters, none
        // of them zero, so different tags give different codes.
        for (const BakedGlyph& other : images) {
            if (other.code == glyph.code) {
                *error = "a second glyph tagged " + name;
                return false;
            }
        }
        images.push_back(glyph);
    }
    font->images = std::move(images);
    return true;
}

std::string FontBaker::DescribeJson(const BakedFont& font) {
    nlohmann::json glyphs = nlohmann::json::array();
    for (const BakedGlyph& g : font.glyphs) {
        glyphs.push_back({{"char", g.code},
                          {"x", g.x},
                          {"y", g.y},
                          {"width", g.width},
                          {"height", g.height},
                          {"top", g.top},
                          {"advance", g.advance},
                          {"left", g.left},
                          {"page", g.page}});
    }
    // An image glyph is placed at the line's top, its own left edge on the pen.
    for (const BakedGlyph& g : font.images) {
        glyphs.push_back({{"char", g.code},
                          {"image", true},
                          {"x", g.x},
                          {"y", g.y},
                          {"width", g.width},
                          {"height", g.height},
                          {"advance", g.advance},
                          {"page", g.page}});
    }
    // The image page has no entry in font.pages and is counted separately, so that the image
    // glyphs' page index stays below the total.
    const size_t pages = font.pages.size() + (font.images.empty() ? 0 : 1);
    const nlohmann::json description = {{"size", font.lineHeight},
                                        {"pageWidth", font.pageSize},
                                        {"pageHeight", font.pageSize},
                                        {"ascent", font.ascent},
                                        {"pages", pages},
                                        {"glyphs", glyphs}};
    return description.dump(1) + "\n";
}

// Accepts rasterised pages only; at() throws for the image page's index.
std::string FontBaker::EncodePage(const BakedFont& font, size_t page) {
    const uint32_t size = static_cast<uint32_t>(font.pageSize);
    std::string out = PictureWriter::DdsHeader(size, size);
    // White everywhere, so a label's colour tints it; the coverage is the alpha.
    for (uint8_t coverage : font.pages.at(page)) {
        Put32(&out, (static_cast<uint32_t>(coverage) << 24) | 0x00FFFFFFu);
    }
    return out;
}

// Pages go first and the description last, stopping at the first failure; files already written
// stay in place. The folder has to exist, since opening a stream does not create it.
bool FontBaker::WriteFiles(const BakedFont& font, const std::string& folder,
                           const std::string& name, std::string* error) {
    const auto write = [error](const std::string& path, const std::string& bytes) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so testing the stream afterwards catches a
        // failed open, write or flush in one place.
        file.close();
        if (!file) {
            *error = "cannot write " + path;
            return false;
        }
        return true;
    };
    for (size_t page = 0; page < font.pages.size(); ++page) {
        if (!write(folder + "/" + name + "_" + std::to_string(page) + ".dds",
                   EncodePage(font, page))) {
            return false;
        }
    }
    return write(folder + "/" + name + ".json", DescribeJson(font));
}
