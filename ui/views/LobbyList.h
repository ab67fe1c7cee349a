#pragma once
// The main menu's lobby browser list without its scene: lobby records made from a search's
// metadata, the listing rule (a free public place must remain), which lobby each of the five
// boxes shows (box 5 is the one scrolling in), the selection with its scrolling, and the texts
// of the description line. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ListedLobby {
    int32_t searchIndex = 0;
    std::string ownerName;
    int64_t ownerId = 0;
    int32_t nameNumber = 0;
    int32_t players = 0;
    int32_t size = 0;
    int32_t privateSize = 0;
    int32_t type = 0;
    int32_t regionSetting = 0;  // 1 when the lobby's region is "Local"
    int32_t regionNumber = 0;
    int32_t spectators = 0;
};

class LobbyList final {
public:
    static constexpr int kVisibleBoxes = 4;

    // A record from a lobby's metadata texts and its size and member count; absent keys keep
    // the defaults, numbers that do not read give 0.
    static ListedLobby FromMetadata(const std::map<std::string, std::string>& metadata,
                                    int32_t size, int32_t players, int32_t searchIndex);
    // A free public place remains.
    static bool IsListed(const ListedLobby& lobby);
    // The description's format key and its number: "LOBBY {1}" for exactly one, else
    // "LOBBIES {1}".
    static const char* CountKey(size_t count) { return count == 1 ? "LOBBY {1}" : "LOBBIES {1}"; }

    // Replaces the list with the listed lobbies of `found`, in search order.
    void SetResults(const std::vector<ListedLobby>& found);
    void Clear();
    const std::vector<ListedLobby>& Lobbies() const { return mLobbies; }

    // The lobby shown in box 1..5 (-1 for none); box 5 shows the one before the top when
    // `scrollingUp`, else the one after the last visible box.
    int LobbyInBox(int box, bool scrollingUp) const;
    // Focus moves to the list: selection and top at the first lobby.
    void TakeFocus();
    // Moves the selection by +1 / -1 (wrapping unless `noWrap`); true when the boxes scroll.
    bool Step(int step, bool noWrap);
    // Box (1..) of the selected lobby.
    int SelectedBox() const;
    int Selected() const { return mSelected; }
    int Top() const { return mTop; }
    // Scroll knob position 0..1.
    float KnobPosition() const;

private:
    std::vector<ListedLobby> mLobbies;
    int mSelected = 0;
    int mTop = 0;
};
