/*
 * Steps fights between Dummy characters and checks what the scene works out about each team and
 * for the screen and sound as a whole. Positions 0 to 2 belong to the first side and 3 to 5 to the
 * second. A test fills the positions and starts the fight, then overwrites slots or fight fields
 * directly. After that it steps frames and reads back what the scene wrote into the slots and
 * effect values. The last test asks the scene directly after writing the slots, without a step.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/include_Z/Scene/DummyFight.h"

using namespace FighterSlots;

namespace {

constexpr int kAssistOK = 28;
constexpr int kTeamPos = 26;
// Holds -1, 0 or 1 depending on the match state, so a check for merely nonzero would mix up two of
// its meanings.
constexpr int kRoundOver = 30;
constexpr int kSuperShadows = 72;

// A Dummy whose frames say its assist is ready to be called.
void WriteReady(DummyFight* f) {
    // The extra OPS line is the only difference asked of DummySource here; a plain Dummy never
    // reports readiness and so serves as the recovering assist.
    f->files.WriteCharacter("temp/Ready.foit", DummySource("", "  OPS ASSISTREADY = 1\n").c_str());
}

}  // namespace

TEST(Scene, TeamFactsFollowTheAssistsLifeAndReadiness) {
    const struct {
        const char* a1;
        const char* a2;
        bool pointDead;
        bool a1Dead;
        bool a2Dead;
        // 1 lets the point call and 0 makes it wait, while -1 says that no living assist is left.
        // The assist's own slot goes no lower than 0 in these cases.
        float pointOK;
        float assistOK;
        // Living assists stand at 1 and 2. A dead one gets its number negated, and a lone survivor
        // moves to 1.5: with assist 2 dead the pair is 1.5 and -2.
        float teamPos1;
        float teamPos2;
    } cases[] = {
        {"temp/Ready.foit", "temp/Ready.foit", false, false, false, 1, 1, 1, 2},
        // One assist still recovering keeps the point from calling either.
        {"temp/Dummy.foit", "temp/Ready.foit", false, false, false, 0, 0, 1, 2},
        {"temp/Ready.foit", "temp/Ready.foit", false, false, true, 1, 1, 1.5f, -2},
        {"temp/Ready.foit", "temp/Ready.foit", false, true, true, -1, 0, -1, -2},
        // A dead point leaves its assists where they stand.
        {"temp/Ready.foit", "temp/Ready.foit", true, false, false, 1, 1, 1, 2},
    };
    for (const auto& c : cases) {
        DummyFight f;
        WriteReady(&f);
        f.Choose(0, "temp/Dummy.foit");
        f.Choose(1, c.a1);
        f.Choose(2, c.a2);
        f.Choose(3, "temp/Dummy.foit");
        f.Start();
        f.RunToFight();
        f.At(0).SetSlot(LIFEBAR, c.pointDead ? 0.0f : 1000.0f);
        f.At(1).SetSlot(LIFEBAR, c.a1Dead ? 0.0f : 1000.0f);
        f.At(2).SetSlot(LIFEBAR, c.a2Dead ? 0.0f : 1000.0f);
        // A single frame must be enough for the team values to follow the life bars just written.
        f.Step();
        // Gives each case its own text: the fourth reads "temp/Ready.foit A1 A2" and the second is
        // told apart by its Dummy file.
        const std::string label = std::string(c.a1) + (c.pointDead ? " P" : "") +
                                  (c.a1Dead ? " A1" : "") + (c.a2Dead ? " A2" : "");
        EXPECT_EQ(f.At(0).Slot(kAssistOK), c.pointOK) << label;
        EXPECT_EQ(f.At(1).Slot(kAssistOK), c.assistOK) << label;
        EXPECT_EQ(f.At(0).Slot(kTeamPos), 0.0f) << label;
        EXPECT_EQ(f.At(1).Slot(kTeamPos), c.teamPos1) << label;
        EXPECT_EQ(f.At(2).Slot(kTeamPos), c.teamPos2) << label;
        // Every member knows where its point stands.
        EXPECT_EQ(f.At(2).Slot(31), static_cast<float>(f.At(0).getPosition().x)) << label;
    }
}

// Red life is capped at the life left plus a share of the 1000-point bar: nothing against one
// opponent, a half against two, a third against three. A life of 600 allows 600 + 500 = 1100, so
// the 1000 already there stands; 400 against three gives about 733.3.
TEST(Scene, ALoneCharactersRedLifeDependsOnTheOpposingTeam) {
    const struct {
        int opponents;
        float life;
        float red;
        float expected;
    } cases[] = {
        {1, 400, 900, 400},   // one on one: nothing to recover
        {2, 400, 1000, 900},  // half a life bar above the life left
        {2, 600, 1000, 1000},
        {3, 400, 1000, 400 + 1000.0f / 3.0f},
    };
    for (const auto& c : cases) {
        DummyFight f;
        f.Choose(0, "temp/Dummy.foit");
        for (int k = 0; k < c.opponents; ++k) {
            f.Choose(3 + k, "temp/Dummy.foit");
        }
        f.Start();
        f.RunToFight();
        f.At(0).SetSlot(LIFEBAR, c.life);
        f.At(0).SetSlot(REDLIFE, c.red);
        f.Step();
        EXPECT_FLOAT_EQ(f.At(0).Slot(REDLIFE), c.expected) << c.opponents << " " << c.red;
    }
}

// The point and its assist are told different things: in states 3 and 10 the point reads -1 while
// the assist stays at 0, and in state 15 both read 1.
TEST(Scene, RoundOverFlagFollowsTheMatchState) {
    const struct {
        int matchState;
        float point;
        float assist;
    } cases[] = {{3, -1, 0}, {7, 0, 0}, {10, -1, 0}, {15, 1, 1}};
    for (const auto& c : cases) {
        DummyFight f;
        f.Load({0, 1, 3});
        f.Step();
        f.scene.mFight.mMatchState = c.matchState;
        f.Step();
        // The forced state must survive the step, or the flags below would belong to another
        // state.
        ASSERT_EQ(f.scene.mFight.mMatchState, c.matchState);
        EXPECT_EQ(f.At(0).Slot(kRoundOver), c.point) << c.matchState;
        EXPECT_EQ(f.At(1).Slot(kRoundOver), c.assist) << c.matchState;
    }
}

TEST(Scene, MusicDipsForASuperAndComesBackOverTwelveFrames) {
    DummyFight f;
    f.Load({0, 3});
    f.RunToFight();
    // A reference, so each later check sees the current frame's volume without fetching it again.
    const float& volume = f.scene.mFight.mEffectValues[Scene::FX_MUSIC_VOLUME];
    ASSERT_FLOAT_EQ(volume, 1.0f);
    f.At(0).SetSlot(kSuperShadows, 1.0f);
    for (int i = 0; i < 11; ++i) {
        f.Step();
    }
    // Still above the target after eleven frames and on it after the twelfth, which fixes the
    // length of the dip. Even steps would be 0.3 / 12 = 0.025, leaving 0.725 here.
    EXPECT_GT(volume, 0.7f);
    f.Step();
    EXPECT_NEAR(volume, 0.7f, 1e-5f);
    EXPECT_NEAR(f.scene.mFight.mEffectValues[Scene::FX_SUPER_SHADOW_AMOUNT], 1.0f, 1e-5f);
    f.At(0).SetSlot(kSuperShadows, 0.0f);
    for (int i = 0; i < 12; ++i) {
        f.Step();
    }
    EXPECT_NEAR(volume, 1.0f, 1e-5f);
}

TEST(Scene, ASuperFlashDarkensTheScreenAndHoldsTheTimer) {
    DummyFight f;
    // A fighter whose every frame keeps a 30-frame super flash going.
    f.files.WriteCharacter("temp/Flasher.foit", DummySource("", "  OPS SUPERFLASH = 30\n").c_str());
    f.Choose(0, "temp/Flasher.foit");
    f.Choose(3, "temp/Dummy.foit");
    f.Start();
    f.RunToFight();
    // Taken before the flash frames are stepped, so equality afterwards shows that none of the
    // fourteen cost round time.
    const int timer = f.scene.mFight.mRoundTimer;
    const float& darken = f.scene.mFight.mEffectValues[Scene::FX_SUPER_FLASH_DARKEN];
    const float& zoom = f.scene.mFight.mEffectValues[Scene::FX_SUPER_FLASH_ZOOM];
    for (int i = 0; i < 14; ++i) {
        f.Step();
    }
    EXPECT_NEAR(darken, 1.0f, 1e-5f);
    EXPECT_GT(zoom, 0.0f);
    EXPECT_LE(zoom, darken);
    EXPECT_EQ(f.scene.mFight.mEffectValues[Scene::FX_SUPER_FLASH_LENGTH], 30.0f);
    EXPECT_EQ(f.scene.mFight.mRoundTimer, timer);
    // Compares addresses: the scene has to name this very sprite as the owner of the flash.
    EXPECT_EQ(f.scene.GetSuperFlashActiveSprite(), &f.At(0));
}

// Without downs, the last bar means that one member of the team is left alive. In a downs fight
// that is not enough: the opponents must also be one round short of winning, so with two rounds
// needed 0 won gives false and 1 won gives true.
TEST(Scene, LastLifeBarOfATeam) {
    const struct {
        std::array<float, 3> side1;
        bool downs;
        int opponentRounds;
        bool last;
    } cases[] = {
        {{{1000, 1000, 1000}}, false, 0, false}, {{{1000, 0, 1000}}, false, 0, false},
        {{{0, 0, 1000}}, false, 0, true},        {{{1000, 0, 0}}, true, 0, false},
        {{{1000, 0, 0}}, true, 1, true},
    };
    for (const auto& c : cases) {
        DummyFight f;
        f.Load({0, 1, 2, 3});
        for (int k = 0; k < 3; ++k) {
            f.At(k).SetSlot(LIFEBAR, c.side1[static_cast<size_t>(k)]);
        }
        f.scene.mDownsFight = c.downs;
        f.scene.mRoundsToWin = 2;
        // The second entry is the opponents' count, as the question below is about team 1, which
        // is positions 0 to 2.
        f.scene.mFight.mRoundsWon = {{0, c.opponentRounds}};
        EXPECT_EQ(f.scene.IsLastLifebarForTeam(1), c.last) << "case " << (&c - cases);
        // Teams are numbered from 1 here, so 3 names no side and must give false.
        EXPECT_FALSE(f.scene.IsLastLifebarForTeam(3));
    }
}
