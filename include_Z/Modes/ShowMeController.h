#pragma once
// The tutorial's show-me demonstration: a list of input prompts, each to be frozen on screen with
// a text until the player enters its motion. Scripts fill it (Init, AddInput); the fight asks it
// whether to freeze and what to show. On this platform it never reports itself running, so the
// fight neither freezes nor shows its texts; its operations still work for the scripts that call
// them. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Character/ZInputRingBuffer.h"
#include "include_Z/Character/ZMotion.h"

class SlotValueHolder;
class ZInput;

class ShowMeController final {
public:
    static constexpr unsigned long kHistoryLength = 180;
    // Frames a prompt is frozen before its text shows.
    static constexpr int kFramesBeforeText = 30;

    struct Info {
        ZMotion motion;
        // False for motion text that did not read: the prompt is then never passed.
        bool motionRead = false;
        std::string detailsText;
        // The prompt's notation; kept, not read here.
        std::string inputText;
        int frameValue = 0;
    };

    ShowMeController() = default;
    ~ShowMeController();
    ShowMeController(const ShowMeController&) = delete;
    ShowMeController& operator=(const ShowMeController&) = delete;

    // Drops every prompt and the input history.
    void Clear();
    // Always false on this platform.
    bool IsRunning() const { return false; }
    // Back to the first prompt with a neutral history; the prompts stay.
    void Restart();
    // Clears, then holds kHistoryLength neutral inputs. The name is not used.
    void Init(std::string name);
    // Appends a prompt. Motion text that does not read gives a prompt that is never passed.
    void AddInput(std::string motion, int frameValue, std::string inputText,
                  std::string detailsText);
    // Records the frame value and the player's input and checks the current prompt's motion at
    // a matching frame value. `character` holds the slots the motion's conditions read; nothing
    // happens without one. `facingRight` is passed to the motion test.
    void Update(const ZInput* input, SlotValueHolder* character, int frameValue, bool facingRight);
    bool WantFreezeSimulation() const;
    // The current prompt's details text once frozen for kFramesBeforeText updates, else null.
    const std::string* GetCurrentFreezeText() const;

    size_t NumPrompts() const { return mPrompts.size(); }
    uint32_t GetCurrentPrompt() const { return mCurrentPrompt; }
    int GetFramesAtPrompt() const { return mFramesAtPrompt; }
    const ZInputRingBuffer& GetInputHistory() const { return mInputHistory; }

private:
    std::vector<std::unique_ptr<Info>> mPrompts;
    uint32_t mCurrentPrompt = 0;
    int mCurrentFrameValue = -1;
    int mFramesAtPrompt = 0;
    int mReservedValue = -1;
    ZInputRingBuffer mInputHistory;
};
