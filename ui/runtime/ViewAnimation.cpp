// Key-frame animation playback of a view: starting instances, advancing them, firing the actions
// of the frames they pass, blending the animated controls and ending instances.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "ui/runtime/Log.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/SystemFunctions.h"
#include "ui/runtime/View.h"
#include "ui/runtime/impl/Records.h"

namespace Dodov {

namespace {

// A frame time truncated toward zero; times outside the 32-bit range (or not numbers) are held
// at its ends so the frame walks stay bounded.
int64_t FrameOf(float time) {
    // NaN is the only value that differs from itself. It and the out-of-range values must be
    // caught before the cast, whose result would be undefined for them.
    if (!(time == time)) {
        return 0;
    }
    if (time >= 2147483647.0f) {
        return 2147483647;
    }
    if (time <= -2147483648.0f) {
        return -2147483647;
    }
    // Truncation drops the fraction on both sides of zero: 3.9 gives 3 and -0.5 gives 0.
    return static_cast<int64_t>(time);
}

}  // namespace

// Walks the records in order, since each one is reached from the one before. *index is written
// only on a match, so callers must test the returned pointer rather than the index.
const AnimationData* View::FindAnimation(const char* name, bool playable, uint32_t* index) const {
    const ViewData* data = GetViewData();
    if (name == nullptr || data == nullptr || data->header.fourCC != kTagView) {
        return nullptr;
    }
    const AnimationData* animation = records::FirstAnimation(data);
    const uint32_t count = records::AnimationList(data)->numAnimations;
    for (uint32_t i = 0; i < count; ++i, animation = records::Next(animation)) {
        if ((!playable || animation->length != 0) && NameEquals(animation->name, name)) {
            if (index != nullptr) {
                *index = i;
            }
            return animation;
        }
    }
    return nullptr;
}

// Finds the first instance with the id. Instances of "OnActivate" and "OnDeactivate" share fixed
// ids, so an id may match more than one entry.
int64_t View::IndexOfInstance(uint32_t id) const {
    for (uint32_t i = 0; i < mActiveAnimations.Count(); ++i) {
        if (mActiveAnimations[i].id == id) {
            return i;
        }
    }
    return -1;
}

// Serials are handed out once per play, so this finds the same instance again after a callback has
// moved or removed entries, where an id could lead to another one.
int64_t View::IndexOfSerial(uint64_t serial) const {
    for (uint32_t i = 0; i < mActiveAnimations.Count(); ++i) {
        if (mActiveAnimations[i].serial == serial) {
            return i;
        }
    }
    return -1;
}

// Turns the 1-based frame arguments into 0-based frame times, fills an instance and appends it.
// The unnamed bool has no effect. Apart from "OnActivate", the controls are not touched until the
// next Update.
uint32_t View::PlayAnimation(uint32_t animationIndex, uint32_t startFrame, uint32_t endFrame,
                             bool reverse, bool, const RemapDataPtr& remapData, bool onClones,
                             const VectorMath::Matrix4& transform) {
    const ViewData* data = GetViewData();
    if (data == nullptr || data->header.fourCC != kTagView) {
        return 0;
    }
    const AnimationData* animation = records::AnimationAt(data, animationIndex);
    if (animation == nullptr) {
        return 0;
    }
    const float last = static_cast<float>(animation->length) - 1.0f;
    const float s = static_cast<float>(startFrame) - 1.0f;
    const float e = static_cast<float>(endFrame) - 1.0f;
    ActiveAnimation instance;
    if (!reverse) {
        // With length 30, last is 29: start 5 and end 0 play from 4 to 29, and start 40 is held at
        // 29. An end before the start collapses onto it, so start 10 and end 5 give 9 and 9.
        instance.startFrameTime = startFrame == 0 ? 0.0f : std::min(last, s);
        instance.endFrameTime = endFrame == 0                 ? last
                                : instance.startFrameTime > e ? instance.startFrameTime
                                                              : std::min(last, e);
        // Starting beyond the loop turns looping off; otherwise the first step would jump back.
        // With loopEnd 10 and startFrame 15, s is 14 and 10 < 14, so playback runs straight to its
        // end.
        instance.noLoop = startFrame != 0 && animation->loopEnd != -1 &&
                          static_cast<float>(animation->loopEnd) < s;
    } else {
        // Mirrored for reverse play: with length 30, start 0 means 29 and end 0 means 0. Start 20
        // and end 5 run from 19 down to 4, and an end above the start is pulled down to it.
        instance.startFrameTime = startFrame == 0 ? last : std::min(last, s);
        instance.endFrameTime = endFrame == 0 ? 0.0f : std::min(instance.startFrameTime, e);
        // In reverse the loop is out of reach when it begins after the start frame: loopStart 10
        // with startFrame 5 compares 10 with 4.
        instance.noLoop = startFrame != 0 && animation->loopStart != -1 &&
                          static_cast<float>(animation->loopStart) > s;
    }
    ++mAnimationCounter;
    instance.id = kInstanceIdBits | mAnimationCounter;
    instance.serial = ++mInstanceSerial;
    instance.currentFrameTime = instance.startFrameTime;
    instance.animationIndex = animationIndex;
    instance.reverse = reverse;
    instance.onClones = onClones;
    instance.transform = transform;
    // These two names get fixed ids, so their instances can be addressed without keeping the
    // return value. The serial still tells separate plays apart.
    if (NameEquals(animation->name, "OnActivate")) {
        instance.id = kOnActivateInstance;
    } else if (NameEquals(animation->name, "OnDeactivate")) {
        instance.id = kOnDeactivateInstance;
    }
    // Resolves every channel's target once, so that BlendControls can look it up by channel
    // number. The channel's control gives a name and the caller's name map turns that into an id:
    // if channel 2 drives "icon" and the map holds "icon" as 57, mChannelIDs[2] becomes 57. Names
    // not in the map keep the channel's own id.
    if (remapData) {
        // The instance gets remap data of its own, because the channel ids depend on this
        // animation while the caller's map may serve several.
        instance.remapData = MakeRemapData(animation->numChannels);
        instance.remapData->mNameMap = remapData->mNameMap;
        const ChannelData* channel = records::FirstChannel(animation);
        for (uint32_t i = 0; i < animation->numChannels; ++i, channel = records::Next(channel)) {
            unsigned id = channel->controlID;
            if (Control* own = GetControl(channel->controlID)) {
                const auto mapped = remapData->mNameMap.find(own->GetName());
                if (mapped != remapData->mNameMap.end()) {
                    id = static_cast<unsigned>(mapped->second);
                }
            }
            instance.remapData->mChannelIDs[i] = id;
        }
    }
    // Applies the starting pose at once, so a draw that comes before the next Update already shows
    // it.
    if (instance.id == kOnActivateInstance) {
        BlendControls(instance, animation, instance.startFrameTime);
    }
    const uint32_t id = instance.id;
    // Added before the event is raised, so a handler can look the instance up, stop it or change
    // its speed by id.
    mActiveAnimations.Add(instance);
    mOnAnimationStarted(this, id);
    LogInfo("View '%s' : Animation '%s' [ID: %u] -- STARTED", GetName(), animation->name, id);
    return id;
}

uint32_t View::PlayAnimation(const char* name, uint32_t startFrame, uint32_t endFrame, bool reverse,
                             bool instanceCopies, const RemapDataPtr& remapData,
                             const VectorMath::Matrix4& transform) {
    uint32_t index = 0;
    if (FindAnimation(name, true, &index) == nullptr) {
        return 0;
    }
    return PlayAnimation(index, startFrame, endFrame, reverse, instanceCopies, remapData, false,
                         transform);
}

bool View::LoopApplies(const ActiveAnimation& instance, const AnimationData* animation) const {
    // A loop must lie inside the animation's frames, start first; any other pair of loop frames
    // is ignored, since wrapping to a frame outside the animation would only walk frames that
    // hold nothing (and a wide enough gap would stall the update).
    const int64_t start = animation->loopStart;
    const int64_t end = animation->loopEnd;
    // The last frame is length - 1: with length 30 a loop of 10 to 29 applies and one of 10 to 30
    // does not. KeyOffAnimation ends looping through noLoop.
    return start != -1 && end != -1 && !instance.noLoop && start >= 0 && start <= end &&
           end < static_cast<int64_t>(animation->length);
}

// Steps every instance: raise the first-frame event, advance the time, run the actions of the
// passed frames, blend the controls, then remove the instance if it has ended. Event handlers and
// actions may change mActiveAnimations, so after each such call the instance is looked up again by
// serial and dropped from this pass if it is gone. New instances are appended, so the loop still
// reaches them in the same call.
void View::Update(float dt) {
    mEndedIDs.Clear();
    const ViewData* data = GetViewData();
    uint32_t i = 0;
    while (i < mActiveAnimations.Count()) {
        const uint32_t id = mActiveAnimations[i].id;
        const uint64_t serial = mActiveAnimations[i].serial;
        const AnimationData* animation =
            data != nullptr && data->header.fourCC == kTagView
                ? records::AnimationAt(data, mActiveAnimations[i].animationIndex)
                : nullptr;
        if (animation == nullptr) {
            // The id is still reported as ended below. The index stays put, because removal moves
            // the next instance into this slot.
            mEndedIDs.Add(id);
            DestroyRemappedControls(mActiveAnimations[i].remapData);
            mActiveAnimations.RemoveAt(i);
            continue;
        }
        if (mActiveAnimations[i].firstFrame) {
            mActiveAnimations[i].firstFrame = false;
            mOnAnimationFirstFrame(this, id);
            // Handlers may have stopped instances or started new ones.
            const int64_t again = IndexOfSerial(serial);
            if (again < 0) {
                continue;  // stopped: go on with whatever took its place
            }
            i = static_cast<uint32_t>(again);
        }
        // This reference holds only until the next call that can reach a handler, since a growing
        // list may move its elements; the steps after that work on copies.
        ActiveAnimation& step = mActiveAnimations[i];
        float delta = dt * step.speed;
        // Moves by whole frames only and carries the fraction over. With a delta of 0.4 per update
        // the totals are 0.4, 0.8 and 1.2, so the time moves by 0, 0 and 1 and a remainder of
        // about 0.2 is kept.
        if (step.wholeFrames) {
            const float total = step.remainder + delta;
            const float whole = std::trunc(total);
            step.remainder = total - whole;
            delta = whole;
        }
        const float old = step.currentFrameTime;
        const bool loop = LoopApplies(step, animation);
        bool ended = false;
        if (!step.reverse) {
            float t = old + delta;
            // Wrapping lands exactly on loopStart and drops the overshoot: in a loop of 10 to 20,
            // 19.5 plus 1 gives 20.5 and becomes 10. A time of exactly 20 does not wrap yet.
            if (loop && t > static_cast<float>(animation->loopEnd)) {
                t = static_cast<float>(animation->loopStart);
            }
            // Reaching the end is not enough; the time has to pass it. With the end at 29, t = 29
            // plays on, while 29.5 ends the instance with its time held at 29.
            ended = t > step.endFrameTime;
            step.currentFrameTime =
                step.startFrameTime > t ? step.startFrameTime : std::min(step.endFrameTime, t);
        } else {
            float t = old - delta;
            // The same wrap downwards: in a loop of 10 to 20, 10.5 minus 1 gives 9.5, which is
            // below loopStart and becomes 20.
            if (loop && static_cast<float>(animation->loopStart) > t) {
                t = static_cast<float>(animation->loopEnd);
            }
            // Tested after the wrap, so a loop that applies can pull the time back before it
            // counts as ended.
            if (step.endFrameTime > t) {
                ended = true;
                step.currentFrameTime = step.endFrameTime;
            } else {
                step.currentFrameTime = std::min(step.startFrameTime, t);
            }
        }
        // Actions raise events whose handlers may change the list, so the frame walk gets a copy
        // instead of the reference.
        const ActiveAnimation snapshot = step;
        RunPassedFrames(snapshot, animation, old, snapshot.currentFrameTime);
        const int64_t again = IndexOfSerial(serial);
        if (again < 0) {
            continue;
        }
        i = static_cast<uint32_t>(again);
        // A copy: controls' key-frame code may start animations and grow the list.
        const ActiveAnimation current = mActiveAnimations[i];
        // Runs for an ending instance too, so the controls are left in the pose of the end frame.
        BlendControls(current, animation, current.currentFrameTime);
        const int64_t after = IndexOfSerial(serial);
        if (after < 0) {
            continue;
        }
        i = static_cast<uint32_t>(after);
        if (ended) {
            LogInfo("View '%s' : Animation '%s' [ID: %u] -- ENDED", GetName(), animation->name, id);
            mEndedIDs.Add(id);
            // Both values are taken out before RemoveAt, which discards the entry. Holding the
            // remap pointer keeps the id list alive while its controls are destroyed.
            const RemapDataPtr remap = mActiveAnimations[i].remapData;
            const bool keep = mActiveAnimations[i].onClones;
            mActiveAnimations.RemoveAt(i);
            // Instances played on clones leave the cloned controls in place; for the others, the
            // controls named by the remap data go away with the instance.
            if (!keep) {
                DestroyRemappedControls(remap);
            }
            continue;
        }
        ++i;
    }
    // The ended events wait until the walk is over, so handlers cannot disturb it. They run over a
    // copy, because a nested Update would clear mEndedIDs.
    const Array<uint32_t> ended(mEndedIDs);
    for (uint32_t id : ended) {
        mOnAnimationEnded(this, id);
    }
}

void View::RunFrameActions(const AnimationData* animation, int64_t frame) {
    // The frame walk may hand in numbers outside the animation; these do nothing, just like frames
    // without a main key frame.
    if (frame < 0 || frame >= static_cast<int64_t>(animation->length)) {
        return;
    }
    const MainKeyFrameData* key = records::MainKeyFrameAt(animation, static_cast<uint32_t>(frame));
    if (key == nullptr) {
        return;
    }
    const ActionData* action = records::FirstAction(key);
    for (uint32_t i = 0; i < key->numActions; ++i, action = records::Next(action)) {
        ProcessAction(this, action);
    }
}

// Visits frames from the one holding `from` up to, but not including, the one holding `to`. Going
// from 3.2 to 6.1 runs 3, 4 and 5 and leaves 6 to the next update; in reverse, 6.1 to 3.2 runs 6,
// 5 and 4.
void View::RunPassedFrames(const ActiveAnimation& instance, const AnimationData* animation,
                           float from, float to) {
    const bool loop = LoopApplies(instance, animation);
    const int64_t last = FrameOf(to);
    int64_t f = FrameOf(from);
    // Every frame is visited at most about twice per update (once before a loop wraps and once
    // after), so this bound never cuts a real walk short.
    int64_t budget = 2 * (static_cast<int64_t>(animation->length) + 2);
    do {
        RunFrameActions(animation, f);
        if (!instance.reverse) {
            ++f;
            // Follows the wrap made in Update: with a loop of 10 to 20 and a step from 20 to 10,
            // frame 20 runs, f becomes 10, and the walk stops there.
            if (loop && f > animation->loopEnd) {
                f = animation->loopStart;
            }
            if (!(f < last)) {
                break;
            }
        } else {
            --f;
            if (loop && animation->loopStart > f) {
                f = animation->loopEnd;
            }
            if (!(f > last)) {
                break;
            }
        }
    } while (--budget > 0);
}

// For each channel, finds the key frames on either side of `time` and lets the control mix them.
// Channels are independent: one with no control or no usable key frame is skipped and the others
// still apply.
void View::BlendControls(const ActiveAnimation& instance, const AnimationData* animation,
                         float time) {
    const ChannelData* channel = records::FirstChannel(animation);
    for (uint32_t c = 0; c < animation->numChannels; ++c, channel = records::Next(channel)) {
        unsigned target = channel->controlID;
        // With remap data the target comes from the list built in PlayAnimation. A channel past
        // its end gets 0xFFFFFFFF instead of reading out of range.
        if (instance.remapData) {
            target = c < instance.remapData->mChannelIDs.Count()
                         ? instance.remapData->mChannelIDs[c]
                         : 0xFFFFFFFFu;
        }
        Control* control = GetControl(target);
        if (control == nullptr || channel->numKeyFrames == 0) {
            continue;
        }
        const KeyFrameData* k1 = nullptr;
        const KeyFrameData* k2 = nullptr;
        const KeyFrameData* key = records::FirstKeyFrame(channel);
        for (uint32_t k = 0; k < channel->numKeyFrames; ++k, key = records::Next(key)) {
            // Key frames at or beyond the animation's length take no part, even as the later end
            // of a blend.
            if (key->frame >= animation->length) {
                continue;
            }
            // k1 ends up as the last key frame at or before the time and k2 as the first one after
            // it, which relies on the records being in ascending frame order. With keys at 0, 10
            // and 20 and time 12.5, k1 is 10 and k2 is 20.
            if (static_cast<float>(key->frame) <= time) {
                k1 = key;
            } else if (k2 == nullptr) {
                k2 = key;
            }
        }
        if (k1 == nullptr && k2 == nullptr) {
            continue;
        }
        control->SetBaseTransform(instance.transform);
        if (k1 == nullptr) {
            // Before a channel's first key frame the control holds that key frame's values.
            control->ApplyKeyFrame(k2, nullptr, 0.0f);
            continue;
        }
        float u = 0.0f;
        // After the last key frame there is no k2; u stays 0 and the control gets k1 alone.
        if (k2 != nullptr) {
            // k1 lies at or before the time and k2 after it, so the divisor is not zero. For keys
            // 10 and 20 at time 12.5, u is 2.5 / 10 = 0.25.
            u = (time - static_cast<float>(k1->frame)) / static_cast<float>(k2->frame - k1->frame);
            if (u < 0.0f) {
                u = 0.0f;
            } else if (u > 1.0f) {
                u = 1.0f;
            } else {
                // Cuts the fraction to thousandths, so one third becomes 0.333.
                u = std::trunc(u * 1000.0f) / 1000.0f;
            }
        }
        // The easing of a stretch is taken from the key frame it starts at; that of k2 matters
        // only once k2 has become k1.
        control->ApplyKeyFrame(k1, k2, CalculateEase(u, k1->easeType, k1->easeAmount));
    }
}

// Works by id, so a control that is already gone, or named by two channels, is simply not found
// the second time. Each one is detached first, as DestroyControl requires, and the view itself is
// never destroyed here.
void View::DestroyRemappedControls(const RemapDataPtr& remapData) {
    if (!remapData) {
        return;
    }
    for (unsigned id : remapData->mChannelIDs) {
        Control* control = GetControl(id);
        if (control == nullptr || control == this) {
            continue;
        }
        if (Control* parent = control->GetParentControl()) {
            parent->RemoveControl(control);
        }
        DestroyControl(control);
    }
}

void View::DestroyAnimationInstance(const ActiveAnimation& instance) {
    DestroyRemappedControls(instance.remapData);
}

int View::StopAnimation(uint32_t id) {
    const int64_t at = IndexOfInstance(id);
    if (at < 0) {
        return RESULT_NO_ANIMATION;
    }
    // A copy, because the entry is removed before its remap data is used.
    const ActiveAnimation instance = mActiveAnimations[static_cast<uint32_t>(at)];
    const ViewData* data = GetViewData();
    const AnimationData* animation =
        data != nullptr ? records::AnimationAt(data, instance.animationIndex) : nullptr;
    LogInfo("View '%s' : Animation '%s' [ID: %u] -- ENDED (manual stop)", GetName(),
            animation != nullptr ? animation->name : "", id);
    // Removed before the event, so a handler that looks up this entry no longer finds it. The
    // event is raised at once here, while Update collects its ended ids and raises them after the
    // walk.
    mActiveAnimations.RemoveAt(static_cast<uint32_t>(at));
    DestroyRemappedControls(instance.remapData);
    mOnAnimationEnded(this, id);
    return RESULT_OK;
}

int View::KeyOffAnimation(uint32_t id) {
    const int64_t at = IsInstanceID(id) ? IndexOfInstance(id) : -1;
    if (at < 0) {
        return RESULT_NO_ANIMATION;
    }
    // LoopApplies then fails, so playback leaves the loop and runs on to its end: in a loop of 10
    // to 20 with the end at 29, the time passes 20 and finishes at 29.
    mActiveAnimations[static_cast<uint32_t>(at)].noLoop = true;
    return RESULT_OK;
}

int View::SetAnimationPlaybackSpeed(uint32_t id, float speed, bool wholeFrames) {
    const int64_t at = IndexOfInstance(id);
    if (at < 0) {
        return RESULT_NO_ANIMATION;
    }
    ActiveAnimation& instance = mActiveAnimations[static_cast<uint32_t>(at)];
    const char* name = GetActiveAnimationName(id);
    LogInfo("View '%s' : Animation '%s' [ID: %u] -- SET PLAYBACK SPEED TO %.3f", GetName(),
            name != nullptr ? name : "", id, static_cast<double>(speed));
    instance.speed = speed;
    // Drops the fraction gathered at the old speed, so it does not add to the first step at the
    // new one.
    instance.remainder = 0.0f;
    instance.wholeFrames = wholeFrames;
    return RESULT_OK;
}

uint32_t View::GetAnimationIndex(const char* name) const {
    uint32_t index = 0;
    // 0 is a valid index, so a missing animation is reported as 0xFFFFFFFF.
    return FindAnimation(name, true, &index) != nullptr ? index : 0xFFFFFFFFu;
}

uint32_t View::GetAnimationLength(const char* name) const {
    const AnimationData* animation = FindAnimation(name, true, nullptr);
    return animation != nullptr ? animation->length : 0;
}

// Returns the frame counted from 1, as PlayAnimation takes it: a key frame on frame 12 gives 13. 0
// means not found, which PlayAnimation would read as its default end.
uint32_t View::GetFrameIndex(const char* animationName, const char* frameName) const {
    const ViewData* data = GetViewData();
    if (animationName == nullptr || frameName == nullptr || data == nullptr ||
        data->header.fourCC != kTagView) {
        return 0;
    }
    const AnimationData* animation = records::FirstAnimation(data);
    const uint32_t count = records::AnimationList(data)->numAnimations;
    for (uint32_t i = 0; i < count; ++i, animation = records::Next(animation)) {
        if (animation->length == 0 || !NameEquals(animation->name, animationName)) {
            continue;
        }
        // Only the first main key frame of each frame counts; the earliest such frame whose
        // key frame has the name wins (a walk over the key frames, not over every frame).
        std::set<uint32_t> seen;
        bool found = false;
        uint32_t best = 0;
        const MainKeyFrameData* key = records::FirstMainKeyFrame(animation);
        for (uint32_t k = 0; k < animation->numMainKeyFrames; ++k, key = records::Next(key)) {
            // The frame is marked as seen before the name is compared, so a second key frame on
            // the same frame cannot match even when the first has another name.
            if (key->frame >= animation->length || !seen.insert(key->frame).second) {
                continue;
            }
            if (NameEquals(key->name, frameName) && (!found || key->frame < best)) {
                best = key->frame;
                found = true;
            }
        }
        // When this animation lacks the frame name, the search goes on with later animations of
        // the same name.
        if (found) {
            return best + 1;
        }
    }
    return 0;
}

Array<uint32_t> View::GetActiveAnimations(const char* name) const {
    Array<uint32_t> ids;
    uint32_t index = 0;
    if (FindAnimation(name, false, &index) == nullptr) {
        return ids;
    }
    // Matched by index, so only instances of the first animation with this name are listed. The
    // result is empty when none is running.
    for (const ActiveAnimation& instance : mActiveAnimations) {
        if (instance.animationIndex == index) {
            ids.Add(instance.id);
        }
    }
    return ids;
}

// Returns the name held by the animation record, or null when the id is not active.
const char* View::GetActiveAnimationName(uint32_t id) const {
    const int64_t at = IndexOfInstance(id);
    const ViewData* data = GetViewData();
    if (at < 0 || data == nullptr) {
        return nullptr;
    }
    const AnimationData* animation =
        records::AnimationAt(data, mActiveAnimations[static_cast<uint32_t>(at)].animationIndex);
    return animation != nullptr ? animation->name : nullptr;
}

// The pointer leads into mActiveAnimations, so use it before anything starts or stops an animation
// or calls Update.
ActiveAnimation* View::GetActiveAnimationStruct(uint32_t id) {
    const int64_t at = IndexOfInstance(id);
    return at >= 0 ? &mActiveAnimations[static_cast<uint32_t>(at)] : nullptr;
}

ActiveAnimation* View::GetActiveAnimation(uint32_t id) {
    return IsInstanceID(id) ? GetActiveAnimationStruct(id) : nullptr;
}

// Gives a time counted from 0, unlike PlayAnimation's frame arguments, and -1 when no instance has
// the id.
float View::GetAnimationFrameTime(uint32_t id) const {
    const int64_t at = IsInstanceID(id) ? IndexOfInstance(id) : -1;
    return at >= 0 ? mActiveAnimations[static_cast<uint32_t>(at)].currentFrameTime : -1.0f;
}

// This is the end after PlayAnimation's clamping, so it may differ from the endFrame that was
// asked for.
float View::GetAnimationEndFrameTime(uint32_t id) const {
    const int64_t at = IsInstanceID(id) ? IndexOfInstance(id) : -1;
    return at >= 0 ? mActiveAnimations[static_cast<uint32_t>(at)].endFrameTime : -1.0f;
}

}  // namespace Dodov
