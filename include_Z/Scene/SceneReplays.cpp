// Replays: the scene's component; see SceneReplays.h. Replays and their side files are shared
// between players: the readers check every count and value before use.
#include "include_Z/Scene/SceneReplays.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Modes/InputSequence.h"
#include "include_Z/Modes/ReplayFile.h"
#include "include_Z/Modes/ReplayNumbering.h"
#include "include_Z/Scene/Scene.h"
#include "include_Z/Scene/SceneModesHost.h"
#include "include_Z/Scene/SceneSeams.h"
#include "include_Z/Sound/SoundChooser.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/DebugDraw.h"
#include "system/Directory.h"
#include "system/GamePaths.h"
#include "system/ShellDataHooks.h"
#include "system/ShellReplayHooks.h"
#include "system/ZOutput.h"
#include "ui/views/manager/UIMessageData.h"

#include "morvane/poison_clock.h"

namespace {

// A crash save goes to this one fixed name through SaveToFile, while a normal save lets the
// recorder choose the next numbered name.
constexpr const char* kCrashReplayName = "CRASH_REPLAY.rnd";
// Far beyond the largest replay (25,200 records of 16 bytes and the netcode log).
constexpr uint64_t kMaxReplayFileBytes = 8u << 20;

// Asked of the shell hooks on each call and not cached, so the entry points below follow the
// setting as it is at that moment.
bool ReplaysOn() {
    return ShellReplayHooks::Get().AreReplaysEnabled();
}

// The format must take exactly one int. Text past 63 characters is cut by snprintf. With
// "/Replays/round_%04d.rnd", number 7 gives "/Replays/round_0007.rnd".
std::string Numbered(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// The whole game file at `gamePath`; false with the reason when it cannot be read.
bool ReadGameFile(const std::string& gamePath, std::vector<uint8_t>* bytes, const char** why) {
    bytes->clear();
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(gamePath);
    if (!file) {
        *why = "not found";
        return false;
    }
    // The limit is tested before the resize, so an oversized file is turned down without its
    // memory being allocated.
    if (file->size() > kMaxReplayFileBytes) {
        *why = "too large";
        return false;
    }
    bytes->resize(static_cast<size_t>(file->size()));
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    size_t got = 0;
    // One read may deliver less than was asked for, so reading goes on from where the last one
    // ended. A read of zero bytes ends the loop, even if the file reported a larger size.
    while (got < bytes->size()) {
        const size_t n = reader->read(bytes->data() + got, bytes->size() - got);
        if (n == 0) {
            break;
        }
        got += n;
    }
    // Cuts off the zero bytes that resize put in for data that never arrived, so the parser sees
    // only what was read.
    bytes->resize(got);
    if (got == 0) {
        *why = "empty";
        return false;
    }
    return true;
}

// Reads straight from the path with a stream, unlike ReadGameFile, which goes through the data
// hooks. Binary mode keeps line endings as they are in the file.
bool ReadTextFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Both the frame of the press and the frames after it count as down, so a caller gets a state and
// not a single event.
bool IsDown(const ZInput& input, int button) {
    const int state = input.GetButton(button);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

}  // namespace

// Does its work once per object: the flag is set first, and later calls return at once. That is
// why recording, saving and the replay chooser can each call it without caring which of them comes
// first. The save folder is created even while replays are off, but the search for the next number
// is not run then.
void SceneReplays::InitAutoInputRecordFileIndex() {
    if (mReplayNumberSearched) {
        return;
    }
    mReplayNumberSearched = true;
    ShellReplayHooks::Get().CreateReplaySaveFolder();
    if (!ReplaysOn()) {
        return;
    }
    ShowReplayBanner(mInputRecorder.InitNumber(ShellReplayHooks::Get().ReplaySaveFolder()));
}

// An empty text means there is nothing to announce, so callers can pass on whatever the recorder
// gave them without testing it.
void SceneReplays::ShowReplayBanner(const std::string& text) {
    if (text.empty()) {
        return;
    }
    const UIMessagePair pair{"Banner1", text};
    mScene->mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_BANNER_2>(pair), true);
}

// Gives -1 while replays are off. With replays on it can also give ReplayNumbering::kNone, which
// LoadingReplay_Update handles separately.
int SceneReplays::GetAutoInputRecordIndex() const {
    return ReplaysOn() ? mInputRecorder.NextNumber() : -1;
}

// Ends any playback whether or not replays are enabled, in contrast to ClearRecordedInputs, which
// leaves a running playback alone.
void SceneReplays::StartInputRecording() {
    InitAutoInputRecordFileIndex();
    if (ReplaysOn()) {
        BeginRecord();
    }
    mReplayPlayback.Stop();
    if (mScene->mSeams != nullptr) {
        mScene->mSeams->ModesHost().InitInputPrompts(std::string());
    }
}

// Restarts the record without touching playback. It must not run during playback, because offline
// BeginRecord would overwrite the round-start seeds, which StartInputPlayback uses as the seeds of
// the replayed fight.
void SceneReplays::ClearRecordedInputs() {
    InitAutoInputRecordFileIndex();
    if (!ReplaysOn() || mReplayPlayback.IsPlaying()) {
        return;
    }
    BeginRecord();
}

// The sequence capture is reset together with the recorder because InputSequenceHelper feeds it
// the recorder's records; a capture begun on the old record would no longer match the new one.
void SceneReplays::BeginRecord() {
    mInputRecorder.Start();
    mSequenceCapture.Reset();
    // Online fights take the seeds when the rollback session starts; offline the seeds in force
    // as the record begins are the ones playback starts from.
    if (!mScene->IsOnlineFight()) {
        CaptureInputRecordingRandomSeeds();
    }
}

void SceneReplays::CaptureInputRecordingRandomSeeds() {
    // The order matters: entry 0 is the SlotOpChain seed and entry 1 the SoundChooser seed.
    // StartInputPlayback puts them back by the same positions, and ReplaySideFileText writes the
    // array as it stands.
    mScene->mRoundStartRandomSeeds = {
        {SlotOpChain::GetCurrentRandomSeed(), SoundChooser::GetCurrentRandomSeed()}};
    ZOutputFunc("MRNG Input Recording random seed set to: %d\n", mScene->mRoundStartRandomSeeds[0]);
}

// Stores one frame of both players' inputs with the two seeds, under the fight frame number that
// PlaybackInputs later uses to ask for them. Only local versus and online fights are recorded, and
// nothing is added while a replay plays, so a replay does not record itself.
void SceneReplays::RecordInputs(const ZInput* p1, const ZInput* p2, int32_t slotOpSeed,
                                int32_t soundSeed) {
    if (!ReplaysOn() || p1 == nullptr || p2 == nullptr || mReplayPlayback.IsPlaying() ||
        (mScene->mFightType != Scene::FIGHT_TYPE_LOCAL_VERSUS &&
         mScene->mFightType != Scene::FIGHT_TYPE_ONLINE)) {
        return;
    }
    mInputRecorder.Record(mScene->mFight.mFightFrameNumber, *p1, *p2, slotOpSeed, soundSeed);
}

// Builds the text saved beside the inputs: world, round settings, teams, player names and seeds.
// Teams follow the order of the round start and not the current one, since playback has to begin
// from the same line-up.
std::string SceneReplays::ReplaySideFileText() const {
    FightDescriptionFile::SideFile file;
    file.world = mScene->mWorlds.GetWorldName(mScene->mWorlds.mLastLoadedWorldIndex);
    file.numRounds = mScene->mNumRoundsSetting;
    file.matchLength = mMatchLengthInSecondsForReplay;
    for (int side = 0; side < 2; ++side) {
        for (int position = 0; position < 3; ++position) {
            // The order array is flat, three entries per side: side 1, position 2 reads entry 5.
            // The value found there is a slot number, split again below, so slot 4 means side 1,
            // slot 1 in character select.
            const int slot =
                mScene->mRoundStartPlayerOrder[static_cast<size_t>(side * 3 + position)];
            if (slot < 0 || slot >= Scene::kNumSlots) {
                continue;
            }
            const CharSelect::InfoStruct* info = mScene->mCharSelect.GetInfo(slot / 3, slot % 3);
            const char* name = mScene->mCharSelect.GetDisplayNameFor(slot / 3, slot % 3);
            // A fighter is written by display name, so a slot without a character or without a
            // usable name is left out.
            if (info == nullptr || info->mCharacterFile == nullptr || name == nullptr ||
                name[0] == '\0') {
                continue;
            }
            FightDescriptionFile::SideFileFighter fighter;
            fighter.displayName = name;
            fighter.colour = info->mColor;
            fighter.assistIndex = info->mAssistIndex;
            fighter.voiceSet = mScene->GetDesiredVoiceSetFor(*info);
            // Skipped slots leave no gap: if position 0 is empty, the fighter at position 1
            // becomes the first in the side's list.
            file.sides[static_cast<size_t>(side)].push_back(fighter);
        }
    }
    // An online match's replay names both players as the online manager knows them.
    file.online = mScene->mFightType == Scene::FIGHT_TYPE_ONLINE ||
                  mScene->mFightType == Scene::FIGHT_TYPE_SCOREBOARD;
    if (file.online) {
        file.playerNames = {
            {mScene->mNetworkManager.GetP1GamerName(), mScene->mNetworkManager.GetP2GamerName()}};
    }
    file.seeds = mScene->mRoundStartRandomSeeds;
    return FightDescriptionFile::WriteSideFile(file);
}

// Common path of the normal and the crash save. It does nothing when replays are off, when the
// record is empty or when a local versus fight is itself a replay. The recorder can still refuse
// through OkToSave.
void SceneReplays::SaveInputRecord(bool crash) {
    if (!ReplaysOn() ||
        (mScene->mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS && mReplayPlayback.IsPlaying()) ||
        mInputRecorder.Records().empty()) {
        return;
    }
    ZOutputFunc("SAVING INPUT RECORD HERE!\n");
    if (!mInputRecorder.OkToSave()) {
        return;
    }
    // Makes sure the folder has been created and the numbering set up before SaveToNextReplay
    // needs them, in case nothing earlier did so.
    InitAutoInputRecordFileIndex();
    const std::string folder = ShellReplayHooks::Get().ReplaySaveFolder();
    std::string banner;
    const InputRecorder::SaveResult result =
        crash ? mInputRecorder.SaveToFile(folder, kCrashReplayName, ReplaySideFileText(),
                                          ShellReplayHooks::Get().GGPOLogLines(), &banner)
              : mInputRecorder.SaveToNextReplay(folder, ReplaySideFileText(),
                                                ShellReplayHooks::Get().GGPOLogLines(), &banner);
    // Shown whatever the result, so the recorder can report a failure as well as a success; an
    // empty banner is dropped by ShowReplayBanner.
    ShowReplayBanner(banner);
    if (result == InputRecorder::SaveResult::kSaved) {
        ZOutputFunc("MRNG saving random seeds: %d %d\n", mScene->mRoundStartRandomSeeds[0],
                    mScene->mRoundStartRandomSeeds[1]);
    }
}

void SceneReplays::SaveInputRecordToNextReplay() {
    SaveInputRecord(false);
}

void SceneReplays::SaveInputRecordOnGameCrash() {
    SaveInputRecord(true);
}

// Form 0 reads the file as a replay and any other value as a sequence. Recording and playback are
// both stopped before the file is opened, so a false result caused by the file leaves neither
// running. On success playback has already started when this returns, so a caller that then gives
// up has to stop it.
bool SceneReplays::ReadReplayInputsFromFile(const std::string& path, int form) {
    if (!ReplaysOn()) {
        return false;
    }
    mInputRecorder.Stop();
    mReplayPlayback.Stop();
    std::vector<uint8_t> bytes;
    const char* why = "";
    if (!ReadGameFile(path, &bytes, &why)) {
        ZOutputFunc("Error starting input playback from file %s (%s)\n", path.c_str(), why);
        return false;
    }
    ZOutputFunc("Reading inputs from file %s\n", path.c_str());
    std::vector<TwoInputsPlus> records;
    const ReplayFile::ReadResult result = ReplayFile::Read(
        bytes.data(), bytes.size(),
        form == 0 ? ReplayFile::Form::kReplay : ReplayFile::Form::kSequence, &records);
    if (result == ReplayFile::ReadResult::kBadVersion) {
        ZOutputFunc("Cannot play inputs, different version number.\n");
        return false;
    }
    if (result != ReplayFile::ReadResult::kOk) {
        ZOutputFunc("Error reading recorded input file %s\n", path.c_str());
        return false;
    }
    ZOutputFunc("Read %d inputs\n", static_cast<int>(records.size()));
    mReplayPlayback.Start(std::move(records));
    return true;
}

// Checks the teams a side file has put into character select. Empty slots are passed over, so a
// short team is accepted.
bool SceneReplays::ReplayTeamsValid() const {
    for (int side = 0; side < 2; ++side) {
        // The set is made anew for each side, so a character may appear on both sides but not
        // twice on one. Indices 4, 9, 4 on one side fail at the third slot, where insert reports
        // that 4 is already there; 4, 9 against 4 passes.
        std::set<int> seen;
        for (int slot = 0; slot < 3; ++slot) {
            const CharSelect::InfoStruct* info = mScene->mCharSelect.GetInfo(side, slot);
            if (info == nullptr || info->mCharacterFile == nullptr) {
                continue;
            }
            if (!info->mCharacterFile->mSelectable || !seen.insert(info->mCharacterIndex).second) {
                return false;
            }
        }
    }
    return true;
}

// Starts a numbered replay from its two files. The inputs are read first, so a missing or damaged
// .rnd file ends the attempt before the side file changes the scene's fight settings.
bool SceneReplays::StartInputPlayback(int number) {
    if (!ReplaysOn()) {
        return false;
    }
    if (ReadReplayInputsFromFile(Numbered("/Replays/round_%04d.rnd", number), 0)) {
        mScene->LoadFightInfoFromFile(Numbered("/Replays/round_%04d.ini", number),
                                      FightDescriptionFile::Source::ReplaySideFile);
        mScene->mFightFileTrainingMode = false;
        if (ReplayTeamsValid()) {
            ZOutputFunc("MRNG Input PLAYBACK setting random seed to: %d\n",
                        mScene->mRoundStartRandomSeeds[0]);
            // Must come after the side file has been loaded, as the seeds are taken from the
            // scene's round-start values. They are applied only once the teams have passed, so a
            // rejected replay does not disturb the generators here.
            SlotOpChain::SetCurrentRandomSeed(mScene->mRoundStartRandomSeeds[0]);
            SoundChooser::SetCurrentRandomSeed(mScene->mRoundStartRandomSeeds[1]);
            ZOutputFunc("Done!\n");
            return true;
        }
        ZOutputFunc("Replay %d names a team that cannot fight\n", number);
    }
    // Reached both when the inputs could not be read and when the teams were rejected. In the
    // second case playback is already running and has to be ended here.
    mReplayPlayback.Stop();
    mInputRecorder.Stop();
    return false;
}

// Replaces both players' inputs with the recorded ones for the current fight frame. False means
// that no recorded input was supplied for this frame; the live input is not used.
bool SceneReplays::PlaybackInputs(ZInput* p1, ZInput* p2, const ZInput* /*live*/) {
    if (!ReplaysOn() || p1 == nullptr || p2 == nullptr || !mReplayPlayback.IsPlaying()) {
        return false;
    }
    // The seeds start out as the current values, so if the playback object leaves them alone,
    // writing them back below changes nothing.
    int32_t slotOpSeed = SlotOpChain::GetCurrentRandomSeed();
    int32_t soundSeed = SoundChooser::GetCurrentRandomSeed();
    if (!mReplayPlayback.PlaybackInputs(mScene->mFight.mFightFrameNumber, p1, p2, &slotOpSeed,
                                        &soundSeed)) {
        return false;
    }
    // Only a local versus fight takes the recorded seeds; in other fight types the inputs are
    // still supplied but the generators are left as they are.
    if (mScene->mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS) {
        SlotOpChain::SetCurrentRandomSeed(slotOpSeed);
        SoundChooser::SetCurrentRandomSeed(soundSeed);
    }
    return true;
}

// Passes the live input to the playback controls while a replay runs.
void SceneReplays::ReplayPlaybackInteractivity_Update(bool runFrame, const ZInput* live) {
    if (!IsReplayPlayback()) {
        return;
    }
    // The controls count as interactive only in an unpaused fight scene with match state 7;
    // otherwise UpdateControls still runs but is told they are not.
    const bool interactive = !mScene->mPaused && mScene->mSceneState == Scene::SCENE_FIGHT &&
                             mScene->mFight.mMatchState == 7;
    const int32_t liveDir = live != nullptr ? live->GetDir() : ZInput::kDirNeutral;
    // The message goes out only when UpdateControls returns true, not on every frame. It is sent
    // once generally and once to the "HUD" view by name.
    if (mReplayPlayback.UpdateControls(interactive, runFrame, live, liveDir)) {
        const bool shown = mReplayPlayback.GetSettings().attackDataDisplay != 0;
        const UIMessage message = MakeUIMessage<UIMSG_TRAINING_DETAILS>(shown);
        mScene->mUI.SendMsg(message);
        mScene->mUI.SendMsgToView("HUD", message, true);
    }
}

// Without the seams object there is no modes host to give to the rewind, so a pending rewind does
// not advance.
void SceneReplays::UpdateReplayLoad() {
    if (mScene->mSeams != nullptr) {
        mReplayPlayback.UpdateRewind(&mScene->mSeams->ModesHost());
    }
}

// Stricter than asking the playback object alone: replays must be enabled and the fight type must
// be local versus. The slow motion, frame skip, player name and control code rely on this test, so
// they stay inactive while a replay is still being chosen.
bool SceneReplays::IsReplayPlayback() const {
    return ReplaysOn() && mScene->mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS &&
           mReplayPlayback.IsPlaying();
}

int SceneReplays::GetReplayPlaybackSlowMoState() const {
    return IsReplayPlayback() ? mReplayPlayback.GetSettings().slowMotion : 0;
}

bool SceneReplays::IsReplayFrameSkipped() const {
    return IsReplayPlayback() && mReplayPlayback.IsFrameSkipped(mScene->mFight.mFightFrameNumber);
}

// Tests only whether replays are enabled, not the fight type, so unlike the getters around it this
// one passes on the playback object's index in any kind of fight.
int SceneReplays::GetInputPlaybackIndex() const {
    return ReplaysOn() ? mReplayPlayback.Index() : -1;
}

// Null outside replay playback, so callers must test the result before using it as text.
const char* SceneReplays::GetReplayP1Name() const {
    return IsReplayPlayback() ? mReplayChooser.P1Name().c_str() : nullptr;
}

const char* SceneReplays::GetReplayP2Name() const {
    return IsReplayPlayback() ? mReplayChooser.P2Name().c_str() : nullptr;
}

// One frame of the replay chooser: gathers the buttons and file lookups, lets the chooser decide,
// then leaves, waits or loads the selected replay.
void SceneReplays::LoadingReplay_Update(bool /*runFrame*/, const ZInput* input,
                                        const ZInput* otherInput) {
    // On the first frame of this state the previous fight's objects and any playback are cleared,
    // so the chooser starts with nothing running.
    if (mScene->mStateJustEntered) {
        mScene->CleanupFightObjects();
        mReplayPlayback.Stop();
    }
    InitAutoInputRecordFileIndex();
    const std::string folder = ShellReplayHooks::Get().ReplaySaveFolder();
    ReplayChooser::Files files;
    // Both lookups hold the local folder string by reference, so they are valid only during this
    // call and the chooser must not keep them. An empty folder makes every number look absent.
    files.replayExists = [&folder](int number) {
        return !folder.empty() &&
               ReplayNumbering::Exists(folder + ReplayNumbering::ReplayName(number));
    };
    files.readSideFile = [&folder](int number, std::string* text) {
        return !folder.empty() &&
               ReadTextFile(folder + ReplayNumbering::SideFileName(number), text);
    };
    // Player 1's fight input carries the menu buttons: the punch and short buttons accept,
    // forward and select go back.
    ReplayChooser::Frame frame;
    // Without input the frame keeps its default values; the cancel loop below tests each pointer
    // for null on its own.
    if (input != nullptr) {
        frame.dir = input->GetDir();
        frame.acceptDown = IsDown(*input, ZInput::kJab) || IsDown(*input, ZInput::kStrong) ||
                           IsDown(*input, ZInput::kShort);
    }
    // Either player may leave the chooser.
    for (const ZInput* in : {input, otherInput}) {
        frame.cancelDown =
            frame.cancelDown ||
            (in != nullptr && (IsDown(*in, ZInput::kFwd) || IsDown(*in, ZInput::kSelect)));
    }
    int nextNumber = GetAutoInputRecordIndex();
    if (ReplaysOn() && nextNumber == ReplayNumbering::kNone) {
        // Every number is taken: the chooser still shows them all.
        nextNumber = ReplayNumbering::kLastNumber + 1;
    }
    // Only kLoad gets past the switch; leaving and waiting both return from the function.
    switch (mReplayChooser.Update(frame, nextNumber, files)) {
        case ReplayChooser::Action::kLeave:
            mScene->mFightType = Scene::FIGHT_TYPE_NONE;
            mScene->SetSceneState(Scene::SCENE_GENERIC_WHERE_TO, true);
            return;
        case ReplayChooser::Action::kLoad:
            break;
        case ReplayChooser::Action::kNone:
            return;
    }
    // The old sprites and fight objects go before StartInputPlayback loads another line-up. If the
    // load then fails they are already gone, but the scene stays in the chooser, which is told of
    // the failure.
    mScene->UnloadAllSprites();
    mScene->CleanupFightObjects();
    if (!StartInputPlayback(mReplayChooser.Selection())) {
        mReplayChooser.LoadFailed();
        return;
    }
    mReplayChooser.LoadSucceeded();
    mScene->mWorlds.SetRandomWorld(false);
    // Marks the first slot that holds each character, across both sides, since one set serves all
    // slots. With indices 4, 9, 2, 4 in slots 0 to 3 the marks are 1, 1, 1, 0. Empty slots get 0
    // and add nothing to the set.
    std::set<int> chosen;
    for (int slot = 0; slot < Scene::kNumSlots; ++slot) {
        CharSelect::InfoStruct* info = mScene->mCharSelect.GetInfo(slot / 3, slot % 3);
        if (info == nullptr) {
            continue;
        }
        const bool holds = info->mCharacterFile != nullptr;
        info->mFirstOfCharacter = holds && chosen.insert(info->mCharacterIndex).second ? 1 : 0;
    }
    // IsReplayPlayback requires this fight type, so without it the loaded replay would run without
    // its controls, slow motion or player names.
    mScene->mFightType = Scene::FIGHT_TYPE_LOCAL_VERSUS;
    mScene->SetSceneState(Scene::SCENE_LOADING_FIGHT, true);
}

// Saves the match first so that it can be the last saved number, then hands that number to the
// chooser. Nothing is loaded here, and the caller gets false when there is no number of at least
// 1.
bool SceneReplays::WatchLastReplay() {
    SaveInputRecordToNextReplay();
    const int number = ReplaysOn() ? mInputRecorder.LastSavedNumber() : -1;
    if (number < 1) {
        ZOutputFunc("SceneReplays: no saved replay of the last match to watch\n");
        return false;
    }
    mReplayChooser.LoadOnEntry(number);
    return true;
}

void SceneReplays::LoadingReplay_Render() {
    mScene->mCharSelect.Render();
    const std::string text = mReplayChooser.OverlayText();
    mScene->mUI.SendMsgToView("Global", MakeUIMessage<UIMSG_OVERLAY_TEXT>(text), true);
    // A tally of the selected number in groups of five bars.
    const int count = std::abs(mReplayChooser.Selection());
    const Color32BGRA green(0, 255, 0, 255);
    for (int i = 0; i < count && i < ReplayNumbering::kLastNumber; ++i) {
        const int column = i % 50;
        Rect<float> bar;
        // Laid out in pixels of a 1280 by 720 screen and scaled to 0..1. Rows hold 50 bars, 10
        // pixels apart, with 17 more after every fifth. For i = 57 the column is 7 and the row 1,
        // so x is 300 + 70 + 17 = 387 and y is 225.
        bar.x0 = static_cast<float>(300 + 10 * column + 17 * (column / 5)) / 1280.0f;
        bar.x1 = bar.x0 + 5.0f / 1280.0f;
        bar.y0 = static_cast<float>(200 + 25 * (i / 50)) / 720.0f;
        bar.y1 = bar.y0 + 20.0f / 720.0f;
        DebugDraw::DrawScreenRect(bar, green);
    }
    DebugDraw::UpdateRenderables();
}

// The queue is emptied first, so an unreadable file leaves it empty and not with the previous
// sequence. Failure shows only in the log; there is no result to test.
void SceneReplays::LoadInputSequence(std::vector<ZInput>* queue, const std::string& name) {
    queue->clear();
    std::vector<uint8_t> bytes;
    const char* why = "";
    const std::string path = "temp/" + name;
    if (!ReadGameFile(path, &bytes, &why)) {
        ZOutputFunc("Error reading recorded input file %s (%s)\n", path.c_str(), why);
        return;
    }
    if (InputSequence::Read(bytes.data(), bytes.size(), queue) != InputSequence::ReadResult::kOk) {
        ZOutputFunc("Error reading recorded input file %s (%s)\n", path.c_str(), "damaged");
    }
}

// Handles one press of the sequence capture, which works on the recorder's current records. The
// file name is fixed, so each written sequence goes to the same path.
void SceneReplays::InputSequenceHelper() {
    const std::string folder = GamePaths::GetUserDirPath() + "/recorded/";
    Directory::CreateAll(folder);
    const std::string path = folder + "new_sequence.seq";
    const bool playingBack =
        mScene->mFightType == Scene::FIGHT_TYPE_LOCAL_VERSUS && mReplayPlayback.IsPlaying();
    switch (mSequenceCapture.Press(mInputRecorder.Records(), playingBack, path)) {
        case InputSequenceCapture::Result::kNoInputs:
            ZOutputFunc("No Inputs found during recording period\n");
            break;
        case InputSequenceCapture::Result::kWriteFailed:
            ZOutputFunc("Error writing inputs to file %s\n", path.c_str());
            break;
        case InputSequenceCapture::Result::kWritten:
            ZOutputFunc("Writing inputs to file %s\n", path.c_str());
            ZOutputFunc("Done!\n");
            break;
        // The remaining results need no message, so such a press passes without output.
        default:
            break;
    }
}
