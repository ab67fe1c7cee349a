#pragma once
// Bakes a scalable font into the UI runtime's bitmap-font form: glyph pictures rasterised with
// FreeType at one pixel size, packed row by row onto square pages, and the font record's metrics
// and 40-byte-record fields for each glyph. Pages are written as one-level A8R8G8B8 DDS pictures
// (white, the glyph's coverage in alpha) named <name>_<page>.dds, which is where the UI render
// back end looks for font page k of a font; the description is a JSON object in the scene
// builder's font form (size, pageWidth, pageHeight, ascent, pages, glyphs). A font may take one
// more page of inline image glyphs ("{lp}" in a text), drawn by picgen: the page comes after the
// rasterised ones and its picture is written by picgen, not here. Any thread.

#include <cstdint>
#include <string>
#include <vector>

struct BakedGlyph {
    uint32_t code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Rows from the picture's top down to the baseline.
    int top = 0;
    int advance = 0;
    int left = 0;
    int page = 0;
    // An inline image glyph: `code` holds its tag's letters from the top byte down.
    bool image = false;
};

struct BakedFont {
    int lineHeight = 0;
    int ascent = 0;
    int pageSize = 0;
    std::vector<BakedGlyph> glyphs;
    // One coverage byte per pixel, pageSize * pageSize bytes per page.
    std::vector<std::vector<uint8_t>> pages;
    // The image glyphs' page, after the rasterised ones; none when empty.
    std::vector<BakedGlyph> images;
};

struct FontBakeOptions {
    std::string fontPath;
    int pixelSize = 24;
    int pageSize = 256;
    // Code point ranges [first, last], in order; codes the font lacks are left out.
    std::vector<std::pair<uint32_t, uint32_t>> ranges{{32, 126}};
};

class FontBaker final {
public:
    // False with the reason in *error (the font does not open, a glyph is larger than a page).
    static bool Bake(const FontBakeOptions& options, BakedFont* out, std::string* error);
    // "32-126,160-255" or single codes "8364"; false on anything else or a range out of order.
    static bool ParseRanges(const std::string& text,
                            std::vector<std::pair<uint32_t, uint32_t>>* out);
    // Adds every code point of the UTF-8 `text` from 32 up (line ends and other controls are
    // left out) to `ranges`, then sorts and joins them so no code appears twice. False, leaving
    // `ranges` as it was, for text that is not well-formed UTF-8.
    static bool AddTextCodes(const std::string& text,
                             std::vector<std::pair<uint32_t, uint32_t>>* ranges);
    // Adds the image glyph list that `picgen --glyph-page` writes (pageWidth, pageHeight, glyphs of
    // tag, x, y, width, height, advance) as the font's last page. False with the reason in *error:
    // not such a list, its page not the font's page size, a tag not 1-4 letters or digits or
    // given twice, a glyph outside its page, or a font that already has an image page.
    static bool AddImagePage(const std::string& listJson, BakedFont* font, std::string* error);
    // The 32-bit code a text's "{tag}" looks glyphs up by: the tag's first four bytes from the top
    // byte down, the rest zero.
    static uint32_t ImageTagCode(const std::string& tag);
    // The scene builder's font description.
    static std::string DescribeJson(const BakedFont& font);
    // A page as the DDS file's bytes.
    static std::string EncodePage(const BakedFont& font, size_t page);
    // Writes <folder>/<name>.json and <folder>/<name>_<k>.dds; false with the failing file.
    static bool WriteFiles(const BakedFont& font, const std::string& folder,
                           const std::string& name, std::string* error);
};
