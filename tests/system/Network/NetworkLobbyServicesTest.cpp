/*
 * Checks that the lobby services object is a thin layer over the NetworkManager and
 * OptionsContainer it is given: it hands back their own objects, and its invite and shutdown calls
 * change the manager's state directly.
 */
#include "system/Network/NetworkLobbyServices.h"

#include <gtest/gtest.h>

#include "system/Network/NetworkManager.h"
#include "system/Network/SocialLobbyHelper_STEAM.h"
#include "system/OptionsContainer.h"

namespace {

TEST(NetworkLobbyServices, TheLobbyScreenReachesTheOnlineManagersLobbyWork) {
    NetworkManager network;
    OptionsContainer options;
    NetworkLobbyServices services(&network, &options);
    EXPECT_EQ(services.SocialLobbyHelper(), network.GetSocialLobbyHelper());
    EXPECT_EQ(&services.GameOptions(), &options);

    network.mJoinedByInvite = true;
    EXPECT_TRUE(services.JoinedByInvite());
    services.ForgetInvite();
    EXPECT_FALSE(network.mJoinedByInvite);

    // Leaving for good ends the online task.
    EXPECT_FALSE(network.IsShutdownRequested());
    services.EndLobbyTask(false);
    EXPECT_TRUE(network.IsShutdownRequested());

    const double before = services.ClockSeconds();
    // Equality is allowed because two reads can fall within the same clock tick.
    EXPECT_GE(services.ClockSeconds(), before);
}

}  // namespace
