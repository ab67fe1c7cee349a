// The gallery's grid: per-frame input of both players, cursor, scrolling and main tags, the cells
// and title, and the chain of grid-view animations that ends each transition.
#include <string>

#include "include_Z/Character/ZInput.h"
#include "system/InputManager.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/Sprite.h"
#include "ui/runtime/View.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/UIGalleryHandler.h"
#include "ui/views/UIGalleryPrivate.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

using P = UIGalleryPrivate;

constexpr int kEscapeKey = 27;

// Used together with kNoTexture: the sprite then has no scene texture, and the third argument of
// SetTexture is a gallery id that the renderer looks up through GetGalleryTexByID.
constexpr unsigned kGalleryFlag = 32;
constexpr unsigned kNoTexture = 0xFFFFFFFFu;
constexpr const char* kLocked = "Textures/ArtGallery/thumbnail_question.png";
constexpr const char* kEmpty = "Textures/ArtGallery/thumbnail_nothumbnail01.png";
constexpr const char* kFrame = "Textures/ArtGallery/art_frame01.png";
constexpr const char* kMovieFrame = "Textures/ArtGallery/art_frame_movie01.png";

// True for the frame of the press and for the frames it is held, so the same test serves a fresh
// press and an auto-repeat.
bool Down(const ZInput& input, int button) {
    const int state = input.GetButton(button);
    return state == ZInput::kPressed || state == ZInput::kHeld;
}

// Gives null for a missing view and for a control of another type, so callers test one pointer and
// a layout without that control is simply not updated.
template <class T>
T* Find(Dodov::View* view, const std::string& name) {
    return view != nullptr ? dynamic_cast<T*>(view->GetControl(name.c_str())) : nullptr;
}

void SetSceneTexture(Dodov::Sprite* sprite, const char* file) {
    if (sprite != nullptr) {
        sprite->SetTexture(sprite->GetScene()->GetTextureID(file), 0, 0);
    }
}

}  // namespace

// Forgets the id before stopping the animation, so an ended event that still arrives for it
// matches no step in OnAnimationEnded. An index outside the array or an idle entry does nothing.
void UIGalleryHandler::StopGallery(int index) {
    if (index < 0 || index >= 12) {
        return;
    }
    const int64_t id = mPrivate->galleryAnims[index];
    mPrivate->galleryAnims[index] = -1;
    if (id >= 0 && mGalleryView != nullptr) {
        mGalleryView->StopAnimation(static_cast<uint32_t>(id));
    }
}

// The same for the cells' own animations. Cells are numbered from 1 as in the layout, so callers
// pass a grid slot plus one.
void UIGalleryHandler::StopGrid(int cell) {
    if (cell < 0 || cell >= 16) {
        return;
    }
    const int64_t id = mPrivate->gridAnims[cell];
    mPrivate->gridAnims[cell] = -1;
    if (id >= 0 && mGalleryView != nullptr) {
        mGalleryView->StopAnimation(static_cast<uint32_t>(id));
    }
}

void UIGalleryHandler::Update(ZInput* input) {
    P& p = *mPrivate;
    // Until the grid or the viewer is ready nothing is sampled: the repeat counters stand still
    // and a pending exit request waits.
    if (!p.mGridReady && !p.mViewerReady) {
        return;
    }
    PlaceKnob();
    // Reads two consecutive ZInput entries, one per player; each has its own edge and repeat
    // state, so one player's held button does not hide the other's press.
    for (int player = 0; player < 2 && input != nullptr; ++player) {
        const ZInput& in = input[player];
        const int direction = in.GetDir();
        mDirHeldPrev[player] = mDirHeld[player];
        // Values 0 to 7 are directions; anything else counts as neutral and ends the hold.
        mDirHeld[player] = direction >= 0 && direction < 8;
        mButtonDownPrev[player] = mButtonDown[player];
        mButtonDown[player] = false;
        mAttackHeld[player] = false;
        // mButtonDown takes fresh presses only and includes buttons 12 and 13, while mAttackHeld
        // below also takes held buttons but only 0 to 5. The first gives edges, the second feeds
        // the tag repeat.
        for (int button : {0, 1, 2, 3, 4, 5, 12, 13}) {
            mButtonDown[player] = mButtonDown[player] || in.GetButton(button) == ZInput::kPressed;
        }
        for (int button = 0; button <= 5; ++button) {
            mAttackHeld[player] = mAttackHeld[player] || Down(in, button);
        }
        // Counts held frames and wraps from 225 to 31, not to 0, so a long hold never waits
        // through the first delay again. The rhythm survives the wrap: from 225 it takes one frame
        // to 31 and fourteen more to 45, the usual 15, and one plus four to 35, the usual 5.
        const auto count = [](int value) { return value + 1 > 225 ? 31 : value + 1; };
        // Stays 0 on the first frame of a hold, which dirEdge handles, and counts from the second
        // frame on.
        mDirRepeat[player] =
            mDirHeld[player] && mDirHeldPrev[player] ? count(mDirRepeat[player]) : 0;
        mAttackRepeat[player] = mAttackHeld[player] ? count(mAttackRepeat[player]) : 0;
        const bool dirEdge = mDirHeld[player] && !mDirHeldPrev[player];
        const bool buttonEdge = mButtonDown[player] && !mButtonDownPrev[player];
        // The mode is tested anew for each player, because the first player's step may have just
        // opened the viewer or locked the grid.
        if (p.mMode == 1 && p.mGridReady && !p.mInputLocked) {
            GridStep(player, in, buttonEdge, dirEdge);
        } else if (p.mMode == 2 && p.mViewerReady) {
            ViewerStep(player, in, buttonEdge);
        }
    }
    // Escape goes back like medium kick: from the viewer to the grid, from the grid out.
    const InputManager* raw = mShell.Input();
    if (raw != nullptr && raw->GetRawKeyWasPressed(kEscapeKey)) {
        if (p.mMode == 1 && p.mGridReady && !p.mInputLocked) {
            LeaveGrid();
        } else if (p.mMode == 2 && p.mViewerReady) {
            CloseViewer();
        }
    }
    // The lock set when the music menu opens is undone here, after this frame's input has been
    // handled, so the press that closed the menu does not also act on the grid.
    if (p.mExitRequested) {
        p.mExitRequested = false;
        p.mInputLocked = false;
    }
}

// A fresh press wins over everything else and ends the step, so the cursor does not move in the
// same frame. Accept is tested before back, back before the music menu, and whatever is left may
// be a main tag button.
void UIGalleryHandler::GridStep(int player, const ZInput& in, bool buttonEdge, bool dirEdge) {
    P& p = *mPrivate;
    if (buttonEdge) {
        // Light punch opens as well: the keyboard's usual accept key.
        if (Down(in, ZInput::kShort) || Down(in, ZInput::kJab)) {
            OpenSelected();
        } else if (Down(in, ZInput::kFwd) || Down(in, ZInput::kSelect)) {
            LeaveGrid();
        } else if (Down(in, ZInput::kStart)) {
            // The lock holds while the music menu is up; its "exit" command reaches PassMsg, and
            // Update then lifts the lock.
            p.mInputLocked = true;
            // Without the music menu in this build nothing would ever unlock the grid.
            const std::string before = Context().UI().GetAllUIHandlerNames();
            Context().UI().AddView("ArtGalleryBGM");
            // An unchanged list of handler names means that AddView brought up no new screen.
            if (Context().UI().GetAllUIHandlerNames() == before) {
                p.mInputLocked = false;
            }
        } else {
            MainTagStep(in);
        }
        return;
    }
    const int held = mAttackRepeat[player];
    // Repeats at counts 45, 60, 75 and so on. Any attack button drives the counter, but
    // MainTagStep ignores buttons other than its two.
    if (held > 30 && held % 15 == 0) {
        // The cursor repeat in the other branch is quicker: it first fires at count 35 and then
        // every 5 frames.
        MainTagStep(in);
    } else if (dirEdge || (mDirRepeat[player] > 30 && mDirRepeat[player] % 5 == 0)) {
        CursorStep(in.GetDir());
    }
}

// Starts the way out and returns at once. The end of Art_Gallery_Out hands over to the poster
// view, whose last animation closes the gallery.
void UIGalleryHandler::LeaveGrid() {
    P& p = *mPrivate;
    p.mInputLocked = true;
    // After a cutscene the flag is still true from PrepareCutscene, and Deinit would then leave
    // the views of the reopened gallery unreleased.
    p.mViewsReleased = false;
    p.galleryAnims[P::kGalleryOut] = ViewAnimations::Play(mGalleryView, "Art_Gallery_Out");
}

// Back wins if both buttons are down. An empty neighbour means there is no tag to go to, and
// nothing on screen changes.
void UIGalleryHandler::MainTagStep(const ZInput& in) {
    P& p = *mPrivate;
    const bool back = Down(in, ZInput::kFierce);
    if (!back && !Down(in, ZInput::kRH)) {
        return;
    }
    const std::string chosen = GalleryGrid::NeighbourTag(&p.catalog.MainTags(), p.mMainTag, back);
    if (chosen.empty()) {
        return;
    }
    StopGallery(P::kTagDeselect);
    // Built before ResetCursor, since the cell to deselect is the one the cursor is leaving.
    p.mCellAnimName = "A" + std::to_string(p.grid.mSelectedSlot + 1) + "_Deselect";
    p.galleryAnims[P::kTagDeselect] = ViewAnimations::Play(mGalleryView, p.mCellAnimName.c_str());
    ViewAnimations::Play(mGalleryView, back ? "Left_Arrow_On" : "Right_Arrow_On");
    ViewAnimations::Play(mGalleryView, back ? "Right_Arrow_Reset" : "Left_Arrow_Reset");
    // Fills the cells from the old tag's list, which is still in place here. The slots then hold
    // on to the old thumbnails while Thumbnails_Out plays; the new ones go in when it ends.
    InitActiveFrames(false);
    p.mMainTag = chosen;
    if (auto* caption = Find<Dodov::Label>(mGalleryView, "Art_Desc_TXT")) {
        caption->SetText(p.mMainTag.c_str());
    }
    // Input is not locked during a tag change, so another step can come while these still run.
    // Stopping them first lets the transition start over without a stale end event.
    StopGallery(P::kThumbnailsIn);
    StopGallery(P::kThumbnailsOut);
    StopGallery(P::kSelectorOff);
    p.grid.ResetCursor();
    PrepareTaggedFrames();
    p.galleryAnims[P::kSelectorOff] = ViewAnimations::Play(mGalleryView, "Art_Selector_Off");
    p.galleryAnims[P::kThumbnailsOut] = ViewAnimations::Play(mGalleryView, "Thumbnails_Out");
}

// Builds the layout's animation name, for example cell 3 with select gives "A3_Select". With keep
// the id goes into gridAnims, so that StopGrid can cut the animation short when the cursor moves
// on.
void UIGalleryHandler::PlayCell(int cell, bool select, bool keep) {
    P& p = *mPrivate;
    p.mCellAnimName = "A" + std::to_string(cell) + (select ? "_Select" : "_Deselect");
    const int64_t id = ViewAnimations::Play(mGalleryView, p.mCellAnimName.c_str());
    if (keep && cell >= 0 && cell < 16) {
        p.gridAnims[cell] = id;
    }
}

// The grid has already updated its cursor when this switch runs; the cases only bring the view
// into line. A move from slot 4 to slot 5 plays A5_Deselect and A6_Select.
void UIGalleryHandler::CursorStep(int direction) {
    P& p = *mPrivate;
    const GalleryGrid::CursorStep step = p.grid.Cursor(direction);
    switch (step.step) {
        case GalleryGrid::Step::kMove:
            StopGrid(step.fromSlot + 1);
            PlayCell(step.fromSlot + 1, false, true);
            StopGrid(step.toSlot + 1);
            PlayCell(step.toSlot + 1, true, true);
            SetTitle();
            break;
        case GalleryGrid::Step::kTitleOnly:
            SetTitle();
            break;
        case GalleryGrid::Step::kScrollUp:
            StopGallery(P::kFramesDown);
            StopGallery(P::kFramesUp);
            // The top row already moved; the spare row shows the row that slides out below.
            ++p.grid.mTopRow;
            // Shows the old rows until the slide really starts. If the top row went from 3 to 2,
            // the cells are filled as for 3 and the value returns to 2; the first frame of
            // Frames_Down then refills them with the new row.
            InitActiveFrames(true);
            --p.grid.mTopRow;
            p.galleryAnims[P::kFramesDown] = ViewAnimations::Play(mGalleryView, "Frames_Down");
            break;
        case GalleryGrid::Step::kScrollDown:
            StopGallery(P::kFramesDown);
            StopGallery(P::kFramesUp);
            // The mirror case: with the top row moved from 2 to 3, the cells are filled as for 2,
            // and the first frame of Frames_Up refills them for 3. The title waits for the end of
            // the slide.
            --p.grid.mTopRow;
            InitActiveFrames(false);
            ++p.grid.mTopRow;
            p.galleryAnims[P::kFramesUp] = ViewAnimations::Play(mGalleryView, "Frames_Up");
            break;
        case GalleryGrid::Step::kNothing:
            break;
    }
}

// An empty or locked cell does nothing, not even the deselect animation.
void UIGalleryHandler::OpenSelected() {
    P& p = *mPrivate;
    AssetInfo* entry = p.grid.Selected();
    if (entry == nullptr || entry->mLocked) {
        return;
    }
    PlayCell(p.grid.mSelectedSlot + 1, false, false);
    if (entry->mType == AssetInfo::kTypePicture) {
        // With the grid no longer ready and the mode at 2, input does nothing until the viewer is
        // ready.
        p.mGridReady = false;
        p.mInfobarHidden = false;
        p.mMode = 2;
        ActivateSubView();
    } else if (entry->mType == AssetInfo::kTypeCutscene) {
        entry->mUnviewed = false;
        // The grid's entry and the catalog's entry each carry the mark. Both are cleared, through
        // mIndex, before the save, so the grid and the saved data agree.
        p.catalog.Entries()[entry->mIndex].mUnviewed = false;
        SaveGallery();
        p.mInputLocked = true;
        // The flag lasts through the whole trip: it sends the poster chain to PrepareCutscene,
        // picks the fight type in Deinit, and on the return keeps the cursor cell. It is cleared
        // when ArtGallery_In ends.
        p.mCutsceneRequested = true;
        p.galleryAnims[P::kGalleryOut] = ViewAnimations::Play(mGalleryView, "Art_Gallery_Out");
    }
}

// `cell` names the controls and counts from 1, `slot` is the texture slot, and a negative
// `position` means there is no entry, which shows the empty picture in a plain frame.
void UIGalleryHandler::FillCell(int cell, int position, int slot) {
    P& p = *mPrivate;
    const std::string prefix = "A" + std::to_string(cell);
    auto* thumb = Find<Dodov::Sprite>(mGalleryView, prefix + "_Thumbnail");
    auto* frame = Find<Dodov::Sprite>(mGalleryView, prefix + "_Frame");
    // The new-entry label is looked up for the visible cells only; the spare ones pass without a
    // mark.
    auto* mark = cell <= GalleryGrid::kVisibleCells
                     ? Find<Dodov::Label>(mGalleryView, prefix + "_Info_TXT")
                     : nullptr;
    bool marked = false;
    if (position >= 0) {
        const AssetInfo& entry = p.grid.Assets()[position];
        SetTextureSlot(slot, position);
        if (entry.mLocked) {
            SetSceneTexture(thumb, kLocked);
        } else if (thumb != nullptr) {
            // Slot 2 becomes gallery id 4, the inverse of the subtraction in GetGalleryTexByID.
            thumb->SetTexture(kNoTexture, kGalleryFlag, static_cast<unsigned>(slot + 2));
        }
        SetSceneTexture(frame, entry.mType == AssetInfo::kTypeCutscene ? kMovieFrame : kFrame);
        marked = entry.mUnviewed && !entry.mLocked;
    } else {
        SetSceneTexture(thumb, kEmpty);
        SetSceneTexture(frame, kFrame);
    }
    if (mark != nullptr) {
        // The mark is switched through its colour and shadow; its text is left alone.
        mark->SetColor(marked ? 0xFFFFFFFFu : 0x00FFFFFFu);
        mark->SetDropShadow(marked ? 2 : 0);
    }
}

void UIGalleryHandler::InitActiveFrames(bool fromBelow) {
    const GalleryGrid& grid = mPrivate->grid;
    for (int k = 0; k < GalleryGrid::kVisibleCells; ++k) {
        FillCell(k + 1, grid.CellPosition(k + 1, fromBelow), k);
    }
    for (int j = 1; j <= GalleryGrid::kSpareCells; ++j) {
        const int cell = GalleryGrid::kVisibleCells + j;
        // Spare cells use slots from 15 up, the first one being gallery id 17. They must stay
        // below the slot count set in Init, as SetTextureSlot ignores higher ones.
        FillCell(cell, grid.CellPosition(cell, fromBelow), 14 + j);
    }
}

// Gallery id 1 is whatever ShowPicture loaded last, so the sprite needs no new texture when the
// picture changes, only its size and centre from the viewer state.
void UIGalleryHandler::InitArtFrame() {
    const P& p = *mPrivate;
    if (auto* art = Find<Dodov::Sprite>(mViewerView, "Art_Holder")) {
        art->SetTexture(kNoTexture, kGalleryFlag, 1);
        art->SetSize(VectorMath::Vector2{p.viewer.mSize.x, p.viewer.mSize.y});
        art->SetPosition(VectorMath::Vector2{p.viewer.mCenter.x, p.viewer.mCenter.y});
    }
}

void UIGalleryHandler::SetTitle() {
    P& p = *mPrivate;
    // Cycling is off unless one of the viewer branches below turns it on again, so it does not
    // carry over from the previous entry or into the grid.
    p.mTitleCycling = false;
    const AssetInfo* entry = p.grid.Selected();
    // Stands for the entry when nothing is selected, so the branches below need no null check.
    const AssetInfo none;
    const AssetInfo& e = entry != nullptr ? *entry : none;
    if (p.mMode == 1) {
        if (auto* title = Find<Dodov::Label>(mGalleryView, "Bottom_Art_Desc_TXT")) {
            if (e.mLocked) {
                title->SetText("Locked");
            } else {
                title->SetRawText(e.mName.c_str(), false);
            }
        }
    } else if (p.mMode == 2) {
        auto* line = Find<Dodov::Label>(mViewerView, "Bottom_Art_Desc_TXT");
        if (!e.mDescription.empty()) {
            p.mInfoLine = 0;
            if (line != nullptr) {
                line->SetAsLine();
                line->SetRawLineTwo(e.mArtistName.c_str(), p.mInfoLine, p.mInfoLineStatus);
            }
            if (p.mInfobarHidden) {
                StopCycles();
            } else {
                p.mTitleCycling = true;
            }
        } else {
            // Without a description the name is shown, and it cycles only if there is an artist
            // name.
            if (e.mArtistName.empty() || p.mInfobarHidden) {
                StopCycles();
            } else {
                p.mTitleCycling = true;
            }
            if (line != nullptr) {
                line->SetRawText(e.mName.c_str(), false);
            }
        }
    }
}

void UIGalleryHandler::PlaceKnob() {
    const P& p = *mPrivate;
    if (auto* knob = Find<Dodov::Control>(mGalleryView, "Scrollknob")) {
        knob->SetPosition(VectorMath::Vector2{p.knobX, p.grid.KnobY(p.knobY)});
    }
}

void UIGalleryHandler::OnAnimationFirstFrame(void*, uint32_t id) {
    P& p = *mPrivate;
    if (id == ViewAnimations::kActivated ||
        ViewAnimations::Is(p.galleryAnims[P::kSelectorAnimate], id)) {
        return;
    }
    if (ViewAnimations::Is(p.galleryAnims[P::kThumbnailsIn], id)) {
        mGalleryView->SetAnimationPlaybackSpeed(id, 0.9f, false);
    } else if (ViewAnimations::Is(p.galleryAnims[P::kFramesDown], id)) {
        // The grid's top row is already the new one, so this replaces the old rows that CursorStep
        // left in the cells, just as the slide begins.
        InitActiveFrames(true);
    } else if (ViewAnimations::Is(p.galleryAnims[P::kFramesUp], id)) {
        InitActiveFrames(false);
    }
}

// Each ended animation starts the next step or gives input back. An id is cleared when its step is
// handled, and animations cut short by StopGallery match nothing here.
void UIGalleryHandler::OnAnimationEnded(void*, uint32_t id) {
    P& p = *mPrivate;
    std::array<int64_t, 12>& anims = p.galleryAnims;
    // Taken before any branch runs; the branch that clamps the cursor has to work out its cell
    // again.
    const int cursorCell = p.grid.mSelectedSlot + 1;
    if (id == ViewAnimations::kActivated) {
        InitActiveFrames(false);
        if (auto* caption = Find<Dodov::Label>(mGalleryView, "Art_Desc_TXT")) {
            caption->SetText(p.mMainTag.c_str());
        }
        if (auto* help = Find<Dodov::Label>(mGalleryView, "Help_TXT_1")) {
            help->SetText("HelpTXT_Thumb");
        }
        if (auto* progress = Find<Dodov::Label>(mGalleryView, "Top_Right_Data_TXT")) {
            // Unlocked entries are the total less the locked ones: 40 entries with 12 locked read
            // 28/40. The strings are named locals because the argument array points into them
            // during the call.
            std::string done = std::to_string(p.catalog.EntryCount() - p.catalog.LockedCount());
            std::string all = std::to_string(p.catalog.EntryCount());
            char key[] = "COMPLETE: {1}/{2}";
            char* args[] = {&done[0], &all[0]};
            progress->SetFormattedText(key, 2, args);
        }
        p.mInputLocked = true;
        anims[P::kArtGalleryIn] = ViewAnimations::Play(mGalleryView, "ArtGallery_In");
    } else if (ViewAnimations::Is(anims[P::kArtGalleryIn], id)) {
        anims[P::kArtGalleryIn] = -1;
        anims[P::kSelectorAnimate] = ViewAnimations::Play(mGalleryView, "Art_Selector_Animate");
        PlaceKnob();
        // After the viewer or a cutscene the cursor cell is highlighted again; a fresh entry
        // highlights cell 1.
        if (p.mReturnedFromViewer || p.mCutsceneRequested) {
            PlayCell(cursorCell, true, false);
            p.mReturnedFromViewer = false;
            p.mCutsceneRequested = false;
        } else {
            PlayCell(1, true, false);
        }
        // Opens the grid to Update. The mode has to be 1 before SetTitle runs, because SetTitle
        // picks the view to write to by the mode.
        p.mGridReady = true;
        p.mMode = 1;
        p.mInputLocked = false;
        SetTitle();
    } else if (ViewAnimations::Is(anims[P::kThumbnailsOut], id)) {
        anims[P::kThumbnailsOut] = -1;
        StopGallery(P::kThumbnailsIn);
        // The old thumbnails have left the screen, so the slots can now take those of the new tag.
        InitActiveFrames(false);
        // If the gallery is already on its way out, the new thumbnails are not brought in.
        if (anims[P::kGalleryOut] == -1) {
            anims[P::kThumbnailsIn] = ViewAnimations::Play(mGalleryView, "Thumbnails_In");
        }
    } else if (ViewAnimations::Is(anims[P::kThumbnailsIn], id)) {
        anims[P::kThumbnailsIn] = -1;
        StopGallery(P::kSelectorAnimate);
        anims[P::kSelectorAnimate] = ViewAnimations::Play(mGalleryView, "Art_Selector_Animate");
        PlaceKnob();
        ViewAnimations::Play(mGalleryView, "Right_Arrow_Reset");
        ViewAnimations::Play(mGalleryView, "Left_Arrow_Reset");
        PlayCell(cursorCell, true, false);
        p.mMode = 1;
        SetTitle();
        p.mInputLocked = false;
    } else if (ViewAnimations::Is(anims[P::kTagDeselect], id)) {
        anims[P::kTagDeselect] = -1;
        p.mInputLocked = false;
    } else if (ViewAnimations::Is(anims[P::kFramesDown], id)) {
        anims[P::kFramesDown] = -1;
        // The slide has ended, so the cells go back to the normal layout without the extra row
        // from below.
        InitActiveFrames(false);
        PlaceKnob();
        PlayCell(cursorCell, true, false);
        SetTitle();
        p.mInputLocked = false;
    } else if (ViewAnimations::Is(anims[P::kFramesUp], id)) {
        anims[P::kFramesUp] = -1;
        InitActiveFrames(false);
        PlaceKnob();
        // May change the selected slot, hence the cell number is computed afresh on the next line
        // and not taken from cursorCell.
        p.grid.ClampAfterScrollDown();
        PlayCell(p.grid.mSelectedSlot + 1, true, false);
        SetTitle();
        p.mInputLocked = false;
    } else if (ViewAnimations::Is(anims[P::kGalleryOut], id)) {
        // Clears every tracked animation of the grid view, including the one that just ended,
        // before the poster view takes over and plays the rest of the exit.
        for (int i = 0; i < 12; ++i) {
            StopGallery(i);
        }
        if (mPosterView != nullptr) {
            mPosterView->mDrawPass = 1;
            p.mPosterAnims[P::kFilmstripsOff] = ViewAnimations::Play(mPosterView, "Filmstrips_Off");
        }
    } else {
        // What remains may be a cell's select or deselect animation; it starts nothing, and only
        // its entry is freed so that StopGrid does not stop a finished id.
        for (int64_t& cell : p.gridAnims) {
            if (ViewAnimations::Is(cell, id)) {
                cell = -1;
                break;
            }
        }
    }
}
