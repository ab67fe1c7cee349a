#pragma once
// The start-up screen "Startup": the rating view, then the front credits over the intro music
// (a press jumps to the marker segment), then it records that the credits were seen and
// schedules the attract mode. In no-main-menu mode or with an invite pending it adds the title
// screen at once instead. Its UI scene is "FrontCredits.gbs"; the sequence itself is
// StartupSequence. Main thread only.

#include <memory>
#include <string>

#include "ui/views/StartupSequence.h"
#include "ui/views/manager/UIHandler.h"

struct UIStartupPrivate;

class MenuQueries;
class OptionsQueries;
class ScreenShell;

class UIStartupHandler final : public UIHandler {
public:
    static constexpr const char* kSceneFile = "FrontCredits.gbs";

    // `shell`: the no-main-menu switch and the raw input that skips the screens.
    // `menus`: a pending invitation; `options`: the game options, which record the credits as
    // seen. They outlive the screen.
    UIStartupHandler(const UIScreenContext& context, Dodov::View* view, ScreenShell& shell,
                     MenuQueries& menus, OptionsQueries& options);
    ~UIStartupHandler() override;

    void OnAnimationEnded(void* sender, uint32_t animationId) override;
    void OnAnimationFirstFrame(void*, uint32_t) override {}
    void Update(ZInput* input) override;
    void Init() override;
    // Ends the sequence: the scene is released and the attract mode scheduled.
    void Deinit() override;

    // The rating board's view: "CERO" for board 6, else "ESRB".
    static std::string RatingView(int board);

private:
    ScreenShell& mShell;
    MenuQueries& mMenus;
    OptionsQueries& mOptions;
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override;
    void Carry(StartupSequence::Step step);

    std::shared_ptr<UIStartupPrivate> mPrivate;
    std::string mRatingViewName;
};
