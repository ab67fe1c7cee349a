#pragma once
// The lobbies, in memory: members in the order they entered, the owner (the next member in line
// when the owner leaves), type, joinable flag, member limit, lobby data (written by the owner
// only) and member data (each member writes only its own). It checks every request against the
// caller's rights and the limits and reports what changed; the service tells the members.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platformd/service/ServiceLimits.h"
#include "platformd/wire/Messages.h"

class LobbyRegistry final {
public:
    // The entry responses a join answers with.
    enum Response : int32_t {
        kEnterSuccess = 1,
        kEnterDoesntExist = 2,
        kEnterNotAllowed = 3,
        kEnterFull = 4,
        kEnterError = 5,
        kEnterLimited = 7,
    };
    // Lobby types: only public lobbies are listed; a private one is entered by invitation only.
    enum Type : int32_t {
        kPrivate = 0,
        kFriendsOnly = 1,
        kPublic = 2,
        kInvisible = 3,
    };
    struct MemberState {
        uint64_t user = 0;
        std::map<std::string, std::string> data;
        size_t dataBytes = 0;
    };
    struct LobbyState {
        uint64_t id = 0;
        uint64_t owner = 0;
        int32_t type = kPublic;
        bool joinable = true;
        int32_t limit = 0;
        std::map<std::string, std::string> data;
        size_t dataBytes = 0;
        std::vector<MemberState> members;
        std::set<uint64_t> invited;
        uint32_t nextChat = 0;
    };

    explicit LobbyRegistry(const ServiceLimits& limits) : mLimits(limits) {}

    // The new lobby with `owner` as its only member; null when a limit refuses it.
    const LobbyState* Create(uint64_t owner, int32_t type, int32_t limit, int32_t* result);
    const LobbyState* Find(uint64_t lobby) const;
    // Adds `user`; returns an entry response. Entering a lobby one is in already succeeds.
    int32_t Join(uint64_t lobby, uint64_t user);
    // Removes `user`; false when not a member. `*removed` when the lobby went with its last member.
    bool Leave(uint64_t lobby, uint64_t user, bool* removed);
    std::vector<uint64_t> LobbiesOf(uint64_t user) const;
    bool IsMember(uint64_t lobby, uint64_t user) const;

    int32_t SetData(uint64_t lobby, uint64_t caller, const std::string& key,
                    const std::string& value);
    int32_t SetMemberData(uint64_t lobby, uint64_t caller, const std::string& key,
                          const std::string& value);
    int32_t SetLimit(uint64_t lobby, uint64_t caller, int32_t limit);
    int32_t SetType(uint64_t lobby, uint64_t caller, int32_t type);
    int32_t SetJoinable(uint64_t lobby, uint64_t caller, bool joinable);
    int32_t Invite(uint64_t lobby, uint64_t caller, uint64_t user);
    // The next chat index of a lobby `caller` is in; false when not a member.
    bool NextChat(uint64_t lobby, uint64_t caller, uint32_t* index);

    // Public, joinable lobbies that pass every filter, nearest to the near-filter values first,
    // then oldest first; at most the request's (clamped) result count.
    std::vector<const LobbyState*> List(const msg::ListLobbies& request) const;
    size_t Count() const { return mLobbies.size(); }

private:
    LobbyState* Owned(uint64_t lobby, uint64_t caller, int32_t* result);
    bool KeyOk(const std::string& key, const std::string& value) const;

    ServiceLimits mLimits;
    std::map<uint64_t, LobbyState> mLobbies;
    uint32_t mNextAccount = 1;
};
