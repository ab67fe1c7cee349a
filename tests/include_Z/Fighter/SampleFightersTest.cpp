// The sample fighters and the hit-spark definition as the build assembles them (build/content),
// driven frame by frame the way the round flow drives them: entrance and result poses on DOPOSE,
// knock-out, partners waiting off screen, and a spark state per spark kind.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/PaletteMap.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

constexpr int kDopose = 135;
constexpr int kIsPoint = 27;
constexpr int kLifebar = 64;
constexpr int kInvincible = 61;
constexpr int kAssistReady = 150;
constexpr int kKind = 163;

// A definition the build made, with its state names in source order.
struct Built {
    explicit Built(const std::string& name) {
        ChunkReader reader;
        reader.Open(std::string(VT_BINARY_DIR) + "/content/packages/characters-ruvur/temp/" + name +
                    ".foit");
        data = SpriteData::Load(reader, 0, "", 0);
        definition = data.get();
        std::ifstream source(std::string(VT_SOURCE_DIR) + "/data/content/characters/" + name +
                             ".chr.in");
        std::string line;
        while (std::getline(source, line)) {
            if (line.compare(0, 6, "STATE ") == 0) {
                states.push_back(line.substr(6));
            }
        }
    }
    SpriteState* State(const std::string& name) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i] == name) {
                return definition->GetStateByNumber(static_cast<int>(i));
            }
        }
        ADD_FAILURE() << "no state " << name;
        return nullptr;
    }
    // Handed on to the fight; `definition` stays valid while the fight holds it.
    std::unique_ptr<SpriteData> data;
    const SpriteData* definition = nullptr;
    std::vector<std::string> states;
};

class SampleFighters : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        built = std::make_unique<Built>(GetParam());
        ASSERT_NE(built->data, nullptr);
        fight.data = std::move(built->data);
        fighter = fight.Spawn();
        ASSERT_NE(fighter, nullptr);
        fighter->SetSlot(kIsPoint, 1);
    }

    // Runs blank frames until the fighter is in `state` or `limit` frames have passed.
    bool RunUntil(const char* state, int limit) {
        SpriteState* wanted = built->State(state);
        for (int i = 0; i < limit; ++i) {
            if (fighter->mState == wanted) {
                return true;
            }
            FightFixture::Frame(fighter, FightFixture::Input(8));
        }
        return fighter->mState == wanted;
    }
    void Enter(const char* state) {
        fighter->mState = built->State(state);
        fighter->RestartAnimAndFixSlots(nullptr);
    }

    FightFixture fight;
    TestScene scene;
    const FighterSceneQueries::Installation installed{&scene};
    std::unique_ptr<Built> built;
    ZSprite* fighter = nullptr;
};

}  // namespace

TEST_P(SampleFighters, EntrancePoseWaitsForTheRoundFlow) {
    ASSERT_EQ(fighter->mState, built->State("Intro"));
    EXPECT_TRUE(fighter->CurrentStateHasTag(DJB2Hash("Intro_GiveMeInput", 5381)));
    // The round flow asks for the pose after the pre-roll and holds it as long as it likes.
    for (int i = 0; i < 120; ++i) {
        FightFixture::Frame(fighter, FightFixture::Input(8));
    }
    ASSERT_EQ(fighter->mState, built->State("Intro"));
    fighter->SetSlot(kDopose, 1);
    ASSERT_TRUE(RunUntil("IntroPose", 2));
    for (int i = 0; i < 300; ++i) {
        FightFixture::Frame(fighter, FightFixture::Input(8));
    }
    EXPECT_EQ(fighter->mState, built->State("IntroPose"));
    fighter->SetSlot(kDopose, 2);
    ASSERT_TRUE(RunUntil("Stand", 20));
    EXPECT_EQ(fighter->Slot(kDopose), 0.0f);
}

TEST_P(SampleFighters, WithoutAnEntranceTheIntroEndsOnItsOwn) {
    EXPECT_TRUE(RunUntil("Stand", 201));
}

TEST_P(SampleFighters, ResultPosesReportTheirEnd) {
    struct Case {
        float dopose;
        const char* pose;
    };
    for (const Case c : {Case{1, "Win"}, Case{-1, "Lose"}}) {
        Enter("Stand");
        fighter->SetSlot(kDopose, c.dopose);
        ASSERT_TRUE(RunUntil(c.pose, 2)) << c.pose;
        // Done (2 or more) before it is over, then back to 0 and standing.
        bool reportedDone = false;
        for (int i = 0; i < 200 && fighter->mState == built->State(c.pose); ++i) {
            FightFixture::Frame(fighter, FightFixture::Input(8));
            reportedDone = reportedDone || fighter->Slot(kDopose) >= 2;
        }
        EXPECT_TRUE(reportedDone) << c.pose;
        EXPECT_EQ(fighter->mState, built->State("Stand")) << c.pose;
        EXPECT_EQ(fighter->Slot(kDopose), 0.0f) << c.pose;
    }
}

TEST_P(SampleFighters, KnockedOutFighterLiesDeadAndDownInvincible) {
    Enter("Hurt");
    fighter->SetSlot(kLifebar, 0);
    ASSERT_TRUE(RunUntil("Dead", 60));
    for (int i = 0; i < 40; ++i) {
        FightFixture::Frame(fighter, FightFixture::Input(8));
        ASSERT_EQ(fighter->mState, built->State("Dead"));
        EXPECT_TRUE(fighter->CurrentStateHasTag(DJB2Hash("Down_Revive_OK", 5381)));
        EXPECT_EQ(static_cast<int>(fighter->Slot(kInvincible)) & 7, 7) << "frame " << i;
    }
    // Revived in a fight of downs: back on its feet.
    fighter->SetSlot(kLifebar, 500);
    EXPECT_TRUE(RunUntil("Stand", 30));
}

TEST_P(SampleFighters, KnockedDownFighterGetsUp) {
    Enter("KnockDown");
    ASSERT_TRUE(RunUntil("Lying", 30));
    ASSERT_TRUE(RunUntil("WakeUp", 40));
    EXPECT_TRUE(RunUntil("Stand", 20));
}

TEST_P(SampleFighters, PartnerWaitsOffScreenReadyUntilTaggedIn) {
    fighter->SetSlot(kIsPoint, 0);
    ASSERT_TRUE(RunUntil("OffscreenIdle", 3));
    for (int i = 0; i < 10; ++i) {
        FightFixture::Frame(fighter, FightFixture::Input(8));
        EXPECT_TRUE(fighter->CurrentStateHasTag(DJB2Hash("OffscreenIdle", 5381)));
        EXPECT_EQ(fighter->Slot(kAssistReady), 1.0f) << "frame " << i;
    }
    fighter->SetSlot(kIsPoint, 1);
    ASSERT_TRUE(RunUntil("TagIn", 3));
    EXPECT_TRUE(RunUntil("Stand", 30));
}

// A gradient band would blend a fighter's separate colours (skin, cloth, hair) into one ramp by
// shade; every colour the pictures use must keep its own colour.
TEST_P(SampleFighters, EveryColourIsItsOwnBand) {
    Built built(GetParam());
    ASSERT_NE(built.definition, nullptr);
    const PaletteMap* map = built.definition->getPaletteMap();
    ASSERT_NE(map, nullptr);
    for (int i = 1; i <= 7; ++i) {
        const PaletteMap::ColorBandInfo* band = map->GetInfoByColorIndex(i);
        ASSERT_NE(band, nullptr) << "colour " << i;
        EXPECT_EQ(band->first, i);
        EXPECT_EQ(band->last, i);
    }
}

INSTANTIATE_TEST_SUITE_P(Built, SampleFighters,
                         ::testing::Values("Brasca", "Lioth", "Vesk", "Maelis", "Gordak",
                                           "Teodra"));

TEST(SampleHitSparks, EachKindHasItsOwnSpark) {
    Built sparks("hitspark");
    ASSERT_NE(sparks.data, nullptr);
    FightFixture fight;
    TestScene scene;
    const FighterSceneQueries::Installation installed(&scene);
    fight.data = std::move(sparks.data);
    struct Case {
        float kind;
        const char* state;
    };
    const Case cases[] = {{1, "SparkLight"},   {2, "SparkMedium"},  {3, "SparkLow"},
                          {610, "SparkGuard"}, {620, "SparkGuard"}, {630, "SparkCounter"},
                          {-1, "SparkBlock"},  {-5, "SparkBlock"},  {-2, "SparkWhiff"},
                          {0, "EventOnly"},    {225, "SparkMedium"}};
    for (const Case& c : cases) {
        // As the scene makes a spark: copied from a template, kind written, motions checked.
        ZSprite* spark = fight.Spawn();
        ASSERT_NE(spark, nullptr);
        spark->SetSlot(kKind, c.kind);
        spark->checkZMotions(nullptr);
        spark->Update(true, true);
        EXPECT_EQ(spark->mState, sparks.State(c.state)) << c.kind;
    }
}
