#pragma once
// Fixed ring: a double-ended queue of at most N elements of T stored inside the object (N + 1
// slots; one always stays free to tell full from empty). No operation allocates; every one is
// constant time. Pushing onto a full ring raises std::length_error "circular_deque length_error"
// through the failure sink and leaves the ring unchanged. front/back/pop do not test for
// emptiness: callers test empty() first. No locking: owners that share a ring lock around it.

#include <cstddef>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

namespace mv {

namespace circular_deque_detail {
// Raise std::length_error / std::out_of_range with the ring's texts through the failure sink.
[[noreturn]] void throw_length_error();
[[noreturn]] void throw_out_of_range();
}  // namespace circular_deque_detail

template <class T, size_t N>
class circular_deque final {
    static_assert(N > 0, "a ring needs room for one element");
    static constexpr size_t kSlots = N + 1;

    template <class Ring, class Value>
    class basic_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;

        basic_iterator(Ring* ring, size_t slot) : mRing(ring), mSlot(slot) {}
        reference operator*() const { return *mRing->slot(mSlot); }
        pointer operator->() const { return mRing->slot(mSlot); }
        basic_iterator& operator++() {
            mSlot = next(mSlot);
            return *this;
        }
        basic_iterator operator++(int) {
            basic_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const basic_iterator& other) const { return mSlot == other.mSlot; }
        bool operator!=(const basic_iterator& other) const { return mSlot != other.mSlot; }

    private:
        Ring* mRing;
        size_t mSlot;
    };

public:
    using value_type = T;
    using size_type = size_t;
    using iterator = basic_iterator<circular_deque, T>;
    using const_iterator = basic_iterator<const circular_deque, const T>;

    circular_deque() = default;
    circular_deque(const circular_deque& other) {
        for (const T& value : other) {
            push_back(value);
        }
    }
    circular_deque& operator=(const circular_deque& other) {
        if (this != &other) {
            destroy();
            for (const T& value : other) {
                push_back(value);
            }
        }
        return *this;
    }
    ~circular_deque() { destroy(); }

    static constexpr size_t capacity() { return N; }
    bool empty() const { return mBegin == mEnd; }
    bool full() const { return next(mEnd) == mBegin; }
    size_t size() const { return mEnd >= mBegin ? mEnd - mBegin : mEnd + kSlots - mBegin; }

    void push_back(const T& value) {
        const size_t after = next(mEnd);
        if (after == mBegin) {
            circular_deque_detail::throw_length_error();
        }
        new (slot(mEnd)) T(value);
        mEnd = after;
    }
    void push_front(const T& value) {
        const size_t before = previous(mBegin);
        if (before == mEnd) {
            circular_deque_detail::throw_length_error();
        }
        new (slot(before)) T(value);
        mBegin = before;
    }
    void pop_front() {
        slot(mBegin)->~T();
        mBegin = next(mBegin);
    }
    void pop_back() {
        mEnd = previous(mEnd);
        slot(mEnd)->~T();
    }

    T& front() { return *slot(mBegin); }
    const T& front() const { return *slot(mBegin); }
    T& back() { return *slot(previous(mEnd)); }
    const T& back() const { return *slot(previous(mEnd)); }

    // Element i counted from the front, unchecked.
    T& operator[](size_t i) { return *slot((mBegin + i) % kSlots); }
    const T& operator[](size_t i) const { return *slot((mBegin + i) % kSlots); }
    // Element i with a range test ("circular_deque out_of_range").
    T& at(size_t i) {
        check_index(i);
        return (*this)[i];
    }
    const T& at(size_t i) const {
        check_index(i);
        return (*this)[i];
    }

    iterator begin() { return iterator(this, mBegin); }
    iterator end() { return iterator(this, mEnd); }
    const_iterator begin() const { return const_iterator(this, mBegin); }
    const_iterator end() const { return const_iterator(this, mEnd); }

    // Destroys every element, front first.
    void destroy() {
        while (!empty()) {
            pop_front();
        }
    }

private:
    static size_t next(size_t i) { return i + 1 == kSlots ? 0 : i + 1; }
    static size_t previous(size_t i) { return i == 0 ? kSlots - 1 : i - 1; }

    T* slot(size_t i) { return std::launder(reinterpret_cast<T*>(mStorage + i * sizeof(T))); }
    const T* slot(size_t i) const {
        return std::launder(reinterpret_cast<const T*>(mStorage + i * sizeof(T)));
    }
    void check_index(size_t i) const {
        if (i >= size()) {
            circular_deque_detail::throw_out_of_range();
        }
    }

    // Positions are slot indices rather than addresses so that copies stay valid.
    size_t mBegin = 0;
    size_t mEnd = 0;
    alignas(T) unsigned char mStorage[kSlots * sizeof(T)];
};

}  // namespace mv
