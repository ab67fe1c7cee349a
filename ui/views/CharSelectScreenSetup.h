#pragma once
// The set-up of a character-select session from what the screen's context answers of the game:
// the scene's selection data, stage list and options, the fight type and the online role. The
// session is left without data (and shows nothing to choose) when the game has none.

#include <functional>
#include <string>

#include "ui/views/CharSelectSession.h"

class UISceneQueries;

// `localise` gives the text of a localisation key; `seed` starts the session's random picks.
CharSelectSession::Setup CharSelectScreenSetup(
    UISceneQueries* game, const std::function<std::string(const std::string&)>& localise,
    uint32_t seed);
