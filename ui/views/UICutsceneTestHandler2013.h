#pragma once
// The cutscene player (view "CutsceneGeneral2013" of "CutsceneCommon.gbs"): reads a cutscene
// script ("temp/" + its name; ui/views/StoryScriptReader.h), loads its voices and portrait
// pictures into the story tables (include_Z/Modes/StoryAssets.h), asks for the script's own UI
// scene once its dialogue view is up, and plays the events (ui/views/CutscenePlayer.h) on both
// views until the list runs out or a player presses Start; then it leaves and the game goes on
// to the where-to menu, the next story or arcade fight, or back to the gallery. Created by the
// UI manager with the view, with a script name (the gallery) or without one (story mode).
// Main thread only.

#include <memory>
#include <string>

#include "ui/views/StoryScriptReader.h"
#include "ui/views/manager/UIHandler.h"

class CutscenePlayer;
class CutsceneViews;
class MenuQueries;
class OptionsQueries;
class ScreenShell;
class Texture;
class TocQueries;

class UICutsceneTestHandler2013 final : public UIHandler {
public:
    // `shell`: the raw input that skips the cutscene; `menus`: the fight type and the state the
    // end goes to; `options`: the autoplay and voice-language options; `tocs`: the story's node.
    UICutsceneTestHandler2013(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                              MenuQueries& menus, OptionsQueries& options, TocQueries& tocs);
    UICutsceneTestHandler2013(const UIScreenContext& context, Dodov::View* view,
                              const std::string& scriptName, ScreenShell& shell, MenuQueries& menus,
                              OptionsQueries& options, TocQueries& tocs);
    ~UICutsceneTestHandler2013() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void* sender, uint32_t animationId) override;
    void Update(ZInput* input) override;
    void Init() override;
    void Deinit() override;
    void PassMsg(UIMessage message) override;
    void OnDodovMessage(void* sender, const Dodov::MessageArgs& args) override;
    void Cutscene_OnAnimationEnded(void* sender, uint32_t animationId);

    // The texture the renderer draws for a story-texture batch; null when none.
    static const Texture* GetStoryTexByID(int id);

    const StoryScript& Script() const { return mScript; }
    const CutscenePlayer* Player() const { return mPlayer.get(); }

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    TocQueries& mTocs;
    void ReadCutsceneFile(bool useGivenName);
    void CutsceneCompleted();

    std::string mScriptName;
    std::string mLoadedScript;
    StoryScript mScript;
    bool mLoadingTextures = false;
    bool mReturnToMenu = true;
    bool mCompleted = false;
    // Opened without a script name: the story's current node, which its end completes.
    bool mStoryScene = false;
    // The story's run goes on to the node the end opened.
    bool mStoryContinues = false;
    bool mScriptSceneRequested = false;
    std::unique_ptr<CutsceneViews> mViews;
    std::unique_ptr<CutscenePlayer> mPlayer;
};
