#pragma once
// The UI manager: the stack of screen handlers, their UI scenes and the messages between them.
// Embedded in the scene. Main thread only.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class UIHandler;
class ZInput;

// TODO: minimal UI manager for the frame loop; the UI framework replaces it with the real
// manager (view table, handler stack, drawing, messages). The waiting banner is only recorded,
// so the rollback glue's waits can be observed; nothing is drawn.
class VantorelleUI final {
public:
    // Drops the UI drawing queued for this frame.
    void ClearDrawing();
    // The handler on the stack whose view has that name, or null.
    UIHandler* GetActiveView(const std::string& view) const;
    // Back from an online fight to the menu that started it; with no such screen it only logs.
    void TEMPBackFromOldMenu();

    // Queues the waiting banner with a countdown of `frames` unless the same banner already
    // shows.
    void ShowStayBannerAndTimer(const char* textKey, int frames, bool, bool);
    // The same banner without a countdown.
    void ShowStayBanner(const char* textKey, bool, bool);
    void HideStayBannerAndTimer();
    void HideCharTimer();
    // Updates and draws the UI with neutral inputs while the game waits.
    void UpdateDrawOnly(bool globalOnly);
    // Only the always-present overlay is to be drawn.
    bool DrawGlobalOnly() const { return false; }

    // The banner's text key, "" while hidden; its countdown in frames (0 for none).
    const std::string& GetStayBanner() const { return mBanner; }
    int GetStayBannerFrames() const { return mBannerFrames; }
    int GetDrawOnlyUpdates() const { return mDrawOnlyUpdates; }

    // Least form of the view stack that the fight's pause uses: the names of the views added
    // and not yet removed, in order; no screen runs and no screen change is ever pending. Inline,
    // so the scene below the UI library can use it.
    void AddView(std::string viewName) { mViews.push_back(std::move(viewName)); }
    void RemoveView(const std::string& name) {
        mViews.erase(std::remove(mViews.begin(), mViews.end(), name), mViews.end());
    }
    bool IsHandlerInStack(const std::string& name) const {
        return std::find(mViews.begin(), mViews.end(), name) != mViews.end();
    }
    bool IsUnspoolIdle() const { return true; }
    // Counts the UI frames run.
    void Update(ZInput* /*input*/, bool /*run*/) { ++mUpdates; }
    int GetUpdates() const { return mUpdates; }

private:
    std::vector<std::string> mViews;
    int mUpdates = 0;
    std::string mBanner;
    int mBannerFrames = 0;
    int mDrawOnlyUpdates = 0;
};
