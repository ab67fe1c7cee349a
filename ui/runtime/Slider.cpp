/*
 * Keeps an integer value inside a range and turns it into a thumb position, and pointer movement
 * back into a value. The state lives in the SliderData record behind mData, which setters, drawing
 * and key frames all share; most methods do nothing or report failure without one. A press on the
 * thumb starts a drag, moves go through SetValue, which clamps and raises the event, and a release
 * ends the drag. GetThumbX serves both Draw and the hit test, so the thumb is grabbed where it is
 * drawn.
 */
#include "ui/runtime/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/runtime/Functions.h"
#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Slider::Slider(Scene* scene, Control* parent, const SliderData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {
    if (mData != nullptr) {
        SliderData* r = Record();
        // The value in the record is replaced by the one nearest to 0 that the range allows:
        // 10..50 starts at 10, and -20..-5 starts at -5.
        r->value = std::min(std::max(0, r->minValue), r->maxValue);
    }
}

Slider::Slider() : Control(nullptr, nullptr, nullptr) {
    SliderData* record = support::NewRecord<SliderData>(kTagSlider);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
    if (record != nullptr) {
        record->color = 0xFFFFFFFFu;
    }
}

Slider::~Slider() {
    // Only a record the slider owns is freed, and the pointer is cleared so that later steps of
    // destruction don't find freed memory.
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
    mOnValueChanged.Clear();
}

// The cast works because the control header is the first member of SliderData. It yields null
// without a record, so callers test mData first.
SliderData* Slider::Record() const {
    return reinterpret_cast<SliderData*>(mData);
}

int Slider::SetValue(int value) {
    if (mData == nullptr) {
        return RESULT_FAILED;
    }
    SliderData* r = Record();
    const int clamped = value < r->minValue   ? r->minValue
                        : value > r->maxValue ? r->maxValue
                                              : value;
    // The new value is stored before the event is raised, so a handler that calls GetValue sees
    // it. The step plays no part here: only drags round to it.
    if (clamped != r->value) {
        r->value = clamped;
        mOnValueChanged(this, clamped);
    }
    return RESULT_OK;
}

int Slider::GetValue() const {
    return mData != nullptr ? Record()->value : 0;
}

int Slider::SetRange(int min, int max) {
    if (mData == nullptr) {
        return RESULT_FAILED;
    }
    Record()->minValue = min;
    // A reversed pair collapses to the minimum: SetRange(5, 2) gives 5..5. A value of 3 then
    // becomes 5, and the event is raised.
    Record()->maxValue = std::max(min, max);
    return SetValue(Record()->value);
}

int Slider::GetRange(int& min, int& max) const {
    if (mData == nullptr) {
        return RESULT_FAILED;
    }
    min = Record()->minValue;
    max = Record()->maxValue;
    return RESULT_OK;
}

int Slider::SetStep(unsigned step) {
    if (mData == nullptr) {
        return RESULT_FAILED;
    }
    // A step above the int32 range is stored as a negative number, and dragging treats a step of 0
    // or less as 1.
    Record()->step = static_cast<int32_t>(step);
    return RESULT_OK;
}

unsigned Slider::GetStep() const {
    return mData != nullptr ? static_cast<unsigned>(Record()->step) : 0u;
}

int Slider::SetThumbSize(unsigned width, unsigned height) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    Record()->thumbWidth = width;
    Record()->thumbHeight = height;
    return RESULT_OK;
}

int Slider::SetTextureField(uint32_t SliderData::*field, const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    // The member pointer picks which of the four texture fields to set. The looked-up ID is stored
    // as it comes, and the result is RESULT_OK whatever it is.
    Record()->*field = mScene->GetTextureID(name);
    return RESULT_OK;
}

int Slider::SetStartTexture(const char* name) {
    return SetTextureField(&SliderData::startTextureID, name);
}

int Slider::SetMiddleTexture(const char* name) {
    return SetTextureField(&SliderData::middleTextureID, name);
}

int Slider::SetEndTexture(const char* name) {
    return SetTextureField(&SliderData::endTextureID, name);
}

int Slider::SetThumbTexture(const char* name) {
    return SetTextureField(&SliderData::thumbTextureID, name);
}

void Slider::SetColor(unsigned color) {
    if (mData != nullptr) {
        Record()->color = color;
    }
}

unsigned Slider::GetColor() const {
    return mData != nullptr ? Record()->color : 0u;
}

float Slider::GetThumbX() const {
    if (mData == nullptr) {
        return 0.0f;
    }
    const SliderData* r = Record();
    const float track = GetSize().x - static_cast<float>(r->thumbWidth);
    // Widened to 64 bits because a range from a large negative to a large positive number doesn't
    // fit in 32. An empty range would divide by zero below, so it puts the thumb at 0.
    const int64_t range = static_cast<int64_t>(r->maxValue) - r->minValue;
    if (range <= 0) {
        return 0.0f;
    }
    // For width 220, thumb 20 and range 0..100, the track is 200, so value 25 puts the thumb at
    // 50.
    return static_cast<float>(static_cast<int64_t>(r->value) - r->minValue) /
           static_cast<float>(range) * track;
}

Control* Slider::Clone() {
    Slider* copy = DodovNew<Slider>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        // The copy takes the whole record, current value included. Its size word is then set to
        // the fixed part, which is all that was copied.
        std::memcpy(copy->mData, mData, sizeof(SliderData));
        copy->mData->dataSize = sizeof(SliderData);
    }
    support::AttachClone(this, copy);
    return copy;
}

bool Slider::OnPointsDown(Point* points, int count) {
    if (!mTouchEnabled || !mEnabled || count <= 0 || mData == nullptr) {
        return false;
    }
    const SliderData* r = Record();
    mLastPoint = points[0];
    const float thumbX = GetThumbX();
    // The thumb is centred vertically: height 40 with a 20-high thumb gives 10 to 30, edges
    // included. A press elsewhere is still reported as handled but starts no drag.
    const float top = GetSize().y * 0.5f - static_cast<float>(r->thumbHeight) * 0.5f;
    if (points[0].x >= thumbX && points[0].x <= thumbX + static_cast<float>(r->thumbWidth) &&
        points[0].y >= top && points[0].y <= top + static_cast<float>(r->thumbHeight)) {
        mDragging = true;
    }
    return true;
}

bool Slider::OnPointsMove(Point* points, int count) {
    if (!mTouchEnabled || !mEnabled || count <= 0 || mData == nullptr) {
        return false;
    }
    const SliderData* r = Record();
    const int64_t range = static_cast<int64_t>(r->maxValue) - r->minValue;
    const float tw = static_cast<float>(r->thumbWidth);
    const float track = GetSize().x - tw;
    if (mDragging && range > 0 && track > 0.0f) {
        const float step = static_cast<float>(r->step > 0 ? r->step : 1);
        // Half the thumb is taken off so that its centre follows the pointer, and 0.5 rounds to
        // the nearest step. With width 220, thumb 20, range 0..100 and step 10, x = 77 gives 3.85,
        // cut to 3, so the value is 30.
        const float steps = std::trunc(
            (static_cast<float>(range) / track) * (points[0].x - tw * 0.5f) / step + 0.5f);
        const int before = r->value;
        SetValue(VectorMath::Functions::ToInt32(static_cast<float>(r->minValue) + step * steps));
        if (Record()->value != before) {
            mLastPoint = points[0];
        }
    } else {
        mLastPoint = points[0];
    }
    return true;
}

bool Slider::OnPointsUp(Point*, int) {
    // Cleared whatever the flags say, so a slider disabled in the middle of a drag doesn't stay in
    // it.
    mDragging = false;
    return mTouchEnabled && mEnabled;
}

void Slider::ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) {
    Control::ApplyKeyFrame(from, to, t);
    if (mData == nullptr || support::SkipKindValues(from, to, 4)) {
        return;
    }
    // The slider's colour sits at byte 88 of a key frame, directly behind the 88-byte common part.
    Record()->color = support::BlendColor(support::KindValue<uint32_t>(from, 88, 0xFFFFFFFFu),
                                          support::KindValue<uint32_t>(to, 88, 0xFFFFFFFFu), t);
}

void Slider::Draw(Graphics* graphics) {
    if (!mEnabled || mData == nullptr) {
        return;
    }
    const SliderData* r = Record();
    const VectorMath::Vector2& size = GetSize();
    const float tw = static_cast<float>(r->thumbWidth);
    const float th = static_cast<float>(r->thumbHeight);
    const float top = size.y * 0.5f - th * 0.5f;
    // The end pieces are as wide as the thumb and the middle fills the rest: 220 with 20 leaves
    // 180. When they don't fit, the middle shrinks to 0, not below.
    const float middle = std::max(0.0f, size.x - 2.0f * tw);
    graphics->PushMatrix(GetTransform());
    support::DrawSceneTexture(graphics, mScene, r->startTextureID, 0.0f, top, tw, th, r->color);
    support::DrawSceneTexture(graphics, mScene, r->middleTextureID, tw, top, middle, th, r->color);
    support::DrawSceneTexture(graphics, mScene, r->endTextureID, tw + middle, top, tw, th,
                              r->color);
    // Drawn last so that the thumb lies over the bar.
    support::DrawSceneTexture(graphics, mScene, r->thumbTextureID, GetThumbX(), top, tw, th,
                              r->color);
    graphics->PopMatrix();
}

}  // namespace Dodov
