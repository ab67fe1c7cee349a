/*
 * Runs each player's choices as a state machine: Step records the input, handles cancelling, and
 * passes the rest to the handler of the player's current state. Two states move together, the
 * player's screen state here and the state of the slot being filled in CharSelect, and a handler
 * that changes one usually has to change the other. CharacterCompleted is where the paths for
 * colour, assist and loaded teams meet, and BackOut with ReopenMember leads the other way.
 * Handlers report sounds and animations as cues, which queue up until TakeCues empties the list. A
 * press is a flag that is set now and was clear in the previous step, so changes of step latch the
 * flags to keep one press from acting twice.
 */
#include "ui/views/CharSelectTeams.h"

#include <algorithm>
#include <cstdio>

#include "include_Z/Character/ZInputRingBufferIterator.h"
#include "system/SceneEnums.h"
#include "system/ZOutput.h"

namespace {

// Button indices 0 to 5 count as attacks, both for confirming a step and for choosing a quick
// colour.
constexpr int kAttackButtons = 6;

// Diagonals belong to two groups: down-back is both back and down. One new diagonal can therefore
// move the grid cursor vertically and horizontally in the same step.
bool IsBack(int d) {
    return d == ZInput::kDirDownBack || d == ZInput::kDirBack || d == ZInput::kDirUpBack;
}
bool IsForward(int d) {
    return d == ZInput::kDirForward || d == ZInput::kDirDownForward || d == ZInput::kDirUpForward;
}
bool IsUp(int d) {
    return d == ZInput::kDirUpBack || d == ZInput::kDirUp || d == ZInput::kDirUpForward;
}
bool IsDown(int d) {
    return d == ZInput::kDirDownForward || d == ZInput::kDirDown || d == ZInput::kDirDownBack;
}
// True for a held button as well as a new press; callers find the press by comparing attack with
// attackLast.
bool AnyAttackDown(const ZInput& input) {
    for (int b = 0; b < kAttackButtons; ++b) {
        if (input.GetButton(b) != ZInput::kUp) {
            return true;
        }
    }
    return false;
}
ZInput NeutralInput() {
    ZInput input(ZInput::kDirNeutral, false);
    input.FillInPK();
    return input;
}
std::string Numbered(const char* format, int a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}
std::string Numbered(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
// Changes only the ASCII letters A to Z, so other bytes of a name reach the cue unchanged.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

CharSelectTeams::CharSelectTeams(const Setup& setup) : mSetup(setup), mRng(setup.seed) {
    mGrid.Build(*mSetup.select);
    for (int p = 0; p < kPlayers; ++p) {
        GetPlayer(p).recording.Clear();
    }
}

// Resets everything about the player except whether the mode has taken the side over, then leaves
// the slots waiting for a team size.
void CharSelectTeams::StartFresh(int player) {
    Player& pl = GetPlayer(player);
    const bool inactive = pl.sideInactive;
    pl = Player();
    pl.sideInactive = inactive;
    Slots().ClearSide(player, SLOT_TEAM_SIZE);
}

// Leaves the slots untouched and only recounts them, so they must already hold the team when this
// is called.
void CharSelectTeams::KeepTeam(int player) {
    Player& pl = GetPlayer(player);
    pl.teamKept = true;
    pl.state = CS_DONE;
    pl.teamSize = 0;
    for (int m = 0; m < kMembers; ++m) {
        pl.teamSize += Select().GetInfo(player, m)->mState != SLOT_EMPTY ? 1 : 0;
    }
}

// Sets both the current and the previous flags. The next Step copies the current ones to previous,
// so a button that is still held shows no new press and has to be released first.
void CharSelectTeams::LatchInputs(int player) {
    Player& pl = GetPlayer(player);
    pl.attack = pl.attackLast = true;
    pl.dir = pl.dirLast = true;
    pl.horiz = pl.horizLast = true;
    pl.start = pl.startLast = true;
}

// Swapping empties the queue, so each cue is handed out once and in the order it was raised.
std::vector<CharSelectTeams::Cue> CharSelectTeams::TakeCues() {
    std::vector<Cue> cues;
    cues.swap(mCues);
    return cues;
}

void CharSelectTeams::AddCue(int player, const std::string& name) {
    mCues.push_back(Cue{player, name});
}

std::string CharSelectTeams::Localise(const std::string& key) const {
    return mSetup.localise ? mSetup.localise(key) : key;
}

std::string CharSelectTeams::CharacterName(int character) const {
    const CharSelect::SelectData* data = Select().GetCharacterFileFromCharacterIndex(character);
    return data != nullptr ? data->mDisplayName : std::string();
}

// Gives the first four bytes of the name in braces and then the assist: "Dragon" with an assist
// localised as "Kick" becomes "{Drag} Kick". A null name or an empty assist gives an empty line,
// as for a member without an assist.
std::string CharSelectTeams::MakeAssistLineString(const char* displayName,
                                                  const char* assistName) const {
    if (displayName == nullptr || assistName == nullptr) {
        return std::string();
    }
    if (assistName[0] == '\0') {
        return std::string();
    }
    return "{" + std::string(displayName).substr(0, 4) + "} " + Localise(assistName);
}

std::string CharSelectTeams::DefaultAssistLabel(int character, int choice) const {
    if (choice == 2) {
        return Localise("Custom Action");
    }
    const char* name = Select().GetDefaultAssistNameByCharacterIndex(character, choice);
    return name != nullptr ? Localise(name) : std::string();
}

// The first slot that is neither empty nor done, or 3 when there is none. A completely empty side
// also gives 3, so callers that need a finished team check the player state as well.
int CharSelectTeams::MemberInProgress(int player) const {
    for (int m = 0; m < kMembers; ++m) {
        const int state = Select().GetInfo(player, m)->mState;
        if (state != SLOT_EMPTY && state != SLOT_DONE) {
            return m;
        }
    }
    return kMembers;
}

bool CharSelectTeams::IsFighterChoiceCompleted() const {
    for (int p = 0; p < kPlayers; ++p) {
        if (GetPlayer(p).state != CS_DONE || MemberInProgress(p) != kMembers) {
            return false;
        }
    }
    return true;
}

// Fighters that cannot be unlocked from this screen. In story that is a beta-only fighter while
// beta mode is off; with free challenge choice it is any beta-only fighter, even in beta mode.
// Elsewhere such a fighter is left to FighterChoiceRequiresBetaSwitch.
bool CharSelectTeams::FighterChoiceIsComingSoon(int c) const {
    const CharSelect::SelectData* data = Select().GetCharacterFileFromCharacterIndex(c);
    if (data == nullptr || c >= Select().GetNumSelectableCharacters()) {
        return false;
    }
    if (mSetup.fightType == SceneEnums::FIGHT_TYPE_STORY) {
        return data->mBetaOnly && !mSetup.betaMode;
    }
    return mSetup.challengeFreeChoice && data->mBetaOnly;
}

bool CharSelectTeams::FighterChoiceRequiresBetaSwitch(int c) const {
    const CharSelect::SelectData* data = Select().GetCharacterFileFromCharacterIndex(c);
    if (data == nullptr || c >= Select().GetNumSelectableCharacters() || mSetup.betaMode) {
        return false;
    }
    return data->mBetaOnly;
}

// Combines all the rules into one silent answer, for random draws and automatic confirmation.
// ChooseFighter tests most of them one by one instead, because each refusal there has its own cue;
// a new rule may have to go into both places.
bool CharSelectTeams::FighterChoiceIsValidRightNow(int c, int player, int member) const {
    const CharSelect::SelectData* data = Select().GetCharacterFileFromCharacterIndex(c);
    if (data == nullptr || !data->mSelectable) {
        return false;
    }
    if (c < Select().GetNumSelectableCharacters() && data->mBetaOnly) {
        if (mSetup.challengeFreeChoice || !mSetup.betaMode) {
            return false;
        }
    }
    if (!Select().CheckCharacterUniqueness(c, player, member)) {
        return false;
    }
    if (mSetup.fightType == SceneEnums::FIGHT_TYPE_STORY && mSetup.saveValue &&
        mSetup.saveValue("Story" + data->mDisplayName) == "L") {
        return false;
    }
    return true;
}

bool CharSelectTeams::CharacterHasAltVoicepack(int player, int member) const {
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    if (slot == nullptr || slot->mState == SLOT_EMPTY || slot->mCharacterIndex < 0) {
        return false;
    }
    const CharSelect::SelectData* data =
        Select().GetCharacterFileFromCharacterIndex(slot->mCharacterIndex);
    return data != nullptr &&
           std::find(mSetup.altVoiceCharacters.begin(), mSetup.altVoiceCharacters.end(),
                     data->mListName) != mSetup.altVoiceCharacters.end();
}

int CharSelectTeams::DrawRandomCharacter(int player, int member) {
    const int n = Select().GetNumCharacters();
    int firstValid = -1;
    // Stops at the first valid fighter. It shows that a draw can succeed and is the fallback
    // below; with an empty roster it also returns before the clamp would get a range of 0 to -1.
    for (int c = 0; c < n && firstValid < 0; ++c) {
        firstValid = FighterChoiceIsValidRightNow(c, player, member) ? c : -1;
    }
    // Nothing may be chosen: the choice stays open rather than drawing for ever.
    if (firstValid < 0) {
        return -1;
    }
    // A valid character exists, so the draw ends; the cap only keeps a degenerate generator from
    // spinning, and then the first valid one is taken.
    for (int tries = 0; tries < 10000; ++tries) {
        // The clamp keeps the index in the roster even if the generator returns its upper bound n.
        const int c = std::clamp(mRng.IRange(0, n), 0, n - 1);
        if (FighterChoiceIsValidRightNow(c, player, member)) {
            return c;
        }
    }
    return firstValid;
}

// palette counts from 1, so the third colour is looked up under the name followed by "_Pal3" and
// is open when the stored value is "U". Without a saveValue function only tournament local versus
// opens colours.
bool CharSelectTeams::IsColourUnlocked(int character, int palette) const {
    if (mSetup.tournament && mSetup.fightType == SceneEnums::FIGHT_TYPE_LOCAL_VERSUS) {
        return true;
    }
    return mSetup.saveValue &&
           mSetup.saveValue(CharacterName(character) + "_Pal" + std::to_string(palette)) == "U";
}

// The flags are updated before anything else, because the handlers and the latches below depend on
// them. Cancelling comes next, and the handler for the state runs only while some slot is still
// open.
void CharSelectTeams::Step(int player, const ZInput& input, bool cancel, bool start, bool macro1,
                           bool macro2, bool forced, bool buttonConfigOpen) {
    Player& pl = GetPlayer(player);
    if (pl.sideInactive) {
        return;
    }
    pl.startLast = pl.start;
    pl.start = start;
    const int d = input.GetDir();
    pl.dirLast = pl.dir;
    // In the grid the two axes have separate edges: rolling from up to up-forward adds one
    // horizontal move without repeating the vertical one. In the other states any direction sets
    // dir, so the stick has to pass through neutral between two moves.
    if (pl.state == CS_PICK_FIGHTER) {
        pl.dir = d != ZInput::kDirNeutral && (IsUp(d) || IsDown(d));
        pl.horizLast = pl.horiz;
        pl.horiz = IsBack(d) || IsForward(d);
    } else {
        pl.dir = d != ZInput::kDirNeutral;
    }
    pl.attackLast = pl.attack;
    pl.attack = AnyAttackDown(input);
    // While the dialog is open all input counts as held. dialogHeld extends that by one step after
    // it closes, so the button that closed the dialog does nothing here until it is released.
    if (buttonConfigOpen) {
        pl.dir = pl.dirLast = pl.attack = pl.attackLast = true;
        pl.dialogHeld = true;
    } else if (pl.dialogHeld) {
        pl.dialogHeld = false;
        pl.dir = pl.dirLast = pl.attack = pl.attackLast = true;
    }
    const int m = MemberInProgress(player);
    if (!mNoCancel && (cancel || forced)) {
        // An attack held during the cancel must not confirm the step that is now open again.
        pl.attack = pl.attackLast = true;
        pl.teamKept = false;
        BackOut(player, m, forced);
        return;
    }
    // With every member settled the only thing left is the online confirmation, which is asked
    // from here.
    if (m == kMembers) {
        if (mSetup.online && pl.state == CS_CONFIRM_TEAM) {
            ConfirmTeam(player);
        }
        return;
    }
    switch (pl.state) {
        case CS_TEAM_SIZE:
            ChooseTeamSize(player, input, macro1, macro2);
            break;
        case CS_PICK_FIGHTER:
            ChooseFighter(player, m, input);
            break;
        case CS_PICK_COLOR_QUICK:
            ChooseColorQuick(player, m, input);
            break;
        case CS_PICK_COLOR:
            ChooseColor(player, m, input);
            break;
        case CS_PICK_ASSIST:
            ChooseAssistType(player, m, input);
            break;
        case CS_RECORD_ASSIST:
            RecordAssistMotion(player, m, input);
            break;
        case CS_ACCEPT_ASSIST:
            AcceptAssistMotion(player, m, input);
            break;
        // CS_ASSIST_WAIT ends up here on purpose of the flow: input is ignored until
        // CustomIntroEnded moves the player on.
        default:
            break;
    }
}

void CharSelectTeams::ChooseTeamSize(int player, const ZInput& input, bool macro1, bool macro2) {
    Player& pl = GetPlayer(player);
    // Cleared on every step at the size choice; the loadTeam call further down sets it again when
    // a load succeeds.
    pl.teamLoaded = false;
    if (!mSetup.online && pl.start && !pl.startLast) {
        AddCue(player, player == 0 ? "ButtonConfig" : "ButtonConfigOwnedByP2");
        pl.dialogHeld = true;
        return;
    }
    // A roster of two fighters allows teams of at most 2, and an empty one still gives 1, so the
    // size stays in a usable range.
    const int largest = std::max(1, std::min(kMembers, Select().GetNumCharacters()));
    const int d = input.GetDir();
    if (pl.dir && !pl.dirLast && (IsBack(d) || IsForward(d))) {
        const int step = IsForward(d) ? 1 : -1;
        int size = pl.teamSize + step;
        if (size < 1 || size > largest) {
            // With wrapping, going forward from 3 gives 1 and going back from 1 gives 3 for a full
            // roster. Without it the size stays and the end cue sounds.
            if (mSetup.menuWrap) {
                size = size < 1 ? largest : 1;
            } else {
                size = pl.teamSize;
                AddCue(player, "MenuSelectEnd");
            }
        }
        AddCue(player, Numbered("TeamSize%dDeselect", pl.teamSize));
        pl.teamSize = size;
        AddCue(player, Numbered("TeamSize%dSelect", pl.teamSize));
    }
    if (macro1 || macro2) {
        // Macro 1 reaches slots 1, 3 and 5, macro 2 slots 2, 4 and 6, for no vertical direction,
        // up and down: macro 2 with down is 2 + 4 = 6. Macro 1 wins when both are pressed.
        int slot = macro1 ? 1 : 2;
        if (IsUp(d)) {
            slot += 2;
        } else if (IsDown(d)) {
            slot += 4;
        }
        if (mSetup.loadTeam && mSetup.loadTeam(slot, player)) {
            AddCue(player, Numbered("SelectSnd_%d", player + 1));
        } else {
            AddCue(player, "MenuSelectEnd");
        }
        // A successful load has already changed the player state, so the attack test below must
        // not run and open a new team over it.
        return;
    }
    if (pl.attack && !pl.attackLast) {
        Slots().OpenTeam(player, pl.teamSize);
        pl.state = CS_PICK_FIGHTER;
        pl.cursor = FighterGrid::kRandomCell;
        pl.cursorShown = true;
        pl.restoreCharacter = -1;
        // The cursor starts on the random cell, so without this latch the press that confirmed the
        // size could draw a random fighter on the next step.
        LatchInputs(player);
        AddCue(player, Numbered("SelectSnd_%d", player + 1));
    }
}

void CharSelectTeams::ChooseFighter(int player, int member, const ZInput& input) {
    Player& pl = GetPlayer(player);
    const bool vertical = pl.dir && !pl.dirLast;
    const bool horizontal = pl.horiz && !pl.horizLast;
    const bool attackPress = pl.attack && !pl.attackLast;
    const bool startPress = pl.start && !pl.startLast;
    const int d = input.GetDir();
    bool bump = false;
    int cell = pl.cursor;
    // The vertical move comes first and the horizontal one starts from its result, so a new
    // diagonal moves the cursor along both axes.
    if (vertical) {
        cell = mGrid.MoveVertical(cell, IsUp(d) ? -1 : 1, mSetup.menuWrap, &bump);
    }
    if (horizontal) {
        cell = mGrid.MoveHorizontal(cell, IsForward(d) ? 1 : -1, mSetup.menuWrap, &bump);
    }
    if (bump) {
        AddCue(player, "MenuSelectEnd");
    }
    const bool moved = cell != pl.cursor;
    pl.cursor = cell;
    const int character = mGrid.CharacterAt(cell);
    // The slot follows the cursor before any confirmation. The random cell has no character and
    // leaves the slot as it was.
    if (character >= 0) {
        Slots().PointAtCharacter(player, member, character);
    }
    if (moved) {
        AddCue(player, "PortraitOutro");
    }
    if (!attackPress && !startPress) {
        return;
    }
    // An attack takes precedence when both are pressed; Start alone leads to the colour menu.
    const bool viaStart = !attackPress;
    bool random = character < 0;
    // When the countdown has run out, a fighter that would be refused is replaced by a draw, so
    // the automatic presses do not get stuck on it.
    if (pl.autoConfirm && !random && !FighterChoiceIsValidRightNow(character, player, member)) {
        random = true;
    }
    if (!random) {
        // The order sets the answer: a duplicate or unavailable fighter is refused first, then a
        // beta fighter offers the switch offline, and a fighter locked in story ends the step
        // without a cue.
        if (!Select().CheckCharacterUniqueness(character, player, member) ||
            FighterChoiceIsComingSoon(character)) {
            AddCue(player, "ui.nope");
            return;
        }
        if (FighterChoiceRequiresBetaSwitch(character)) {
            AddCue(player, mSetup.online ? "ui.nope" : "BetaSwitch");
            return;
        }
        if (mSetup.fightType == SceneEnums::FIGHT_TYPE_STORY && mSetup.saveValue &&
            mSetup.saveValue("Story" + CharacterName(character)) == "L") {
            return;
        }
        ConfirmFighter(player, member, character, false, viaStart);
        return;
    }
    const int drawn = DrawRandomCharacter(player, member);
    if (drawn < 0) {
        AddCue(player, "ui.nope");
        return;
    }
    ConfirmFighter(player, member, drawn, true, viaStart);
}

// A random fighter confirmed with an attack gets no voice cue yet; randomPick carries it to
// ChooseColorQuick, which plays it once the colour is settled. With Start the cue is raised here.
// Only the Start path latches the input, because on the quick path the buttons still held are what
// chooses the colour.
void CharSelectTeams::ConfirmFighter(int player, int member, int character, bool random,
                                     bool viaStart) {
    Player& pl = GetPlayer(player);
    pl.randomPick = random ? character : -1;
    if (!random || viaStart) {
        AddCue(player, "CharSelectSnd_" + Lower(CharacterName(character)) + "_" +
                           std::to_string(player + 1));
    }
    Slots().ChooseCharacter(player, member, character, random);
    if (viaStart) {
        pl.colourHighlight = 0;
        pl.state = CS_PICK_COLOR;
        LatchInputs(player);
    } else {
        pl.quickColourFrames = 0;
        pl.state = CS_PICK_COLOR_QUICK;
    }
}

// Collects the attack buttons held over several frames and then settles the colour without a menu.
// How long that takes depends on whether the fighter was drawn at random and whether it has an
// alternate voice, which is chosen by holding on.
void CharSelectTeams::ChooseColorQuick(int player, int member, const ZInput& input) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    for (int b = 0; b < kAttackButtons; ++b) {
        if (input.GetButton(b) != ZInput::kUp) {
            Slots().AddColourButton(player, member, b);
        }
    }
    ++pl.quickColourFrames;
    const int frame = pl.quickColourFrames;
    const int n = Select().GetNumPermittedColorChoices(slot->mCharacterIndex);
    const bool anyDown = AnyAttackDown(input);
    const bool hasAlt = CharacterHasAltVoicepack(player, member);
    bool decided = false;
    bool altVoice = false;
    if (slot->mRandomFlag != 0) {
        Slots().SetColour(player, member, std::clamp(mRng.IRange(1, n + 1), 1, n));
        // Raising the counter makes the frame after the first one count as 27, so the draw for the
        // voice happens only on frame 1. A draw of 751 or more picks the alternate voice at once;
        // otherwise the colour settles on a later frame, without an alternate voice or as soon as
        // no attack is down.
        pl.quickColourFrames = std::max(pl.quickColourFrames, 26);
        if (frame == 1) {
            altVoice = hasAlt && mRng.IRange(1, 1000) > 750;
            decided = altVoice;
        } else {
            decided = !hasAlt || !anyDown;
        }
    } else if (!hasAlt) {
        // Without an alternate voice the window is fixed and closes on frame 8.
        decided = frame > 7;
    } else if (frame >= 25) {
        decided = true;
        altVoice = anyDown;
    } else {
        decided = frame >= 8 && !anyDown;
    }
    if (!decided) {
        return;
    }
    if (altVoice && slot->mVoiceChoice == 0) {
        Slots().SetAlternateVoice(player, member, true);
        AddCue(player, "AltVO_Picked");
    }
    Slots().SettleColour(player, member, slot->mRandomFlag == 0);
    if (pl.randomPick >= 0) {
        AddCue(player, "CharSelectSnd_" + Lower(CharacterName(pl.randomPick)) + "_" +
                           std::to_string(player + 1));
    }
    AcceptColour(player, member);
}

// The highlight counts from 0 and the stored colour from 1, hence the + 1 and - 1 below. The
// fighter needs at least one permitted colour, since n is used as a divisor and as the upper limit
// of the clamp.
void CharSelectTeams::ChooseColor(int player, int member, const ZInput& input) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    const int n = Select().GetNumPermittedColorChoices(slot->mCharacterIndex);
    const int d = input.GetDir();
    if (pl.dir && !pl.dirLast) {
        // Only straight up or down switches the voice. A diagonal moves the highlight instead, so
        // one movement does not do both.
        if ((d == ZInput::kDirUp || d == ZInput::kDirDown) &&
            CharacterHasAltVoicepack(player, member)) {
            Slots().SetAlternateVoice(player, member, slot->mVoiceChoice == 0);
            AddCue(player, slot->mVoiceChoice != 0 ? "AltVO_Picked" : "MenuSelectH");
        }
        if (IsBack(d)) {
            // Adding n - 1 steps back without going negative: with 10 colours, highlight 0 gives
            // (0 + 9) % 10 = 9. This row wraps whatever menuWrap says.
            pl.colourHighlight = (pl.colourHighlight + n - 1) % n;
        } else if (IsForward(d)) {
            pl.colourHighlight = (pl.colourHighlight + 1) % n;
        }
    }
    pl.colourHighlight = std::clamp(pl.colourHighlight, 0, n - 1);
    bool confirm = pl.attack && !pl.attackLast;
    if (!confirm && !pl.attack && !pl.attackLast && pl.start && !pl.startLast) {
        Slots().SetColour(player, member, std::clamp(mRng.IRange(1, n + 1), 1, n));
        Slots().SettleColour(player, member, false);
        // Read back after settling, so the highlight matches the colour that the slot really
        // holds.
        pl.colourHighlight = slot->mColor - 1;
        confirm = true;
    }
    if (!confirm) {
        return;
    }
    AddCue(player, Numbered("SelectSnd_%d", player + 1));
    // A locked colour keeps the menu open; automatic confirmation takes it all the same, so that
    // the countdown can finish the team.
    if (!pl.autoConfirm && !IsColourUnlocked(slot->mCharacterIndex, pl.colourHighlight + 1)) {
        return;
    }
    pl.attack = pl.attackLast = pl.dir = pl.dirLast = true;
    Slots().SetColour(player, member, pl.colourHighlight + 1);
    Slots().SettleColour(player, member, false);
    AcceptColour(player, member);
}

// A team of one has no assist and is complete here. Larger teams go on with the first default
// assist highlighted, and the latch keeps a button held for the colour from confirming it.
void CharSelectTeams::AcceptColour(int player, int member) {
    Player& pl = GetPlayer(player);
    Slots().AcceptColour(player, member);
    if (pl.teamSize <= 1) {
        Slots().SetSlotState(player, member, SLOT_DONE);
        CharacterCompleted(player, member);
        return;
    }
    pl.assistChoice = 0;
    Slots().SetSlotState(player, member, SLOT_PICK_ASSIST);
    pl.state = CS_PICK_ASSIST;
    pl.assistLabel = DefaultAssistLabel(Select().GetInfo(player, member)->mCharacterIndex, 0);
    LatchInputs(player);
}

// Choices 0 and 1 are the fighter's default assists and finish the member at once; choice 2 starts
// a recording. The cue names use the letters A, B and C for 0, 1 and 2.
void CharSelectTeams::ChooseAssistType(int player, int member, const ZInput& input) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    const int d = input.GetDir();
    if (pl.dir && !pl.dirLast && (IsBack(d) || IsForward(d))) {
        const int old = pl.assistChoice;
        AddCue(player, std::string(1, static_cast<char>('A' + old)) + "Outro");
        const int next = old + (IsForward(d) ? 1 : -1);
        if (next < 0 || next > 2) {
            if (mSetup.menuWrap) {
                // Adding 3 keeps the remainder positive: -1 becomes 2, and 3 becomes 0.
                pl.assistChoice = (next + 3) % 3;
            } else {
                AddCue(player, "MenuSelectEnd");
            }
        } else {
            pl.assistChoice = next;
        }
        AddCue(player, std::string(1, static_cast<char>('A' + pl.assistChoice)) + "Intro");
        if (pl.assistChoice != old) {
            pl.assistLabel = DefaultAssistLabel(slot->mCharacterIndex, pl.assistChoice);
        }
    }
    if (!(pl.attack && !pl.attackLast)) {
        return;
    }
    pl.attack = pl.attackLast = pl.dir = pl.dirLast = true;
    AddCue(player, Numbered("SelectSnd_%d", player + 1));
    if (pl.assistChoice < 2) {
        Slots().SetDefaultAssistInformation(player, member, pl.assistChoice);
        Slots().SetSlotState(player, member, SLOT_DONE);
        pl.assistLines[static_cast<size_t>(member)] =
            MakeAssistLineString(Select().GetDisplayNameFor(player, member),
                                 Select().GetAssistStateNameFor(player, member));
        CharacterCompleted(player, member);
        return;
    }
    AddCue(player, "CustomIntro");
    // The slot stays at SLOT_PICK_ASSIST during the intro, and recording opens only when
    // CustomIntroEnded is called.
    pl.state = CS_ASSIST_WAIT;
}

// Does nothing if the player has left the waiting state in the meantime, for instance by
// cancelling, so a late call cannot reopen a recording. Filling the history with neutral input
// gives the motion test a full buffer with no motion in it.
void CharSelectTeams::CustomIntroEnded(int player) {
    Player& pl = GetPlayer(player);
    const int member = MemberInProgress(player);
    if (pl.state != CS_ASSIST_WAIT || member == kMembers) {
        return;
    }
    pl.recording.ResizeAndFill(kAssistHistoryFrames, NeutralInput());
    Slots().SetSlotState(player, member, SLOT_RECORD_ASSIST);
    pl.state = CS_RECORD_ASSIST;
}

// Adds this frame to the history and tests the fighter's assist motions against it until one
// matches, then asks whether to keep it.
void CharSelectTeams::RecordAssistMotion(int player, int member, const ZInput& input) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    if (pl.recording.Size() == 0) {
        pl.recording.ResizeAndFill(kAssistHistoryFrames, NeutralInput());
    }
    // A held button would fill the history with one frame over and over.
    if (pl.attack && pl.attackLast) {
        return;
    }
    ZInput copy(input);
    // Motions are recorded as if facing right, so player 2 enters the same stick path mirrored.
    if (player == 1) {
        copy.MirrorDir();
    }
    pl.recording.Enqueue(copy);
    // An index that the slot already has is taken as recognised without any test, which is why a
    // refused assist must be cleared before recording starts again.
    int recognised = slot->mAssistIndex;
    const CharSelect::SelectData* data =
        Select().GetCharacterFileFromCharacterIndex(slot->mCharacterIndex);
    if (recognised < 0 && data != nullptr) {
        // The first match ends the search, so when several motions fit, the one earlier in the
        // list wins.
        for (size_t i = 0; i < data->mAssists.size() && recognised < 0; ++i) {
            if (data->mAssists[i].mMotion.WasEntered(ZInputRingBufferIterator(&pl.recording, 0),
                                                     true, nullptr, nullptr, nullptr)) {
                recognised = static_cast<int>(i);
            }
        }
    }
    if (recognised < 0) {
        return;
    }
    Slots().ChooseRecordedAssist(player, member, recognised);
    // The attack that completed the motion must not also answer the question that now appears.
    pl.attack = pl.attackLast = pl.dir = pl.dirLast = true;
    AddCue(player, "Intro_Confirm");
    const char* name = Select().GetAssistNameByCharacterIndex(slot->mCharacterIndex, recognised);
    std::string question = Localise("{1}, eh?");
    // Translations may put the name anywhere; a text without the placeholder is shown as it is.
    const size_t at = question.find("{1}");
    if (at != std::string::npos) {
        question.replace(at, 3, Localise(name != nullptr ? name : ""));
    }
    pl.assistLabel = question;
    pl.state = CS_ACCEPT_ASSIST;
}

// A non-zero mResetFlag means yes, keep the assist. Yes finishes the member, and no returns to
// recording.
void CharSelectTeams::AcceptAssistMotion(int player, int member, const ZInput& input) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    const int d = input.GetDir();
    if (pl.dir && !pl.dirLast && (IsBack(d) || IsForward(d))) {
        const uint8_t before = slot->mResetFlag;
        if (mSetup.menuWrap) {
            // With wrapping, either direction switches the answer. Without it, back means yes and
            // forward means no, and pressing towards the current answer gives the end cue.
            Slots().SetKeepRecordedAssist(player, member, slot->mResetFlag == 0);
        } else {
            Slots().SetKeepRecordedAssist(player, member, IsBack(d));
            // slot points at the live data, so it already shows the new value here; before was
            // copied for this comparison.
            if (slot->mResetFlag == before) {
                AddCue(player, "MenuSelectEnd");
            }
        }
        AddCue(player, slot->mResetFlag != 0 ? "Intro_Confirm" : "Outro_Confirm");
        AddCue(player, slot->mResetFlag != 0 ? "Outro_Deny" : "Intro_Deny");
    }
    if (!(pl.attack && !pl.attackLast)) {
        return;
    }
    if (slot->mResetFlag != 0) {
        pl.recording.Clear();
        Slots().SetSlotState(player, member, SLOT_DONE);
        pl.assistLines[static_cast<size_t>(member)] =
            MakeAssistLineString(Select().GetDisplayNameFor(player, member),
                                 Select().GetAssistStateNameFor(player, member));
        AddCue(player, Numbered("SelectSnd_%d", player + 1));
        CharacterCompleted(player, member);
        return;
    }
    // Starting again needs both an empty history and a cleared assist: the old motion could match
    // again, and a remaining index would count as recognised on the first recorded frame.
    pl.recording.ResizeAndFill(kAssistHistoryFrames, NeutralInput());
    Slots().SetSlotState(player, member, SLOT_RECORD_ASSIST);
    Slots().ClearAssist(player, member);
    pl.assistLabel = Localise("Custom Action");
    AddCue(player, "HideConfirm");
    pl.state = CS_RECORD_ASSIST;
}

// Opens the next member and returns true, or closes the team and returns false. In a team of two,
// member 0 finds slot 1 waiting and opens it, while member 1 finds nothing waiting and ends the
// team. LoadTeam passes its count as member, so 3 must be accepted and simply has no next slot.
bool CharSelectTeams::CharacterCompleted(int player, int member) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* next =
        member < 2 ? Select().GetInfo(player, member + 1) : nullptr;
    if (next != nullptr && next->mState == SLOT_WAITING) {
        Slots().SetSlotState(player, member + 1, SLOT_PICK_FIGHTER);
        pl.cursor = FighterGrid::kRandomCell;
        pl.state = CS_PICK_FIGHTER;
        pl.cursorShown = true;
        LatchInputs(player);
        return true;
    }
    // Online the team waits for a yes first, unless the countdown has run out or the mode skips
    // the question. The cursor is then hidden by ConfirmAnswered rather than here.
    if (mSetup.online && !mCountdownExpired && !mSetup.skipOnlineConfirm) {
        pl.state = CS_CONFIRM_TEAM;
    } else {
        pl.state = CS_DONE;
        pl.cursorShown = false;
    }
    return false;
}

// Step calls this on every frame of the confirmation; confirmDialogShown lets the cue through only
// once, until an answer resets it.
void CharSelectTeams::ConfirmTeam(int player) {
    Player& pl = GetPlayer(player);
    // The opponent's state comes from the peer, never from this machine's dialog.
    if (player != mSetup.localPlayer || pl.confirmDialogShown) {
        return;
    }
    pl.confirmDialogShown = true;
    AddCue(player, "CharSelectConfirm");
}

// An answer that arrives outside the confirmation is ignored. No takes a loaded team apart
// completely, but for a team picked by hand it reopens only the last member.
void CharSelectTeams::ConfirmAnswered(int player, bool yes) {
    Player& pl = GetPlayer(player);
    if (pl.state != CS_CONFIRM_TEAM) {
        return;
    }
    pl.confirmDialogShown = false;
    if (yes) {
        pl.state = CS_DONE;
        pl.cursorShown = false;
        return;
    }
    if (pl.teamLoaded) {
        UnwindLoadedTeam(player);
    } else {
        ReopenLastMember(player);
    }
}

void CharSelectTeams::ReopenMember(int player, int member) {
    Player& pl = GetPlayer(player);
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    // Must be read before ClearSlot. A fighter that was drawn at random is not restored, so the
    // cursor returns to the random cell and does not give the draw as a choice.
    const int restore = slot->mRandomFlag != 0 ? -1 : slot->mCharacterIndex;
    if (restore < 0) {
        AddCue(player, Numbered("P%d_F%d_NameOutro", player + 1, member + 1));
    }
    Slots().ClearSlot(player, member, SLOT_PICK_FIGHTER);
    pl.restoreCharacter = restore;
    const int cell = mGrid.CellOfCharacter(restore);
    pl.cursor = cell >= 0 ? cell : FighterGrid::kRandomCell;
    pl.state = CS_PICK_FIGHTER;
    pl.cursorShown = true;
    pl.assistLines[static_cast<size_t>(member)].clear();
}

// Searches from the last slot down, so members are reopened in the reverse of the order in which
// they were picked.
void CharSelectTeams::ReopenLastMember(int player) {
    for (int m = kMembers - 1; m >= 0; --m) {
        const CharSelect::InfoStruct* slot = Select().GetInfo(player, m);
        if (slot->mState != SLOT_EMPTY || slot->mCharacterFile != nullptr) {
            ReopenMember(player, m);
            return;
        }
    }
}

// Repeats forced cancels until the player is back at the team size. For a finished team of two,
// the first reopens member 1, the second puts it back to waiting and reopens member 0, and the
// third clears the side.
void CharSelectTeams::UnwindLoadedTeam(int player) {
    // The forced steps go through BackOut, which calls this again for a loaded team; the flag
    // stops that recursion.
    if (mUnwinding) {
        return;
    }
    mUnwinding = true;
    ZOutputFunc("Calling fake update player %d\n", player + 1);
    const ZInput neutral = NeutralInput();
    // Each forced cancel walks one step back; a team has at most a dozen steps.
    for (int steps = 0; steps < 16 && GetPlayer(player).state > CS_TEAM_SIZE; ++steps) {
        Step(player, neutral, false, false, false, false, true, false);
    }
    GetPlayer(player).teamLoaded = false;
    mUnwinding = false;
}

// Goes back by one step, chosen from the slot in progress; member is 3 when the team is complete.
// Cancelling during colour or assist returns to the fighter choice of the same member, so both are
// chosen again.
void CharSelectTeams::BackOut(int player, int member, bool forced) {
    Player& pl = GetPlayer(player);
    if (member == kMembers) {
        // A finished team is not reopened by Select online; the way back is a no to the
        // confirmation. Forced steps pass, because UnwindLoadedTeam needs them.
        if (mSetup.online && !forced) {
            return;
        }
        if (mSetup.fightType == SceneEnums::FIGHT_TYPE_ARCADE) {
            return;
        }
        if (mSetup.fightType == SceneEnums::FIGHT_TYPE_TRIALS && mSetup.challenge) {
            if (pl.teamLoaded && !mSetup.online) {
                UnwindLoadedTeam(player);
            }
            return;
        }
        ReopenLastMember(player);
        if (pl.teamLoaded) {
            UnwindLoadedTeam(player);
        }
        return;
    }
    const CharSelect::InfoStruct* slot = Select().GetInfo(player, member);
    if (slot->mState == SLOT_TEAM_SIZE) {
        if (pl.teamLoaded && pl.state >= CS_PICK_FIGHTER) {
            UnwindLoadedTeam(player);
        }
        return;
    }
    if (slot->mState == SLOT_WAITING || slot->mState == SLOT_PICK_FIGHTER) {
        if (member >= 1) {
            pl.assistLines[static_cast<size_t>(member - 1)].clear();
        }
        // The random cell shows no name or portrait, so there is nothing to animate out.
        if (mGrid.CharacterAt(pl.cursor) >= 0) {
            AddCue(player, Numbered("P%d_F%d_NameOutro", player + 1, member + 1));
            AddCue(player, "PortraitOutro");
        }
        if (member == 0) {
            Slots().ClearSide(player, SLOT_TEAM_SIZE);
            pl.state = CS_TEAM_SIZE;
            pl.cursorShown = false;
            LatchInputs(player);
        } else {
            // Back to waiting, so that CharacterCompleted opens this slot again once the previous
            // member has been picked anew.
            Slots().ClearSlot(player, member, SLOT_WAITING);
            ReopenMember(player, member - 1);
        }
        return;
    }
    ReopenMember(player, member);
    if (pl.teamLoaded) {
        UnwindLoadedTeam(player);
    }
}
