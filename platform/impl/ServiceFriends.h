#pragma once
// The friends interface as a client of the platform service: the local persona, other users'
// names and avatars as the service reports them (asked once, kept for the run), and "played with"
// records. A finished avatar goes into the image store, where SteamUtils reads it. Web pages and
// the store open in the desktop's browser (UrlOpener); the overlay's own pages (achievements,
// a profile, the invite list of the players met) open in the in-game overlay (PlatformOverlay),
// or its note that the service cannot be reached. Internal to the platform library; main thread
// only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ISteamFriends.h"
#include "platform/impl/PlatformInterface.h"

class ISteamUserStats;
class ImageStore;
class ServiceClient;
struct PlatformOverlayPage;

class ServiceFriends final : public ISteamFriends, public PlatformInterface {
public:
    // `memberName` gives a name the matchmaking interface already knows ("" when it does not);
    // `log` receives the overlay's notes.
    ServiceFriends(ServiceClient* client, ImageStore* images,
                   std::function<std::string(uint64)> memberName,
                   std::function<void(const std::string&)> log);
    // Closes an overlay page this interface opened (its page reads this object).
    ~ServiceFriends() override;
    ServiceFriends(const ServiceFriends&) = delete;
    ServiceFriends& operator=(const ServiceFriends&) = delete;

    // Where the achievements page reads the user's achievements and progress (null: none).
    void SetStatsSource(std::function<ISteamUserStats*()> stats);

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
    // Shows `page`, or the note that the service cannot be reached when it is not connected.
    void OpenOverlay(PlatformOverlayPage page, std::function<void(PlatformOverlayPage*)> refresh);
    void FillAchievements(PlatformOverlayPage* page);

    ServiceClient* mClient;
    ImageStore* mImages;
    std::function<std::string(uint64)> mMemberName;
    std::function<void(const std::string&)> mLog;
    std::map<uint64, Person> mPeople;
    std::function<ISteamUserStats*()> mStats;
    // The players this user played with, in the order first met (the invite list).
    std::vector<uint64> mMet;
    bool mOverlayOpened = false;
};
