#pragma once
// The controller assignment screen's logic: both keyboards and up to four pads stand in a column
// in the middle, each steps one side left (player 1) or right (player 2) with its own direction
// inputs, and a confirm makes the two sides the players' devices in Controller. A side holds at
// most one device, pad or keyboard. The screen's state (the sides, the palette code typed so far,
// which devices are armed) lives for the whole process, as does the assignment last decided,
// which later screens assign again. What the frame reads comes through Devices, what is shown
// through Presenter; the screen knows no scene or UI. Main thread only.

#include <string>

#include "system/SceneEnums.h"

class ControllerAssignment final {
public:
    // The scene states the screen runs in and ends with.
    static constexpr int kForVersus = SceneEnums::SCENE_REMAP_CONTROLLER;
    static constexpr int kAtStart = SceneEnums::SCENE_REMAP_CONTROLLER_2;
    static constexpr int kFromOptions = SceneEnums::SCENE_REMAP_CONTROLLER_3;
    static constexpr int kDoneToMenu = SceneEnums::SCENE_REMAP_DONE_TO_MENU;
    static constexpr int kDoneToVersus = SceneEnums::SCENE_REMAP_DONE_TO_VERSUS;
    // Slots 1 and 2 are the keyboards, 3 to 6 the pads, 7 has no device.
    static constexpr int kNumSlots = 7;
    static constexpr int kNumPads = 4;

    // The frame's raw input.
    class Devices {
    public:
        virtual ~Devices() = default;
        // The first key newly pressed this frame; 224 when none.
        virtual int FirstKeyPressed() const = 0;
        virtual bool KeyPressed(int key) const = 0;
        virtual bool KeyReleased(int key) const = 0;
        virtual bool PadConnected(int pad) const = 0;
        // False when the pad reports no name.
        virtual bool PadName(int pad, std::string* name) const = 0;
        virtual bool PadPressed(int pad, int input) const = 0;
        virtual bool PadReleased(int pad, int input) const = 0;
    };

    // The view "Controller_Choice" and the game around it.
    class Presenter {
    public:
        virtual ~Presenter() = default;
        virtual void PlayAnimation(const std::string& name) = 0;
        // `raw`: shown as it stands; otherwise a localisation key.
        virtual void SetLabel(const std::string& label, const std::string& text, bool raw) = 0;
        // The developer trace.
        virtual void Trace(const std::string& line) = 0;
        // Only when important texts are copied to the clipboard.
        virtual void CopyToClipboard(const std::string& text) = 0;
        // Colour palette 10 of every character.
        virtual void UnlockPaletteCode() = 0;
    };

    struct Frame {
        // kForVersus, kAtStart or kFromOptions.
        int variant = kFromOptions;
        bool justEntered = false;
        bool pendingInvite = false;
        bool noMainMenu = false;
    };

    // The screen's process-wide instance.
    static ControllerAssignment& Get();

    // One frame. Answers the scene state to switch to (kDoneToMenu, kDoneToVersus), or the
    // frame's variant while the screen goes on.
    int Update(const Frame& frame, const Devices& devices, Presenter* presenter);

    // Fills an empty side with device 0 or 1, whichever the other side does not hold.
    static void FillEmptySides(int (&sides)[2]);

    // The side (0 player 1, 1 player 2) a device stands on; -1 in the middle.
    int PadSide(int pad) const;
    int KeyboardSide(int keyboard) const;
    // The pad and keyboard of each player as last decided; (0, 1) before any decision.
    int PlayerPadNum(int player) const { return mPlayerPadNum[player & 1]; }
    int PlayerKeyNum(int player) const { return mPlayerKeyNum[player & 1]; }
    // A pad joined that side on this screen and is still there.
    bool PadOnSide(int side) const { return mPadOnSide[side & 1]; }
    bool Entered() const { return mEntered; }
    int PaletteCodeStage() const { return mPaletteCodeStage; }
    // The letters of the palette code.
    static const char* PaletteCode();

    // Back to the start-of-process state (tests).
    void Reset() { *this = ControllerAssignment(); }

private:
    enum class Move { Left, Right };
    enum class Device { Keyboard, Pad };

    void Enter(Presenter* presenter);
    void ReadPaletteCode(const Devices& devices, Presenter* presenter);
    bool SideEmpty(int side) const { return mTempPads[side] == -1 && mTempKeys[side] == -1; }
    // Applies the side rules; true when the device joined or left a side.
    bool MoveDevice(Device kind, int index, Move move, Presenter* presenter);
    bool KeyboardConfirm(const Devices& devices) const;
    bool PadConfirmCompletes(int pad, int connected, int variant) const;
    void Complete(int variant, Presenter* presenter);
    void Leave();

    int mTempPads[2] = {-1, -1};
    int mTempKeys[2] = {-1, -1};
    bool mEntered = false;
    int mPaletteCodeStage = 0;
    bool mKeyReleased[2] = {};
    bool mButtonReleased[kNumPads] = {};
    int mPlayerPadNum[2] = {0, 1};
    int mPlayerKeyNum[2] = {0, 1};
    bool mPadOnSide[2] = {};
    int mState = kFromOptions;
};
