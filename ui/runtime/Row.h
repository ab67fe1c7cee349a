#pragma once
// One row of a table: a plain control with a record of its own whose children are hit-tested
// but which is never itself the control under the pointer.

#include "ui/runtime/Control.h"

namespace Dodov {

class Row final : public Control {
public:
    // A negative height counts as 0.
    explicit Row(float height);
    ~Row() override;

    Control* GetControl(Point& point, Point* localOut, bool touchableOnly) override;
    Control* Clone() override;
    using Control::GetControl;
};

}  // namespace Dodov
