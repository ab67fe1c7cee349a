#pragma once
// A control that draws nothing itself and only holds and moves its children. A group copied by
// Clone owns its record.

#include "ui/runtime/Control.h"

namespace Dodov {

struct GroupData;

class Group final : public Control {
public:
    Group(Scene* scene, Control* parent, const GroupData* data);
    // A group with a record of its own and no children.
    Group();
    ~Group() override;

    // A copy with its own record and a new id, attached to this group's parent, holding copies
    // of the children that can be copied.
    Control* Clone() override;
};

}  // namespace Dodov
