// The picture viewer's numbers: fitting, pan limits, zoom limits and the search for the next or
// previous openable picture.
#include "ui/views/GalleryViewerFrame.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(GalleryViewerFrame, PicturesAreFittedAroundTheFocusPoint) {
    struct Case {
        float w, h, fitW, fitH, maxZoom;
    };
    // Large pictures shrink to fit the width or a height of 635, whichever binds first: 600 x 1270
    // is halved to 300 x 635. A picture that already fits, such as 1000 x 500, keeps its size and
    // is not enlarged.
    const Case cases[] = {
        {4000, 2000, 1128.9f, 564.45f, 4.0f},
        {1000, 500, 1000, 500, 3.0f},
        {600, 1270, 300, 635, 3.0f},
        {2000, 3000, 423.333f, 635, 4.0f},
    };
    for (const Case& c : cases) {
        GalleryViewerFrame frame;
        frame.Open(c.w, c.h);
        EXPECT_NEAR(frame.mSize.x, c.fitW, 0.01f) << c.w;
        EXPECT_NEAR(frame.mSize.y, c.fitH, 0.01f) << c.w;
        EXPECT_FLOAT_EQ(frame.mMaxZoom, c.maxZoom) << c.w;
        // Despite its name mCenter holds a corner of the picture: adding half the size gives the
        // focus point at 97.141, 360.
        EXPECT_NEAR(frame.mCenter.x, 97.141f - c.fitW / 2, 0.01f) << c.w;
        EXPECT_NEAR(frame.mCenter.y, 360.0f - c.fitH / 2, 0.01f) << c.w;
    }
}

TEST(GalleryViewerFrame, PanningKeepsTheFocusPointInside) {
    GalleryViewerFrame frame;
    frame.Open(1000, 500);
    // Far more steps than needed, so the limits end the movement. Panning right moves the picture
    // left until its right edge meets the focus point.
    for (int i = 0; i < 400; ++i) {
        frame.Pan(0);  // right
        frame.Pan(6);  // up
    }
    EXPECT_FLOAT_EQ(frame.mCenter.x + frame.mSize.x, 97.141f);
    EXPECT_FLOAT_EQ(frame.mCenter.y, 360.0f);
    for (int i = 0; i < 400; ++i) {
        frame.Pan(3);  // down and left
    }
    EXPECT_FLOAT_EQ(frame.mCenter.x, 97.141f);
    EXPECT_FLOAT_EQ(frame.mCenter.y + frame.mSize.y, 360.0f);
    const GalleryViewerFrame::Pair before = frame.mCenter;
    // Directions run from 0 to 7; 8 must leave the picture where it is.
    frame.Pan(8);
    EXPECT_EQ(frame.mCenter.x, before.x);
    EXPECT_EQ(frame.mCenter.y, before.y);
}

TEST(GalleryViewerFrame, ZoomStopsInsideItsLimitsAroundTheMiddle) {
    GalleryViewerFrame frame;
    frame.Open(1000, 500);
    const float middleX = frame.mCenter.x + frame.mSize.x / 2;
    for (int i = 0; i < 200; ++i) {
        frame.Zoom(true);
    }
    EXPECT_LT(frame.mSize.x / 1000.0f, 3.0f);
    // A step that would reach the limit is refused, not cut short, so the size ends just below
    // 3.0, where one more factor of 1.025 would reach it. Zooming out ends the same way above 0.8
    // with a factor of 0.975.
    EXPECT_GE(frame.mSize.x * 1.025f / 1000.0f, 3.0f);
    EXPECT_NEAR(frame.mCenter.x + frame.mSize.x / 2, middleX, 0.05f);
    for (int i = 0; i < 400; ++i) {
        frame.Zoom(false);
    }
    EXPECT_GT(frame.mSize.x / 1000.0f, 0.8f);
    EXPECT_LE(frame.mSize.x * 0.975f / 1000.0f, 0.8f);
    EXPECT_NEAR(frame.mSize.y * 2, frame.mSize.x, 0.05f);
}

TEST(GalleryViewerFrame, NextAndPreviousSkipLockedEntriesAndCutscenes) {
    std::vector<AssetInfo> list(6);
    for (AssetInfo& e : list) {
        e.mType = AssetInfo::kTypePicture;
    }
    list[2].mLocked = true;
    list[3].mType = AssetInfo::kTypeCutscene;
    // From entry 1 the search passes the locked entry 2 and the cutscene 3 and lands on 4;
    // backwards it takes the same way. It does not wrap at either end and answers -1.
    EXPECT_EQ(GalleryViewerFrame::FindPicture(list, 1, true), 4);
    EXPECT_EQ(GalleryViewerFrame::FindPicture(list, 4, false), 1);
    EXPECT_EQ(GalleryViewerFrame::FindPicture(list, 5, true), -1);
    EXPECT_EQ(GalleryViewerFrame::FindPicture(list, 0, false), -1);
    list[5].mLocked = true;
    // Entries without a type are skipped too, so nothing openable is left after entry 1.
    list[4].mType = AssetInfo::kTypeNone;
    EXPECT_EQ(GalleryViewerFrame::FindPicture(list, 1, true), -1);
}

}  // namespace
