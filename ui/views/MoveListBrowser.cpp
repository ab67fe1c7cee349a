/*
 * Turns per-frame input into a selection and scroll window over one loaded move list. Both
 * constructors end in Load, as does each switch of list, so a new list starts with its first row
 * selected and on top. Update gathers the held directions into a step, then hands it to
 * ChangeSelection, ChangeCharacter or both; the two can also be called directly. Once an exit is
 * requested, Update ignores further input.
 */
#include "ui/views/MoveListBrowser.h"

#include <utility>

MoveListBrowser::MoveListBrowser(const std::string& fileName, std::vector<std::string> characters,
                                 ReadList read, Playable playable)
    : mRead(std::move(read)),
      mPlayable(std::move(playable)),
      mBrowseAll(true),
      mCharacters(std::move(characters)) {
    const std::string entry = MoveListFile::CharacterOf(fileName);
    for (size_t i = 0; i < mCharacters.size(); ++i) {
        if (mCharacters[i] == entry) {
            mCharacterIndex = static_cast<int>(i);
        }
    }
    Load(fileName);
}

MoveListBrowser::MoveListBrowser(std::vector<std::string> team, int current, ReadList read)
    : mRead(std::move(read)), mTeam(std::move(team)) {
    // Tests mTeam because `team` has already been moved from; an index out of range becomes 0.
    mTeamCurrent = current >= 0 && current < static_cast<int>(mTeam.size()) ? current : 0;
    Load(MoveListFile::FileNameOf(mTeam.empty() ? std::string("Universal")
                                                : mTeam[static_cast<size_t>(mTeamCurrent)]));
}

void MoveListBrowser::Load(const std::string& fileName) {
    mListFile = fileName;
    // The reader appends, so the old moves must go first; without a reader the list stays empty.
    mList.moves.clear();
    mList.problems.clear();
    mSelected = 0;
    mTopIndex = 0;
    if (mRead) {
        mRead(fileName, &mList);
    }
}

bool MoveListBrowser::Update(const Frame& frame, bool opening) {
    if (mExitRequested) {
        return false;
    }
    if (frame.select && !opening) {
        mExitRequested = true;
    }
    const int vertical = frame.down == frame.up ? 0 : frame.down ? 1 : -1;
    const int horizontal = !Switches() || frame.left == frame.right ? 0 : frame.right ? 1 : -1;
    if (vertical != 0 || horizontal != 0) {
        // Counts 0, 30, 34 and 38 step. Both axes share the counter, so changing direction without
        // letting go does not restart the delay.
        if (mRepeatCount == 0 || (mRepeatCount >= 30 && (mRepeatCount - 30) % 4 == 0)) {
            mStepDue = true;
        }
        ++mRepeatCount;
    } else {
        mRepeatCount = 0;
    }
    if (frame.confirm && !mList.moves.empty()) {
        mExitRequested = true;
    }
    // A step that falls due while opening stays pending and is spent on the first frame
    // afterwards, moving only if a direction is still held.
    if (!mStepDue || opening) {
        return false;
    }
    mStepDue = false;
    if (vertical != 0) {
        ChangeSelection(vertical);
    }
    if (horizontal != 0) {
        ChangeCharacter(horizontal);
    }
    return vertical != 0 || horizontal != 0;
}

void MoveListBrowser::ChangeSelection(int step) {
    const int n = static_cast<int>(mList.moves.size());
    if (n == 0 || step == 0) {
        return;
    }
    const int steps = step < 0 ? -step : step;
    // Single steps keep the window on the selection across a wrap: with 10 moves, going back from
    // 0 selects 9 and sets the top to 4.
    for (int i = 0; i < steps; ++i) {
        mSelected = step > 0 ? (mSelected + 1) % n : (mSelected - 1 + n) % n;
        if (mSelected - mTopIndex >= kVisibleRows) {
            mTopIndex = mSelected - kVisibleRows + 1;
        } else if (mSelected < mTopIndex) {
            mTopIndex = mSelected;
        }
    }
}

void MoveListBrowser::ChangeCharacter(int step) {
    if (mBrowseAll) {
        const int n = static_cast<int>(mCharacters.size());
        int index = mCharacterIndex;
        for (int visited = 0; visited < n; ++visited) {
            // The second modulo corrects a negative remainder: index 0, step -1 and n 5 give 4.
            index = ((index + step) % n + n) % n;
            const std::string& entry = mCharacters[static_cast<size_t>(index)];
            if (entry == "Universal" || (mPlayable && mPlayable(entry))) {
                // Coming full circle to the current entry reloads nothing, so the selected move is
                // kept.
                if (index != mCharacterIndex) {
                    mCharacterIndex = index;
                    Load(MoveListFile::FileNameOf(entry));
                }
                return;
            }
        }
        return;
    }
    const int size = static_cast<int>(mTeam.size());
    if (size < 2) {
        return;
    }
    mTeamCurrent = ((mTeamCurrent + step) % size + size) % size;
    Load(MoveListFile::FileNameOf(mTeam[static_cast<size_t>(mTeamCurrent)]));
}

std::string MoveListBrowser::ClipboardText(
    const std::function<std::string(const std::string&)>& localize) const {
    if (mSelected < 0 || mSelected >= static_cast<int>(mList.moves.size())) {
        return std::string();
    }
    const Move& m = mList.moves[static_cast<size_t>(mSelected)];
    return std::string(m.mIndent > 0 ? "(+) " : "") + (m.mNameRaw ? m.mName : localize(m.mName)) +
           "\n" + (m.mDescriptionRaw ? m.mDescription : localize(m.mDescription));
}
