#pragma once
// The user's presence on the platform: the persona name (setting VANTORELLE_USER_NAME, else the
// operating-system login name), the names and avatars of other users as the platform service knows
// them, and who this user played with. Avatars are 64x64 pictures the service makes from each
// user's id; their handles are read through SteamUtils. The overlay opens nothing on this
// platform: its dialogs only say so in the log. Main thread only.

#include "platform/SteamTypes.h"

constexpr const char* STEAMFRIENDS_INTERFACE_VERSION = "SteamFriends017";

enum EPersonaState : int32 {
    k_EPersonaStateOffline = 0,
    k_EPersonaStateOnline = 1,
};

// Bits of PersonaStateChange_t::m_nChangeFlags.
enum EPersonaChange : int32 {
    k_EPersonaChangeName = 0x0001,
    k_EPersonaChangeStatus = 0x0002,
    k_EPersonaChangeAvatar = 0x0040,
};

enum EActivateGameOverlayToWebPageMode : int32 {
    k_EActivateGameOverlayToWebPageMode_Default = 0,
    k_EActivateGameOverlayToWebPageMode_Modal = 1,
};

enum EOverlayToStoreFlag : int32 {
    k_EOverlayToStoreFlag_None = 0,
    k_EOverlayToStoreFlag_AddToCart = 1,
    k_EOverlayToStoreFlag_AddToCartAndShow = 2,
};

// What the platform learnt about a user asked for with RequestUserInformation.
struct PersonaStateChange_t {
    static constexpr int kCallbackId = 304;
    uint64 m_ulSteamID = 0;
    int32 m_nChangeFlags = 0;
};

// An avatar asked for with GetMediumFriendAvatar is ready under m_iImage.
struct AvatarImageLoaded_t {
    static constexpr int kCallbackId = 334;
    CSteamID m_steamID;
    int32 m_iImage = 0;
    int32 m_iWide = 0;
    int32 m_iTall = 0;
};

class ISteamFriends {
public:
    // The local user's display name, UTF-8; valid until SteamAPI_Shutdown.
    virtual const char* GetPersonaName() = 0;
    // Online while the service is reached, else offline.
    virtual EPersonaState GetPersonaState() = 0;
    // Another user's name: "" until the service told it (RequestUserInformation asks).
    virtual const char* GetFriendPersonaName(CSteamID user) = 0;
    virtual EPersonaState GetFriendPersonaState(CSteamID user) = 0;
    // The 64x64 avatar's image handle: above 0 ready, -1 still loading (AvatarImageLoaded_t
    // follows), 0 none (no service).
    virtual int GetMediumFriendAvatar(CSteamID user) = 0;
    // True when the name or avatar is being fetched (PersonaStateChange_t follows); false when
    // both are known already or nothing can be asked.
    virtual bool RequestUserInformation(CSteamID user, bool nameOnly) = 0;
    // Records a match with `user`: the friends leaderboards rank the users one played with.
    virtual void SetPlayedWith(CSteamID user) = 0;
    // Whether this user is speaking in the game, for the platform's overlay: nothing to show here.
    virtual void SetInGameVoiceSpeaking(CSteamID user, bool speaking) = 0;
    // The overlay and its pages: none on this platform; each says so in the log.
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayInviteDialog(CSteamID lobby) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url,
                                              EActivateGameOverlayToWebPageMode mode) = 0;
    virtual void ActivateGameOverlayToStore(AppId_t app, EOverlayToStoreFlag flag) = 0;
    // A page about one user ("steamid": the profile).
    virtual void ActivateGameOverlayToUser(const char* dialog, CSteamID user) = 0;

protected:
    ~ISteamFriends() = default;
};
