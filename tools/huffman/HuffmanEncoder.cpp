/*
 * Turns byte counts into a Huffman code and uses it to encode buffers, check the result, write the
 * code table and report statistics. AddToFrequencies fills mFrequencies; BuildTree makes mRoot
 * from these counts and stores each leaf's path in mCodeBits, which encoding, table and statistics
 * read. BuildTree therefore has to run after the counting and before encoding or checking. Counts
 * added afterwards change the statistics but not the codes until BuildTree runs again.
 */
#include "tools/huffman/HuffmanEncoder.h"

#include <algorithm>
#include <utility>

#include "system/BufferedWriter.h"
#include "system/ChunkReader.h"
#include "system/Error.h"

HuffmanEncoder::HuffmanEncoder(TraceFunc trace) : mTrace(trace) {}

void HuffmanEncoder::AddToFrequencies(const std::vector<uint8_t>& data) {
    for (uint8_t byte : data) {
        ++mFrequencies[byte];
    }
}

// All 256 byte values become leaves, counted or not. Those with frequency 0 sort last and merge
// first into one subtree of weight 0, which then joins the rarest counted byte. So even data with
// a single distinct byte gets a code of 1 bit, not an empty one.
void HuffmanEncoder::BuildTree() {
    mRoot.reset();
    std::vector<std::unique_ptr<HuffNode>> nodes;
    nodes.reserve(256);
    for (int value = 0; value < 256; ++value) {
        nodes.push_back(std::make_unique<HuffNode>(static_cast<uint8_t>(value),
                                                   mFrequencies[static_cast<size_t>(value)]));
    }
    // A stable sort keeps equal frequencies in a fixed order, so a table is reproducible.
    std::stable_sort(nodes.begin(), nodes.end(), HuffNode_greater());
    // Each pass replaces the two rarest nodes, at the back, with their parent, so 256 leaves take
    // 255 passes. With counts a=5, b=2, c=1 the zero-weight subtree joins c, then b, then a. The
    // rarer node goes left, which gives a the code 1, b 01 and c 001.
    while (nodes.size() > 1) {
        std::unique_ptr<HuffNode> rarest = std::move(nodes.back());
        nodes.pop_back();
        std::unique_ptr<HuffNode> next = std::move(nodes.back());
        nodes.pop_back();
        nodes.push_back(std::make_unique<HuffNode>(std::move(rarest), std::move(next)));
        // The parent may outweigh nodes before it, and the next pass relies on the rarest being at
        // the back.
        std::stable_sort(nodes.begin(), nodes.end(), HuffNode_greater());
    }
    mRoot = std::move(nodes.front());
    for (std::vector<bool>& bits : mCodeBits) {
        bits.clear();
    }
    BuildCodes(mRoot.get(), "");
}

void HuffmanEncoder::BuildCodes(const HuffNode* node, const std::string& prefix) {
    if (node->IsLeaf()) {
        std::vector<bool>& bits = mCodeBits[node->mValue];
        bits.clear();
        for (char c : prefix) {
            bits.push_back(c != '0');
        }
        return;
    }
    BuildCodes(node->mLeft.get(), prefix + "0");
    BuildCodes(node->mRight.get(), prefix + "1");
}

bool HuffmanEncoder::HasCodeFor(uint8_t byte) const {
    const size_t length = mCodeBits[byte].size();
    // Uncounted bytes have code bits too, being leaves of the tree, so the frequency has to be
    // tested as well.
    return mFrequencies[byte] != 0 && length >= 1 && length <= kMaxCodeBits;
}

uint32_t HuffmanEncoder::CodeValue(const std::vector<bool>& bits) {
    if (bits.size() > kMaxCodeBits) {
        return kNoCode;
    }
    // The leading 1 keeps the length: without it the codes 1 and 01 would both be 1, with it they
    // are 3 and 5. After 31 code bits it sits in bit 31, so one more shift would lose it.
    uint32_t value = 1;
    for (bool bit : bits) {
        value = (value << 1) | (bit ? 1u : 0u);
    }
    return value;
}

uint32_t HuffmanEncoder::GetCodeFor(uint8_t byte) const {
    return mFrequencies[byte] == 0 ? kNoCode : CodeValue(mCodeBits[byte]);
}

bool HuffmanEncoder::Encode(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) const {
    out->clear();
    uint64_t totalBits = 0;
    // This pass checks and measures before anything is stored, so a byte without a code leaves
    // *out empty.
    for (uint8_t byte : in) {
        if (!HasCodeFor(byte)) {
            mTrace("Huffman: byte %d has no code, nothing encoded\n", byte);
            return false;
        }
        totalBits += mCodeBits[byte].size();
    }
    // Rounds up to whole bytes: the codes 1, 01 and 001 make 6 bits, so 1 byte, 0xA4 with its two
    // padding bits.
    out->assign(static_cast<size_t>((totalBits + 7) / 8), 0);
    size_t index = 0;
    int bit = 7;
    for (uint8_t byte : in) {
        for (bool set : mCodeBits[byte]) {
            if (set) {
                (*out)[index] = static_cast<uint8_t>((*out)[index] | (1u << bit));
            }
            if (--bit < 0) {
                bit = 7;
                ++index;
            }
        }
    }
    return true;
}

// Walks the tree itself, not mCodeBits, from the root for each expected byte. Bits left after the
// last byte, such as padding, are not looked at.
bool HuffmanEncoder::CheckEncoding(const std::vector<uint8_t>& encoded,
                                   const std::vector<uint8_t>& source) const {
    if (!mRoot) {
        return false;
    }
    const uint64_t availableBits = static_cast<uint64_t>(encoded.size()) * 8;
    uint64_t bitIndex = 0;
    for (uint8_t expected : source) {
        const HuffNode* node = mRoot.get();
        while (!node->IsLeaf()) {
            if (bitIndex == availableBits) {
                return false;
            }
            const uint8_t byte = encoded[static_cast<size_t>(bitIndex / 8)];
            const bool set = (byte >> (7 - bitIndex % 8)) & 1u;
            ++bitIndex;
            node = set ? node->mRight.get() : node->mLeft.get();
        }
        if (node->mValue != expected) {
            return false;
        }
    }
    return true;
}

void HuffmanEncoder::WriteToFile(BufferedWriter& writer) const {
    for (int value = 0; value < 256; ++value) {
        const uint8_t byte = static_cast<uint8_t>(value);
        uint32_t code = kNoCode;
        // Before BuildTree a counted byte has an empty code, which GetCodeFor would return as a
        // bare 1; it is written as kNoCode instead.
        if (mFrequencies[byte] != 0 && !mCodeBits[byte].empty() &&
            mCodeBits[byte].size() <= kMaxCodeBits) {
            code = GetCodeFor(byte);
            if (code == kNoCode) {
                ZExitFunc(-1, "Huffman code generation error!");
            }
        }
        writer.Write(&code, 4);
    }
}

bool HuffmanEncoder::DummyReadFromFile(ChunkReader& reader) {
    for (int i = 0; i < 256; ++i) {
        uint32_t ignored = 0;
        if (reader.Read(&ignored, 4) != 4) {
            return false;
        }
    }
    return true;
}

uint64_t HuffmanEncoder::TotalFrequency() const {
    uint64_t total = 0;
    for (uint32_t frequency : mFrequencies) {
        total += frequency;
    }
    return total;
}

void HuffmanEncoder::PrintFrequencies() const {
    const uint64_t total = TotalFrequency();
    for (int value = 0; value < 256; ++value) {
        const uint32_t frequency = mFrequencies[static_cast<size_t>(value)];
        if (frequency != 0) {
            // The total cannot be 0 here, as this byte's own count is part of it.
            const float percent =
                static_cast<float>(frequency) * 100.0f / static_cast<float>(total);
            mTrace("%d: %d (%0.3f pct)\n", value, static_cast<int>(frequency),
                   static_cast<double>(percent));
        }
    }
    mTrace("Total %d\n", static_cast<int>(total));
}

uint64_t HuffmanEncoder::TotalCodeBits() const {
    uint64_t totalBits = 0;
    for (size_t value = 0; value < 256; ++value) {
        totalBits += static_cast<uint64_t>(mFrequencies[value]) * mCodeBits[value].size();
    }
    return totalBits;
}

int32_t HuffmanEncoder::GetSavings() const {
    size_t maxLength = 0;
    for (size_t value = 0; value < 256; ++value) {
        if (mFrequencies[value] != 0) {
            maxLength = std::max(maxLength, mCodeBits[value].size());
        }
    }
    // 64-bit sums: large counts cannot wrap into a false saving.
    const int64_t totalBytes = static_cast<int64_t>(TotalFrequency());
    const int64_t huffmanBytes = static_cast<int64_t>(TotalCodeBits() / 8 + 1);
    // The table is reckoned as 256 entries of the longest counted code in whole bytes: 12 bits
    // give 2 bytes each, 512 in all.
    const int64_t tableBytes = 256 * static_cast<int64_t>((maxLength + 7) / 8);
    const int64_t savings = totalBytes - (huffmanBytes + tableBytes);
    return static_cast<int32_t>(std::clamp<int64_t>(savings, 0, INT32_MAX));
}

void HuffmanEncoder::PrintCodes() const {
    const uint64_t totalBytes = TotalFrequency();
    for (int value = 0; value < 256; ++value) {
        const uint32_t frequency = mFrequencies[static_cast<size_t>(value)];
        const std::vector<bool>& bits = mCodeBits[static_cast<size_t>(value)];
        if (frequency == 0) {
            continue;
        }
        const float percent =
            static_cast<float>(frequency) * 100.0f / static_cast<float>(totalBytes);
        mTrace("%d: %d (%0.3f%%)\n", value, static_cast<int>(frequency),
               static_cast<double>(percent));
        std::string code;
        for (bool bit : bits) {
            code.push_back(bit ? '1' : '0');
        }
        mTrace("  Code: %s\n", code.c_str());
    }
    mTrace("Total bytes %d, Huffman bytes %d, savings %d\n", static_cast<int>(totalBytes),
           static_cast<int>(TotalCodeBits() / 8 + 1), GetSavings());
}
