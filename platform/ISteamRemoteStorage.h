#pragma once
// Remote storage: the user's files kept by the platform. Here they live in a directory of the
// user data folder, "Cloud/<user id>/", one plain file per name; time stamps are the files'
// modification times in whole seconds since 1970. Names are bare file names: a name with a path
// separator, a leading dot or more than 200 bytes is refused. Main thread only.

#include "platform/SteamTypes.h"

constexpr const char* STEAMREMOTESTORAGE_INTERFACE_VERSION =
    "STEAMREMOTESTORAGE_INTERFACE_VERSION014";

class ISteamRemoteStorage {
public:
    // Largest file the storage accepts.
    static constexpr int32 kMaxFileBytes = 100 * 1024 * 1024;

    // Replaces the whole file (written aside, then renamed over it); false on a refused name or
    // size, or when writing failed, with the old content kept.
    virtual bool FileWrite(const char* name, const void* data, int32 bytes) = 0;
    // Copies at most `bytes` bytes from the start of the file; returns the count copied, 0 when
    // the file is absent or unreadable.
    virtual int32 FileRead(const char* name, void* data, int32 bytes) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    // The file's size, 0 when absent (or larger than kMaxFileBytes).
    virtual int32 GetFileSize(const char* name) = 0;
    // The file's modification time, 0 when absent.
    virtual int64 GetFileTimestamp(const char* name) = 0;
    virtual int32 GetFileCount() = 0;

    // Whether the user allows remote storage at all, and for this game.
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    virtual void SetCloudEnabledForApp(bool enabled) = 0;

protected:
    ~ISteamRemoteStorage() = default;
};
