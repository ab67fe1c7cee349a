#pragma once
// Sync-test tooling: compares two variable sets, two fight objects, two whole object storages or
// two savestate blocks field by field. Every difference is kept as a line of text naming the
// field (and traced through the developer output); the comparisons answer whether nothing
// differed. Floats compare by their bits, so a rollback that changes a sign of zero or a NaN
// payload is caught. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class SlotValueHolder;
class ZSprite;
class ZSpriteListManager;

class SavestateComparator final {
public:
    bool Compare(const SlotValueHolder& a, const SlotValueHolder& b);
    bool Compare(const ZSprite& a, const ZSprite& b);
    // Element by element, with the id counter.
    bool Compare(const ZSpriteListManager& a, const ZSpriteListManager& b);
    // Byte for byte; blocks of different sizes differ, a negative size differs from everything
    // and a null block equals only an empty one.
    bool CompareSavestates(const uint8_t* a, int sizeA, const uint8_t* b, int sizeB);

    const std::vector<std::string>& Differences() const { return mDifferences; }
    void Clear() { mDifferences.clear(); }

private:
    void Report(const std::string& what);

    // Names the element being compared, in front of each difference.
    std::string mPrefix;
    std::vector<std::string> mDifferences;
};
