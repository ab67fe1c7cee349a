/*
 * Checks how a 64-bit Steam ID is packed from account, instance, account type and universe, and
 * which combinations count as valid or as a lobby.
 */
#include "platform/SteamTypes.h"

#include <gtest/gtest.h>

TEST(CSteamID, PacksItsFields) {
    const CSteamID id(0x12345678u, 1, k_EUniversePublic, k_EAccountTypeIndividual);
    // From the top: universe 0x01 in 8 bits, type 1 in 4 bits, instance 0x00001 in 20 bits, then
    // the 32-bit account.
    EXPECT_EQ(id.ConvertToUint64(), 0x0110000112345678ull);
    EXPECT_EQ(id.GetAccountID(), 0x12345678u);
    EXPECT_EQ(id.GetUnAccountInstance(), 1u);
    EXPECT_EQ(id.GetEUniverse(), k_EUniversePublic);
    EXPECT_EQ(id.GetEAccountType(), k_EAccountTypeIndividual);
}

TEST(CSteamID, Validity) {
    struct Case {
        CSteamID id;
        bool valid;
        bool lobby;
    };
    // The rules depend on the account type: an individual needs a non-zero account and instance, a
    // clan needs instance 0, and a game server needs a non-zero account. A chat is a lobby only
    // when its instance carries the lobby flag.
    const Case cases[] = {
        {CSteamID(), false, false},
        {CSteamID(5, 1, k_EUniversePublic, k_EAccountTypeIndividual), true, false},
        {CSteamID(0, 1, k_EUniversePublic, k_EAccountTypeIndividual), false, false},
        {CSteamID(5, 0, k_EUniversePublic, k_EAccountTypeIndividual), false, false},
        {CSteamID(5, 1, k_EUniverseInvalid, k_EAccountTypeIndividual), false, false},
        {CSteamID(5, 1, static_cast<EUniverse>(5), k_EAccountTypeIndividual), false, false},
        {CSteamID(5, 0, k_EUniversePublic, k_EAccountTypeClan), true, false},
        {CSteamID(5, 1, k_EUniversePublic, k_EAccountTypeClan), false, false},
        {CSteamID(0, 0, k_EUniversePublic, k_EAccountTypeGameServer), false, false},
        {CSteamID(9, 3, k_EUniversePublic, k_EAccountTypeGameServer), true, false},
        {CSteamID(9, CSteamID::kLobbyInstanceFlag, k_EUniversePublic, k_EAccountTypeChat), true,
         true},
        {CSteamID(9, 0, k_EUniversePublic, k_EAccountTypeChat), true, false},
        {CSteamID(9, 0, k_EUniversePublic, static_cast<EAccountType>(11)), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id.IsValid(), c.valid) << c.id.ConvertToUint64();
        EXPECT_EQ(c.id.IsLobby(), c.lobby) << c.id.ConvertToUint64();
    }
}
