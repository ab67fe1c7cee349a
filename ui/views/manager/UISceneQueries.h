#pragma once
// All the screen families' answers in one object: what the game scene hands its UI manager
// (VantorelleUI::Init) and what a test that answers for several families at once derives from.
// Each family is its own interface (MenuQueries, CharSelectQueries, OptionsQueries, HudQueries,
// TocQueries, OnlineQueries, PlatformQueries); the manager hands each screen the families it
// uses. NoScene() answers as a game without a scene. Main thread only.

#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/HudQueries.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OnlineQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/TocQueries.h"

// The scene's enums (system/SceneEnums.h) read UISceneQueries::NAME here as Scene::NAME there.
class UISceneQueries : public MenuQueries,
                       public CharSelectQueries,
                       public OptionsQueries,
                       public HudQueries,
                       public TocQueries,
                       public OnlineQueries,
                       public PlatformQueries {
public:
    UISceneQueries() = default;

    // The answers of a game without a scene.
    static UISceneQueries& NoScene();

protected:
    ~UISceneQueries() = default;
};
