/*
 * Covers how a chooser picks one of its weighted selections, how selections are read from records,
 * and how choosers are copied, searched and turned into voice-overs. The random draw comes from a
 * seed shared by the choosers, so tests set it first to get repeatable picks. With two selections
 * the draw is compared with the first weight and no state is kept; with three or more, lastChosen
 * remembers the index so that the next pick differs.
 */
#include "include_Z/Sound/SoundChooser.h"

#include <gtest/gtest.h>

#include "include_Z/Sound/OneSound.h"
#include "system/ZRNG.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/include_Z/Sound/SoundTestSupport.h"

using soundtest::MakeSelection;
using soundtest::SelectionRecord;

namespace {

// The value the chooser's next draw sees.
float NextDraw() {
    // Draws from a separate generator given the current seed, so the shared seed does not advance
    // and ChooseSelection then sees the same number. It must be called before the choice, not
    // after.
    ZRNG copy(0);
    copy.SetSeed(static_cast<uint32_t>(SoundChooser::GetCurrentRandomSeed()));
    return copy.FRange(0.0f, 1.0f);
}

// Each selection gets its own position as its sound index, with the weights in the order given.
SoundChooser Weighted(std::initializer_list<float> weights) {
    SoundChooser c;
    uint16_t i = 0;
    for (float w : weights) {
        c.selections.push_back(MakeSelection({i++}, 0, w));
    }
    return c;
}

}  // namespace

TEST(SoundChooser, TwoSelectionsTakeTheFirstExactlyWhenTheDrawIsAtMostItsWeight) {
    struct Case {
        float first;
        float second;
    };
    // Weights 0 and 0 take the first only on a draw of exactly 0, while a first weight of 1 wins
    // on each draw. The weights need not add up to 1, since the second one does not enter the
    // comparison.
    for (const Case c : {Case{0.3f, 0.7f}, Case{0.0f, 0.0f}, Case{1.0f, 0.0f}}) {
        const SoundChooser chooser = Weighted({c.first, c.second});
        for (int seed = 0; seed < 300; ++seed) {
            SoundChooser::SetCurrentRandomSeed(seed * 7919);
            const float r = NextDraw();
            const SoundChooser::Selection* s = chooser.ChooseSelection(nullptr);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s == &chooser.selections[0], r <= c.first) << c.first << " r=" << r;
        }
        // Remains at its starting value, because two selections may repeat freely.
        EXPECT_EQ(chooser.lastChosen, -1);
    }
}

TEST(SoundChooser, ThreeOrMoreNeverRepeatConsecutively) {
    // The last two let only index 0 be drawn; the chooser must still move on.
    for (const SoundChooser& chooser : {Weighted({0.2f, 0.3f, 0.5f}), Weighted({1, 1, 1}),
                                        Weighted({0, 0, 0, 0}), Weighted({0.1f, 0.1f, 0.1f})}) {
        SoundChooser::SetCurrentRandomSeed(12345);
        // Null matches no selection, so the first draw is free to be any of them.
        const SoundChooser::Selection* last = nullptr;
        for (int draw = 0; draw < 500; ++draw) {
            const SoundChooser::Selection* s = chooser.ChooseSelection(nullptr);
            ASSERT_NE(s, nullptr);
            ASSERT_NE(s, last) << "draw " << draw;
            EXPECT_EQ(s, &chooser.selections[chooser.lastChosen]);
            last = s;
        }
    }
}

TEST(SoundChooser, NothingOrOneSelection) {
    const SoundChooser none;
    EXPECT_EQ(none.ChooseSelection(nullptr), nullptr);
    // A lone selection is returned even with weight 0.
    const SoundChooser one = Weighted({0.0f});
    EXPECT_EQ(one.ChooseSelection(nullptr), &one.selections[0]);
}

TEST(SoundChooser, SelectionRecordsMakeExtrasOnlyWhenNeeded) {
    RecordFile file;
    struct Case {
        SelectionRecord record;
        bool extras;
        size_t subs;
    };
    // The three records share the same two sound indices and differ in one thing each: nothing
    // added, a hash in the third append, or two sub-selections. Either addition alone is enough to
    // need extras.
    SelectionRecord plain;
    plain.indices = {3, 4};
    SelectionRecord hashed = plain;
    hashed.hashes[2] = 99;
    SelectionRecord nested = plain;
    nested.subs = {plain, plain};
    for (const Case& c : {Case{plain, false, 0}, Case{hashed, true, 0}, Case{nested, true, 2}}) {
        const auto reader = file.Reader(soundtest::Bytes(c.record));
        SoundChooser::Selection s;
        ASSERT_TRUE(s.ReadFromFile(*reader));
        EXPECT_EQ(s.soundIndices, (std::vector<uint16_t>{3, 4}));
        ASSERT_EQ(s.extras != nullptr, c.extras);
        if (s.extras) {
            EXPECT_EQ(s.extras->subSelections.size(), c.subs);
            EXPECT_EQ(s.extras->appends[2].hash, c.record.hashes[2]);
        }
    }
}

TEST(SoundChooser, NestingBeyondTheLimitIsRefused) {
    RecordFile file;
    // Wraps a record in another one depth times, so nest(0) is a bare record and nest(8) has eight
    // levels below the outermost, the deepest that is accepted.
    const auto nest = [](int depth) {
        SelectionRecord r;
        for (int i = 0; i < depth; ++i) {
            SelectionRecord outer;
            outer.subs = {r};
            r = outer;
        }
        return r;
    };
    SoundChooser::Selection s;
    EXPECT_TRUE(s.ReadFromFile(*file.Reader(soundtest::Bytes(nest(8)))));
    EXPECT_FALSE(s.ReadFromFile(*file.Reader(soundtest::Bytes(nest(9)))));
    // Cut short anywhere: refused.
    const std::string bytes = soundtest::Bytes(nest(2));
    // Stops one byte short of the full record, which is the first length that would be complete.
    // Each shorter prefix, including the empty one, must fail without reading past its end.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(s.ReadFromFile(*file.Reader(bytes.substr(0, n)))) << n;
    }
}

TEST(SoundChooser, CopiesAreDeepAndKeepTheChoiceState) {
    SoundChooser a = Weighted({0.5f, 0.5f, 0.5f});
    // Extras are held by a unique_ptr, so copying a selection has to clone them. Sharing would let
    // a change in one chooser show up in the other.
    a.selections[1].extras = std::make_unique<SoundChooser::SelectionExtras>();
    a.selections[1].extras->subSelections.push_back(MakeSelection({7}));
    a.lastChosen = 2;
    a.noSelfInterrupt = true;
    const SoundChooser b = a;
    EXPECT_EQ(b.lastChosen, 2);
    EXPECT_TRUE(b.noSelfInterrupt);
    ASSERT_TRUE(b.selections[1].extras);
    EXPECT_NE(b.selections[1].extras.get(), a.selections[1].extras.get());
    EXPECT_EQ(b.selections[1].extras->subSelections[0].soundIndices, std::vector<uint16_t>{7});
}

TEST(SoundChooser, InterruptingItselfMeansPlayingOneOfItsOwnSounds) {
    const std::vector<OneSound> sounds = {soundtest::MakeSound(1, 10, 1),
                                          soundtest::MakeSound(1, 10, 2),
                                          soundtest::MakeSound(1, 10, 3)};
    SoundChooser c;
    c.selections.push_back(MakeSelection({0}));
    c.selections.push_back(MakeSelection({1, 40}));  // 40 names nothing and is passed over
    c.selections[0].extras = std::make_unique<SoundChooser::SelectionExtras>();
    c.selections[0].extras->subSelections.push_back(MakeSelection({2}));
    EXPECT_TRUE(c.WouldBeInterruptingMyself(sounds[0].sound, sounds));
    EXPECT_TRUE(c.WouldBeInterruptingMyself(sounds[1].sound, sounds));
    // Sub-selections are not searched.
    EXPECT_FALSE(c.WouldBeInterruptingMyself(sounds[2].sound, sounds));
    EXPECT_FALSE(c.WouldBeInterruptingMyself(nullptr, sounds));
}

TEST(SoundChooser, VoiceOverSelection) {
    SoundChooser c = Weighted({0.2f, 0.8f});
    c.selections[0].volumePercent = 40;
    c.selections[0].extras = std::make_unique<SoundChooser::SelectionExtras>();
    // Turning a selection into a voice-over replaces its indices and drops its extras but keeps
    // its volume of 40.
    ASSERT_TRUE(c.selections[0].LoadVO(5));
    EXPECT_EQ(c.selections[0].kind, 1u);
    EXPECT_EQ(c.selections[0].soundIndices, std::vector<uint16_t>{5});
    EXPECT_FALSE(c.selections[0].extras);
    EXPECT_EQ(c.selections[0].volumePercent, 40);
    // On the whole chooser, both weighted selections give way to a single new one, which is why
    // the volume is back at 100.
    ASSERT_TRUE(c.SetInfoVO(9));
    ASSERT_EQ(c.selections.size(), 1u);
    EXPECT_EQ(c.selections[0].soundIndices, std::vector<uint16_t>{9});
    EXPECT_EQ(c.selections[0].volumePercent, 100);
}
