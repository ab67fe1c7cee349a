/*
 * Turns a textured rectangle into a stencil shape. Setters and key frames only change the record
 * behind mData or the UV fractions in mUV; DrawMask reads both later, combines them with the
 * texture's atlas rectangle and the ancestors' transforms, and issues the rectangle. The record
 * either comes with the scene data or is created by the default constructor, which Clone uses
 * before copying the values over.
 */
#include "ui/runtime/Mask.h"

#include <algorithm>
#include <utility>

#include "ui/runtime/Graphics.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Mask::Mask(Scene* scene, Control* parent, const MaskData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {}

Mask::Mask() : Control(nullptr, nullptr, nullptr) {
    MaskData* record = support::NewRecord<MaskData>(kTagMask);
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
}

Mask::~Mask() {
    // The pointer is cleared because the Control destructor still runs after this body.
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
}

MaskData* Mask::Record() const {
    // Relies on the header being the first member of MaskData, as mData points at that header.
    return reinterpret_cast<MaskData*>(mData);
}

int Mask::SetTexture(const char* name) {
    if (mScene == nullptr || mData == nullptr) {
        return RESULT_FAILED;
    }
    const uint32_t id = mScene->GetTextureID(name);
    mScene->LoadResource(id);
    // The old id is read from the record here, so this must precede the assignment below.
    mScene->UnloadResource(static_cast<uint32_t>(Record()->textureID));
    Record()->textureID = static_cast<int32_t>(id);
    return RESULT_OK;
}

int Mask::SetUVs(float left, float top, float right, float bottom) {
    const float values[4] = {left, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
        mUV[i] = std::min(1.0f, std::max(0.0f, values[i]));
    }
    return RESULT_OK;
}

void Mask::SetSkew(float degrees) {
    if (mData != nullptr) {
        Record()->skew = degrees;
    }
}

float Mask::GetSkew() const {
    return mData != nullptr ? Record()->skew : 0.0f;
}

Control* Mask::Clone() {
    Mask* copy = DodovNew<Mask>();
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        std::memcpy(copy->mData, mData, sizeof(MaskData));
        // The copied bytes include the source's dataSize; this one states the size of the copy's
        // own record.
        copy->mData->dataSize = sizeof(MaskData);
    }
    support::AttachClone(this, copy);
    return copy;
}

void Mask::ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) {
    Control::ApplyKeyFrame(from, to, t);
    if (mData == nullptr || support::SkipKindValues(from, to, 4)) {
        return;
    }
    // Linear blend: 10 to 30 at t = 0.25 gives a skew of 15.
    const float ka = support::KindValue<float>(from, 88, 0.0f);
    const float kb = support::KindValue<float>(to, 88, 0.0f);
    Record()->skew = ka + (kb - ka) * t;
}

void Mask::Draw(Graphics*) {}

void Mask::DrawMask(Graphics* graphics) {
    if (mData == nullptr || mScene == nullptr) {
        return;
    }
    const MaskData* record = Record();
    const TextureData* texture = mScene->GetTextureData(static_cast<uint32_t>(record->textureID));
    float l = texture->u0 + (texture->u1 - texture->u0) * mUV[0];
    float t = texture->v0 + (texture->v1 - texture->v0) * mUV[1];
    // The last two fractions are taken of what remains after l and t: with u0 = 0, u1 = 1 and
    // fractions 0.5 and 0.5, l is 0.5 and r is 0.75.
    float r = l + (texture->u1 - l) * mUV[2];
    float b = t + (texture->v1 - t) * mUV[3];
    // Swapping after the region is chosen mirrors that same region instead of picking another.
    if (record->flipType == 1) {
        std::swap(l, r);
    } else if (record->flipType == 2) {
        std::swap(t, b);
    }
    // The same chain the drawing composes: the view's extra scale, then every ancestor below the
    // view, then the mask's own transform.
    VectorMath::Matrix4 full = GetTransform();
    Control* top = this;
    for (Control* c = mParent; c != nullptr; c = c->mParent) {
        top = c;
        if (c->mParent != nullptr) {
            full = c->GetTransform() * full;
        }
    }
    if (View* view = dynamic_cast<View*>(top)) {
        full = view->GetExtraTransform() * full;
    }
    graphics->SetStencilMatrix(full);
    const VectorMath::Vector2& size = GetSize();
    graphics->DrawRectangle(mScene->RendererTextureID(texture->holderID), 0.0f, 0.0f, size.x,
                            size.y, l, t, r, b, 0xFFFFFFFFu, record->skew, true,
                            static_cast<int>(record->header.id));
}

}  // namespace Dodov
