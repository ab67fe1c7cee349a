#pragma once
// The title screen's frame logic without its scene: the first frame applies both players' saved
// button configurations (whatever the input) and starts the prompt; from the next frame any
// input, or a pending invite, opens the main menu. In the bypass (no main menu, or an invite
// at start) the menu opens on the frame after the configurations are applied. Main thread only.

class TitlePrompt final {
public:
    enum class Step { kNone, kApplyConfigs, kOpenMenu };

    // `bypass`: the title loads no scene and goes straight on.
    explicit TitlePrompt(bool bypass) : mGoToMainMenu(bypass) {}

    Step Update(bool anyInput, bool invite);
    bool ConfigApplied() const { return mConfigApplied; }

private:
    bool mGoToMainMenu;
    bool mConfigApplied = false;
};
