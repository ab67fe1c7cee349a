#include "platform/impl/ServiceFriends.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ISteamUserStats.h"
#include "platform/PlatformOverlay.h"
#include "platform/SteamCallbackTypes.h"
#include "platform/impl/AchievementSchema.h"
#include "platform/impl/ImageStore.h"
#include "platform/impl/ServiceClient.h"
#include "platform/impl/UrlOpener.h"
#include "platformd/log/RefusalLog.h"
#include "platformd/wire/Messages.h"

ServiceFriends::ServiceFriends(ServiceClient* client, ImageStore* images,
                               std::function<std::string(uint64)> memberName,
                               std::function<void(const std::string&)> log)
    : mClient(client), mImages(images), mMemberName(std::move(memberName)), mLog(std::move(log)) {}

ServiceFriends::~ServiceFriends() {
    if (mOverlayOpened) {
        PlatformOverlay::Reset();
    }
}

void ServiceFriends::SetStatsSource(std::function<ISteamUserStats*()> stats) {
    mStats = std::move(stats);
}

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
    const uint64 id = user.ConvertToUint64();
    if (id != 0 && std::find(mMet.begin(), mMet.end(), id) == mMet.end()) {
        mMet.push_back(id);
    }
    // Fire and forget: a record that does not reach the service only leaves one friend out of the
    // friends leaderboards.
    mClient->Request(msg::kSetPlayedWith, msg::UserRef{id},
                     [](const frame::Header&, WireReader*) {});
}

void ServiceFriends::SetInGameVoiceSpeaking(CSteamID /*user*/, bool /*speaking*/) {
    // The overlay shows no speakers.
}

void ServiceFriends::OpenOverlay(PlatformOverlayPage page,
                                 std::function<void(PlatformOverlayPage*)> refresh) {
    if (mClient == nullptr || mClient->GetState() != ServiceClient::State::kReady) {
        PlatformOverlayPage note;
        note.kind = PlatformOverlayPage::Kind::kNoService;
        note.title = page.title;
        note.rows.push_back({"The platform service cannot be reached.", false, 0, 0});
        note.rows.push_back({"Nothing to show until it is.", false, 0, 0});
        page = std::move(note);
        refresh = nullptr;
    }
    mLog("overlay: \"" + page.title + "\" opened");
    ServiceClient* client = mClient;
    mOverlayOpened = true;
    PlatformOverlay::Open(std::move(page), std::move(refresh), [client](bool open) {
        GameOverlayActivated_t activated;
        activated.active = open ? 1 : 0;
        if (client != nullptr) {
            client->Sink()->PostCallback(activated);
        }
    });
}

void ServiceFriends::FillAchievements(PlatformOverlayPage* page) {
    ISteamUserStats* stats = mStats ? mStats() : nullptr;
    // Unlocked first, then the locked ones, each in the application's order; the page shows as
    // many as fit and counts the rest.
    constexpr size_t kRowsShown = 9;
    std::vector<PlatformOverlayPage::Row> unlocked;
    std::vector<PlatformOverlayPage::Row> locked;
    for (const AchievementEntry* entry = AchievementSchema::Begin();
         entry != AchievementSchema::End(); ++entry) {
        bool achieved = false;
        if (stats == nullptr || !stats->GetAchievement(entry->name, &achieved)) {
            achieved = false;
        }
        PlatformOverlayPage::Row row{AchievementSchema::DisplayName(entry->name), achieved, 0, 0};
        int32 progress = 0;
        if (!achieved && entry->goal > 0 && stats != nullptr &&
            stats->GetStat((std::string(entry->name) + "_VAL").c_str(), &progress)) {
            row.progress = std::min(std::max(progress, 0), entry->goal);
            row.goal = entry->goal;
        }
        (achieved ? unlocked : locked).push_back(std::move(row));
    }
    const size_t total = unlocked.size() + locked.size();
    page->title = "Achievements  " + std::to_string(unlocked.size()) + "/" + std::to_string(total);
    for (std::vector<PlatformOverlayPage::Row>* group : {&unlocked, &locked}) {
        for (PlatformOverlayPage::Row& row : *group) {
            if (page->rows.size() == kRowsShown) {
                break;
            }
            page->rows.push_back(std::move(row));
        }
    }
    if (total > page->rows.size()) {
        page->rows.push_back(
            {"... and " + std::to_string(total - page->rows.size()) + " more locked", false, 0, 0});
    }
}

void ServiceFriends::ActivateGameOverlay(const char* dialog) {
    const std::string name = dialog != nullptr ? dialog : "";
    if (name != "Achievements") {
        mLog("overlay: no \"" + name + "\" page on this platform");
        return;
    }
    if (ISteamUserStats* stats = mStats ? mStats() : nullptr) {
        // The page shows what is known now and fills in when the stats arrive.
        stats->RequestCurrentStats();
    }
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kAchievements;
    page.title = "Achievements";
    OpenOverlay(std::move(page), [this](PlatformOverlayPage* shown) { FillAchievements(shown); });
}

void ServiceFriends::ActivateGameOverlayToUser(const char* dialog, CSteamID user) {
    const std::string name = dialog != nullptr ? dialog : "";
    if (name != "steamid") {
        mLog("overlay: no \"" + name + "\" page of a user on this platform");
        return;
    }
    const uint64 id = user.ConvertToUint64();
    // The name may still be on its way: the page reads it again until it is known.
    if (mClient != nullptr) {
        GetFriendPersonaName(user);
    }
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kProfile;
    page.title = "Profile";
    OpenOverlay(std::move(page), [this, id](PlatformOverlayPage* shown) {
        const std::string personaName = GetFriendPersonaName(CSteamID(id));
        shown->title = personaName.empty() ? "Profile" : personaName;
        const bool self = mClient != nullptr && id == mClient->User();
        const bool online = self ? GetPersonaState() == k_EPersonaStateOnline
                                 : GetFriendPersonaState(CSteamID(id)) == k_EPersonaStateOnline;
        shown->rows.push_back({online ? "Online" : "Offline", online, 0, 0});
        shown->rows.push_back({"Player id " + std::to_string(id), false, 0, 0});
        if (std::find(mMet.begin(), mMet.end(), id) != mMet.end()) {
            shown->rows.push_back({"Played with you this session", true, 0, 0});
        }
    });
}

void ServiceFriends::ActivateGameOverlayInviteDialog(CSteamID lobby) {
    PlatformOverlayPage page;
    page.kind = PlatformOverlayPage::Kind::kInvite;
    page.title = "Invite to lobby";
    mLog("overlay: invite list for lobby " + std::to_string(lobby.ConvertToUint64()));
    OpenOverlay(std::move(page), [this](PlatformOverlayPage* shown) {
        if (mMet.empty()) {
            shown->rows.push_back({"No players met yet.", false, 0, 0});
            return;
        }
        for (uint64 id : mMet) {
            const std::string personaName = GetFriendPersonaName(CSteamID(id));
            const bool online = GetFriendPersonaState(CSteamID(id)) == k_EPersonaStateOnline;
            shown->rows.push_back(
                {personaName.empty() ? "Player " + std::to_string(id) : personaName, online, 0, 0});
        }
    });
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
