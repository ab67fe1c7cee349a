#pragma once
// The challenge menu's logic, without a scene or window: per-player menu input with auto-repeat
// (a held direction pages again after 35 frames, then every 5), paging that wraps, the beaten
// flags of the save value "ChallengeBeaten" (255 characters "0" or "1"), the commentator's remark
// key and the detail panel's texts. Texts come from the localisation through the given lookups.
// Main thread only.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "include_Z/Modes/ChallengeData.h"

class ChallengeMenu final {
public:
    static constexpr size_t kFlagCount = 255;
    enum class Action { None, Leave, Start, PageBack, PageForward };

    // One player's menu input this frame: accept and cancel as pressed now, the direction held
    // (0 forward/right, 4 back/left, 8 neutral, others count as held but never page).
    struct PlayerInput {
        bool accept = false;
        bool cancel = false;
        int direction = 8;
    };

    explicit ChallengeMenu(std::vector<ChallengeData> challenges);

    const std::vector<ChallengeData>& Challenges() const { return mChallenges; }
    int Selected() const { return mSelected; }
    // The shown challenge, or null for an empty list.
    const ChallengeData* Current() const;

    // The actions of this frame, player 1's first. Accepting an empty list does nothing; paging
    // moves the selection before it answers.
    std::vector<Action> Step(const PlayerInput inputs[2]);

    // Statuses from the saved flags (a value of another length counts as no flags); true when
    // every challenge is beaten.
    bool LoadBeaten(const std::string& saved);
    // The value to save: `saved` (or 255 "0" when it has another length) with each challenge's
    // flag; empty when the list is empty or too long to be kept.
    std::string BeatenFlags(const std::string& saved) const;
    // Every challenge of a list that the flags can hold (1..255 of them) is cleared.
    bool AllCleared() const;
    // A failed last attempt at a challenge never cleared shows as failed; the menu opens on the
    // last challenge fought. Indices outside the list are ignored.
    void TakeLastResult(int index, int result);

    // The commentator's remark key for the shown challenge's status and remark number 1..7.
    std::string RemarkKey(int number) const;
    // 1..7 from `draw` (giving 1..7), never `previous` unless 100 draws in a row gave it.
    static int NextRemarkNumber(int previous, const std::function<int()>& draw);

    using Lookup = std::function<std::string(const std::string&)>;
    using Format = std::function<std::string(const std::string&, const std::vector<std::string>&)>;
    // The panel's label texts by control name, and the one-line summary for the developer log.
    struct Panel {
        std::map<std::string, std::string> labels;
        std::string summary;
    };
    Panel PanelTexts(const std::vector<std::string>& characterNames, const Lookup& localize,
                     const Format& format) const;

private:
    struct Held {
        bool acceptBefore = false;
        bool cancelBefore = false;
        bool directionBefore = false;
        int repeatFrames = 0;
    };
    void Page(int delta);

    std::vector<ChallengeData> mChallenges;
    int mSelected = 0;
    Held mHeld[2];
};
