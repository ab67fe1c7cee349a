#pragma once
// One node of a Huffman code tree. A leaf carries a byte value; an inner node owns both children
// and has value 0. Destroying a node destroys its subtree.

#include <cstdint>
#include <memory>

struct HuffNode final {
    HuffNode(uint8_t value, uint32_t frequency) : mValue(value), mFrequency(frequency) {}
    HuffNode(std::unique_ptr<HuffNode> left, std::unique_ptr<HuffNode> right);

    bool IsLeaf() const { return !mLeft && !mRight; }

    uint8_t mValue = 0;
    uint32_t mFrequency = 0;
    std::unique_ptr<HuffNode> mLeft;
    std::unique_ptr<HuffNode> mRight;
};

// Orders nodes from most to least frequent.
struct HuffNode_greater {
    bool operator()(const std::unique_ptr<HuffNode>& a, const std::unique_ptr<HuffNode>& b) const {
        return a->mFrequency > b->mFrequency;
    }
};

// Bits needed to serialise a subtree: 9 per leaf, 1 per inner node.
uint32_t NodeOutputBits(const HuffNode* node);
