/*
 * Exercises a store that files shared objects under their dynamic type, one object per type, and
 * returns a raw pointer on lookup. Small local types derived from mv::polymorphic serve as keys,
 * and weak pointers show when the store lets go of an object. A lookup that misses gives null,
 * while storing an empty pointer throws.
 */
#include "morvane/any_state.h"

#include <typeinfo>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>
#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "morvane/any_state_failures.h"
#include "morvane/exception.h"

namespace {
struct Base : mv::polymorphic {};
struct Derived final : Base {};
struct Other final : mv::polymorphic {};
}  // namespace

TEST(AnyState, GetBeforeSetIsNull) {
    const mv::any_state state;
    EXPECT_EQ(state.get(typeid(Base)), nullptr);
}

TEST(AnyState, SecondSetOfOneTypeReplacesAndReleases) {
    const mv::any_state state;
    auto first = boost::make_shared<Other>();
    // After first.reset() the store holds the last strong reference, so watch can expire only if
    // the second set drops the old object.
    boost::weak_ptr<Other> watch = first;
    state.set(first);
    first.reset();
    auto second = boost::make_shared<Other>();
    state.set(second);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(state.get(typeid(Other)), second.get());
}

TEST(AnyState, LookupMatchesTheExactDynamicType) {
    const mv::any_state state;
    // The static type is Base but the object is a Derived, so a lookup of Base must miss until a
    // real Base is stored beside it.
    boost::shared_ptr<Base> derived = boost::make_shared<Derived>();
    state.set(derived);
    EXPECT_EQ(state.get(typeid(Base)), nullptr);
    EXPECT_EQ(state.get(typeid(Derived)), derived.get());
    auto base = boost::make_shared<Base>();
    state.set(base);
    EXPECT_EQ(state.get(typeid(Base)), base.get());
    EXPECT_EQ(state.get(typeid(Derived)), derived.get());
}

TEST(AnyState, DestroyingTheStoreReleasesItsObjects) {
    boost::weak_ptr<Other> watch;
    {
        const mv::any_state state;
        auto object = boost::make_shared<Other>();
        watch = object;
        state.set(object);
    }
    EXPECT_TRUE(watch.expired());
}

TEST(AnyState, EmptyObjectIsRejectedBeforeAnyChange) {
    const mv::any_state state;
    // typeid on a dereferenced null pointer of a polymorphic type raises std::bad_typeid.
    EXPECT_THROW(state.set(boost::shared_ptr<mv::polymorphic>()), std::bad_typeid);
}

TEST(AnyState, ThrowXAnyStateNamesTheType) {
    try {
        mv::any_state_detail::throw_x_any_state(typeid(Other));
        FAIL();
    } catch (const mv::x_any_state& failure) {
        EXPECT_EQ(*boost::get_error_info<mv::xt_requested_any_state>(failure),
                  typeid(Other).name());
    }
}
