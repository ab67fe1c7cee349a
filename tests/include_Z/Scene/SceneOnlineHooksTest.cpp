#include "include_Z/Scene/SceneOnlineHooks.h"

#include <gtest/gtest.h>

#include "include_Z/Scene/Scene.h"
#include "system/GameOptions.h"
#include "system/Network/NetworkManager.h"

TEST(SceneOnlineHooks, AFoundMatchEndsInTheScenesOnlineCharacterSelect) {
    Scene scene;
    scene.mSceneState = Scene::SCENE_MAIN_MENU;
    SceneOnlineHooks hooks(&scene);
    NetworkManagerHooks::Installation install(&hooks);
    EXPECT_EQ(NetworkManagerHooks::Get().GameOptions(), &scene.mGameOptions);
    NetworkManager& net = scene.mNetworkManager;
    net.InitializeNetwork();
    // An unranked room's match counting down to its start.
    net.mCurrentTask = NetworkManager::TASK_CREATE_UNRANKED_ROOM;
    net.mCurrentStatus = NetworkManager::STATUS_WAITING_TO_START;
    for (int frame = 0; frame < 5; ++frame) {
        net.Update();
        EXPECT_EQ(scene.mSceneState, Scene::SCENE_MAIN_MENU) << frame;
    }
    net.Update();
    EXPECT_EQ(scene.mSceneState, Scene::SCENE_CHAR_SELECT);
    EXPECT_TRUE(scene.IsOnlineFight());
    EXPECT_EQ(net.GetCurrentTask(), NetworkManager::TASK_NONE);
}
