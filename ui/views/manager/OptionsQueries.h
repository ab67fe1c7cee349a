#pragma once
// What the option screens ask of the game: the game options, button configuration and video
// settings containers, applying them (at once, all, or those that need no interaction),
// restoring the defaults, a video mode, the palette code, the practice training's settings and
// the practice pause menu's kept submenu stack, and key-driven reads, writes and saves of any of
// the three containers. This base answers as a game without a scene (no containers, nothing
// applied, restoring reports false); None() is that game. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class OptionsContainer;

class OptionsQueries {
public:
    OptionsQueries() = default;
    OptionsQueries(const OptionsQueries&) = delete;
    OptionsQueries& operator=(const OptionsQueries&) = delete;

    // The scene's game options, button configuration and video settings (null without a scene).
    virtual OptionsContainer* GameOptions();
    virtual OptionsContainer* ButtonConfig();
    virtual OptionsContainer* VideoSettings();
    // The appliers of the game options (without a scene they change nothing; restoring reports
    // false) and the check and request of a video mode (false, nothing changed, when the display
    // cannot take it or there is no scene). ApplyGameOptionNow: a value that takes effect as
    // soon as it changes (volumes, UI size, screen size).
    virtual void ApplyGameOptionNow(const std::string& key);
    virtual void ApplyAllGameOptions();
    virtual void ApplyNonInteractiveGameOptions();
    virtual bool RestoreDefaultOptions();
    virtual bool ApplyVideoSettings(int modeIndex, int windowedWidth, int windowedHeight);
    // The controller assignment screen's palette code was typed: colour palette 10 of every
    // character unlocks (nothing without a scene).
    virtual void UnlockPaletteCode();
    // Practice. The main menu's practice turns the practice training on (not the sparring of
    // another fight's pause menu) and applies the practice settings of the game options.
    // Applying them again answers the training display flag; PracticeTrainingRuns says whether
    // a pause menu's settings reach the fight: practice training on, no sparring, no trial.
    // Without a scene: nothing happens, false.
    virtual void BeginPracticeTraining();
    virtual bool ApplyTrainingModeOptions();
    virtual bool PracticeTrainingRuns() const;
    // The submenu stack (cursor, menu file) the practice pause menu keeps from one opening to
    // the next: Keep replaces what was kept, Take hands it out once and forgets it (empty when
    // nothing is kept). Without a scene nothing is kept.
    using SavedMenuStack = std::vector<std::pair<int32_t, std::string>>;
    virtual void KeepPauseMenuStack(const SavedMenuStack& stack);
    virtual SavedMenuStack TakePauseMenuStack();

    // The three sets of options above, for the key-driven helpers below.
    enum class OptionSet { Game, Buttons, Video };
    // The set's container: GameOptions(), ButtonConfig() or VideoSettings().
    OptionsContainer* Options(OptionSet set);

    // Over one set's container, by the keys' rules of system/GameOptions.h: a key's text
    // (`fallback` when the set has no container or no such entry) or number (-1 then), setting
    // one (nothing without the container), replacing a key's text when it is `expected` (whether
    // it was; false without the container), and writing the set to its own save file (false,
    // nothing written, without the container or when the save file refused it).
    std::string OptionText(OptionSet set, const std::string& key, const std::string& fallback);
    int32_t OptionNumber(OptionSet set, const std::string& key);
    void SetOption(OptionSet set, const std::string& key, const std::string& text);
    bool CheckAndResetOption(OptionSet set, const std::string& key, const std::string& expected,
                             const std::string& replacement);
    bool SaveOptions(OptionSet set);
    // The same over the game options, the set most screens use.
    std::string GameOptionText(const std::string& key, const std::string& fallback);
    void SetGameOption(const std::string& key, const std::string& text);
    bool CheckAndResetGameOption(const std::string& key, const std::string& expected,
                                 const std::string& replacement);
    bool SaveGameOptions();

    // The answers of a game without a scene.
    static OptionsQueries& None();

protected:
    ~OptionsQueries() = default;
};
