// Button, Slider, Table and Toggle.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/ui/runtime/TextFixture.h"
#include "ui/runtime/Button.h"
#include "ui/runtime/Row.h"
#include "ui/runtime/Slider.h"
#include "ui/runtime/Table.h"
#include "ui/runtime/Toggle.h"

namespace {

// Both sliders leave their thumb 220 - 20 = 200 pixels of travel over 100 values, so one value is
// two pixels; the drag cases below rest on this.
const char* kControls = R"([
  {"kind": "slider", "name": "Slider", "size": [220, 40], "thumbSize": [20, 20],
   "min": 0, "max": 100, "value": 70, "thumbTexture": "frame.png"},
  {"kind": "slider", "name": "Offset", "size": [220, 40], "thumbSize": [20, 20],
   "min": 100, "max": 200, "value": 150},
  {"kind": "table", "name": "Table", "size": [300, 200], "rowSpacing": 5},
  {"kind": "toggle", "name": "Toggle", "size": [40, 40], "onTexture": "frame.png"},
  {"kind": "button", "name": "Button", "size": [100, 40], "font": "T", "text": "ab",
   "actions": [{"message": 1}]}])";

struct Values {
    void On(void*, int v) { seen.push_back(v); }
    std::vector<int> seen;
};

template <class T>
T* Find(uitest::TextRuntime& t, const char* name) {
    return dynamic_cast<T*>(t.view->GetControl(name));
}

TEST(Slider, DragSetsSteppedValuesFromTheMinimum) {
    uitest::TextRuntime t(kControls);
    ASSERT_NE(t.view, nullptr);
    struct Case {
        const char* slider;
        unsigned step;
        float x;
        int value;
    };
    // The value follows (x - 10) / 200 of the range, 10 being half the thumb: x 110 gives 50, x
    // 120 gives 55, or 155 when the range starts at 100. Step 25 brings 55 to 50, and points
    // beyond the track hold at the ends.
    const Case cases[] = {
        {"Slider", 1, 110, 50},  {"Slider", 25, 110, 50}, {"Slider", 1, 120, 55},
        {"Slider", 25, 120, 50}, {"Slider", 1, 500, 100}, {"Offset", 1, 120, 155},
        {"Offset", 1, -50, 100},
    };
    for (const Case& c : cases) {
        Dodov::Slider* s = Find<Dodov::Slider>(t, c.slider);
        ASSERT_NE(s, nullptr);
        int min = 0, max = 0;
        s->GetRange(min, max);
        // The view is shared by all cases, so the thumb must go back to the left end, or the press
        // at x 1 would miss it and no drag would start.
        s->SetValue(min);
        s->SetStep(c.step);
        Dodov::Point down{1, 20};  // on the thumb at the minimum
        ASSERT_TRUE(s->OnPointsDown(&down, 1));
        ASSERT_TRUE(s->IsDragging()) << c.slider;
        Dodov::Point to{c.x, 20};
        s->OnPointsMove(&to, 1);
        s->OnPointsUp(&to, 1);
        EXPECT_EQ(s->GetValue(), c.value) << c.slider << " step " << c.step << " x " << c.x;
    }
}

TEST(Slider, AFullRangeDragHoldsAtItsEnds) {
    uitest::TextRuntime t(kControls);
    ASSERT_NE(t.view, nullptr);
    Dodov::Slider* s = Find<Dodov::Slider>(t, "Slider");
    // This range is 2^32 - 1 wide, more than an int can hold, so a drag to either end shows
    // whether the value still lands exactly on the limit.
    s->SetRange(INT32_MIN, INT32_MAX);
    for (const float x : {1e9f, -1e9f}) {
        s->SetValue(INT32_MIN);
        Dodov::Point down{1, 20};
        ASSERT_TRUE(s->OnPointsDown(&down, 1));
        Dodov::Point to{x, 20};
        s->OnPointsMove(&to, 1);
        s->OnPointsUp(&to, 1);
        EXPECT_EQ(s->GetValue(), x > 0 ? INT32_MAX : INT32_MIN) << x;
    }
}

TEST(Slider, StartsAtZeroInRangeAndClampsRanges) {
    uitest::TextRuntime t(kControls);
    ASSERT_NE(t.view, nullptr);
    Dodov::Slider* s = Find<Dodov::Slider>(t, "Slider");
    Dodov::Slider* offset = Find<Dodov::Slider>(t, "Offset");
    EXPECT_EQ(s->GetValue(), 0);  // not the record's 70
    EXPECT_EQ(offset->GetValue(), 100);
    // The thumb is drawn from the minimum: 150 of 100..200 sits mid-track.
    offset->SetValue(150);
    EXPECT_FLOAT_EQ(offset->GetThumbX(), 100.0f);
    Values values;
    s->mOnValueChanged.AddHandler(&values, &Values::On);
    // A maximum below the minimum is raised to it, giving 10..10. The value moves from 0 to 10
    // with one event, and setting 10 again fires none.
    s->SetRange(10, 5);
    int min = 0, max = 0;
    s->GetRange(min, max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 10);
    EXPECT_EQ(s->GetValue(), 10);
    s->SetValue(10);
    EXPECT_EQ(values.seen, (std::vector<int>{10}));
    Dodov::Point away{200, 20};
    s->OnPointsDown(&away, 1);
    EXPECT_FALSE(s->IsDragging());
}

TEST(Table, RowsStackAndScrollWithinTheTable) {
    uitest::TextRuntime t(kControls);
    ASSERT_NE(t.view, nullptr);
    Dodov::Table* table = Find<Dodov::Table>(t, "Table");
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table->AddRow(Dodov::DodovNew<Dodov::Row>(30.0f)), 1);
    }
    EXPECT_EQ(table->AddRow(nullptr), 17);
    std::vector<float> ys;
    for (unsigned i = 0; i < table->GetNumRows(); ++i) {
        ys.push_back(table->GetRow(i)->GetPosition().y);
        EXPECT_EQ(table->GetRow(i)->GetSize().x, 300.0f);
    }
    // Each row sits one spacing below the last: 5, then 5 + 30 + 5 = 40, then 40 + 30 + 5 = 75.
    EXPECT_EQ(ys, (std::vector<float>{5, 40, 75}));
    // The first move, even of 0, puts the first row at the top; later ones hold still.
    Dodov::Point p{10, 50};
    table->OnPointsDown(&p, 1);
    table->OnPointsMove(&p, 1);
    EXPECT_EQ(table->GetRow(0)->GetPosition().y, 0.0f);
    // Dragging 100 down moves nothing, as three rows of 30 with their spacing fit in the table's
    // height of 200.
    Dodov::Point down{10, 150};
    table->OnPointsMove(&down, 1);
    EXPECT_EQ(table->GetRow(0)->GetPosition().y, 0.0f);
    // A removed row is the caller's again.
    Dodov::Row* removed = table->GetRow(0);
    EXPECT_EQ(table->RemoveRow(0), 1);
    // Removing a row lays the others out afresh, so the new first row is at one spacing, 5, and
    // not at the scrolled 0.
    EXPECT_EQ(table->GetRow(0)->GetPosition().y, 5.0f);
    EXPECT_EQ(table->RemoveRow(5), 16);
    // The table let go of this row at RemoveRow, so it has to be freed here, with the counterpart
    // of DodovNew.
    Dodov::DodovDelete(removed);
}

TEST(Toggle, StartsOffAndFlipsOnReleaseInside) {
    uitest::TextRuntime t(kControls);
    ASSERT_NE(t.view, nullptr);
    Dodov::Toggle* toggle = Find<Dodov::Toggle>(t, "Toggle");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->GetState(), Dodov::Toggle::STATE_OFF);
    Values values;
    toggle->mOnStateChanged.AddHandler(&values, &Values::On);
    Dodov::Point outside{50, 10};
    toggle->OnPointsUp(&outside, 1);
    // A point on the far edge still counts as inside, while x 50 on a width of 40 did not. No
    // press is needed before the release.
    Dodov::Point inside{40, 40};
    toggle->OnPointsUp(&inside, 1);
    EXPECT_EQ(toggle->GetState(), Dodov::Toggle::STATE_ON);
    EXPECT_EQ(values.seen, (std::vector<int>{0}));
}

TEST(Button, ClicksOnlyWhenReleasedWithoutLeaving) {
    uitest::TextRuntime t(kControls);
    ASSERT_NE(t.view, nullptr);
    Dodov::Button* button = Find<Dodov::Button>(t, "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->GetLabel()->GetText().CStr(), "ab");
    EXPECT_EQ(button->GetLabel()->GetSize().x, 100.0f);
    Values clicks;
    button->mOnClick.AddHandler(&clicks, &Values::On);
    struct Messages {
        void On(void*, const Dodov::MessageArgs& args) { texts.push_back(args.text); }
        std::vector<std::string> texts;
    } messages;
    t.view->mOnMessage.AddHandler(&messages, &Messages::On);
    struct Case {
        std::vector<Dodov::Point> moves;
        size_t clicks;
    };
    // Every case releases at (50, 20), so the moves alone decide: leaving to x 150 cancels the
    // click even after coming back, and the corner (100, 40) still counts as inside.
    const Case cases[] = {{{{50, 20}}, 1}, {{{150, 20}, {50, 20}}, 0}, {{{100, 40}}, 1}};
    for (const Case& c : cases) {
        // The handlers stay attached between cases, so what they gathered has to be cleared.
        clicks.seen.clear();
        messages.texts.clear();
        Dodov::Point p{50, 20};
        button->OnPointsDown(&p, 1);
        for (Dodov::Point m : c.moves) {
            button->OnPointsMove(&m, 1);
        }
        button->OnPointsUp(&p, 1);
        EXPECT_EQ(clicks.seen.size(), c.clicks);
        EXPECT_EQ(messages.texts.size(), c.clicks);  // the record's action runs with the click
        EXPECT_EQ(button->GetState(), 0);
    }
}

}  // namespace
