/*
 * Calls the remote storage functions in order from Init to Terminate and pins what they answer
 * with no remote service: not present, empty strings, and 9999 as required version.
 */
#include "system/RemoteStorageFile.h"

#include <gtest/gtest.h>

namespace {

TEST(RemoteStorageFile, WithoutARemoteServiceNothingIsPresent) {
    RemoteStorageFile::Init();
    RemoteStorageFile::KickoffFetch();
    RemoteStorageFile::Tick();
    EXPECT_FALSE(RemoteStorageFile::IsPresent());
    EXPECT_EQ(RemoteStorageFile::Get(), "");
    for (const char* field : {"", "version", "RequiredContentVer"}) {
        EXPECT_EQ(RemoteStorageFile::GetField(field), "") << field;
    }
    EXPECT_EQ(RemoteStorageFile::GetRequiredContentVer(), 9999);
    RemoteStorageFile::Terminate();
}

}  // namespace
