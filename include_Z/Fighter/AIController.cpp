/*
 * Drives a computer-controlled fighter from a compiled block script, a Lua file, or both. Init
 * clears everything for a new fight set-up, the parse calls load the scripts, FightInit links the
 * two sprites and runs the start-up parts, and Update then runs during the fight. Each Update
 * hands player 2 the next queued input before running the scripts. Scripts work on the shared
 * slots in mSlots, which also carry the results of engine calls and the signal that a queued
 * sequence has ended.
 */
#include "include_Z/Fighter/AIController.h"

#include <algorithm>
#include <string>

#include "include_Z/Fighter/AIControllerHost.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/DJB2Hash.h"
#include "system/OptionsContainer.h"
#include "system/SceneEnums.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {
constexpr const char* kStars = "**********************\n";
}  // namespace

AIController::ScriptBlock& AIController::ScriptBlock::operator=(const ScriptBlock& other) {
    // Reset would wipe the source before it is copied if a block were assigned to itself.
    if (this != &other) {
        Reset();
        simpleCopyHelper(other);
    }
    return *this;
}

void AIController::ScriptBlock::simpleCopyHelper(const ScriptBlock& other) {
    // Each block owns its operations, so they are cloned; a block without operations stays
    // without.
    mOps = other.mOps ? other.mOps->DeepCopy() : nullptr;
    mName = other.mName;
    mJump = other.mJump;
    mKind = other.mKind;
}

void AIController::ScriptBlock::Reset() {
    mOps.reset();
    mName.clear();
    // Marks a jump that has not been filled in; ExecuteScript treats it as a skip of zero blocks.
    mJump = -1;
    mKind = SCRIPT_BLOCK_NONE;
}

SlotValueHolder* AIController::LinkResolver::GetLinkedHolder(int32_t link) const {
    ZSpriteListManager* list = ZSpriteListManager::Current();
    ZSprite* s = list != nullptr ? list->At(link) : nullptr;
    // Links are sprite indices looked up on every call, so a sprite that has ended or is gone
    // gives null and its old slots are not reached.
    return (s != nullptr && !s->mEnded) ? &s->mSlots : nullptr;
}

AIController::AIController() {
    mSlots.SetOwner(&mResolver);
}

AIController::~AIController() = default;

void AIController::ResetRunState() {
    mInputQueue.clear();
    // Raised here and on each pop in Update, so comparing two readings shows that the queue
    // changed even if its length looks the same.
    ++mQueueGeneration;
    mSwitchStack.clear();
    mCallStack.clear();
    mSlots.ResetAllSlotValuesToZero();
    mSlots.ResetAllFlagsToZero();
    // The compiled blocks go as well, so a script must be parsed again after this call. The loaded
    // flags and file names are kept, and Reload depends on them.
    mInitBlocks.clear();
    mUpdateBlocks.clear();
    mFunctions.clear();
    mLineNumber = 0;
    mBinding.Init(this);
}

void AIController::Init(Scene* scene) {
    mScene = scene;
    // A new fight set-up names its own scripts; Reload must not bring back an earlier fight's.
    mScriptLoaded = false;
    mLuaLoaded = false;
    mLuaFailed = false;
    ResetRunState();
}

void AIController::ParseLuaFile(const std::string& name) {
    // A failed file still counts as loaded, so Reload tries it again, while mLuaFailed keeps
    // FightInit and Update from calling into it.
    mLuaFailed = !mBinding.DoFile(name);
    mLuaFileName = name;
    mLuaLoaded = true;
}

void AIController::Reload() {
    const bool script = mScriptLoaded;
    const bool lua = mLuaLoaded;
    ResetRunState();
    if (script) {
        ParseScriptFile(mScriptFileName);
    }
    if (lua) {
        ParseLuaFile(mLuaFileName);
    }
}

void AIController::FightInit(ZSprite* controlled, ZSprite* opponent) {
    // The sprites are stored as indices, not pointers; a null sprite becomes kNoLink.
    mSlots.SetLeader(controlled != nullptr ? controlled->mIndex : SlotValueHolder::kNoLink);
    mSlots.SetEnemy(opponent != nullptr ? opponent->mIndex : SlotValueHolder::kNoLink);
    AIControllerHost& host = AIControllerHost::Get();
    // The tutorial display and slow motion are reset before the script and Lua start-up code, so
    // settings made there are not overwritten.
    host.SetTutorialInputDisplay(false, false);
    host.SetTutorialSlowMotionState(0);
    if (mScriptLoaded) {
        ExecuteScript(mInitBlocks);
    }
    if (mLuaLoaded && !mLuaFailed) {
        mBinding.FightInit();
    }
}

void AIController::Update(ZInput& player1, ZInput& player2) {
    AIControllerHost& host = AIControllerHost::Get();
    if (!host.IsInFight()) {
        return;
    }
    const FightSceneValues& v = FighterSceneQueries::Get().Values();
    // In offline practice a missing difficulty option counts as "Off". This return leaves both
    // inputs alone, keeps the queue where it is and runs no script.
    if (v.fightType == SceneEnums::FIGHT_TYPE_PRACTICE && !v.onlineFight && !v.onlineTraining) {
        const OptionsContainer* options = ShellDataHooks::Get().SceneGameOptions();
        std::string level;
        if (options == nullptr ||
            !options->GetOptionAsString("OPT_STR_TRAINING_CPU_DIFFICULTY", &level) ||
            level == "Off") {
            return;
        }
    }
    // The input is taken before the scripts run, so whatever they add to the queue waits for the
    // next Update. An empty queue gives player 2 a freshly initialised input.
    if (mInputQueue.empty()) {
        player2.Init();
        player2.MakeAICompatible();
    } else {
        player2 = std::move(mInputQueue.front());
        mInputQueue.pop_front();
        ++mQueueGeneration;
        if (mInputQueue.empty()) {
            // Set in the same Update that hands out the last entry: with three queued inputs it
            // becomes 1 in the third. The scripts below can therefore react and queue a follow-up
            // without an idle frame.
            mSlots.SetCurrentValueOf(kSlotSequenceComplete, 1.0f);
        }
    }
    if (mScriptLoaded) {
        ExecuteScript(mUpdateBlocks);
    }
    if (mLuaLoaded && !mLuaFailed) {
        mBinding.Update();
    }
    // Checked after the scripts, so a change they make to this flag takes effect in the same
    // frame.
    if (mDisablePlayer1Input) {
        player1.Init();
        player1.MakeAICompatible();
    }
}

void AIController::ExecuteScript(const BlockList& blocks) {
    // A jump is the number of blocks to skip, and the loop's own increment then moves on by one.
    // If the condition at block 2 fails with mJump 3, i becomes 5 and then 6, so blocks 3, 4 and 5
    // are skipped. Jumps only go forward, so a pass always ends; one that goes past the last block
    // ends the list.
    for (size_t i = 0; i < blocks.size(); ++i) {
        const ScriptBlock& b = blocks[i];
        // A jump the compiler could not fill in skips nothing rather than looping.
        const size_t skip = b.mJump > 0 ? static_cast<size_t>(b.mJump) : 0;
        switch (b.mKind) {
            case SCRIPT_BLOCK_CONDITION:
                if (!mSlots.AndAllBooleanOps(b.mOps.get())) {
                    i += skip;
                }
                break;
            case SCRIPT_BLOCK_ARITHMETIC:
                mSlots.DoArithmeticOps(b.mOps.get());
                break;
            case SCRIPT_BLOCK_PLAY_SEQUENCE:
                playSequence(b.mName.c_str());
                break;
            case SCRIPT_BLOCK_JUMP:
                i += skip;
                break;
            case SCRIPT_BLOCK_CALL:
                if (!CallFunction(b.mName)) {
                    ZOutputFunc("%s", kStars);
                    ZOutputFunc(
                        "Function %s could not be found! Will attempt to continue the script. \n",
                        b.mName.c_str());
                    ZOutputFunc("%s", kStars);
                }
                break;
            default:
                break;
        }
    }
}

const AIController::BlockList* AIController::GetFunction(const std::string& name) const {
    // Functions are found by the hash of their name, so the seed 5381 must equal the one used to
    // fill mFunctions and the one in CallFunction.
    const auto found = mFunctions.find(DJB2Hash(name.c_str(), 5381u));
    return found != mFunctions.end() ? &found->second : nullptr;
}

bool AIController::CallFunction(const std::string& name) {
    const uint32_t key = DJB2Hash(name.c_str(), 5381u);
    const auto found = mFunctions.find(key);
    if (found == mFunctions.end()) {
        // Script functions are looked up first, so one named like an engine call replaces it.
        // False comes back only when neither knows the name.
        return DoEngineCall(name);
    }
    if (std::find(mCallStack.begin(), mCallStack.end(), key) != mCallStack.end()) {
        // A cycle would recurse until the stack overflows: the repeated call is skipped.
        ZOutputFunc("%s", kStars);
        ZOutputFunc("Function %s calls itself through a cycle; the call is skipped.\n",
                    name.c_str());
        ZOutputFunc("%s", kStars);
        // Reported as found so that ExecuteScript does not also print its "could not be found"
        // message. If A calls B and B calls A, the second A is skipped and B goes on with its next
        // block.
        return true;
    }
    mCallStack.push_back(key);
    // The function list stays put while it runs: nothing running a script recompiles.
    ExecuteScript(found->second);
    // Removing the key lets the same function be called again later in the script; only nested
    // repeats are refused.
    mCallStack.pop_back();
    return true;
}

bool AIController::DoEngineCall(const std::string& name) {
    AIControllerHost& host = AIControllerHost::Get();
    if (name == "GetLevelDimensions") {
        int w = 0;
        int h = 0;
        // Without a stage size the result slots keep their earlier values. The call still returns
        // true, because the return value tells whether the name is known, not whether results were
        // written.
        if (host.GetStageSize(&w, &h)) {
            mSlots.SetCurrentValueOf(kSlotRetval1, static_cast<float>(w));
            mSlots.SetCurrentValueOf(kSlotRetval2, static_cast<float>(h));
        }
        return true;
    }
    if (name == "GetFloorHeight") {
        int bottom = 0;
        if (host.GetStageBottom(&bottom)) {
            mSlots.SetCurrentValueOf(kSlotRetval1, static_cast<float>(bottom));
        }
        return true;
    }
    return false;
}
