#pragma once
// A lobby on the platform: its id and a copy of its lobby-level data, refreshed from the
// platform. The copy keeps texts as options, so a value longer than 63 bytes reads back as its
// first 63. Copied by value (a search list is a sequence of them). Main thread only.

#include "platform/SteamTypes.h"
#include "system/Network/LobbyInfo.h"
#include "system/OptionsContainer.h"

class LobbyInfo_STEAM final : public LobbyInfo {
public:
    LobbyInfo_STEAM();
    explicit LobbyInfo_STEAM(CSteamID lobby);

    bool GetMetadataInt(const std::string& key, int& value) const override;
    bool GetMetadataString(const std::string& key, std::string& value) const override;
    void SetMetadataInt(const std::string& key, const int& value) override;
    void SetMetadataString(const std::string& key, const std::string& value) override;
    OptionsContainer& GetMetadataOptionsContainer() override { return mMetadata; }
    int GetLobbySize() const override;
    int GetNumPlayersInLobby() const override;

    CSteamID GetLobbyId() const { return mLobbyId; }
    void SetLobbyId(CSteamID lobby) { mLobbyId = lobby; }
    // Replaces the copy with the platform's data of the lobby; keeps the old copy when the id is
    // not a lobby or the platform is not running.
    void RefreshMetadata();
    // Empties the copy (the id stays).
    void ClearMetadata();

private:
    CSteamID mLobbyId;
    OptionsContainer mMetadata;
};
