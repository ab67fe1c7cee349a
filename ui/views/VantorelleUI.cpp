/*
 * Records the waiting banner as a text key and a frame count that nothing here counts down; view
 * lookups find nothing.
 */
#include "ui/views/VantorelleUI.h"

#include "system/LogManager.h"

void VantorelleUI::ClearDrawing() {}

UIHandler* VantorelleUI::GetActiveView(const std::string& /*view*/) const {
    return nullptr;
}

void VantorelleUI::TEMPBackFromOldMenu() {
    gLogManager.Log("TEMPBackFromOldMenu: no screen to return to");
}

void VantorelleUI::ShowStayBannerAndTimer(const char* textKey, int frames, bool, bool) {
    // Only the key is compared, so a repeated call keeps the first count: 300 frames, then 200
    // under the same key, leaves 300.
    if (mBanner == textKey) {
        return;
    }
    mBanner = textKey;
    mBannerFrames = frames;
}

void VantorelleUI::ShowStayBanner(const char* textKey, bool, bool) {
    if (mBanner == textKey) {
        return;
    }
    mBanner = textKey;
    mBannerFrames = 0;
}

void VantorelleUI::HideStayBannerAndTimer() {
    mBanner.clear();
    mBannerFrames = 0;
}

void VantorelleUI::HideCharTimer() {}

void VantorelleUI::UpdateDrawOnly(bool /*globalOnly*/) {
    ++mDrawOnlyUpdates;
}
