/*
 * Stands in for the game behind the option menu so that a test can drive the engine and inspect
 * the result. Requests with an effect are mostly written as text lines to one ordered log, while
 * queries return public fields the test sets beforehand. Sounds, clipboard texts, labels and saved
 * stacks have their own containers. Animation ids come from one shared counter, so each started
 * animation can be told apart.
 */
#pragma once
// A host for the option-menu engine that records what the engine asks for ("clone 0 1
// ChoiceSetup", "label 0 1 ChoiceOptTxt=100", "sound MenuSelectV", ...), serves menu files from
// a map and input from a per-controller record, and keeps real option containers.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "system/OptionsContainer.h"
#include "tests/ui/views/HeldOptions.h"
#include "ui/views/Options/OptionMenuHost.h"
#include "ui/views/manager/UIMessage.h"

// The fields are public on purpose: a test sets the answers before it runs the engine and reads
// the records afterwards. Nothing clears the records between steps, so a test that wants only the
// newest calls must clear them itself.
class RecordingOptionHost final : public OptionMenuHost {
public:
    void CloneRow(int menu, int row, const std::string& name) override {
        Log("clone " + Row(menu, row) + " " + name);
    }
    void DestroyRow(int menu, int row, const std::string& name) override {
        Log("destroy " + Row(menu, row) + " " + name);
    }
    bool PlaceRow(int menu, int row, const std::string& group, const std::string& slot) override {
        Log("place " + Row(menu, row) + " " + group + "@" + slot);
        // The request is logged even when it fails. Only the presence of the slot's key in
        // missingSlots counts; the mapped number is not read, so a value of 0 still makes the slot
        // missing.
        return missingSlots.count(slot) == 0;
    }
    uint32_t PlayRowAnimation(int menu, int row, const std::string& animation, uint32_t start,
                              uint32_t end) override {
        // The frame range is added only when start or end is nonzero: 0 and 20 add " 0-20", while
        // 0 and 0 add nothing.
        Log("rowanim " + Row(menu, row) + " " + animation +
            (start != 0 || end != 0 ? " " + std::to_string(start) + "-" + std::to_string(end)
                                    : ""));
        // Row animations get an id whatever their name, unlike view animations, which must be
        // listed in viewAnimations.
        return ++nextId;
    }
    void SetRowLabel(int menu, int row, const std::string& label, const std::string& text,
                     bool raw) override {
        // The log keeps each label change in order and marks raw text with "=raw:". rowLabels
        // keeps just the latest text, without that mark, under a key such as "0 1 ChoiceOptTxt".
        Log("label " + Row(menu, row) + " " + label + (raw ? "=raw:" : "=") + text);
        rowLabels[Row(menu, row) + " " + label] = text;
    }
    uint32_t PlayViewAnimation(const std::string& animation) override {
        Log("viewanim " + animation);
        // The attempt is logged before this check, so a test can see a request for an animation
        // that does not exist. Such a request returns 0 and uses up no id.
        if (std::find(viewAnimations.begin(), viewAnimations.end(), animation) ==
            viewAnimations.end()) {
            return 0;
        }
        // Remembers the id of the latest run under the animation's name, so a test can match it
        // with a later line such as "stop 101".
        played[animation] = ++nextId;
        return nextId;
    }
    void StopViewAnimation(uint32_t id) override { Log("stop " + std::to_string(id)); }
    bool HasViewControl(const std::string& name) const override {
        // A key in viewLabels is what makes a control exist here, even when its text is empty.
        return viewLabels.count(name) != 0;
    }
    bool SetViewLabel(const std::string& name, const std::string& text, bool raw) override {
        // An unknown control is refused and not created, so a test must add the name to viewLabels
        // first. Otherwise the assignment below would make the control exist.
        if (viewLabels.count(name) == 0) {
            return false;
        }
        // Text that still needs localizing gets a "loc:" mark: "Title" is kept as "loc:Title", or
        // as "Title" when raw is set.
        viewLabels[name] = raw ? text : "loc:" + text;
        return true;
    }
    bool ViewLabelText(const std::string& name, std::string* text) const override {
        // Uses find because the method is const and a lookup must not create the control. When the
        // name is missing, the caller's text is left as it was.
        const auto found = viewLabels.find(name);
        if (found == viewLabels.end()) {
            return false;
        }
        *text = found->second;
        return true;
    }
    // Sounds go to their own list under their bare names, so Calls and Called do not find them.
    void PlayMenuSound(const std::string& name) override { sounds.push_back(name); }
    bool CopiesImportantText() const override { return copyToClipboard; }
    std::string LocalizeForClipboard(const std::string& key) const override {
        // The angle brackets show that a key went through localization: "Yes" becomes "<Yes>".
        return "<" + key + ">";
    }
    void CopyToClipboard(const std::string& text) override { clipboard.push_back(text); }
    bool MenuWrapDisabled() const override { return noWrap; }
    OptionsContainer* GameOptions() override { return &gameOptions; }
    OptionsContainer* VideoSettings() override { return &videoSettings; }
    OptionsContainer* ButtonConfig() override { return &buttonConfig; }
    // The requested set is ignored; one family object over the three containers answers for them
    // all.
    OptionsQueries& OptionsOf(OptionSet) override { return family; }
    int SceneState() const override { return sceneState; }
    int FightType() const override { return fightType; }
    int PausingPlayer() const override { return pausingPlayer; }
    OptionMenuFile::Offers MenuOffers() const override { return offers; }
    // The space after "apply" matters to prefix searches: Calls("apply ") finds single options,
    // while Calls("apply") also returns "applyall" and "applytraining".
    void ApplyImmediateOption(const std::string& key) override { Log("apply " + key); }
    void ApplyAllGameOptions() override { Log("applyall"); }
    void ApplyNonInteractiveGameOptions() override { Log("applynoninteractive"); }
    bool RestoreDefaultOptions() override {
        Log("restoredefaults");
        return restoreNeedsLanguage;
    }
    bool ApplyVideoSettings(int32_t mode, int32_t w, int32_t h) override {
        Log("video " + std::to_string(mode) + " " + std::to_string(w) + "x" + std::to_string(h));
        // The result comes from the field alone, so a test can make any size fail; the requested
        // mode is logged either way.
        return videoModeWorks;
    }
    void SaveGameOptions() override { Log("save gameoptions"); }
    void SaveVideoSettings() override { Log("save videosettings"); }
    void SaveButtonConfig() override { Log("save buttonconfig"); }
    void BindButton(int player, const std::string& action, const std::string& choice,
                    bool pad) override {
        // Flags in log lines are written as a trailing word only when true, so a line without "
        // pad" means the flag was false.
        Log("bind " + std::to_string(player) + " " + action + "=" + choice + (pad ? " pad" : ""));
    }
    void SetMacro(int player, int index, const std::string& macro) override {
        Log("macro " + std::to_string(player) + " " + std::to_string(index) + " " + macro);
    }
    void AddView(const std::string& view) override { Log("addview " + view); }
    void AbortMatch() override { Log("abortmatch"); }
    void OpenMoveList(const std::string& entry) override { Log("movelist " + entry); }
    void AddDialog(const std::string& key, bool line) override {
        Log("adddialog " + key + (line ? " line" : ""));
    }
    void ScheduleRemoveView(int count, bool reinit) override {
        Log("removeview " + std::to_string(count) + (reinit ? " reinit" : ""));
    }
    void RemoveView(const std::string& view) override { Log("remove " + view); }
    void SendCommand(const std::string& view, const std::string& word) override {
        Log("command " + view + " " + word);
    }
    bool ReadMenuFile(const std::string& name, std::string* text) override {
        // A name that is not in the map acts as a missing file: the result is false and text is
        // not touched. A file mapped to an empty string still counts as read.
        const auto found = files.find(name);
        if (found == files.end()) {
            return false;
        }
        *text = found->second;
        return true;
    }
    std::vector<VideoModeOptions::DisplayMode> DisplayModes() const override { return modes; }
    VideoModeOptions::CurrentMode CurrentVideoMode() const override { return current; }
    // Controller 0 reads the first record and any other number the second, which keeps the index
    // inside the array of two. Reading does not reset the record, so a press lasts until the test
    // changes it.
    MenuInput ReadInput(int controller) override { return input[controller == 0 ? 0 : 1]; }
    bool ReturningToMainMenu() const override { return unspooling; }
    void SendScoreboardRequest(const UIScoreboardRequest& r) override {
        // The numbers stand in the order filter, kind, first rank, rows, as in "scoreboard
        // {0,1,1,10}".
        Log("scoreboard {" + std::to_string(r.filter) + "," + std::to_string(r.kind) + "," +
            std::to_string(r.firstRank) + "," + std::to_string(r.rows) + "}");
    }
    // Counted instead of logged, so these updates do not appear among the log lines.
    void SendScoreboardUpdate() override { ++scoreboardUpdates; }
    bool CanViewLeaderboards() const override { return leaderboardsAllowed; }
    void OpenUserProfile(uint64_t id) override { Log("profile " + std::to_string(id)); }
    void JoinRoom(int index) override { Log("joinroom " + std::to_string(index)); }
    bool LobbyCreateMode() const override { return lobbyCreate; }
    int LobbyPickerKind() const override { return pickerKind; }
    void SendLobbyUpdate(const std::string& view, int32_t kind, int32_t value,
                         bool firstOnly) override {
        Log("lobby " + view + " " + std::to_string(kind) + " " + std::to_string(value) +
            (firstOnly ? " first" : ""));
    }
    bool CanPlayOnline(int) const override { return onlineAllowed; }
    int OnlineLocalMenu() const override { return localMenu; }
    void ApplyTrainingModeOptions(bool fromPause) override {
        Log(fromPause ? "applytraining pause" : "applytraining");
    }
    // Kept as the game keeps it: one stack at most, handed out once.
    void KeepSubmenuStack(const SavedMenuStack& stack) override { savedStacks.assign(1, stack); }
    SavedMenuStack TakeSubmenuStack() override {
        // Without a kept stack the caller gets a default one, and back() is not called on an empty
        // vector.
        if (savedStacks.empty()) {
            return {};
        }
        // Copied before pop_back, which destroys the element that back() refers to.
        SavedMenuStack taken = savedStacks.back();
        savedStacks.pop_back();
        return taken;
    }
    bool ChallengeLoaded() const override { return challengeLoaded; }
    bool ChallengeRestarted() const override { return challengeRestarted; }
    void SendMusicChoice(const std::string& track) override { Log("music " + track); }
    bool HostsRoom() const override { return hostsRoom; }
    int PlayersInLobby() const override { return playersInLobby; }
    bool OpenAchievementsOverlay() override {
        Log("achievements");
        return platformOverlay;
    }

    // Entries of the log that begin with `prefix`.
    std::vector<std::string> Calls(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : log) {
            // A line shorter than the prefix compares as different. The match is by characters,
            // not words: "clone 0 1" also finds "clone 0 10 ...", so end the prefix with a space
            // to pin the row.
            if (line.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }
    // Needs the whole line to be equal, including any flag words at its end.
    bool Called(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    std::vector<std::string> log;
    std::vector<std::string> sounds;
    std::vector<std::string> clipboard;
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> rowLabels;
    std::map<std::string, std::string> viewLabels{{"TitleTxt", ""}};
    // View animations that exist (others return id 0, as the runtime does).
    std::vector<std::string> viewAnimations;
    std::map<std::string, uint32_t> played;
    std::map<std::string, int> missingSlots;
    std::vector<VideoModeOptions::DisplayMode> modes;
    VideoModeOptions::CurrentMode current;
    OptionMenuFile::Offers offers;
    OptionsContainer gameOptions;
    OptionsContainer videoSettings;
    OptionsContainer buttonConfig;
    // Declared after the three containers so that they are already constructed when it receives
    // their addresses. Its order is game, button, video, which differs from the order of the
    // declarations above.
    HeldOptions family{&gameOptions, &buttonConfig, &videoSettings};
    // One record for controller 0 and one for the others.
    MenuInput input[2];
    int sceneState = 1;
    int fightType = 13;
    int localMenu = -1;
    int pausingPlayer = -1;
    bool copyToClipboard = false;
    bool noWrap = false;
    bool restoreNeedsLanguage = false;
    bool videoModeWorks = true;
    bool unspooling = false;
    // Raised before use, so the first id is 101 and stays clear of 0, the result for a missing
    // view animation.
    uint32_t nextId = 100;
    int scoreboardUpdates = 0;
    bool leaderboardsAllowed = true;
    bool lobbyCreate = false;
    int pickerKind = 0;
    bool onlineAllowed = true;
    bool challengeLoaded = false;
    bool challengeRestarted = false;
    std::vector<SavedMenuStack> savedStacks;
    bool hostsRoom = true;
    int playersInLobby = 0;
    bool platformOverlay = true;

private:
    // The "menu row" pair used both in log lines and in the keys of rowLabels, so the two must
    // keep the same form.
    static std::string Row(int menu, int row) {
        return std::to_string(menu) + " " + std::to_string(row);
    }
    void Log(const std::string& line) { log.push_back(line); }
};
