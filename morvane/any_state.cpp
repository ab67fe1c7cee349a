#include "morvane/any_state.h"

#include <map>

#include <boost/make_shared.hpp>

#include "morvane/any_state_failures.h"
#include "morvane/exception.h"

namespace mv {

namespace {
struct type_before {
    bool operator()(const std::type_info* a, const std::type_info* b) const {
        return a->before(*b);
    }
};
}  // namespace

class any_state::table final {
public:
    std::map<const std::type_info*, boost::shared_ptr<polymorphic>, type_before> objects;
};

any_state::any_state() = default;
any_state::~any_state() = default;

void any_state::set(const boost::shared_ptr<polymorphic>& object) const {
    // Through the raw pointer: typeid of a null pointer's target is a defined std::bad_typeid,
    // while dereferencing an empty shared pointer is not.
    const std::type_info& type = typeid(*object.get());
    if (!mTable) {
        mTable = boost::make_shared<table>();
    }
    mTable->objects[&type] = object;
}

polymorphic* any_state::get(const std::type_info& type) const {
    if (!mTable) {
        return nullptr;
    }
    const auto found = mTable->objects.find(&type);
    return found == mTable->objects.end() ? nullptr : found->second.get();
}

namespace any_state_detail {
void throw_x_any_state(const std::type_info& type) {
    MV_FAIL(x_any_state()) << xt_requested_any_state(type.name());
}
}  // namespace any_state_detail

}  // namespace mv
