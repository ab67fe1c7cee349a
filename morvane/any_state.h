#pragma once
// At most one shared state object per exact dynamic type. Every archive reader and writer owns
// one, so code that reads or writes an archive can keep state with it. The table is created on
// the first store and shared between copies of the store. One thread at a time.

#include <typeinfo>

#include <boost/shared_ptr.hpp>

#include "morvane/polymorphic.h"

namespace mv {

class any_state final {
public:
    any_state();
    ~any_state();

    // Stores `object` under its dynamic type, replacing the object of that exact type.
    // An empty pointer raises std::bad_typeid before anything changes.
    void set(const boost::shared_ptr<polymorphic>& object) const;
    // The object stored for exactly `type` (no base/derived matching), or null. The store keeps
    // ownership.
    polymorphic* get(const std::type_info& type) const;

private:
    class table;
    // Created inside a const store: the table reference is not part of the store's value.
    mutable boost::shared_ptr<table> mTable;
};

namespace any_state_detail {
// Raises x_any_state with xt_requested_any_state = type.name().
[[noreturn]] void throw_x_any_state(const std::type_info& type);
}  // namespace any_state_detail

}  // namespace mv
