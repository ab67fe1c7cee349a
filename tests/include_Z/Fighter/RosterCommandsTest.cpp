// The roster's command moves as the build assembles them: each fighter's specials answer their
// motions (quarter and half circles, a dragon punch, held charges), the throw answers toward and
// the heavy punch, the super answers its double circle only with a full level of meter, spends it
// and ends its flash, and the meter its attacks earn stops at three levels.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/ChunkReader.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

constexpr int kIsPoint = 27;
constexpr int kSuperBar = 66;
constexpr int kSuperFlash = 71;

// One step of a command: a direction for some frames, its last frame with a button or none.
struct Step {
    int dir;
    int frames;
    int button;  // -1: none
};

constexpr int F = ZInput::kDirForward, DF = ZInput::kDirDownForward, D = ZInput::kDirDown,
              DB = ZInput::kDirDownBack, B = ZInput::kDirBack, U = ZInput::kDirUp;
constexpr int kJab = ZInput::kJab, kShort = ZInput::kShort, kFierce = ZInput::kFierce;

// Each direction lasts a single frame, and the button goes down on the same frame as the last
// direction, not after it.
std::vector<Step> QuarterForward(int button) {
    return {{D, 1, -1}, {DF, 1, -1}, {F, 1, button}};
}
std::vector<Step> QuarterBack(int button) {
    return {{D, 1, -1}, {DB, 1, -1}, {B, 1, button}};
}
std::vector<Step> Dragon(int button) {
    return {{F, 1, -1}, {D, 1, -1}, {DF, 1, button}};
}
// The first direction is held for 45 frames and the button comes with the release direction. The
// failing case at the end of the first test holds for only 10.
std::vector<Step> Charge(int from, int to, int button) {
    return {{from, 45, -1}, {to, 1, button}};
}

// Pairs a fighter's built definition with the state names read from its source text, because the
// definition is asked for states by number. A name's position among the STATE lines is used as
// that number, so both files have to come from the same source.
class Roster {
public:
    explicit Roster(const std::string& name) {
        ChunkReader reader;
        reader.Open(std::string(VT_BINARY_DIR) + "/content/packages/characters-ruvur/temp/" + name +
                    ".foit");
        fight.data = SpriteData::Load(reader, 0, "", 0);
        std::ifstream source(std::string(VT_SOURCE_DIR) + "/data/content/characters/" + name +
                             ".chr.in");
        for (std::string line; std::getline(source, line);) {
            // The prefix is six characters long with its space, so "STATE Stand" yields "Stand".
            // The rest of the line is kept as it is, including any trailing blanks.
            if (line.compare(0, 6, "STATE ") == 0) {
                states.push_back(line.substr(6));
            }
        }
        // When the definition did not load, fighter stays null. The constructor reports nothing
        // itself, so tests assert on fighter before they call Perform.
        if (fight.data != nullptr) {
            fighter = fight.Spawn();
        }
    }

    const SpriteState* State(const std::string& name) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i] == name) {
                return fight.data->GetStateByNumber(static_cast<int>(i));
            }
        }
        // A misspelt name records a test failure but does not stop the test; the caller goes on
        // with null.
        ADD_FAILURE() << "no state " << name;
        return nullptr;
    }
    // Standing, then the steps frame by frame; true once the fighter entered `wanted`.
    bool Perform(const std::vector<Step>& steps, const std::string& wanted) {
        fighter->SetSlot(kIsPoint, 1);
        // State returns a pointer to const while mState takes a mutable one, hence the cast. The
        // state is written directly instead of being reached by a transition, so the animation is
        // restarted by hand on the next line.
        fighter->mState = const_cast<SpriteState*>(State("Stand"));
        fighter->RestartAnimAndFixSlots(nullptr);
        // Eight neutral frames separate this motion from whatever was fed before. That matters
        // where one fighter performs twice, as in the super test.
        for (int i = 0; i < 8; ++i) {
            FightFixture::Frame(fighter, FightFixture::Input(ZInput::kDirNeutral));
        }
        const SpriteState* target = State(wanted);
        for (const Step& s : steps) {
            for (int f = 0; f < s.frames; ++f) {
                ZInput in(s.dir, false);
                // The button is pressed on the last frame of the step only. For {F, 3, kFierce},
                // frames 0 and 1 are plain forward and frame 2 is forward with the heavy punch.
                if (s.button >= 0 && f == s.frames - 1) {
                    in.SetButton(s.button, ZInput::kPressed);
                }
                in.FillInPK();
                FightFixture::Frame(fighter, in);
                // Returning at once leaves the remaining steps unfed and the fighter on the very
                // frame it entered the state. The super test counts its later frames from there.
                if (fighter->mState == target) {
                    return true;
                }
            }
        }
        // Two more neutral frames accept a move that starts slightly after its last input.
        for (int i = 0; i < 2; ++i) {
            FightFixture::Frame(fighter, FightFixture::Input(ZInput::kDirNeutral));
            if (fighter->mState == target) {
                return true;
            }
        }
        return false;
    }

    FightFixture fight;
    TestScene scene;
    // Declared after scene, whose address it takes, so it is also destroyed before scene.
    const FighterSceneQueries::Installation installed{&scene};
    std::vector<std::string> states;
    ZSprite* fighter = nullptr;
};

}  // namespace

TEST(RosterCommands, EachSpecialAnswersItsMotion) {
    struct Case {
        const char* fighter;
        std::vector<Step> steps;
        const char* state;
    };
    const Case cases[] = {
        {"Brasca", QuarterForward(kJab), "Hammer"},
        {"Brasca", Dragon(kJab), "Uppercut"},
        {"Brasca", QuarterBack(kShort), "SpinKick"},
        {"Lioth", QuarterForward(kJab), "Lunge"},
        {"Lioth", Dragon(kShort), "Vault"},
        {"Lioth", QuarterBack(kJab), "Riposte"},
        {"Vesk", QuarterForward(kJab), "DashPunch"},
        {"Vesk", Dragon(kShort), "RisingKnee"},
        {"Vesk", QuarterBack(kShort), "Slide"},
        {"Maelis", QuarterForward(kJab), "Orb"},
        {"Maelis", QuarterForward(kShort), "SkyOrb"},
        {"Maelis", QuarterBack(kJab), "Ward"},
        {"Gordak", {{F, 1, -1}, {DF, 1, -1}, {D, 1, -1}, {DB, 1, -1}, {B, 1, kJab}}, "Crusher"},
        {"Gordak", QuarterForward(kShort), "RunningGrab"},
        {"Gordak", QuarterBack(kJab), "Shoulder"},
        {"Teodra", Charge(B, F, kJab), "Blade"},
        {"Teodra", Charge(D, U, kShort), "FlipKick"},
        {"Teodra", Charge(B, F, kShort), "Roll"},
        // Every fighter throws with toward and the heavy punch.
        {"Gordak", {{F, 3, kFierce}}, "Throw"},
        {"Teodra", {{F, 3, kFierce}}, "Throw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fighter) + " " + c.state);
        // A fresh fighter is loaded for each case, so no direction or charge carries over from the
        // one before.
        Roster roster(c.fighter);
        ASSERT_NE(roster.fighter, nullptr);
        EXPECT_TRUE(roster.Perform(c.steps, c.state));
    }
    // A charge let go too early is only a walk and a punch.
    Roster teodra("Teodra");
    ASSERT_NE(teodra.fighter, nullptr);
    // Ten frames back fall short of the charge, although the release and the button match the
    // Blade case above.
    EXPECT_FALSE(teodra.Perform({{B, 10, -1}, {F, 1, kJab}}, "Blade"));
}

TEST(RosterCommands, TheSuperNeedsAndSpendsALevelOfMeter) {
    std::vector<Step> doubleCircle = {{D, 1, -1}, {DF, 1, -1}, {F, 1, -1},
                                      {D, 1, -1}, {DF, 1, -1}, {F, 1, kJab}};
    for (const char* name : {"Brasca", "Lioth", "Vesk", "Maelis", "Gordak", "Teodra"}) {
        SCOPED_TRACE(name);
        Roster roster(name);
        ASSERT_NE(roster.fighter, nullptr);
        // One point short of a level: the motion is the same as below, so the meter alone makes
        // the difference.
        roster.fighter->SetSlot(kSuperBar, 99);
        EXPECT_FALSE(roster.Perform(doubleCircle, "Super"));
        // Starting between levels shows the price: 150 less one level of 100 leaves the 50 checked
        // below, whereas emptying the bar would leave 0.
        roster.fighter->SetSlot(kSuperBar, 150);
        ASSERT_TRUE(roster.Perform(doubleCircle, "Super"));
        // Perform stops on the frame of entry, so one more frame runs before the meter and the
        // flash are read.
        FightFixture::Frame(roster.fighter, FightFixture::Input(ZInput::kDirNeutral));
        EXPECT_FLOAT_EQ(roster.fighter->Slot(kSuperBar), 50.0f);
        // The flash freezes everyone else while it lasts; the wind-up ends it.
        EXPECT_NE(roster.fighter->Slot(kSuperFlash), 0.0f);
        for (int i = 0; i < 20; ++i) {
            FightFixture::Frame(roster.fighter, FightFixture::Input(ZInput::kDirNeutral));
        }
        EXPECT_EQ(roster.fighter->Slot(kSuperFlash), 0.0f);
    }
}

TEST(RosterCommands, MeterStopsAtThreeLevels) {
    Roster roster("Vesk");
    ASSERT_NE(roster.fighter, nullptr);
    // One point below the limit, so a punch that earns more than 1 would pass 300 if nothing
    // capped it. Reading exactly 300 also shows that the meter did rise.
    roster.fighter->SetSlot(kSuperBar, 299);
    ASSERT_TRUE(roster.Perform({{ZInput::kDirNeutral, 1, kJab}}, "Punch"));
    for (int i = 0; i < 10; ++i) {
        FightFixture::Frame(roster.fighter, FightFixture::Input(ZInput::kDirNeutral));
    }
    EXPECT_FLOAT_EQ(roster.fighter->Slot(kSuperBar), 300.0f);
}
