#pragma once
// What a watched player's character select hands its lobby's spectators once the teams and the
// stage are settled: the whole 4 x 3 table of team slots and the stage index, sent through the
// social lobby helper to every spectator it lists. In the table each chosen character's voice
// is coded as the peer exchange codes it: 128 the default set, 129 the Japanese one (when the
// character has it and the player's option does not ask for the other), 130 the alternate set;
// values of 128 and above came from the peer already coded and go as they are. Main thread only.

#include <functional>
#include <string>

#include "system/Network/LobbyMessages.h"

class CharSelect;
class LobbyHelper;

namespace CharSelectForWatchers {

// Whether the character of list name `character` speaks with its Japanese voice set.
using JapaneseVoice = std::function<bool(const std::string& character)>;

// The spectators' copy of `select`'s team slots (character files left null: they never travel).
void Build(const CharSelect& select, const JapaneseVoice& japanese,
           LobbyCharSelectInfo (*table)[LobbyMessages::kMembersPerSide]);

// Builds the table and sends it with `stageIndex` when `helper` is enabled and lists at least
// one spectator; false when nothing was sent (no helper, not enabled, nobody watching).
bool Send(LobbyHelper* helper, const CharSelect& select, int stageIndex,
          const JapaneseVoice& japanese);

}  // namespace CharSelectForWatchers
