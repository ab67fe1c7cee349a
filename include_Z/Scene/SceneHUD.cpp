// What the scene does around the HUD screen: its per-step countdowns, round announcements and
// input displays, and the drawing over the fight (life-bar fragments, flash, connection bars,
// tutorial freeze text, speed lines, training overlays and the match-state fades with the music
// volume).
#include "include_Z/Scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Modes/TypingOfTheVants.h"
#include "include_Z/Sound/SoundEffect.h"
#include "render/DebugDraw.h"
#include "system/DJB2Hash.h"
#include "system/ShellReplayHooks.h"
#include "system/ShellRollbackHooks.h"
#include "system/ShellSceneHooks.h"
#include "system/ZRNG.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/UIHudHooks.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

using namespace FighterSlots;

namespace {

constexpr int kSoundSlot = 152;
constexpr int kSparkChannel = -10;
constexpr float kLifeBarStep = 0.0125f;
constexpr float kScreenW = 1280.0f;
constexpr float kScreenH = 720.0f;

Vector3 ScreenPoint(float x, float y) {
    return Vector3{x, 1.0f - y, 0.0f};
}

}  // namespace

bool Scene::HUDFlashStep(float* countdown, float* phase, Color32BGRA* colour) {
    if (*countdown == 0.0f) {
        return false;
    }
    if (*countdown > 0.0f) {
        *colour = Color32BGRA::FromArgb(0xc0ffffff);
    } else {
        *colour = Color32BGRA::FromArgb(0x80ff0000);
        *countdown += 1.0f;
    }
    *phase += 1.0f;
    if (*phase >= 4.0f) {
        *phase = 0.0f;
    }
    return *phase < 2.0f;
}

void Scene::HUD_Update(bool advance) {
    if (mHud.flashCountdown > 0.0f) {
        mHud.flashCountdown -= 1.0f;
    }
    if (advance) {
        for (FightEffect_Enum fill : {FX_LIFEBAR_FILL_1, FX_LIFEBAR_FILL_2}) {
            Effect(fill) = std::min(Effect(fill) + kLifeBarStep, 1.0f);
        }
    }
    const bool announced = mDownsFight ? mFight.mRoundNumber > 0 : mRoundsToWin > 1;
    const Rect<float> view = FightViewRect();
    const int_point_struct centre{static_cast<int>((view.x0 + view.x1) * 0.5f),
                                  static_cast<int>((view.y0 + view.y1) * 0.5f)};
    const auto spark = [&](uint32_t event) {
        return mSparks.CreateNewHitSpark(centre, kSparkChannel, true, 0.0f, 0.0f, event);
    };
    switch (mFight.mMatchState) {
        case MATCH_STATE_ROUND_CALL_START:
        case MATCH_STATE_DOWN_REVIVE_START:
            if (IsTrainingFight()) {
                mFight.mMatchState = MATCH_STATE_FIGHT;
                mFight.mMatchStateFrames = 0.0f;
                mUI.SendMsg(MakeUIMessage<UIMSG_RESET_VIEW_ANIMATION>());
                break;
            }
            if (announced) {
                char name[24];
                snprintf(name, sizeof(name), "Round0%d", mFight.mRoundNumber + 1);
                spark(DJB2Hash(name, 5381u));
            } else if (ZSprite* intro = spark(DJB2Hash("MatchIntro", 5381u))) {
                intro->Update(true, false);
                const float slot = intro->Slot(kSoundSlot);
                std::memcpy(&mFight.mRoundCallEvent, &slot, sizeof(slot));
            }
            {
                const int32_t roundAnnounced = announced ? 1 : 0;
                mUI.SendMsg(MakeUIMessage<UIMSG_PREMATCH>(roundAnnounced));
            }
            break;
        case MATCH_STATE_READY_START:
        case MATCH_STATE_DOWN_CALL_START: {
            spark(announced ? DJB2Hash("RoundAction", 5381u)
                            : static_cast<uint32_t>(mFight.mRoundCallEvent));
            const std::string start = "start";
            mUI.SendMsg(MakeUIMessage<UIMSG_COMMAND>(start));
            break;
        }
        case MATCH_STATE_FIGHT_START:
        case MATCH_STATE_DOWN_RESUME:
            mHud.flashCountdown = 8.0f;
            break;
        default:
            break;
    }
    // A rollback debug error blinks the screen red.
    if (ShellRollbackHooks::Get().TakeGGPODebugError()) {
        mHud.flashCountdown = -8.0f;
    }
    UpdateInputDisplays();
    if (mFightType == FIGHT_TYPE_PRACTICE) {
        const ZSprite* dummy = GetPlayerByNum(3);
        if (dummy != nullptr) {
            if (dummy->mComboHits > 0 || dummy->Slot(BLOCKTYPE) != 0.0f) {
                mTrainingOverlays.mDummyHitCounter = 25;
            }
            if (!mPaused && advance && dummy->mSuperFlashFrozenMask == 0) {
                mTrainingOverlays.mDummyHitCounter =
                    std::max(mTrainingOverlays.mDummyHitCounter - 1, 0);
                if (mTrainingOverlays.mDummyFrameCounter > 0 && dummy->Slot(HITPAUSE) == 0.0f) {
                    ++mTrainingOverlays.mDummyFrameCounter;
                }
            }
            if (dummy->Slot(INFINITEFOUND) == 0.0f) {
                mTrainingOverlays.mInfiniteComboCounter = 0;
            } else if (mTrainingOverlays.mInfiniteComboCounter <= 0) {
                mTrainingOverlays.mInfiniteComboCounter = dummy->mComboHits;
            }
        }
    }
}

Rect<float> Scene::FightViewRect() const {
    // The fight camera's view once it has framed the fight, else the render camera's.
    if (mFightCamera.mMainRect.x1 > mFightCamera.mMainRect.x0 &&
        mFightCamera.mMainRect.y1 > mFightCamera.mMainRect.y0) {
        return mFightCamera.mMainRect;
    }
    Rect<float> r;
    if (mCameras[0]) {
        const Rect<float>& v = mCameras[0]->lookAtRect;
        r.x0 = std::min(v.x0, v.x1);
        r.x1 = std::max(v.x0, v.x1);
        r.y0 = std::min(v.y0, v.y1);
        r.y1 = std::max(v.y0, v.y1);
    }
    return r;
}

void Scene::HUD_Render() {
    if (mHud.displayType == 0) {
        mUI.SendMsg(MakeUIMessage<UIMSG_WIN_DISPLAY>());
        UIHudHooks::Get().RenderLifeBarBits(mHud);
    }
    Color32BGRA flash;
    if (HUDFlashStep(&mHud.flashCountdown, &mHud.flashPhase, &flash)) {
        DebugDraw::DrawScreenRectFromTop(0.0f, 1.0f, 0.0f, 1.0f, flash);
    }

    const bool barsWanted =
        ShellSceneHooks::Get().DisplayOnlinePerformanceBorder() ||
        (mSceneState == SCENE_FIGHT && mFight.mMatchState <= MATCH_STATE_READY_START);
    if (IsOnlineFightType(mFightType) && barsWanted && !IsOnlineSpectating()) {
        for (const ScreenBox& box :
             ConnectionBarBoxes(theRCS2.IsUsingBadNetworking(), theRCS2.IsUsingP2PPacketRelay())) {
            DebugDraw::DrawScreenRectFromTop(box.x0, box.x1, box.y0, box.y1, box.colour);
        }
    }

    if (mShowMeController.IsRunning() && mShowMeController.WantFreezeSimulation()) {
        if (const std::string* text = mShowMeController.GetCurrentFreezeText()) {
            DebugDraw::PrintDropShadow(text->c_str(), 100, 350, Color32BGRA::FromArgb(0xff00ff00),
                                       1, 2);
        }
    }

    const float s = mSpeedLineStrength;
    const float k = mSpeedLineKOTimer;
    if (s > 0.0f || k > 0.0f) {
        ZRNG rng(static_cast<uint32_t>(static_cast<int32_t>(k > 0.0f ? k : mSpeedLineSeed)));
        const bool ko = k > 0.0f;
        const float w = ko ? 9.0f : 4.0f;
        const int alpha = ko ? static_cast<int>(255.0f * std::min(k / 15.0f, 1.0f) * 0.7254902f)
                             : static_cast<int>(255.0f * std::min(std::max(s, 0.0f), 1.0f));
        float xo = 0.0f;
        const ZSprite* p1 = GetPlayerByNum(0);
        const ZSprite* p2 = GetPlayerByNum(3);
        const Rect<float> view = FightViewRect();
        if (p1 != nullptr && p2 != nullptr && view.x1 > view.x0) {
            const float mid = (p1->getPosition().x + p2->getPosition().x) * 0.5f;
            xo = ((mid - view.x0) / (view.x1 - view.x0) - 0.5f) * 0.4f;
        }
        static const Color32BGRA kKOColours[3] = {Color32BGRA(70, 17, 14, 255),
                                                  Color32BGRA(247, 247, 247, 255),
                                                  Color32BGRA(235, 235, 147, 255)};
        for (int line = 0; line < 40; ++line) {
            const float theta = rng.FRange(0.0f, 360.0f) * 3.14159265f / 180.0f;
            const float r = ko ? rng.FRange(0.4f, 0.8f) : rng.FRange(0.55f, 0.9f);
            Color32BGRA c(255, 255, 255, 255);
            if (ko) {
                c = kKOColours[rng.IRange(0, 6) % 3];
            }
            const float dx = w / kScreenW * std::cos(theta + 1.5707963f);
            const float dy = w / kScreenH * std::sin(theta + 1.5707963f);
            const auto at = [&](float rho, float f) {
                return ScreenPoint((rho * std::cos(theta) + f * dx) * 0.5f + 0.5f + xo,
                                   (rho * std::sin(theta) + f * dy) * 0.5f + 0.5f);
            };
            Color32BGRA clear = c;
            clear.a = 0;
            Color32BGRA solid = c;
            solid.a = static_cast<uint8_t>(alpha);
            if (!ko) {
                DebugDraw::DrawScreenRect(at(r, 1.0f), at(2.5f, 1.0f), at(r, -1.0f),
                                          at(2.5f, -1.0f), clear, solid, clear, solid);
            } else {
                DebugDraw::DrawScreenRect(at(r, 0.0f), at(r + 0.4f, 0.5f), at(r, 0.0f),
                                          at(r + 0.4f, -0.5f), clear, solid, clear, solid);
                DebugDraw::DrawScreenRect(at(r + 0.4f, 0.5f), at(2.5f, 1.0f), at(r + 0.4f, -0.5f),
                                          at(2.5f, -1.0f), solid);
            }
        }
    }

    RenderTrainingOverlays();
    TypingOfTheVants::GetInstance()->Render();

    const Color32BGRA black = Color32BGRA::FromArgb(0xff000000);
    const Color32BGRA dim = Color32BGRA::FromArgb(0x3f000000);
    const bool matchGoesOn =
        mFight.mRoundsWon[0] < mRoundsToWin && mFight.mRoundsWon[1] < mRoundsToWin;
    if (mFight.mMatchState == MATCH_STATE_INTRO) {
        const float m = (mFight.mMatchStateFrames - 3.0f) / 47.0f;
        float volume;
        if (m < 0.0f) {
            DebugDraw::DrawScreenFade(1.0f, black, 1);
            volume = mFight.mMusicStarted ? 0.5f : 0.0f;
        } else if (m > 1.0f) {
            DebugDraw::DrawScreenFade(0.0f, black, 1);
            volume = 1.0f;
        } else {
            DebugDraw::DrawScreenFade(1.0f - m, black, 1);
            volume = mFight.mMusicStarted ? 1.0f - (1.0f - m) * 0.5f : m;
            volume = std::min(std::max(volume, 0.0f), 1.0f);
        }
        SoundEffect::SetMusicVolume(volume);
        Effect(FX_FIGHT_FADE) = 0.0f;
    } else if (mFight.mMatchState == MATCH_STATE_ABORTED) {
        const int length = MATCH_STATE_LENGTHS[MATCH_STATE_ABORTED];
        const float h = length > 0
                            ? std::min(mFight.mMatchStateFrames / static_cast<float>(length), 1.0f)
                            : 1.0f;
        if (h > 0.0f) {
            const bool wipe = matchGoesOn && mUI.IsUnspoolIdle() &&
                              mFight.mForcedRoundResult != ROUND_RESULT_DISCONNECT;
            DebugDraw::DrawScreenFade(h, wipe ? black : dim, wipe ? 0 : 1);
        }
    } else if (mFight.mMatchState == MATCH_STATE_FINISHED &&
               (mSceneState == SCENE_FIGHT || mStateJustEntered)) {
        DebugDraw::DrawScreenFade(1.0f, matchGoesOn ? black : dim, matchGoesOn ? 0 : 1);
    }
}

std::vector<Scene::ScreenBox> Scene::ConnectionBarBoxes(bool badNetworking, bool packetRelay) {
    const Color32BGRA black = Color32BGRA::FromArgb(0xff000000);
    std::vector<ScreenBox> boxes = {
        {0.44f, 0.48f, 0.03f, 0.12f, black},
        {0.48f, 0.52f, 0.03f, 0.17f, black},
        {0.52f, 0.56f, 0.03f, 0.22f, black},
    };
    // Shortest bar first; the relay is the worse news, so it wins over poor networking.
    const ScreenBox bars[3] = {{0.45f, 0.47f, 0.05f, 0.1f, black},
                               {0.49f, 0.51f, 0.05f, 0.15f, black},
                               {0.53f, 0.55f, 0.05f, 0.2f, black}};
    int filled = 3;
    Color32BGRA colour = Color32BGRA::FromArgb(0xcc00ff00);
    if (packetRelay) {
        filled = 1;
        colour = Color32BGRA::FromArgb(0xccff0000);
    } else if (badNetworking) {
        filled = 2;
        colour = Color32BGRA::FromArgb(0xccffff00);
    }
    for (int i = 0; i < filled; ++i) {
        boxes.push_back(bars[i]);
        boxes.back().colour = colour;
    }
    return boxes;
}

std::array<TrainingModeHelper, 2> Scene::MakeTrainingModeHelpers() {
    std::array<TrainingModeHelper, 2> helpers;
    helpers[0].SetStickPosition(64, 420, 1.0f);
    helpers[0].SetListPosition(1187, 650);
    helpers[1].SetStickPosition(1080, 420, 1.0f);
    helpers[1].SetListPosition(1187, 70);
    return helpers;
}

void Scene::SetTutorialInputDisplay(bool showList, bool showStick) {
    mTutorialShowList = showList;
    mTutorialShowStick = showStick;
    if (!showStick) {
        for (TrainingModeHelper& helper : mTrainingModeHelpers) {
            helper.ClearInputs();
            helper.ClearArrows();
        }
    }
}

void Scene::UpdateInputDisplays() {
    // Per side (P1, P2): scroll list, stick display.
    bool list[2] = {false, false};
    bool stick[2] = {false, false};
    if (mFightType == FIGHT_TYPE_TRIALS) {
        list[0] = mTutorialShowList;
        stick[0] = mTutorialShowStick;
    } else if (mFightType == FIGHT_TYPE_PRACTICE) {
        for (int side = 0; side < 2; ++side) {
            const int type = mTrainingModeOptions.inputDisplayType[side];
            list[side] = type == 1 || type == 3;
            stick[side] = type == 2 || type == 3;
        }
    } else if (!ShellReplayHooks::Get().AreReplaysEnabled() ||
               mFightType != FIGHT_TYPE_LOCAL_VERSUS || !mReplays.IsReplayPlayback()) {
        return;
    }
    if (mReplays.IsReplayPlayback() && mTrainingOverlays.mReplayOverlaySettings[1]) {
        list[0] = list[1] = stick[0] = stick[1] = true;
    }
    const ZSprite* points[2] = {GetPlayerByNum(0), GetPlayerByNum(3)};
    const bool skipped = IsCurrentFrameSkipped();
    for (int side = 0; side < 2; ++side) {
        if (list[side] && points[side] != nullptr) {
            mTrainingModeHelpers[static_cast<size_t>(side)].InputScrollList(
                points[side]->mInputHistory, skipped);
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (stick[side] && points[side] != nullptr) {
            mTrainingModeHelpers[static_cast<size_t>(side)].InputDisplay(
                points[side]->mInputHistory, skipped);
        }
    }
    if (!list[0] && !list[1] && !stick[0] && !stick[1]) {
        for (TrainingModeHelper& helper : mTrainingModeHelpers) {
            if (helper.IsListUsed()) {
                helper.ClearInputs();
                helper.ClearArrows();
            }
        }
    }
}
