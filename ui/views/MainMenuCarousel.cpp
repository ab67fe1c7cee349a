/*
 * Keeps the top-level entries in a list whose slot 4 is active, and turns input into commands and
 * commands into lists of animations to play. ReadInput yields a scroll or an accept, Scroll builds
 * the animation plan for it, and Shift or SetTo moves the entries. Scroll does not rotate the
 * list: it names the neighbours of the active slot as they stand before a Shift. Both ReadInput
 * and Scroll depend on flags that the caller keeps up to date through the setters in the header.
 */
#include "ui/views/MainMenuCarousel.h"

#include <algorithm>

#include "system/ZOutput.h"

// The order decides which entry starts active: slot 4 is "Versus" among eight entries but
// "Options" in the beta build, where the rest move up by two. Scroll reads slots 3 to 5, so the
// list must never hold fewer than six.
MainMenuCarousel::MainMenuCarousel(bool betaBuild) {
    if (!betaBuild) {
        mEntries.push_back({"Achievements", "AchievementsDesc",
                            "Textures/MainMenu/header_achievements01.png", "ACT_ACHIEVEMENTS"});
        mEntries.push_back({"Leaderboards", "LeaderboardsDesc",
                            "Textures/MainMenu/header_leaderboards01.png", "ACT_LEADERBOARD"});
    }
    mEntries.push_back(
        {"Extras", "ExtrasDesc", "Textures/MainMenu/header_extras01.png", "ACT_EXTRAS_SUB"});
    mEntries.push_back(
        {"Single Player", "SPDesc", "Textures/MainMenu/header_singleplayer01.png", "ACT_SP_SUB"});
    mEntries.push_back(
        {"Versus", "VersusDesc", "Textures/MainMenu/header_versus01.png", "ACT_VS_SUB"});
    mEntries.push_back(
        {"Training", "TrainingDesc", "Textures/MainMenu/header_training01.png", "ACT_TRAIN_SUB"});
    mEntries.push_back(
        {"Options", "OptionsDesc", "Textures/MainMenu/header_help01.png", "ACT_HELP_SUB"});
    mEntries.push_back({"Exit", "ExitDesc", "Textures/MainMenu/header_exitgame01.png", "ACT_EXIT"});
}

std::string MainMenuCarousel::SubscreenFile(const std::string& action) {
    static const std::map<std::string, std::string> kFiles = {
        {"ACT_SP_SUB", "singlePlayer.ini"},  {"ACT_TRAIN_SUB", "training.ini"},
        {"ACT_EXTRAS_SUB", "extras.ini"},    {"ACT_HELP_SUB", "helpSTEAM.ini"},
        {"ACT_VS_SUB", "versusSTEAM.ini"},   {"ACT_LEADERBOARD_SUB", "leaderboardsSTEAM.ini"},
        {"ACT_LOBBY_SUB", "lobbySTEAM.ini"},
    };
    // Only the exact word matches: "ACT_LEADERBOARD" has no file, although "ACT_LEADERBOARD_SUB"
    // has one.
    const auto it = kFiles.find(action);
    return it == kFiles.end() ? std::string() : it->second;
}

void MainMenuCarousel::Shift(bool left) {
    if (left) {
        std::rotate(mEntries.begin(), mEntries.begin() + 1, mEntries.end());
    } else {
        // Rotating through reverse iterators turns the list the other way: A B C becomes C A B,
        // where the left branch gives B C A.
        std::rotate(mEntries.rbegin(), mEntries.rbegin() + 1, mEntries.rend());
    }
}

bool MainMenuCarousel::SetTo(const std::string& action) {
    ZOutputFunc("set_main_menu(%s)\n", action.c_str());
    // An entry in slot 6 becomes active after two left shifts.
    for (size_t turn = 0; turn < mEntries.size(); ++turn) {
        if (mEntries[kActiveSlot].action == action) {
            return true;
        }
        Shift(true);
    }
    return mEntries[kActiveSlot].action == action;
}

std::vector<MainMenuCarousel::AnimCommand> MainMenuCarousel::Scroll(int direction) {
    using Op = AnimCommand::Op;
    std::vector<AnimCommand> plan;
    if (direction == 0) {
        if (mIntroPlaying) {
            plan.push_back({Op::kStop, Handle::kReset, ""});
        } else if (mScrollPlaying) {
            // Only mFilmUpRunning picks the handle, with the down film as the fallback, so
            // SetFilmRunning has to be current before an accept interrupts a scroll.
            plan.push_back({Op::kStop, mFilmUpRunning ? Handle::kFilmUp : Handle::kFilmDown, ""});
        }
        plan.push_back({Op::kPlay, Handle::kScrollReset, "MenuReset2"});
        plan.push_back({Op::kPlay, Handle::kScrollReset, "MessageShow"});
        plan.push_back({Op::kResetLabels, Handle::kScrollReset, ""});
        return plan;
    }
    // A scroll during the intro only cuts it short: the early return plans no movement and leaves
    // mScrollPlaying unchanged.
    if (mIntroPlaying) {
        plan.push_back({Op::kStop, Handle::kReset, ""});
        plan.push_back({Op::kPlay, Handle::kScrollReset, "MenuReset2"});
        plan.push_back({Op::kResetLabels, Handle::kScrollReset, ""});
        return plan;
    }
    // A scroll still under way is reset first, so the new animations are queued after "MenuReset2"
    // and the label reset.
    if (mScrollPlaying) {
        plan.push_back({Op::kPlay, Handle::kScrollReset, "MenuReset2"});
        plan.push_back({Op::kResetLabels, Handle::kScrollReset, ""});
    }
    const MenuItem& first = mEntries.front();
    const MenuItem& last = mEntries.back();
    const MenuItem& active = mEntries[kActiveSlot];
    // Going up, slot 3 moves into the centre. The letters give the lock state of the entries
    // involved: an enabled active entry below a locked one yields "Menu4DUL". The std::string is
    // required, because adding a char to a literal would offset its pointer.
    if (direction > 0) {
        const MenuItem& above = mEntries[kActiveSlot - 1];
        plan.push_back({Op::kPlay, Handle::kFilmDown, "MenuFilmDown"});
        plan.push_back(
            {Op::kPlay, Handle::kEdge, std::string("MenuDown0") + Variant(first) + Variant(last)});
        plan.push_back(
            {Op::kPlay, Handle::kSwap, above.enabled ? "MenuCenterSwap" : "CenterSwapLocked"});
        plan.push_back(
            {Op::kPlay, Handle::kCentre, std::string("Menu4D") + Variant(active) + Variant(above)});
        plan.push_back({Op::kPlay, Handle::kFar, std::string("Menu8D") + Variant(last)});
    } else {
        // Going down, slot 5 moves in and its letter comes first: a locked entry below an enabled
        // active one yields "Menu4UpLU".
        const MenuItem& below = mEntries[kActiveSlot + 1];
        plan.push_back({Op::kPlay, Handle::kFilmUp, "MenuFilmUp"});
        plan.push_back({Op::kPlay, Handle::kEdge, std::string("Menu0Up") + Variant(first)});
        plan.push_back(
            {Op::kPlay, Handle::kSwap, below.enabled ? "MenuCenterSwap" : "CenterSwapLocked"});
        plan.push_back({Op::kPlay, Handle::kCentre,
                        std::string("Menu4Up") + Variant(below) + Variant(active)});
        plan.push_back(
            {Op::kPlay, Handle::kFar, std::string("MenuUp8") + Variant(last) + Variant(first)});
    }
    mScrollPlaying = true;
    return plan;
}

std::vector<std::string> MainMenuCarousel::RestAnimations() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        names.push_back("Menu" + std::to_string(i) + (mEntries[i].enabled ? "" : "Locked"));
    }
    names.push_back(mEntries[kActiveSlot].enabled ? "ResetTitleU" : "ResetTitleL");
    return names;
}

std::vector<std::string> MainMenuCarousel::SlotLabels(bool showText) const {
    std::vector<std::string> texts;
    for (const MenuItem& item : mEntries) {
        texts.push_back(showText ? item.label : std::string());
    }
    texts.push_back(" ");
    texts.push_back(" ");
    return texts;
}

// A locked frame returns before mDirectionHeld is updated, so the flag keeps the value of the last
// frame that was read to the end.
MainMenuCarousel::Command MainMenuCarousel::ReadInput(const Input& input, bool inputLocked) {
    if (inputLocked) {
        return Command::kNone;
    }
    // A button still held from an earlier screen must be let go first. The frame that sees nothing
    // held clears the flag and is then read normally.
    if (mWaitForRelease) {
        if (input.anyHeld) {
            return Command::kNone;
        }
        mWaitForRelease = false;
    }
    if (mMainInputLocked) {
        return Command::kNone;
    }
    Command command = Command::kNone;
    // A vertical direction takes precedence over accept, even when it is held and gives no
    // command.
    if (input.vertical > 0) {
        command = mDirectionHeld ? Command::kNone : Command::kScrollUp;
    } else if (input.vertical < 0) {
        command = mDirectionHeld ? Command::kNone : Command::kScrollDown;
    } else if (input.accept) {
        command = Command::kAccept;
    }
    // One push scrolls once. Horizontal input sets the flag too, so going from left straight to up
    // scrolls only after a frame with no direction.
    mDirectionHeld = input.vertical != 0 || input.horizontal != 0;
    return command;
}
