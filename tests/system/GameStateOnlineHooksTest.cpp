// The game's answers to the lobby helpers over a scene of the sample content: character files
// from the scene's own character select (none for an index it does not have, since the index
// comes from another player's packet), the helpers' option codes reaching the named screen at
// the UI's next update, and the kick notice.
#include "system/GameStateOnlineHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "system/BetaUtil.h"
#include "system/BuildStrings.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/LobbyHelper_STEAM.h"
#include "system/Network/NetworkCommon.h"
#include "system/Network/ScoreboardManager_STEAM.h"
#include "tests/include_Z/Scene/HeadlessFight.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UIViewTable.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

// A screen named "Lobby" that keeps the lobby codes it is sent.
class LobbyCodes final : public UIHandler {
public:
    LobbyCodes(const UIScreenContext& context, std::vector<int>* codes)
        : UIHandler(context, nullptr), mCodes(codes) {
        mName = "Lobby";
    }
    void PassMsg(UIMessage message) override {
        if (const auto* update = UIMessageData<UILobbyUpdate>(message)) {
            mCodes->push_back(update->kind);
        }
    }

private:
    std::vector<int>* mCodes;
};

TEST(GameStateOnlineHooks, LobbyHelpersFindCharactersAndReachTheScreens) {
    HeadlessFight fight;
    Scene& scene = fight.scene;
    ASSERT_GT(scene.mCharSelect.GetNumCharacters(), 0);
    std::vector<int> codes;
    UIViewTable::Row row;
    row.create = [&codes](const UIScreenContext& context, Dodov::View*) {
        return std::unique_ptr<UIHandler>(std::make_unique<LobbyCodes>(context, &codes));
    };
    UIViewTable::Game().Register("Lobby", row);
    scene.mUI.AddView("Lobby");
    {
        GameStateOnlineHooks installed(&scene);
        LobbyHelperHooks& hooks = LobbyHelperHooks::Get();
        const int count = scene.mCharSelect.GetNumCharacters();
        EXPECT_EQ(hooks.GetCharacterFileFromCharacterIndex(0),
                  scene.mCharSelect.GetCharacterFileFromCharacterIndex(0));
        EXPECT_EQ(hooks.GetCharacterFileFromCharacterIndex(count - 1),
                  scene.mCharSelect.GetCharacterFileFromCharacterIndex(count - 1));
        for (const int index : {-1, count, 1 << 30}) {
            EXPECT_EQ(hooks.GetCharacterFileFromCharacterIndex(index), nullptr) << index;
        }
        // Sent from inside the platform's callbacks: the screen hears it at the next update.
        hooks.SendOptionCodeToView("Lobby", 27);
        hooks.SendOptionCodeToView("MainMenu_New", 32);
        EXPECT_TRUE(codes.empty());
        scene.mUI.Update(nullptr, true);
        EXPECT_EQ(codes, std::vector<int>{27});
        hooks.SetKickedFromLobby();
        EXPECT_TRUE(scene.mUI.IsKickedFromLobby());
    }
    // Without the game's installation nothing answers.
    EXPECT_EQ(LobbyHelperHooks::Get().GetCharacterFileFromCharacterIndex(0), nullptr);
    scene.mUI.DeinitViews();
    UIViewTable::Game().Clear();
}

}  // namespace

// Beta mode as the game has it: the lobby protocol text carries "-Beta" (so only beta builds
// meet) and a score post is dropped before it reaches the platform, with the post's success.
TEST(GameStateOnlineHooks, BetaModeMarksTheProtocolAndPostsNoScore) {
    HeadlessFight fight;
    GameStateOnlineHooks installed(&fight.scene);
    const bool before = BetaUtil::sBetaMode;
    const double mean = 27.0;
    const double deviation = 6.0;
    struct Case {
        bool beta;
        std::string protocol;
        int post;  // the result of a post on the rating board, with no platform session up
    };
    const Case cases[] = {
        {false, GetBuildString(false), NetworkCommon::NETWORK_RESULT_FAILED},
        {true, std::string(GetBuildString(true)) + "-Beta", NetworkCommon::NETWORK_RESULT_OK},
    };
    for (const Case& c : cases) {
        BetaUtil::sBetaMode = c.beta;
        EXPECT_EQ(GetMatchmakerProtocolName(), c.protocol) << c.beta;
        ScoreboardManager_STEAM boards;
        EXPECT_EQ(boards.PostScore(1, 2700, &mean, &deviation), c.post) << c.beta;
    }
    BetaUtil::sBetaMode = before;
}
