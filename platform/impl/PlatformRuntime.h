#pragma once
// The running state of the platform layer: whether it runs, the user, the interface objects by
// version string, the warning hook and the switches tests set. One process-wide instance; main
// thread only except Warn. Internal to the platform library.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/ISteamClient.h"
#include "platform/impl/PlatformIdentity.h"

class DispatcherSink;
class ImageStore;
class PlatformInterface;
class ServiceClient;
class ServiceEventSink;

class PlatformRuntime final {
public:
    static PlatformRuntime& Get();

    bool Init();
    void Shutdown();
    bool IsRunning() const { return mRunning; }
    void RunCallbacks();

    // The object registered under `version`, as the interface pointer that version names.
    void* FindInterface(const char* version) const;
    const PlatformIdentity& Identity() const { return mIdentity; }
    // The connection to the platform service (VANTORELLE_PLATFORM, default 127.0.0.1:27960);
    // null while not running.
    ServiceClient* Service() const { return mService.get(); }
    // Where the layer's call results and callbacks go (the callback dispatcher); null while not
    // running.
    ServiceEventSink* Sink() const;
    static constexpr const char* kDefaultServiceAddress = "127.0.0.1:27960";
    // The game's application id. It has no store entry: the value only has to agree between
    // SteamUtils and the stats records that carry it.
    static constexpr AppId_t kAppId = 0;
    // The pictures behind the image handles of SteamFriends and SteamUtils; null while not running.
    ImageStore* Images() const { return mImages.get(); }

    // Sends one warning to the hook, or to standard error without one. Any thread.
    void Warn(const char* text) const;
    void SetWarningHook(SteamAPIWarningMessageHook_t hook) { mWarningHook = hook; }

    // "<user data dir>/Cloud" unless redirected; the user's files go in "<root>/<user id>".
    std::string RemoteStorageRoot() const;
    std::string RemoteStorageDir() const;
    bool CloudEnabledForAccount() const { return mCloudForAccount; }
    // "<user data dir>/CrashReports" unless redirected.
    std::string CrashReportDir() const;

    // Test switches; they survive Shutdown and Init.
    void SetInitFails(bool fails) { mInitFails = fails; }
    void SetRemoteStorageRoot(const std::string& root) { mRemoteStorageRoot = root; }
    void SetCloudEnabledForAccount(bool enabled) { mCloudForAccount = enabled; }
    void SetCrashReportDir(const std::string& dir) { mCrashReportDir = dir; }

private:
    struct InterfaceEntry {
        const char* version;
        std::unique_ptr<PlatformInterface> object;
        void* exposed;
    };

    PlatformRuntime();
    ~PlatformRuntime();
    void ConnectService();
    void CreateInterfaces();

    bool mRunning = false;
    PlatformIdentity mIdentity;
    std::vector<InterfaceEntry> mInterfaces;
    std::unique_ptr<DispatcherSink> mSink;
    std::unique_ptr<ServiceClient> mService;
    std::unique_ptr<ImageStore> mImages;
    std::atomic<SteamAPIWarningMessageHook_t> mWarningHook{nullptr};
    bool mInitFails = false;
    bool mCloudForAccount = true;
    std::string mRemoteStorageRoot;
    std::string mCrashReportDir;
};
