#pragma once
// All the screen families' answers in one object, for a test whose one double answers several
// families (VantorelleUI::Init(UISceneQueries*) hands each family to it). The game never uses
// it: each family (MenuQueries, CharSelectQueries, OptionsQueries, HudQueries, TocQueries,
// OnlineQueries, PlatformQueries) is answered by the scene component that owns its data, and
// the manager hands each screen the families its constructor names. Main thread only.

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

protected:
    ~UISceneQueries() = default;
};
