/*
 * Checks the ring of triangles an arc record produces, the blending of key frames and the making
 * of arcs by their plugin. Record fills the input, ArcControl reads it and writes corrected values
 * back into it, and Drawn sends the control through a Graphics into a recorder whose vertices can
 * be compared as numbers. Each record is declared before its control and so outlives it.
 */
#include "ui/views/manager/ArcControl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/ui/runtime/BatchRecorder.h"
#include "ui/runtime/Graphics.h"
#include "ui/runtime/Sprite.h"
#include "ui/views/manager/MorvanePlugin.h"

namespace {

// The angles are in degrees. Five neighbouring arguments share one type, so the compiler does not
// notice when two of them are swapped.
ArcData Record(int32_t segments, uint32_t radius, uint32_t width, uint32_t sweep, uint32_t start,
               uint32_t clockwise) {
    ArcData r;
    // Clears each header field that is not set below, so that the control never reads leftover
    // stack bytes.
    std::memset(&r, 0, sizeof r);
    r.header.fourCC = kTagArc;
    r.header.dataSize = sizeof(ArcData);
    r.header.maskID = -1;
    // A 200 by 200 box puts the centre at (100, 100), from which the expected coordinates in the
    // drawing test are measured.
    r.header.size = {200, 200};
    r.segments = segments;
    r.radius = radius;
    r.width = width;
    r.color = 0xFF112233;
    r.centralAngle = sweep;
    r.startingDegree = start;
    r.clockwise = clockwise;
    return r;
}

std::vector<Dodov::GUIVertex> Drawn(ArcControl& arc) {
    uitest::BatchRecorder renderer;
    Dodov::Graphics graphics;
    graphics.SetUserRenderer(&renderer);
    graphics.Begin();
    arc.Draw(&graphics);
    // The batches are read only after the drawing has been ended.
    graphics.End();
    std::vector<Dodov::GUIVertex> out;
    for (const auto& b : renderer.batches) {
        EXPECT_EQ(b.texture, 0xFFFFFFFFu);
        // Joins the batches in drawing order, so that an index counts through the whole arc
        // however the output was split.
        out.insert(out.end(), b.vertices.begin(), b.vertices.end());
    }
    return out;
}

TEST(ArcControl, DrawsRingPiecesFromTheStartingAngle) {
    struct Case {
        const char* name;
        uint32_t clockwise;
        float x0, y0;  // first vertex: outer point at the first edge
        float x1, y1;  // second: outer point at 45 degrees along the sweep
    };
    // The outer edge lies at radius 100 plus half the width of 20, which is 110. At 45 degrees
    // both offsets from the centre are 110 * 0.7071, about 77.8.
    const float d = 110.0f * 0.70710678f;
    // Clockwise starts to the right of the centre, at 100 + 110 = 210. The other direction is its
    // mirror image and starts at 100 - 110 = -10. Both then move towards larger y.
    const Case cases[] = {
        {"clockwise", 1, 210, 100, 100 + d, 100 + d},
        {"the other way", 0, -10, 100, 100 - d, 100 + d},
    };
    for (const Case& c : cases) {
        // Two segments over 90 degrees give edges at 0, 45 and 90 degrees. Each segment is two
        // triangles, hence the 12 vertices expected below.
        ArcData record = Record(2, 100, 20, 90, 0, c.clockwise);
        ArcControl arc(nullptr, nullptr, &record);
        const auto v = Drawn(arc);
        ASSERT_EQ(v.size(), 12u) << c.name;
        EXPECT_NEAR(v[0].x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(v[0].y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(v[1].x, c.x1, 1e-3) << c.name;
        EXPECT_NEAR(v[1].y, c.y1, 1e-3) << c.name;
        // Inner point of the first edge at radius 90.
        EXPECT_NEAR(v[2].x, c.clockwise ? 190.0f : 10.0f, 1e-3) << c.name;
        EXPECT_EQ(v[0].color, 0xFF112233u);
    }
}

TEST(ArcControl, SegmentCountsAndWidths) {
    // One segment is raised to the minimum of two and the direction flag 7 becomes 1. Both
    // corrections are written into the caller's record.
    ArcData one = Record(1, 100, 20, 90, 0, 7);
    ArcControl raised(nullptr, nullptr, &one);
    EXPECT_EQ(one.segments, 2);
    EXPECT_EQ(one.clockwise, 1u);
    raised.SetNumSegments(0);
    EXPECT_EQ(raised.GetNumSegments(), 2);

    ArcData zero = Record(4, 100, 0, 90, 0, 1);
    ArcControl none(nullptr, nullptr, &zero);
    EXPECT_TRUE(Drawn(none).empty());

    // The largest int32_t: drawing has to stop at kMaxSegments, with six vertices for each
    // segment.
    ArcData huge = Record(0x7FFFFFFF, 100, 20, 90, 0, 1);
    ArcControl bounded(nullptr, nullptr, &huge);
    EXPECT_EQ(Drawn(bounded).size(), 6u * ArcControl::kMaxSegments);

    // A negative count is not raised to two as 1 is. It stays in the record and draws nothing.
    ArcData negative = Record(-5, 100, 20, 90, 0, 1);
    ArcControl stays(nullptr, nullptr, &negative);
    EXPECT_EQ(negative.segments, -5);
    EXPECT_TRUE(Drawn(stays).empty());
}

TEST(ArcControl, KeyFramesBlendItsValues) {
    // The common part has to come first, because ApplyKeyFrame gets a pointer to it and reads the
    // arc's own values behind it.
    struct Key {
        Dodov::KeyFrameData common;
        uint32_t radius, width, color, sweep, start;
    };
    Key a{}, b{};
    for (Key* k : {&a, &b}) {
        k->common.fourCC = Dodov::kTagKeyFrame;
        // Covers the whole Key, including the values behind the common part.
        k->common.dataSize = sizeof(Key);
        k->common.size = {200, 200};
    }
    a.width = 20;
    b.width = 10;
    a.radius = 100;
    b.radius = 50;
    a.color = 0xFF000000;
    b.color = 0x00FF0000;
    a.sweep = 0;
    // An odd end value shows the rounding: halfway from 0 to 91 is 45.5, which is cut to 45. The
    // colour is blended channel by channel, so alpha FF to 00 and red 00 to FF both give 7F.
    b.sweep = 91;
    ArcControl arc;
    arc.ApplyKeyFrame(&a.common, &b.common, 0.5f);
    EXPECT_EQ(arc.GetWidth(), 15u);
    EXPECT_EQ(arc.GetRadius(), 75u);
    EXPECT_EQ(arc.GetColor(), 0x7F7F0000u);
    EXPECT_EQ(arc.GetCentralAngle(), 45u);
}

TEST(MorvanePlugin, MakesAndDestroysOnlyArcs) {
    MorvanePlugin plugin;
    ArcData record = Record(3, 10, 2, 90, 0, 1);
    Dodov::Control* arc = plugin.CreateControl(nullptr, &record.header, nullptr);
    ASSERT_NE(arc, nullptr);
    // The runtime must not delete this control, so it goes back to the plugin that made it.
    EXPECT_FALSE(arc->mRuntimeOwned);
    EXPECT_TRUE(plugin.DestroyControl(arc));

    ArcData shortRecord = record;
    // A record that claims too few bytes for an arc is refused with null.
    shortRecord.header.dataSize = 120;
    EXPECT_EQ(plugin.CreateControl(nullptr, &shortRecord.header, nullptr), nullptr);
    EXPECT_EQ(plugin.CreateControl(nullptr, nullptr, nullptr), nullptr);

    // The sprite lives on the stack, so the plugin must answer false without deleting it.
    Dodov::Sprite sprite;
    EXPECT_FALSE(plugin.DestroyControl(&sprite));
    EXPECT_FALSE(plugin.DestroyControl(nullptr));
}

}  // namespace
