/*
 * Turns the display's modes into two sorted resolution lists, adds their texts to the options
 * menus, picks the current choices and finally writes the player's picks to the settings
 * container. The calls run in that order: BuildLists, AddChoices, SeedChoices, then Store.
 * Position ties them together: a resolution row's choiceIndex is used directly as an index into
 * the matching list. The same lists, in the same order, must therefore reach the last three calls,
 * and the resolution rows must have no choices before AddChoices. Nothing is kept here between
 * calls.
 */
#include "ui/views/Options/VideoModeOptions.h"

#include <algorithm>
#include <cmath>

#include "system/OptionsContainer.h"
#include "ui/views/Options/PlayerMenuData.h"

namespace {

constexpr float kWide = 16.0f / 9.0f;

// A negative stored number counts as absent, so callers fall back just as they do for a missing
// key. *value is tested only after the read succeeded.
bool ReadPresent(const OptionsContainer& settings, const char* key, int32_t* value) {
    return settings.GetOptionInt(key, value) && *value >= 0;
}

}  // namespace

// The lists are not cleared first: entries the caller passes in stay, take part in the duplicate
// check and are sorted in with the new ones.
void VideoModeOptions::BuildLists(const std::vector<DisplayMode>& modes,
                                  std::vector<VideoResInfo>* windowed,
                                  std::vector<VideoResInfo>* fullscreen) {
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayMode& mode = modes[i];
        // The window height comes from the width alone; the mode's own height is ignored. Width
        // 1920 gives 1080 and is kept, while 1366 gives 768.375 and is skipped. Width 0 would give
        // a whole height of 0, hence the separate width test.
        const float height = static_cast<float>(mode.width) / kWide;
        if (mode.width > 0 && height == std::floor(height)) {
            const VideoResInfo entry(mode.width, static_cast<int32_t>(height), 60, false, -1);
            // The refresh rate is fixed at 60 for windowed entries, so 1920x1080 modes at 60 and
            // 144 Hz collapse into one entry here but stay two in the fullscreen list.
            if (std::find(windowed->begin(), windowed->end(), entry) == windowed->end()) {
                windowed->push_back(entry);
            }
        }
        // The mode index is the position in `modes`, so it still names the display mode after the
        // list is sorted. Equality ignores it: of two identical modes, the first one's index is
        // kept.
        const VideoResInfo entry(mode.width, mode.height, mode.refresh, true,
                                 static_cast<int32_t>(i));
        if (std::find(fullscreen->begin(), fullscreen->end(), entry) == fullscreen->end()) {
            fullscreen->push_back(entry);
        }
    }
    std::sort(windowed->begin(), windowed->end());
    std::sort(fullscreen->begin(), fullscreen->end());
}

void VideoModeOptions::AddChoices(const std::vector<VideoResInfo>& windowed,
                                  const std::vector<VideoResInfo>& fullscreen,
                                  std::vector<PlayerMenuData>* menus) {
    if (menus->empty()) {
        return;
    }
    int windowedIndex = -1;
    int fullscreenIndex = -1;
    // Row positions are looked up in the first menu only and reused for the others, so every menu
    // must hold the two resolution rows at the same positions. A row that isn't found keeps index
    // -1, which append skips.
    const std::vector<Option>& first = menus->front().Options;
    for (size_t i = 0; i < first.size() && (windowedIndex < 0 || fullscreenIndex < 0); ++i) {
        if (first[i].keyword == "OPT_STR_WINDOWED_VIDEO_RESOLUTION") {
            windowedIndex = static_cast<int>(i);
        } else if (first[i].keyword == "OPT_STR_VIDEO_RESOLUTION") {
            fullscreenIndex = static_cast<int>(i);
        }
    }
    for (PlayerMenuData& menu : *menus) {
        auto append = [&](int index, const std::vector<VideoResInfo>& list) {
            if (index < 0 || static_cast<size_t>(index) >= menu.Options.size()) {
                return;
            }
            for (const VideoResInfo& entry : list) {
                menu.Options[static_cast<size_t>(index)].choices.push_back(entry.text);
            }
        };
        append(windowedIndex, windowed);
        append(fullscreenIndex, fullscreen);
    }
}

void VideoModeOptions::SeedChoices(const std::vector<VideoResInfo>& windowed,
                                   const std::vector<VideoResInfo>& fullscreen,
                                   const CurrentMode& current,
                                   const OptionsContainer& videoSettings,
                                   std::vector<PlayerMenuData>* menus) {
    auto firstWhere = [](const std::vector<VideoResInfo>& list, auto&& match) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (match(list[i])) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    };
    // The row for the kind of mode in use is seeded from the live display state and the other row
    // from the stored settings, since the live state says nothing about the resolution last chosen
    // for the other kind.
    const bool windowedNow = current.screenMode == 0;
    for (PlayerMenuData& menu : *menus) {
        for (Option& option : menu.Options) {
            if (option.keyword == "OPT_INT_VIDEO_SCREEN_MODE") {
                option.choiceIndex = current.screenMode;
            } else if (option.keyword == "OPT_STR_VIDEO_RESOLUTION") {
                int32_t found = -1;
                std::string text;
                int32_t w = 0, h = 0, hz = 0;
                if (!windowedNow) {
                    found = firstWhere(fullscreen, [&](const VideoResInfo& e) {
                        return e.modeIndex == current.modeIndex;
                    });
                } else if (videoSettings.GetOptionString("OPT_STR_VIDEO_RESOLUTION", &text)) {
                    // Stored text takes precedence over the stored numbers. If the text is present
                    // but matches no entry, the numbers are not tried and the row falls back to
                    // choice 0.
                    found = firstWhere(fullscreen,
                                       [&](const VideoResInfo& e) { return e.text == text; });
                } else if (ReadPresent(videoSettings, "OPT_INT_VIDEO_FULLSCREEN_WIDTH", &w) &&
                           ReadPresent(videoSettings, "OPT_INT_VIDEO_FULLSCREEN_HEIGHT", &h) &&
                           ReadPresent(videoSettings, "OPT_INT_VIDEO_FULLSCREEN_REFRESH", &hz)) {
                    found = firstWhere(fullscreen, [&](const VideoResInfo& e) {
                        return e.width == w && e.height == h && e.refresh == hz;
                    });
                }
                // No match becomes choice 0, the smallest resolution in the sorted list. With an
                // empty list the index is still 0, and Store's range check then rejects it.
                option.choiceIndex = std::max(found, 0);
            } else if (option.keyword == "OPT_STR_WINDOWED_VIDEO_RESOLUTION") {
                int32_t found = -1;
                std::string text;
                int32_t w = 0, h = 0;
                if (windowedNow) {
                    for (size_t i = 0; i < windowed.size(); ++i) {
                        if (static_cast<float>(windowed[i].width) == current.width &&
                            static_cast<float>(windowed[i].height) == current.height) {
                            found = static_cast<int32_t>(i);
                        }
                    }
                } else if (videoSettings.GetOptionString("OPT_STR_WINDOWED_VIDEO_RESOLUTION",
                                                         &text)) {
                    found =
                        firstWhere(windowed, [&](const VideoResInfo& e) { return e.text == text; });
                } else if (ReadPresent(videoSettings, "OPT_INT_VIDEO_WINDOWED_WIDTH", &w) &&
                           ReadPresent(videoSettings, "OPT_INT_VIDEO_WINDOWED_HEIGHT", &h)) {
                    found = firstWhere(windowed, [&](const VideoResInfo& e) {
                        return e.width == w && e.height == h;
                    });
                }
                option.choiceIndex = std::max(found, 0);
            } else if (option.keyword == "OPT_STR_USE_2D_BACKGROUNDS") {
                std::string stored;
                const bool present =
                    videoSettings.GetOptionString("OPT_STR_USE_2D_BACKGROUNDS", &stored);
                auto at = [&](const std::string& wanted) {
                    const auto it = std::find(option.choices.begin(), option.choices.end(), wanted);
                    return it == option.choices.end()
                               ? -1
                               : static_cast<int32_t>(it - option.choices.begin());
                };
                int32_t index = present ? at(stored) : -1;
                // A missing setting and a stored text that the row doesn't offer are treated
                // alike. If "3D" isn't offered either, choiceIndex keeps its earlier value.
                if (index < 0) {
                    index = at("3D");
                }
                if (index >= 0) {
                    option.choiceIndex = index;
                }
            }
        }
    }
}

VideoModeOptions::Applied VideoModeOptions::Store(const PlayerMenuData& menu,
                                                  const std::vector<VideoResInfo>& windowed,
                                                  const std::vector<VideoResInfo>& fullscreen,
                                                  OptionsContainer* videoSettings) {
    Applied applied;
    // Null for an index outside the list makes the loop below skip the derived keys and leave the
    // matching Applied fields at -1.
    auto entryAt = [](const std::vector<VideoResInfo>& list, int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < list.size()
                   ? &list[static_cast<size_t>(index)]
                   : nullptr;
    };
    for (const Option& option : menu.Options) {
        if (!option.IsChoiceRow()) {
            continue;
        }
        // OPT_INT rows store the choice's position, other rows its text. The position goes through
        // text because set_videooption takes strings and converts them back.
        const bool integer = option.keyword.find("OPT_INT") != std::string::npos;
        set_videooption(videoSettings, option.keyword,
                        integer ? std::to_string(option.choiceIndex) : option.CurrentChoice());
        if (option.keyword == "OPT_STR_WINDOWED_VIDEO_RESOLUTION") {
            if (const VideoResInfo* entry = entryAt(windowed, option.choiceIndex)) {
                set_videooption(videoSettings, "OPT_INT_VIDEO_WINDOWED_WIDTH",
                                std::to_string(entry->width));
                set_videooption(videoSettings, "OPT_INT_VIDEO_WINDOWED_HEIGHT",
                                std::to_string(entry->height));
                applied.windowedWidth = entry->width;
                applied.windowedHeight = entry->height;
            }
        } else if (option.keyword == "OPT_STR_VIDEO_RESOLUTION") {
            if (const VideoResInfo* entry = entryAt(fullscreen, option.choiceIndex)) {
                // The chosen text carries neither refresh rate nor mode index, so numeric keys are
                // written beside it. Picking 1920x1080 at 144 Hz with mode index 7 stores 7, 1080,
                // 1920 and 144 and returns modeIndex 7.
                set_videooption(videoSettings, "OPT_INT_VIDEO_SCREEN_MODE_INDEX",
                                std::to_string(entry->modeIndex));
                set_videooption(videoSettings, "OPT_INT_VIDEO_FULLSCREEN_HEIGHT",
                                std::to_string(entry->height));
                set_videooption(videoSettings, "OPT_INT_VIDEO_FULLSCREEN_WIDTH",
                                std::to_string(entry->width));
                set_videooption(videoSettings, "OPT_INT_VIDEO_FULLSCREEN_REFRESH",
                                std::to_string(entry->refresh));
                applied.modeIndex = entry->modeIndex;
            }
        }
    }
    return applied;
}

void set_videooption(OptionsContainer* videoSettings, const std::string& key,
                     const std::string& value) {
    // An empty container takes no values at all, yet Store still fills Applied, because that
    // result comes from the lists and not from the container.
    if (videoSettings->EntryCount() == 0) {
        return;
    }
    if (key.find("OPT_INT") != std::string::npos) {
        videoSettings->SetOptionInt(key, OptionsContainer::TextToInt(value));
    } else if (key.find("OPT_STR") != std::string::npos) {
        videoSettings->SetOptionString(key, value);
    }
}
