#pragma once
// What the story-mode and the tutorials/trials tables of contents share (views "StoryMode_TOC"
// and "TrainingMode_TOC_New" of "Main.gbs"): the grid of the story-mode helper's shown
// nodes (TocLayout) drawn with a pool of the view's node cells, a highlight and a preview of the
// node under the cursor; the cursor moves one step per press, Select or Escape leaves, an attack,
// Start or Return starts the node (a fight file through character select, a story scene through the
// cutscene player, the story's credits through the scene's where-to state). The story's cells show
// their fighter's icon inside a frame of the node's status colour, and its preview the node's
// picture. When the helper says a run goes on, the screen stays hidden and starts the node itself:
// the current one (story) or the next one not completed (training). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/views/TocLayout.h"
#include "ui/views/manager/UIHandler.h"

class MenuQueries;
class PlatformQueries;
class ScreenShell;
class StoryModeHelper;
class TocQueries;

class UITocHandlerBase : public UIHandler {
public:
    ~UITocHandlerBase() override;

    void Init() override;
    void Deinit() override;
    void Update(ZInput* input) override;
    void OnAnimationEnded(void* sender, uint32_t animationId) override;

    const TocLayout& Layout() const { return mLayout; }
    bool GridBuilt() const { return mTimelinesDrawn; }

protected:
    // `trials` for the trials table (training only); `shell` the keyboard's Return and Escape,
    // `menus` the scene state and fight type, `tocs` the story helper and the nodes' fights,
    // `platform` the trials' achievement.
    UITocHandlerBase(const UIScreenContext& context, Dodov::View* view, TocLayout::Kind kind,
                     bool trials, ScreenShell& shell, MenuQueries& menus, TocQueries& tocs,
                     PlatformQueries& platform);

private:
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    const char* ViewName() const;
    void BuildGrid(StoryModeHelper* helper);
    void Place();
    void StartNode(StoryModeHelper* helper);
    // A story "NewScene" node: opens the cutscene player on its script.
    void PlayStoryScene(StoryModeHelper* helper, const std::string& fileName);
    void Step(const ZInput* input);
    // Escape on the keyboard, as every menu leaves on it.
    bool EscapePressed() const;

    ScreenShell& mShell;
    MenuQueries& mMenus;
    TocQueries& mTocs;
    PlatformQueries& mPlatform;
    TocLayout::Kind mKind;
    bool mTrials;
    TocLayout mLayout;
    TocLayout::Area mArea;
    Dodov::Scene* mScene = nullptr;
    bool mUpdateDisabled = true;
    bool mTimelinesDrawn = false;
    bool mDirectionHeld = true;
    bool mContinueMode = false;
    bool mReleased = true;
    int mLastStartedColumn = 0;
    int mLastStartedNode = 0;
};
