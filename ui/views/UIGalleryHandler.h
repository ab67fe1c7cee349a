#pragma once
// The art gallery ("ArtGallery" of "ArtGallery.gbs"): a poster background with the gallery
// music ("Posterpile_BG"), a grid of thumbnails paged by main tag ("ArtGallery") and a picture
// viewer ("ArtGallery_Viewer"). The content comes from tags.ini and gallery.ini
// (GalleryCatalog), unlocks and new-entry marks from save data. A cutscene entry is handed to the
// cutscene player ("CutsceneGeneral2013" of "CutsceneCommon.gbs", by name through the UI
// manager); the gallery stays below it and comes back on the same main tag and cell. Pictures
// and thumbnails are loaded at run time and drawn as the UI renderer's gallery textures
// (GetGalleryTexByID: 1 the viewer's picture, 2..21 the cells' thumbnails). Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/views/manager/ScreenPictures.h"
#include "ui/views/manager/UIHandler.h"

class CharSelectQueries;
class MenuQueries;
class PlatformQueries;
class ScreenShell;
class Texture;
class TocQueries;
struct UIGalleryPrivate;

class UIGalleryHandler final : public UIHandler {
public:
    // `shell`: the frame's raw keys (Escape); `menus`: the fight type and scene state of its exits;
    // `extras`: the unlocks and viewed marks kept in the save data; `charSelect`: the characters'
    // names of the unlocks; `platform`: the gallery's achievement.
    UIGalleryHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                     MenuQueries& menus, TocQueries& extras, CharSelectQueries& charSelect,
                     PlatformQueries& platform);
    ~UIGalleryHandler() override;

    void OnAnimationEnded(void* sender, uint32_t id) override;
    void OnAnimationFirstFrame(void* sender, uint32_t id) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;

    // The texture of a gallery id for the renderer; null for an id outside 1..21 or an empty
    // slot (the batch is then not drawn).
    const Texture* GetGalleryTexByID(int id) const;
    // Drops the shown picture, every texture slot and every thumbnail.
    void CleanupDynamicAssets();

    const UIGalleryPrivate& Private() const { return *mPrivate; }

private:
    // Set-up and data.
    void ReadFiles();
    void PrepareTaggedFrames();
    void SaveGallery();
    // Cells and title.
    void InitActiveFrames(bool fromBelow);
    void FillCell(int cell, int position, int slot);
    // Texture slot `slot` takes the thumbnail of grid-list position `position`.
    void SetTextureSlot(int slot, int position);
    void InitArtFrame();
    void SetTitle();
    // The viewer's picture becomes the file at `path`; an empty path drops it.
    void ShowPicture(const std::string& path);
    void PlaceKnob();
    // Browsing.
    void GridStep(int player, const ZInput& input, bool buttonEdge, bool dirEdge);
    // Out through the posters.
    void LeaveGrid();
    void MainTagStep(const ZInput& input);
    void CursorStep(int direction);
    void OpenSelected();
    void PlayCell(int cell, bool select, bool keep);
    // Viewer.
    void ViewerStep(int player, const ZInput& input, bool buttonEdge);
    // Back to the grid on the same cell.
    void CloseViewer();
    void ActivateSubView();
    void DeactivateSubView();
    void OnSubAnimationEnded(void* sender, uint32_t id);
    void StartInfoCycle();
    void AdvanceCycle(bool longCycle);
    void StopCycles();
    void SwitchTo(int position);
    // Entry, exit, music and cutscenes.
    void OnSceneLoaded(Dodov::Scene* scene);
    void OnPosterAnimationEnded(void* sender, uint32_t id);
    void PosterOnActivateActions();
    void SelectMusic(const std::string& track);
    void PrepareCutscene();
    void CloseGallery();

    void StopGallery(int index);
    void StopGrid(int cell);
    void StopSub(int index);

    ScreenShell& mShell;
    MenuQueries& mMenus;
    TocQueries& mExtras;
    CharSelectQueries& mCharSelect;
    PlatformQueries& mPlatform;
    std::shared_ptr<UIGalleryPrivate> mPrivate;
    std::array<bool, 4> mButtonDown{};
    std::array<bool, 4> mButtonDownPrev{};
    std::array<bool, 4> mDirHeld{};
    std::array<bool, 4> mDirHeldPrev{};
    std::array<bool, 4> mAttackHeld{};
    std::array<int, 4> mDirRepeat{};
    std::array<int, 4> mAttackRepeat{};
    // The renderer draws the gallery's pictures while the gallery is up.
    GalleryPictures mPictures{[this](int id) { return GetGalleryTexByID(id); }};
    GalleryPictures::Installation mPicturesInstalled{&mPictures};
    Dodov::View* mPosterView = nullptr;
    Dodov::View* mGalleryView = nullptr;
    Dodov::View* mViewerView = nullptr;
};
