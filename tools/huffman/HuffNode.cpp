/*
 * Joins two subtrees under a new parent and sizes trees recursively.
 */
#include "tools/huffman/HuffNode.h"

#include <utility>

// The frequencies are read before the moves, as members initialise in declaration order.
HuffNode::HuffNode(std::unique_ptr<HuffNode> left, std::unique_ptr<HuffNode> right)
    : mValue(0),
      mFrequency(left->mFrequency + right->mFrequency),
      mLeft(std::move(left)),
      mRight(std::move(right)) {}

uint32_t NodeOutputBits(const HuffNode* node) {
    if (node == nullptr) {
        return 0;
    }
    if (node->IsLeaf()) {
        return 9;
    }
    return 1 + NodeOutputBits(node->mLeft.get()) + NodeOutputBits(node->mRight.get());
}
