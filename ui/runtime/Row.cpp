/*
 * Keeps a record of its own, passes hit tests on to its children and copies itself with its whole
 * subtree.
 */
#include "ui/runtime/Row.h"

#include "ui/runtime/impl/ControlSupport.h"

namespace Dodov {

Row::Row(float height) : Control(nullptr, nullptr, nullptr) {
    mData = support::NewRecord<ControlData>(0);
    mOwnsData = true;
    if (mData != nullptr) {
        mData->size = {0.0f, height > 0.0f ? height : 0.0f};
    }
}

Row::~Row() {
    // The loop ends only because RemoveControl shortens the list; it also comes before the delete
    // so that the list never holds a dead child.
    while (GetNumControls() > 0) {
        Control* child = GetControlAtIndex(GetNumControls() - 1);
        RemoveControl(child);
        if (MemoryManager::isValid(child)) {
            DodovDelete(child);
        }
    }
    DODOV_FREE(mData);
    mData = nullptr;
}

Control* Row::GetControl(Point& point, Point* localOut, bool touchableOnly) {
    if (!mEnabled || (touchableOnly && !mTouchEnabled)) {
        return nullptr;
    }
    // The last child is asked first, so where children overlap the later one wins.
    for (uint32_t i = mControls.Count(); i > 0; --i) {
        if (Control* hit = mControls[i - 1]->GetControl(point, localOut, touchableOnly)) {
            return hit;
        }
    }
    return nullptr;
}

Control* Row::Clone() {
    Row* copy = DodovNew<Row>(mData != nullptr ? mData->size.y : 0.0f);
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        std::memcpy(copy->mData, mData, sizeof(ControlData));
    }
    support::AttachClone(this, copy);
    // A child whose Clone gives null is left out, so the copy can have fewer children.
    for (Control* child : Array<Control*>(mControls)) {
        if (Control* childCopy = child->Clone()) {
            copy->AddControl(childCopy);
        }
    }
    return copy;
}

}  // namespace Dodov
