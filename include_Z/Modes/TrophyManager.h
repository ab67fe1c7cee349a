#pragma once
// Facade over the achievement back end (TrophySystem_STEAM): every game-side caller goes through
// it. One exists while a scene lives (CreateInstance from the scene's constructor,
// DestroyInstance from its destructor; counted, for tests with several scenes); `instance`
// points at it. While `is_enabled` is false every
// operation does nothing and answers 0. Main thread only.

#include <memory>

class TrophySystem_STEAM;

class TrophyManager final {
public:
    TrophyManager();
    ~TrophyManager();
    TrophyManager(const TrophyManager&) = delete;
    TrophyManager& operator=(const TrophyManager&) = delete;

    int Setup();
    // Always 0: the stats request is made once and its answer comes as a callback.
    int Update();
    void UnlockTrophy(int id);
    void UpdateTrophy(int id, int current, int goal, bool force);
    int IncrementStat(const char* name);
    int Shutdown() { return 0; }
    TrophySystem_STEAM& Backend() { return *mBackend; }

    static void CreateInstance();
    static void DestroyInstance();

    static TrophyManager* instance;
    static bool is_enabled;

private:
    std::unique_ptr<TrophySystem_STEAM> mBackend;
};
