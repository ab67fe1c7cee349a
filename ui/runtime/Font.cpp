/*
 * Turns UTF-8 text into positioned bitmap glyphs and submits them as textured quads. Text is first
 * mapped to glyph records, GetLines then runs a pen over them to fill lines of placements in whole
 * font units, and the Prepare methods apply a fit mode or pick out one line before storing the
 * metrics. Draw and GetDrawnBounds read only that stored layout, multiplying by its scale and
 * aligning each line separately. A layout therefore has to be prepared before it is drawn, and its
 * placements point at glyph records inside the font's data, which must outlive it.
 */
#include "ui/runtime/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <utf8proc.h>

#include "ui/runtime/Constants.h"
#include "ui/runtime/Functions.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/SceneData.h"

namespace Dodov {

namespace {

// Stands for a line feed whether or not the font has a record for code 10. It has static storage,
// so pointers to it stay valid in glyph lists.
const GlyphData kLineBreakGlyph = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr uint32_t kTab = 9;
constexpr uint32_t kLineFeed = 10;
constexpr uint32_t kReturn = 13;
constexpr uint32_t kSpace = 32;
// The packed form of the tag "{?}": '?' is 0x3F, so the value is 0x3F000000, laid out as
// LookUpGlyphs packs tags.
constexpr uint32_t kImageQuestionTag = static_cast<uint32_t>('?') << 24;

// Layout sums run in 64 bits and are held at the 32-bit range: glyph metrics come from scene
// files, tracking and leading from scenes and scripts, and any of them may be extreme.
int32_t Held(int64_t value) {
    return static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(value, INT32_MAX)));
}

// A font size as a layout value (the file stores it unsigned).
int32_t SizeOf(const FontData& font) {
    return Held(int64_t{font.fontSize});
}

// The extra height leading adds to a line of size t; a value that is not finite adds nothing.
int32_t LeadingStep(int32_t t, float leading) {
    // With t = 20 and leading = 0.25 the step is 5; a negative leading pulls lines together. The
    // clamp comes before the cast because converting an out-of-range float to an integer is
    // undefined.
    const float step = static_cast<float>(t) * leading;
    return std::isfinite(step) ? static_cast<int32_t>(std::max(-1.0e9f, std::min(step, 1.0e9f)))
                               : 0;
}

// Decides where a word ends for wrapping. Image glyphs are tested before the code, since their
// charCode is a packed tag and not a character.
bool IsOwnUnit(const GlyphData* glyph, bool japanese) {
    if (japanese || glyph->isImageGlyph != 0) {
        return true;
    }
    const uint32_t code = glyph->charCode;
    return code == kTab || code == kLineFeed || code == kReturn || code == kSpace;
}

bool IsText(const GlyphData* glyph, uint32_t code) {
    return glyph->isImageGlyph == 0 && glyph->charCode == code;
}

// Where a layout's next line goes and when the text stops growing.
struct LineBreaker {
    Array<CharLine>& lines;
    CharLine current;
    int32_t y = 0;
    int32_t advance;
    int32_t fontSize;
    float maxHeight;

    // Closes the line; false when the text stops here.
    bool NewLine() {
        // An empty line is not stored but still moves y down. With an advance of 20, "a\n\nb"
        // gives two stored lines, at y 0 and y 40, so an index into lines counts only lines that
        // have glyphs.
        if (!current.placements.Empty()) {
            current.y = y;
            lines.Add(current);
        }
        current.placements.Clear();
        y = Held(int64_t{y} + advance);
        // Tests whether one more line of full size fits. With size 20, advance 20 and maxHeight
        // 50, y = 20 continues (40 < 50) and y = 40 stops (60). The first line is never tested, so
        // it is laid out even in a box that is too low.
        return static_cast<float>(int64_t{fontSize} + y) < maxHeight;
    }
};

void ShiftLineToFirst(Array<CharLine>& lines, int line, bool move, int32_t newY) {
    // The line is copied out first because ClearLines below empties the array it lives in. The
    // caller must pass an index that is in range.
    CharLine kept = lines[static_cast<uint32_t>(line)];
    if (move && line != 0 && !kept.placements.Empty()) {
        // Glyph positions already include their line's y, so moving a line to the top means
        // shifting each placement by the difference. A line at y 50 under a first line at y 0 gets
        // dy = -50.
        const int64_t dy = int64_t{lines[0].y} - kept.y;
        for (GlyphPlacement& p : kept.placements) {
            p.top = Held(p.top + dy);
            p.bottom = Held(p.bottom + dy);
        }
    }
    kept.y = newY;
    ClearLines(lines, false);
    lines.Add(kept);
}

}  // namespace

void ClearLines(Array<CharLine>& lines, bool freeStorage) {
    // The placements go first, because the loop still needs the line storage that Release gives
    // up.
    for (CharLine& line : lines) {
        line.placements.Release();
    }
    if (freeStorage) {
        lines.Release();
    } else {
        lines.Clear();
    }
}

// GetName reads mData, so mData has to stay declared before mIsJapanese in the class; members are
// initialised in declaration order.
Font::Font(const FontData* data) : mData(data), mIsJapanese(IsJapaneseName(GetName())) {
    if (mData != nullptr) {
        // Only glyph records inside the font record are read.
        const uint32_t room =
            mData->dataSize >= sizeof(FontData)
                ? static_cast<uint32_t>((mData->dataSize - sizeof(FontData)) / sizeof(GlyphData))
                : 0u;
        // A record with room for three glyphs that claims ten is read as three, and a partial
        // record at the end is not counted. The size test above precedes the subtraction so that a
        // short record gives 0 and not a huge wrapped number.
        mNumGlyphs = std::min(mData->numGlyphs, room);
    }
}

Font::~Font() {
    mTextures.Release();
}

const char* Font::GetName() const {
    return mData != nullptr ? mData->name : "";
}

uint32_t Font::GetID() const {
    return mData != nullptr ? mData->id : 0xFFFFFFFF;
}

bool Font::IsJapaneseName(const char* name) {
    const size_t length = std::strlen(name);
    // The length test must come first, or the indices would wrap below zero. The casts are needed
    // because toupper is undefined for negative char values.
    return length >= 3 && name[length - 3] == '_' &&
           std::toupper(static_cast<unsigned char>(name[length - 2])) == 'J' &&
           std::toupper(static_cast<unsigned char>(name[length - 1])) == 'P';
}

// A linear search, run at least once for nearly every character laid out. When records share a
// code the first one wins. The image flag is part of the key, since a packed tag and a character
// code could have the same value.
const GlyphData* Font::FindGlyph(uint32_t code, bool image) const {
    if (mData == nullptr) {
        return nullptr;
    }
    const GlyphData* glyphs = RecordAt<const GlyphData>(mData, sizeof(FontData));
    for (uint32_t i = 0; i < mNumGlyphs; ++i) {
        if (glyphs[i].charCode == code && (glyphs[i].isImageGlyph != 0) == image) {
            return &glyphs[i];
        }
    }
    return nullptr;
}

namespace {

// The lookup behind GetGlyphData; the codes drawn with a stand-in go to `missing` when given
// (image tags as their packed tag).
void LookUpGlyphs(const Font& font, Array<const GlyphData*>& out, const UTF8String& text, bool raw,
                  Array<unsigned>* missing) {
    Array<unsigned> codes;
    text.GetUnicodeChars(codes);
    bool escape = false;
    for (uint32_t i = 0; i < codes.Count(); ++i) {
        const unsigned code = codes[i];
        // The text ends at the first zero code or at a code above 0x7FFFFFFF; whatever follows is
        // ignored.
        if (code == 0 || static_cast<int>(code) < 0) {
            break;
        }
        const GlyphData* glyph = nullptr;
        // The character after a backslash is looked up literally, so "\\{" shows a brace and a
        // backslash before 'n' shows an 'n', not a line break. A backslash at the very end
        // produces nothing.
        if (escape) {
            escape = false;
            glyph = font.FindGlyph(code, false);
            if (glyph == nullptr && missing != nullptr) {
                missing->Add(code);
            }
        } else if (code == '\\') {
            escape = true;
            continue;
        } else if (code == kReturn) {
            // Dropping carriage returns makes a CR LF pair count as a single line break.
            continue;
        } else if (code == kLineFeed) {
            glyph = &kLineBreakGlyph;
        } else if (code == '{' && !raw) {
            uint32_t tag = 0;
            int taken = 0;
            // Packs up to four characters into the tag, first one in the top byte: "{AB}" becomes
            // 0x41420000. Further characters are skipped. On a closing brace i stays on it, and
            // the outer loop's increment steps past it.
            for (++i; i < codes.Count() && codes[i] != 0 && codes[i] != '}' &&
                      static_cast<int>(codes[i]) >= 0;
                 ++i) {
                if (taken < 4) {
                    tag |= (codes[i] & 0xFFu) << (24 - 8 * taken);
                    ++taken;
                }
            }
            if (i < codes.Count() && codes[i] != '}') {
                --i;  // let the outer loop see the end
            }
            // A tag whose closing brace never comes is still looked up with whatever was
            // collected.
            glyph = font.FindGlyph(tag, true);
            // The missing tag is recorded before the fallbacks hide it. Those are the image '?'
            // first, then the ordinary '?' below.
            if (glyph == nullptr) {
                if (missing != nullptr) {
                    missing->Add(tag);
                }
                glyph = font.FindGlyph(kImageQuestionTag, true);
            }
        } else {
            glyph = font.FindGlyph(code, false);
            if (glyph == nullptr && missing != nullptr) {
                missing->Add(code);
            }
        }
        // If the font has no '?' either, the character yields no glyph at all, so the output can
        // be shorter than the text.
        if (glyph == nullptr) {
            glyph = font.FindGlyph('?', false);
        }
        if (glyph != nullptr) {
            out.Add(glyph);
        }
    }
    codes.Release();
}

}  // namespace

void GetGlyphData(const Font& font, Array<const GlyphData*>& out, const UTF8String& text,
                  bool raw) {
    LookUpGlyphs(font, out, text, raw, nullptr);
}

void FindMissingGlyphs(const Font& font, const UTF8String& text, bool raw,
                       Array<unsigned>* missing) {
    // The glyph list is only a by-product here. A code that occurs twice in the text is reported
    // twice.
    Array<const GlyphData*> glyphs;
    LookUpGlyphs(font, glyphs, text, raw, missing);
    glyphs.Release();
}

int GetFirstWordLength(const Array<const GlyphData*>& glyphs, int start, bool japanese) {
    if (start < 0 || static_cast<uint32_t>(start) >= glyphs.Count()) {
        return 0;
    }
    // In "ab cd", start 0 gives 2, start 2 gives 1 for the space, and start 3 gives 2. For a
    // Japanese font each glyph is a unit, which allows a break anywhere.
    if (IsOwnUnit(glyphs[static_cast<uint32_t>(start)], japanese)) {
        return 1;
    }
    uint32_t end = static_cast<uint32_t>(start) + 1;
    while (end < glyphs.Count() && !IsOwnUnit(glyphs[end], japanese)) {
        ++end;
    }
    return static_cast<int>(end - static_cast<uint32_t>(start));
}

int GetStringWidth(const Font&, const Array<const GlyphData*>& glyphs, unsigned start,
                   unsigned count, int tracking) {
    // Comparing count with the remaining length avoids the overflow that start + count could have.
    if (count == 0 || start >= glyphs.Count() || count > glyphs.Count() - start) {
        return 0;
    }
    // The last glyph counts with its picture width, not its advance, so trailing space does not
    // force a wrap. Two glyphs with leftOffset 1, advance 8, width 6 and tracking 2 measure (1 + 8
    // + 2) + (1 + 6) = 18. The pen in GetLines leaves leftOffset out of its steps, so this is a
    // wrapping measure and not the placed extent.
    int64_t width = 0;
    for (unsigned i = start; i + 1 < start + count; ++i) {
        width += int64_t{glyphs[i]->leftOffset} + glyphs[i]->advance + tracking;
    }
    const GlyphData* last = glyphs[start + count - 1];
    return Held(width + last->leftOffset + last->width);
}

// Walks the glyph list once, one line break, blank or word at a time, with pen as the x position
// and breaker.y as the line's top. The limits and the result are in font units, before any scale.
// It replaces what lines held, and text beyond maxHeight is left out.
int Font::GetLines(const UTF8String& text, const Font& font, Array<CharLine>& lines, float maxWidth,
                   float maxHeight, float leading, int tracking, unsigned textFit, bool raw) {
    ClearLines(lines, false);
    if (font.mData == nullptr) {
        return 0;
    }
    Array<const GlyphData*> glyphs;
    GetGlyphData(font, glyphs, text, raw);
    const int32_t t = SizeOf(*font.mData);
    const int64_t ascent = font.mData->ascent;
    const bool wrap = textFit == TEXT_FIT_WRAP;
    LineBreaker breaker{lines, CharLine(), 0, Held(int64_t{t} + LeadingStep(t, leading)),
                        t,     maxHeight};
    // Blanks are sized from the font, not from a glyph record: size 20 with tracking 1 gives 6 + 1
    // = 7.
    const int64_t spaceAdvance = int64_t{t} / 3 + tracking;
    int32_t pen = 0;
    int32_t maxRight = 0;
    bool stopped = false;
    uint32_t i = 0;
    while (i < glyphs.Count() && !stopped) {
        const GlyphData* glyph = glyphs[i];
        // NewLine stores the finished line before it reports a stop, so nothing is lost when the
        // loop ends here.
        if (IsText(glyph, kLineFeed)) {
            stopped = !breaker.NewLine();
            pen = 0;
            ++i;
            continue;
        }
        if (IsText(glyph, kTab) || IsText(glyph, kSpace)) {
            // Tab stops lie every two font sizes. With size 20 and tracking 1, a tab at pen 50
            // goes to 50 + 40 - 10 + 1 = 81. With size 0 the tab moves like a space, which avoids
            // a remainder by zero.
            const int64_t tabStop = 2 * int64_t{t};
            const int32_t next =
                Held(glyph->charCode == kTab && t > 0 ? pen + tabStop - (pen % tabStop) + tracking
                                                      : pen + spaceAdvance);
            // A blank that would cross the right edge becomes the line break itself, so the next
            // line does not start indented. Blanks never get a placement.
            if (wrap && pen != 0 && static_cast<float>(next) > maxWidth) {
                stopped = !breaker.NewLine();
                pen = 0;
            } else {
                pen = next;
            }
            ++i;
            continue;
        }
        const int length = GetFirstWordLength(glyphs, static_cast<int>(i), font.mIsJapanese);
        const int width = GetStringWidth(font, glyphs, i, static_cast<unsigned>(length), tracking);
        // The pen != 0 test keeps a word wider than the box from leaving an empty line before it;
        // such a word is placed whole and runs over the edge. If the new line does not fit in the
        // height, the word is dropped.
        if (wrap && pen != 0 && static_cast<float>(int64_t{pen} + width) > maxWidth) {
            stopped = !breaker.NewLine();
            pen = 0;
            if (stopped) {
                break;
            }
        }
        for (int k = 0; k < length; ++k, ++i) {
            const GlyphData* g = glyphs[i];
            GlyphPlacement placement;
            placement.glyph = g;
            // An image glyph sits at the line's top and ignores its offsets. Other glyphs hang
            // from the baseline: line top 20, ascent 16 and glyph top 12 give 20 + 16 - 1 - 12 =
            // 23.
            if (g->isImageGlyph != 0) {
                placement.left = pen;
                placement.top = breaker.y;
            } else {
                placement.left = Held(int64_t{pen} + g->leftOffset);
                placement.top = Held(breaker.y + ascent - 1 - g->top);
            }
            placement.right = Held(int64_t{placement.left} + g->width);
            placement.bottom = Held(int64_t{placement.top} + g->height);
            breaker.current.placements.Add(placement);
            pen = Held(int64_t{pen} + tracking + g->advance);
            maxRight = std::max(maxRight, placement.right);
        }
    }
    // After a stop the last line has already been stored, so only text that ran to its end still
    // has a line to add.
    if (!stopped && !breaker.current.placements.Empty()) {
        breaker.current.y = breaker.y;
        lines.Add(breaker.current);
    }
    breaker.current.placements.Release();
    glyphs.Release();
    return maxRight;
}

void Font::SetMetrics(FontString& out, float width, float height, float scaleX,
                      float scaleY) const {
    out.width = width;
    out.height = height;
    // Written as "greater than zero or else" so that a NaN scale also becomes 0.01.
    out.scaleX = scaleX > 0.0f ? scaleX : 0.01f;
    out.scaleY = scaleY > 0.0f ? scaleY : 0.01f;
    // Needs the final lines, so it runs after they are set. Lines at y 0 and 25 with size 20 and
    // scaleY 2 give (25 + 20) * 2 = 90; no leading is counted below the last line.
    int32_t largest = 0;
    for (const CharLine& line : out.lines) {
        largest = std::max(largest, line.y);
    }
    const float size = mData != nullptr ? static_cast<float>(mData->fontSize) : 0.0f;
    out.textHeight = (static_cast<float>(largest) + size) * out.scaleY;
}

void Font::PrepareFontString(FontString& out, float width, float height, float scaleX, float scaleY,
                             bool) const {
    SetMetrics(out, width, height, scaleX, scaleY);
}

void Font::PrepareFontString(const UTF8String& text, FontString& out, float width, float height,
                             float scaleX, float scaleY, float leading, int tracking,
                             unsigned textFit, bool raw) const {
    // The scales are corrected here as well as in SetMetrics because the box is divided by them
    // below.
    scaleX = scaleX > 0.0f ? scaleX : 0.01f;
    scaleY = scaleY > 0.0f ? scaleY : 0.01f;
    // The early return skips GetLines, so old lines have to be cleared here.
    ClearLines(out.lines, false);
    if (mData == nullptr || text.CStr()[0] == '\0') {
        SetMetrics(out, width, height, scaleX, scaleY);
        return;
    }
    // The box is converted to font units: a width of 200 at scaleX 2 wraps at 100.
    const int right = GetLines(text, *this, out.lines, width / scaleX, height / scaleY, leading,
                               tracking, textFit, raw);
    const float fullWidth = static_cast<float>(right) * scaleX;
    if (fullWidth > 0.0f &&
        (textFit == TEXT_FIT_STRETCH || (textFit == TEXT_FIT_SHRINK && fullWidth > width))) {
        // The ratio comes from the widest line and applies to all lines, so shorter ones keep
        // their proportion. A right edge of 80 units at scaleX 2 is 160 wide; for a width of 80
        // the ratio is 0.5, the edge moves to 40, and Draw's scaling brings it to 80. Heights do
        // not change.
        const float ratio = width / fullWidth;
        for (CharLine& line : out.lines) {
            if (line.placements.Empty()) {
                continue;
            }
            // Taken before the loop changes the first placement; subtracting it makes each line
            // start at 0.
            const int32_t base = line.placements[0].left;
            for (GlyphPlacement& p : line.placements) {
                p.left = VectorMath::Functions::ToInt32(static_cast<float>(int64_t{p.left} - base) *
                                                        ratio);
                p.right = VectorMath::Functions::ToInt32(
                    static_cast<float>(int64_t{p.right} - base) * ratio);
            }
        }
    } else if (textFit == TEXT_FIT_ELLIPSIS && fullWidth > width && out.lines.Count() == 1 &&
               !out.lines[0].placements.Empty()) {
        Array<CharLine> dots;
        const float dotsWidth = static_cast<float>(
            GetLines("...", *this, dots, 1e30f, 1e30f, 0.0f, 0, TEXT_FIT_NONE, false));
        ClearLines(dots, true);
        Array<unsigned> codes;
        text.GetUnicodeChars(codes);
        int n = 0;
        while (static_cast<uint32_t>(n) < codes.Count() && codes[static_cast<uint32_t>(n)] != 0 &&
               static_cast<int>(codes[static_cast<uint32_t>(n)]) > 0) {
            // n counts the characters up to the same end that LookUpGlyphs uses.
            ++n;
        }
        // Refers into out.lines, which the GetLines call below clears, so it must not be used
        // after that.
        const Array<GlyphPlacement>& placed = out.lines[0].placements;
        int g = static_cast<int>(placed.Count()) - 1;
        int p = n;
        while (g >= 0) {
            // Spaces have no placement, so p steps over them on its own while g stays on its
            // glyph.
            while (p < n && codes[static_cast<uint32_t>(p)] == ' ') {
                --p;
            }
            // The second condition forces a real cut: for "HELLO" n is 5, so p must be 2 or less
            // and at most "HEL" stays before the dots.
            if (width > dotsWidth + static_cast<float>(placed[static_cast<uint32_t>(g)].right) &&
                p <= n - 3) {
                break;
            }
            --g;
            --p;
        }
        // The first p + 1 characters and the dots, laid out on one line.
        std::string cut;
        for (int c = 0; c <= p && c < n; ++c) {
            utf8proc_uint8_t bytes[4];
            // The characters are encoded again as typed, backslashes and tags included, since
            // GetLines interprets them once more. A code utf8proc cannot encode gives size 0 and
            // adds nothing.
            const utf8proc_ssize_t size = utf8proc_encode_char(
                static_cast<utf8proc_int32_t>(codes[static_cast<uint32_t>(c)]), bytes);
            cut.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
        }
        codes.Release();
        cut += "...";
        GetLines(UTF8String(cut.c_str()), *this, out.lines, width / scaleX, height / scaleY,
                 leading, tracking, TEXT_FIT_NONE, raw);
    }
    SetMetrics(out, width, height, scaleX, scaleY);
}

int Font::PrepareFontLine(const UTF8String& text, FontString& out, float width, float height,
                          float scaleX, float scaleY, float leading, int tracking, unsigned textFit,
                          int line, bool raw) const {
    if (text.CStr()[0] == '\0') {
        ClearLines(out.lines, false);
        SetMetrics(out, width, height, scaleX, scaleY);
        return 0;
    }
    if (mData == nullptr) {
        ClearLines(out.lines, false);
        return 0;
    }
    const float sx = scaleX > 0.0f ? scaleX : 0.01f;
    const float sy = scaleY > 0.0f ? scaleY : 0.01f;
    // Four box heights are allowed, so lines below the visible box can still be asked for.
    GetLines(text, *this, out.lines, width / sx, 4.0f * height / sy, leading, tracking, textFit,
             raw);
    // On this return out.lines still holds the whole layout and the metrics have not been
    // refreshed, so callers have to go by the result.
    if (textFit != TEXT_FIT_WRAP || line < 0 || static_cast<uint32_t>(line) >= out.lines.Count()) {
        return 0;
    }
    // Worked out before ShiftLineToFirst leaves a single line. It means the last line laid out,
    // which is not the end of the text when the height limit cut it.
    const bool last = static_cast<uint32_t>(line) + 1 == out.lines.Count();
    // The glyphs move up to the first line's place but the line keeps its own y, so textHeight
    // still reaches down to where the line was.
    ShiftLineToFirst(out.lines, line, true, out.lines[static_cast<uint32_t>(line)].y);
    SetMetrics(out, width, height, scaleX, scaleY);
    return last ? 2 : 1;
}

int Font::PrepareFontLineTwo(const UTF8String& text, FontString& out, float width, float height,
                             float scaleX, float scaleY, float leading, int tracking,
                             unsigned textFit, int line, bool raw) const {
    if (text.CStr()[0] == '\0') {
        ClearLines(out.lines, false);
        SetMetrics(out, width, height, scaleX, scaleY);
        return 0;
    }
    if (mData == nullptr) {
        ClearLines(out.lines, false);
        return 0;
    }
    const float sx = scaleX > 0.0f ? scaleX : 0.01f;
    const float sy = scaleY > 0.0f ? scaleY : 0.01f;
    // The height allowance is three box heights here, against four in PrepareFontLine.
    GetLines(text, *this, out.lines, width / sx, 3.0f * height / sy, leading, tracking, textFit,
             raw);
    if (textFit != TEXT_FIT_WRAP || line < 0 || static_cast<uint32_t>(line) >= out.lines.Count()) {
        return 0;
    }
    const bool last = static_cast<uint32_t>(line) + 1 == out.lines.Count();
    const int32_t t = SizeOf(*mData);
    const int64_t advance = int64_t{t} + LeadingStep(t, leading);
    ShiftLineToFirst(out.lines, line, false,
                     Held(out.lines[static_cast<uint32_t>(line)].y + line * advance));
    SetMetrics(out, width, height, scaleX, scaleY);
    return last ? 2 : 1;
}

float Font::TextTop(const FontString& text, VertAlignment vert, float y) {
    // For a box of height 100 and text of height 60 the centre adds 20 and the bottom adds 40.
    // Text taller than the box starts above it in both cases.
    return vert == VERT_CENTER   ? y + (text.height - text.textHeight) * 0.5f
           : vert == VERT_BOTTOM ? y + text.height - text.textHeight
                                 : y;
}

float Font::LineLeft(const FontString& text, const CharLine& line, HoriAlignment hori, float x) {
    // Both limits start at 0, so the gap before the first glyph counts: a line from 3 to 50 is 50
    // wide, not 47.
    int32_t lo = 0;
    int32_t hi = 0;
    for (const GlyphPlacement& p : line.placements) {
        lo = std::min(lo, p.left);
        hi = std::max(hi, p.right);
    }
    const float lineWidth = static_cast<float>(int64_t{hi} - lo) * text.scaleX;
    return hori == HORI_CENTER  ? x + (text.width - lineWidth) * 0.5f
           : hori == HORI_RIGHT ? x + text.width - lineWidth
                                : x;
}

bool Font::GetDrawnBounds(const FontString& text, HoriAlignment hori, VertAlignment vert,
                          float* left, float* top, float* right, float* bottom) {
    // Has to use the same placement arithmetic as Draw, or the box will not match the picture.
    // Rotation and shadow copies are not included, and the outputs stay untouched when the result
    // is false.
    const float startY = TextTop(text, vert, 0.0f);
    bool any = false;
    for (const CharLine& line : text.lines) {
        const float startX = LineLeft(text, line, hori, 0.0f);
        for (const GlyphPlacement& p : line.placements) {
            if (p.right <= p.left || p.bottom <= p.top) {
                continue;  // line breaks and spaces cover nothing
            }
            const float l = startX + static_cast<float>(p.left) * text.scaleX;
            const float r = startX + static_cast<float>(p.right) * text.scaleX;
            const float t = startY + static_cast<float>(p.top) * text.scaleY;
            const float b = startY + static_cast<float>(p.bottom) * text.scaleY;
            *left = any ? std::min(*left, l) : l;
            *right = any ? std::max(*right, r) : r;
            *top = any ? std::min(*top, t) : t;
            *bottom = any ? std::max(*bottom, b) : b;
            // Set only after the four outputs, so the first glyph assigns them and later ones
            // extend them.
            any = true;
        }
    }
    return any;
}

void Font::Draw(Graphics* graphics, const FontString& text, float x, float y, HoriAlignment hori,
                VertAlignment vert, unsigned color, const VectorMath::Vector2& pivot,
                float rotation, float skew, int dropShadow, int maskID, int firstChar,
                int endChar) const {
    // The zero-size tests protect the texture coordinate divisions below.
    if (graphics == nullptr || mData == nullptr || mTextures.Empty() || mData->textureWidth == 0 ||
        mData->textureHeight == 0) {
        return;
    }
    struct Copy {
        float dx, dy;
        unsigned color;
    };
    // Room for the largest case: six outline copies plus the text itself.
    Copy copies[7];
    int numCopies = 0;
    if (dropShadow == kDropShadowOutline) {
        copies[numCopies++] = {-1.0f, 0.0f, 0x7F000000u};
        copies[numCopies++] = {-1.0f, 1.0f, 0xFF000000u};
        copies[numCopies++] = {-1.0f, -1.0f, 0xFF000000u};
        copies[numCopies++] = {2.0f, 1.0f, 0xFF000000u};
        copies[numCopies++] = {2.0f, -1.0f, 0xFF000000u};
        copies[numCopies++] = {3.0f, 2.0f, 0x7F000000u};
    } else if (dropShadow != 0) {
        // The offset is in drawing units and not scaled; a negative value puts the shadow up and
        // to the left. The mask keeps only the top byte of the text colour.
        const float d = static_cast<float>(dropShadow);
        copies[numCopies++] = {d, d, color & 0xFF000000u};
    }
    // Added last so that the text is drawn over its shadows.
    copies[numCopies++] = {0.0f, 0.0f, color};

    const float radians = rotation * VectorMath::Constants::DEG_TO_RAD;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const bool rotated = cosine != 1.0f || sine != 0.0f;
    const float slant = std::tan(skew * VectorMath::Constants::DEG_TO_RAD);
    const float tw = static_cast<float>(mData->textureWidth);
    const float th = static_cast<float>(mData->textureHeight);
    const int first = std::max(firstChar, 0);
    const float startY = TextTop(text, vert, y);

    // Every shadow copy of the whole text goes under every glyph.
    for (int c = 0; c < numCopies; ++c) {
        const Copy& copy = copies[c];
        const float ox = x + copy.dx;
        const float oy = y + copy.dy;
        // Restarts for each copy, so shadows cover the same character range as the text.
        int k = 0;
        for (const CharLine& line : text.lines) {
            const float startX = LineLeft(text, line, hori, x);
            for (const GlyphPlacement& p : line.placements) {
                // Counted before the range test, so skipped glyphs keep their numbers. Blanks have
                // no placement and no number: in "a b" the 'b' has index 1.
                const int index = k++;
                if (index < first || (endChar >= 0 && index >= endChar)) {
                    continue;
                }
                const GlyphData* g = p.glyph;
                if (g->textureIndex >= mTextures.Count()) {
                    continue;  // a page the font does not have
                }
                const float left = startX + copy.dx + static_cast<float>(p.left) * text.scaleX;
                const float top = startY + copy.dy + static_cast<float>(p.top) * text.scaleY;
                const float w = static_cast<float>(int64_t{p.right} - p.left) * text.scaleX;
                const float h = static_cast<float>(int64_t{p.bottom} - p.top) * text.scaleY;
                // The shift grows with the glyph's top and is the same for all four corners, so a
                // glyph slides sideways as a whole. A top of 10 at 45 degrees moves it by about 10
                // units.
                const float shift = static_cast<float>(g->top) * slant;
                const float u0 = static_cast<float>(g->x) / tw;
                const float v0 = static_cast<float>(g->y) / th;
                // Uses the record's size while the quad uses the placement's, so a stretched or
                // shrunk layout resizes the picture and does not crop it.
                const float u1 = u0 + static_cast<float>(g->width) / tw;
                const float v1 = v0 + static_cast<float>(g->height) / th;
                float corners[4][2] = {{left + shift, top},
                                       {left + w + shift, top},
                                       {left + shift, top + h},
                                       {left + w + shift, top + h}};
                if (rotated) {
                    // The centre includes the copy's offset, as the corners do, so a shadow keeps
                    // its screen direction however the text is turned.
                    const float cx = ox + pivot.x;
                    const float cy = oy + pivot.y;
                    for (auto& corner : corners) {
                        const float rx = corner[0] - cx;
                        const float ry = corner[1] - cy;
                        corner[0] = cx + rx * cosine - ry * sine - pivot.x;
                        corner[1] = cy + rx * sine + ry * cosine - pivot.y;
                    }
                }
                GUIVertex* v = graphics->AllocateVertices(6);
                if (v == nullptr) {
                    // Gives up the whole call; quads already submitted stay.
                    return;
                }
                // Two triangles, top-left, top-right, bottom-left and then bottom-left, top-right,
                // bottom-right, sharing one diagonal.
                v[0] = {corners[0][0], corners[0][1], 0.0f, u0, v0, copy.color};
                v[1] = {corners[1][0], corners[1][1], 0.0f, u1, v0, copy.color};
                v[2] = {corners[2][0], corners[2][1], 0.0f, u0, v1, copy.color};
                v[3] = v[2];
                v[4] = v[1];
                v[5] = {corners[3][0], corners[3][1], 0.0f, u1, v1, copy.color};
                graphics->DrawPrimitives(mTextures[g->textureIndex], PRIMITIVE_TRIANGLE_LIST, 2, v,
                                         0, false, maskID);
            }
        }
    }
}

void Font::Draw(Graphics* graphics, const UTF8String& text, float x, float y, float width,
                float height, float scaleX, float scaleY, HoriAlignment hori, VertAlignment vert,
                unsigned color, const VectorMath::Vector2& pivot, float rotation, float leading,
                int tracking, float skew, unsigned textFit, int dropShadow, int maskID,
                int firstChar, int endChar) const {
    // Lays the text out again on every call and frees the layout on return. Text that rarely
    // changes is cheaper to prepare once and pass to the other overload.
    FontString laidOut;
    PrepareFontString(text, laidOut, width, height, scaleX, scaleY, leading, tracking, textFit,
                      false);
    Draw(graphics, laidOut, x, y, hori, vert, color, pivot, rotation, skew, dropShadow, maskID,
         firstChar, endChar);
}

}  // namespace Dodov
