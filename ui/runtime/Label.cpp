/*
 * Shows one text, localised or raw, in a font of its scene. The text setters store the text in
 * mText and have the font lay it out into mFontString, which Draw hands back to the font with the
 * style values of the record. Font, scale and size changes lay the text out again. Colour, skew,
 * shadow and alignment are read by Draw and need no layout, while tracking, leading and text fit
 * wait in the record for the next one.
 */
#include "ui/runtime/Label.h"

#include "ui/runtime/Functions.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/ILocalization.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Label::Label(Scene* scene, Control* parent, const LabelData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr),
      mFontString(DodovNew<FontString>()) {
    mTouchEnabled = false;
    if (data != nullptr && data->textLength != 0) {
        // The validator checked that the text ends inside the record.
        mText = RecordAt<const char>(data, sizeof(LabelData));
    }
    // The key is replaced by its text and not kept, so after a change of language the key has to
    // be set again.
    mText = Localise(mText);
    Layout();
}

Label::Label() : Control(nullptr, nullptr, nullptr), mFontString(DodovNew<FontString>()) {
    LabelData* record = support::NewRecord<LabelData>(kTagLabel);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
    if (record != nullptr) {
        // Draw skips a colour whose top byte is 0, so a new label starts opaque, white and at its
        // natural scale.
        record->color = 0xFFFFFFFFu;
        record->scaleX = 1.0f;
        record->scaleY = 1.0f;
    }
    SetMask(-1);
    mTouchEnabled = false;
}

Label::~Label() {
    DodovDelete(mFontString);
    mFontString = nullptr;
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
}

// The cast holds only while the header is the first member of LabelData. Gives null when there is
// no record, so callers check mData or CurrentFont first.
LabelData* Label::Record() const {
    return reinterpret_cast<LabelData*>(mData);
}

// A font that is not null also proves that the record exists; Layout and the line methods use
// Record() on the strength of that.
Font* Label::CurrentFont() const {
    if (mScene == nullptr || mData == nullptr) {
        return nullptr;
    }
    return mScene->GetFont(Record()->fontID);
}

// Without a scene or a localisation table the key itself is shown.
UTF8String Label::Localise(const UTF8String& key) const {
    ILocalization* localization = mScene != nullptr ? mScene->GetLocalization() : nullptr;
    return localization != nullptr ? localization->GetUTF8String(key) : key;
}

void Label::Layout() {
    Font* font = CurrentFont();
    // The text stays stored but the previous layout is kept, for example while a label made by the
    // default constructor has no scene.
    if (font == nullptr || mFontString == nullptr) {
        return;
    }
    const LabelData* r = Record();
    const VectorMath::Vector2& size = GetSize();
    font->PrepareFontString(mText, *mFontString, size.x, size.y, r->scaleX, r->scaleY, r->leading,
                            r->tracking, r->textFit, mRawText);
}

int Label::SetText(const char* key) {
    return SetText(UTF8String(key));
}

int Label::SetText(const UTF8String& key) {
    mText = Localise(key);
    // Set before Layout, which passes the flag on to the font.
    mRawText = false;
    Layout();
    return RESULT_OK;
}

int Label::SetFormattedText(char* key, int argc, char** argv) {
    ILocalization* localization = mScene != nullptr ? mScene->GetLocalization() : nullptr;
    mText = localization != nullptr ? localization->GetFormattedUTF8String(key, argc, argv)
                                    : UTF8String(key);
    mRawText = false;
    Layout();
    return RESULT_OK;
}

// The single argument fills the placeholder {1}.
int Label::SetFormattedText(char* key, char* arg) {
    char* args[1] = {arg};
    return SetFormattedText(key, 1, args);
}

int Label::SetRawText(const char* text, bool raw) {
    return SetRawText(UTF8String(text), raw);
}

// Skips localisation: the text is used as given, and the flag only tells the font how to read it.
int Label::SetRawText(const UTF8String& text, bool raw) {
    mRawText = raw;
    mText = text;
    Layout();
    return RESULT_OK;
}

int Label::SetReallyRawText(const char* text) {
    return SetRawText(UTF8String(text), true);
}

int Label::SetReallyRawText(const UTF8String& text) {
    return SetRawText(text, true);
}

// Lays out through the font's line method and hands its value back in result, which is 0 without a
// font. The text is not localised and the raw flag keeps its last value.
int Label::SetRawLine(const char* text, int line, int& result) {
    mText = text;
    result = UpdateFontLine(line);
    return RESULT_OK;
}

int Label::SetRawLineTwo(const char* text, int line, int& result) {
    mText = text;
    result = UpdateFontLineTwo(line);
    // Remembered so that SetSize can lay out the same line again once SetAsLine was called.
    mLineIndex = line;
    return RESULT_OK;
}

int Label::UpdateFontLine(int line) {
    Font* font = CurrentFont();
    if (font == nullptr || mFontString == nullptr) {
        return 0;
    }
    const LabelData* r = Record();
    const VectorMath::Vector2& size = GetSize();
    return font->PrepareFontLine(mText, *mFontString, size.x, size.y, r->scaleX, r->scaleY,
                                 r->leading, r->tracking, r->textFit, line, mRawText);
}

int Label::UpdateFontLineTwo(int line) {
    Font* font = CurrentFont();
    if (font == nullptr || mFontString == nullptr) {
        return 0;
    }
    const LabelData* r = Record();
    const VectorMath::Vector2& size = GetSize();
    return font->PrepareFontLineTwo(mText, *mFontString, size.x, size.y, r->scaleX, r->scaleY,
                                    r->leading, r->tracking, r->textFit, line, mRawText);
}

// With relayout the text is laid out from mText. Otherwise the font works only from what
// mFontString already holds, with the current size and scale.
void Label::UpdateFontString(bool relayout) {
    if (relayout) {
        Layout();
        return;
    }
    Font* font = CurrentFont();
    if (font != nullptr && mFontString != nullptr) {
        const VectorMath::Vector2& size = GetSize();
        font->PrepareFontString(*mFontString, size.x, size.y, Record()->scaleX, Record()->scaleY,
                                mRawText);
    }
}

// Without a font the output array is left untouched.
void Label::GetMissingGlyphs(Array<unsigned>* missing) const {
    const Font* font = CurrentFont();
    if (font != nullptr) {
        FindMissingGlyphs(*font, mText, mRawText, missing);
    }
}

bool Label::GetDrawnTextBounds(float* left, float* top, float* right, float* bottom) const {
    if (mData == nullptr || mFontString == nullptr || CurrentFont() == nullptr) {
        return false;
    }
    return Font::GetDrawnBounds(*mFontString, static_cast<HoriAlignment>(Record()->horiAlignment),
                                static_cast<VertAlignment>(Record()->vertAlignment), left, top,
                                right, bottom);
}

// Only stores the range; the next Draw passes it to the font, so no new layout is needed.
void Label::DisplayPortionOfString(int start, int end) {
    mPortionStart = start;
    mPortionEnd = end;
}

void Label::SetAsLine() {
    mSingleLine = true;
    mLineIndex = 0;
}

int Label::SetFont(const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    if (name == nullptr) {
        return RESULT_NULL_ARGUMENT;
    }
    Font* font = mScene->GetFont(name);
    if (font == nullptr) {
        return RESULT_FAILED;
    }
    // Compares ids, so setting the font already in use costs no layout.
    if (font->GetID() == Record()->fontID) {
        return RESULT_OK;
    }
    Record()->fontID = font->GetID();
    Layout();
    return RESULT_OK;
}

int Label::SetFont(unsigned fontID) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    if (fontID == Record()->fontID) {
        return RESULT_OK;
    }
    // The id is stored without asking the scene for it. If the scene returns no font for it,
    // Layout and Draw do nothing.
    Record()->fontID = fontID;
    Layout();
    return RESULT_OK;
}

unsigned Label::GetFont() const {
    return mData != nullptr ? Record()->fontID : 0xFFFFFFFFu;
}

int Label::SetScale(float x, float y) {
    if (mData == nullptr) {
        return RESULT_OK;
    }
    // An exact comparison is enough here, as it only saves a layout when nothing changed.
    if (x == Record()->scaleX && y == Record()->scaleY) {
        return RESULT_OK;
    }
    Record()->scaleX = x;
    Record()->scaleY = y;
    Layout();
    return RESULT_OK;
}

VectorMath::Vector2 Label::GetScale() const {
    return mData != nullptr ? VectorMath::Vector2{Record()->scaleX, Record()->scaleY}
                            : VectorMath::Vector2{1.0f, 1.0f};
}

int Label::SetTextAlignment(HoriAlignment hori, VertAlignment vert) {
    if (mData != nullptr) {
        Record()->horiAlignment = hori;
        Record()->vertAlignment = vert;
    }
    return RESULT_OK;
}

HoriAlignment Label::GetHorizontalTextAlignment() const {
    return mData != nullptr ? static_cast<HoriAlignment>(Record()->horiAlignment) : HORI_LEFT;
}

VertAlignment Label::GetVerticalTextAlignment() const {
    return mData != nullptr ? static_cast<VertAlignment>(Record()->vertAlignment) : VERT_TOP;
}

int Label::SetTextFit(int fit) {
    if (mData != nullptr) {
        // Takes effect at the next layout, for instance through UpdateFontString(true).
        Record()->textFit = static_cast<uint32_t>(fit);
    }
    return RESULT_OK;
}

int Label::GetTextFit() const {
    return mData != nullptr ? static_cast<int>(Record()->textFit) : 0;
}

int Label::SetColor(unsigned color) {
    if (mData != nullptr) {
        Record()->color = color;
    }
    return RESULT_OK;
}

unsigned Label::GetColor() const {
    return mData != nullptr ? Record()->color : 0u;
}

void Label::SetSkew(float degrees) {
    if (mData != nullptr) {
        Record()->skew = degrees;
    }
}

float Label::GetSkew() const {
    return mData != nullptr ? Record()->skew : 0.0f;
}

void Label::SetDropShadow(int shadow) {
    if (mData != nullptr) {
        Record()->dropShadow = shadow;
    }
}

int Label::GetDropShadow() const {
    return mData != nullptr ? Record()->dropShadow : 0;
}

void Label::SetTracking(int tracking) {
    if (mData != nullptr) {
        // Like the leading, this is read by the layout and not by Draw, so text already laid out
        // keeps its spacing until then.
        Record()->tracking = tracking;
    }
}

int Label::GetTracking() const {
    return mData != nullptr ? Record()->tracking : 0;
}

void Label::SetLeading(float leading) {
    if (mData != nullptr) {
        Record()->leading = leading;
    }
}

void Label::SetSize(const VectorMath::Vector2& size) {
    if (mData == nullptr || size == GetSize()) {
        return;
    }
    // The base class stores the size first, because the layout calls below read it back through
    // GetSize.
    Control::SetSize(size);
    if (CurrentFont() == nullptr) {
        return;
    }
    if (mSingleLine) {
        UpdateFontLineTwo(mLineIndex);
    } else {
        Layout();
    }
}

Control* Label::Clone() {
    Label* copy = DodovNew<Label>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        // Only the fixed part is copied. The text that may follow a scene record is not, so the
        // size and text length are corrected to match.
        std::memcpy(copy->mData, mData, sizeof(LabelData));
        copy->mData->dataSize = sizeof(LabelData);
        copy->Record()->textLength = 0;
    }
    // Attaching comes before SetText, which needs a scene for its font and localisation; a label
    // from the default constructor starts without one.
    support::AttachClone(this, copy);
    // The text is already localised and is looked up again as a key; what the table does not know
    // comes back unchanged.
    copy->SetText(mText);
    return copy;
}

void Label::ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) {
    Control::ApplyKeyFrame(from, to, t);
    // The label's own values take 20 bytes, offsets 88 to 107: colour, two scales, skew and shadow
    // at 4 bytes each.
    if (mData == nullptr || support::SkipKindValues(from, to, 20)) {
        return;
    }
    LabelData* r = Record();
    r->color = support::BlendColor(support::KindValue<uint32_t>(from, 88, 0xFFFFFFFFu),
                                   support::KindValue<uint32_t>(to, 88, 0xFFFFFFFFu), t);
    const float sax = support::KindValue<float>(from, 92, 1.0f);
    const float say = support::KindValue<float>(from, 96, 1.0f);
    const float sbx = support::KindValue<float>(to, 92, 1.0f);
    const float sby = support::KindValue<float>(to, 96, 1.0f);
    // Linear from the first key frame to the second: scales 1 and 2 at t = 0.25 give 1.25.
    const float sx = sax + (sbx - sax) * t;
    const float sy = say + (sby - say) * t;
    // Of the animated values handled here only the scale affects the layout, so a frame that
    // leaves it alone skips that work.
    if (sx != r->scaleX || sy != r->scaleY) {
        r->scaleX = sx;
        r->scaleY = sy;
        Layout();
    }
    const float ka = support::KindValue<float>(from, 100, 0.0f);
    const float kb = support::KindValue<float>(to, 100, 0.0f);
    r->skew = ka + (kb - ka) * t;
    const float da = static_cast<float>(support::KindValue<int32_t>(from, 104, 0));
    const float db = static_cast<float>(support::KindValue<int32_t>(to, 104, 0));
    // Blended as a float and then truncated: 0 and 3 at t = 0.5 give 1.5, stored as 1.
    r->dropShadow = VectorMath::Functions::ToInt32(da + (db - da) * t);
}

void Label::Draw(Graphics* graphics) {
    // The top byte of the colour is its alpha, so 0x00FFFFFF draws nothing.
    if (!mEnabled || mData == nullptr || (Record()->color >> 24) == 0 || mFontString == nullptr) {
        return;
    }
    Font* font = CurrentFont();
    if (font == nullptr) {
        return;
    }
    const LabelData* r = Record();
    // The text is drawn at 0, 0 in the label's own space and placed by this matrix. The early
    // returns lie before the push, so it is always matched by the pop below.
    graphics->PushMatrix(GetTransform());
    font->Draw(graphics, *mFontString, 0.0f, 0.0f, static_cast<HoriAlignment>(r->horiAlignment),
               static_cast<VertAlignment>(r->vertAlignment), r->color, VectorMath::Vector2{0, 0},
               0.0f, r->skew, r->dropShadow, r->header.maskID, mPortionStart, mPortionEnd);
    graphics->PopMatrix();
}

}  // namespace Dodov
