#pragma once
// One screen or panel of a UI scene, made from a view record. Its children are the record's
// top-level controls, which it creates and destroys; it plays the record's key-frame animations
// on them (ViewAnimation.cpp), makes copies of animated controls (ViewClones.cpp), routes pointer
// input, draws its controls with an optional extra scale, runs message and sound actions and
// raises its notifications. Main thread only.

#include <cstdint>

#include "ui/runtime/ActiveAnimation.h"
#include "ui/runtime/Array.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Event.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/MessageArgs.h"
#include "ui/runtime/RemapData.h"

namespace Dodov {

struct ActionData;
struct AnimationData;
struct ViewData;

class View final : public Control {
public:
    View(Scene* scene, const ViewData* data);
    ~View() override;

    // Destroys the children and creates the record's top-level controls; 0 for a missing record
    // or one without the view tag.
    int LoadFromData(const ViewData* data);
    // The control of one record (and its children, for groups and sprites); null when neither
    // the runtime nor a plug-in makes one.
    Control* CreateControl(ControlData* record, Control* parent);
    // Destroys a control and its subtree; the caller has detached it from its parent.
    void DestroyControl(Control* control);
    void Unload();
    void BringToFront(Control* control);
    void SendToBack(Control* control);

    void OnActivate() override;
    void OnDeactivate() override;
    bool OnPointsDown(Point* points, int count) override;
    bool OnPointsUp(Point* points, int count) override;
    bool OnPointsMove(Point* points, int count) override;
    void Draw(Graphics* graphics) override;
    // Scales the drawing about the screen centre (640, 360); 1 draws unscaled.
    void SetExtraScale(float scale);
    const VectorMath::Matrix4& GetExtraTransform() const { return mExtraTransform; }

    // Runs a message or sound action on behalf of `sender`.
    void ProcessAction(Control* sender, const ActionData* action);

    // Animations. Frames of a play's range are counted from 1, 0 meaning the default end.
    // Returns the instance id, or 0 when the index is past the animation list.
    uint32_t PlayAnimation(uint32_t animationIndex, uint32_t startFrame, uint32_t endFrame,
                           bool reverse, bool instanceCopies, const RemapDataPtr& remapData,
                           bool onClones, const VectorMath::Matrix4& transform);
    // The first animation of that name with a non-zero length; 0 when none.
    uint32_t PlayAnimation(const char* name, uint32_t startFrame, uint32_t endFrame, bool reverse,
                           bool instanceCopies, const RemapDataPtr& remapData,
                           const VectorMath::Matrix4& transform);
    void Update(float dt);
    int StopAnimation(uint32_t id);
    int KeyOffAnimation(uint32_t id);
    int SetAnimationPlaybackSpeed(uint32_t id, float speed, bool wholeFrames);
    uint32_t GetAnimationIndex(const char* name) const;
    uint32_t GetAnimationLength(const char* name) const;
    uint32_t GetFrameIndex(const char* animationName, const char* frameName) const;
    Array<uint32_t> GetActiveAnimations(const char* name) const;
    const char* GetActiveAnimationName(uint32_t id) const;
    ActiveAnimation* GetActiveAnimationStruct(uint32_t id);
    ActiveAnimation* GetActiveAnimation(uint32_t id);
    float GetAnimationFrameTime(uint32_t id) const;
    float GetAnimationEndFrameTime(uint32_t id) const;
    uint32_t GetNumActiveAnimations() const { return mActiveAnimations.Count(); }

    // Clones.
    void CloneFromAnimation(const char* animationName, RemapDataPtr& remapData);
    uint32_t PlayAnimationOnClones(const char* animationName, uint32_t startFrame,
                                   uint32_t endFrame, bool reverse, const RemapDataPtr& remapData,
                                   const VectorMath::Matrix4& transform);
    void DestroyClonesFromAnimation(const char* animationName, const RemapDataPtr& remapData);
    // One more than the largest id of the view and its tree.
    int GenerateNewID();
    Control* GetControlInAnimation(uint32_t instanceId, const char* name);
    void DestroyAnimationInstance(const ActiveAnimation& instance);

    const ViewData* GetViewData() const;
    // The first animation of that name (with a non-zero length when asked), or null; its index
    // in *index when given.
    const AnimationData* FindAnimation(const char* name, bool playable, uint32_t* index) const;

    Event<void*> mOnActivate;
    Event<void*> mOnDeactivate;
    Event<uint32_t> mOnAnimationStarted;
    Event<uint32_t> mOnAnimationEnded;
    Event<uint32_t> mOnAnimationFirstFrame;
    Event<const MessageArgs&> mOnMessage;
    // The scene's draw call (after an update) that draws this view; -1 hides it.
    int32_t mDrawPass = 0;

private:
    int64_t IndexOfInstance(uint32_t id) const;
    int64_t IndexOfSerial(uint64_t serial) const;
    // Detaches and destroys every control the instance's remap data names.
    void DestroyRemappedControls(const RemapDataPtr& remapData);
    void RunFrameActions(const AnimationData* animation, int64_t frame);
    void RunPassedFrames(const ActiveAnimation& instance, const AnimationData* animation,
                         float from, float to);
    void BlendControls(const ActiveAnimation& instance, const AnimationData* animation, float time);
    bool LoopApplies(const ActiveAnimation& instance, const AnimationData* animation) const;

    uint32_t mAnimationCounter = 2;
    uint64_t mInstanceSerial = 0;
    Array<ActiveAnimation> mActiveAnimations;
    Array<Control*> mTouchedControls;
    Array<uint32_t> mEndedIDs;
    VectorMath::Matrix4 mExtraTransform;
};

}  // namespace Dodov
