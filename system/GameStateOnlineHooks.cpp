/*
 * Connects the online services to the game through small adapter objects, each forwarding a
 * service's calls to the scene, the shell helpers, the remote character select or the rollback
 * session. One Installed object owns the adapters together with their installations, so creating a
 * GameStateOnlineHooks puts them all in place and destroying it takes them all down. The scene is
 * held by plain pointer and must outlive the hooks.
 */
#include "system/GameStateOnlineHooks.h"

#include "Libraries/ggpo/src/source/ggpo.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneOnlineHooks.h"
#include "system/BetaUtil.h"
#include "system/ClipboardOutput.h"
#include "system/GameState.h"
#include "system/GameStateGGPO.h"
#include "system/Network/LobbyHelperHooks.h"
#include "system/Network/MatchmakingHooks.h"
#include "system/SystemHelper.h"
#include "ui/views/UIAvatar.h"
#include "ui/views/manager/RemoteCharSelect2.h"
#include "ui/views/manager/ScreenPictures.h"
#include "ui/views/manager/UIMessageData.h"

namespace {

class GameLobbyHooks final : public LobbyHelperHooks {
public:
    explicit GameLobbyHooks(Scene* scene) : mScene(scene) {}
    int GetSceneState() override { return mScene->mSceneState; }
    // Deferred: the helper reports from inside the platform's callback pump, and the screens
    // answer through the helper again.
    void SendOptionCodeToView(const char* view, int optionCode) override {
        mScene->mUI.DeferredMsgToView<UIMSG_LOBBY_UPDATE>(view, UILobbyUpdate{optionCode, 0},
                                                          false);
    }
    const void* GetCharacterFileFromCharacterIndex(int index) override {
        return mScene->mCharSelect.GetCharacterFileFromCharacterIndex(index);
    }
    void SetKickedFromLobby() override { mScene->mUI.SetKickedFromLobby(true); }
    bool IsBannedFromOnline() override { return theSystemHelper.IsBannedFromOnline(); }
    // Both are needed: beta mode being set does not count while the beta is not allowed.
    bool IsBetaProtocol() override { return BetaUtil::IsBetaAllowed() && BetaUtil::sBetaMode; }
    bool CopyTextToClipboard(const char* text) override {
        ::CopyTextToClipboard(text, true);
        return true;
    }
    int SetAvatarFromSteam(int handle) override {
        // Zero and negative results are both reported as 0, so a caller has one value to test for
        // no avatar.
        const int id = UIAvatar::SetAvatarFromPlatform(mScene->mPlatform, handle);
        return id > 0 ? id : 0;
    }

private:
    Scene* mScene;
};

class GameMatchmakingHooks final : public MatchmakingHooks {
public:
    explicit GameMatchmakingHooks(Scene* scene) : mScene(scene) {}
    void PlayMenuErrorSFX() override { GameState::PlayMenuErrorSFX(); }
    void SetInvite(uint64_t lobby) override { theSystemHelper.SetInvite(lobby); }
    uint64_t GetInviteLobby() override { return theSystemHelper.mInviteLobby; }
    void PreconnectOpponent(uint64_t opponent) override {
        theRCS2.CreateSteamSockets(CSteamID(opponent));
    }
    void SetupUnrankedLobbyConnectionInformation() override {
        mScene->mNetworkManager.SetupUnrankedLobbyConnectionInformation();
    }

private:
    Scene* mScene;
};

// Reads GameState::ggpo on every call and keeps no copy, so it follows sessions being closed and
// started again. The mode calls pass the pointer on as it is; Exists lets a caller ask first.
class GameRollbackSession final : public RemoteCharSelect2::RollbackSession {
public:
    bool Exists() override { return GameState::ggpo != nullptr; }
    void SetP2PConnectionMode(bool on) override {
        ggpo_set_p2p_connection_mode(GameState::ggpo, on);
    }
    bool IsUsingP2PConnectionMode() override {
        return ggpo_is_using_p2p_connection_mode(GameState::ggpo);
    }
};

const Texture* AvatarPicture(int id) {
    return UIAvatar::GetAvatarTexByID(id);
}

}  // namespace

// Member order matters. Members are built in the order of declaration and destroyed in reverse, so
// every adapter exists before the installation that points to it and is still alive when that
// installation is undone. Keep a new adapter above its installation.
struct GameStateOnlineHooks::Installed {
    explicit Installed(Scene* scene)
        : online(scene),
          lobby(scene),
          matchmaking(scene),
          onlineInstall(&online),
          lobbyInstall(&lobby),
          matchmakingInstall(&matchmaking),
          sessionInstall(&session),
          avatarsInstall(&avatars) {}

    SceneOnlineHooks online;
    GameLobbyHooks lobby;
    GameMatchmakingHooks matchmaking;
    GameRollbackSession session;
    NetworkManagerHooks::Installation onlineInstall;
    LobbyHelperHooks::Installation lobbyInstall;
    MatchmakingHooks::Installation matchmakingInstall;
    RemoteCharSelect2::RollbackSession::Installation sessionInstall;
    // Declared ahead of avatarsInstall, which takes its address.
    AvatarPictures avatars{&AvatarPicture};
    AvatarPictures::Installation avatarsInstall;
};

GameStateOnlineHooks::GameStateOnlineHooks(Scene* scene)
    : mInstalled(std::make_unique<Installed>(scene)) {}

// Defined here because deleting through the unique_ptr needs the complete Installed type, which
// the header only declares.
GameStateOnlineHooks::~GameStateOnlineHooks() = default;
