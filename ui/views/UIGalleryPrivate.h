#pragma once
// The art gallery screen's state (UIGalleryHandler): the catalogue read from its files, the grid
// and the viewer, the animation instances of its three views (-1 = none) and the flags of its
// entry, browsing, viewer and exit sequences. Survives the handler's re-initialisation around a
// gallery cutscene, so the grid comes back on the same main tag and cell. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/views/GalleryCatalog.h"
#include "ui/views/GalleryGrid.h"
#include "ui/views/GalleryViewerFrame.h"

class Texture;

struct UIGalleryPrivate {
    // Indexes of `galleryAnims`, the animations of the grid view.
    enum GalleryAnim {
        kArtGalleryIn = 0,
        kThumbnailsIn = 2,
        kThumbnailsOut = 3,
        kSelectorAnimate = 4,
        kTagDeselect = 6,
        kSelectorOff = 7,
        kFramesDown = 8,
        kFramesUp = 9,
        kGalleryOut = 11,
    };
    // Indexes of `subViewAnims`, the animations of the viewer view.
    enum SubViewAnim {
        kBgOn = 0,
        kBgOff = 1,
        kInfobarOn = 2,
        kInfobarOff = 3,
        kShortCycle = 4,
        kLongCycle = 5,
    };
    enum PosterAnim { kPostersIn = 0, kPosterOut = 1, kFilmstripsOff = 2 };

    explicit UIGalleryPrivate(GalleryCatalog::Progress progress, GalleryViewedFlags* viewed)
        : catalog(std::move(progress), viewed) {}

    GalleryCatalog catalog;
    GalleryGrid grid;
    GalleryViewerFrame viewer;
    // One thumbnail per grid-list entry, same order; null when its file is missing.
    std::vector<std::shared_ptr<Texture>> thumbTextures;
    // What the renderer draws (UIGalleryHandler::GetGalleryTexByID): the viewer's picture and
    // the cells' texture slots, each sharing a thumbnail. Released with the handler's end.
    std::shared_ptr<Texture> shownPicture;
    std::vector<std::shared_ptr<Texture>> slotTextures;

    std::array<int64_t, 3> mPosterAnims{{-1, -1, -1}};
    std::array<int64_t, 12> galleryAnims{};
    std::array<int64_t, 16> gridAnims{};
    std::array<int64_t, 6> subViewAnims{};
    int mMode = -1;
    int mPendingPicture = -1;
    int mInfoLine = 0;
    int mInfoLineStatus = 0;
    int mInfoCycleState = 0;
    std::string mMainTag;
    int mMainTagIndex = -1;
    bool mGridReady = false;
    bool mViewerReady = false;
    bool mInputLocked = false;
    bool mInfobarHidden = false;
    bool mReturnedFromViewer = false;
    bool mCutsceneRequested = false;
    bool mViewsReleased = false;
    bool mTitleCycling = false;
    bool mSwitchingPicture = false;
    bool mExitRequested = false;
    std::string mMusicIntro = "menu_intro";
    std::string mMusicLoop = "menu_loop";
    std::string mCellAnimName;
    float knobX = 8.3225f;
    float knobY = 10.0f;
};
