/*
 * Tests a double-ended queue of fixed capacity whose contents may wrap around the end of its
 * storage. Pushing onto a full ring and indexing past the end throw, and a refused push leaves the
 * contents as they were. Several tests pop from the front and push at the back to force wrapping,
 * then compare the order seen by iteration with a plain vector. Others follow element destruction
 * through a log or a reference count.
 */
#include "morvane/circular_deque.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Counts live copies so construction and destruction can be checked.
struct Tracked {
    // The log is borrowed, must outlive the object, and may be null, in which case destruction
    // goes unrecorded.
    explicit Tracked(int v, std::vector<int>* log) : value(v), destroyed(log) {}
    // A copy carries the same log pointer, so temporaries report their destruction as well as
    // stored elements.
    Tracked(const Tracked& other) = default;
    ~Tracked() {
        if (destroyed) {
            destroyed->push_back(value);
        }
    }
    int value;
    std::vector<int>* destroyed;
};

template <class Ring>
std::vector<int> Contents(const Ring& ring) {
    std::vector<int> out;
    for (const auto& v : ring) {
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST(CircularDeque, ThirteenthPushFrontFailsAndKeepsTwelve) {
    mv::circular_deque<int, 12> ring;
    for (int i = 0; i < 12; ++i) {
        ring.push_front(i);
    }
    try {
        ring.push_front(99);
        FAIL() << "push onto a full ring returned";
    } catch (const std::length_error& failure) {
        EXPECT_STREQ(failure.what(), "circular_deque length_error");
    }
    EXPECT_EQ(ring.size(), 12u);
    // Each push_front goes ahead of the earlier ones, so the last accepted value, 11, is in front
    // and 0 is at the back.
    EXPECT_EQ(ring.front(), 11);
    EXPECT_EQ(ring.back(), 0);
    EXPECT_THROW(ring.push_back(99), std::length_error);
    EXPECT_EQ(ring.size(), 12u);
}

TEST(CircularDeque, SizeAfterWrapping) {
    mv::circular_deque<int, 5> ring;
    // One element stays in the ring between rounds. Each round goes from 1 to 4 and back while the
    // front moves on by 3, so the contents cross the end of the storage repeatedly without the
    // ring ever being full or empty.
    std::vector<int> expected{0};
    ring.push_back(0);
    int next = 1;
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 3; ++i) {
            ring.push_back(next);
            expected.push_back(next++);
        }
        ASSERT_EQ(ring.size(), 4u) << "round " << round;
        for (int i = 0; i < 3; ++i) {
            ring.pop_front();
        }
        expected.erase(expected.begin(), expected.begin() + 3);
        ASSERT_EQ(ring.size(), expected.size()) << "round " << round;
        ASSERT_EQ(Contents(ring), expected);
        EXPECT_EQ(ring[0], expected[0]);
    }
}

TEST(CircularDeque, PushBackAfterPopFrontOnFullRing) {
    mv::circular_deque<int, 3> ring;
    ring.push_back(1);
    ring.push_back(2);
    ring.push_back(3);
    ring.pop_front();
    ring.push_back(4);
    EXPECT_EQ(Contents(ring), (std::vector<int>{2, 3, 4}));
    ring.pop_back();
    EXPECT_EQ(ring.back(), 3);
}

TEST(CircularDeque, DestroyDestroysFrontFirst) {
    std::vector<int> destroyed;
    {
        mv::circular_deque<Tracked, 4> ring;
        ring.destroy();
        EXPECT_TRUE(destroyed.empty());
        for (int i = 0; i < 3; ++i) {
            // The null log keeps the destruction of these temporaries out of the record. The loop
            // below then attaches the log to the stored elements in place.
            ring.push_back(Tracked(i, nullptr));
        }
        for (auto& t : ring) {
            t.destroyed = &destroyed;
        }
        ring.destroy();
        EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2}));
        EXPECT_TRUE(ring.empty());
        ring.push_back(Tracked(7, &destroyed));
        // Destroying the temporary just pushed has already logged a 7. Clearing it means the
        // single 7 expected after the scope comes from the ring's destructor.
        destroyed.clear();
    }
    EXPECT_EQ(destroyed, (std::vector<int>{7}));
}

TEST(CircularDeque, OwningElementsAreReleased) {
    auto shared = std::make_shared<int>(5);
    {
        mv::circular_deque<std::shared_ptr<int>, 64> ring;
        ring.push_back(shared);
        ring.push_front(shared);
        // One reference is the local pointer and two are the stored copies.
        EXPECT_EQ(shared.use_count(), 3);
        ring.pop_back();
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(CircularDeque, AtChecksTheRange) {
    mv::circular_deque<std::string, 4> ring;
    ring.push_back("a");
    EXPECT_EQ(ring.at(0), "a");
    try {
        // Index 1 lies within the capacity of 4 but past the single stored element, so the check
        // is against the size.
        ring.at(1);
        FAIL();
    } catch (const std::out_of_range& failure) {
        EXPECT_STREQ(failure.what(), "circular_deque out_of_range");
    }
}

TEST(CircularDeque, CopyKeepsOrderAfterWrap) {
    mv::circular_deque<int, 3> ring;
    ring.push_back(1);
    ring.push_back(2);
    ring.pop_front();
    ring.push_back(3);
    // The ring is now full, with its front no longer at the first slot, so a copy must follow
    // logical order rather than storage order.
    ring.push_back(4);
    const mv::circular_deque<int, 3> copy(ring);
    EXPECT_EQ(Contents(copy), (std::vector<int>{2, 3, 4}));
    mv::circular_deque<int, 3> assigned;
    assigned.push_back(9);
    assigned = ring;
    EXPECT_EQ(Contents(assigned), (std::vector<int>{2, 3, 4}));
}
