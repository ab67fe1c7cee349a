/*
 * Checks the tree node used for Huffman coding: how an inner node takes its frequency from the two
 * children it owns, how many bits a tree needs, and how nodes are ordered.
 */
#include "tools/huffman/HuffNode.h"

#include <memory>

#include <gtest/gtest.h>

TEST(HuffNode, InnerNodeSumsItsChildren) {
    HuffNode inner(std::make_unique<HuffNode>(1, 3), std::make_unique<HuffNode>(2, 4));
    EXPECT_FALSE(inner.IsLeaf());
    EXPECT_EQ(inner.mFrequency, 7u);
    EXPECT_EQ(inner.mValue, 0);
    EXPECT_TRUE(inner.mLeft->IsLeaf());
}

// A leaf costs 9 bits and an inner node 1: two leaves make 2 * 9 + 1 = 19, three make 3 * 9 + 2 =
// 29.
TEST(HuffNode, OutputBitsCountLeavesAndInnerNodes) {
    const HuffNode leaf(5, 1);
    EXPECT_EQ(NodeOutputBits(&leaf), 9u);
    HuffNode pair(std::make_unique<HuffNode>(1, 1), std::make_unique<HuffNode>(2, 1));
    EXPECT_EQ(NodeOutputBits(&pair), 19u);
    HuffNode deeper(std::make_unique<HuffNode>(3, 1),
                    std::make_unique<HuffNode>(std::make_unique<HuffNode>(1, 1),
                                               std::make_unique<HuffNode>(2, 1)));
    EXPECT_EQ(NodeOutputBits(&deeper), 29u);
}

TEST(HuffNode, GreaterPutsTheMoreFrequentFirst) {
    const auto often = std::make_unique<HuffNode>(1, 10);
    const auto rarely = std::make_unique<HuffNode>(2, 3);
    EXPECT_TRUE(HuffNode_greater()(often, rarely));
    EXPECT_FALSE(HuffNode_greater()(rarely, often));
    // Standard algorithms need a comparison that is false for equal elements.
    EXPECT_FALSE(HuffNode_greater()(often, often));
}
