/*
 * Builds remap tables in runtime memory and answers name lookups in them; MakeRemapData sizes a
 * table, and its holders fill in ids and names through the public members.
 */
#include "ui/runtime/RemapData.h"

namespace Dodov {

namespace {

// Hands shared_ptr's control block and object to the runtime memory functions.
template <class T>
struct RuntimeAllocator {
    using value_type = T;
    RuntimeAllocator() = default;
    template <class U>
    RuntimeAllocator(const RuntimeAllocator<U>&) {}  // NOLINT: rebinding
    T* allocate(size_t n) {
        void* memory = DODOV_ALLOC(static_cast<unsigned>(n * sizeof(T)));
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(memory);
    }
    void deallocate(T* p, size_t) { DODOV_FREE(p); }
    template <class U>
    bool operator==(const RuntimeAllocator<U>&) const {
        // Instances carry no state, so memory taken through one may be returned through another,
        // even after rebinding to a different type.
        return true;
    }
    template <class U>
    bool operator!=(const RuntimeAllocator<U>&) const {
        return false;
    }
};

}  // namespace

RemapData::RemapData(uint32_t channelCount) : mChannelIDs(channelCount) {
    for (uint32_t i = 0; i < channelCount; ++i) {
        // A table for 3 channels starts with three entries of 0xFFFFFFFF and no names, so GetID
        // gives -1.
        mChannelIDs.Add(0xFFFFFFFFu);
    }
}

int RemapData::GetID(const std::string& name) const {
    const auto found = mNameMap.find(name);
    return found != mNameMap.end() ? found->second : -1;
}

RemapDataPtr MakeRemapData(uint32_t channelCount) {
    return std::allocate_shared<RemapData>(RuntimeAllocator<RemapData>(), channelCount);
}

}  // namespace Dodov
