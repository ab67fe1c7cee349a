#pragma once
// The runtime's growable array {items, capacity, count}. Storage comes from DODOV_ALLOC; a full
// array grows to (count + 1) x 1.5 elements (truncated) and copies its elements over one by one.
// It never shrinks by itself. Copies are deep. Main thread only.

#include <cstdint>
#include <new>
#include <utility>

#include "ui/runtime/MemoryManager.h"

namespace Dodov {

template <class T>
class Array {
public:
    Array() = default;
    explicit Array(uint32_t capacity) { Reserve(capacity); }
    Array(const Array& other) { CopyFrom(other); }
    Array(Array&& other) noexcept
        : items(other.items), capacity(other.capacity), count(other.count) {
        other.items = nullptr;
        other.capacity = 0;
        other.count = 0;
    }
    Array& operator=(const Array& other) {
        if (this != &other) {
            Release();
            CopyFrom(other);
        }
        return *this;
    }
    Array& operator=(Array&& other) noexcept {
        if (this != &other) {
            Release();
            std::swap(items, other.items);
            std::swap(capacity, other.capacity);
            std::swap(count, other.count);
        }
        return *this;
    }
    ~Array() { Release(); }

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }
    bool Empty() const { return count == 0; }
    T& operator[](uint32_t i) { return items[i]; }
    const T& operator[](uint32_t i) const { return items[i]; }
    T* begin() { return items; }
    T* end() { return items + count; }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }

    // Grows the storage to exactly `wanted` elements when it is smaller; false without memory.
    bool Reserve(uint32_t wanted) {
        if (wanted <= capacity) {
            return true;
        }
        T* fresh = static_cast<T*>(DODOV_ALLOC(static_cast<unsigned>(wanted * sizeof(T))));
        if (fresh == nullptr) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            new (fresh + i) T(std::move(items[i]));
            items[i].~T();
        }
        DODOV_FREE(items);
        items = fresh;
        capacity = wanted;
        return true;
    }

    // Appends a copy; false when the storage could not grow.
    bool Add(const T& value) { return Insert(count, value); }

    // Inserts before position `at` (clamped to the count); later elements move up one place.
    bool Insert(uint32_t at, const T& value) {
        if (at > count) {
            at = count;
        }
        if (count == capacity) {
            T copy(value);  // value may live in this array
            if (!Reserve(static_cast<uint32_t>((count + 1) * 1.5))) {
                return false;
            }
            return InsertRoom(at, std::move(copy));
        }
        return InsertRoom(at, T(value));
    }

    // Removes the element at `at`; later elements move down one place.
    void RemoveAt(uint32_t at) {
        if (at >= count) {
            return;
        }
        for (uint32_t i = at; i + 1 < count; ++i) {
            items[i] = std::move(items[i + 1]);
        }
        items[count - 1].~T();
        --count;
    }

    // Position of the first element equal to value, or -1.
    int64_t IndexOf(const T& value) const {
        for (uint32_t i = 0; i < count; ++i) {
            if (items[i] == value) {
                return i;
            }
        }
        return -1;
    }

    // Destroys the elements and keeps the storage.
    void Clear() {
        for (uint32_t i = 0; i < count; ++i) {
            items[i].~T();
        }
        count = 0;
    }

    // Destroys the elements and returns the storage.
    void Release() {
        Clear();
        DODOV_FREE(items);
        items = nullptr;
        capacity = 0;
    }

private:
    bool InsertRoom(uint32_t at, T&& value) {
        if (at == count) {
            new (items + count) T(std::move(value));
        } else {
            new (items + count) T(std::move(items[count - 1]));
            for (uint32_t i = count - 1; i > at; --i) {
                items[i] = std::move(items[i - 1]);
            }
            items[at] = std::move(value);
        }
        ++count;
        return true;
    }

    void CopyFrom(const Array& other) {
        if (other.capacity == 0 || !Reserve(other.capacity)) {
            return;
        }
        for (uint32_t i = 0; i < other.count; ++i) {
            new (items + i) T(other.items[i]);
        }
        count = other.count;
    }

    T* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
};

}  // namespace Dodov
