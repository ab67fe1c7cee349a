#pragma once
// The social lobby's option screens without their scene: the lobby values shown in the slot
// labels "LSlot<n>Desc" of the lobby-creation view (each also told to the lobby screen, which owns
// the lobby), the training type's limits (size 2, at most 2 private slots), the hand-over of the
// menu's directions to the lobby screen after the first right press, and the slots each screen
// shows when it opens. Everything it shows or sends goes through its Port. Main thread only.

#include <cstdint>
#include <string>

class OptionsContainer;

class LobbyOptionSlots final {
public:
    // Direction codes handed to the lobby screen.
    enum Direction : int32_t {
        kAccept = 10,
        kLeft = 11,
        kRight = 12,
        kUp = 13,
        kDown = 14,
    };
    // The kinds the lobby screen is told with its messages.
    static constexpr int32_t kKindDirection = 9;
    static constexpr int32_t kKindType = 20;
    static constexpr int32_t kKindEcho = 22;
    static constexpr int32_t kTrainingType = 2;

    class Port {
    public:
        virtual ~Port() = default;
        // False when the view has no such label.
        virtual bool HasLabel(const std::string& name) const = 0;
        // The label shows the translation of `key`; an empty key clears it.
        virtual void SetLabelKey(const std::string& name, const std::string& key) = 0;
        // The label shows the translation of `formatKey` with {1} = `number`.
        virtual void SetLabelFormatted(const std::string& name, const std::string& formatKey,
                                       int32_t number) = 0;
        // A lobby update {kind, value} to the first screen named "Lobby", or to every one.
        virtual void SendToLobby(int32_t kind, int32_t value, bool everyLobby) = 0;
        virtual void SendToMainMenu(const std::string& text) = 0;
        // The menu's cursor is taken off its row.
        virtual void Unselect() = 0;
    };

    explicit LobbyOptionSlots(Port* port) : mPort(port) {}

    static std::string SlotLabel(int slot) { return "LSlot" + std::to_string(slot + 1) + "Desc"; }

    // A direction of the lobby-creation menu: true when it went to the lobby screen instead of
    // moving in the menu (right always; the others once the hand-off is set).
    bool Direction(int32_t direction);
    // The menu got its cursor back: directions move in the menu again.
    void Reselected() { mHandOff = false; }
    // Shows `value` of `kind` in slot `slot`'s label (value -1 clears it) and tells the lobby
    // screen, with an echo {22, value} when asked.
    void TextSet(int32_t kind, int32_t value, int slot, bool echo);
    // Clears the seven slot labels.
    void ClearLabels();
    // A lobby-creation screen opened: its values from the game options (negative or absent as 0).
    void OpenCreate(const OptionsContainer& options);
    // A lobby waiting screen opened: the four value labels cleared.
    void OpenWait();
    // The first selection of a lobby value picker named `handler`, from the game options; false
    // for another handler.
    static bool InitialSelection(const std::string& handler, const OptionsContainer& options,
                                 int32_t* selection);

    bool HandOff() const { return mHandOff; }
    bool TrainingLobby() const { return mTraining; }
    int32_t PrivateSlots() const { return mPrivateSlots; }
    int32_t LobbyType() const { return mLobbyType; }
    void SetPrivateSlots(int32_t count) { mPrivateSlots = count; }

private:
    Port* mPort;
    bool mHandOff = false;
    bool mTraining = false;
    int32_t mPrivateSlots = 0;
    int32_t mLobbyType = 0;
};
