#pragma once
// Progression seed files ("ProgressionInit.txt"): signed text giving default values for progression
// keys of the main save data, as pairs "key = value" separated by whitespace. A seed value never
// replaces a value the player already has. Main thread only.

#include <string>

class ProgressionSeedStore;

// Checks the file's signature, then sets every seeded key whose stored value is empty and saves
// the store. True when the file verified, opened and was applied. The first malformed pair ends
// the reading; the pairs before it still apply.
bool InitializeProgressionUnlocks(const std::string& path, ProgressionSeedStore* store);
