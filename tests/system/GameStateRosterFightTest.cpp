// The whole roster fights: three-against-three matches of the six fighters the build packs under
// the rollback library's sync-test session (every frame is saved, and every 31 frames the last 31
// are loaded and run again, their checksums compared). In one, the computer opponent plays both
// sides, each fighter with its own script; in the other, side 1 plays a scripted cycle of every
// kind of command (quarter and half circles, charges, the throw, the double-circle super).
//
// The game runs its computer opponent only on played frames, never in a re-simulation, so here it
// plays as a player would: outside the fight step, its input handed to the session as that
// side's local input. Its random draws come from a generator of its own, outside the savestate.
// Its scripts read "their" fighter at team position 3; for side 1 they see the fight mirrored.

#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Libraries/ggpo/src/source/GGPOHost.h"
#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Scene/Scene.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "tests/include_Z/Scene/ComputerPlayer.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "tests/system/SessionInputs.h"
#include "tests/system/SyncTestSession.h"

namespace {

constexpr int kRollbackDistance = 31;
const std::array<const char*, 6> kRoster = {"Teodra", "Maelis", "Gordak",
                                            "Vesk",   "Brasca", "Lioth"};

struct RosterRun {
    int matches = 0;
    int mismatches = 0;
    std::string firstMismatch;
    int fought = 0;
    // The fighters that stood on the point of either side at some frame, and the states they
    // were seen in ("Vesk DashPunch").
    std::set<std::string> points;
    std::set<std::string> states;
    std::set<int32_t> sceneStates;

    static void Collect(void* context, const char* text) {
        RosterRun* v = static_cast<RosterRun*>(context);
        if (std::strstr(text, "does not match") != nullptr) {
            if (v->mismatches++ == 0) {
                v->firstMismatch = text;
            }
        } else if (std::strstr(text, " matches.") != nullptr) {
            ++v->matches;
        }
    }
};

// One step of the scripted cycle: a direction for some frames, the last with a button or none.
struct Step {
    int dir;
    int frames;
    int button;  // -1: none
};

// Walks in and plays every command form the roster uses, then guards; the cycle is a pure
// function of the frame number.
ZInput CommandInput(int frame) {
    static const Step kCycle[] = {
        {ZInput::kDirForward, 40, -1},
        {ZInput::kDirNeutral, 1, ZInput::kJab},
        {ZInput::kDirNeutral, 12, -1},
        {ZInput::kDirDown, 1, -1},
        {ZInput::kDirDownForward, 1, -1},
        {ZInput::kDirForward, 1, ZInput::kJab},
        {ZInput::kDirNeutral, 30, -1},
        {ZInput::kDirForward, 16, -1},
        {ZInput::kDirForward, 1, ZInput::kFierce},
        {ZInput::kDirNeutral, 30, -1},
        {ZInput::kDirForward, 1, -1},
        {ZInput::kDirDown, 1, -1},
        {ZInput::kDirDownForward, 1, ZInput::kShort},
        {ZInput::kDirNeutral, 36, -1},
        {ZInput::kDirBack, 46, -1},
        {ZInput::kDirForward, 1, ZInput::kJab},
        {ZInput::kDirNeutral, 30, -1},
        {ZInput::kDirDown, 1, -1},
        {ZInput::kDirDownBack, 1, -1},
        {ZInput::kDirBack, 1, ZInput::kShort},
        {ZInput::kDirNeutral, 30, -1},
        {ZInput::kDirForward, 20, -1},
        {ZInput::kDirForward, 1, -1},
        {ZInput::kDirDownForward, 1, -1},
        {ZInput::kDirDown, 1, -1},
        {ZInput::kDirDownBack, 1, -1},
        {ZInput::kDirBack, 1, ZInput::kJab},
        {ZInput::kDirNeutral, 40, -1},
        {ZInput::kDirDown, 46, -1},
        {ZInput::kDirUp, 1, ZInput::kShort},
        {ZInput::kDirNeutral, 36, -1},
        {ZInput::kDirDown, 1, -1},
        {ZInput::kDirDownForward, 1, -1},
        {ZInput::kDirForward, 1, -1},
        {ZInput::kDirDown, 1, -1},
        {ZInput::kDirDownForward, 1, -1},
        {ZInput::kDirForward, 1, ZInput::kJab},
        {ZInput::kDirNeutral, 50, -1},
        {ZInput::kDirBack, 20, -1},
        {ZInput::kDirDown, 20, -1},
    };
    int length = 0;
    for (const Step& s : kCycle) {
        length += s.frames;
    }
    int t = frame % length;
    ZInput input(ZInput::kDirNeutral, false);
    for (const Step& s : kCycle) {
        if (t < s.frames) {
            input.SetDir(s.dir);
            if (s.button >= 0 && t == s.frames - 1) {
                input.SetButton(s.button, ZInput::kPressed);
            }
            break;
        }
        t -= s.frames;
    }
    input.FillInPK();
    return input;
}

// The name of state `number` of a roster fighter: the assembler numbers states in source order.
std::string StateName(const std::string& fighter, int number) {
    static std::map<std::string, std::vector<std::string>> names;
    std::vector<std::string>& list = names[fighter];
    if (list.empty()) {
        std::ifstream source(std::string(VT_SOURCE_DIR) + "/data/content/characters/" + fighter +
                             ".chr.in");
        for (std::string line; std::getline(source, line);) {
            if (line.compare(0, 6, "STATE ") == 0) {
                list.push_back(line.substr(6));
            }
        }
    }
    return number >= 0 && static_cast<size_t>(number) < list.size()
               ? list[static_cast<size_t>(number)]
               : "?";
}

bool SessionRollsBack() {
    return GameState::GGPOIsRollback();
}

// `computers` plays both sides; without it side 1 plays the command cycle, side 2 the computer.
RosterRun RunRoster(HeadlessFight& f, int frames, bool computers) {
    RosterRun run;
    f.files.rollbackQuery = &SessionRollsBack;
    f.Step();
    EXPECT_EQ(BeginSceneSyncTest(&f.scene, &RosterRun::Collect, &run, kRollbackDistance),
              GGPO_ERRORCODE_SUCCESS);
    ComputerPlayer players[2] = {ComputerPlayer(&f.scene, 0, HeadlessFight::kSeed),
                                 ComputerPlayer(&f.scene, 1, HeadlessFight::kSeed + 1)};
    EXPECT_TRUE(players[0].Loaded() && players[1].Loaded());

    for (int frame = 0; frame < frames && GameState::ggpo != nullptr; ++frame) {
        if (ggpo_idle(GameState::ggpo, 0) != GGPO_ERRORCODE_SUCCESS) {
            ADD_FAILURE() << "idle failed at frame " << frame;
            break;
        }
        const ZInput local[2] = {computers ? players[0].Play() : CommandInput(frame),
                                 players[1].Play()};
        for (int side = 0; side < 2; ++side) {
            unsigned char bytes[ZInput::kSerializedSize] = {};
            unsigned char* cursor = bytes;
            local[side].Serialize(cursor);
            EXPECT_EQ(ggpo_add_local_input(GameState::ggpo, ggpo_handle_from_int(side), bytes,
                                           ZInput::kSerializedSize),
                      GGPO_ERRORCODE_SUCCESS);
        }
        unsigned char both[2 * ZInput::kSerializedSize] = {};
        EXPECT_EQ(ggpo_synchronize_input(GameState::ggpo, both, sizeof both, nullptr),
                  GGPO_ERRORCODE_SUCCESS);
        ZInput inputs[2];
        ReadSessionInputs(both, inputs);
        f.scene.Update(true, inputs);
        ggpo_advance_frame(GameState::ggpo);
        run.fought += f.scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT ? 1 : 0;
        run.sceneStates.insert(f.scene.mSceneState);
        for (int side = 0; side < 2; ++side) {
            if (const ZSprite* point = f.scene.GetPlayerByNum(side * 3)) {
                const std::string name = point->mData->getNameString();
                run.points.insert(name);
                run.states.insert(name + " " + StateName(name, point->SlotInt(39)));
            }
        }
        if (run.mismatches > 0) {
            ADD_FAILURE() << "first mismatch near frame " << frame << " scene state "
                          << f.scene.mSceneState << " match state " << f.scene.mFight.mMatchState;
            break;
        }
    }
    EndSceneSyncTest();
    return run;
}

}  // namespace

TEST(GameStateRosterFight, SixFightersFightThreeAgainstThreeUnderTheSyncTest) {
    constexpr int kFrames = 9000;
    for (const bool computers : {true, false}) {
        SCOPED_TRACE(computers ? "the computer on both sides" : "the command cycle on side 1");
        // A local fight: both sides' inputs come through the session.
        HeadlessFight f(/*roundSeconds=*/60, /*roundsToWin=*/2);
        ASSERT_TRUE(f.files.Found()) << "the build's sample content is missing";
        for (int slot = 0; slot < 6; ++slot) {
            f.scene.mMatchSlots[slot].fileName = std::string("temp/") + kRoster[slot] + ".foit";
            f.scene.mMatchSlots[slot].takesPart = true;
            f.scene.mMatchSlots[slot].colour = slot % 3;
        }
        f.scene.mTimeLimitTeam = 60;
        f.scene.mNumRoundsTeamsSetting = 2;
        const RosterRun run = RunRoster(f, kFrames, computers);

        EXPECT_EQ(run.mismatches, 0) << run.firstMismatch;
        EXPECT_GT(run.matches, kFrames / 2);
        EXPECT_GT(run.fought, kFrames / 3);
        // The first round ended (nothing froze the fight or its clock) and a second one began.
        EXPECT_EQ(run.sceneStates.count(Scene::SCENE_BETWEEN_ROUNDS), 1u);
        // Both sides' first fighters took the point, and knock-outs and tags brought partners in.
        EXPECT_EQ(run.points.count(kRoster[0]), 1u);
        EXPECT_EQ(run.points.count(kRoster[3]), 1u);
        EXPECT_GE(run.points.size(), 4u);
    }
}
