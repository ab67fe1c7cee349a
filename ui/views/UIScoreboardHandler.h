#pragma once
// The leaderboard screen's invisible controller ("Scoreboard"): shows the online loader (view
// "OnlineLoader" of "GenericLoader.gbs") while the platform works, runs ScoreboardSession over
// the online manager's leaderboard manager and hands the rows to the "LeaderboardDisplay" table
// above it; status and errors go to the "Global" overlay's staying banner. Main thread only.

#include <memory>

#include "ui/views/manager/UIHandler.h"

struct UIScoreboardPrivate;

class MenuQueries;
class ScoreboardSession;
class ScreenShell;

class UIScoreboardHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "GenericLoader.gbs";

    // `shell`: the start-up switches, raw input and beta switch the screen reads; `session`: the
    // leaderboards' session (null without an online manager: only the loader shows); `menus`: the
    // fight type the screen ends.
    UIScoreboardHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                        std::unique_ptr<ScoreboardSession> session, MenuQueries& menus);
    ~UIScoreboardHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;

    std::shared_ptr<UIScoreboardPrivate> mPrivate;
};
