#pragma once
// Walks over the records of a validated scene block (see SceneValidator): each helper follows one
// offset or size chain the validator has already checked. Shared by the runtime's sources only.

#include <cstdint>

#include "ui/runtime/SceneData.h"

namespace Dodov {
namespace records {

template <class T>
T* Next(T* record) {
    return RecordAt<T>(record, record->dataSize);
}

inline const unsigned char* SceneTables(const SceneData* scene) {
    return reinterpret_cast<const unsigned char*>(scene) + sizeof(SceneData);
}

inline TextureData* Textures(SceneData* scene) {
    return RecordAt<TextureData>(scene, sizeof(SceneData) + scene->textureOffset);
}
inline SoundData* Sounds(SceneData* scene) {
    return RecordAt<SoundData>(scene, sizeof(SceneData) + scene->soundOffset);
}
inline const MessageData* Messages(const SceneData* scene) {
    return RecordAt<const MessageData>(scene, sizeof(SceneData) + scene->messageOffset);
}
inline const FontData* FirstFont(const SceneData* scene) {
    return RecordAt<const FontData>(scene, sizeof(SceneData) + scene->fontOffset);
}
inline ViewData* FirstView(SceneData* scene) {
    return RecordAt<ViewData>(scene, sizeof(SceneData) + scene->viewOffset);
}
// The view list's records are chained by their header's size whatever their tag.
inline ViewData* NextView(ViewData* view) {
    return RecordAt<ViewData>(view, view->header.dataSize);
}

inline const uint32_t* ViewTextureIDs(const ViewData* view) {
    return RecordAt<const uint32_t>(view, sizeof(ViewData) + view->textureOffset);
}
inline const uint32_t* ViewSoundIDs(const ViewData* view) {
    return RecordAt<const uint32_t>(view, sizeof(ViewData) + view->soundOffset);
}
inline ControlData* FirstControl(ViewData* view) {
    return RecordAt<ControlData>(view, sizeof(ViewData) + view->controlOffset);
}
inline const AnimationListData* AnimationList(const ViewData* view) {
    return RecordAt<const AnimationListData>(view, sizeof(ViewData) + view->animationOffset);
}
inline const AnimationData* FirstAnimation(const ViewData* view) {
    return RecordAt<const AnimationData>(AnimationList(view), sizeof(AnimationListData));
}
// The animation at that index, or null past the list.
inline const AnimationData* AnimationAt(const ViewData* view, uint32_t index) {
    if (index >= AnimationList(view)->numAnimations) {
        return nullptr;
    }
    const AnimationData* animation = FirstAnimation(view);
    for (uint32_t i = 0; i < index; ++i) {
        animation = Next(animation);
    }
    return animation;
}
inline const ChannelData* FirstChannel(const AnimationData* animation) {
    return RecordAt<const ChannelData>(animation, sizeof(AnimationData));
}
inline const KeyFrameData* FirstKeyFrame(const ChannelData* channel) {
    return RecordAt<const KeyFrameData>(channel, sizeof(ChannelData));
}
inline const MainKeyFrameData* FirstMainKeyFrame(const AnimationData* animation) {
    return RecordAt<const MainKeyFrameData>(animation,
                                            sizeof(AnimationData) + animation->mainKeyFrameOffset);
}
inline const ActionData* FirstAction(const MainKeyFrameData* key) {
    return RecordAt<const ActionData>(key, sizeof(MainKeyFrameData));
}
// The first main-channel key frame at that frame, or null.
inline const MainKeyFrameData* MainKeyFrameAt(const AnimationData* animation, uint32_t frame) {
    const MainKeyFrameData* key = FirstMainKeyFrame(animation);
    for (uint32_t i = 0; i < animation->numMainKeyFrames; ++i, key = Next(key)) {
        if (key->frame == frame) {
            return key;
        }
    }
    return nullptr;
}

}  // namespace records
}  // namespace Dodov
