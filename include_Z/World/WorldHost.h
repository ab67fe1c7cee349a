#pragma once
// What a stage asks of the scene and the shell while it loads: the current fight's special match
// conditions, the once-per-process alternate-music toggle's preconditions, and the sound steps
// of the music fade. The scene hands one to the stage through WorldSceneLinks and keeps it alive
// while the stage lives; a null host answers as a game with no fight: no conditions, the save
// data not ready, and the sound steps do nothing. Main thread only.

#include <array>
#include <string>

// The special match conditions as far as the stage uses them; -1 means "not given".
struct WorldMatchConditions {
    int forceReplace = -1;
    int overrideForceReplace = -1;
    bool continueMusic = false;
    // The two music names replace the stage's start and loop music.
    bool musicOverride = false;
    std::array<std::string, 2> musicNames;
};

class WorldHost {
public:
    // The fight's conditions into `out`; false (out untouched) when the fight has none.
    virtual bool GetMatchConditions(WorldMatchConditions* out) const;
    // The main save data has finished loading and the platform is ready to play.
    virtual bool SaveDataReady() const;
    // The typing mode's second hidden activation code has been entered.
    virtual bool AltMusicCodeEntered() const;
    // The UI sounds play at fraction v of the sound-effect volume setting.
    virtual void ScaleUISoundVolume(float v);
    virtual void StopUISounds();
    // The volume settings apply again at full strength.
    virtual void RestoreSoundVolumes();
    // Blocks the main thread (the fade's pace).
    virtual void SleepMilliseconds(int ms);

protected:
    ~WorldHost() = default;
};
