#include "platform/impl/ServiceMatchmaking.h"

#include <algorithm>
#include <cstring>

#include "platform/impl/ServiceClient.h"

namespace {

// Chat entries kept per lobby: enough for every message of a busy frame to be read in it.
constexpr size_t kChatKept = 256;

void CopyText(const std::string& text, char* out, int capacity) {
    if (out == nullptr || capacity <= 0) {
        return;
    }
    const size_t bytes = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::memcpy(out, text.data(), bytes);
    out[bytes] = '\0';
}

const char* Lookup(const std::map<std::string, std::string>& data, const char* key) {
    if (key == nullptr) {
        return "";
    }
    const auto found = data.find(key);
    return found == data.end() ? "" : found->second.c_str();
}

}  // namespace

ServiceMatchmaking::ServiceMatchmaking(ServiceClient* client, PeerHook peerHook)
    : mClient(client), mPeerHook(std::move(peerHook)) {
    mClient->OnNotice(msg::kLobbyNotice, [this](WireReader* reader) { OnLobbyNotice(reader); });
    mClient->OnNotice(msg::kChatNotice, [this](WireReader* reader) { OnChatNotice(reader); });
    mClient->OnNotice(msg::kInviteNotice, [this](WireReader* reader) {
        msg::InviteNotice invite;
        if (frame::DecodeBody(reader, &invite)) {
            LobbyInvite_t record;
            record.m_ulSteamIDUser = invite.from;
            record.m_ulSteamIDLobby = invite.lobby;
            mClient->Sink()->PostCallback(record);
        }
    });
    // The service drops a lost connection from its lobbies; so does this side.
    mClient->OnDisconnect([this] {
        mLobbies.clear();
        mLastList.clear();
    });
}

ServiceMatchmaking::CachedLobby* ServiceMatchmaking::Find(uint64 lobby) {
    const auto found = mLobbies.find(lobby);
    return found == mLobbies.end() ? nullptr : &found->second;
}

msg::Member* ServiceMatchmaking::Self(CachedLobby* cached) {
    if (cached == nullptr || !cached->member) {
        return nullptr;
    }
    for (msg::Member& member : cached->lobby.members) {
        if (member.user == mClient->User()) {
            return &member;
        }
    }
    return nullptr;
}

void ServiceMatchmaking::Remember(const msg::Lobby& lobby, bool member) {
    CachedLobby& cached = mLobbies[lobby.lobby];
    if (member || !cached.member) {
        cached.lobby = lobby;
        cached.member = member;
    } else {
        // A list entry refreshes the settings and data but never forgets the members.
        std::vector<msg::Member> members = std::move(cached.lobby.members);
        cached.lobby = lobby;
        cached.lobby.members = std::move(members);
    }
    if (member && mPeerHook) {
        for (const msg::Member& entry : lobby.members) {
            if (entry.user != mClient->User() && entry.ip != 0 && entry.udpPort != 0) {
                mPeerHook(entry.user, entry.ip, entry.udpPort);
            }
        }
    }
}

SteamAPICall_t ServiceMatchmaking::RequestLobbyList() {
    msg::ListLobbies request = std::move(mFilters);
    mFilters = msg::ListLobbies{};
    ServiceEventSink* sink = mClient->Sink();
    const SteamAPICall_t call = sink->NewCall();
    const uint32_t id =
        mClient->Request(msg::kListLobbies, request,
                         [this, call, sink](const frame::Header& header, WireReader* reader) {
                             msg::LobbyList list;
                             LobbyMatchList_t record;
                             if (reader == nullptr || header.type != msg::kLobbyList ||
                                 !frame::DecodeBody(reader, &list)) {
                                 sink->PostResult(call, record, true);
                                 return;
                             }
                             // Lobbies of the previous list that this user is not in are forgotten.
                             for (auto it = mLobbies.begin(); it != mLobbies.end();) {
                                 it = it->second.member ? std::next(it) : mLobbies.erase(it);
                             }
                             mLastList.clear();
                             for (const msg::Lobby& lobby : list.lobbies) {
                                 Remember(lobby, false);
                                 mLastList.push_back(lobby.lobby);
                             }
                             record.m_nLobbiesMatching = static_cast<uint32>(mLastList.size());
                             sink->PostResult(call, record, false);
                         });
    return id == 0 ? k_uAPICallInvalid : call;
}

void ServiceMatchmaking::AddRequestLobbyListStringFilter(const char* key, const char* value,
                                                         ELobbyComparison comparison) {
    if (key != nullptr && value != nullptr) {
        mFilters.strings.push_back({key, value, comparison});
    }
}

void ServiceMatchmaking::AddRequestLobbyListNumericalFilter(const char* key, int value,
                                                            ELobbyComparison comparison) {
    if (key != nullptr) {
        mFilters.numbers.push_back({key, value, comparison});
    }
}

void ServiceMatchmaking::AddRequestLobbyListNearValueFilter(const char* key, int value) {
    if (key != nullptr) {
        mFilters.near.push_back({key, value});
    }
}

void ServiceMatchmaking::AddRequestLobbyListFilterSlotsAvailable(int slots) {
    mFilters.slotsAvailable = slots;
}

void ServiceMatchmaking::AddRequestLobbyListDistanceFilter(ELobbyDistanceFilter filter) {
    mFilters.distance = filter;
}

void ServiceMatchmaking::AddRequestLobbyListResultCountFilter(int maxResults) {
    mFilters.maxResults = maxResults;
}

CSteamID ServiceMatchmaking::GetLobbyByIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mLastList.size()) {
        return CSteamID();
    }
    return CSteamID(mLastList[static_cast<size_t>(index)]);
}

SteamAPICall_t ServiceMatchmaking::CreateLobby(ELobbyType type, int maxMembers) {
    ServiceEventSink* sink = mClient->Sink();
    const SteamAPICall_t call = sink->NewCall();
    const uint32_t id = mClient->Request(
        msg::kCreateLobby, msg::CreateLobby{type, maxMembers},
        [this, call, sink](const frame::Header& header, WireReader* reader) {
            msg::LobbyEntered entered;
            LobbyCreated_t record;
            if (reader == nullptr) {
                record.m_eResult = k_EResultNoConnection;
                sink->PostResult(call, record, true);
                return;
            }
            if (header.type == msg::kLobbyEntered && frame::DecodeBody(reader, &entered)) {
                record.m_eResult = entered.result;
            } else {
                msg::ResultReply refused;
                record.m_eResult =
                    frame::DecodeBody(reader, &refused) ? refused.result : k_EResultFail;
            }
            if (record.m_eResult == k_EResultOK) {
                record.m_ulSteamIDLobby = entered.lobby.lobby;
                Remember(entered.lobby, true);
            }
            sink->PostResult(call, record, false);
            if (record.m_eResult == k_EResultOK) {
                // The creator is in its lobby at once, as a join would report.
                LobbyEnter_t enter;
                enter.m_ulSteamIDLobby = entered.lobby.lobby;
                enter.m_EChatRoomEnterResponse = k_EChatRoomEnterResponseSuccess;
                sink->PostCallback(enter);
            }
        });
    return id == 0 ? k_uAPICallInvalid : call;
}

SteamAPICall_t ServiceMatchmaking::JoinLobby(CSteamID lobby) {
    if (!lobby.IsLobby()) {
        return k_uAPICallInvalid;
    }
    ServiceEventSink* sink = mClient->Sink();
    const SteamAPICall_t call = sink->NewCall();
    const uint32_t id = mClient->Request(
        msg::kJoinLobby, msg::LobbyRef{lobby.ConvertToUint64()},
        [this, call, sink, lobby](const frame::Header& header, WireReader* reader) {
            msg::LobbyEntered entered;
            LobbyEnter_t record;
            record.m_ulSteamIDLobby = lobby.ConvertToUint64();
            record.m_EChatRoomEnterResponse = k_EChatRoomEnterResponseError;
            if (reader == nullptr) {
                sink->PostResult(call, record, true);
                return;
            }
            if (header.type == msg::kLobbyEntered && frame::DecodeBody(reader, &entered)) {
                record.m_EChatRoomEnterResponse = static_cast<uint32>(entered.response);
                if (entered.response == k_EChatRoomEnterResponseSuccess) {
                    Remember(entered.lobby, true);
                }
            }
            sink->PostResult(call, record, false);
        });
    return id == 0 ? k_uAPICallInvalid : call;
}

void ServiceMatchmaking::LeaveLobby(CSteamID lobby) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member) {
        return;
    }
    mLobbies.erase(lobby.ConvertToUint64());
    mClient->Request(msg::kLeaveLobby, msg::LobbyRef{lobby.ConvertToUint64()},
                     [](const frame::Header&, WireReader*) {});
}

bool ServiceMatchmaking::InviteUserToLobby(CSteamID lobby, CSteamID invitee) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member || !invitee.IsValid()) {
        return false;
    }
    return mClient->Request(msg::kInvite,
                            msg::Invite{lobby.ConvertToUint64(), invitee.ConvertToUint64()},
                            [](const frame::Header&, WireReader*) {}) != 0;
}

int ServiceMatchmaking::GetNumLobbyMembers(CSteamID lobby) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr) {
        return 0;
    }
    // Of a listed lobby the service tells how many are in it, not who.
    return cached->member ? static_cast<int>(cached->lobby.members.size())
                          : std::max(0, cached->lobby.memberCount);
}

CSteamID ServiceMatchmaking::GetLobbyMemberByIndex(CSteamID lobby, int index) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member || index < 0 ||
        static_cast<size_t>(index) >= cached->lobby.members.size()) {
        return CSteamID();
    }
    return CSteamID(cached->lobby.members[static_cast<size_t>(index)].user);
}

const char* ServiceMatchmaking::GetLobbyData(CSteamID lobby, const char* key) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    return cached == nullptr ? "" : Lookup(cached->lobby.data, key);
}

bool ServiceMatchmaking::SetLobbyData(CSteamID lobby, const char* key, const char* value) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member || cached->lobby.owner != mClient->User() ||
        key == nullptr || *key == '\0' || value == nullptr) {
        return false;
    }
    const uint32_t id =
        mClient->Request(msg::kSetLobbyData, msg::SetData{lobby.ConvertToUint64(), key, value},
                         [](const frame::Header&, WireReader*) {});
    if (id == 0) {
        return false;
    }
    // Readable here at once; the service's notice then confirms it for every member.
    if (*value == '\0') {
        cached->lobby.data.erase(key);
    } else {
        cached->lobby.data[key] = value;
    }
    return true;
}

int ServiceMatchmaking::GetLobbyDataCount(CSteamID lobby) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    return cached == nullptr ? 0 : static_cast<int>(cached->lobby.data.size());
}

bool ServiceMatchmaking::GetLobbyDataByIndex(CSteamID lobby, int index, char* key, int keyBytes,
                                             char* value, int valueBytes) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || index < 0 || static_cast<size_t>(index) >= cached->lobby.data.size()) {
        return false;
    }
    auto entry = cached->lobby.data.begin();
    std::advance(entry, index);
    CopyText(entry->first, key, keyBytes);
    CopyText(entry->second, value, valueBytes);
    return true;
}

bool ServiceMatchmaking::DeleteLobbyData(CSteamID lobby, const char* key) {
    return SetLobbyData(lobby, key, "");
}

const char* ServiceMatchmaking::GetLobbyMemberData(CSteamID lobby, CSteamID user, const char* key) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member) {
        return "";
    }
    for (const msg::Member& member : cached->lobby.members) {
        if (member.user == user.ConvertToUint64()) {
            return Lookup(member.data, key);
        }
    }
    return "";
}

void ServiceMatchmaking::SetLobbyMemberData(CSteamID lobby, const char* key, const char* value) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    msg::Member* self = Self(cached);
    if (self == nullptr || key == nullptr || *key == '\0' || value == nullptr) {
        return;
    }
    if (mClient->Request(msg::kSetMemberData, msg::SetData{lobby.ConvertToUint64(), key, value},
                         [](const frame::Header&, WireReader*) {}) == 0) {
        return;
    }
    if (*value == '\0') {
        self->data.erase(key);
    } else {
        self->data[key] = value;
    }
}

bool ServiceMatchmaking::RequestLobbyData(CSteamID lobby) {
    if (!lobby.IsLobby()) {
        return false;
    }
    ServiceEventSink* sink = mClient->Sink();
    const uint64 id = lobby.ConvertToUint64();
    return mClient->Request(msg::kRequestLobbyData, msg::LobbyRef{id},
                            [this, sink, id](const frame::Header& header, WireReader* reader) {
                                msg::LobbyNotice notice;
                                LobbyDataUpdate_t record;
                                record.m_ulSteamIDLobby = id;
                                record.m_ulSteamIDMember = id;
                                if (reader != nullptr && header.type == msg::kLobbyNotice &&
                                    frame::DecodeBody(reader, &notice) &&
                                    notice.lobby.lobby == id) {
                                    CachedLobby* cached = Find(id);
                                    Remember(notice.lobby, cached != nullptr && cached->member &&
                                                               !notice.lobby.members.empty());
                                    record.m_bSuccess = 1;
                                }
                                sink->PostCallback(record);
                            }) != 0;
}

bool ServiceMatchmaking::SendLobbyChatMsg(CSteamID lobby, const void* body, int bytes) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member || body == nullptr || bytes <= 0) {
        return false;
    }
    msg::SendChat chat{lobby.ConvertToUint64(),
                       std::string(static_cast<const char*>(body), static_cast<size_t>(bytes))};
    return mClient->Request(msg::kSendChat, chat, [](const frame::Header&, WireReader*) {}) != 0;
}

int ServiceMatchmaking::GetLobbyChatEntry(CSteamID lobby, int chatId, CSteamID* user, void* data,
                                          int capacity, EChatEntryType* type) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || chatId < 0) {
        return 0;
    }
    for (const ChatEntry& entry : cached->chat) {
        if (entry.index != static_cast<uint32>(chatId)) {
            continue;
        }
        const size_t bytes =
            std::min(entry.bytes.size(), static_cast<size_t>(std::max(capacity, 0)));
        if (data != nullptr) {
            std::memcpy(data, entry.bytes.data(), bytes);
        }
        if (user != nullptr) {
            *user = CSteamID(entry.sender);
        }
        if (type != nullptr) {
            *type = k_EChatEntryTypeChatMsg;
        }
        return static_cast<int>(bytes);
    }
    return 0;
}

bool ServiceMatchmaking::SendSetting(uint16_t type, CSteamID lobby, int32 value) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    if (cached == nullptr || !cached->member || cached->lobby.owner != mClient->User()) {
        return false;
    }
    return mClient->Request(type, msg::SetLobbyValue{lobby.ConvertToUint64(), value},
                            [](const frame::Header&, WireReader*) {}) != 0;
}

bool ServiceMatchmaking::SetLobbyMemberLimit(CSteamID lobby, int maxMembers) {
    if (maxMembers < 1 || !SendSetting(msg::kSetLobbyLimit, lobby, maxMembers)) {
        return false;
    }
    Find(lobby.ConvertToUint64())->lobby.memberLimit = maxMembers;
    return true;
}

int ServiceMatchmaking::GetLobbyMemberLimit(CSteamID lobby) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    return cached == nullptr ? 0 : cached->lobby.memberLimit;
}

bool ServiceMatchmaking::SetLobbyType(CSteamID lobby, ELobbyType type) {
    if (!SendSetting(msg::kSetLobbyType, lobby, type)) {
        return false;
    }
    Find(lobby.ConvertToUint64())->lobby.type = type;
    return true;
}

bool ServiceMatchmaking::SetLobbyJoinable(CSteamID lobby, bool joinable) {
    if (!SendSetting(msg::kSetLobbyJoinable, lobby, joinable ? 1 : 0)) {
        return false;
    }
    Find(lobby.ConvertToUint64())->lobby.joinable = joinable;
    return true;
}

CSteamID ServiceMatchmaking::GetLobbyOwner(CSteamID lobby) {
    CachedLobby* cached = Find(lobby.ConvertToUint64());
    return cached == nullptr ? CSteamID() : CSteamID(cached->lobby.owner);
}

std::string ServiceMatchmaking::MemberName(uint64 user) const {
    for (const auto& [id, cached] : mLobbies) {
        for (const msg::Member& member : cached.lobby.members) {
            if (member.user == user) {
                return member.name;
            }
        }
    }
    return {};
}

void ServiceMatchmaking::OnLobbyNotice(WireReader* reader) {
    msg::LobbyNotice notice;
    if (!frame::DecodeBody(reader, &notice)) {
        return;
    }
    CachedLobby* cached = Find(notice.lobby.lobby);
    if (cached == nullptr || !cached->member) {
        return;  // a notice for a lobby this user has just left
    }
    Remember(notice.lobby, true);
    ServiceEventSink* sink = mClient->Sink();
    if (notice.kind == msg::kNoticeMemberChange) {
        LobbyChatUpdate_t record;
        record.m_ulSteamIDLobby = notice.lobby.lobby;
        record.m_ulSteamIDUserChanged = notice.subject;
        record.m_ulSteamIDMakingChange = notice.changedBy;
        record.m_rgfChatMemberStateChange = static_cast<uint32>(notice.change);
        sink->PostCallback(record);
        return;
    }
    LobbyDataUpdate_t record;
    record.m_ulSteamIDLobby = notice.lobby.lobby;
    record.m_ulSteamIDMember = notice.subject;
    record.m_bSuccess = 1;
    sink->PostCallback(record);
}

void ServiceMatchmaking::OnChatNotice(WireReader* reader) {
    msg::ChatNotice notice;
    if (!frame::DecodeBody(reader, &notice)) {
        return;
    }
    CachedLobby* cached = Find(notice.lobby);
    if (cached == nullptr || !cached->member) {
        return;
    }
    cached->chat.push_back({notice.index, notice.sender, std::move(notice.bytes)});
    if (cached->chat.size() > kChatKept) {
        cached->chat.pop_front();
    }
    LobbyChatMsg_t record;
    record.m_ulSteamIDLobby = notice.lobby;
    record.m_ulSteamIDUser = notice.sender;
    record.m_eChatEntryType = k_EChatEntryTypeChatMsg;
    record.m_iChatID = notice.index;
    mClient->Sink()->PostCallback(record);
}
