// The frame-skip pattern that decides which fight frames are drawn. Skipping only concerns
// drawing: a skipped frame is simulated like any other, so the pattern never changes a fight's
// course.
#include <cstdio>
#include <string>
#include <vector>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Scene/Scene.h"
#include "system/LogManager.h"

#include "morvane/poison_clock.h"

namespace {}  // namespace

bool Scene::IsCurrentFrameSkipped() const {
    switch (mSceneState) {
        case Scene::SCENE_FIGHT:
        case Scene::SCENE_BETWEEN_ROUNDS:
        case Scene::SCENE_QUICK_RESTART:
            if (!mFrameSkipPattern.empty() &&
                mFight.mFrameSkipCounter >=
                    mFrameSkipPattern[static_cast<size_t>(mFight.mFrameSkipIndex)]) {
                return true;
            }
            if (mFightType == Scene::FIGHT_TYPE_PRACTICE && mTrainingModeOptions.hideSuperFlashes &&
                !mPauseInfo.paused) {
                for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
                    const ZSprite& s = mZSpriteList[i];
                    if (!s.mReleased && s.Slot(FighterSlots::SUPERFLASH) != 0.0f) {
                        return true;
                    }
                }
            }
            if (mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS && mReplays.IsReplayPlayback()) {
                // Fast forward draws one frame in several.
                if (mReplays.IsReplayFrameSkipped()) {
                    return true;
                }
                switch (mReplays.GetReplayPlaybackSlowMoState()) {
                    case 1:
                        return mFight.mFightFrameNumber % 5 == 0;
                    case 2:
                        return mFight.mFightFrameNumber % 3 == 0;
                    case 3:
                        return mFight.mFightFrameNumber % 5 != 0;
                    default:
                        return false;
                }
            }
            return false;
        case Scene::SCENE_GENERIC_WHERE_TO:
            // The where-to screen draws nothing while both of its waits run.
            return mRenderSceneState == Scene::SCENE_GENERIC_WHERE_TO && mWhereToWaiting[0] &&
                   mWhereToWaiting[1];
        case Scene::SCENE_TRAINING_MODE:
            // The training menu draws nothing while the story helper loads its table.
            return mRenderSceneState == Scene::SCENE_TRAINING_MODE && mTrainingMenuHelperBusy;
        default:
            return false;
    }
}

void Scene::StartFrameSkipPattern() {
    mFight.mFrameSkipCounter = 0;
    mFight.mFrameSkipIndex = 0;
    mFrameSkipPattern = {5};
    gLogManager.Log("%s", FrameSkipLogLine(mFrameSkipPattern).c_str());
}

std::string Scene::FrameSkipLogLine(const std::vector<int>& pattern) {
    if (pattern.empty()) {
        return "No frameskip (100% speed)\n";
    }
    std::string line = "Frameskip: ";
    int frames = 0;
    int drawn = 0;
    char part[48];
    for (const int entry : pattern) {
        std::snprintf(part, sizeof part, "%d ", entry);
        line += part;
        frames += entry + 1;
        drawn += entry;
    }
    std::snprintf(part, sizeof part, "(%.0f%% speed)\n",
                  100.0 * static_cast<double>(frames) / static_cast<double>(drawn));
    return line + part;
}
