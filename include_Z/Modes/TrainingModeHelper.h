#pragma once
// One player's training input display: a list of the latest input changes (an arrow for a stick
// move, a 3 x 2 block of dots for the six buttons) and a stick display (gate, fading trail of
// the last stick positions, ball and the six buttons). Both are drawn with the debug-draw layer
// over the fight. Positions are pixels of the 1280 x 720 layout with y measured down from the
// top. The HUD update calls it every frame for the sides that show inputs. Main thread only.

#include <vector>

#include "include_Z/Character/ZInput.h"
#include "morvane/circular_deque.h"
#include "render/Color32BGRA.h"

class ZInputRingBuffer;

class TrainingModeHelper final {
public:
    static constexpr int kHistoryLength = 12;
    // Inputs the stick display reads, newest first.
    static constexpr int kStickInputs = 25;
    static constexpr int kTrailPoints = 8;
    using History = mv::circular_deque<ZInput, kHistoryLength>;

    struct Point {
        float x = 0.0f;
        float y = 0.0f;
    };

    // Neutral, every button up.
    static const ZInput BLANK_INPUT;
    // Jab, Strong, Fierce, Short, Fwd, RH.
    static const Color32BGRA BUTTON_COLORS[6];
    static const Color32BGRA COLOR32BGRA_TRANSBLACK;
    static const Color32BGRA COLOR32BGRA_WHITE;
    static const Color32BGRA COLOR32BGRA_BLACK;

    TrainingModeHelper();

    void SetStickPosition(int x, int y, float scale);
    void SetListPosition(int x, int y);
    // Refills the list with blank entries and forgets the last input.
    void ClearInputs();
    // Nothing to clear on this platform: the arrows are drawn anew every frame.
    void ClearArrows() {}
    // The button's colour (button mod 6); red, green and blue halved when not lit.
    static Color32BGRA GetButtonColor(int button, bool lit);

    // Adds the changes of `inputs`' newest input to the list and, unless the frame is skipped,
    // draws the list.
    void InputScrollList(const ZInputRingBuffer& inputs, bool frameSkipped);
    // Draws the stick display of `inputs`' latest inputs unless the frame is skipped.
    void InputDisplay(const ZInputRingBuffer& inputs, bool frameSkipped);
    // The stick display of `inputs` (index 0 the newest) centred on (x, y).
    void VisualizeInputs(std::vector<ZInput>& inputs, int x, int y, float scale);
    // One input as a list entry at (x, y).
    void DrawSingleInput(ZInput& input, int x, int y, float scale, bool, int);

    // The stick trail of `inputs` (index 0 the newest): the newest kTrailPoints points where the
    // direction changed, newest first, in pixels.
    static std::vector<Point> TrailPoints(const std::vector<ZInput>& inputs, int x, int y,
                                          float scale);

    const History& GetHistory() const { return mHistory; }
    const ZInput& GetLastInput() const { return mLastInput; }
    bool IsListUsed() const { return mListUsed; }
    Point GetListPosition() const { return mListPosition; }
    Point GetStickPosition() const { return mStickPosition; }
    float GetStickScale() const { return mStickScale; }

private:
    void AddEntry(const ZInput& entry);
    void DrawList() const;

    History mHistory;
    ZInput mLastInput;
    Point mListPosition{1187.0f, 650.0f};
    Point mStickPosition{80.0f, 440.0f};
    float mStickScale = 1.0f;
    bool mListUsed = false;
};
