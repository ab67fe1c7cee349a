/*
 * Turns the two sides' team slots into a lobby table and sends it with the stage index. Send
 * checks for an audience first, so Build runs only when there is a spectator to receive the
 * result.
 */
#include "ui/views/CharSelectForWatchers.h"

#include "include_Z/Scene/CharSelect.h"
#include "system/Network/LobbyHelper.h"

namespace CharSelectForWatchers {

namespace {
constexpr uint8_t kVoiceCoded = 128;
constexpr uint8_t kVoiceJapanese = 129;
constexpr uint8_t kVoiceAlternate = 130;
}  // namespace

void Build(const CharSelect& select, const JapaneseVoice& japanese,
           LobbyCharSelectInfo (*table)[LobbyMessages::kMembersPerSide]) {
    for (int side = 0; side < LobbyMessages::kSides; ++side) {
        for (int member = 0; member < LobbyMessages::kMembersPerSide; ++member) {
            const CharSelect::InfoStruct& slot = *select.GetInfo(side, member);
            LobbyCharSelectInfo& out = table[side][member];
            // Resets the entry first, so a field not copied below holds its default and not
            // whatever the caller's array contained.
            out = LobbyCharSelectInfo();
            out.mState = static_cast<uint32_t>(slot.mState);
            out.mResetFlag = slot.mResetFlag;
            out.mCharacterIndex = slot.mCharacterIndex;
            out.mRandomFlag = slot.mRandomFlag;
            out.mColor = slot.mColor;
            out.mAssistIndex = slot.mAssistIndex;
            out.mAssistValue = slot.mAssistValue;
            out.mVoiceChoice = slot.mVoiceChoice;
            out.mFirstOfCharacter = slot.mFirstOfCharacter;
            // Leaves the copied voice value alone for an empty slot, a negative character index or
            // a choice already coded. Without the last test a received 129 would count as nonzero
            // and become 130.
            if (slot.mState == 0 || slot.mCharacterIndex < 0 || slot.mVoiceChoice >= kVoiceCoded) {
                continue;
            }
            if (slot.mVoiceChoice != 0) {
                out.mVoiceChoice = kVoiceAlternate;
            } else {
                // An empty std::function throws when called, so `japanese` is tested first;
                // without it, or without a character file, the voice is 128.
                const bool jp = slot.mCharacterFile != nullptr && japanese &&
                                japanese(slot.mCharacterFile->mListName);
                out.mVoiceChoice = jp ? kVoiceJapanese : kVoiceCoded;
            }
        }
    }
}

bool Send(LobbyHelper* helper, const CharSelect& select, int stageIndex,
          const JapaneseVoice& japanese) {
    if (helper == nullptr || !helper->IsLobbyHelperEnabled() || helper->GetNumSpectators() < 1) {
        return false;
    }
    LobbyCharSelectInfo table[LobbyMessages::kSides][LobbyMessages::kMembersPerSide];
    Build(select, japanese, table);
    helper->SendCharSelectInfoToSpectators(table, stageIndex);
    return true;
}

}  // namespace CharSelectForWatchers
