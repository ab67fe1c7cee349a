/*
 * Creates, frees and copies groups. The default constructor allocates a record and sets mOwnsData,
 * which tells the destructor to free it. Clone builds on that constructor, then fills the record,
 * attaches the copy and clones the children.
 */
#include "ui/runtime/Group.h"

#include <cstring>

#include "ui/runtime/MemoryManager.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/View.h"

namespace Dodov {

namespace {

GroupData* NewRecord() {
    void* memory = DODOV_ALLOC(sizeof(GroupData));
    if (memory != nullptr) {
        std::memset(memory, 0, sizeof(GroupData));
        static_cast<GroupData*>(memory)->header.fourCC = kTagGroup;
        static_cast<GroupData*>(memory)->header.dataSize = sizeof(GroupData);
        // Zeroed memory would mean mask 0; -1 stands for no mask.
        static_cast<GroupData*>(memory)->header.maskID = -1;
    }
    return static_cast<GroupData*>(memory);
}

}  // namespace

Group::Group(Scene* scene, Control* parent, const GroupData* data)
    : Control(scene, parent, data != nullptr ? &data->header : nullptr) {}

Group::Group() : Control(nullptr, nullptr, nullptr) {
    GroupData* record = NewRecord();
    mData = record != nullptr ? &record->header : nullptr;
    mOwnsData = true;
}

Group::~Group() {
    if (mOwnsData) {
        DODOV_FREE(mData);
        mData = nullptr;
    }
}

Control* Group::Clone() {
    Group* copy = DodovNew<Group>();
    // The constructor cannot report a failed allocation, so a null record is caught here.
    if (copy == nullptr || copy->mData == nullptr) {
        DodovDelete(copy);
        return nullptr;
    }
    if (mData != nullptr) {
        std::memcpy(copy->mData, mData, sizeof(GroupData));
        copy->mData->dataSize = sizeof(GroupData);  // the copy holds no child records
    }
    copy->mScene = mScene;
    if (Control* parent = GetParentControl()) {
        // The copied record still holds the original's id, so a new one is taken from the
        // enclosing view, which may be the parent itself.
        if (View* view = dynamic_cast<View*>(
                parent->GetParentView() != nullptr ? parent->GetParentView() : parent)) {
            copy->mData->id = static_cast<uint32_t>(view->GenerateNewID());
        }
        parent->AddControl(copy);
    }
    // A child group's Clone adds its copy to this group first, so the loop walks a snapshot
    // instead of the list being changed.
    for (Control* child : Array<Control*>(mControls)) {
        if (Control* childCopy = child->Clone()) {
            copy->AddControl(childCopy);
        }
    }
    return copy;
}

}  // namespace Dodov
