#pragma once
// The game's answers to the online services, installed by GameState::Init for the scene's life:
// the online manager's screens, scene and peer link (the scene's SceneOnlineHooks), the lobby
// helpers' scene state, kick notice, ban test, clipboard, character files (the scene's character
// select), option codes to the lobby's screens (delivered at the UI's next update) and avatar
// textures (the avatar list,
// which also serves the scene's avatar batches), the matchmaking manager's error sound, the
// shell's invite record, the peer link's sockets opened ahead of a match and the lobby-match task,
// and the peer link's view of the rollback session. Main thread only.

#include <memory>

class Scene;

class GameStateOnlineHooks final {
public:
    explicit GameStateOnlineHooks(Scene* scene);
    ~GameStateOnlineHooks();
    GameStateOnlineHooks(const GameStateOnlineHooks&) = delete;
    GameStateOnlineHooks& operator=(const GameStateOnlineHooks&) = delete;

private:
    struct Installed;
    std::unique_ptr<Installed> mInstalled;
};
