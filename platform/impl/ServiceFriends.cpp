#include "platform/impl/ServiceFriends.h"

#include <cstdlib>

#include "platform/impl/ImageStore.h"
#include "platform/impl/ServiceClient.h"
#include "platform/impl/UrlOpener.h"
#include "platformd/log/RefusalLog.h"
#include "platformd/wire/Messages.h"

ServiceFriends::ServiceFriends(ServiceClient* client, ImageStore* images,
                               std::function<std::string(uint64)> memberName,
                               std::function<void(const std::string&)> log)
    : mClient(client), mImages(images), mMemberName(std::move(memberName)), mLog(std::move(log)) {}

const char* ServiceFriends::GetPersonaName() {
    return mClient->Name().c_str();
}

EPersonaState ServiceFriends::GetPersonaState() {
    return mClient->GetState() == ServiceClient::State::kReady ? k_EPersonaStateOnline
                                                               : k_EPersonaStateOffline;
}

const char* ServiceFriends::GetFriendPersonaName(CSteamID user) {
    const uint64 id = user.ConvertToUint64();
    if (id == mClient->User()) {
        return GetPersonaName();
    }
    Person& person = mPeople[id];
    if (!person.nameKnown && mMemberName) {
        const std::string name = mMemberName(id);
        if (!name.empty()) {
            person.name = name;
            person.nameKnown = true;
        }
    }
    if (!person.nameKnown && !person.nameAsked) {
        // Unknown yet: the name arrives with a persona change and is answered from then on.
        AskName(id, &person);
    }
    return person.name.c_str();
}

EPersonaState ServiceFriends::GetFriendPersonaState(CSteamID user) {
    const auto found = mPeople.find(user.ConvertToUint64());
    return found != mPeople.end() && found->second.online ? k_EPersonaStateOnline
                                                          : k_EPersonaStateOffline;
}

int ServiceFriends::GetMediumFriendAvatar(CSteamID user) {
    const uint64 id = user.ConvertToUint64();
    Person& person = mPeople[id];
    if (person.avatar > 0) {
        return person.avatar;
    }
    if (person.avatarAsked || AskAvatar(id, &person)) {
        return -1;
    }
    return 0;
}

bool ServiceFriends::RequestUserInformation(CSteamID user, bool nameOnly) {
    const uint64 id = user.ConvertToUint64();
    if (!user.IsValid() || user.GetEAccountType() != k_EAccountTypeIndividual) {
        return false;
    }
    Person& person = mPeople[id];
    bool waiting = false;
    if (!person.nameKnown) {
        waiting = person.nameAsked || AskName(id, &person);
    }
    if (!nameOnly && person.avatar <= 0) {
        waiting = (person.avatarAsked || AskAvatar(id, &person)) || waiting;
    }
    return waiting;
}

bool ServiceFriends::AskName(uint64 user, Person* person) {
    const uint32_t request = mClient->Request(
        msg::kRequestUser, msg::UserRef{user},
        [this, user](const frame::Header& header, WireReader* reader) {
            Person& asked = mPeople[user];
            asked.nameAsked = false;
            msg::UserInfo info;
            if (reader != nullptr && header.type == msg::kUserInfo &&
                frame::DecodeBody(reader, &info) && info.result == msg::kOk) {
                asked.name = info.name;
                asked.nameKnown = true;
                asked.online = info.online;
                asked.pendingFlags |= k_EPersonaChangeName | k_EPersonaChangeStatus;
            }
            Settle(user);
        });
    person->nameAsked = request != 0;
    return person->nameAsked;
}

bool ServiceFriends::AskAvatar(uint64 user, Person* person) {
    const uint32_t request = mClient->Request(
        msg::kRequestAvatar, msg::UserRef{user},
        [this, user](const frame::Header& header, WireReader* reader) {
            Person& asked = mPeople[user];
            asked.avatarAsked = false;
            msg::Avatar avatar;
            if (reader != nullptr && header.type == msg::kAvatar &&
                frame::DecodeBody(reader, &avatar) && avatar.result == msg::kOk) {
                const int handle = mImages->Add(avatar.width, avatar.height, avatar.rgba);
                if (handle > 0) {
                    asked.avatar = handle;
                    asked.pendingFlags |= k_EPersonaChangeAvatar;
                    AvatarImageLoaded_t loaded;
                    loaded.m_steamID = CSteamID(user);
                    loaded.m_iImage = handle;
                    loaded.m_iWide = static_cast<int32>(avatar.width);
                    loaded.m_iTall = static_cast<int32>(avatar.height);
                    mClient->Sink()->PostCallback(loaded);
                }
            }
            Settle(user);
        });
    person->avatarAsked = request != 0;
    return person->avatarAsked;
}

void ServiceFriends::Settle(uint64 user) {
    Person& person = mPeople[user];
    if (person.nameAsked || person.avatarAsked || person.pendingFlags == 0) {
        return;
    }
    PersonaStateChange_t change;
    change.m_ulSteamID = user;
    change.m_nChangeFlags = person.pendingFlags;
    person.pendingFlags = 0;
    mClient->Sink()->PostCallback(change);
}

void ServiceFriends::SetPlayedWith(CSteamID user) {
    // Fire and forget: a record that does not reach the service only leaves one friend out of the
    // friends leaderboards.
    mClient->Request(msg::kSetPlayedWith, msg::UserRef{user.ConvertToUint64()},
                     [](const frame::Header&, WireReader*) {});
}

void ServiceFriends::SetInGameVoiceSpeaking(CSteamID /*user*/, bool /*speaking*/) {
    // The overlay that would show who speaks does not exist on this platform.
}

void ServiceFriends::ActivateGameOverlay(const char* dialog) {
    mLog(std::string("overlay: no overlay on this platform; the \"") + (dialog ? dialog : "") +
         "\" dialog stays closed");
}

void ServiceFriends::ActivateGameOverlayToUser(const char* dialog, CSteamID user) {
    mLog(std::string("overlay: no overlay on this platform; the \"") + (dialog ? dialog : "") +
         "\" page of user " + std::to_string(user.ConvertToUint64()) + " stays closed");
}

void ServiceFriends::ActivateGameOverlayInviteDialog(CSteamID lobby) {
    mLog("overlay: no overlay on this platform; no invite dialog for lobby " +
         std::to_string(lobby.ConvertToUint64()));
}

void ServiceFriends::ActivateGameOverlayToWebPage(const char* url,
                                                  EActivateGameOverlayToWebPageMode /*mode*/) {
    const std::string address = url != nullptr ? url : "";
    if (!UrlOpener::IsOpenable(address)) {
        theRefusalLog.Note("a web page address that is not http or https", "%s", address.c_str());
        return;
    }
    mLog(UrlOpener::Open(address) ? "overlay: web page opened in the browser: " + address
                                  : "overlay: the browser could not be started for " + address);
}

void ServiceFriends::ActivateGameOverlayToStore(AppId_t app, EOverlayToStoreFlag /*flag*/) {
    // The store is a web page: its address is a setting, the application id appended.
    const char* base = std::getenv("VANTORELLE_STORE_URL");
    if (base == nullptr || *base == '\0') {
        mLog("overlay: no store address set (VANTORELLE_STORE_URL); store page of application " +
             std::to_string(app) + " not opened");
        return;
    }
    ActivateGameOverlayToWebPage((std::string(base) + std::to_string(app)).c_str(),
                                 k_EActivateGameOverlayToWebPageMode_Default);
}
