/*
 * Keeps the lobbies in memory and decides who may enter, change or see them. Create makes the
 * owner the first member, Join appends and Leave removes, so members stand in the order they
 * joined. The owner's setters go through Owned, which checks that the lobby exists and belongs to
 * the caller; values are checked before anything is written, so a refused call changes nothing.
 * Data limits rest on byte counts that Put keeps in step with the maps. Nothing here takes a lock,
 * so callers must not overlap.
 */
#include "platformd/service/LobbyRegistry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// A lobby id: a chat account (type 8) of the public universe whose instance carries the lobby
// flag, as the game's id tests expect.
uint64_t LobbyId(uint32_t account) {
    // The flag lands on bit 50, the type on bits 52 and up, the universe on bit 56: account 1
    // gives 0x0184000000000001.
    constexpr uint64_t kLobbyFlag = uint64_t{1} << 18;
    return uint64_t{account} | (kLobbyFlag << 32) | (uint64_t{8} << 52) | (uint64_t{1} << 56);
}

// List compares these with the raw numbers in a request's filters, so the values must not be
// renumbered.
enum Comparison : int32_t {
    kAtMost = -2,
    kLess = -1,
    kEqual = 0,
    kGreater = 1,
    kAtLeast = 2,
    kNotEqual = 3,
};

bool Compare(long long lobbyValue, long long wanted, int32_t comparison) {
    switch (comparison) {
        case kAtMost:
            return lobbyValue <= wanted;
        case kLess:
            return lobbyValue < wanted;
        case kEqual:
            return lobbyValue == wanted;
        case kGreater:
            return lobbyValue > wanted;
        case kAtLeast:
            return lobbyValue >= wanted;
        case kNotEqual:
            return lobbyValue != wanted;
        default:
            // An unknown comparison matches no lobby.
            return false;
    }
}

// A lobby value as a whole number; false when it is absent or not one.
bool NumberOf(const std::map<std::string, std::string>& data, const std::string& key,
              long long* value) {
    const auto found = data.find(key);
    if (found == data.end() || found->second.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    *value = std::strtoll(found->second.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

const std::string& TextOf(const std::map<std::string, std::string>& data, const std::string& key) {
    // Static, so the reference returned for an absent key stays valid after the call.
    static const std::string kEmpty;
    const auto found = data.find(key);
    return found == data.end() ? kEmpty : found->second;
}

// Replaces (or with an empty value removes) one entry, keeping the byte count of the map.
void Put(std::map<std::string, std::string>* data, size_t* bytes, const std::string& key,
         const std::string& value) {
    // The old entry's bytes are subtracted before the erase, which invalidates found. An empty
    // value is never stored, so an absent key and an empty one are the same thing.
    const auto found = data->find(key);
    if (found != data->end()) {
        *bytes -= found->first.size() + found->second.size();
        data->erase(found);
    }
    if (!value.empty()) {
        (*data)[key] = value;
        *bytes += key.size() + value.size();
    }
}

// What the map would hold after Put.
size_t BytesAfter(const std::map<std::string, std::string>& data, size_t bytes,
                  const std::string& key, const std::string& value) {
    // Must count as Put does, since the limit checks trust it. If 100 bytes are held and "map"
    // goes from "harbor" to "pier", the result is 100 - 9 + 7 = 98.
    const auto found = data.find(key);
    if (found != data.end()) {
        bytes -= found->first.size() + found->second.size();
    }
    return value.empty() ? bytes : bytes + key.size() + value.size();
}

}  // namespace

// On refusal returns null with the reason in *result. On success the pointer leads into mLobbies
// and must not be used once the lobby is removed.
const LobbyRegistry::LobbyState* LobbyRegistry::Create(uint64_t owner, int32_t type, int32_t limit,
                                                       int32_t* result) {
    if (type < kPrivate || type > kInvisible || limit < 1 || limit > mLimits.maxLobbyMembers) {
        *result = msg::kInvalidParam;
        return nullptr;
    }
    // The limit per user counts the lobbies the owner is a member of, not just those they own.
    if (mLobbies.size() >= mLimits.maxLobbies ||
        LobbiesOf(owner).size() >= mLimits.maxLobbiesPerUser) {
        *result = msg::kLimitExceeded;
        return nullptr;
    }
    LobbyState lobby;
    // Drawn after the checks, so a refused call uses up no account number.
    lobby.id = LobbyId(mNextAccount++);
    lobby.owner = owner;
    lobby.type = type;
    lobby.limit = limit;
    lobby.members.push_back({owner, {}, 0});
    *result = msg::kOk;
    return &mLobbies.emplace(lobby.id, std::move(lobby)).first->second;
}

const LobbyRegistry::LobbyState* LobbyRegistry::Find(uint64_t lobby) const {
    const auto found = mLobbies.find(lobby);
    return found == mLobbies.end() ? nullptr : &found->second;
}

bool LobbyRegistry::IsMember(uint64_t lobby, uint64_t user) const {
    const LobbyState* state = Find(lobby);
    return state != nullptr &&
           std::any_of(state->members.begin(), state->members.end(),
                       [user](const MemberState& member) { return member.user == user; });
}

int32_t LobbyRegistry::Join(uint64_t lobby, uint64_t user) {
    const auto found = mLobbies.find(lobby);
    if (found == mLobbies.end()) {
        return kEnterDoesntExist;
    }
    LobbyState& state = found->second;
    // Comes before the other checks, so joining again succeeds even in a full or closed lobby and
    // never adds a second entry for the user.
    if (IsMember(lobby, user)) {
        return kEnterSuccess;
    }
    // An invitation opens a private or unjoinable lobby, but does not get round the two limits
    // below.
    const bool invited = state.invited.count(user) != 0;
    if ((!state.joinable || state.type == kPrivate) && !invited) {
        return kEnterNotAllowed;
    }
    // Not a test for equality, because SetLimit can put the limit below the present number of
    // members.
    if (static_cast<int32_t>(state.members.size()) >= state.limit) {
        return kEnterFull;
    }
    if (LobbiesOf(user).size() >= mLimits.maxLobbiesPerUser) {
        return kEnterLimited;
    }
    // Used up only by a successful join: a user turned away from a full lobby can try again with
    // the same invitation.
    state.invited.erase(user);
    state.members.push_back({user, {}, 0});
    return kEnterSuccess;
}

// Returns whether the user was a member; *removed tells whether the lobby went with them.
bool LobbyRegistry::Leave(uint64_t lobby, uint64_t user, bool* removed) {
    *removed = false;
    const auto found = mLobbies.find(lobby);
    if (found == mLobbies.end()) {
        return false;
    }
    LobbyState& state = found->second;
    const auto member =
        std::find_if(state.members.begin(), state.members.end(),
                     [user](const MemberState& entry) { return entry.user == user; });
    if (member == state.members.end()) {
        return false;
    }
    state.members.erase(member);
    if (state.members.empty()) {
        // This destroys the lobby that state refers to, so nothing after it may use state.
        mLobbies.erase(found);
        *removed = true;
    } else if (state.owner == user) {
        // The member who has waited longest takes over.
        state.owner = state.members.front().user;
    }
    return true;
}

// Walks every member of every lobby, so Create and Join cost more as the total grows. A user is in
// a lobby at most once, so no id is repeated.
std::vector<uint64_t> LobbyRegistry::LobbiesOf(uint64_t user) const {
    std::vector<uint64_t> lobbies;
    for (const auto& [id, state] : mLobbies) {
        for (const MemberState& member : state.members) {
            if (member.user == user) {
                lobbies.push_back(id);
            }
        }
    }
    return lobbies;
}

bool LobbyRegistry::KeyOk(const std::string& key, const std::string& value) const {
    // An empty value is allowed because it means removal; an empty key is not.
    return !key.empty() && key.size() <= mLimits.maxKeyBytes &&
           value.size() <= mLimits.maxValueBytes;
}

// Sets *result on each path, and returns a pointer only when it is kOk.
LobbyRegistry::LobbyState* LobbyRegistry::Owned(uint64_t lobby, uint64_t caller, int32_t* result) {
    const auto found = mLobbies.find(lobby);
    if (found == mLobbies.end()) {
        *result = msg::kNotFound;
        return nullptr;
    }
    if (found->second.owner != caller) {
        *result = msg::kAccessDenied;
        return nullptr;
    }
    *result = msg::kOk;
    return &found->second;
}

int32_t LobbyRegistry::SetData(uint64_t lobby, uint64_t caller, const std::string& key,
                               const std::string& value) {
    int32_t result = msg::kOk;
    LobbyState* state = Owned(lobby, caller, &result);
    if (state == nullptr) {
        return result;
    }
    if (!KeyOk(key, value)) {
        return msg::kInvalidParam;
    }
    // Replacing or removing an entry adds no key, so both still work when the lobby holds its full
    // number of keys.
    const bool newKey = state->data.count(key) == 0 && !value.empty();
    if ((newKey && state->data.size() >= mLimits.maxLobbyDataKeys) ||
        BytesAfter(state->data, state->dataBytes, key, value) > mLimits.maxLobbyDataBytes) {
        return msg::kLimitExceeded;
    }
    Put(&state->data, &state->dataBytes, key, value);
    return msg::kOk;
}

int32_t LobbyRegistry::SetMemberData(uint64_t lobby, uint64_t caller, const std::string& key,
                                     const std::string& value) {
    const auto found = mLobbies.find(lobby);
    if (found == mLobbies.end()) {
        return msg::kNotFound;
    }
    // Members write only their own data, and the owner has no special right here. A caller who is
    // not found falls through to kAccessDenied.
    for (MemberState& member : found->second.members) {
        if (member.user != caller) {
            continue;
        }
        if (!KeyOk(key, value)) {
            return msg::kInvalidParam;
        }
        if (BytesAfter(member.data, member.dataBytes, key, value) > mLimits.maxMemberDataBytes) {
            return msg::kLimitExceeded;
        }
        Put(&member.data, &member.dataBytes, key, value);
        return msg::kOk;
    }
    return msg::kAccessDenied;
}

int32_t LobbyRegistry::SetLimit(uint64_t lobby, uint64_t caller, int32_t limit) {
    int32_t result = msg::kOk;
    LobbyState* state = Owned(lobby, caller, &result);
    if (state == nullptr) {
        return result;
    }
    if (limit < 1 || limit > mLimits.maxLobbyMembers) {
        return msg::kInvalidParam;
    }
    // Lowering the limit removes nobody; Join refuses newcomers until enough members have left.
    state->limit = limit;
    return msg::kOk;
}

int32_t LobbyRegistry::SetType(uint64_t lobby, uint64_t caller, int32_t type) {
    int32_t result = msg::kOk;
    LobbyState* state = Owned(lobby, caller, &result);
    if (state == nullptr) {
        return result;
    }
    // The range check relies on the lobby types being consecutive from kPrivate to kInvisible.
    if (type < kPrivate || type > kInvisible) {
        return msg::kInvalidParam;
    }
    state->type = type;
    return msg::kOk;
}

int32_t LobbyRegistry::SetJoinable(uint64_t lobby, uint64_t caller, bool joinable) {
    int32_t result = msg::kOk;
    LobbyState* state = Owned(lobby, caller, &result);
    if (state != nullptr) {
        // Affects later joins only: present members stay, and invited users can still enter.
        state->joinable = joinable;
    }
    return result;
}

int32_t LobbyRegistry::Invite(uint64_t lobby, uint64_t caller, uint64_t user) {
    const auto found = mLobbies.find(lobby);
    if (found == mLobbies.end()) {
        return msg::kNotFound;
    }
    // Being a member is enough to invite; ownership is not needed.
    if (!IsMember(lobby, caller)) {
        return msg::kAccessDenied;
    }
    // Bounds the unused invitations. If maxLobbyMembers were 8, a lobby with 32 pending would
    // refuse the next one.
    if (found->second.invited.size() >= static_cast<size_t>(mLimits.maxLobbyMembers) * 4) {
        return msg::kLimitExceeded;
    }
    found->second.invited.insert(user);
    return msg::kOk;
}

bool LobbyRegistry::NextChat(uint64_t lobby, uint64_t caller, uint32_t* index) {
    // Also proves that the lobby exists, so the operator[] below cannot create an empty one.
    if (!IsMember(lobby, caller)) {
        return false;
    }
    *index = mLobbies[lobby].nextChat++;
    return true;
}

// Filters first, then sorts by nearness, then cuts to size. The pointers lead into mLobbies, so
// use them before any lobby is changed or removed.
std::vector<const LobbyRegistry::LobbyState*> LobbyRegistry::List(
    const msg::ListLobbies& request) const {
    std::vector<const LobbyState*> found;
    for (const auto& [id, state] : mLobbies) {
        if (state.type != kPublic || !state.joinable) {
            continue;
        }
        // Zero or less means no demand. With a limit of 8 and 6 members, a request for 3 free
        // places skips the lobby.
        if (request.slotsAvailable > 0 &&
            state.limit - static_cast<int32_t>(state.members.size()) < request.slotsAvailable) {
            continue;
        }
        bool pass = true;
        for (const msg::StringFilter& filter : request.strings) {
            // An absent key counts as empty text, so kNotEqual passes for it against any non-empty
            // value. Comparisons other than kEqual and kNotEqual fail for text.
            const bool equal = TextOf(state.data, filter.key) == filter.value;
            pass = pass &&
                   (filter.comparison == kNotEqual ? !equal : filter.comparison == kEqual && equal);
        }
        for (const msg::NumberFilter& filter : request.numbers) {
            long long value = 0;
            // An absent or non-numeric value fails the filter whatever the comparison, kNotEqual
            // included.
            pass = pass && NumberOf(state.data, filter.key, &value) &&
                   Compare(value, filter.value, filter.comparison);
        }
        if (pass) {
            found.push_back(&state);
        }
    }
    // The first near filter weighs most; a lobby without the key sorts after those with it.
    auto distance = [&request](const LobbyState* lobby, size_t filter) {
        long long value = 0;
        constexpr long long kFar = static_cast<long long>(1) << 62;
        constexpr long long kHuge = static_cast<long long>(1) << 60;
        // Values this far out would overflow the difference; they sort with the absent ones.
        if (!NumberOf(lobby->data, request.near[filter].key, &value) || value > kHuge ||
            value < -kHuge) {
            return kFar;
        }
        // For a wanted value of 10, a lobby with 7 is at distance 3 and sorts before one with 15,
        // at distance 5.
        return std::llabs(value - request.near[filter].value);
    };
    // A later filter counts only when all earlier ones tie. Lobbies equal in every filter keep the
    // order in which the loop found them.
    std::stable_sort(found.begin(), found.end(), [&](const LobbyState* a, const LobbyState* b) {
        for (size_t i = 0; i < request.near.size(); ++i) {
            const long long da = distance(a, i);
            const long long db = distance(b, i);
            if (da != db) {
                return da < db;
            }
        }
        return false;
    });
    const int32_t wanted = request.maxResults <= 0
                               ? mLimits.maxListResults
                               : std::min(request.maxResults, mLimits.maxListResults);
    // Cut after the sort, so the nearest lobbies are the ones kept.
    if (found.size() > static_cast<size_t>(wanted)) {
        found.resize(static_cast<size_t>(wanted));
    }
    return found;
}
