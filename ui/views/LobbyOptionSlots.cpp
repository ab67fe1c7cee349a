/*
 * Maps lobby option values to slot labels and lobby messages, and decides who receives the menu's
 * directions. OpenCreate reads the stored options and passes them to TextSet, which writes the
 * label, remembers the type and private slots, and sends the value on. Turning to the training
 * type makes TextSet call itself for the size and private-slot rows.
 */
#include "ui/views/LobbyOptionSlots.h"

#include <algorithm>

#include "system/OptionsContainer.h"

namespace {

constexpr int kSlotLabels = 7;

int32_t OptionOr(const OptionsContainer& options, const char* key, int32_t absent) {
    int32_t value = 0;
    return options.GetOptionInt(key, &value) ? value : absent;
}

// The lobby-creation screen's own values: negative or absent ones read as 0.
int32_t NonNegative(const OptionsContainer& options, const char* key, int32_t offset) {
    int32_t value = 0;
    if (!options.GetOptionInt(key, &value)) {
        return 0;
    }
    // Stored values may start above 0 while labels count from 0: a stored size of 6 with offset 2
    // gives 4, which TextSet shows as 4 + 2 players.
    return std::max(0, value - offset);
}

}  // namespace

bool LobbyOptionSlots::Direction(int32_t direction) {
    // The first right press tells the main menu and takes its cursor away, once until Reselected;
    // the press itself still goes on to the lobby below.
    if (direction == kRight && !mHandOff) {
        mHandOff = true;
        mPort->SendToMainMenu("ChallengeOrSpec");
        mPort->Unselect();
    }
    if (!mHandOff) {
        return false;
    }
    mPort->SendToLobby(kKindDirection, direction, false);
    return true;
}

// Without the label, the remembered values and the training limits are skipped too, but the
// message at the end still goes out.
void LobbyOptionSlots::TextSet(int32_t kind, int32_t value, int slot, bool echo) {
    const std::string label = SlotLabel(slot);
    if (mPort->HasLabel(label)) {
        switch (kind) {
            case 2:
                // Values count from 0 and keys from 1, so value 0 shows "LobbyName1".
                mPort->SetLabelKey(label,
                                   value == -1 ? "" : "LobbyName" + std::to_string(value + 1));
                break;
            case 16:
                mPort->SetLabelKey(label, value == -1 ? "" : "Region_" + std::to_string(value + 1));
                break;
            case 17:
                if (value == -1) {
                    mPort->SetLabelKey(label, "");
                } else {
                    // The lobby's size counts players (the private-slot wording read "6 private
                    // slots" beside the size).
                    mPort->SetLabelFormatted(label, "{1} PLAYERS", value + 2);
                }
                break;
            case 18:
                if (value == -1) {
                    mPort->SetLabelKey(label, "");
                } else {
                    // Remembered for the training limit, which compares against it when the type
                    // changes.
                    mPrivateSlots = value;
                    mPort->SetLabelFormatted(
                        label, value == 1 ? "{1} PRIVATE SLOT" : "{1} PRIVATE SLOTS", value);
                }
                break;
            case 19:
                mPort->SetLabelKey(label, value == -1 ? "" : "Option3-" + std::to_string(value));
                break;
            case kKindType:
                if (value == -1) {
                    mPort->SetLabelKey(label, "");
                    break;
                }
                mLobbyType = value;
                if (value == kTrainingType) {
                    // Tells the type ahead of the size and private slots that the limits may send
                    // below; it is sent once more at the end.
                    mPort->SendToLobby(kKindType, kTrainingType, false);
                }
                // The limits apply on the change into training, not on repeated calls. Changing
                // back does not restore the earlier size or private slots.
                if ((value == kTrainingType) != mTraining) {
                    mTraining = value == kTrainingType;
                    if (mTraining) {
                        // A training lobby is one pair at a time.
                        TextSet(17, 0, 3, false);
                        // With 5 private slots remembered, the row is set to 2; with 1 it stays as
                        // it is.
                        if (mPrivateSlots > 2) {
                            mPrivateSlots = 2;
                            // Beside the private slots' row, not over the size just shown.
                            TextSet(18, 2, 4, false);
                        }
                    }
                }
                mPort->SetLabelKey(label, "NewType" + std::to_string(value + 1));
                break;
            default:
                break;
        }
    }
    // Clearing a label is a matter of display alone: -1 is not sent to the lobby.
    if (value != -1) {
        mPort->SendToLobby(kind, value, true);
        if (echo) {
            mPort->SendToLobby(kKindEcho, value, true);
        }
    }
}

// Changes the labels only; the remembered type and private slots stay.
void LobbyOptionSlots::ClearLabels() {
    for (int slot = 0; slot < kSlotLabels; ++slot) {
        const std::string label = SlotLabel(slot);
        if (mPort->HasLabel(label)) {
            mPort->SetLabelKey(label, "");
        }
    }
}

void LobbyOptionSlots::OpenCreate(const OptionsContainer& options) {
    TextSet(16, NonNegative(options, "OPT_INT_LOBBY_OPTION_REGION", 0), 2, false);
    TextSet(17, NonNegative(options, "OPT_INT_LOBBY_OPTION_SIZE", 2), 3, false);
    TextSet(18, NonNegative(options, "OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 0), 4, false);
    // The type goes last because turning to training may lower the size and the private slots set
    // by the calls above. A stored type of 3 gives 2, the training type.
    TextSet(kKindType, NonNegative(options, "OPT_INT_LOBBY_OPTION_TYPE", 1), 5, true);
}

// Value -1 blanks the labels without sending a message, so the lobby's values stay as they are.
void LobbyOptionSlots::OpenWait() {
    TextSet(16, -1, 2, false);
    TextSet(17, -1, 3, false);
    TextSet(18, -1, 4, false);
    TextSet(kKindType, -1, 5, false);
}

// Unlike the values of OpenCreate, the result is not held at 0: an absent name option gives 0 - 1
// = -1, and an absent size gives -2. *selection is left alone for an unknown handler.
bool LobbyOptionSlots::InitialSelection(const std::string& handler, const OptionsContainer& options,
                                        int32_t* selection) {
    struct Picker {
        const char* handler;
        const char* key;
        int32_t offset;
    };
    static const Picker kPickers[] = {
        {"LobbyTitles", "OPT_INT_LOBBY_OPTION_NAME", 1},
        {"LobbyOptionsRegion", "OPT_INT_LOBBY_OPTION_REGION", 0},
        {"LobbyOptionsSize", "OPT_INT_LOBBY_OPTION_SIZE", 2},
        {"LobbyOptionsPrivateSize", "OPT_INT_LOBBY_OPTION_PRIVATE_SIZE", 0},
        {"LobbyOptionsSkill", "OPT_INT_LOBBY_OPTION_SKILL", 1},
        {"LobbyOptionsType", "OPT_INT_LOBBY_OPTION_TYPE", 1},
    };
    for (const Picker& picker : kPickers) {
        if (handler == picker.handler) {
            *selection = OptionOr(options, picker.key, 0) - picker.offset;
            return true;
        }
    }
    return false;
}
