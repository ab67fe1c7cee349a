#pragma once
// Base for objects known only through a virtual destructor (state objects of mv::any_state).

namespace mv {

class polymorphic {
public:
    polymorphic() = default;
    polymorphic(const polymorphic&) = default;
    polymorphic& operator=(const polymorphic&) = default;
    virtual ~polymorphic() = default;
};

}  // namespace mv
