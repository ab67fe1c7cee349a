#pragma once
// What the character-select screen shows of a session, on the views of its UI scene
// "Charselect.gbs": each player's panel for the state it is in (team size, fighter, colour,
// assist), the fighter grid with its icons and both cursors, portraits, labels, the fighters on
// their pedestals (through ui_draw_characters), and the stage view once every team is complete.
// It reads the session each frame and changes only what differs; cues become animations of the
// fighter display. Views, labels or controls the scene lacks are skipped. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/views/CharSelectSession.h"

class ui_draw_characters;
class WorldList;
namespace Dodov {
class Control;
class Scene;
class View;
}  // namespace Dodov

class CharSelectScreenView final {
public:
    // `localise` gives the text of a localisation key (for texts put together here).
    CharSelectScreenView(Dodov::Scene* uiScene,
                         std::function<std::string(const std::string&)> localise);

    // The fighters on the pedestals; none draws nothing.
    void SetCharacters(std::shared_ptr<ui_draw_characters> drawer) { mDrawer = std::move(drawer); }
    // Activates the background, the fade and the fighter display and starts their loops.
    void Start();
    // Shows the session's state of this frame and plays the cues the screen did not take itself.
    void Sync(CharSelectSession& session, const WorldList& worlds,
              const std::vector<CharSelectTeams::Cue>& cues);
    // Hides every panel and the stage view (the screen is leaving).
    void Stop();

    Dodov::View* View(const std::string& name) const;

private:
    void SetViewActive(const std::string& name, bool active);
    void SyncGrid(const CharSelectSession& session);
    void SyncPlayer(const CharSelectSession& session, int player);
    void SyncPedestals(const CharSelectSession& session);
    void SyncStage(CharSelectSession& session, const WorldList& worlds);
    void Play(Dodov::View* view, const std::string& animation);
    void SetTexture(Dodov::Control* control, const std::string& texture);
    void SetLabel(Dodov::View* view, const char* label, const std::string& text);
    // The position of grid cell `cell` from the view's reference controls, for a control named
    // `first` / `second` / `below`; false without them.
    bool CellPosition(const char* first, const char* second, const char* below, int cell, float* x,
                      float* y) const;
    std::string IconName(const CharSelect& select, int character, int variant) const;
    // With clipboard read-out on, what a picking player's cursor rests on, once per change.
    void ReadOutCursor(const CharSelectSession& session, int player);

    Dodov::Scene* mUIScene;
    std::function<std::string(const std::string&)> mLocalise;
    std::shared_ptr<ui_draw_characters> mDrawer;
    std::set<std::string> mActive;  // the views this screen activated
    std::array<int, 6> mShownCharacter{{-2, -2, -2, -2, -2, -2}};
    std::array<std::string, 2> mReadOut;  // the last text read out per player
};
