/*
 * Checks how an AniFrame answers picture, reference point and box queries, and that its record
 * survives a write and a read. The first test runs a table of picture kinds against a frame filled
 * by hand. The second compares the bytes of a round trip, then reads a shortened copy to see what
 * a failed read leaves behind.
 */
#include "include_Z/Character/AniFrame.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "render/CompressedImage.h"
#include "tests/include_Z/Character/RecordFile.h"

TEST(AniFrame, PictureKindsChooseSetsAndReferencePoints) {
    AniFrame frame;
    frame.mOrigin = int_point_struct{-9, 17};
    // Each set gets a different centre, so the expected point shows which set was used: set 3 has
    // (3, 30).
    for (int set = 0; set < AniFrame::kNumPicSets; ++set) {
        frame.mPicSets[static_cast<size_t>(set)].centre = int_point_struct{set, 10 * set};
    }
    frame.mPicSets[0].picture = std::make_unique<CompressedImage>();
    frame.mPicSets[0].maskedPicture = std::make_unique<CompressedImage>();
    frame.mPicSets[1].picture = std::make_unique<CompressedImage>();
    frame.mPicSets[1].maskedPicture = std::make_unique<CompressedImage>();
    frame.mPicSets[3].picture = std::make_unique<CompressedImage>();
    struct Case {
        int kind;
        int set;      // -1: none
        int masked;   // -1: none
        int centreX;  // expected GetCenterPt x
        int centreY;
    };
    // Without a set-2 or set-4 picture, kinds 3 and 6 fall back to sets 1 and 3; the small
    // kinds use the origin shifted right by 3: (-2, 2).
    const Case cases[] = {
        {0, 0, 0, -9, 17},   {1, 1, 1, -10, 7},    {2, -1, -1, -11, -3}, {3, 1, 1, -10, 7},
        {4, 3, -1, -5, -28}, {5, -1, -1, -6, -38}, {6, 3, -1, -5, -28},  {9, 0, 0, -9, 17},
    };
    for (const Case& c : cases) {
        const CompressedImage* picture =
            c.set < 0 ? nullptr : frame.mPicSets[static_cast<size_t>(c.set)].picture.get();
        const CompressedImage* masked =
            c.masked < 0 ? nullptr
                         : frame.mPicSets[static_cast<size_t>(c.masked)].maskedPicture.get();
        EXPECT_EQ(frame.GetPic(c.kind), picture) << c.kind;
        EXPECT_EQ(frame.GetMaskedPic(c.kind), masked) << c.kind;
        // The expected point is the origin minus the set's centre. Kind 1 gives (-9 - 1, 17 - 10)
        // = (-10, 7). Kind 4 starts from the small origin and gives (-2 - 3, 2 - 30) = (-5, -28).
        // Kinds 2 and 5 have no picture here, yet still use the centres of sets 2 and 4.
        EXPECT_EQ(frame.GetCenterPt(c.kind).x, c.centreX) << c.kind;
        EXPECT_EQ(frame.GetCenterPt(c.kind).y, c.centreY) << c.kind;
    }
    EXPECT_FALSE(frame.HasAltPic());
    // Box indexes -1 and 3 both resolve to list 0.
    EXPECT_EQ(&frame.GetBoxes(-1), &frame.GetBoxes(0));
    EXPECT_EQ(&frame.GetBoxes(3), &frame.GetBoxes(0));
    // The frame has no named points, so the origin comes back.
    EXPECT_EQ(frame.GetOtherPt(7).x, -9);
    EXPECT_EQ(frame.GetOtherPt(0).y, 17);
}

TEST(AniFrame, RecordRoundTripsAndDamageEmptiesTheFrame) {
    RecordFile file;
    AniFrame frame;
    frame.mOrigin = int_point_struct{4, -5};
    frame.mArtMemoryType = 5;
    frame.mPoints.push_back({7, {1, 2}});
    frame.mPoints.push_back({7, {3, 4}});
    frame.mBoxes[1].push_back(int_rect_struct{1, 2, 3, 4});
    frame.mPicSets[4].centre = int_point_struct{8, 9};
    frame.mPicSets[2].picture = std::make_unique<CompressedImage>();
    const std::string bytes = file.Write([&](BufferedWriter& w) { frame.WriteToFile(w); });

    AniFrame back;
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(bytes)));
    EXPECT_EQ(back.GetPtByNameRawValue(7).x, 1) << "the first of two equal names";
    EXPECT_EQ(back.GetPtByNameRawValue(8).x, 0);
    EXPECT_EQ(back.GetBoxes(1)[0].right, 4);
    EXPECT_TRUE(back.HasAltPic());
    EXPECT_EQ(back.mPicSets[4].centre.y, 9);
    EXPECT_EQ(back.GetArtMemoryType(), 5);
    EXPECT_EQ(file.Write([&](BufferedWriter& w) { back.WriteToFile(w); }), bytes);

    // Two missing bytes fail the read, and the points and the set 2 picture from the earlier good
    // read must be gone too.
    ASSERT_FALSE(back.ReadFromFile(*file.Reader(bytes.substr(0, bytes.size() - 2))));
    EXPECT_TRUE(back.mPoints.empty());
    EXPECT_FALSE(back.HasAltPic());
}
