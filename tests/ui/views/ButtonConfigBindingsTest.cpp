/*
 * Checks how a newly chosen key or pad input is written to the options and what happens to the
 * action that already had it. Each test starts from the bindings in SetUp, makes a write through
 * mFamily and reads the result from mOptions. Names ending in KEY0 or PAD0 hold one device's
 * binding, while the plain name with 0 holds the value of the row.
 */
#include "ui/views/ButtonConfigBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "system/GameOptions.h"
#include "system/OptionsContainer.h"
#include "tests/ui/views/HeldOptions.h"

namespace {

using Device = ButtonConfigBindings::Device;

class ButtonConfigBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Player 0 on keyboard 0: keys and pad inputs as a fresh configuration shows them.
        Put("OPT_STR_LPKEY0", "U Key");
        Put("OPT_STR_HKKEY0", "O Key");
        Put("OPT_STR_DPAD_UPKEY0", "W Key");
        Put("OPT_STR_ANALOG_UPKEY0", "W Key");
        Put("OPT_STR_DPAD_LEFTKEY0", "A Key");
        Put("OPT_STR_ANALOG_LEFTKEY0", "A Key");
        Put("OPT_STR_LPPAD0", "Button 3");
        // Hard Kick and Medium Kick share Button 8 on purpose, so a swap has two candidates to
        // choose from.
        Put("OPT_STR_HKPAD0", "Button 8");
        Put("OPT_STR_MKPAD0", "Button 8");
        Put("OPT_STR_DPAD_UPPAD0", "DUp");
        Put("OPT_STR_ANALOG_UPPAD0", "AUp");
    }
    void Put(const std::string& key, const std::string& value) {
        mOptions.SetOptionString(key, value);
    }
    std::string Get(const std::string& key) const {
        return GameOptions::GetAsString(mOptions, key, "<none>");
    }

    OptionsContainer mOptions;
    // Points at mOptions, so whatever the bindings code writes through it is visible to Get.
    HeldOptions mFamily{&mOptions};
};

TEST_F(ButtonConfigBindingsTest, CapturedPadButtonSwapsWithTheFirstActionShowingIt) {
    ButtonConfigBindings::WriteCaptured(&mFamily, 0, 0, "Light Punch", Device::Pad, "Button 8");
    EXPECT_EQ(Get("OPT_STR_LP0"), "Button 8");
    EXPECT_EQ(Get("OPT_STR_LPPAD0"), "Button 8");
    // Medium Kick comes first in map order; Hard Kick keeps the name.
    EXPECT_EQ(Get("OPT_STR_MKPAD0"), "Button 3");
    EXPECT_EQ(Get("OPT_STR_MK0"), "Button 3");
    EXPECT_EQ(Get("OPT_STR_HKPAD0"), "Button 8");
}

TEST_F(ButtonConfigBindingsTest, CapturedDirectionKeyMovesTheWholePair) {
    // A was Left's key, so Left gets Up's old W in its row value and in both its D-pad and analog
    // entries.
    ButtonConfigBindings::WriteCaptured(&mFamily, 0, 0, "D-Pad Up", Device::Key, "A Key");
    EXPECT_EQ(Get("OPT_STR_UP0"), "A Key");
    EXPECT_EQ(Get("OPT_STR_DPAD_UPKEY0"), "A Key");
    EXPECT_EQ(Get("OPT_STR_ANALOG_UPKEY0"), "A Key");
    EXPECT_EQ(Get("OPT_STR_LEFT0"), "W Key");
    EXPECT_EQ(Get("OPT_STR_DPAD_LEFTKEY0"), "W Key");
    EXPECT_EQ(Get("OPT_STR_ANALOG_LEFTKEY0"), "W Key");
}

TEST_F(ButtonConfigBindingsTest, CapturedButtonTakesOnlyTheFirstHalfOfAPair) {
    ButtonConfigBindings::WriteCaptured(&mFamily, 0, 0, "Light Punch", Device::Key, "A Key");
    EXPECT_EQ(Get("OPT_STR_LPKEY0"), "A Key");
    // Left's D-pad entry is the first one found with A and takes Light Punch's old U. The analog
    // entry keeps A, which Light Punch now has too.
    EXPECT_EQ(Get("OPT_STR_DPAD_LEFT0"), "U Key");
    EXPECT_EQ(Get("OPT_STR_DPAD_LEFTKEY0"), "U Key");
    EXPECT_EQ(Get("OPT_STR_ANALOG_LEFTKEY0"), "A Key");
}

TEST_F(ButtonConfigBindingsTest, StickInputForADirectionIsStoredInBothForms) {
    ButtonConfigBindings::WriteCaptured(&mFamily, 0, 0, "D-Pad Up", Device::Pad, "AUp");
    // The row shows the D-pad form even though the stick was moved.
    EXPECT_EQ(Get("OPT_STR_UP0"), "DUp");
    EXPECT_EQ(Get("OPT_STR_DPAD_UPPAD0"), "DUp");
    EXPECT_EQ(Get("OPT_STR_ANALOG_UPPAD0"), "AUp");
}

TEST_F(ButtonConfigBindingsTest, RowKeySwapsEveryOtherActionShowingTheKey) {
    // Gives O a second holder beside Hard Kick. Unlike WriteCaptured, which swaps with the first
    // match, WriteRowKey hands the old U to both.
    Put("OPT_STR_MKKEY0", "O Key");
    ButtonConfigBindings::WriteRowKey(&mFamily, 0, 0, "OPT_STR_LP", "O Key");
    EXPECT_EQ(Get("OPT_STR_LP0"), "O Key");
    EXPECT_EQ(Get("OPT_STR_LPKEY0"), "O Key");
    EXPECT_EQ(Get("OPT_STR_MKKEY0"), "U Key");
    EXPECT_EQ(Get("OPT_STR_HKKEY0"), "U Key");
    // A direction row writes its pair under the row key.
    ButtonConfigBindings::WriteRowKey(&mFamily, 0, 0, "OPT_STR_UP", "Z Key");
    EXPECT_EQ(Get("OPT_STR_UP0"), "Z Key");
    EXPECT_EQ(Get("OPT_STR_DPAD_UPKEY0"), "Z Key");
    EXPECT_EQ(Get("OPT_STR_ANALOG_UPKEY0"), "Z Key");
}

TEST_F(ButtonConfigBindingsTest, RightStickActionsWriteNothing) {
    // U is Light Punch's key, so a swap would show up as a change in its entries.
    ButtonConfigBindings::WriteCaptured(&mFamily, 0, 0, "Right Analog Up", Device::Key, "U Key");
    EXPECT_EQ(Get("OPT_STR_LPKEY0"), "U Key");
    EXPECT_EQ(Get("OPT_STR_LP0"), "<none>");
}

}  // namespace
