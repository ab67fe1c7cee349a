/*
 * Each Frame call first reworks the two pads for the mode, then passes them to
 * CharSelectTeams::Step, and reaches team saving and the stage choice only when both sides are
 * complete. The blocks in Frame end early with an outcome, so their order decides which request
 * wins when several arrive in one frame. Start must run before the first Frame, and Exchange
 * belongs after Frame, since it publishes what Frame has just changed. The slots in CharSelect are
 * the shared state: the choices, the saved teams and the peer's record all end up there, while the
 * cursor and screen state of each side live in CharSelectTeams::Player.
 */
#include "ui/views/CharSelectSession.h"

#include <algorithm>

#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/SceneEnums.h"
#include "system/ZOutput.h"

namespace {

// Frames the "saved in slot" message stays after a save.
constexpr int kSavedMessageFrames = 140;
// Voice values sent to the peer: default voice, Japanese default voice, alternate voice.
constexpr uint8_t kVoiceDefault = 128;
constexpr uint8_t kVoiceAlternate = 130;

SavedTeams::Links SavedLinks(const CharSelectSession::Setup& setup) {
    SavedTeams::Links links;
    links.select = setup.teams.select;
    links.options = setup.options;
    links.storeOptions = setup.storeOptions;
    links.fightType = setup.teams.fightType;
    links.online = setup.teams.online;
    links.betaMode = setup.teams.betaMode;
    links.skippingLoading = setup.skippingLoading;
    const int type = setup.teams.fightType;
    // The same three fight types make side 2 inactive in Start; the two tests have to agree, or
    // saved teams and the session would differ on who owns side 2.
    links.sideTwoInactive = type == SceneEnums::FIGHT_TYPE_STORY ||
                            type == SceneEnums::FIGHT_TYPE_ARCADE ||
                            type == SceneEnums::FIGHT_TYPE_TRIALS;
    return links;
}

ZInput Neutral() {
    ZInput input(ZInput::kDirNeutral, false);
    input.FillInPK();
    return input;
}

}  // namespace

// mStage keeps a pointer to mRng, which works because mRng is declared, and so built, before it.
// mTeams is still null while the initialisers run and is created in the body.
CharSelectSession::CharSelectSession(const Setup& setup)
    : mSetup(setup),
      mRng(setup.teams.seed),
      mSaved(SavedLinks(setup)),
      mStage(StageChoice::Links{setup.worlds, &mRng, setup.teams.saveValue, setup.teams.online,
                                setup.teams.localPlayer == 0}) {
    CharSelectTeams::Setup teams = setup.teams;
    // Only the local copy of the setup gets this callback, so a load requested inside
    // CharSelectTeams comes back to the session. It captures this, so the session must stay at its
    // address while mTeams exists.
    teams.loadTeam = [this](int slot, int player) { return LoadTeam(slot, player); };
    mTeams = std::make_unique<CharSelectTeams>(teams);
}

// Prepares the sides in a fixed order: the activity flag, then kept or cleared slots, then the
// story shortcut, then the arcade run's team. The later steps overwrite what the earlier ones left
// in the slots and the player state.
void CharSelectSession::Start() {
    CharSelect& slots = *mSetup.teams.select;
    slots.SetNumTeamsInUse(2);
    mSetup.worlds->SetWorldIndex(mSetup.worlds->GetWorldListSize());
    mStage.SetSettled(mSetup.stagePreset);
    const int type = mSetup.teams.fightType;
    for (int p = 0; p < 2; ++p) {
        const int eof = mSetup.eofChoices[static_cast<size_t>(p)];
        CharSelectTeams::Player& player = mTeams->GetPlayer(p);
        // Set before StartFresh, which resets the whole player but carries this one flag over.
        player.sideInactive = p == 1 && (type == SceneEnums::FIGHT_TYPE_STORY ||
                                         type == SceneEnums::FIGHT_TYPE_ARCADE ||
                                         type == SceneEnums::FIGHT_TYPE_TRIALS);
        if (eof == 0 || eof == 2) {
            mTeams->KeepTeam(p);
        } else if (!player.sideInactive) {
            mTeams->StartFresh(p);
        } else {
            // With empty slots MemberInProgress already reports nothing to do for this side, so
            // CS_NONE is what keeps IsFighterChoiceCompleted false until Frame marks the side
            // done.
            slots.ClearSide(p, SLOT_EMPTY);
            player.state = CS_NONE;
        }
    }
    // Story has no size step: slot 0 goes straight to the fighter choice with a team of one, which
    // also makes AcceptColour skip the assist. skipTeamSize tells Frame that this is the first
    // step, where Select leaves the screen.
    if (type == SceneEnums::FIGHT_TYPE_STORY && !mTeams->GetPlayer(0).teamKept) {
        CharSelectTeams::Player& player = mTeams->GetPlayer(0);
        player.skipTeamSize = true;
        player.teamSize = 1;
        slots.ClearSlot(0, 0, SLOT_PICK_FIGHTER);
        player.state = CS_PICK_FIGHTER;
        player.cursorShown = true;
    }
    // The next fight of an arcade run is fought by the team that started it, as it stood.
    mRunGoesOn =
        type == SceneEnums::FIGHT_TYPE_ARCADE && mSetup.keepRunTeam && mSetup.keepRunTeam();
    if (mRunGoesOn) {
        // KeepTeam counts the slots, so it has to follow keepRunTeam, which puts the team back,
        // and the loop above, which may have cleared the side.
        mTeams->KeepTeam(0);
    }
    mTeams->SetNoCancel(mSetup.teamsPreset || mRunGoesOn);
    mStorySetupPending =
        type == SceneEnums::FIGHT_TYPE_STORY || type == SceneEnums::FIGHT_TYPE_ARCADE;
    // A button still held from the previous screen would otherwise count as the first press here.
    mWaitForRelease = true;
    mStageActive = false;
    mRedirectBack = false;
    mCountdown = mSetup.teams.online ? kTeamCountdownFrames : 0;
    mStageCountdown = 0;
}

// Step acts on a press only when the button was up the step before, so a button held down would
// confirm once and then stall. Alternating pressed and up gives a new press every second frame.
// The local team has to be done before the stage countdown is looked at.
void CharSelectSession::AutoConfirm(std::array<Pad, 2>* pads) {
    mPressPhase = !mPressPhase;
    ZInput pulse = Neutral();
    pulse.SetButton(ZInput::kJab, mPressPhase ? ZInput::kPressed : ZInput::kUp);
    pulse.FillInPK();
    const int local = mSetup.teams.localPlayer;
    CharSelectTeams::Player& me = mTeams->GetPlayer(local);
    if (me.state != CS_DONE) {
        if (mCountdown > 0) {
            --mCountdown;
            return;
        }
        // autoConfirm lets ChooseFighter swap an unavailable fighter for a random one and lets
        // ChooseColor accept a locked colour; without it the pulses could be refused for ever on
        // the same choice.
        me.autoConfirm = true;
        // From here CharacterCompleted goes directly to CS_DONE instead of asking for
        // confirmation. A question that is already open does not read the pad, so it is answered
        // with yes just below.
        mTeams->SetCountdownExpired(true);
        if (me.state == CS_CONFIRM_TEAM) {
            mTeams->ConfirmAnswered(local, true);
        } else if (!mTeams->IsFighterChoiceCompleted()) {
            (*pads)[static_cast<size_t>(local)].input = pulse;
        }
        return;
    }
    // The stage countdown stands still until the stage view is open and the opponent is done too.
    if (!mStageActive || mTeams->GetPlayer(1 - local).state != CS_DONE) {
        return;
    }
    if (mStageCountdown > 0) {
        --mStageCountdown;
        return;
    }
    mStage.SetAutoConfirm(true);
    if (mTeams->IsFighterChoiceCompleted()) {
        (*pads)[0].input = pulse;
        (*pads)[1].input = pulse;
    }
}

// Runs inside ChooseTeamSize through the loadTeam callback. SavedTeams fills the slots and returns
// the member count; zero or less means nothing was loaded, and the player state is left as it was.
bool CharSelectSession::LoadTeam(int slot, int player) {
    const int count = mSaved.LoadTeam(slot, player);
    if (count <= 0) {
        return false;
    }
    CharSelectTeams::Player& pl = mTeams->GetPlayer(player);
    const CharSelect& select = mTeams->Select();
    for (int m = 0; m < 3; ++m) {
        pl.assistLines[static_cast<size_t>(m)] = mTeams->MakeAssistLineString(
            select.GetDisplayNameFor(player, m), select.GetAssistStateNameFor(player, m));
    }
    // The cursor goes to the first member's cell, or to the random cell when that fighter is not
    // in the grid.
    const int first = select.GetInfo(player, 0)->mCharacterIndex;
    const int cell = mTeams->Grid().CellOfCharacter(first);
    pl.cursor = cell >= 0 ? cell : FighterGrid::kRandomCell;
    pl.teamSize = count;
    // Marks the team so that backing out or answering no unwinds it as a whole instead of
    // reopening only its last member.
    pl.teamLoaded = true;
    pl.state = CS_PICK_FIGHTER;
    // Passing the count as the member index makes CharacterCompleted look past the loaded members:
    // for 2 or 3 there is no further slot, so the side goes to done or, online, to the
    // confirmation. The state set above is replaced in either case.
    mTeams->CharacterCompleted(player, count);
    pl.cursorShown = false;
    return true;
}

// Turns player 1's pad into the input of whichever side is being chosen. Player 2's own pad is
// discarded in every branch.
bool CharSelectSession::RouteQuickMatch(std::array<Pad, 2>* pads) {
    Pad& one = (*pads)[0];
    Pad& two = (*pads)[1];
    // Side 2 asked to go back from its first step in the previous frame. That request becomes a
    // Select press for side 1, whose Step then reopens its last member.
    if (mRedirectBack) {
        mRedirectBack = false;
        one = Pad();
        one.select = true;
        two = Pad();
        return true;
    }
    // Side 1's own held flags (its per-player step records them): the button that finished its
    // team must be released before player 1's pad moves over to side 2.
    const CharSelectTeams::Player& sideOne = mTeams->GetPlayer(0);
    // Side 1 counts as busy for a moment after the release: the first Step without the button
    // clears attack but still has attackLast set, and the next one clears that too, so the pad
    // moves over on the frame after.
    const bool sideOneBusy = mTeams->MemberInProgress(0) != 3 || sideOne.state != CS_DONE ||
                             sideOne.attack || sideOne.attackLast;
    if (sideOneBusy) {
        two = Pad();
        return false;
    }
    const bool fightersDone = mTeams->IsFighterChoiceCompleted();
    Pad moved = one;
    two = Pad();
    two.input = moved.input;
    two.select = moved.select;
    two.start = moved.start;
    one.input = Neutral();
    one.select = false;
    one.start = false;
    // The macros follow the pad while side 2 picks, since they load a team at the size step. Once
    // both teams are complete they stay with side 1, where they save side 1's team.
    if (!fightersDone) {
        two.macro1 = moved.macro1;
        two.macro2 = moved.macro2;
        one.macro1 = one.macro2 = false;
    } else {
        // The stage choice reads side 1's direction; side 2 keeps only the buttons.
        one.input.SetDir(moved.input.GetDir());
        two.input.SetDir(ZInput::kDirNeutral);
    }
    return false;
}

// One frame in order: message timers, wait for release, pad routing, leaving, both sides' steps,
// the story or arcade hand-over, then the stage view with saving ahead of the stage choice.
// Exchange should see the state only after all of this.
CharSelectSession::Outcome CharSelectSession::Frame(std::array<Pad, 2> pads,
                                                    bool buttonConfigOpen) {
    const int type = mSetup.teams.fightType;
    const bool online = mSetup.teams.online;
    for (int& timer : mSavedTimer) {
        timer = timer > 0 ? timer - 1 : 0;
    }
    if (mWaitForRelease) {
        // Online the countdown runs meanwhile and ends the wait when it runs out.
        if (pads[0].anyHeld && !mSetup.skippingLoading && !(online && mCountdown == 0)) {
            mCountdown = online ? std::max(mCountdown - 1, 0) : 0;
            return Outcome::kNone;
        }
        mWaitForRelease = false;
    }
    if (online) {
        // The opponent's side is driven by ApplyTheirState alone, so any local input on its pad is
        // dropped.
        const int opponent = 1 - mSetup.teams.localPlayer;
        pads[static_cast<size_t>(opponent)] = Pad();
        AutoConfirm(&pads);
    } else if (type == SceneEnums::FIGHT_TYPE_QUICK_MATCH ||
               type == SceneEnums::FIGHT_TYPE_PRACTICE) {
        RouteQuickMatch(&pads);
    }
    // Tested before the steps, because BackOut does nothing for a slot still at team size. In
    // quick match and practice side 2 does not leave the screen: the request is kept for the next
    // frame, where RouteQuickMatch hands it to side 1.
    for (int p = 0; p < 2; ++p) {
        const CharSelectTeams::Player& player = mTeams->GetPlayer(p);
        const int firstSlot = mTeams->Select().GetInfo(p, 0)->mState;
        const bool atFirstStep =
            firstSlot == SLOT_TEAM_SIZE || (firstSlot == SLOT_PICK_FIGHTER && player.skipTeamSize);
        if (!mSetup.noBackOut && !player.sideInactive && pads[static_cast<size_t>(p)].select &&
            atFirstStep) {
            if ((type == SceneEnums::FIGHT_TYPE_QUICK_MATCH ||
                 type == SceneEnums::FIGHT_TYPE_PRACTICE) &&
                p == 1) {
                mRedirectBack = true;
                return Outcome::kNone;
            }
            return Outcome::kBackOut;
        }
    }
    // Read before the steps, so the stage choice learns whether the teams were already complete
    // when the frame began.
    const bool doneBefore = mTeams->IsFighterChoiceCompleted();
    for (int p = 0; p < 2; ++p) {
        if (online && p != mSetup.teams.localPlayer) {
            continue;
        }
        const Pad& pad = pads[static_cast<size_t>(p)];
        mTeams->Step(p, pad.input, pad.select, pad.start, pad.macro1, pad.macro2, false,
                     buttonConfigOpen);
    }
    if (mStorySetupPending && mTeams->MemberInProgress(0) == 3 &&
        mTeams->GetPlayer(0).state == CS_DONE) {
        // Cleared at once, so the hand-over happens a single time even though side 1 stays done.
        mStorySetupPending = false;
        if (type == SceneEnums::FIGHT_TYPE_STORY) {
            // The story's nodes name their own opponents and stages.
            return Outcome::kToStory;
        }
        if (mSetup.fillComputerTeam) {
            mSetup.fillComputerTeam();
        }
        // The run's fight file chose the stage: nothing is left to choose.
        if (mRunGoesOn) {
            mStage.SetSettled(true);
        }
        // Step ignores an inactive side, so the computer's side has to be marked done by hand;
        // otherwise the fighter choice would never count as completed. Its size is counted from
        // the slots that fillComputerTeam left.
        CharSelectTeams::Player& computer = mTeams->GetPlayer(1);
        computer.state = CS_DONE;
        computer.teamSize = 0;
        for (int m = 0; m < 3; ++m) {
            computer.teamSize += mTeams->Select().GetInfo(1, m)->mState != SLOT_EMPTY ? 1 : 0;
        }
    }
    UpdateFirstOfCharacterFlags();
    if (!mTeams->IsFighterChoiceCompleted()) {
        // A side that backs out closes the stage view. When both are complete again it reopens,
        // with its countdown back at the full value.
        mStageActive = false;
        return Outcome::kNone;
    }
    if (!mStageActive) {
        // The stage view opens now and takes input from the next frame, so the press that
        // completed the last team does not also choose the stage.
        mStageActive = true;
        mStage.Open();
        mStageCountdown = online ? kStageCountdownFrames : 0;
        mSavedTimer = {{0, 0}};
        return Outcome::kNone;
    }
    // Player 2 does not choose the stage online but follows player 1's record in ApplyTheirState,
    // so the pulses from AutoConfirm are dropped as well. The macros are left alone, and saving a
    // team still works.
    if (online && mSetup.teams.localPlayer == 1) {
        pads[0].input = Neutral();
        pads[1].input = Neutral();
    }
    // The order is macro 1 of both players, then macro 2 of both, so r % 2 gives the player and r
    // < 2 the macro: r = 3 is player 2 with macro 2. The first request found ends the frame, even
    // when saving is refused, so the direction that picks the slot does not also move the stage
    // choice.
    const bool requests[4] = {pads[0].macro1, pads[1].macro1, pads[0].macro2, pads[1].macro2};
    for (int r = 0; r < 4; ++r) {
        if (!requests[r]) {
            continue;
        }
        const int player = r % 2;
        if (!mSaved.OKToSaveTeam(player)) {
            return Outcome::kNone;
        }
        const bool macro1 = r < 2;
        const int slot =
            SavedTeams::SlotForRequest(macro1, pads[static_cast<size_t>(player)].input.GetDir());
        ZOutputFunc("Player %d set to save team to slot %d.\n", player + 1, slot);
        mSaved.SaveTeam(slot, player);
        mSavedTimer[static_cast<size_t>(player)] = kSavedMessageFrames;
        mSavedSlot1[static_cast<size_t>(player)] = macro1;
        if (mSetup.teamSaved) {
            mSetup.teamSaved(player);
        }
        return Outcome::kNone;
    }
    const ZInput inputs[2] = {pads[0].input, pads[1].input};
    return mStage.Choose(inputs, doneBefore) ? Outcome::kToFight : Outcome::kNone;
}

// Marks, for each character file, the earliest finished slot that uses it, counting side 1's three
// slots before side 2's. If slots 0 and 4 (side 2, second member) hold the same file, slot 0 gets
// true and slot 4 false. Recomputing it every frame passes the mark on when the earlier slot is
// reopened.
void CharSelectSession::UpdateFirstOfCharacterFlags() {
    const CharSelect& select = mTeams->Select();
    for (int slot = 0; slot < 6; ++slot) {
        const CharSelect::InfoStruct* info = select.GetInfo(slot / 3, slot % 3);
        bool first = info->mState == SLOT_DONE && info->mCharacterFile != nullptr;
        for (int earlier = 0; earlier < slot && first; ++earlier) {
            const CharSelect::InfoStruct* other = select.GetInfo(earlier / 3, earlier % 3);
            first = !(other->mState == SLOT_DONE && other->mCharacterFile == info->mCharacterFile);
        }
        mSetup.teams.select->SetFirstOfCharacter(slot / 3, slot % 3, first);
    }
}

RemoteCharSelect2::SyncData CharSelectSession::OurState() const {
    RemoteCharSelect2::SyncData record;
    const int local = mSetup.teams.localPlayer;
    const CharSelect& select = mTeams->Select();
    for (int m = 0; m < 3; ++m) {
        const CharSelect::InfoStruct& info = *select.GetInfo(local, m);
        RemoteCharSelect2::PlayerBlock& block = record.team[m];
        block.state = static_cast<uint32_t>(info.mState);
        block.resetFlag = info.mResetFlag;
        block.characterIndex = info.mCharacterIndex;
        block.randomFlag = info.mRandomFlag;
        block.palette = info.mColor;
        block.assistIndex = info.mAssistIndex;
        block.assistValue = static_cast<uint32_t>(info.mAssistValue);
        block.voice = info.mVoiceChoice;
        block.firstOfCharacter = info.mFirstOfCharacter;
        if (info.mCharacterFile != nullptr && info.mState != SLOT_EMPTY &&
            info.mCharacterIndex >= 0) {
            // For a filled slot the stored choice is replaced by the code for the peer: 130 when
            // it is non-zero, otherwise 128.
            block.voice = info.mVoiceChoice != 0 ? kVoiceAlternate : kVoiceDefault;
        }
    }
    const CharSelectTeams::Player& me = mTeams->GetPlayer(local);
    // While the size is chosen the slots hold only the first member: the copies carry the size
    // as that many team-size slots, so the peer counts the size it shows as it does later.
    if (me.state == CS_TEAM_SIZE) {
        // With a chosen size of 3, members 1 and 2 are marked and, together with slot 0, the peer
        // counts three non-empty slots. The real slots are not touched.
        for (int m = 1; m < std::min(me.teamSize, 3); ++m) {
            record.team[m].state = SLOT_TEAM_SIZE;
        }
    }
    // The member being picked carries the cell under the cursor, -1 for the random cell, so the
    // peer draws this player's cursor where it is.
    const int picking = mTeams->MemberInProgress(local);
    if (me.state == CS_PICK_FIGHTER && picking < 3 && !mSetup.blindPick) {
        record.team[picking].characterIndex = mTeams->Grid().CharacterAt(me.cursor);
    }
    record.selectState = static_cast<uint32_t>(me.state);
    record.worldIndex = mSetup.worlds->GetWorldIndex();
    record.selectValue = me.assistChoice;
    record.selectFlag = mStage.IsRandomStage() ? 1 : 0;
    record.selectDone = mStage.IsStageChosen() ? 1 : 0;
    record.status = mStageActive ? 0 : 1;
    return record;
}

// Copies the peer's slots first and derives everything else from them: the size, the member being
// picked and the cursor. Only player 2 can get kToFight here; player 1 leaves through its own
// stage choice.
CharSelectSession::Outcome CharSelectSession::ApplyTheirState(
    const RemoteCharSelect2::SyncData& theirs) {
    const int state = static_cast<int>(theirs.selectState);
    // The peer's record is outside data: a state outside the screen's set is not applied.
    if (state <= CS_NONE || state > CS_DONE) {
        return Outcome::kNone;
    }
    const int opponent = 1 - mSetup.teams.localPlayer;
    CharSelect& slots = *mSetup.teams.select;
    CharSelectTeams::Player& player = mTeams->GetPlayer(opponent);
    player.state = static_cast<CharSelectStates>(state);
    player.assistChoice = theirs.selectValue;
    int size = 0;
    for (int m = 0; m < 3; ++m) {
        const RemoteCharSelect2::PlayerBlock& block = theirs.team[m];
        CharSelect::InfoStruct copy;
        // Outside data: TakePeerSlot holds it to the slot's rules.
        copy.mState = static_cast<int>(block.state);
        copy.mResetFlag = block.resetFlag;
        copy.mCharacterIndex = block.characterIndex;
        copy.mRandomFlag = block.randomFlag;
        copy.mColor = block.palette;
        copy.mVoiceChoice = block.voice;
        copy.mFirstOfCharacter = block.firstOfCharacter;
        copy.mAssistIndex = block.assistIndex;
        slots.TakePeerSlot(opponent, m, copy);
        // Counted from the slot as stored rather than from the record, because TakePeerSlot may
        // not have taken the value as sent.
        size += slots.GetInfo(opponent, m)->mState != SLOT_EMPTY ? 1 : 0;
    }
    player.teamSize = size;
    // The opponent's cursor, where the opponent's own screen has it, unless its choices are
    // unseen.
    const int picking = mTeams->MemberInProgress(opponent);
    // picking is 3 when no member is open, so this test also guards the index into theirs.team
    // below.
    player.cursorShown = player.state == CS_PICK_FIGHTER && picking < 3 && ChoicesShown(opponent);
    if (player.cursorShown) {
        const int cell = mTeams->Grid().CellOfCharacter(theirs.team[picking].characterIndex);
        player.cursor = cell >= 0 ? cell : FighterGrid::kRandomCell;
    }
    const bool bothDone =
        mTeams->GetPlayer(0).state == CS_DONE && mTeams->GetPlayer(1).state == CS_DONE;
    if (!bothDone || mSetup.teams.localPlayer == 0) {
        return Outcome::kNone;
    }
    // Followed even before player 1 has confirmed, so this machine keeps the same stage
    // highlighted. The test on IsStageChosen then stops the hand-over from repeating.
    mSetup.worlds->SetWorldIndex(theirs.worldIndex);
    if (theirs.selectDone == 0 || mStage.IsStageChosen()) {
        return Outcome::kNone;
    }
    ZOutputFunc(
        "DVK3: JumpToState: Player 2 has recieved bCharSelectCompleted. Initiating "
        "Shutdown\n");
    mSetup.worlds->SetRandomWorld(theirs.selectFlag != 0);
    mStage.Follow(theirs.selectFlag != 0);
    return Outcome::kToFight;
}

bool CharSelectSession::ChoicesShown(int player) const {
    return !(mSetup.teams.online && mSetup.blindPick && player != mSetup.teams.localPlayer);
}

// Relies on the order of the slot states: from SLOT_PICK_COLOR on, the fighter counts as chosen.
// Before that only the member being picked shows anything, and the random cell or a fighter that
// would break the uniqueness rule gives -1.
int CharSelectSession::PedestalCharacter(int player, int member) const {
    if (!ChoicesShown(player)) {
        return -1;
    }
    const CharSelect& select = mTeams->Select();
    const CharSelect::InfoStruct* slot = select.GetInfo(player, member);
    if (slot->mState >= SLOT_PICK_COLOR) {
        return slot->mCharacterIndex;
    }
    const CharSelectTeams::Player& p = mTeams->GetPlayer(player);
    if (member != mTeams->MemberInProgress(player) || p.state != CS_PICK_FIGHTER) {
        return -1;
    }
    const int hovered = mTeams->Grid().CharacterAt(p.cursor);
    return hovered >= 0 && select.CheckCharacterUniqueness(hovered, player, member) ? hovered : -1;
}

// Publishes before it looks at the connection, so the local record is already there when the peer
// connects. mHungUp matters only without a connection; until either holds, the screen keeps
// running.
CharSelectSession::Outcome CharSelectSession::Exchange(RemoteCharSelect2* link) {
    link->UpdateMyState(OurState());
    if (link->IsConnected()) {
        RemoteCharSelect2::SyncData theirs;
        link->GetRemoteState(&theirs);
        return ApplyTheirState(theirs);
    }
    if (link->mHungUp) {
        ZOutputFunc("CharSelectSession: the peer link is lost; leaving character select\n");
        return Outcome::kBackOut;
    }
    return Outcome::kNone;
}

// The macro flags stay false and have to be filled in by the caller. anyHeld also counts a
// direction, so a held stick prolongs the wait for release in Frame.
CharSelectSession::Pad CharSelectSession::PadOf(const ZInput& input) {
    Pad pad;
    pad.input = input;
    pad.select = input.GetButton(ZInput::kSelect) == ZInput::kPressed;
    pad.start = input.GetButton(ZInput::kStart) == ZInput::kPressed;
    pad.anyHeld = input.GetDir() != ZInput::kDirNeutral || input.IsAnyButtonDown();
    return pad;
}
