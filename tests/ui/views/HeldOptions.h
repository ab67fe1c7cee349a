#pragma once
// The options family over option containers a test holds (null: that set has none), so what a
// screen reads and writes through the family lands where the test looks.

#include "system/OptionsContainer.h"
#include "ui/views/manager/OptionsQueries.h"

class HeldOptions final : public OptionsQueries {
public:
    explicit HeldOptions(OptionsContainer* game, OptionsContainer* buttons = nullptr,
                         OptionsContainer* video = nullptr)
        : mGame(game), mButtons(buttons), mVideo(video) {}

    OptionsContainer* GameOptions() override { return mGame; }
    OptionsContainer* ButtonConfig() override { return mButtons; }
    OptionsContainer* VideoSettings() override { return mVideo; }

private:
    OptionsContainer* mGame;
    OptionsContainer* mButtons;
    OptionsContainer* mVideo;
};
