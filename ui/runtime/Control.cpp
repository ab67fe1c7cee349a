/*
 * Implements the control tree: layout, transforms, hit testing, key frames, drawing and masks.
 * Layout setters write into the record and mark the cached transform dirty, and GetTransform
 * rebuilds it on the next request. Hit testing and drawing both build on that transform, walking
 * the children in opposite directions so that what is drawn last is hit first. Mask ids live in
 * the record and are resolved to pointers by searching from the top of the tree, so the tree has
 * to be linked before SetMaskPointers runs.
 */
#include "ui/runtime/Control.h"

#include <cstring>

#include "ui/runtime/Constants.h"
#include "ui/runtime/Functions.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/SystemFunctions.h"
#include "ui/runtime/Vector4.h"

namespace Dodov {

namespace {

// The vector getters return references, so the fallback for a control without a record has to
// outlive the call.
const VectorMath::Vector2 kNoVector = {0.0f, 0.0f};

}  // namespace

// Stores the parent pointer without joining the parent's child list; AddControl does that.
Control::Control(Scene* scene, Control* parent, const ControlData* data)
    // Records live in the scene's writable block or belong to the kind; the const of the
    // constructor's signature only says the base does not change them while building.
    : mData(const_cast<ControlData*>(data)), mParent(parent), mScene(scene) {}

Control::~Control() {
    mParent = nullptr;
    mScene = nullptr;
    // Drops the child pointers without destroying the children. The parent's list is not touched
    // either, so a control has to be removed from it before it is destroyed, as Button does with
    // its label.
    mControls.Release();
}

const char* Control::GetName() const {
    return mData != nullptr ? mData->name : "";
}

// Without a record the value is dropped and GetPosition keeps returning zero. The other layout
// setters work the same way.
void Control::SetPosition(const VectorMath::Vector2& position) {
    if (mData != nullptr) {
        mData->position = position;
    }
    mTransformDirty = true;
}

void Control::SetCenter(const VectorMath::Vector2& center) {
    if (mData != nullptr) {
        mData->center = center;
    }
    mTransformDirty = true;
}

void Control::SetSize(const VectorMath::Vector2& size) {
    if (mData != nullptr) {
        mData->size = size;
    }
    mTransformDirty = true;
}

void Control::SetRotation(float degrees) {
    if (mData != nullptr) {
        mData->rotation = degrees;
    }
    mTransformDirty = true;
}

void Control::SetScaleFactors(const VectorMath::Vector2& scale, int offsetX, int offsetY) {
    mScaleFactors = scale;
    mScaleOffset[0] = offsetX;
    mScaleOffset[1] = offsetY;
    // Exact comparison is enough here: the flag only lets GetTransform leave out a scale and
    // offset that would change nothing.
    mHasScaleFactors = scale.x != 1.0f || scale.y != 1.0f || offsetX != 0 || offsetY != 0;
    mTransformDirty = true;
}

// A disabled control hides its whole subtree from the search. The children are asked before this
// control's own bounds are tested, so a child that sticks out of its parent can still be hit.
Control* Control::GetControl(Point& point, Point* localOut, bool touchableOnly) {
    if (!mEnabled || (touchableOnly && !mTouchEnabled)) {
        return nullptr;
    }
    // Goes from last to first because later children are drawn on top. The index is unsigned, so
    // the loop counts down to 1 and subtracts inside.
    for (uint32_t i = mControls.Count(); i > 0; --i) {
        if (Control* hit = mControls[i - 1]->GetControl(point, localOut, touchableOnly)) {
            return hit;
        }
    }
    Point local;
    ScreenToLocal(point, local);
    const VectorMath::Vector2& size = GetSize();
    if (local.x >= 0.0f && local.x <= size.x && local.y >= 0.0f && local.y <= size.y) {
        if (localOut != nullptr) {
            *localOut = local;
        }
        return this;
    }
    return nullptr;
}

// Changes only this side of the link; AddControl also maintains the parent's list.
int Control::SetParentControl(Control* parent) {
    mParent = parent;
    mScene = parent != nullptr ? parent->mScene : nullptr;
    mTransformDirty = true;
    return RESULT_OK;
}

Control* Control::Clone() {
    return nullptr;
}

bool Control::OnPointsDown(Point*, int) {
    return false;
}
bool Control::OnPointsUp(Point*, int) {
    return false;
}
bool Control::OnPointsMove(Point*, int) {
    return false;
}

// Turns each key into an edge-based rectangle, applies the anchors against the parent's size,
// blends the two results and stores them through the virtual setters, so that overrides such as
// Button::SetSize also run.
void Control::ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t) {
    if (from == nullptr || mData == nullptr) {
        return;
    }
    Rectangle parentRect = {0.0f, 0.0f, 0.0f, 0.0f};
    if (mParent != nullptr) {
        parentRect.width = mParent->GetSize().x;
        parentRect.height = mParent->GetSize().y;
    }
    const uint32_t flags = mData->anchorFlags;
    Rectangle rect[2];
    VectorMath::Vector2 pivot[2];
    const KeyFrameData* frames[2] = {from, to};
    for (int k = 0; k < 2; ++k) {
        const KeyFrameData* key = frames[k];
        if (key == nullptr) {
            // Without a second key, slot 1 stays unfilled; the blend below is skipped then and
            // does not read it.
            continue;
        }
        // Positions refer to the center point, so it is subtracted to get the top left corner and
        // added back at the end. Position 50 with center 10 gives a left edge of 40.
        rect[k] = {key->position.x - key->center.x, key->position.y - key->center.y, key->size.x,
                   key->size.y};
        pivot[k] = key->center;
        // Each edge picks its relative or absolute value by its own flag, so one control can mix
        // both kinds.
        const float left = (flags & ANCHOR_LEFT_RELATIVE) ? key->leftRelative : key->leftAbsolute;
        const float right =
            (flags & ANCHOR_RIGHT_RELATIVE) ? key->rightRelative : key->rightAbsolute;
        const float top = (flags & ANCHOR_TOP_RELATIVE) ? key->topRelative : key->topAbsolute;
        const float bottom =
            (flags & ANCHOR_BOTTOM_RELATIVE) ? key->bottomRelative : key->bottomAbsolute;
        ComputeAnchoredRectangle(rect[k], pivot[k], parentRect, flags, left, right, top, bottom);
    }
    Rectangle r = rect[0];
    VectorMath::Vector2 c = pivot[0];
    float rotation = from->rotation;
    if (to != nullptr) {
        // Linear blend: rotation from 0 to 90 at t 0.25 gives 22.5.
        auto mix = [t](float a, float b) { return a * (1.0f - t) + b * t; };
        c = {mix(pivot[0].x, pivot[1].x), mix(pivot[0].y, pivot[1].y)};
        r = {mix(rect[0].x, rect[1].x), mix(rect[0].y, rect[1].y),
             mix(rect[0].width, rect[1].width), mix(rect[0].height, rect[1].height)};
        rotation = mix(from->rotation, to->rotation);
    }
    SetCenter(c);
    SetPosition({r.x + c.x, r.y + c.y});
    SetSize({r.width, r.height});
    SetRotation(rotation);
}

void Control::Draw(Graphics* graphics) {
    const VectorMath::Vector2& size = GetSize();
    // A control with zero width or height hides its children as well.
    if (!mEnabled || size.x == 0.0f || size.y == 0.0f || mControls.Count() == 0) {
        return;
    }
    graphics->PushMatrix(GetTransform());
    // Iterates over a copy, so a child that changes the list while drawing does not disturb the
    // loop; one added meanwhile waits for the next draw.
    const Array<Control*> children(mControls);
    for (Control* child : children) {
        if (child->mMaskControl != nullptr) {
            child->mMaskControl->DrawMask(graphics);
        }
        child->Draw(graphics);
    }
    graphics->PopMatrix();
}

void Control::DrawMask(Graphics*) {}

int Control::AddControl(Control* child) {
    if (child == nullptr) {
        return RESULT_NULL_ARGUMENT;
    }
    // Has to come before SetParentControl overwrites mParent. Adding a child again to the same
    // parent moves it to the end, which puts it on top. If the old parent never listed the child,
    // the removal just returns a code that is ignored.
    if (child->mParent != nullptr) {
        child->mParent->RemoveControl(child);
    }
    mControls.Add(child);
    child->SetParentControl(this);
    return RESULT_OK;
}

int Control::RemoveControl(Control* child) {
    if (child == nullptr || mControls.Count() == 0) {
        return RESULT_NULL_ARGUMENT;
    }
    const int64_t at = mControls.IndexOf(child);
    if (at < 0) {
        return RESULT_NULL_ARGUMENT;
    }
    mControls.RemoveAt(static_cast<uint32_t>(at));
    return RESULT_OK;
}

Control* Control::GetControlAtIndex(unsigned index) const {
    return index < mControls.Count() ? mControls[index] : nullptr;
}

Control* Control::GetParentView() const {
    if (mParent == nullptr) {
        return nullptr;
    }
    Control* top = mParent;
    while (top->mParent != nullptr) {
        top = top->mParent;
    }
    return top;
}

Control* Control::GetControl(const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    if (std::strcmp(GetName(), name) == 0) {
        return this;
    }
    for (Control* child : mControls) {
        if (Control* found = child->GetControl(name)) {
            return found;
        }
    }
    return nullptr;
}

Control* Control::GetControl(unsigned id) {
    // This value is what GetID returns without a record and what a mask id of -1 becomes when
    // cast, so it never names a control.
    if (id == 0xFFFFFFFFu) {
        return nullptr;
    }
    if (mData != nullptr && mData->id == id) {
        return this;
    }
    for (Control* child : mControls) {
        if (Control* found = child->GetControl(id)) {
            return found;
        }
    }
    return nullptr;
}

unsigned Control::GetID() const {
    return mData != nullptr ? mData->id : 0xFFFFFFFFu;
}

const VectorMath::Vector2& Control::GetPosition() const {
    return mData != nullptr ? mData->position : kNoVector;
}

const VectorMath::Vector2& Control::GetCenter() const {
    return mData != nullptr ? mData->center : kNoVector;
}

const VectorMath::Vector2& Control::GetSize() const {
    return mData != nullptr ? mData->size : kNoVector;
}

float Control::GetRotation() const {
    return mData != nullptr ? mData->rotation : 0.0f;
}

// Adds plain positions and ignores centers, rotation and scale. A parent at (100, 50) and a child
// at (10, 5) give (110, 55) even when the parent is rotated.
VectorMath::Vector2 Control::GetAbsolutePosition() const {
    VectorMath::Vector2 sum = {0.0f, 0.0f};
    for (const Control* c = this; c != nullptr; c = c->mParent) {
        sum.x += c->GetPosition().x;
        sum.y += c->GetPosition().y;
    }
    return sum;
}

const VectorMath::Matrix4& Control::GetTransform() {
    if (mTransformDirty) {
        const VectorMath::Vector2& p = GetPosition();
        const VectorMath::Vector2& c = GetCenter();
        VectorMath::Matrix4 rotation;
        rotation.RotationZ(GetRotation() * VectorMath::Constants::DEG_TO_RAD);
        const VectorMath::Matrix4 unpivot = VectorMath::Matrix4::Translation(-c.x, -c.y, 0.0f);
        if (mHasScaleFactors) {
            const VectorMath::Vector2 s = GetScaleFactors();
            // Factors act on a point from right to left: move the center to the origin, rotate,
            // scale, move to the position, then apply the base. With position (100, 50), center
            // (10, 10), no rotation and an identity base, local (0, 0) lands on (90, 40), or on
            // (80, 30) at scale 2.
            mTransform =
                mBaseTransform *
                VectorMath::Matrix4::Translation(p.x + static_cast<float>(mScaleOffset[0]),
                                                 p.y + static_cast<float>(mScaleOffset[1]), 0.0f) *
                VectorMath::Matrix4::Scale(s.x, s.y, 1.0f) * rotation * unpivot;
        } else {
            mTransform = mBaseTransform * VectorMath::Matrix4::Translation(p.x, p.y, 0.0f) *
                         rotation * unpivot;
        }
        mTransformDirty = false;
    }
    return mTransform;
}

// Built anew on every call from the cached transforms, so moving an ancestor needs no dirty flag
// on its descendants.
VectorMath::Matrix4 Control::GetFullTransform() {
    // Each ancestor's transform goes on the left, so the control's own acts first on a point.
    VectorMath::Matrix4 full = GetTransform();
    for (Control* c = mParent; c != nullptr; c = c->mParent) {
        full = c->GetTransform() * full;
    }
    return full;
}

void Control::SetBaseTransform(const VectorMath::Matrix4& transform) {
    mBaseTransform = transform;
    mTransformDirty = true;
}

void Control::ScreenToLocal(const Point& screen, Point& local) {
    const VectorMath::Vector4 p =
        GetFullTransform().Inverse() * VectorMath::Vector4{screen.x, screen.y, 0.0f, 1.0f};
    local.x = p.x;
    local.y = p.y;
}

int Control::GetMask() const {
    return mData != nullptr ? mData->maskID : -1;
}

void Control::SetMask(int maskID) {
    if (mData == nullptr) {
        mMaskControl = nullptr;
        return;
    }
    // A control without a parent has no tree to search, so its stored id is reset too.
    if (mParent == nullptr) {
        mData->maskID = -1;
        mMaskControl = nullptr;
        return;
    }
    mData->maskID = maskID;
    if (maskID == -1) {
        mMaskControl = nullptr;
        return;
    }
    Control* top = GetParentView();
    // If no control has this id the pointer becomes null but the id stays in the record, so a
    // later SetMaskPointers can still resolve it.
    mMaskControl = top != nullptr ? top->GetControl(static_cast<unsigned>(maskID)) : nullptr;
}

void Control::SetMaskPointers() {
    SetMask(GetMask());
    for (Control* child : mControls) {
        child->SetMaskPointers();
    }
}

int GetMaxID(Control* control) {
    if (control == nullptr) {
        return 0;
    }
    // A control without a record reports 0xFFFFFFFF, which becomes -1 here and loses to any id
    // from 0 up.
    int largest = static_cast<int>(control->GetID());
    for (Control* child : control->mControls) {
        const int id = GetMaxID(child);
        largest = id > largest ? id : largest;
    }
    return largest;
}

}  // namespace Dodov
