#pragma once
// One text of a UI scene in one of its fonts. The text is usually a localisation key; the label
// keeps a laid-out form of it and rebuilds that whenever the text, font, scale or size changes,
// so drawing only replays it. Labels are not touch-enabled.

#include <cstdint>

#include "ui/runtime/Control.h"
#include "ui/runtime/Font.h"
#include "ui/runtime/UTF8String.h"

namespace Dodov {

struct LabelData;

class Label final : public Control {
public:
    Label(Scene* scene, Control* parent, const LabelData* data);
    // A label with a record of its own: white, scale 1, no text.
    Label();
    ~Label() override;

    // Localised texts.
    int SetText(const char* key);
    int SetText(const UTF8String& key);
    int SetFormattedText(char* key, int argc, char** argv);
    int SetFormattedText(char* key, char* arg);
    // Texts shown as given; `raw` shows brace tags as written.
    int SetRawText(const char* text, bool raw);
    int SetRawText(const UTF8String& text, bool raw);
    int SetReallyRawText(const char* text);
    int SetReallyRawText(const UTF8String& text);
    // Lays out only line `line` of the text; result 0 (no such line), 1 (more follow), 2 (last).
    int SetRawLine(const char* text, int line, int& result);
    int SetRawLineTwo(const char* text, int line, int& result);
    int UpdateFontLine(int line);
    int UpdateFontLineTwo(int line);
    void UpdateFontString(bool relayout);
    const UTF8String& GetText() const { return mText; }
    const FontString* GetFontString() const { return mFontString; }
    // The codes of the shown text its current font draws as "?" (see FindMissingGlyphs).
    void GetMissingGlyphs(Array<unsigned>* missing) const;
    // The box the drawn glyphs cover in the label's own space; false with no font or no glyph.
    bool GetDrawnTextBounds(float* left, float* top, float* right, float* bottom) const;
    void DisplayPortionOfString(int start, int end);
    void SetAsLine();

    int SetFont(const char* name);
    int SetFont(unsigned fontID);
    unsigned GetFont() const;
    int SetScale(float x, float y);
    VectorMath::Vector2 GetScale() const;
    int SetTextAlignment(HoriAlignment hori, VertAlignment vert);
    HoriAlignment GetHorizontalTextAlignment() const;
    VertAlignment GetVerticalTextAlignment() const;
    int SetTextFit(int fit);
    int GetTextFit() const;
    int SetColor(unsigned color);
    unsigned GetColor() const;
    void SetSkew(float degrees);
    float GetSkew() const;
    void SetDropShadow(int shadow);
    int GetDropShadow() const;
    void SetTracking(int tracking);
    int GetTracking() const;
    void SetLeading(float leading);

    void SetSize(const VectorMath::Vector2& size) override;
    Control* Clone() override;
    void ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) override;
    void Draw(Graphics* graphics) override;

private:
    LabelData* Record() const;
    Font* CurrentFont() const;
    void Layout();
    UTF8String Localise(const UTF8String& key) const;

    UTF8String mText;
    bool mRawText = false;
    bool mSingleLine = false;
    int32_t mLineIndex = 0;
    int32_t mPortionStart = -1;
    int32_t mPortionEnd = -1;
    FontString* mFontString = nullptr;
};

}  // namespace Dodov
