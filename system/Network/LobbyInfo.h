#pragma once
// The description of one lobby: its id and a local copy of its lobby-level data. Values are
// short texts; numbers are decimal. Main thread only.

#include <string>

class OptionsContainer;

class LobbyInfo {
public:
    virtual ~LobbyInfo() = default;

    // The owner's name; this class knows none (null).
    virtual const char* GetOwnerName() const { return nullptr; }
    // False, and `value` untouched, when the key is absent.
    virtual bool GetMetadataInt(const std::string& key, int& value) const = 0;
    virtual bool GetMetadataString(const std::string& key, std::string& value) const = 0;
    // Store into the local copy only; nothing is sent.
    virtual void SetMetadataInt(const std::string& key, const int& value) = 0;
    virtual void SetMetadataString(const std::string& key, const std::string& value) = 0;
    virtual OptionsContainer& GetMetadataOptionsContainer() = 0;
    // The platform's member limit and member count of the lobby.
    virtual int GetLobbySize() const = 0;
    virtual int GetNumPlayersInLobby() const = 0;

protected:
    LobbyInfo() = default;
    LobbyInfo(const LobbyInfo&) = default;
    LobbyInfo& operator=(const LobbyInfo&) = default;
};
