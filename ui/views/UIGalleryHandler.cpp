/*
 * Carries the gallery screen from reading its data to its exit. Init fills the catalog and adds
 * the scene; the scene-loaded message then finds the views, and from there the poster view's ended
 * animations drive the steps: posters in, grid view activated, and on the way out filmstrips off,
 * posters out, then cutscene or close. The steps share mPrivate, which holds the animation ids,
 * main tag, request flags and textures. Deinit serves both exits, and mViewsReleased keeps it from
 * releasing the views twice.
 */
#include "ui/views/UIGalleryHandler.h"

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/Scene/CharSelect.h"
#include "include_Z/Sound/SoundEffect.h"
#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/Texture.h"
#include "system/LineByLineReader.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/GalleryMusic.h"
#include "ui/views/GalleryViewedFlags.h"
#include "ui/views/UIGalleryPrivate.h"
#include "ui/views/ViewAnimations.h"
#include "ui/views/manager/CharSelectQueries.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/PlatformQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kSceneFile = "ArtGallery.gbs";
constexpr const char* kGalleryView = "ArtGallery";
constexpr const char* kViewerView = "ArtGallery_Viewer";
constexpr const char* kPosterView = "Posterpile_BG";
// Slots 0 to 19 answer to gallery ids 2 to 21, because id 1 is taken by the viewer's picture.
constexpr int kTextureSlots = 20;

// Loaded from save data once per run, then kept in step by every save.
GalleryViewedFlags gViewed;

// Wraps the game's query objects in callbacks, so the catalog can read and write progress without
// knowing them. The captures are pointers to the referenced objects, not to this function's
// parameters, so they stay usable after the return.
GalleryCatalog::Progress SaveProgress(TocQueries& extras, CharSelectQueries& charSelect,
                                      PlatformQueries& platform) {
    GalleryCatalog::Progress progress;
    // The game outlives its screens.
    progress.get = [extras = &extras](const std::string& key) {
        return extras->ExtrasProgress(key);
    };
    progress.set = [extras = &extras](const std::string& key, const std::string& value) {
        extras->SetExtrasProgress(key, value);
    };
    progress.save = [extras = &extras] { extras->SaveExtrasProgress(); };
    progress.unlockTrophy = [platform = &platform](int id) {
        ZOutputFunc("(GalleryHandler) - trophy %d earned\n", id);
        platform->UnlockAchievement(id);
    };
    // Without a character selection the name list stays empty. Otherwise names are pushed in index
    // order, so a name's place in the list is its character index.
    if (const CharSelect* select = charSelect.SelectionShown()) {
        for (int i = 0; i < select->GetNumCharacters(); ++i) {
            progress.characterNames.push_back(
                select->GetCharacterFileFromCharacterIndex(i)->mListName);
        }
    }
    return progress;
}

// A DDS picture of the data packages as a texture; null when the file is missing or refused.
std::shared_ptr<Texture> LoadPicture(const std::string& path) {
    // An entry without a path is an ordinary case and gives null without touching the data
    // packages.
    if (path.empty()) {
        return nullptr;
    }
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return nullptr;
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    auto texture = std::make_shared<Texture>();
    if (!texture->InitFromDDS(*reader)) {
        return nullptr;
    }
    ZOutputFunc("(GalleryHandler) - Initialized texture %s\n", path.c_str());
    return texture;
}

}  // namespace

// The private state starts with an empty Progress, so its catalog has no save callbacks yet.
// ReadFiles, called from Init, replaces it with a catalog that has them.
UIGalleryHandler::UIGalleryHandler(const UIScreenContext& context, Dodov::View* view,
                                   ScreenShell& shell, MenuQueries& menus, TocQueries& extras,
                                   CharSelectQueries& charSelect, PlatformQueries& platform)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mExtras(extras),
      mCharSelect(charSelect),
      mPlatform(platform),
      mPrivate(std::make_shared<UIGalleryPrivate>(GalleryCatalog::Progress(), &gViewed)) {
    SetName("ArtGallery");
}

UIGalleryHandler::~UIGalleryHandler() = default;

void UIGalleryHandler::Init() {
    UIGalleryPrivate& p = *mPrivate;
    // -1 marks an animation that is not running. The ids are kept as 64-bit values, so -1 cannot
    // equal a uint32_t id reported by a view.
    p.galleryAnims.fill(-1);
    p.subViewAnims.fill(-1);
    p.gridAnims.fill(-1);
    p.knobX = 8.3225f;
    p.knobY = 10.0f;
    mDirRepeat.fill(0);
    mAttackRepeat.fill(0);
    // Creates the slots as null textures. CleanupDynamicAssets empties the vector, so Init has to
    // size it again before SetTextureSlot can store anything.
    mPrivate->slotTextures.resize(kTextureSlots);
    ReadFiles();
    // The scene is added only if it is not active yet; its views are picked up later, when
    // UIMSG_SCENE_LOADED reaches PassMsg.
    if (Context().UI().GetActiveScene(kSceneFile) == nullptr) {
        Dodov::Scene* scene = nullptr;
        Context().UI().AddScene(kSceneFile, &scene);
    }
}

// Rebuilds the catalog and clears the grid's list and thumbnails first, so a second Init on the
// same handler starts from the files again instead of adding to old entries.
void UIGalleryHandler::ReadFiles() {
    UIGalleryPrivate& p = *mPrivate;
    p.catalog = GalleryCatalog(SaveProgress(mExtras, mCharSelect, mPlatform), &gViewed);
    p.grid.Assets().clear();
    p.thumbTextures.clear();
    p.catalog.ReadTags(new_line_by_line_reader(std::string(GalleryCatalog::kFolder) + "tags.ini"));
    p.catalog.ReadGallery(
        new_line_by_line_reader(std::string(GalleryCatalog::kFolder) + "gallery.ini"));
    // Deinit leaves this fight type behind when a cutscene was requested. It tells a return from
    // the player apart from a fresh opening, and mMainTagIndex then holds the tag number stored by
    // PrepareCutscene.
    const bool back = mMenus.FightType() == MenuQueries::FIGHT_TYPE_GALLERY_CUTSCENE;
    p.mMainTag = p.catalog.ChooseMainTag(back, p.mMainTagIndex);
    PrepareTaggedFrames();
}

// Keeps thumbTextures parallel to the grid's list: index i is the thumbnail of entry i. A failed
// load still pushes its null, since skipping it would shift all later thumbnails by one.
void UIGalleryHandler::PrepareTaggedFrames() {
    UIGalleryPrivate& p = *mPrivate;
    p.grid.Prepare(p.catalog.Entries(), p.catalog.Tags(), p.mMainTag);
    // Slots already filled keep their own shared reference, so thumbnails on screen survive this
    // clear until their slots are filled again.
    p.thumbTextures.clear();
    for (const AssetInfo& entry : p.grid.Assets()) {
        p.thumbTextures.push_back(LoadPicture(entry.mThumbnailPath));
    }
}

void UIGalleryHandler::SaveGallery() {
    mPrivate->catalog.SaveViewed();
}

const Texture* UIGalleryHandler::GetGalleryTexByID(int id) const {
    const UIGalleryPrivate& p = *mPrivate;
    if (id < 1 || id > kTextureSlots + 1) {
        return nullptr;
    }
    if (id == 1) {
        return p.shownPicture.get();
    }
    // Id 5, for example, is slot 3. The size check below also covers the time after
    // CleanupDynamicAssets, when the vector is empty and the answer is null.
    const size_t slot = static_cast<size_t>(id - 2);
    return slot < p.slotTextures.size() ? p.slotTextures[slot].get() : nullptr;
}

// An index outside either vector leaves the slot as it was. A null thumbnail is stored like any
// other and makes the renderer skip that cell.
void UIGalleryHandler::SetTextureSlot(int slot, int position) {
    UIGalleryPrivate& p = *mPrivate;
    if (slot >= 0 && slot < static_cast<int>(p.slotTextures.size()) && position >= 0 &&
        position < static_cast<int>(p.thumbTextures.size())) {
        p.slotTextures[static_cast<size_t>(slot)] = p.thumbTextures[static_cast<size_t>(position)];
    }
}

void UIGalleryHandler::ShowPicture(const std::string& path) {
    // The old picture goes before the new one loads: only one full-size picture at a time.
    mPrivate->shownPicture.reset();
    mPrivate->shownPicture = LoadPicture(path);
}

void UIGalleryHandler::CleanupDynamicAssets() {
    mPrivate->shownPicture.reset();
    mPrivate->slotTextures.clear();
    mPrivate->thumbTextures.clear();
}

// Runs from PrepareCutscene, with the views still to be released, and again as the normal end of
// the handler. Base clean-up, music and textures are handled on both runs, the views and the scene
// only while mViewsReleased is false.
void UIGalleryHandler::Deinit() {
    UIGalleryPrivate& p = *mPrivate;
    UIHandler::Deinit();
    p.galleryAnims.fill(-1);
    p.subViewAnims.fill(-1);
    if (!p.mViewsReleased) {
        // Each view may be missing if the scene never finished loading, so each is checked. The
        // animation handlers come off while the view pointers are still valid, before the scene is
        // released.
        if (mGalleryView != nullptr) {
            mGalleryView->mOnAnimationEnded.RemoveHandler(this,
                                                          &UIGalleryHandler::OnAnimationEnded);
            mGalleryView->mOnAnimationFirstFrame.RemoveHandler(
                this, &UIGalleryHandler::OnAnimationFirstFrame);
            mGalleryView->GetScene()->UnLoadViewResources(kGalleryView);
            mGalleryView->GetScene()->DeactivateView(kGalleryView);
        }
        if (mViewerView != nullptr) {
            mViewerView->mOnAnimationEnded.RemoveHandler(this,
                                                         &UIGalleryHandler::OnSubAnimationEnded);
            mViewerView->GetScene()->UnLoadViewResources(kViewerView);
            mViewerView->GetScene()->DeactivateView(kViewerView);
        }
        if (mPosterView != nullptr) {
            mPosterView->mOnAnimationEnded.RemoveHandler(this,
                                                         &UIGalleryHandler::OnPosterAnimationEnded);
            mPosterView->GetScene()->UnLoadViewResources(kPosterView);
            mPosterView->GetScene()->DeactivateView(kPosterView);
            Context().UI().SendMsgToView("MainMenu", MakeUIMessage<UIMSG_GALLERY_CLOSED>(), false);
        }
        // The fight type is read by the next ReadFiles. A cutscene exit must not set the "where
        // to" state, because the gallery is coming back.
        if (p.mCutsceneRequested) {
            mMenus.SetFightType(MenuQueries::FIGHT_TYPE_GALLERY_CUTSCENE);
        } else {
            mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
            mMenus.SetSceneState(MenuQueries::SCENE_GENERIC_WHERE_TO, true);
        }
        Context().UI().ReleaseScene(kSceneFile);
        // Cleared because the scene that held the views has been released. The grid's control
        // lookups and stop methods accept a null view.
        mGalleryView = mViewerView = mPosterView = nullptr;
    }
    SoundEffect::UnloadMusic();
    CleanupDynamicAssets();
}

void UIGalleryHandler::PassMsg(UIMessage message) {
    UIGalleryPrivate& p = *mPrivate;
    switch (message.id) {
        case UIMSG_SCENE_LOADED:
            if (Dodov::Scene* scene = UIMessageData<Dodov::Scene>(message)) {
                OnSceneLoaded(scene);
            }
            break;
        case UIMSG_GALLERY_MUSIC:
            if (const std::string* track = UIMessageData<std::string>(message)) {
                SelectMusic(*track);
            }
            break;
        case UIMSG_COMMAND:
            if (const std::string* word = UIMessageData<std::string>(message)) {
                // The request is latched: a later command with another word does not erase it.
                // Update clears it together with the input lock.
                p.mExitRequested = p.mExitRequested || *word == "exit";
            }
            break;
        default:
            break;
    }
}

// Runs for any scene that loads while this handler receives messages, so views are matched by name
// and activation depends on the poster view belonging to this scene.
void UIGalleryHandler::OnSceneLoaded(Dodov::Scene* scene) {
    for (const char* name : {kGalleryView, kPosterView}) {
        if (scene->ViewExists(name)) {
            scene->LoadView(scene->GetViewIndex(name), 1280.0f, 720.0f);
        }
    }
    for (uint32_t i = 0; i < scene->GetNumViews(); ++i) {
        Dodov::View* view = scene->GetView(i);
        if (view == nullptr) {
            continue;
        }
        const std::string name = view->GetName();
        if (name == kGalleryView) {
            mGalleryView = view;
        } else if (name == kViewerView) {
            mViewerView = view;
        } else if (name == kPosterView) {
            mPosterView = view;
        }
    }
    UIHandler::Init();
    // Another screen's scene (the cutscene player's, loading while the gallery is still on top)
    // activates nothing here.
    if (mPosterView != nullptr && mPosterView->GetScene() == scene) {
        scene->ActivateView(kPosterView);
        // The view's activation is reported through this same handler as kActivated, which starts
        // the music and the posters.
        mPosterView->mOnAnimationEnded.AddHandler(this, &UIGalleryHandler::OnPosterAnimationEnded);
    }
}

void UIGalleryHandler::PosterOnActivateActions() {
    UIGalleryPrivate& p = *mPrivate;
    mPosterView->mDrawPass = 1;
    p.mPosterAnims[UIGalleryPrivate::kPostersIn] = ViewAnimations::Play(mPosterView, "Posters_In");
    ViewAnimations::SwitchMusic(("temp/music/" + p.mMusicIntro).c_str(),
                                ("temp/music/" + p.mMusicLoop).c_str(), "GALLERY");
}

// Steps the poster view through entry and exit. Each handled id is set back to -1, so it cannot
// match a second time, and an id that fits no entry is ignored.
void UIGalleryHandler::OnPosterAnimationEnded(void*, uint32_t id) {
    UIGalleryPrivate& p = *mPrivate;
    std::array<int64_t, 3>& anims = p.mPosterAnims;
    if (id == ViewAnimations::kActivated) {
        PosterOnActivateActions();
    } else if (ViewAnimations::Is(anims[UIGalleryPrivate::kPostersIn], id)) {
        // The id is not kept, because nothing waits for the end of this animation.
        ViewAnimations::Play(mPosterView, "Filmstrips_On");
        anims[UIGalleryPrivate::kPostersIn] = -1;
        // The grid view is activated only once the posters are in; its own kActivated event then
        // fills the cells.
        if (mGalleryView != nullptr) {
            mGalleryView->GetScene()->ActivateView(kGalleryView);
            mGalleryView->mOnAnimationFirstFrame.AddHandler(
                this, &UIGalleryHandler::OnAnimationFirstFrame);
            mGalleryView->mOnAnimationEnded.AddHandler(this, &UIGalleryHandler::OnAnimationEnded);
            mGalleryView->mDrawPass = 1;
        }
    } else if (ViewAnimations::Is(anims[UIGalleryPrivate::kFilmstripsOff], id)) {
        anims[UIGalleryPrivate::kPosterOut] = ViewAnimations::Play(mPosterView, "Poster_Out");
        anims[UIGalleryPrivate::kFilmstripsOff] = -1;
    } else if (ViewAnimations::Is(anims[UIGalleryPrivate::kPosterOut], id)) {
        anims[UIGalleryPrivate::kPosterOut] = -1;
        if (p.mCutsceneRequested) {
            PrepareCutscene();
        } else {
            CloseGallery();
        }
    }
}

// The names found are kept in mPrivate, so PosterOnActivateActions plays the same track when the
// gallery comes back from a cutscene.
void UIGalleryHandler::SelectMusic(const std::string& track) {
    UIGalleryPrivate& p = *mPrivate;
    GalleryMusic::Find(track, &p.mMusicIntro, &p.mMusicLoop);
    SoundEffect::StopMusic();
    ZOutputFunc("Loading Music GALLERY\n");
    if (SoundEffect::LoadMusic("temp/music/" + p.mMusicIntro, "temp/music/" + p.mMusicLoop)) {
        ZOutputFunc("Stopping Music\n");
    }
    SoundEffect::StartMusic(-1.0f);
}

void UIGalleryHandler::PrepareCutscene() {
    UIGalleryPrivate& p = *mPrivate;
    // Stores the main tag as a number for the ReadFiles of the return. A negative result means the
    // tag was not found and leaves the earlier number in place.
    const int number = GalleryGrid::TagNumber(&p.catalog.MainTags(), p.mMainTag);
    if (number >= 0) {
        p.mMainTagIndex = number;
    }
    const AssetInfo* selected = p.grid.Selected();
    const std::string path = selected != nullptr ? selected->mPath : std::string();
    Context().UI().SetNextScene("CutsceneCommon.gbs", "CutsceneGeneral2013", path);
    // False makes this Deinit release the views and the scene now; true afterwards makes the later
    // Deinit skip that part.
    p.mViewsReleased = false;
    Deinit();
    p.mViewsReleased = true;
    Context().UI().InitTopView();
}

void UIGalleryHandler::CloseGallery() {
    SaveGallery();
    // The scene's "where to" state leaves the next screen to the one below, which gave up its
    // views when the gallery opened: it is initialised again.
    Context().UI().ScheduleRemoveView(1, true);
}
