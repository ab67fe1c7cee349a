/*
 * Reads the stage table from temp/worlds.ini, keeps the current choice and owns the one loaded
 * stage. Stages are addressed by their index in that table, and the index equal to its size is the
 * random slot. LoadWorld turns that slot into a real stage through PickRandomWorld, builds the
 * stage and installs its lights and fighter host; UnloadWorld takes them down in reverse. The last
 * two different stages loaded are remembered so that random picks can avoid them.
 */
#include "include_Z/Scene/WorldList.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "include_Z/Modes/AchieveTrophyManager.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/SaveData.h"
#include "system/StringTokenizer.h"

#include "morvane/poison_clock.h"

namespace {

bool StartsWithNoCase(const char* text, const char* keyword, size_t length) {
    return strncasecmp(text, keyword, length) == 0;
}

// Indices 22 and 23 trade codes: the plain rule would give 29 and 30, here they get 30 and 29.
int SelectCodeFor(int index) {
    if (index == 22) {
        return 30;
    }
    if (index == 23) {
        return 29;
    }
    return index + 7;
}

// Stage names and file names are words: letters, digits, '_', '-' and '.', and a file name
// never climbs out of the stage folder. Anything else is a damaged line.
bool IsStageWord(const std::string& word) {
    if (word.empty() || word.find("..") != std::string::npos) {
        return false;
    }
    return std::all_of(word.begin(), word.end(), [](char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        return std::isalnum(u) || c == '_' || c == '-' || c == '.';
    });
}

}  // namespace

WorldList::WorldList() = default;

WorldList::~WorldList() {
    UnloadWorld();
}

void WorldList::LoadWorldNames() {
    // The remembered indices point into the old table, so they are dropped along with it.
    mLastLoadedWorldIndex = -1;
    mPrevLoadedWorldIndex = -1;
    mWorldList.clear();
    gLogManager.Log("Reading worlds.ini\n");
    const std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader("temp/worlds.ini");
    int lineNumber = 0;
    while (const char* line = read_line(reader)) {
        ++lineNumber;
        StringTokenizer tokens(line, nullptr);
        WorldFileInfo entry;
        entry.name = tokens.NextToken();
        entry.fileName = tokens.NextToken();
        // Blank lines and lines with a name alone end here without a log entry.
        if (entry.fileName.empty()) {
            continue;
        }
        if (!IsStageWord(entry.name) || !IsStageWord(entry.fileName)) {
            gLogManager.Log(
                "temp/worlds.ini line %d: the stage name or file name holds characters no stage "
                "name has; the line is left out\n",
                lineNumber);
            continue;
        }
        entry.nameHash = DJB2Hash(entry.name.c_str(), 5381u);
        while (tokens.HasMoreTokens()) {
            const char* option = tokens.NextToken();
            // Only the first 8 or 10 characters are compared, without regard to case, so longer
            // spellings of an option match too.
            if (StartsWithNoCase(option, "CountsAs", 8)) {
                const std::string other = tokens.NextToken();
                // The entry itself is not in the list yet, so CountsAs can only refer to a stage
                // from an earlier line. An unmatched name leaves countsAs as it was.
                for (size_t i = 0; i < mWorldList.size(); ++i) {
                    if (strcasecmp(mWorldList[i].name.c_str(), other.c_str()) == 0) {
                        entry.countsAs = static_cast<int>(i);
                        break;
                    }
                }
            } else if (StartsWithNoCase(option, "BetaOnly", 8)) {
                entry.betaOnly = true;
            } else if (StartsWithNoCase(option, "NotConsole", 10)) {
                // Accepted for the data's sake; this platform is no console.
            } else if (StartsWithNoCase(option, "ExcludeFro", 10)) {
                entry.excludeFromRandom = true;
            } else {
                // Any word that is no known option is taken as the picture name; with several, the
                // last one stays.
                entry.pictureName = option;
            }
        }
        // The size before the push is this entry's index. Skipped lines use up no index, so they
        // don't shift the codes.
        entry.selectCode = SelectCodeFor(static_cast<int>(mWorldList.size()));
        const std::string& countsAsName =
            entry.countsAs >= 0 ? mWorldList[static_cast<size_t>(entry.countsAs)].name : entry.name;
        gLogManager.Log("Found world %s / %s / %s / counts as (%s) / excluded from random: %s\n",
                        entry.name.c_str(), entry.fileName.c_str(), entry.pictureName.c_str(),
                        countsAsName.c_str(), entry.excludeFromRandom ? "Y" : "N");
        mWorldList.push_back(entry);
    }
    gLogManager.Log("Found %d worlds!\n", GetWorldListSize());
    mRandomWorld = true;
    mWorldIndex = 0;
}

void WorldList::LoadWorld(bool bSkipFadeOut) {
    UnloadWorld();
    if (mWorldIndex == GetWorldListSize()) {
        // The random slot names no stage of its own: it stands for a pick made now.
        PickRandomWorld(nullptr, false);
    }
    // Still reached after a random pick when the table is empty: the pick sets index 0, which is
    // outside a list of size 0.
    if (mWorldIndex < 0 || mWorldIndex >= GetWorldListSize()) {
        gLogManager.Log("No world to load at index %d\n", mWorldIndex);
        return;
    }
    const WorldFileInfo& entry = mWorldList[static_cast<size_t>(mWorldIndex)];
    gLogManager.Log("Loading world %s (%s)...", entry.name.c_str(), entry.fileName.c_str());
    mWorld = std::make_unique<World>(mLinks);
    mWorld->LoadWorld(entry.fileName, bSkipFadeOut);
    // The stage size is known only once the stage has loaded, so the edges are set after that.
    mScreenEdgeBox.top = mWorld->mStageSize.y;
    mScreenEdgeBox.bottom = 0;
    mScreenEdgeBox.left = 0;
    mScreenEdgeBox.right = mWorld->mStageSize.x;
    mLightsInstalled.emplace(&mWorld->GetStageLights());
    mFighterHost = std::make_unique<WorldFighterHost>(*mWorld);
    mFighterHostInstalled.emplace(mFighterHost.get());
    // Reloading the same stage leaves the history alone; otherwise both entries would name one
    // stage and the one before it would be forgotten.
    if (mLastLoadedWorldIndex != mWorldIndex) {
        mPrevLoadedWorldIndex = mLastLoadedWorldIndex;
        mLastLoadedWorldIndex = mWorldIndex;
    }
}

// Can be called with no stage loaded. The chosen index and the load history survive it.
void WorldList::UnloadWorld() {
    gLogManager.Log("Unloading world!\n");
    if (mWorld) {
        SoundEffect::UnloadMusic();
        // The fight objects forget the stage before it goes.
        mFighterHostInstalled.reset();
        mFighterHost.reset();
        mLightsInstalled.reset();
        mWorld.reset();
    }
    gLogManager.Log("Unloading world : DONE\n");
}

void WorldList::SetWorldIndex(int i) {
    // The upper bound is the size itself, not size - 1, to admit the random slot: with 10 stages,
    // 15 becomes 10 and -3 becomes 0.
    mWorldIndex = std::min(std::max(i, 0), GetWorldListSize());
}

std::string WorldList::GetWorldName(int i) const {
    if (i < 0 || i >= GetWorldListSize()) {
        return std::string();
    }
    return mWorldList[static_cast<size_t>(i)].name;
}

unsigned WorldList::GetCurrentWorldNameHash() const {
    if (mWorldIndex < 0 || mWorldIndex >= GetWorldListSize()) {
        return 0;
    }
    return mWorldList[static_cast<size_t>(mWorldIndex)].nameHash;
}

bool WorldList::CanViewWorld(int i) const {
    const int n = GetWorldListSize();
    if (i < 0 || i > n) {
        return false;
    }
    return i == n || BetaAllows(mWorldList[static_cast<size_t>(i)]);
}

bool WorldList::CanSelectWorld(int i) const {
    const int n = GetWorldListSize();
    if (i < 0 || i > n) {
        return false;
    }
    if (i == n) {
        return theSaveData.Get("") == "U";
    }
    const WorldFileInfo& entry = mWorldList[static_cast<size_t>(i)];
    return BetaAllows(entry) && theSaveData.Get(entry.name) == "U";
}

int WorldList::CycleWorld(bool forward) {
    const int places = GetWorldListSize() + 1;
    int at = std::min(std::max(mWorldIndex, 0), places - 1);
    do {
        // Adding places - 1 steps back without going negative: with 3 stages there are 4 places,
        // and back from 0 gives (0 + 3) % 4 = 3. The random slot always ends the loop, so it stops
        // even if no stage can be viewed.
        at = (at + (forward ? 1 : places - 1)) % places;
    } while (at != places - 1 && !CanViewWorld(at));
    mWorldIndex = at;
    return at;
}

void WorldList::PickRandomWorld(ZRNG* rng, bool recordVisit) {
    ZRNG& generator = rng != nullptr ? *rng : mOfflineRng;
    std::vector<int> candidates;
    for (size_t i = 0; i < mWorldList.size(); ++i) {
        const WorldFileInfo& entry = mWorldList[i];
        const std::string mark = theSaveData.Get(entry.name);
        // A stage with no mark in the save data is left out just like one marked "L".
        if (BetaAllows(entry) && !entry.excludeFromRandom && mark != "L" && !mark.empty()) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    // With no candidate at all the first stage is taken, so a fight always has ground.
    int choice = 0;
    // One or two candidates are settled without the loop below, which rejects the last two stages
    // and could then run forever. A lone candidate may repeat; of two, the one not loaded last is
    // taken.
    if (candidates.size() == 1) {
        choice = candidates[0];
    } else if (candidates.size() == 2 && mLastLoadedWorldIndex >= 0) {
        choice = candidates[0] == mLastLoadedWorldIndex ? candidates[1] : candidates[0];
    } else if (!candidates.empty()) {
        const int count = static_cast<int>(candidates.size());
        // At least three candidates remain once a stage has been loaded, and at most two are
        // rejected, so a valid pick exists. Before the first load both remembered indices are -1
        // and reject nothing.
        do {
            choice = candidates[static_cast<size_t>(generator.IRange(0, count))];
        } while (choice == mLastLoadedWorldIndex || choice == mPrevLoadedWorldIndex);
    }
    SetWorldIndex(choice);
    // The size check matters for an empty table, where index 0 names no stage.
    if (recordVisit && mWorldIndex < GetWorldListSize()) {
        AchieveTrophyManager::CheckWorldSelection(mWorldIndex, &mWorldList);
    }
}
