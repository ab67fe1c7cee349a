#pragma once
// Helpers shared by the control kinds' sources: fresh own records, attaching copies made by
// Clone, and reading a kind's values that follow the common part of a key frame.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ui/runtime/Control.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/MemoryManager.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/View.h"

namespace Dodov {
namespace support {

// A zeroed record of type T with its tag and size, mask id -1; null when memory runs out.
template <class T>
T* NewRecord(uint32_t tag, size_t size = sizeof(T)) {
    void* memory = DODOV_ALLOC(static_cast<unsigned>(size));
    if (memory == nullptr) {
        return nullptr;
    }
    std::memset(memory, 0, size);
    T* record = static_cast<T*>(memory);
    ControlData* header = reinterpret_cast<ControlData*>(record);
    header->fourCC = tag;
    header->dataSize = static_cast<uint32_t>(size);
    header->maskID = -1;
    return record;
}

// Gives `copy` a new id from the original's view and adds it to the original's parent.
inline void AttachClone(Control* original, Control* copy) {
    copy->mScene = original->mScene;
    Control* parent = original->GetParentControl();
    if (parent == nullptr) {
        return;
    }
    Control* top = parent->GetParentView() != nullptr ? parent->GetParentView() : parent;
    if (View* view = dynamic_cast<View*>(top)) {
        if (copy->mData != nullptr) {
            copy->mData->id = static_cast<uint32_t>(view->GenerateNewID());
        }
    }
    parent->AddControl(copy);
}

// True when the key frame carries the key-frame tag and `bytes` of kind values after the
// common part.
inline bool HasKindValues(const KeyFrameData* key, size_t bytes) {
    return key != nullptr && key->fourCC == kTagKeyFrame &&
           key->dataSize >= sizeof(KeyFrameData) + bytes;
}

// Both absent, or a present one without the tag or its values: the kind's part is skipped.
inline bool SkipKindValues(const KeyFrameData* from, const KeyFrameData* to, size_t bytes) {
    if (from == nullptr && to == nullptr) {
        return true;
    }
    return (from != nullptr && !HasKindValues(from, bytes)) ||
           (to != nullptr && !HasKindValues(to, bytes));
}

// The kind value at `offset` of the key frame record, or `fallback` without a key frame.
template <class T>
T KindValue(const KeyFrameData* key, size_t offset, T fallback) {
    if (key == nullptr) {
        return fallback;
    }
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(key) + offset, sizeof(T));
    return value;
}

// Each of the four bytes blended on its own, truncated.
inline uint32_t BlendColor(uint32_t a, uint32_t b, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = static_cast<float>((a >> shift) & 0xFFu);
        const float cb = static_cast<float>((b >> shift) & 0xFFu);
        const int c = static_cast<int>(ca + (cb - ca) * t);
        result |= (static_cast<uint32_t>(c) & 0xFFu) << shift;
    }
    return result;
}

// A scene texture's whole rectangle over (x, y, w, h), never masked; untextured without scene.
inline void DrawSceneTexture(Graphics* graphics, Scene* scene, uint32_t textureID, float x, float y,
                             float w, float h, uint32_t colour) {
    static const TextureData kNone = {0xFFFFFFFFu, {0}, 0, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 0.0f};
    const TextureData* texture = scene != nullptr ? scene->GetTextureData(textureID) : &kNone;
    const uint32_t holder =
        scene != nullptr ? scene->RendererTextureID(texture->holderID) : texture->holderID;
    graphics->DrawRectangle(holder, x, y, w, h, texture->u0, texture->v0, texture->u1, texture->v1,
                            colour, 0.0f, false, -1);
}

}  // namespace support
}  // namespace Dodov
