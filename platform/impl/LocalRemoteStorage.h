#pragma once
// Remote storage kept in a local directory (see ISteamRemoteStorage.h). Internal to the platform
// library.

#include <string>

#include "platform/ISteamRemoteStorage.h"
#include "platform/impl/PlatformInterface.h"

class PlatformRuntime;

class LocalRemoteStorage final : public ISteamRemoteStorage, public PlatformInterface {
public:
    explicit LocalRemoteStorage(PlatformRuntime* runtime) : mRuntime(runtime) {}

    bool FileWrite(const char* name, const void* data, int32 bytes) override;
    int32 FileRead(const char* name, void* data, int32 bytes) override;
    bool FileExists(const char* name) override;
    bool FileDelete(const char* name) override;
    int32 GetFileSize(const char* name) override;
    int64 GetFileTimestamp(const char* name) override;
    int32 GetFileCount() override;
    bool IsCloudEnabledForAccount() override;
    bool IsCloudEnabledForApp() override { return mEnabledForApp; }
    void SetCloudEnabledForApp(bool enabled) override { mEnabledForApp = enabled; }

    // Leaves room for the temporary name a write uses within the file system's 255 bytes.
    static constexpr size_t kMaxNameBytes = 200;

    // A bare file name the storage accepts: 1..kMaxNameBytes bytes, no separator, no leading dot,
    // no control character.
    static bool IsValidName(const char* name);
    // The file's path in the current storage directory, or "" for a refused name.
    std::string PathOf(const char* name) const;
    // Sets the file's modification time; false when it is absent or the name is refused.
    bool SetFileTimestamp(const char* name, int64 seconds);

private:
    PlatformRuntime* mRuntime;
    bool mEnabledForApp = true;
};
