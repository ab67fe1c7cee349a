// Copies of the controls an animation animates, so one part of a view can play several times at
// once: each subtree is copied once, at its topmost animated control, and the animated controls
// inside it are found in the copy by name.

#include <cstdint>
#include <set>

#include "ui/runtime/SceneData.h"
#include "ui/runtime/View.h"
#include "ui/runtime/impl/Records.h"

namespace Dodov {

namespace {

void CollectIDs(Control* control, std::set<uint32_t>& used) {
    used.insert(control->GetID());
    for (Control* child : control->mControls) {
        CollectIDs(child, used);
    }
}

}  // namespace

int View::GenerateNewID() {
    const int largest = GetMaxID(this);
    if (largest < INT32_MAX) {
        return largest + 1;
    }
    // A file may already use the largest id: take the smallest positive one still free.
    std::set<uint32_t> used;
    CollectIDs(this, used);
    uint32_t id = 1;
    while (used.count(id) != 0) {
        ++id;
    }
    return static_cast<int>(id);
}

void View::CloneFromAnimation(const char* animationName, RemapDataPtr& remapData) {
    const AnimationData* animation = FindAnimation(animationName, true, nullptr);
    if (animation == nullptr) {
        remapData.reset();
        return;
    }
    remapData = MakeRemapData(animation->numChannels);
    const ChannelData* channel = records::FirstChannel(animation);
    for (uint32_t i = 0; i < animation->numChannels; ++i, channel = records::Next(channel)) {
        Control* original = GetControl(channel->controlID);
        if (original == nullptr || original == this) {
            continue;  // nothing to copy: the entry names no control
        }
        // The nearest ancestor driven by an earlier channel has already been copied with its
        // subtree.
        int64_t ancestorChannel = -1;
        for (Control* up = original->GetParentControl(); up != nullptr && ancestorChannel < 0;
             up = up->GetParentControl()) {
            const ChannelData* other = records::FirstChannel(animation);
            for (uint32_t k = 0; k < i; ++k, other = records::Next(other)) {
                if (other->controlID == up->GetID()) {
                    ancestorChannel = k;
                    break;
                }
            }
        }
        if (ancestorChannel < 0) {
            Control* copy = original->Clone();
            if (copy == nullptr) {
                continue;
            }
            remapData->mNameMap[original->GetName()] = static_cast<int>(copy->GetID());
            remapData->mChannelIDs[i] = copy->GetID();
            continue;
        }
        Control* ancestorCopy =
            GetControl(remapData->mChannelIDs[static_cast<uint32_t>(ancestorChannel)]);
        Control* inner =
            ancestorCopy != nullptr ? ancestorCopy->GetControl(original->GetName()) : nullptr;
        if (inner != nullptr) {
            remapData->mNameMap[inner->GetName()] = static_cast<int>(inner->GetID());
            remapData->mChannelIDs[i] = inner->GetID();
        }
    }
}

uint32_t View::PlayAnimationOnClones(const char* animationName, uint32_t startFrame,
                                     uint32_t endFrame, bool reverse, const RemapDataPtr& remapData,
                                     const VectorMath::Matrix4& transform) {
    uint32_t index = 0;
    if (FindAnimation(animationName, true, &index) == nullptr) {
        return 0;
    }
    return PlayAnimation(index, startFrame, endFrame, reverse, false, remapData, true, transform);
}

void View::DestroyClonesFromAnimation(const char* animationName, const RemapDataPtr& remapData) {
    const AnimationData* animation = FindAnimation(animationName, true, nullptr);
    if (animation == nullptr || !remapData) {
        return;
    }
    for (uint32_t i = 0; i < animation->numChannels && i < remapData->mChannelIDs.Count(); ++i) {
        Control* copy = GetControl(remapData->mChannelIDs[i]);
        if (copy == nullptr || copy == this) {
            continue;
        }
        if (Control* parent = copy->GetParentControl()) {
            parent->RemoveControl(copy);
        }
        DestroyControl(copy);
    }
}

Control* View::GetControlInAnimation(uint32_t instanceId, const char* name) {
    ActiveAnimation* instance = GetActiveAnimation(instanceId);
    if (instance == nullptr || !instance->remapData || name == nullptr) {
        return nullptr;
    }
    for (unsigned id : instance->remapData->mChannelIDs) {
        Control* control = GetControl(id);
        if (control != nullptr && NameEquals(control->GetName(), name)) {
            return control;
        }
    }
    return nullptr;
}

}  // namespace Dodov
