#pragma once
// The main menu's lobby browser list without its scene: lobby records made from a search's
// metadata, the listing rule (a free public place must remain), which lobby each of the five
// boxes shows (box 5 is the one scrolling in), the selection with its scrolling, and the texts
// of the description line, the avatar bookkeeping, whether a lobby may be entered and the
// detail text copied for a selection. Main thread only.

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
    int32_t additionalPlayers = 0;
    // The owner's avatar: platform image handle (-2 not asked yet) and UIAvatar texture id (0
    // none).
    int32_t avatarImage = -2;
    int32_t avatarTexture = 0;
};

class LobbyList final {
public:
    static constexpr int kVisibleBoxes = 4;

    static constexpr int kMaxSpectators = 8;

    // A base-10 integer filling the whole text (an optional sign, digits, nothing else) within
    // int32_t / int64_t; false, and *out untouched, otherwise.
    static bool ParseInt(const std::string& text, int32_t* out);
    static bool ParseInt64(const std::string& text, int64_t* out);
    // A record from a lobby's metadata texts and its size and member count; absent keys and
    // numbers that do not read keep the defaults.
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
    // The lobby at `index`; null outside the list.
    const ListedLobby* At(int index) const;
    ListedLobby* At(int index);
    int Count() const { return static_cast<int>(mLobbies.size()); }

    // The first lobby whose owner's avatar image is `image` (the one that shows it); null when
    // none holds it.
    ListedLobby* FirstWithAvatarImage(int32_t image);
    // The first lobby of owner `ownerId`; null when none.
    ListedLobby* FindOwner(int64_t ownerId);
    // Whether the lobby can be entered: as a spectator while fewer than kMaxSpectators watch
    // (the count is then raised by one), as a player while a place is free.
    static bool Enter(ListedLobby* lobby, bool asSpectator);
    // The selection's detail text for the clipboard; the localised texts are cut to 31, 127 and
    // 255 bytes.
    static std::string DetailText(const ListedLobby& lobby, const std::string& typeText,
                                  const std::string& regionText, const std::string& nameText);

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
    // The selection and the top box, each kept inside the list (0 when it is empty).
    void SetSelection(int selected, int top);
    // Scroll knob position 0..1.
    float KnobPosition() const;

private:
    std::vector<ListedLobby> mLobbies;
    int mSelected = 0;
    int mTop = 0;
};
