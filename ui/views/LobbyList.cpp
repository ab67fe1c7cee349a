#include "ui/views/LobbyList.h"

#include <cstdlib>

namespace {

bool Lookup(const std::map<std::string, std::string>& metadata, const char* key,
            std::string* value) {
    const auto it = metadata.find(key);
    if (it == metadata.end()) {
        return false;
    }
    *value = it->second;
    return true;
}

int32_t ToInt(const std::string& text) {
    return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

ListedLobby LobbyList::FromMetadata(const std::map<std::string, std::string>& metadata,
                                    int32_t size, int32_t players, int32_t searchIndex) {
    ListedLobby lobby;
    std::string value;
    if (Lookup(metadata, "LobbyType_TrainingOrNot", &value)) {
        lobby.type = ToInt(value);
    }
    if (Lookup(metadata, "LobbyRegion", &value)) {
        lobby.regionSetting = value == "Local" ? 1 : 0;
    }
    if (Lookup(metadata, "LobbyMyRegion", &value) && value.find("Region_") != std::string::npos) {
        lobby.regionNumber = ToInt(value.size() > 7 ? value.substr(7) : std::string());
    }
    if (Lookup(metadata, "LobbyName", &value)) {
        lobby.nameNumber = ToInt(value);
    }
    if (Lookup(metadata, "LobbyPrivateSize", &value)) {
        lobby.privateSize = ToInt(value);
    }
    if (Lookup(metadata, "OwnerName", &value)) {
        lobby.ownerName = value;
    }
    if (Lookup(metadata, "OwnerID", &value)) {
        lobby.ownerId = std::strtoll(value.c_str(), nullptr, 10);
    }
    lobby.size = size;
    lobby.players = players;
    lobby.searchIndex = searchIndex;
    return lobby;
}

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

int LobbyList::LobbyInBox(int box, bool scrollingUp) const {
    const int n = static_cast<int>(mLobbies.size());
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

bool LobbyList::Step(int step, bool noWrap) {
    const int n = static_cast<int>(mLobbies.size());
    if (n == 0) {
        return false;
    }
    if (step > 0) {
        mSelected = noWrap ? (mSelected + 1 < n ? mSelected + 1 : n - 1) : (mSelected + 1) % n;
        if ((mSelected - mTop + n) % n >= kVisibleBoxes) {
            mTop = mTop + 1 >= n ? 0 : mTop + 1;
            return true;
        }
        return false;
    }
    mSelected = noWrap ? (mSelected > 0 ? mSelected - 1 : 0) : (mSelected + n - 1) % n;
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
    return n < 2 ? 0.0f : static_cast<float>(mSelected) / static_cast<float>(n - 1);
}
