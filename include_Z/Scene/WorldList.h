#pragma once
// The scene's stage list and stage choice: the entries of "temp/worlds.ini", the chosen index
// (one past the last entry is the random slot), random picks that avoid the last two stages
// loaded, and the loaded stage itself. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include_Z/Fighter/WorldFighterHost.h"
#include "include_Z/World/World.h"
#include "render/StageLights.h"
#include "system/ZRNG.h"
#include "system/int_rect_struct.h"

class WorldList final {
public:
    struct WorldFileInfo {
        std::string name;
        std::string fileName;
        std::string pictureName;
        int selectCode = 0;
        // List index of the entry this one counts as; -1 for itself.
        int countsAs = -1;
        unsigned nameHash = 0;
        bool visited = false;
        bool excludeFromRandom = false;
        bool betaOnly = false;
    };

    WorldList();
    ~WorldList();
    WorldList(const WorldList&) = delete;
    WorldList& operator=(const WorldList&) = delete;

    void LoadWorldNames();
    // Unloads the current stage and loads the entry at the chosen index.
    void LoadWorld(bool bSkipFadeOut);
    void UnloadWorld();
    // Clamped to 0..n, n being the random slot.
    void SetWorldIndex(int i);
    int GetWorldIndex() const { return mWorldIndex; }
    int GetWorldListSize() const { return static_cast<int>(mWorldList.size()); }
    std::string GetWorldName(int i) const;
    unsigned GetCurrentWorldNameHash() const;
    bool CanViewWorld(int i) const;
    bool CanSelectWorld(int i) const;
    int CycleWorld(bool forward);
    // Null uses the list's own generator.
    void PickRandomWorld(ZRNG* rng, bool recordVisit);
    void SetRandomWorld(bool random) { mRandomWorld = random; }
    void SetWorldFromFileFlag(bool fromFile) { mWorldFromFile = fromFile; }
    bool GetWorldFromFileFlag() const { return mWorldFromFile; }
    // Whether beta mode is allowed and on; the shell tells the list.
    void SetBetaMode(bool on) { mBetaMode = on; }
    bool GetBetaMode() const { return mBetaMode; }
    // What each new stage is given of the scene (cameras, settings, fighters).
    void SetSceneLinks(const WorldSceneLinks& links) { mLinks = links; }

    std::vector<WorldFileInfo> mWorldList;
    int mWorldIndex = 0;
    int mLastLoadedWorldIndex = -1;
    int mPrevLoadedWorldIndex = -1;
    bool mRandomWorld = true;
    bool mWorldFromFile = false;
    std::unique_ptr<World> mWorld;
    // The fight objects' view of mWorld, installed while it is loaded.
    std::unique_ptr<WorldFighterHost> mFighterHost;
    std::optional<FighterWorldHost::Installation> mFighterHostInstalled;
    // The sprites' lights are mWorld's while it is loaded.
    std::optional<StageLights::Installation> mLightsInstalled;
    // {top, bottom, left, right}; a stage load sets it to the whole stage.
    int_rect_struct mScreenEdgeBox;

private:
    bool BetaAllows(const WorldFileInfo& entry) const { return !entry.betaOnly || mBetaMode; }

    bool mBetaMode = false;
    WorldSceneLinks mLinks;
    // Random picks away from the fight (menus): seeded from the process clock.
    ZRNG mOfflineRng;
};
