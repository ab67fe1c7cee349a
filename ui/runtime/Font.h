#pragma once
// One bitmap font of a UI scene: its record in the scene block and the texture ids of its pages,
// which the scene loads. Lays UTF-8 text out into lines of glyph placements (escapes, inline
// image glyphs, word wrapping, tabs, fit modes, "..." cuts) and draws a layout as textured quads.
// Fonts whose name ends in "_JP" are Japanese variants and break lines between any two glyphs.

#include <cstdint>

#include "ui/runtime/Array.h"
#include "ui/runtime/UTF8String.h"
#include "ui/runtime/Vector2.h"

namespace Dodov {

class Graphics;
struct FontData;
struct GlyphData;

enum HoriAlignment : uint32_t { HORI_LEFT = 0, HORI_CENTER = 1, HORI_RIGHT = 2 };
enum VertAlignment : uint32_t { VERT_TOP = 0, VERT_CENTER = 1, VERT_BOTTOM = 2 };

// Fit modes of a layout.
enum TextFit : uint32_t {
    TEXT_FIT_WRAP = 0,
    TEXT_FIT_NONE = 1,
    TEXT_FIT_STRETCH = 2,
    TEXT_FIT_SHRINK = 3,
    TEXT_FIT_ELLIPSIS = 4,
};

// The outline style of a drop shadow.
constexpr int32_t kDropShadowOutline = static_cast<int32_t>(0xDEADBEEFu);

// One glyph placed in font units, relative to the text's top-left.
struct GlyphPlacement {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
    const GlyphData* glyph;
};

struct CharLine {
    Array<GlyphPlacement> placements;
    int32_t y = 0;  // the line's top in font units
};

// Frees every line's placements; with freeStorage the line storage too.
void ClearLines(Array<CharLine>& lines, bool freeStorage);

// A laid-out text.
struct FontString {
    FontString() = default;
    FontString(const FontString&) = delete;
    FontString& operator=(const FontString&) = delete;
    ~FontString() { ClearLines(lines, true); }

    Array<CharLine> lines;
    float width = 0.0f;
    float height = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float textHeight = 0.0f;
};

class Font {
public:
    explicit Font(const FontData* data);
    virtual ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontData* GetData() const { return mData; }
    const char* GetName() const;
    uint32_t GetID() const;
    bool IsJapanese() const { return mIsJapanese; }
    // Back-end texture ids of the pages in page order (empty when the scene skipped the pages).
    const Array<unsigned>& GetTextures() const { return mTextures; }
    Array<unsigned>& GetTextures() { return mTextures; }

    // The first glyph record of that code (image glyphs or ordinary ones), or null.
    const GlyphData* FindGlyph(uint32_t code, bool image) const;

    // True when `name` is at least 3 characters long and ends in "_JP" in any letter case.
    static bool IsJapaneseName(const char* name);

    // Full layout of `text` into `out`.
    void PrepareFontString(const UTF8String& text, FontString& out, float width, float height,
                           float scaleX, float scaleY, float leading, int tracking,
                           unsigned textFit, bool raw) const;
    // Refreshes only the metrics of an existing layout.
    void PrepareFontString(FontString& out, float width, float height, float scaleX, float scaleY,
                           bool raw) const;
    // One line of a wrapped text: 0 when it does not exist, 2 when it is the last, else 1.
    int PrepareFontLine(const UTF8String& text, FontString& out, float width, float height,
                        float scaleX, float scaleY, float leading, int tracking, unsigned textFit,
                        int line, bool raw) const;
    // As PrepareFontLine, with the line kept at its own place below the first.
    int PrepareFontLineTwo(const UTF8String& text, FontString& out, float width, float height,
                           float scaleX, float scaleY, float leading, int tracking,
                           unsigned textFit, int line, bool raw) const;

    // Draws the placements k with max(firstChar, 0) <= k < endChar (no limit for a negative
    // endChar), counted over all lines. `rotation` is in degrees.
    void Draw(Graphics* graphics, const FontString& text, float x, float y, HoriAlignment hori,
              VertAlignment vert, unsigned color, const VectorMath::Vector2& pivot, float rotation,
              float skew, int dropShadow, int maskID, int firstChar, int endChar) const;
    void Draw(Graphics* graphics, const UTF8String& text, float x, float y, float width,
              float height, float scaleX, float scaleY, HoriAlignment hori, VertAlignment vert,
              unsigned color, const VectorMath::Vector2& pivot, float rotation, float leading,
              int tracking, float skew, unsigned textFit, int dropShadow, int maskID, int firstChar,
              int endChar) const;

    // The box the glyphs of a layout cover when Draw places it at (0, 0) with these alignments,
    // in the drawing's units (a label's own space), skew left out; false when no glyph covers
    // anything.
    static bool GetDrawnBounds(const FontString& text, HoriAlignment hori, VertAlignment vert,
                               float* left, float* top, float* right, float* bottom);

    // Line breaking; returns the largest right edge of any placed glyph.
    static int GetLines(const UTF8String& text, const Font& font, Array<CharLine>& lines,
                        float maxWidth, float maxHeight, float leading, int tracking,
                        unsigned textFit, bool raw);

private:
    // Where Draw starts the text's first line (top) and one line (left).
    static float TextTop(const FontString& text, VertAlignment vert, float y);
    static float LineLeft(const FontString& text, const CharLine& line, HoriAlignment hori,
                          float x);
    void SetMetrics(FontString& out, float width, float height, float scaleX, float scaleY) const;

    const FontData* mData;
    Array<unsigned> mTextures;
    bool mIsJapanese;
    uint32_t mNumGlyphs = 0;
};

// Glyphs of a text by the lookup rules (escapes, tags, "?" fallbacks), appended to `out`.
void GetGlyphData(const Font& font, Array<const GlyphData*>& out, const UTF8String& text, bool raw);
// The codes of `text` that the font has no glyph for, in text order, appended to `missing`: what
// GetGlyphData draws as "?" (image tags without a picture as their packed tag).
void FindMissingGlyphs(const Font& font, const UTF8String& text, bool raw,
                       Array<unsigned>* missing);
// Glyphs of the unit starting at `start`; 0 past the end.
int GetFirstWordLength(const Array<const GlyphData*>& glyphs, int start, bool japanese);
// Width of `count` glyphs from `start` as word wrapping measures it; 0 for a range outside.
int GetStringWidth(const Font& font, const Array<const GlyphData*>& glyphs, unsigned start,
                   unsigned count, int tracking);

}  // namespace Dodov
