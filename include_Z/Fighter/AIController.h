#pragma once
// The computer opponent and script runner (one instance: the driver owns it, the scene uses it).
// Every fight frame it feeds player 2 the front of a queue of prepared inputs and runs the
// opponent's, tutorial's or trial's logic, written in its own line-script language or in Lua
// (LuaBinding). Line scripts are compiled once at load time into flat block lists in which each
// condition carries the number of blocks to skip when it fails; a frame's run is one walk over the
// list. The controller's own variables are an ordinary slot holder whose leader and enemy links
// reach the two fighters. Main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "include_Z/Character/SlotOpChain.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SlotValueOwner.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/LuaBinding.h"

class Scene;
class ZSprite;
struct line_by_line_reader;

class AIController final {
public:
    enum BlockKind : int32_t {
        SCRIPT_BLOCK_NONE = 0,
        SCRIPT_BLOCK_CONDITION = 1,
        SCRIPT_BLOCK_ARITHMETIC = 2,
        SCRIPT_BLOCK_PLAY_SEQUENCE = 3,
        SCRIPT_BLOCK_JUMP = 4,
        SCRIPT_BLOCK_CALL = 5,
    };
    // Longest sequence or function name a block holds.
    static constexpr size_t kMaxNameLength = 63;
    // Slot 0 of the controller's holder: the queue has been fed to its end since the last play.
    static constexpr int kSlotSequenceComplete = 0;
    static constexpr int kSlotRetval1 = 6;
    static constexpr int kSlotRetval2 = 7;

    // One compiled statement.
    struct ScriptBlock {
        ScriptBlock() = default;
        ScriptBlock(const ScriptBlock& other) { simpleCopyHelper(other); }
        ScriptBlock& operator=(const ScriptBlock& other);
        ScriptBlock(ScriptBlock&&) = default;
        ScriptBlock& operator=(ScriptBlock&&) = default;
        void simpleCopyHelper(const ScriptBlock& other);
        void Reset();

        // Conditions (all must hold) or assignments (in order).
        std::unique_ptr<SlotOpChain> mOps;
        // Sequence name (play blocks) or function name (call blocks).
        std::string mName;
        // Blocks to skip: for a condition when it fails, for a jump always.
        int32_t mJump = -1;
        int32_t mKind = SCRIPT_BLOCK_NONE;
    };
    using BlockList = std::deque<ScriptBlock>;
    using Reader = std::shared_ptr<line_by_line_reader>;

    AIController();
    ~AIController();
    AIController(const AIController&) = delete;
    AIController& operator=(const AIController&) = delete;

    // Binds to the scene and clears the run state, the compiled scripts and what the previous
    // fight named; a fresh Lua state is built. Cached sequences survive.
    void Init(Scene* scene);
    Scene* GetScene() const { return mScene; }
    // Reads "temp/" + name as a line script and appends its sections; a missing file is empty.
    void ParseScriptFile(const std::string& name);
    // Loads and runs "temp/" + name in the Lua state.
    void ParseLuaFile(const std::string& name);
    // Start of every fight and round: links the holder to the controlled fighter and its
    // opponent and runs the init scripts.
    void FightInit(ZSprite* controlled, ZSprite* opponent);
    // Once per simulated fight frame, before the fight objects take their inputs.
    void Update(ZInput& player1, ZInput& player2);
    // New round or restarted fight: rebuilds everything from the scripts the current fight
    // named (and only those).
    void Reload();
    void ExplanationScreenCleared() { mBinding.ExplanationScreenCleared(); }

    void ExecuteScript(const BlockList& blocks);
    // Runs a compiled function by name, or the named engine call; false when neither exists.
    bool CallFunction(const std::string& name);

    // --- input sequences
    // Makes sure the sequence "temp/sequences/" + name is cached (a missing file caches none).
    void loadSequence(const char* name);
    // Replaces the queue with a cached sequence and clears the sequence-complete slot.
    void playSequence(const char* name);
    // Replaces the queue with the steps of a command motion, oldest first; false with a message
    // when the text is not a motion (the queue is then left as it was).
    bool DoMotion(const char* text, std::string* error);
    // Appends one concrete input at the back.
    // Scripts queue inputs one call at a time: the queue holds at most this many, and AddInput
    // refuses (false) past it.
    static constexpr size_t kMaxQueuedInputs = 4096;
    bool AddInput(const ZInput& input);
    // The front input, or none; valid until the queue changes (see GetQueueGeneration).
    ZInput* GetNextInput() { return mInputQueue.empty() ? nullptr : &mInputQueue.front(); }
    // Advances whenever an element is removed from the queue, so that a kept front reference
    // can tell it is stale.
    uint32_t GetQueueGeneration() const { return mQueueGeneration; }
    size_t GetQueueSize() const { return mInputQueue.size(); }

    SlotValueHolder& Holder() { return mSlots; }
    LuaBinding& Binding() { return mBinding; }
    const BlockList& GetInitBlocks() const { return mInitBlocks; }
    const BlockList& GetUpdateBlocks() const { return mUpdateBlocks; }
    const BlockList* GetFunction(const std::string& name) const;
    void SetDisablePlayer1Input(bool on) { mDisablePlayer1Input = on; }
    bool GetDisablePlayer1Input() const { return mDisablePlayer1Input; }
    bool IsLuaLoaded() const { return mLuaLoaded && !mLuaFailed; }

private:
    // Where a statement list stands; it decides which ELSE, CASE and ElseIf lines make sense.
    enum class ListContext { kSection, kIfBody, kSwitchBody, kCaseBody };

    // Resolves the holder's links through the running fight's object storage.
    class LinkResolver final : public SlotValueOwner {
    public:
        SlotPointF GetThrowPtOffset(uint32_t) const override { return {}; }
        SlotPointI GetFRMPtRawValue(uint32_t) const override { return {}; }
        int GetPaletteEntryValue(int, int) const override { return 0; }
        bool CurrentStateHasTag(uint32_t) const override { return false; }
        bool SpriteStateHasTag(int, uint32_t) const override { return false; }
        int GetCurrentPaletteNumber() const override { return 0; }
        bool HasLastHitSlotOps() const override { return false; }
        bool ClearLastHitSlotOps() override { return false; }
        int GetPaletteFXCycleCount(int) const override { return 0; }
        bool IsAssistAndAttacking() const override { return false; }
        SlotValueHolder* GetLinkedHolder(int32_t link) const override;
    };

    void ResetRunState();
    void BuildScriptBlock(const Reader& reader, BlockList& blocks, int& thenCount, int& elseCount,
                          ListContext context);
    void CompileConditional(const Reader& reader, BlockList& blocks, const std::string& keyword,
                            const char* conditions, ListContext context, bool inElse, int& current,
                            int& elseCount, bool* endsList);
    void CompileCase(const Reader& reader, BlockList& blocks, const std::string& line,
                     const std::string& keyword, const char* value, int& current);
    void PushBlock(ScriptBlock& block, BlockList& blocks, int& count);
    int InsertBlock(ScriptBlock& block, BlockList& blocks, int& count, int fromEnd);
    void ParseSequenceSection(const Reader& reader);
    void ParseFunctionSection(const Reader& reader, const char* name);
    bool DoEngineCall(const std::string& name);
    void CompileError(const char* format, const std::string& text);

    SlotValueHolder mSlots{false};
    LinkResolver mResolver;
    std::deque<ZInput> mInputQueue;
    uint32_t mQueueGeneration = 0;
    Scene* mScene = nullptr;
    std::map<uint32_t, std::vector<ZInput>> mSequences;
    std::deque<std::string> mSwitchStack;
    BlockList mInitBlocks;
    BlockList mUpdateBlocks;
    std::map<uint32_t, BlockList> mFunctions;
    // Hashes of the functions running now, innermost last (a call already on it is a cycle).
    std::vector<uint32_t> mCallStack;
    std::string mScriptFileName;
    int32_t mLineNumber = 0;
    bool mScriptLoaded = false;
    LuaBinding mBinding;
    bool mLuaLoaded = false;
    bool mLuaFailed = false;
    std::string mLuaFileName;
    bool mDisablePlayer1Input = false;
};
