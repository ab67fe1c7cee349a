#pragma once
// The friends interface as a client of the platform service: the local persona, other users'
// names and avatars as the service reports them (asked once, kept for the run), and "played with"
// records. A finished avatar goes into the image store, where SteamUtils reads it. Web pages and
// the store open in the desktop's browser (UrlOpener); the overlay's own pages (achievements,
// profiles, invites) are not drawn on this platform, and their calls say so in the log. Internal to
// the platform library; main thread only.

#include <functional>
#include <map>
#include <string>

#include "platform/ISteamFriends.h"
#include "platform/impl/PlatformInterface.h"

class ImageStore;
class ServiceClient;

class ServiceFriends final : public ISteamFriends, public PlatformInterface {
public:
    // `memberName` gives a name the matchmaking interface already knows ("" when it does not);
    // `log` receives the overlay's notes.
    ServiceFriends(ServiceClient* client, ImageStore* images,
                   std::function<std::string(uint64)> memberName,
                   std::function<void(const std::string&)> log);

    const char* GetPersonaName() override;
    EPersonaState GetPersonaState() override;
    const char* GetFriendPersonaName(CSteamID user) override;
    EPersonaState GetFriendPersonaState(CSteamID user) override;
    int GetMediumFriendAvatar(CSteamID user) override;
    bool RequestUserInformation(CSteamID user, bool nameOnly) override;
    void SetPlayedWith(CSteamID user) override;
    void SetInGameVoiceSpeaking(CSteamID user, bool speaking) override;
    void ActivateGameOverlay(const char* dialog) override;
    void ActivateGameOverlayToUser(const char* dialog, CSteamID user) override;
    void ActivateGameOverlayInviteDialog(CSteamID lobby) override;
    void ActivateGameOverlayToWebPage(const char* url,
                                      EActivateGameOverlayToWebPageMode mode) override;
    void ActivateGameOverlayToStore(AppId_t app, EOverlayToStoreFlag flag) override;

private:
    struct Person {
        std::string name;
        bool online = false;
        bool nameKnown = false;
        bool nameAsked = false;
        int avatar = 0;  // image handle once received
        bool avatarAsked = false;
        int32 pendingFlags = 0;  // what the next persona change reports
    };

    bool AskName(uint64 user, Person* person);
    bool AskAvatar(uint64 user, Person* person);
    // Reports a persona change once nothing asked for `user` is still on its way.
    void Settle(uint64 user);

    ServiceClient* mClient;
    ImageStore* mImages;
    std::function<std::string(uint64)> mMemberName;
    std::function<void(const std::string&)> mLog;
    std::map<uint64, Person> mPeople;
};
