#pragma once
// The leaderboard table ("LeaderboardDisplay" of "Leaderboard.gbs") over the leaderboard screen:
// twelve rows of rank, player and wins with the player's own row marked, Up/Down through the
// rows and on to the next or previous page, Start through the filters, Back or Select to leave.
// It asks "Scoreboard" for pages and keeps it updating (only the top screen is updated).
// LeaderboardTable holds the logic. Main thread only.

#include <memory>

#include "ui/views/UIHandler.h"

struct UILeaderboardDisplayPrivate;

class UILeaderboardDisplayHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "Leaderboard.gbs";

    UILeaderboardDisplayHandler(const UIScreenContext& context, Dodov::View* view);
    ~UILeaderboardDisplayHandler() override;

    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

private:
    void DoInit(Dodov::Scene* scene);
    void Show();

    std::shared_ptr<UILeaderboardDisplayPrivate> mPrivate;
};
