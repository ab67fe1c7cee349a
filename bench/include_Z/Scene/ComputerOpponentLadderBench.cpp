// How hard the computer opponent is at each difficulty, measured on the build's sample content:
// a scripted newcomer (Brasca: walks in, guards now and then, throws normals and one special, the
// hammer) plays one-round quick matches against the computer's fighters in turn at each
// difficulty, from Sleepwalk to Nightmare; and the computer plays itself, each fighter against
// its own mirror on the other side. Not a speed measure: each case plays its fights once and
// reports, as counters, the newcomer's (or side 1's) win, loss and draw rates in percent and the
// mean round length in seconds. Every fight is seeded (the fight's sequence, the newcomer's and
// each computer player's own), so the figures are the same on every run of the same build.
//
//   build/bin/bench_Z_Scene --benchmark_filter=Ladder

#include <cstdint>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "system/ZRNG.h"
#include "tests/include_Z/Scene/ComputerPlayer.h"
#include "tests/include_Z/Scene/HeadlessFight.h"

namespace {

const char* const kRoster[] = {"Brasca", "Lioth", "Vesk", "Maelis", "Gordak", "Teodra"};
const char* const kDifficulties[] = {"Sleepwalk", "Easy",       "Normal",
                                     "Hard",      "Ridiculous", "Nightmare"};
constexpr int kSeedsPerOpponent = 4;
constexpr int kRoundSeconds = 99;

// The newcomer's pad: choices of a few frames each from its own seeded sequence; directions in
// screen terms, worked out from where the opponent stands.
class Newcomer {
public:
    explicit Newcomer(uint32_t seed) : mRandom(seed) {}

    ZInput Next(const ZSprite* me, const ZSprite* foe) {
        ZInput input(ZInput::kDirNeutral, false);
        if (me == nullptr || foe == nullptr) {
            input.FillInPK();
            return input;
        }
        const bool foeRight = foe->getPosition().x >= me->getPosition().x;
        const int forward = foeRight ? ZInput::kDirForward : ZInput::kDirBack;
        const int back = foeRight ? ZInput::kDirBack : ZInput::kDirForward;
        const int downForward = foeRight ? ZInput::kDirDownForward : ZInput::kDirDownBack;
        if (mLeft == 0) {
            if (!mHesitated) {
                // A newcomer thinks before each choice.
                mHesitated = true;
                Set(Plan::kWait, kHesitationFrames);
            } else {
                mHesitated = false;
                Choose(std::abs(foe->getPosition().x - me->getPosition().x));
            }
        }
        const int t = mLength - mLeft;
        --mLeft;
        switch (mPlan) {
            case Plan::kWalk:
                input.SetDir(forward);
                break;
            case Plan::kGuard:
                input.SetDir(back);
                break;
            case Plan::kWait:
                break;
            case Plan::kNormal:
                if (t == 0) {
                    input.SetButton(mButton, ZInput::kPressed);
                }
                break;
            case Plan::kSpecial: {
                const int dirs[] = {ZInput::kDirDown, downForward, forward};
                if (t < 3) {
                    input.SetDir(dirs[t]);
                }
                if (t == 2) {
                    input.SetButton(ZInput::kJab, ZInput::kPressed);
                }
                break;
            }
        }
        input.FillInPK();
        return input;
    }

private:
    enum class Plan { kWalk, kGuard, kWait, kNormal, kSpecial };

    void Choose(int distance) {
        const int roll = mRandom.IRange(0, 100);
        if (distance > 110) {
            // Far: mostly walks in, sometimes hangs back or tries the special.
            Set(roll < 70   ? Plan::kWalk
                : roll < 85 ? Plan::kWait
                            : Plan::kSpecial,
                roll < 70 ? 20 : 30);
        } else if (roll < 25) {
            Set(Plan::kGuard, 20);
        } else if (roll < 70) {
            static const int kButtons[] = {ZInput::kJab, ZInput::kShort, ZInput::kFierce};
            mButton = kButtons[mRandom.IRange(0, 3)];
            Set(Plan::kNormal, 18);
        } else if (roll < 85) {
            Set(Plan::kSpecial, 34);
        } else {
            Set(Plan::kWait, 12);
        }
    }
    void Set(Plan plan, int frames) {
        mPlan = plan;
        mLength = mLeft = frames;
    }

    static constexpr int kHesitationFrames = 12;

    ZRNG mRandom;
    bool mHesitated = false;
    Plan mPlan = Plan::kWait;
    int mButton = ZInput::kJab;
    int mLength = 0;
    int mLeft = 0;
};

struct Tally {
    int fights = 0;
    int wins = 0;  // side 1's
    int losses = 0;
    int draws = 0;
    int64_t roundFrames = 0;
    int rounds = 0;

    void Report(benchmark::State& state) const {
        const double n = fights > 0 ? fights : 1;
        state.counters["fights"] = fights;
        state.counters["win_pct"] = 100.0 * wins / n;
        state.counters["loss_pct"] = 100.0 * losses / n;
        state.counters["draw_pct"] = 100.0 * draws / n;
        state.counters["round_s"] = rounds > 0 ? roundFrames / 60.0 / rounds : 0.0;
    }
};

// One one-round fight of side 1 (Brasca or `side1`) against `side2`; `play` gives both sides'
// inputs each frame. Counts its result into `tally`.
template <class Play>
bool Fight(HeadlessFight* f, const std::string& side1, const std::string& side2, uint32_t seed,
           Play play, Tally* tally) {
    f->scene.mMatchSlots[0].fileName = "temp/" + side1 + ".foit";
    f->scene.mMatchSlots[3].fileName = "temp/" + side2 + ".foit";
    f->files.gameOptions = &f->scene.mGameOptions;
    f->seed = seed;
    // Loading already draws from the fight's sequence (the computer's start of round does).
    SlotOpChain::SetCurrentRandomSeed(seed);
    int fought = 0;
    int result = Scene::ROUND_RESULT_NONE;
    // The clock stands still in hit pauses and guards, so a round takes longer than its seconds.
    while (f->frame < 60 * 10 * kRoundSeconds && result == Scene::ROUND_RESULT_NONE) {
        ZInput inputs[2] = {ZInput(ZInput::kDirNeutral, false), ZInput(ZInput::kDirNeutral, false)};
        if (f->scene.mFight.mMatchState == Scene::MATCH_STATE_FIGHT) {
            play(inputs);
            ++fought;
        }
        f->StepWith(inputs[0], inputs[1]);
        if (f->scene.mFight.mMatchState >= Scene::MATCH_STATE_ROUND_OVER) {
            result = f->scene.mFight.mRoundResult;
        }
    }
    if (result == Scene::ROUND_RESULT_NONE) {
        return false;
    }
    ++tally->fights;
    ++tally->rounds;
    tally->roundFrames += fought;
    if (result == Scene::ROUND_RESULT_P1_KO || result == Scene::ROUND_RESULT_P1_TIMEOUT) {
        ++tally->wins;
    } else if (result == Scene::ROUND_RESULT_P2_KO || result == Scene::ROUND_RESULT_P2_TIMEOUT) {
        ++tally->losses;
    } else {
        ++tally->draws;
    }
    return true;
}

// The newcomer against each of the computer's fighters at difficulty range(0).
void BM_LadderNewcomerAgainstTheComputer(benchmark::State& state) {
    const std::string difficulty = kDifficulties[state.range(0)];
    Tally tally;
    for (auto _ : state) {
        for (const char* opponent : kRoster) {
            for (int s = 0; s < kSeedsPerOpponent; ++s) {
                HeadlessFight f(kRoundSeconds, 1, HeadlessFight::Side2::kComputer);
                if (!f.files.Found()) {
                    state.SkipWithError("no sample content next to the benchmark");
                    return;
                }
                f.scene.mGameOptions.SetOptionString("OPT_STR_SPDIFFICULTY", difficulty);
                const uint32_t seed = HeadlessFight::kSeed + 7919u * static_cast<uint32_t>(s);
                Newcomer newcomer(seed ^ 0x5EEDu);
                const bool ok = Fight(
                    &f, "Brasca", opponent, seed,
                    [&](ZInput* inputs) {
                        inputs[0] =
                            newcomer.Next(f.scene.GetPlayerByNum(0), f.scene.GetPlayerByNum(3));
                    },
                    &tally);
                if (!ok) {
                    state.SkipWithError("a fight did not end");
                    return;
                }
            }
        }
    }
    tally.Report(state);
    state.SetLabel(difficulty);
}
BENCHMARK(BM_LadderNewcomerAgainstTheComputer)
    ->DenseRange(0, 5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The computer against itself at Normal: each fighter on both sides, side 1 through the
// computer player that sees the fight mirrored.
void BM_LadderComputerMirror(benchmark::State& state) {
    Tally tally;
    for (auto _ : state) {
        for (const char* fighter : kRoster) {
            for (int s = 0; s < kSeedsPerOpponent; ++s) {
                HeadlessFight f(kRoundSeconds, 1, HeadlessFight::Side2::kScripted);
                if (!f.files.Found()) {
                    state.SkipWithError("no sample content next to the benchmark");
                    return;
                }
                f.scene.mGameOptions.SetOptionString("OPT_STR_SPDIFFICULTY", "Normal");
                const uint32_t seed = HeadlessFight::kSeed + 104729u * static_cast<uint32_t>(s);
                ComputerPlayer players[2] = {ComputerPlayer(&f.scene, 0, seed ^ 0xA1u),
                                             ComputerPlayer(&f.scene, 1, seed ^ 0xB2u)};
                const bool ok = Fight(
                    &f, fighter, fighter, seed,
                    [&](ZInput* inputs) {
                        inputs[0] = players[0].Play();
                        inputs[1] = players[1].Play();
                    },
                    &tally);
                if (!ok) {
                    state.SkipWithError("a fight did not end");
                    return;
                }
            }
        }
    }
    tally.Report(state);
    state.SetLabel("Normal, mirror");
}
BENCHMARK(BM_LadderComputerMirror)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
