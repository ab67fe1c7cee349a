#pragma once
// The game scene's answers to the UI manager's scene seam (ui/views/UISceneQueries.h), read from
// the scene the manager holds. Installed by RegisterVantorelleScreens. Main thread only.
// TODO: least form: the scene keeps no pending-invitation flag yet (answers false) and the
// online services have no task to shut down (the request is only logged); both come with the
// scene's and the online services' own work.

#include "ui/views/UISceneQueries.h"

class GameSceneUIQueries final : public UISceneQueries {
public:
    int SceneState(const Scene* scene) override;
    void SetSceneState(Scene* scene, int state, bool entered) override;
    int FightType(const Scene* scene) override;
    bool HasInvite(const Scene* scene) override;
    void SetShutdownRequest(Scene* scene, bool shutDown, int reason, bool flag) override;
};
