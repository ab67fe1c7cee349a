/*
 * Draws one of two textures depending on a state kept in the object, while the texture ids and
 * colour live in a ToggleData record. That record is either passed in or allocated by the default
 * constructor, and mOwnsData tells the destructor which. SetState and a release inside the control
 * both store the new state before raising mOnStateChanged, so handlers already see it. Most
 * methods check for a null record first, because a toggle can exist without one.
 */
#include "ui/runtime/Toggle.h"

#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Toggle::Toggle(Scene* scene, Control* parent, const ToggleData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {}

Toggle::Toggle() : Control(nullptr, nullptr, nullptr) {
    ToggleData* record = support::NewRecord<ToggleData>(kTagToggle);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
    if (record != nullptr) {
        record->color = 0xFFFFFFFFu;
    }
}

Toggle::~Toggle() {
    // Frees only a record allocated by the default constructor; one passed in stays with whoever
    // supplied it.
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
    mOnStateChanged.Clear();
}

ToggleData* Toggle::Record() const {
    return reinterpret_cast<ToggleData*>(mData);
}

int Toggle::SetState(State state) {
    // Setting the current state again raises no event, so a handler that sets the same state does
    // not recurse.
    if (state != mState) {
        mState = state;
        mOnStateChanged(this, state);
    }
    return RESULT_OK;
}

int Toggle::SetOnTexture(const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    Record()->onTextureID = mScene->GetTextureID(name);
    return RESULT_OK;
}

int Toggle::SetOffTexture(const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    Record()->offTextureID = mScene->GetTextureID(name);
    return RESULT_OK;
}

void Toggle::SetColor(unsigned color) {
    if (mData != nullptr) {
        Record()->color = color;
    }
}

unsigned Toggle::GetColor() const {
    return mData != nullptr ? Record()->color : 0u;
}

// The default constructor gives the copy a record of its own, so later colour or texture changes
// on one toggle do not reach the other.
Control* Toggle::Clone() {
    Toggle* copy = DodovNew<Toggle>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        std::memcpy(copy->mData, mData, sizeof(ToggleData));
        // The copied header brought the source's dataSize along; the copy's block is exactly one
        // ToggleData.
        copy->mData->dataSize = sizeof(ToggleData);
    }
    support::AttachClone(this, copy);
    // The state is not part of the record, and assigning it directly raises no event.
    copy->mState = mState;
    return copy;
}

bool Toggle::OnPointsDown(Point*, int) {
    return mTouchEnabled && mEnabled;
}

bool Toggle::OnPointsUp(Point* points, int count) {
    if (!mTouchEnabled || !mEnabled) {
        return false;
    }
    const VectorMath::Vector2& size = GetSize();
    // Points are in local coordinates and the edges count as inside: with size 100 x 40, (100, 40)
    // flips and (101, 10) does not. The break makes two fingers lifted together flip once, not
    // twice.
    for (int i = 0; i < count; ++i) {
        if (points[i].x >= 0.0f && points[i].x <= size.x && points[i].y >= 0.0f &&
            points[i].y <= size.y) {
            mState = mState == STATE_ON ? STATE_OFF : STATE_ON;
            mOnStateChanged(this, mState);
            break;
        }
    }
    return true;
}

void Toggle::ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) {
    Control::ApplyKeyFrame(from, to, t);
    if (mData == nullptr || support::SkipKindValues(from, to, 4)) {
        return;
    }
    // The blend is written into the record, so the colour stays after the animation ends and
    // GetColor returns it.
    Record()->color = support::BlendColor(support::KindValue<uint32_t>(from, 88, 0xFFFFFFFFu),
                                          support::KindValue<uint32_t>(to, 88, 0xFFFFFFFFu), t);
}

void Toggle::Draw(Graphics* graphics) {
    if (mData == nullptr) {
        return;
    }
    Draw(graphics, mState == STATE_ON ? Record()->onTextureID : Record()->offTextureID);
}

void Toggle::Draw(Graphics* graphics, unsigned textureID) {
    // A disabled toggle is not drawn at all, rather than drawn in another style.
    if (!mEnabled || mData == nullptr) {
        return;
    }
    const VectorMath::Vector2& size = GetSize();
    graphics->PushMatrix(GetTransform());
    support::DrawSceneTexture(graphics, mScene, textureID, 0.0f, 0.0f, size.x, size.y,
                              Record()->color);
    graphics->PopMatrix();
}

}  // namespace Dodov
