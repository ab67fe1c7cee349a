#pragma once
// The set-up of a character-select session from what the game answers the screen: the team
// slots to fill, the stage to choose, the match set-up and the save file (`select`), the fight
// type (`menus`) and the game options (`options`). The session is left without data (and shows
// nothing to choose) when the game has none. The families must outlive the session.

#include <functional>
#include <string>

#include "ui/views/CharSelectSession.h"

class CharSelectQueries;
class MenuQueries;
class OptionsQueries;

// `localise` gives the text of a localisation key; `seed` starts the session's random picks.
CharSelectSession::Setup CharSelectScreenSetup(
    CharSelectQueries& select, MenuQueries& menus, OptionsQueries& options,
    const std::function<std::string(const std::string&)>& localise, uint32_t seed);
