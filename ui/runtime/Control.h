#pragma once
// Base of every element of a UI scene. A control wraps one record of the loaded scene block (its
// layout lives in that record and the setters write it in place), its place in the tree (parent,
// children in drawing order, owning scene), a cached transform from its own space to its
// parent's, and the mask control that limits its drawing. Children are not owned by the base:
// the view destroys a subtree child by child. Main thread only.

#include <cstdint>

#include "ui/runtime/Array.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/Vector2.h"

namespace Dodov {

class Graphics;
class Scene;
class View;
struct ControlData;
struct KeyFrameData;

struct Point {
    float x;
    float y;
};

struct Rectangle {
    float x;
    float y;
    float width;
    float height;
};

// Result codes of the runtime's operations.
enum Result : int {
    RESULT_NOTHING = 0,
    RESULT_OK = 1,
    RESULT_FAILED = 2,
    RESULT_NO_FILE_SYSTEM = 3,
    RESULT_NO_GRAPHICS = 4,
    RESULT_SHORT_READ = 6,
    RESULT_EMPTY_FILE = 7,
    RESULT_NOT_OPENED = 8,
    RESULT_BAD_MAGIC = 9,
    RESULT_BAD_VERSION = 10,
    RESULT_NO_VIEW = 13,
    RESULT_NO_ANIMATION = 14,
    RESULT_OUT_OF_RANGE = 16,
    RESULT_NULL_ARGUMENT = 17,
    RESULT_ALREADY_ACTIVE = 18,
};

class Control {
public:
    Control(Scene* scene, Control* parent, const ControlData* data);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The record's name, or "" without a record.
    virtual const char* GetName() const;
    virtual void SetPosition(const VectorMath::Vector2& position);
    virtual void SetCenter(const VectorMath::Vector2& center);
    virtual void SetSize(const VectorMath::Vector2& size);
    virtual void SetRotation(float degrees);
    virtual void SetScaleFactors(const VectorMath::Vector2& scale, int offsetX, int offsetY);
    virtual VectorMath::Vector2 GetScaleFactors() const { return mScaleFactors; }
    // The deepest, topmost enabled control under a point given in screen space, with the point
    // in its local space; null when none.
    virtual Control* GetControl(Point& point, Point* localOut, bool touchableOnly);
    virtual int SetParentControl(Control* parent);
    // A copy attached to this control's parent; null when the kind cannot be copied.
    virtual Control* Clone();
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual bool OnPointsDown(Point* points, int count);
    virtual bool OnPointsUp(Point* points, int count);
    virtual bool OnPointsMove(Point* points, int count);
    // Applies the common layout of a key frame pair blended by t (already eased); nothing
    // without `from`.
    virtual void ApplyKeyFrame(const KeyFrameData* from, const KeyFrameData* to, float t);
    // Draws the children inside this control's transform.
    virtual void Draw(Graphics* graphics);
    // Draws this control's shape into the stencil; only mask controls draw anything.
    virtual void DrawMask(Graphics* graphics);

    // 17 for null; moves the child from its old parent to the end of this list.
    int AddControl(Control* child);
    // 17 for null, an empty list or a child not in the list.
    int RemoveControl(Control* child);
    Control* GetControlAtIndex(unsigned index) const;
    unsigned GetNumControls() const { return mControls.Count(); }
    Control* GetParentControl() const { return mParent; }
    // The topmost ancestor, or null without a parent.
    Control* GetParentView() const;

    // Depth-first pre-order search from this control, by exact name or by record id.
    Control* GetControl(const char* name);
    Control* GetControl(unsigned id);

    unsigned GetID() const;
    const VectorMath::Vector2& GetPosition() const;
    const VectorMath::Vector2& GetCenter() const;
    const VectorMath::Vector2& GetSize() const;
    float GetRotation() const;
    // Sum of the positions of this control and its ancestors.
    VectorMath::Vector2 GetAbsolutePosition() const;
    const ControlData* GetData() const { return mData; }
    Scene* GetScene() const { return mScene; }

    // Local space to parent space.
    const VectorMath::Matrix4& GetTransform();
    // Local space to the view's space: view x ... x parent x own, the order drawing composes.
    VectorMath::Matrix4 GetFullTransform();
    void SetBaseTransform(const VectorMath::Matrix4& transform);
    // The screen point in this control's local space.
    void ScreenToLocal(const Point& screen, Point& local);

    int GetMask() const;
    Control* GetMaskControl() const { return mMaskControl; }
    void SetMask(int maskID);
    void SetMaskPointers();

    bool mRuntimeOwned = true;
    ControlData* mData;
    Control* mParent;
    Array<Control*> mControls;
    Scene* mScene;
    bool mEnabled = true;
    bool mTouchEnabled = true;
    bool mOwnsData = false;
    Control* mMaskControl = nullptr;
    VectorMath::Matrix4 mBaseTransform;
    VectorMath::Matrix4 mTransform;
    bool mTransformDirty = true;
    bool mHasScaleFactors = false;
    VectorMath::Vector2 mScaleFactors = {1.0f, 1.0f};
    int32_t mScaleOffset[2] = {0, 0};
};

// Largest record id (signed) of the control and its descendants; 0 for no control.
int GetMaxID(Control* control);

}  // namespace Dodov
