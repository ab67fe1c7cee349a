/*
 * Builds lobby records from metadata text, filters them into a list and moves a selection through
 * a window of four boxes over it. FromMetadata makes the records, and SetResults keeps those that
 * IsListed accepts and puts the selection back at the start. Selection and top are indexes into
 * the same list, and the window may wrap past its end, so distances between them are taken modulo
 * the list's size.
 */
#include "ui/views/LobbyList.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Leaves *value alone when the key is absent, so a caller must test the result before using a
// reused string.
bool Lookup(const std::map<std::string, std::string>& metadata, const char* key,
            std::string* value) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) {
        return false;
    }
    *value = it->second;
    return true;
}

// The whole text as one base-10 number; leading blanks, trailing text and overflow refused.
bool ParseWhole(const std::string& text, long long* out) {
    // strtoll would skip leading blanks by itself, so the first character is tested here. A 64-bit
    // number with its sign needs at most 20 characters.
    if (text.empty() || text.size() > 24 ||
        !(text[0] == '-' || text[0] == '+' || (text[0] >= '0' && text[0] <= '9'))) {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // refuse a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // A lone "-" converts nothing and leaves end at the start; "12a" leaves it before the end.
    // Both are refused.
    if (errno != 0 || end != text.c_str() + text.size() || end == text.c_str()) {
        return false;
    }
    *out = value;
    return true;
}

void ReadInt(const std::map<std::string, std::string>& metadata, const char* key, int32_t* field) {
    std::string value;
    if (Lookup(metadata, key, &value)) {
        LobbyList::ParseInt(value, field);
    }
}

std::string Cut(const std::string& text, size_t bytes) {
    return text.size() > bytes ? text.substr(0, bytes) : text;
}

}  // namespace

bool LobbyList::ParseInt(const std::string& text, int32_t* out) {
    long long value = 0;
    if (!ParseWhole(text, &value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *out = static_cast<int32_t>(value);
    return true;
}

bool LobbyList::ParseInt64(const std::string& text, int64_t* out) {
    long long value = 0;
    if (!ParseWhole(text, &value)) {
        return false;
    }
    *out = static_cast<int64_t>(value);
    return true;
}

ListedLobby LobbyList::FromMetadata(const std::map<std::string, std::string>& metadata,
                                    int32_t size, int32_t players, int32_t searchIndex) {
    ListedLobby lobby;
    std::string value;
    ReadInt(metadata, "LobbyType_TrainingOrNot", &lobby.type);
    if (Lookup(metadata, "LobbyRegion", &value)) {
        lobby.regionSetting = value == "Local" ? 1 : 0;
    }
    // The region's number follows the seven characters of "Region_"; a region that does not
    // read as one stays 0.
    if (Lookup(metadata, "LobbyMyRegion", &value) && value.find("Region_") != std::string::npos &&
        value.size() > 7) {
        // "Region_12" gives 12.
        ParseInt(value.substr(7), &lobby.regionNumber);
    }
    ReadInt(metadata, "LobbyName", &lobby.nameNumber);
    ReadInt(metadata, "LobbyPrivateSize", &lobby.privateSize);
    if (Lookup(metadata, "OwnerName", &value)) {
        lobby.ownerName = value;
    }
    if (Lookup(metadata, "OwnerID", &value)) {
        ParseInt64(value, &lobby.ownerId);
    }
    lobby.size = size;
    lobby.players = players;
    lobby.searchIndex = searchIndex;
    return lobby;
}

// With size 6 and 2 private places, 3 players pass (2 < 3) and 4 do not (2 < 2). The first test
// matters for a lobby without players: size 4 with 3 private places fails it, though the last test
// would pass.
bool LobbyList::IsListed(const ListedLobby& lobby) {
    return lobby.privateSize < lobby.size - 1 && lobby.players < lobby.size &&
           lobby.privateSize < lobby.size - lobby.players;
}

void LobbyList::SetResults(const std::vector<ListedLobby>& found) {
    mLobbies.clear();
    for (const ListedLobby& lobby : found) {
        if (IsListed(lobby)) {
            mLobbies.push_back(lobby);
        }
    }
    mSelected = 0;
    mTop = 0;
}

void LobbyList::Clear() {
    mLobbies.clear();
    mSelected = 0;
    mTop = 0;
}

// With six lobbies and top 4, boxes 1 to 4 show 4, 5, 0 and 1; box 5 shows 2 when scrolling down
// and 3 when scrolling up.
int LobbyList::LobbyInBox(int box, bool scrollingUp) const {
    const int n = static_cast<int>(mLobbies.size());
    // An empty list ends here too, since top 0 is not below 0; the modulo further down therefore
    // never divides by zero.
    if (mTop >= n || box < 1 || box > kVisibleBoxes + 1) {
        return -1;
    }
    if (box == kVisibleBoxes + 1) {
        if (scrollingUp) {
            return mTop == 0 ? n - 1 : mTop - 1;
        }
        const int next = mTop + kVisibleBoxes;
        return next < n ? next : (n > kVisibleBoxes ? next % n : -1);
    }
    const int index = mTop + box - 1;
    if (index < n) {
        return index;
    }
    // Past the end the boxes continue at the start only when more than four are listed.
    return n > kVisibleBoxes ? index % n : -1;
}

void LobbyList::TakeFocus() {
    mSelected = 0;
    mTop = 0;
}

// The selection moves first, then the top follows by at most one place. A step of 0 is handled
// like -1.
bool LobbyList::Step(int step, bool noWrap) {
    const int n = static_cast<int>(mLobbies.size());
    if (n == 0) {
        return false;
    }
    if (step > 0) {
        mSelected = noWrap ? (mSelected + 1 < n ? mSelected + 1 : n - 1) : (mSelected + 1) % n;
        // The distance counts across the wrap: with six lobbies, top 2 and the selection going
        // from 5 to 0, it is (0 - 2 + 6) % 6 = 4, so the top becomes 3. With four or fewer lobbies
        // it stays below 4 and nothing scrolls.
        if ((mSelected - mTop + n) % n >= kVisibleBoxes) {
            mTop = mTop + 1 >= n ? 0 : mTop + 1;
            return true;
        }
        return false;
    }
    mSelected = noWrap ? (mSelected > 0 ? mSelected - 1 : 0) : (mSelected + n - 1) % n;
    // Going up from 0 with top 0 and six lobbies selects 5, which is box 6; the top wraps to 5 and
    // the selection is in box 1.
    if (SelectedBox() > kVisibleBoxes) {
        mTop = mTop - 1 < 0 ? n - 1 : mTop - 1;
        return true;
    }
    return false;
}

int LobbyList::SelectedBox() const {
    const int n = static_cast<int>(mLobbies.size());
    return n == 0 ? 0 : (mSelected - mTop + n) % n + 1;
}

float LobbyList::KnobPosition() const {
    const int n = static_cast<int>(mLobbies.size());
    // One lobby would divide by zero; the third of five gives 2 / 4 = 0.5.
    return n < 2 ? 0.0f : static_cast<float>(mSelected) / static_cast<float>(n - 1);
}

const ListedLobby* LobbyList::At(int index) const {
    return index >= 0 && index < Count() ? &mLobbies[static_cast<size_t>(index)] : nullptr;
}

// The pointer leads into the list's own storage, so it must not be kept across SetResults or
// Clear.
ListedLobby* LobbyList::At(int index) {
    return index >= 0 && index < Count() ? &mLobbies[static_cast<size_t>(index)] : nullptr;
}

// An index outside the list becomes 0 instead of the nearest end: 7 in a list of five selects the
// first.
void LobbyList::SetSelection(int selected, int top) {
    const int n = Count();
    mSelected = selected >= 0 && selected < n ? selected : 0;
    mTop = top >= 0 && top < n ? top : 0;
}

ListedLobby* LobbyList::FirstWithAvatarImage(int32_t image) {
    for (ListedLobby& lobby : mLobbies) {
        if (lobby.avatarImage == image) {
            return &lobby;
        }
    }
    return nullptr;
}

ListedLobby* LobbyList::FindOwner(int64_t ownerId) {
    for (ListedLobby& lobby : mLobbies) {
        if (lobby.ownerId == ownerId) {
            return &lobby;
        }
    }
    return nullptr;
}

// Needs a lobby that is not null. A spectator is counted here; a player is not, so a second call
// before the counts change gives the same answer.
bool LobbyList::Enter(ListedLobby* lobby, bool asSpectator) {
    if (asSpectator) {
        if (lobby->spectators >= kMaxSpectators) {
            return false;
        }
        ++lobby->spectators;
        return true;
    }
    return lobby->players + lobby->additionalPlayers < lobby->size;
}

std::string LobbyList::DetailText(const ListedLobby& lobby, const std::string& typeText,
                                  const std::string& regionText, const std::string& nameText) {
    return "Room host: " + lobby.ownerName + "\nType: " + Cut(typeText, 31) +
           "\nPlayers: " + std::to_string(lobby.players) + "/" + std::to_string(lobby.size) +
           "\nRegion: " + Cut(regionText, 127) + "\nRoom Name: " + Cut(nameText, 255);
}
