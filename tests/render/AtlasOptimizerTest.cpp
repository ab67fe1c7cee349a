#include "render/AtlasOptimizer.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

TEST(AtlasOptimizer, EncodesRunsAsDocumented) {
    struct Case {
        const char* what;
        Bytes in;
        Bytes out;
    };
    const Bytes longRun(256, 7);
    Bytes literals300;
    for (int i = 0; i < 300; ++i) {
        literals300.push_back(static_cast<uint8_t>(i % 2));
    }
    Bytes literals300Out(3 + literals300.size());
    literals300Out[0] = 0x7E;
    literals300Out[1] = 0x01;
    literals300Out[2] = 0x2C;
    std::copy(literals300.begin(), literals300.end(), literals300Out.begin() + 3);
    const Case cases[] = {
        {"one run between literals", {1, 2, 2, 2, 3}, {0x00, 0x01, 0x82, 0x02, 0x00, 0x03}},
        {"three equal bytes at the end stay literal", {5, 5, 5}, {0x02, 5, 5, 5}},
        {"run extends over all equal bytes", {9, 9, 9, 9, 9, 1}, {0x84, 9, 0x00, 1}},
        {"run of 256", Bytes(256, 7), {0xFE, 0x01, 0x00, 7}},
        {"run of 126 takes one length byte", Bytes(126, 3), {0xFD, 126, 3}},
        {"300 literals take two length bytes", literals300, literals300Out},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        const Bytes& in = c.in;
        const Bytes& expected = c.out;
        Bytes out;
        AtlasOptimizer::RLE1BPPEncode(in.data(), static_cast<unsigned>(in.size()), out);
        EXPECT_EQ(out, expected) << c.what;
        EXPECT_EQ(AtlasOptimizer::RLESize1BPP(in.data(), static_cast<unsigned>(in.size())),
                  out.size())
            << c.what;
    }
}

TEST(AtlasOptimizer, RunSizes) {
    const int lengths[] = {1, 125, 126, 255, 256, 65535, 65536};
    const int verbatim[] = {2, 126, 128, 257, 259, 65538, 65540};
    const int repeated[] = {2, 2, 3, 3, 4, 4, 5};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(AtlasOptimizer::SizeOfVerbatimRun(lengths[i]), verbatim[i]) << lengths[i];
        EXPECT_EQ(AtlasOptimizer::SizeOfRepeatedRun(lengths[i]), repeated[i]) << lengths[i];
        Bytes run;
        AtlasOptimizer::WriteRepeatedRun(run, 1, lengths[i]);
        EXPECT_EQ(static_cast<int>(run.size()), repeated[i]) << lengths[i];
    }
}

TEST(AtlasOptimizer, DecodeRefusesMalformedOrOverlongInput) {
    struct Case {
        const char* what;
        Bytes in;
        int64_t result;
    };
    const Case cases[] = {
        {"literal of length 1 in the long form", {0x7D, 0x01, 9}, 1},
        {"repeat of 256", {0xFE, 0x01, 0x00, 4}, 256},
        {"long form of 0 writes nothing", {0x7E, 0x00, 0x00}, 0},
        {"literal bytes missing", {0x03, 1, 2}, -1},
        {"length bytes missing", {0xFF, 0x00}, -1},
        {"repeat value missing", {0x85}, -1},
        {"output too small", {0xFF, 0x01, 0x00, 0x00, 1}, -1},
    };
    for (const Case& c : cases) {
        Bytes out(300, 0xEE);
        EXPECT_EQ(AtlasOptimizer::RLE1BPPDecode(c.in.data(), static_cast<unsigned>(c.in.size()),
                                                out.data(), 256),
                  c.result)
            << c.what;
        EXPECT_EQ(out[256], 0xEE) << c.what;
    }
}

TEST(AtlasOptimizer, RandomBytesRoundTrip) {
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        Bytes in(random() % 70000);
        const int alphabet = 1 + static_cast<int>(random() % 4);
        for (uint8_t& b : in) {
            // Long runs come from a small alphabet and occasional stretches of one value.
            b = static_cast<uint8_t>(random() % static_cast<unsigned>(alphabet));
        }
        if (!in.empty() && round % 3 == 0) {
            std::fill(in.begin(), in.begin() + static_cast<long>(in.size() / 2), 42);
        }
        Bytes encoded;
        AtlasOptimizer::RLE1BPPEncode(in.data(), static_cast<unsigned>(in.size()), encoded);
        Bytes back(in.size());
        ASSERT_EQ(
            AtlasOptimizer::RLE1BPPDecode(encoded.data(), static_cast<unsigned>(encoded.size()),
                                          back.data(), static_cast<unsigned>(back.size())),
            static_cast<int64_t>(in.size()));
        EXPECT_EQ(back, in) << "round " << round;
    }
}

TEST(AtlasOptimizer, ComponentsUnpackAndRepack) {
    Bytes data = {1, 2, 3, 4, 5, 6};
    AtlasOptimizer::UnpackComponentsInPlace(data.data(), 2, 3, nullptr);
    EXPECT_EQ(data, (Bytes{1, 4, 2, 5, 3, 6}));
    Bytes scratch(6);
    AtlasOptimizer::RepackComponentsInPlace(data.data(), 2, 3, scratch.data());
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 5, 6}));
}
