/*
 * Mirrors a character-select session onto the UI scene. Start opens the lasting views, then each
 * Sync updates the fighter grid, both players' panels, the clipboard read-out, the pedestal
 * fighters and the stage panel, and finally plays the cues it was given. Controls are looked up by
 * name on each pass. What persists between passes is the set of active views, each player's last
 * read-out text and the character last given to each pedestal, so that animations, clipboard
 * copies and appearance changes happen on a change and not on each pass.
 */
#include "ui/views/CharSelectScreenView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Scene/WorldList.h"
#include "system/ShellSceneHooks.h"
#include "system/ShellSystemHooks.h"
#include "ui/runtime/Control.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Matrix4.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ui_draw_characters.h"

namespace {

constexpr const char* kMainView = "CharSelectBackground_NEW";
constexpr const char* kFighterDisplay = "CharSelectFighters";
constexpr const char* kStageView = "CharSelectStage";
constexpr const char* kArt = "Textures/charselect/";
constexpr unsigned kShown = 0xFFFFFFFFu;
constexpr unsigned kDim = 0x80FFFFFFu;
constexpr unsigned kHidden = 0x00FFFFFFu;
const char* const kSizeTexts[3] = {"One Super-Powerful Character", "Two Medium-Powered Characters",
                                   "Three Regular-Powered Characters"};
// Shares its order with kIndicators and with the six flags filled by
// GetButtonsCorrespondingToPalette, since one index is used for all three; reordering one list
// alone would light the wrong buttons.
const char* const kButtons[6] = {"LP", "MP", "HP", "LK", "MK", "HK"};
const char* const kIndicators[6] = {"Indicator_LP", "Indicator_MP", "Indicator_FP",
                                    "Indicator_LK", "Indicator_MK", "Indicator_FK"};

// The result is cut at 95 characters, so control and texture names built here must stay shorter
// than that.
std::string Format(const char* format, int a) {
    char text[96];
    std::snprintf(text, sizeof text, format, a);
    return text;
}
std::string Format(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}
std::string Lower(std::string text) {
    // The unsigned char parameter matters: passing a negative char to std::tolower is undefined
    // behaviour.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
// An index without character data gives an empty string, which the portrait code takes as the sign
// to show the unknown art.
std::string CharacterName(const CharSelect& select, int character) {
    const CharSelect::SelectData* data = select.GetCharacterFileFromCharacterIndex(character);
    return data != nullptr ? Lower(data->mListName) : std::string();
}
// A null view gives a null control, and Place, Colour, SetTexture and SetLabel ignore null, so
// lookups can be nested in those calls without a check at each one.
Dodov::Control* Find(Dodov::View* view, const char* name) {
    return view != nullptr ? view->GetControl(name) : nullptr;
}
void Place(Dodov::Control* control, float x, float y) {
    if (control != nullptr) {
        control->SetPosition(VectorMath::Vector2{x, y});
    }
}
void Colour(Dodov::Control* control, unsigned colour) {
    // The cast gives null both for a null control and for one that is not a sprite, so either is
    // skipped.
    if (auto* sprite = dynamic_cast<Dodov::Sprite*>(control)) {
        sprite->SetColor(colour);
    }
}

}  // namespace

CharSelectScreenView::CharSelectScreenView(Dodov::Scene* uiScene,
                                           std::function<std::string(const std::string&)> localise)
    : mUIScene(uiScene), mLocalise(std::move(localise)) {}

// Finds a view whether or not it is active, which lets SetViewActive look one up before activating
// it and SyncPlayer fill panels that are not on show.
Dodov::View* CharSelectScreenView::View(const std::string& name) const {
    return mUIScene != nullptr ? mUIScene->GetView(name.c_str()) : nullptr;
}

// Acts only when the wanted state differs from mActive. Sync asks for the same states on each
// pass, and without this test Intro would restart each time. A view the scene lacks is not
// recorded, so a later call tries again.
void CharSelectScreenView::SetViewActive(const std::string& name, bool active) {
    const bool was = mActive.count(name) != 0;
    if (active == was || View(name) == nullptr) {
        return;
    }
    if (active) {
        mUIScene->ActivateView(View(name));
        mActive.insert(name);
        Play(View(name), "Intro");
    } else {
        mUIScene->DeactivateView(View(name));
        mActive.erase(name);
    }
}

void CharSelectScreenView::Play(Dodov::View* view, const std::string& animation) {
    if (view != nullptr) {
        view->PlayAnimation(animation.c_str(), 0, 0, false, false, Dodov::RemapDataPtr(),
                            VectorMath::Matrix4::IDENTITY);
    }
}

void CharSelectScreenView::SetTexture(Dodov::Control* control, const std::string& texture) {
    if (auto* sprite = dynamic_cast<Dodov::Sprite*>(control)) {
        sprite->SetTexture(texture.c_str(), 0, 0);
    }
}

void CharSelectScreenView::SetLabel(Dodov::View* view, const char* label, const std::string& text) {
    if (auto* l = dynamic_cast<Dodov::Label*>(Find(view, label))) {
        l->SetRawText(text.c_str(), true);
    }
}

// Activating a view already plays its Intro, so the background, lights and fade animations are
// requested after all three activations. Call this before Sync, which opens neither the main view
// nor the fighter display itself.
void CharSelectScreenView::Start() {
    SetViewActive(kMainView, true);
    SetViewActive("Fade", true);
    SetViewActive(kFighterDisplay, true);
    Play(View(kMainView), "BG");
    Play(View(kMainView), "Lights");
    Play(View("Fade"), "FadeIn");
}

// Closes the per-player panels and the stage panel; the background, the fade and the fighter
// display stay active.
void CharSelectScreenView::Stop() {
    for (int p = 1; p <= 2; ++p) {
        for (const char* panel : {"CharSelectTeamSizeP%d", "CharSelectPickFighterP%d",
                                  "CharSelectPickColorP%d", "CharSelectPickAssistP%d"}) {
            SetViewActive(Format(panel, p), false);
        }
    }
    SetViewActive(kStageView, false);
}

// Measures the grid from three marker controls: second minus first is the column step, below minus
// first the row step. With the first at x 100 and the second at x 160, a cell in column 3 lands at
// 100 + 3 * 60 = 280. On failure x and y are left untouched, so callers preset them.
bool CharSelectScreenView::CellPosition(const char* first, const char* second, const char* below,
                                        int cell, float* x, float* y) const {
    Dodov::View* view = View(kFighterDisplay);
    Dodov::Control* a = Find(view, first);
    Dodov::Control* b = Find(view, second);
    Dodov::Control* c = Find(view, below);
    if (a == nullptr || b == nullptr || c == nullptr || cell < 0 || cell >= FighterGrid::kCells) {
        return false;
    }
    const float column = b->GetPosition().x - a->GetPosition().x;
    const float row = c->GetPosition().y - a->GetPosition().y;
    *x = a->GetPosition().x + static_cast<float>(cell % FighterGrid::kColumns) * column;
    *y = a->GetPosition().y + static_cast<float>(cell / FighterGrid::kColumns) * row;
    return true;
}

// A negative character is the random cell, which has one picture whatever the variant. Otherwise
// variant 1 is the plain icon and 2 the hovered one: list name "Foo" with variant 2 ends in
// "icons_foo02.png".
std::string CharSelectScreenView::IconName(const CharSelect& select, int character,
                                           int variant) const {
    if (character < 0) {
        return std::string(kArt) + "charselect_select_icons_random01.png";
    }
    return std::string(kArt) + "charselect_select_icons_" + CharacterName(select, character) +
           Format("0%d.png", variant);
}

void CharSelectScreenView::SyncGrid(const CharSelectSession& session) {
    const CharSelectTeams& teams = session.Teams();
    const FighterGrid& grid = teams.Grid();
    Dodov::View* view = View(kFighterDisplay);
    for (int cell = 0; cell < FighterGrid::kCells; ++cell) {
        Dodov::Control* icon = Find(view, Format("Icon_%d", cell).c_str());
        float x = -1000.0f, y = -1000.0f;
        // Empty cells, and cells whose markers are missing, have their icon parked at -1000, -1000
        // instead of being hidden by colour.
        if (!grid.Occupied(cell) ||
            !CellPosition("TopRowFirst", "TopRowSecond", "BottomRowFirst", cell, &x, &y)) {
            Place(icon, -1000.0f, -1000.0f);
            continue;
        }
        // Either player's cursor is enough to highlight the icon. A player whose choices are not
        // shown is left out, or the highlight would give away where that cursor is.
        bool hovered = false;
        for (int p = 0; p < 2; ++p) {
            hovered = hovered ||
                      (session.ChoicesShown(p) && teams.GetPlayer(p).state == CS_PICK_FIGHTER &&
                       teams.GetPlayer(p).cursor == cell);
        }
        Place(icon, x, y);
        SetTexture(icon, IconName(teams.Select(), grid.CharacterAt(cell), hovered ? 2 : 1));
    }
    for (int p = 0; p < 2; ++p) {
        const CharSelectTeams::Player& player = teams.GetPlayer(p);
        Dodov::Control* cursor = Find(view, Format("P%dSelector", p + 1).c_str());
        // These values stay in force when the cursor must not be seen and also when CellPosition
        // fails, which is why its result can be ignored here. The cursors have their own three
        // markers, so they can be offset from the icons.
        float x = -1000.0f, y = -1000.0f;
        if (session.ChoicesShown(p) && player.cursorShown && player.state == CS_PICK_FIGHTER) {
            CellPosition("TopRowFirstSelect", "TopRowSecondSelect", "BottomRowFirstSelect",
                         player.cursor, &x, &y);
        }
        Place(cursor, x, y);
    }
}

// Decides first which of the player's panels are open, then fills in the contents of each one the
// scene has, open or not. The per-member lines at the end belong to the shared fighter display
// instead.
void CharSelectScreenView::SyncPlayer(const CharSelectSession& session, int p) {
    const CharSelectTeams& teams = session.Teams();
    const CharSelect& select = teams.Select();
    const CharSelectTeams::Player& player = teams.GetPlayer(p);
    const int state = player.state;
    const bool stage = session.StageSelectActive();
    const bool inactive = player.sideInactive;
    // Unseen choices: the team size shows, the fighters and their colours and assists do not.
    const bool seen = session.ChoicesShown(p);
    const std::string teamSize = Format("CharSelectTeamSizeP%d", p + 1);
    const std::string fighter = Format("CharSelectPickFighterP%d", p + 1);
    const std::string colour = Format("CharSelectPickColorP%d", p + 1);
    const std::string assist = Format("CharSelectPickAssistP%d", p + 1);
    SetViewActive(teamSize, !inactive && state == CS_TEAM_SIZE);
    // Relies on the numeric order of the states: this panel stays up from the fighter pick onwards
    // until the stage selection starts. It does not depend on `seen`; for unseen choices it opens
    // with the unknown art.
    SetViewActive(fighter, !inactive && !stage && state >= CS_PICK_FIGHTER);
    SetViewActive(colour, !inactive && seen && state == CS_PICK_COLOR);
    SetViewActive(assist,
                  !inactive && seen && state >= CS_PICK_ASSIST && state <= CS_ACCEPT_ASSIST);

    if (Dodov::View* view = View(teamSize)) {
        if (auto* body = dynamic_cast<Dodov::Label*>(Find(view, "Team Select Size Body Text"))) {
            // The clamp keeps the index within 0 to 2: a team size of 0 reads as 1 and uses the
            // first text. The loop below compares the unclamped size, so with 0 all three size
            // sprites are dimmed.
            body->SetText(kSizeTexts[std::clamp(player.teamSize, 1, 3) - 1]);
        }
        for (int n = 1; n <= 3; ++n) {
            Colour(Find(view, Format("TeamSize%d", n).c_str()),
                   n == player.teamSize ? kShown : kDim);
        }
    }
    const int member = teams.MemberInProgress(p);
    // The member in progress can be 3 or more, when no slot is being filled; the limit then keeps
    // the lookup on the last slot.
    const CharSelect::InfoStruct* current = select.GetInfo(p, std::min(member, 2));
    // While a fighter is being picked the portrait follows the cursor; from the colour pick on it
    // shows the slot's own character. It stays -1 when the choices are unseen, so neither source
    // leaks into the panel.
    int shown = -1;
    if (seen && member < 3 && state == CS_PICK_FIGHTER) {
        shown = teams.Grid().CharacterAt(player.cursor);
    } else if (seen && current != nullptr && current->mState >= SLOT_PICK_COLOR) {
        shown = current->mCharacterIndex;
    }
    if (Dodov::View* view = View(fighter)) {
        const std::string name = CharacterName(select, shown);
        SetTexture(Find(view, "Portrait"),
                   name.empty() ? std::string(kArt) + "charselect_portrait_unknown01.png"
                                : std::string(kArt) + "charselect_portraits_" + name + "01.png");
        SetTexture(Find(view, "PortraitName"),
                   name.empty()
                       ? std::string(kArt) + "charselect_pedestal_blank01.png"
                       : std::string(kArt) + "charselect_portrait_name_" + name + "01.png");
        SetTexture(Find(view, "NumFightersToken"),
                   std::string(kArt) + Format("charselect_data_frame_teamnumber_0%d.png",
                                              std::clamp(player.teamSize, 1, 3)));
        for (int m = 0; m < 3; ++m) {
            const CharSelect::InfoStruct* slot = select.GetInfo(p, m);
            // Starts as the unknown coin and is replaced in two cases. With a team size of 2 the
            // third token shows "nopick", and a member past the fighter pick shows that
            // character's coin, provided the choices may be seen.
            std::string token = std::string(kArt) + "data_charcoin_unknown_glow01.png";
            if (m >= player.teamSize) {
                token = std::string(kArt) + "charselect_data_charcoin_nopick1.png";
            } else if (seen && slot->mState > SLOT_PICK_FIGHTER) {
                token = std::string(kArt) + "data_charcoin_" +
                        CharacterName(select, slot->mCharacterIndex) + "_glow01.png";
            }
            SetTexture(Find(view, Format("F%d_Token", m + 1).c_str()), token);
        }
        if (auto* hint = dynamic_cast<Dodov::Label*>(Find(view, "PaletteSelect"))) {
            hint->SetText(seen && state == CS_PICK_FIGHTER ? "Palette2" : "");
        }
    }
    if (Dodov::View* view = View(colour); view != nullptr && current != nullptr) {
        const int n = select.GetNumPermittedColorChoices(current->mCharacterIndex);
        // The highlight counts from 0 but palettes count from 1, so highlight 0 is displayed, and
        // passed to the button lookup, as palette 1.
        SetLabel(view, "CurrentPaletteLabel", std::to_string(player.colourHighlight + 1));
        SetLabel(view, "TotalPaletteLabel", std::to_string(n));
        bool buttons[6] = {};
        CharSelect::GetButtonsCorrespondingToPalette(player.colourHighlight + 1, buttons);
        // Only the buttons that pick one of this fighter's colours are shown: six buttons for
        // three palettes promised colours that are not there.
        bool used[6] = {};
        // Merges the button combinations of palettes 1 to n. A button in none of them is made
        // transparent below, while the current combination is marked by the "_01" picture.
        for (int palette = 1; palette <= n; ++palette) {
            bool picks[6] = {};
            CharSelect::GetButtonsCorrespondingToPalette(palette, picks);
            for (int b = 0; b < 6; ++b) {
                used[b] = used[b] || picks[b];
            }
        }
        for (int b = 0; b < 6; ++b) {
            SetTexture(Find(view, kIndicators[b]), std::string("Textures/Buttons/Arcade_Buttons_") +
                                                       kButtons[b] +
                                                       (buttons[b] ? "_01.png" : "_02.png"));
            Colour(Find(view, kIndicators[b]), used[b] ? kShown : kHidden);
        }
    }
    if (Dodov::View* view = View(assist)) {
        SetLabel(view, "DisplayLabel", player.assistLabel);
        for (int n = 0; n < 3; ++n) {
            Colour(Find(view, Format("Assist_Token_%d", n + 1).c_str()),
                   n == player.assistChoice ? kShown : kHidden);
        }
    }
    Dodov::View* display = View(kFighterDisplay);
    // Goes through all three slots whatever the team size, so that text and name plates from an
    // earlier choice are cleared when a slot is no longer filled.
    for (int m = 0; m < 3; ++m) {
        const CharSelect::InfoStruct* slot = select.GetInfo(p, m);
        SetLabel(
            display, Format("P%d_F%d_Assist", p + 1, m + 1).c_str(),
            seen && slot->mState == SLOT_DONE ? player.assistLines[static_cast<size_t>(m)] : "");
        Dodov::Control* plate = Find(display, Format("P%d_F%d_Name", p + 1, m + 1).c_str());
        const bool chosen =
            seen && slot->mState >= SLOT_PICK_COLOR && slot->mCharacterFile != nullptr;
        // The texture is changed only for a chosen fighter; otherwise the plate keeps its old
        // picture and is merely made transparent by the colour set afterwards.
        if (chosen) {
            SetTexture(plate, std::string(kArt) + "charselect_pedestal_name_" +
                                  CharacterName(select, slot->mCharacterIndex) + "01.png");
        }
        Colour(plate, chosen ? kShown : kHidden);
    }
}

// Copies the name under the cursor to the clipboard, once per change of text. Leaving the fighter
// pick, or entering the stage selection, clears the remembered text, so coming back to the same
// fighter reads it out again.
void CharSelectScreenView::ReadOutCursor(const CharSelectSession& session, int p) {
    const CharSelectTeams& teams = session.Teams();
    const CharSelectTeams::Player& player = teams.GetPlayer(p);
    const int member = teams.MemberInProgress(p);
    if (player.state != CS_PICK_FIGHTER || member >= 3 || session.StageSelectActive() ||
        !session.ChoicesShown(p)) {
        mReadOut[static_cast<size_t>(p)].clear();
        return;
    }
    const CharSelect& select = teams.Select();
    const int character = teams.Grid().CharacterAt(player.cursor);
    const std::string side = Format(" (P%d)", p + 1);
    std::string text;
    // The order of the cases matters: a random cell has no character to test for uniqueness, and a
    // fighter that fails that test is announced as taken instead of by name. A character without
    // data leaves the text empty, which is remembered but not copied.
    if (character < 0) {
        text = "Random" + side;
    } else if (!select.CheckCharacterUniqueness(character, p, member)) {
        text = "Already Chosen" + side;
    } else if (const CharSelect::SelectData* data =
                   select.GetCharacterFileFromCharacterIndex(character)) {
        text = data->mListName + side;
    }
    std::string& last = mReadOut[static_cast<size_t>(p)];
    if (text == last) {
        return;
    }
    // Remembered even when copying is switched off, so switching it on later starts with the next
    // change and not with the current text.
    last = text;
    if (!text.empty() && ShellSceneHooks::Get().CopiesImportantTextToClipboard()) {
        ShellSystemHooks::Get().CopyImportantTextToClipboard(text.c_str());
    }
}

// Keeps the drawer's six fighters in step with the slots: appearance, palette and position.
// Without a drawer there is nothing to do.
void CharSelectScreenView::SyncPedestals(const CharSelectSession& session) {
    if (!mDrawer) {
        return;
    }
    const CharSelectTeams& teams = session.Teams();
    const CharSelect& select = teams.Select();
    Dodov::View* display = View(kFighterDisplay);
    for (int p = 0; p < 2; ++p) {
        const CharSelectTeams::Player& player = teams.GetPlayer(p);
        const int inProgress = teams.MemberInProgress(p);
        for (int m = 0; m < 3; ++m) {
            const CharSelect::InfoStruct* slot = select.GetInfo(p, m);
            const int character = session.PedestalCharacter(p, m);
            int palette = 0;
            if (character >= 0 && slot->mState >= SLOT_PICK_COLOR) {
                // The drawer's palettes count from 0. While this member's colour is being picked
                // the highlight is used directly, so the fighter previews it; otherwise the stored
                // colour counts from 1, so 3 becomes palette 2. A stored 0 becomes -1, which the
                // clamp at SetPalette turns into 0.
                palette = player.state == CS_PICK_COLOR && m == inProgress ? player.colourHighlight
                                                                           : slot->mColor - 1;
            }
            // The six pedestals share one flat array: player index 1, member index 2 is entry 1 *
            // 3 + 2 = 5. The appearance is set again only when the character differs from the one
            // remembered there.
            int& shown = mShownCharacter[static_cast<size_t>(p * 3 + m)];
            if (character != shown) {
                mDrawer->set_sprite_appearance(p, m, character, select);
                shown = character;
            }
            mDrawer->SetPalette(p, m, std::max(palette, 0));
            if (Dodov::Control* anchor =
                    Find(display, Format("P%d_F%d_Placement", p + 1, m + 1).c_str())) {
                // Read again on each pass, so a fighter follows an anchor that moves. Rounding
                // down keeps it on whole coordinates, 100.7 becoming 100; without an anchor the
                // slot keeps its last position.
                const VectorMath::Vector2 at = anchor->GetAbsolutePosition();
                mDrawer->Slot(p, m).position = mv::float3{std::floor(at.x), std::floor(at.y), 0.0f};
            }
        }
    }
    // Runs once per Sync, after all six slots are up to date. Calling Sync an extra time therefore
    // advances the drawer an extra step.
    mDrawer->Advance();
}

void CharSelectScreenView::SyncStage(CharSelectSession& session, const WorldList& worlds) {
    const bool active = session.StageSelectActive();
    SetViewActive(kStageView, active);
    Dodov::View* main = View(kMainView);
    const int index = worlds.GetWorldIndex();
    // An index outside the list, such as -1, stands for the random stage and must not be used on
    // mWorldList; picture and name then fall back to the random ones.
    const bool real = index >= 0 && index < worlds.GetWorldListSize();
    const std::string picture =
        real ? worlds.mWorldList[static_cast<size_t>(index)].pictureName : "stage_random";
    // These sprites sit in the main view, which stays active, so they are hidden by colour and not
    // by closing a view.
    for (const char* sprite : {"Stage_01", "Stage_02"}) {
        SetTexture(Find(main, sprite), std::string(kArt) + "stages/" + picture + ".png");
        Colour(Find(main, sprite), active ? kShown : kHidden);
    }
    Dodov::View* view = View(kStageView);
    // Comes after the background sprites on purpose: leaving earlier would keep the stage pictures
    // visible once the selection is over.
    if (view == nullptr || !active) {
        return;
    }
    const std::string name =
        real ? worlds.mWorldList[static_cast<size_t>(index)].name : std::string("Random");
    SetLabel(view, "StageNameLabel", mLocalise ? mLocalise(name) : name);
    const StageChoice& stage = session.Stage();
    SetLabel(view, "Demo_Txt", real && stage.IsLocked(index) ? mLocalise("Locked!") : "");
    bool buttons[6] = {};
    CharSelect::GetButtonsCorrespondingToPalette(stage.CurrentCombination(), buttons);
    // Combination 0 means that no buttons are held for this stage, so whatever the lookup gave for
    // it is discarded and all six are dimmed.
    if (stage.CurrentCombination() == 0) {
        std::fill(std::begin(buttons), std::end(buttons), false);
    }
    for (int b = 0; b < 6; ++b) {
        Colour(Find(view, kButtons[b]), buttons[b] ? kShown : kDim);
    }
    for (int p = 0; p < 2; ++p) {
        const char* label = p == 0 ? "Reserve_Label_P1" : "Reserve_Label_P2";
        // Stays empty, which blanks the label, when the team may not be saved. Otherwise the
        // confirmation for the slot used shows while its timer runs, and the prompt to save shows
        // before and after.
        std::string text;
        if (session.Saved().OKToSaveTeam(p)) {
            text =
                session.SavedMessageTimer(p) > 0
                    ? (session.SavedWithMacro1(p) ? "EntourageSavedSlot1" : "EntourageSavedSlot2")
                    : "PressMacroSaveEntourage";
        }
        if (auto* l = dynamic_cast<Dodov::Label*>(Find(view, label))) {
            l->SetText(text.c_str());
        }
    }
}

// Players are handled one after the other, each read out straight after its panels. The cues come
// last and are played on the fighter display only, so a cue's name must be an animation of that
// view.
void CharSelectScreenView::Sync(CharSelectSession& session, const WorldList& worlds,
                                const std::vector<CharSelectTeams::Cue>& cues) {
    SyncGrid(session);
    for (int p = 0; p < 2; ++p) {
        SyncPlayer(session, p);
        ReadOutCursor(session, p);
    }
    SyncPedestals(session);
    SyncStage(session, worlds);
    Dodov::View* display = View(kFighterDisplay);
    for (const CharSelectTeams::Cue& cue : cues) {
        Play(display, cue.name);
    }
}
