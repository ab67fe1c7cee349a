/*
 * Runs small Lua scripts through the computer opponent's controller and checks what they can do to
 * the fight and what they are kept from doing. A script is put in the file table and parsed by the
 * controller; the test then reads back the script's globals or the calls a recording host
 * received. Functions given to setUpdate run later, when the test calls Update, so what they set
 * can be read after that call and not before. Hosts and scenes work by being installed for a scope
 * and must exist before the script needs them.
 */
#include "include_Z/Fighter/LuaBinding.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Fighter/LuaSandbox.h"
#include "system/GamePaths.h"
#include "system/ZOutput.h"
#include "tests/common/RunLogLock.h"

#include "include_Z/Character/FightGlobals.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Fighter/AIController.h"
#include "include_Z/Fighter/ScriptUIHost.h"
#include "system/OptionsContainer.h"
#include "tests/include_Z/Fighter/AIScriptFiles.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

// The members' order matters: the globals are built and installed first, so they are in place when
// the controller is built, and the controller, declared last, is destroyed before the globals,
// files and host it works with.
class LuaBindingTest : public ::testing::Test {
protected:
    // A fixed fight seed makes the opponent's draws repeatable, and gives the tests a known value
    // to find unchanged afterwards.
    LuaBindingTest() { globals.random.SetSeed(1234); }

    // Runs `script` as the fight's Lua file; false when it did not load or run.
    bool Run(const std::string& script) {
        // The controller is given the bare name and looks for it under "temp/", so the table's key
        // needs that prefix.
        files.files["temp/test.lua"] = script;
        // Every run starts over with Init, so globals of an earlier script are gone. A test can
        // call Run several times, but it must read a result before the next Run replaces it.
        ai.Init(nullptr);
        ai.ParseLuaFile("test.lua");
        return ai.IsLuaLoaded();
    }
    std::string Global(const char* name) {
        lua_State* L = ai.Binding().GetState();
        lua_getglobal(L, name);
        const char* text = lua_tostring(L, -1);
        // lua_tostring gives null for nil, booleans, tables and functions, which all read as
        // "<nil>" here; scripts therefore wrap such values in tostring(). The text is copied
        // before the pop, since Lua may collect the string once it is off the stack.
        std::string out = text != nullptr ? text : "<nil>";
        lua_pop(L, 1);
        return out;
    }

    FightGlobals globals;
    const FightGlobals::Installation mGlobalsInstalled{&globals};
    AIScriptFiles files;
    AIHost host;
    AIController ai;
};

TEST_F(LuaBindingTest, RandomStaysInItsRangesAndLeavesTheFightsGeneratorAlone) {
    ASSERT_TRUE(
        Run("lo6, hi6, lo24, hi24, flo, fhi = 99, -99, 99, -99, 9, -9\n"
            "for i = 1, 500 do\n"
            "  local a = random(6); lo6 = math.min(lo6, a); hi6 = math.max(hi6, a)\n"
            "  local b = random(2, 4); lo24 = math.min(lo24, b); hi24 = math.max(hi24, b)\n"
            "  local f = random(); flo = math.min(flo, f); fhi = math.max(fhi, f)\n"
            "end\n"
            "ok, err = pcall(random, 1, 2, 3)\n"));
    // Both ends of a range are included, so 500 draws of random(6) must reach 1 as well as 6. The
    // low marks start at 99 and the high marks at -99, outside the ranges, so the first draw
    // replaces them.
    EXPECT_EQ(Global("lo6"), "1");
    EXPECT_EQ(Global("hi6"), "6");
    EXPECT_EQ(Global("lo24"), "2");
    EXPECT_EQ(Global("hi24"), "4");
    EXPECT_GE(std::stod(Global("flo")), 0.0);
    // The upper end is left out when random() is called without arguments: a draw may be 0 but not
    // 1.
    EXPECT_LT(std::stod(Global("fhi")), 1.0);
    EXPECT_NE(Global("err").find("Incorrect number of parameters passed to random"),
              std::string::npos);
    // The draws came from the computer opponent's own generator, which savestates carry.
    EXPECT_EQ(globals.random.GetSeed(), 1234u);
    EXPECT_EQ(globals.aiRandomSeeded, 1u);
}

// The opponent's sequence is seeded from the fight's and continues from a restored copy of the
// fight's globals as from the original.
TEST_F(LuaBindingTest, OpponentsSequenceFollowsTheFightSeedAndSavestates) {
    // Eight draws out of 1000 are joined into one text, which makes an accidental match between
    // two different sequences practically impossible.
    const std::string script =
        "local t = {}\nfor i = 1, 8 do t[#t + 1] = random(1000) end\ndraws = table.concat(t, ' "
        "')\n";
    ASSERT_TRUE(Run(script));
    const std::string first = Global("draws");
    // The copy is taken between the first and second run, so restoring it must bring back the
    // second run's draws and not the first's. It stands in the middle of the sequence, as a
    // savestate made during a fight would.
    const FightGlobals saved = globals;
    ASSERT_TRUE(Run(script));
    const std::string second = Global("draws");
    EXPECT_NE(first, second);
    globals = saved;
    ASSERT_TRUE(Run(script));
    EXPECT_EQ(Global("draws"), second);
    // A new round with the same fight seed starts the same sequence again; another seed does not.
    globals.RestartAIRandom();
    ASSERT_TRUE(Run(script));
    EXPECT_EQ(Global("draws"), first);
    // A new fight seed does not show in the opponent's draws by itself here; the restart after it
    // makes the sequence begin again from that seed.
    globals.random.SetSeed(4321);
    globals.RestartAIRandom();
    ASSERT_TRUE(Run(script));
    EXPECT_NE(Global("draws"), first);
    EXPECT_EQ(globals.random.GetSeed(), 4321u);
}

// A script's math.random draws the same numbers as random() from the same point of the
// opponent's sequence, and cannot reseed it.
TEST_F(LuaBindingTest, MathRandomDrawsFromTheOpponentsSequence) {
    const std::string draws =
        "local t = {}\n"
        "for i = 1, 20 do t[#t + 1] = %s(100) end\n"
        "t[#t + 1] = %s(3, 5)\n"
        "draws = table.concat(t, ' ')\n";
    // Each replace uses up the first "%s" still in the text, so the second find lands on the later
    // one.
    const auto text = [&draws](const char* first, const char* second) {
        std::string s = draws;
        s.replace(s.find("%s"), 2, first);
        s.replace(s.find("%s"), 2, second);
        return s;
    };
    // If the reseeding took effect, these draws would depend on 99 and could not match the run
    // below, which does not reseed.
    ASSERT_TRUE(Run("math.randomseed(99)\n" + text("math.random", "math.random")));
    const std::string fromMath = Global("draws");
    // Rewinds the opponent's sequence to where the first run began; without it the second run
    // would go on from the 21 draws already made.
    globals.RestartAIRandom();
    ASSERT_TRUE(Run(text("random", "random")));
    EXPECT_EQ(fromMath, Global("draws"));
}

TEST_F(LuaBindingTest, SandboxRefusesFilesProcessesAndEscapingModules) {
    // Modules are looked up in temp/AI before temp/training, so "both" must come from the first
    // folder and "only" from the second. A module that does not compile in the first folder falls
    // through to the second, which is why "broken" yields 'fallback'.
    files.files["temp/AI/both.lua"] = "return 'ai'";
    files.files["temp/training/both.lua"] = "return 'training'";
    files.files["temp/training/only.lua"] = "return 'training'";
    // Lies exactly where '../x' would lead from temp/AI, so the refusal cannot be put down to an
    // absent file.
    files.files["temp/x.lua"] = "return 'escaped'";
    files.files["temp/AI/broken.lua"] = "return (";
    files.files["temp/training/broken.lua"] = "return 'fallback'";
    ASSERT_TRUE(
        Run("io_t, exec_t, remove_t, dofile_t, loadlib_t = type(io), type(os.execute),\n"
            "  type(os.remove), type(dofile), type(package.loadlib)\n"
            "clock_t = type(os.clock)\n"
            "both, only, broken = require 'both', require 'only', require 'broken'\n"
            "local ok, e = pcall(require, '../x'); escape = e\n"
            "ok, e = pcall(require, 'nothere'); missing = e\n"
            "bin = tostring(loadstring(string.dump(function() end)))\n"));
    for (const char* name : {"io_t", "exec_t", "remove_t", "dofile_t", "loadlib_t"}) {
        EXPECT_EQ(Global(name), "nil") << name;
    }
    EXPECT_EQ(Global("clock_t"), "function");
    EXPECT_EQ(Global("both"), "ai");
    EXPECT_EQ(Global("only"), "training");
    EXPECT_EQ(Global("broken"), "fallback");
    // Failing is not enough: the path must not even have been asked for, which shows the name is
    // refused before any lookup.
    EXPECT_EQ(files.binds.count("temp/AI/../x.lua"), 0u);
    // The two messages begin differently, so only their common ending is compared; the size check
    // before substr keeps the subtraction from wrapping around on a short text.
    const std::string suffix = "\nVantorelle require failed.";
    for (const char* name : {"escape", "missing"}) {
        const std::string e = Global(name);
        ASSERT_GE(e.size(), suffix.size()) << name;
        EXPECT_EQ(e.substr(e.size() - suffix.size()), suffix) << name;
    }
    // loadstring returns nil for the output of string.dump, so a script cannot bring in
    // precompiled code even when it made that code itself.
    EXPECT_EQ(Global("bin"), "nil");
}

TEST_F(LuaBindingTest, ConfinedNames) {
    struct Case {
        const char* name;
        bool ok;
    };
    // Two dots are refused as a whole path component and accepted inside a name, so "a..b" passes
    // while "a/../../x" does not. Absolute paths, drive letters and the empty name are refused
    // too.
    const Case cases[] = {{"AI/ArcadeMode/Random.lua", true},
                          {"mod", true},
                          {"a..b", true},
                          {"../x", false},
                          {"a/../../x", false},
                          {"/etc/x", false},
                          {"c:\\x", false},
                          {"", false},
                          {"..", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(LuaBinding::IsConfinedName(c.name), c.ok) << c.name;
    }
    // The file is present under the refused name, so the failed load below comes from the name and
    // not from a missing entry.
    files.files["temp/../secret.lua"] = "x = 1";
    ai.Init(nullptr);
    ai.ParseLuaFile("../secret.lua");
    EXPECT_FALSE(ai.IsLuaLoaded());
}

// An ordinary error in an update function leaves it registered: three updates make three calls,
// although each ends in error(). The stack height must also be the same afterwards, or a script
// failing each frame would slowly fill the Lua stack.
TEST_F(LuaBindingTest, FailingOrMissingFunctionsKeepTheStackAndRunAgain) {
    ASSERT_TRUE(Run("calls = 0\nsetUpdate(function() calls = calls + 1; error('boom') end)\n"));
    lua_State* L = ai.Binding().GetState();
    const int top = lua_gettop(L);
    for (int i = 0; i < 3; ++i) {
        ai.Binding().Update();
        ai.Binding().FightInit();  // none registered
    }
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(Global("calls"), "3");
    EXPECT_FALSE(Run("syntax error here"));
    // The leading bytes mark precompiled Lua code, which is refused before the rest of the text
    // matters.
    EXPECT_FALSE(Run(std::string("\x1bLua") + "QQQQ"));
    // This one compiles and then fails while running; a load counts as failed in that case as
    // well.
    EXPECT_FALSE(Run("error('at run time')"));
}

TEST_F(LuaBindingTest, CharactersReadAndWriteSlotsThroughCheckedHandles) {
    FightFixture fight;
    SlotScene scene;
    ZSprite* walker = fight.Spawn();
    ASSERT_NE(walker, nullptr);
    // The script reads this slot back as xvel and XVEL, so names are matched without regard to
    // case. The defaultXVEL form reads the default, which is still 0 although the current value is
    // 5.
    walker->SetSlot(153, 5.0f);
    walker->mSlots.SetCurrentValueOfFlag(3, true);
    scene.players[3] = walker;
    ASSERT_TRUE(
        Run("c = getChar(3)\n"
            "xv, XV, dx, f3, f4 = c.xvel, c.XVEL, c.defaultXVEL, c.flag3, c.flag4\n"
            "method = type(c.hasTag)\n"
            "same = (getChar(3) == c)\n"
            "none = tostring(getChar(0))\n"
            "named = (c.MYNAME == hash('Walker'))\n"
            "c.yvel = 12\n"
            "local ok, e = pcall(function() c.flag3 = 1 end); wflag = e\n"
            "ok, e = pcall(function() return c.nosuchslot end); rbad = e\n"
            "ok, e = pcall(function() return c.flag400 end); fbad = e\n"
            "ok, e = pcall(doMotion, 'F+FLAG40>1'); mbad = e\n"
            "setUpdate(function() local ok, e = pcall(function() return c.xvel end);"
            " stale = tostring(e) end)\n"));
    EXPECT_EQ(Global("xv"), "5");
    EXPECT_EQ(Global("XV"), "5");
    EXPECT_EQ(Global("dx"), "0");
    EXPECT_EQ(Global("f3"), "<nil>");  // booleans do not convert to text
    EXPECT_EQ(Global("method"), "function");
    EXPECT_EQ(Global("none"), "nil");
    // The script's assignment to yvel lands in the object itself at once, with no update in
    // between.
    EXPECT_EQ(walker->Slot(154), 12.0f);
    EXPECT_NE(Global("wflag").find("Attempted to write to unsupported slot: flag3"),
              std::string::npos);
    EXPECT_NE(Global("rbad").find("Tried to read from an unsupported slot: NOSUCHSLOT"),
              std::string::npos);
    EXPECT_NE(Global("fbad").find("unsupported flag"), std::string::npos);
    EXPECT_NE(Global("mbad").find("Bad motion text"), std::string::npos);
    lua_State* L = ai.Binding().GetState();
    // Global() reads a boolean and a missing value alike as "<nil>", so these are tested on the
    // Lua stack. "same" also shows that two getChar calls for one fighter give handles that
    // compare equal.
    for (const char* name : {"f3", "same", "named"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(lua_toboolean(L, -1)) << name;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "f4");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 1);

    // The object is released and its storage reused: the kept handle no longer resolves.
    walker->mEnded = true;
    // Marking the object as ended does not free its place; this call does, and the spawn that
    // follows can then take it. The order is needed for the reuse being tested.
    fight.list.ReleaseEndedObjects();
    ASSERT_NE(fight.Spawn(), nullptr);
    // Runs the script's callback, which reads c.xvel through the handle taken before the release.
    // It must raise an error and not reach the newly spawned fighter.
    ai.Binding().Update();
    EXPECT_NE(Global("stale").find("Character expected"), std::string::npos);
}

TEST_F(LuaBindingTest, QueuedInputsAreEditableUntilTheQueueMoves) {
    ASSERT_TRUE(
        Run("addInput(2, 0, 5)\naddInput(4)\n"
            "i = getNextInput()\n"
            "d, jab, rh, mp = i:direction(), i:button('jab'), i:button('hk'), "
            "i:button('MP')\n"
            "i:direction('uf'); i:button('fierce', 'down')\n"
            "local ok, e = pcall(function() i:button('kick') end); bad = e\n"
            "setUpdate(function() local ok, e = pcall(function() return i:direction() "
            "end); stale = tostring(e) end)\n"));
    // addInput(2, 0, 5) queued direction 2 with buttons 0 and 5, which the script reads back as
    // "d", jab and hk. MP was not queued and so reads as "up".
    EXPECT_EQ(Global("d"), "d");
    EXPECT_EQ(Global("jab"), "pressed");
    EXPECT_EQ(Global("rh"), "pressed");
    EXPECT_EQ(Global("mp"), "up");
    EXPECT_NE(Global("bad").find("Unrecognized button name."), std::string::npos);
    ZInput p1;
    ZInput p2;
    ai.Update(p1, p2);
    // The script changed the queued entry from down to 'uf' before it was played, so player 2 gets
    // direction 7 and a held fierce. Player 2's input is the one the queue feeds.
    EXPECT_EQ(p2.GetDir(), 7);
    EXPECT_EQ(p2.GetButton(ZInput::kFierce), ZInput::kHeld);
    // A second input was queued behind the first, so the queue is not simply empty here: the
    // handle belongs to the entry that was played and does not slide on to the next one.
    EXPECT_NE(Global("stale").find("ZInput expected"), std::string::npos);
}

TEST_F(LuaBindingTest, UiCallsReachTheControllerAndTheScene) {
    ASSERT_TRUE(
        Run("ui.p1disable(true)\nui.setslowmotionpercent(25)\n"
            "ui.displayplayerinputs(true, false)\nui.showexplanation(true)\n"
            "shown = tostring(ui.getexplanationstatus())\n"
            "setUpdate(function() shown = tostring(ui.getexplanationstatus()) end)\n"
            "ui.endmission()\n"));
    EXPECT_TRUE(ai.GetDisablePlayer1Input());
    // The host receives a step and not the percentage: 25 arrives as 3, while 30 in the last check
    // arrives as 0.
    EXPECT_EQ(host.slowMotion, 3);
    EXPECT_TRUE(host.display1);
    EXPECT_FALSE(host.display2);
    EXPECT_EQ(host.matchEnd, 4);
    EXPECT_EQ(Global("shown"), "true");
    // Stands for the player closing the screen. The script sees the change at its next update, so
    // shown stays "true" until then.
    ai.ExplanationScreenCleared();
    ai.Binding().Update();
    EXPECT_EQ(Global("shown"), "false");
    ASSERT_TRUE(Run("ui.setslowmopct(30)"));
    // The host still held 3 from the first script, so the 0 proves that the second spelling of the
    // call got through as well.
    EXPECT_EQ(host.slowMotion, 0);
}

namespace {

// Records the objective-list calls as text, one line each; texts are "[key|arg|arg]".
class ObjectiveList final : public ScriptUIHost {
public:
    const ScriptUIHost::Installation mInstalled{this};
    ObjectiveList() = default;
    // The installation is made from this object's own address, so a copied list would not be the
    // one that receives the calls.
    ObjectiveList(const ObjectiveList&) = delete;
    ObjectiveList& operator=(const ObjectiveList&) = delete;

    void SetMaxToDisplay(int n) override { Log("setmax " + std::to_string(n)); }
    void SetTopToDisplay(int n) override { Log("top " + std::to_string(n)); }
    void AddNew(const std::string& t) override { Log("add " + t); }
    void UpdateDisplay(int i, const std::string& t) override {
        Log("update " + std::to_string(i) + " " + t);
    }
    void SetComplete(int i, bool c) override { Log("complete " + std::to_string(i) + Flag(c)); }
    void ShowDetails(bool show) override { Log("details" + Flag(show)); }
    void SetDetailText(const std::string& t) override { Log("detail " + t); }
    void ClearAll() override { Log("clear"); }
    void ShowInput(bool show) override { Log("input" + Flag(show)); }
    void SetInputDisplay(const std::string& t) override { Log("inputtext " + t); }
    void ShowExplanation(bool show) override { Log("explain" + Flag(show)); }
    void SetExplanationText(const std::string& t) override { Log("explanation " + t); }
    // The brackets mark what went through localisation. A logged text without them, such as
    // "inputtext 236P", was handed over as the script wrote it.
    std::string Localized(const std::string& key, const std::vector<std::string>& args) override {
        std::string text = "[" + key;
        for (const std::string& a : args) {
            text += "|" + a;
        }
        return text + "]";
    }

    std::vector<std::string> calls;

private:
    static std::string Flag(bool b) { return b ? " on" : " off"; }
    void Log(const std::string& line) { calls.push_back(line); }
};

}  // namespace

TEST_F(LuaBindingTest, UiObjectiveCallsReachTheTrainingScreen) {
    ObjectiveList list;
    ASSERT_TRUE(
        Run("ui.setmax(3)\nui.scrollto(1)\nui.add('OBJ_A', 2, 'x')\nui.update(0, 'OBJ_B', true)\n"
            "ui.complete(0, true)\nui.showdetails(false)\nui.setdetails('OBJ_D')\n"
            "ui.showinput(true)\nui.setinputdisplay('236P')\nui.setexplanation('OBJ_E', 1.5)\n"
            "ui.showexplanation(true)\nui.clearall()\n"
            "shown = tostring(ui.getexplanationstatus())\n"
            "local o = pcall(ui.setmax, 'many')\nok = tostring(o)\n"));
    // Arguments after the key reach Localized as text whatever their type, so 2, true and 1.5
    // appear as written. The whole list is compared, which also shows that the refused
    // setmax('many') added no call.
    const std::vector<std::string> expected = {"setmax 3",        "top 1",
                                               "add [OBJ_A|2|x]", "update 0 [OBJ_B|true]",
                                               "complete 0 on",   "details off",
                                               "detail [OBJ_D]",  "input on",
                                               "inputtext 236P",  "explanation [OBJ_E|1.5]",
                                               "explain on",      "clear"};
    EXPECT_EQ(list.calls, expected);
    // clearall empties the objective list but leaves the explanation's status alone, so it still
    // reads true after showexplanation(true).
    EXPECT_EQ(Global("shown"), "true");
    // A wrong argument is the script's error, not the game's.
    EXPECT_EQ(Global("ok"), "false");
    // Without a scene the calls change nothing and fail nothing.
    const ScriptUIHost::Installation none(nullptr);
    EXPECT_TRUE(Run("ui.add('OBJ_A')\nui.clearall()\nui.screenfade(0.5, true, 0.25)\n"));
    EXPECT_EQ(list.calls.size(), expected.size());
}

// A Lua opponent plays a recorded sequence to player 2 and the fighter walks on it.
TEST_F(LuaBindingTest, ScriptedSequenceDrivesTheFighter) {
    FightFixture fight;
    SlotScene scene;
    ZSprite* p1 = fight.Spawn();
    ZSprite* p2 = fight.Spawn(false, {300, 0});
    ASSERT_NE(p2, nullptr);
    scene.players[0] = p1;
    scene.players[3] = p2;
    // Five frames of direction 0, the direction in which the Walker walks while it is held.
    files.files["temp/sequences/walk"] = SequenceFile("00000");
    ASSERT_TRUE(
        Run("loadSequence({'walk'})\n"
            "setInit(function() playSequence('walk') end)\n"
            "setUpdate(function() if sequenceComplete() then done = getChar(3).XPOS end "
            "end)\n"));
    // Runs the script's init function, which starts the sequence. Without this call the queue
    // would stay empty and the fighter would stand still.
    ai.FightInit(p2, p1);
    const int start = p2->getPosition().x;
    // Eight frames for a sequence of five: the rest let the fighter return to Stand, whose XVEL =
    // 0 stops it, and let the script's update notice that the sequence is complete.
    for (int frame = 0; frame < 8; ++frame) {
        // Both inputs start as neutral each frame and the controller fills in player 2's, so it
        // has to run before the fighters take their frame.
        ZInput in1(8, false);
        ZInput in2(8, false);
        ai.Update(in1, in2);
        FightFixture::Frame(p1, in1);
        FightFixture::Frame(p2, in2);
    }
    // Five frames of walking forward at 3 units.
    EXPECT_EQ(p2->getPosition().x, start + 15);
    EXPECT_EQ(p1->getPosition().x, 100);
    EXPECT_NE(Global("done"), "<nil>");
}

}  // namespace

namespace {

TEST_F(LuaBindingTest, DifficultyComesFromTheMatchRecordOrTheOptions) {
    FightFixture fight;
    SlotScene scene;
    std::string source = kWalkerSource;
    // The first "Walker" in the source is the one on its NAME line, so this gives the same
    // character another name and changes nothing else.
    source.replace(source.find("Walker"), 6, "Verer");
    std::unique_ptr<SpriteData> boss = fight.Load(source.c_str(), "Verer");
    // Set up by hand because Spawn takes its object from the fixture's own character data; the
    // steps after the request are the same as in Spawn.
    ZSprite* verer = fight.list.requestZSprite(boss.get());
    ASSERT_NE(verer, nullptr);
    verer->initZMotionList();
    verer->restart(true, {300, 0});
    ZSprite* walker = fight.Spawn();
    OptionsContainer options;
    files.options = &options;
    struct Case {
        int fightType;
        const char* spOption;
        const char* trainingOption;
        int special;
        bool bossAtThree;
        int expected;
    };
    // Fight type 4 with Nightmare gives 5, but 3 while Verer stands in slot 3. Type 8 reads the
    // training option, so Ridiculous gives 4 even against Verer. An unknown option text falls back
    // to 3, and a special difficulty of 2 from the match record overrides both the option and
    // Verer; -1 means none is set.
    const Case cases[] = {
        {4, "Nightmare", "Easy", -1, true, 3}, {4, "Nightmare", "Easy", -1, false, 5},
        {0, "Easy", "Hard", -1, true, 1},      {8, "Easy", "Ridiculous", -1, true, 4},
        {0, "Unheard", "Easy", -1, false, 3},  {4, "Nightmare", "Easy", 2, true, 2},
    };
    for (const Case& c : cases) {
        scene.values.fightType = c.fightType;
        options.SetOptionString("OPT_STR_SPDIFFICULTY", c.spOption);
        options.SetOptionString("OPT_STR_TRAINING_CPU_DIFFICULTY", c.trainingOption);
        host.specialDifficulty = c.special;
        scene.players[3] = c.bossAtThree ? verer : walker;
        ASSERT_TRUE(Run("level = getDifficulty()"));
        EXPECT_EQ(Global("level"), std::to_string(c.expected))
            << c.fightType << " " << c.spOption << " " << c.bossAtThree;
    }
}

TEST_F(LuaBindingTest, ChildrenAndCurrentHitOfACharacter) {
    FightFixture fight;
    SlotScene scene;
    ZSprite* parent = fight.Spawn();
    ZSprite* child = fight.Spawn();
    ZSprite* other = fight.Spawn();
    ASSERT_NE(other, nullptr);
    // A child is found by its leader's index. The third fighter has no leader set, so it must not
    // be counted and the script sees one child.
    child->mLeader = parent->mIndex;
    HitInfo hit;
    hit.HITSTUN = 17;
    // Two type bits are set, yet the script gets a single word, "low": the projectile bit does not
    // show in hittype.
    hit.TYPE = HitInfo::kTypeLow | HitInfo::kTypeProjectile;
    parent->mCurrentHit = &hit;
    scene.players[0] = parent;
    scene.players[1] = child;
    ASSERT_TRUE(
        Run("local p = getChar(0)\nlocal kids = p:getChildren()\n"
            "count, first = #kids, tostring(kids[1] == getChar(1))\n"
            "local h = p:getHitInfo()\nstun, kind = h.hitstun, h.hittype\n"
            "nohit = tostring(getChar(1):getHitInfo())\n"));
    EXPECT_EQ(Global("count"), "1");
    EXPECT_EQ(Global("first"), "true");
    EXPECT_EQ(Global("stun"), "17");
    EXPECT_EQ(Global("kind"), "low");
    EXPECT_EQ(Global("nohit"), "nil");
    // The hit is a local that is destroyed before the fixture, so the fighter must let go of it
    // while it still exists.
    parent->mCurrentHit = nullptr;
}

}  // namespace

#include "include_Z/Fighter/LuaBindingModesHost.h"

namespace {

// Records what scripts ask of the game modes; savestates are numbered blocks.
class ModesHost final : public LuaBindingModesHost {
public:
    const LuaBindingModesHost::Installation mInstalled{this};
    bool CreateSaveState(SaveStateBlock* out) override {
        // The blocks serve as addresses to recognise and are not written to. They are reused after
        // four states, so a pointer in freed identifies a state among the first four; beyond that,
        // tests can compare counts.
        out->block = &blocks[made++ % 4];
        out->length = 64;
        out->checksum = 0xC0DE;
        return true;
    }
    bool LoadSaveState(const SaveStateBlock& state) override {
        loaded.push_back(state.checksum);
        // Succeeds when the length comes back as handed out, so a state damaged on its way through
        // the script would fail to load.
        return state.length == 64;
    }
    void FreeSaveState(const SaveStateBlock& state) override { freed.push_back(state.block); }
    bool ReadReplayInputsFromFile(const std::string& path, int mode) override {
        replays.push_back(path + "@" + std::to_string(mode));
        return true;
    }
    // Starting a new set drops the previous prompts, as a script replaces its prompts as a whole;
    // inits keeps count of the sets started.
    void InitInputPrompts(const std::string& name) override {
        prompts.clear();
        inits.push_back(name);
    }
    void AddInputPrompt(const std::string& motion, int frame, const std::string& input,
                        const std::string& details) override {
        prompts.push_back(motion + "|" + std::to_string(frame) + "|" + input + "|" + details);
    }

    int blocks[4] = {};
    int made = 0;
    std::vector<uint32_t> loaded;
    std::vector<void*> freed;
    std::vector<std::string> replays;
    std::vector<std::string> inits;
    std::vector<std::string> prompts;
};

// No ModesHost is installed here. Savestates and replays then raise script errors, while
// setInputPrompts reports the same condition by returning false, so a script need not guard that
// call.
TEST_F(LuaBindingTest, ModesEntriesWithoutModesReportNotAvailable) {
    ASSERT_TRUE(
        Run("ok1, e1 = pcall(saveState); ok1 = tostring(ok1)\n"
            "ok2, e2 = pcall(loadReplay, 'replays/one.rpl'); ok2 = tostring(ok2)\n"
            "prompts = tostring(setInputPrompts({ { motion = 'F' } }))\n"));
    EXPECT_EQ(Global("ok1"), "false");
    EXPECT_NE(Global("e1").find("savestates are not available"), std::string::npos);
    EXPECT_EQ(Global("ok2"), "false");
    EXPECT_NE(Global("e2").find("replays are not available"), std::string::npos);
    EXPECT_EQ(Global("prompts"), "false");
}

TEST_F(LuaBindingTest, SaveStatesRestoreThroughTheModesAndAreFreedOnce) {
    ModesHost modes;
    ASSERT_TRUE(
        Run("s = saveState()\n"
            "restored = s()\n"
            "meta = tostring(getmetatable(s))\n"));
    // Calling the savestate object restores it, and the success arrives in Lua as the number 1; a
    // boolean would have read as "<nil>".
    EXPECT_EQ(Global("restored"), "1");
    EXPECT_EQ(modes.loaded, std::vector<uint32_t>{0xC0DE});
    // Scripts cannot reach the metatable to call its functions on forged objects or to attach
    // a finaliser.
    EXPECT_EQ(Global("meta"), "false");
    // The script still holds the state in a global, so nothing may be freed before the binding
    // closes and the object is collected.
    EXPECT_TRUE(modes.freed.empty());
    ai.Binding().Close();
    ASSERT_EQ(modes.freed.size(), 1u);
    EXPECT_EQ(modes.freed[0], &modes.blocks[0]);
}

// Savestates live outside the script's memory budget: a script holds a bounded number at once,
// passing it is a script error, and those it lets go of make room again.
TEST_F(LuaBindingTest, AScriptHoldsABoundedNumberOfSaveStates) {
    ModesHost modes;
    ASSERT_TRUE(
        Run("held = {}\n"
            "ok, e = pcall(function() for i = 1, 1000 do held[i] = saveState() end end)\n"
            "ok = tostring(ok); count = #held\n"
            "held = nil\n"
            "again = tostring(pcall(function() for i = 1, 10 do local s = saveState() end "
            "end))\n"));
    // The loop asks for 1000 states and stops at the 33rd request, leaving 32 in the table.
    // Dropping the table lets them be collected, so ten more requests succeed without the binding
    // being closed.
    EXPECT_EQ(Global("ok"), "false");
    EXPECT_NE(Global("e").find("holds at most 32 savestates"), std::string::npos) << Global("e");
    EXPECT_EQ(Global("count"), "32");
    EXPECT_EQ(Global("again"), "true");
    // 32 held and 10 made later. The refused request is not in the count, so the limit is checked
    // before the host is asked.
    EXPECT_EQ(modes.made, 42);
    ai.Binding().Close();
    // Each one made is freed once, none twice.
    EXPECT_EQ(modes.freed.size(), 42u);
}

// The texts a script hands the UI are bounded in length, in number a frame and (objectives) in
// number until the list is cleared; passing a bound is a script error and nothing reaches the UI.
TEST_F(LuaBindingTest, UiTextsAreBoundedAndPassingABoundIsAScriptError) {
    ObjectiveList list;
    // The last field counts the calls that arrive at the UI. A text that is too long does not
    // arrive at all, while 64 short ones in one frame stop after 32. The add and clearall pair
    // gives 64, since 32 texts are each followed by a clear, which is not counted as a text.
    const struct {
        const char* update;
        const char* error;
        size_t reached;
    } cases[] = {
        {"ui.add(('x'):rep(4 * 1024 * 1024))", "at most 1024 bytes", 0},
        {"ui.setdetails('KEY', ('x'):rep(2000))", "at most 1024 bytes", 0},
        {"ui.setinputdisplay(('x'):rep(2000))", "at most 1024 bytes", 0},
        {"setInputPrompts({ { details = ('x'):rep(2000) } })", "at most 1024 bytes", 0},
        {"for i = 1, 64 do ui.setdetails('KEY') end", "at most 32 texts a frame", 32},
        {"for i = 1, 64 do ui.add('KEY') ui.clearall() end", "at most 32 texts a frame", 64},
    };
    for (const auto& c : cases) {
        // A modes host has to be installed for setInputPrompts to get as far as its length check;
        // otherwise it would return false without an error.
        ModesHost modes;
        list.calls.clear();
        ASSERT_TRUE(Run(std::string("setUpdate(function() ok, e = pcall(function() ") + c.update +
                        " end) end)\n"))
            << c.update;
        ai.Binding().Update();
        EXPECT_NE(Global("e").find(c.error), std::string::npos) << c.update << Global("e");
        EXPECT_EQ(list.calls.size(), c.reached) << c.update;
        EXPECT_TRUE(modes.prompts.empty()) << c.update;
    }
    // The count starts again each frame; objectives are counted until the list is cleared.
    list.calls.clear();
    ASSERT_TRUE(
        Run("setUpdate(function() ok, e = pcall(function() for i = 1, 20 do ui.add('KEY') end "
            "end) end)\n"));
    // Four frames of 20 make 80 requests, below the 32 of a single frame but above the 64 of the
    // list: three frames add 60 and the fourth adds 4 before it fails. The text in e is therefore
    // from the fourth frame, as a frame that succeeds sets it to nil.
    for (int frame = 0; frame < 4; ++frame) {
        ai.Binding().Update();
    }
    EXPECT_EQ(list.calls.size(), 64u);
    EXPECT_NE(Global("e").find("at most 64 objectives until ui.clearall"), std::string::npos)
        << Global("e");
}

TEST_F(LuaBindingTest, ReplayPathsStayInsideTheGameFolders) {
    ModesHost modes;
    struct Case {
        const char* path;
        bool reaches;
    };
    // The drive path is unescaped twice, once by C++ and once by Lua, so the four backslashes
    // reach loadReplay as one.
    const Case cases[] = {
        {"replays/one.rpl", true}, {"../secret.rpl", false}, {"/etc/passwd", false},
        {"a/../../b", false},      {"C:\\\\x.rpl", false},   {"", false},
    };
    for (const Case& c : cases) {
        modes.replays.clear();
        ASSERT_TRUE(Run(std::string("ok = tostring(pcall(loadReplay, '") + c.path + "'))\n"))
            << c.path;
        EXPECT_EQ(Global("ok"), c.reaches ? "true" : "false") << c.path;
        // A replay that is let through arrives once, with its path unchanged and mode 1; a refused
        // one raises an error and the host hears nothing.
        const std::vector<std::string> expected =
            c.reaches ? std::vector<std::string>{std::string(c.path) + "@1"}
                      : std::vector<std::string>{};
        EXPECT_EQ(modes.replays, expected) << c.path;
    }
}

TEST_F(LuaBindingTest, InputPromptsTakeTheFieldsTheyUnderstand) {
    ModesHost modes;
    ASSERT_TRUE(
        Run("a = tostring(setInputPrompts({ { motion = 'D,DF,F', frame = 12, input = 'P', details "
            "= 'x' },\n"
            "                      { motion = 5, frame = 'soon' }, 'stray' }))\n"));
    EXPECT_EQ(Global("a"), "true");
    // A field of the wrong type counts as absent: the number 5 is not turned into a motion text,
    // and 'soon' leaves the frame at 0. An entry that is not a table still yields an empty prompt,
    // so the positions in the list are kept.
    EXPECT_EQ(modes.prompts, (std::vector<std::string>{"D,DF,F|12|P|x", "|0||", "|0||"}));
    ASSERT_TRUE(Run("b = tostring(setInputPrompts(7))\n"));
    EXPECT_EQ(Global("b"), "false");
    EXPECT_TRUE(modes.prompts.empty());
    // The call with 7 returned false but had already begun a new set, which is why the earlier
    // prompts are gone as well.
    EXPECT_EQ(modes.inits.size(), 2u);
}

}  // namespace

// Every way a script once reached files, processes or the interpreter's internals through the
// allowed libraries.
TEST_F(LuaBindingTest, NothingOutsideTheAllowListIsReachable) {
    const char* const probes[] = {
        "require('io')",
        "require('os').execute",
        "require('debug')",
        "package.loaded.io or package.loaded.debug or package.preload.io",
        "package.loadlib or package.seeall or module",
        "newproxy or load or dofile or loadfile",
        "os.setlocale or os.getenv or os.execute or os.exit",
        "getfenv(0)",
        "setfenv(0, {})",
        "getfenv(require)",
        "getfenv(2)",
        "collectgarbage('stop')",
    };
    // Each probe runs in its own pcall and adds one word, so one that raises an error does not
    // hide the rest. Both an error and nil count as shut; in a chain of alternatives, a single
    // reachable name is enough to read as OPEN.
    std::string script = "results = {}\n";
    for (const char* probe : probes) {
        script += std::string("do local ok, v = pcall(function() return ") + probe +
                  " end); results[#results + 1] = (ok and v ~= nil) and 'OPEN' or 'shut' end\n";
    }
    script +=
        "results = table.concat(results, ' ')\n"
        "count = type(collectgarbage('count'))\n"
        "f = function() end; setfenv(f, {x = 1}); own = getfenv(f).x\n";
    ASSERT_TRUE(Run(script));
    std::string expected;
    // Built from the number of probes, so a new entry in the list needs no change here.
    for (size_t i = 0; i < sizeof probes / sizeof probes[0]; ++i) {
        expected += i == 0 ? "shut" : " shut";
    }
    EXPECT_EQ(Global("results"), expected);
    // The same functions keep their harmless uses: collectgarbage still reports the memory count
    // although 'stop' is refused, and a script may still set and read the environment of a
    // function it created.
    EXPECT_EQ(Global("count"), "number");
    EXPECT_EQ(Global("own"), "1");
}

// Library calls whose C code once overflowed the machine stack or ran away now fail as script
// errors; ordinary uses still work.
TEST_F(LuaBindingTest, UnsafeLibraryCornersRaiseScriptErrors) {
    struct Case {
        const char* call;
        const char* error;
    };
    // The calls are wrapped in pcall, so each must come back as a catchable error with its reason.
    // The pattern of 5000 repeats is 10000 characters long, which is already past the limit.
    const Case cases[] = {
        {"string.gsub(string.rep('a', 200000), string.rep('a?', 200000), '')", "pattern too long"},
        {"string.find('x', string.rep('a?', 5000))", "pattern too long"},
        {"unpack({}, 0, 2^31 - 1)", "too many results"},
        {"unpack({}, -2^40, 0)", "out of bounds"},
        {"string.rep('ab', 2^31)", "too long"},
        {"('x'):rep(1e300)", "too long"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(std::string("ok, e = pcall(function() return ") + c.call +
                        " end); ok = tostring(ok)\n"))
            << c.call;
        EXPECT_EQ(Global("ok"), "false") << c.call;
        EXPECT_NE(Global("e").find(c.error), std::string::npos) << c.call << ": " << Global("e");
    }
    ASSERT_TRUE(
        Run("n = select('#', unpack({1, 2, 3}))\n"
            "r = ('ab'):rep(3) .. ('x'):rep(0)\n"
            "plain = tostring(string.find(string.rep('a?', 5000), 'a?', 1, true))\n"
            "g = string.gsub('hello world', '(%w+)', '<%1>')\n"));
    EXPECT_EQ(Global("n"), "3");
    EXPECT_EQ(Global("r"), "ababab");
    // The search text is as long as the pattern refused above, but the plain flag makes it an
    // ordinary text search, to which the pattern limit does not apply.
    EXPECT_EQ(Global("plain"), "1");
    EXPECT_EQ(Global("g"), "<hello> <world>");
}

// A script that never returns is stopped by the instruction budget, even when it catches the
// error; its update is dropped and the controller goes on.
TEST_F(LuaBindingTest, EndlessScriptsEndAsScriptErrors) {
    // The budget holds while a script is being loaded too, not just in its update function.
    EXPECT_FALSE(Run("while true do end"));
    ASSERT_TRUE(
        Run("calls = 0\n"
            "setUpdate(function()\n"
            "  calls = calls + 1\n"
            "  while true do pcall(function() while true do end end) end\n"
            "end)\n"));
    ai.Binding().Update();
    ai.Binding().Update();
    // The inner pcall catches the budget's error and the outer loop would go on, yet the update
    // ends. The second Update does not enter the function again, unlike after an ordinary error,
    // where it stays registered.
    EXPECT_EQ(Global("calls"), "1");
    ASSERT_TRUE(
        Run("calls = 0\n"
            "setUpdate(function() calls = calls + 1; for i = 1, 1000 do end end)\n"));
    for (int i = 0; i < 3; ++i) {
        ai.Binding().Update();
    }
    // A loop that finishes within the budget leaves the function registered, so three updates
    // count three calls.
    EXPECT_EQ(Global("calls"), "3");
    // xpcall's handler still handles ordinary errors; one that loops ends with the budget.
    ASSERT_TRUE(
        Run("ok, e = xpcall(function() error('x', 0) end, function(m) return 'handled ' .. m end)\n"
            "ok = tostring(ok)\n"
            "setUpdate(function() calls = (calls or 0) + 1\n"
            "  xpcall(error, function() while true do end end) end)\n"));
    EXPECT_EQ(Global("ok"), "false");
    EXPECT_EQ(Global("e"), "handled x");
    ai.Binding().Update();
    ai.Binding().Update();
    // The function starts from (calls or 0), and this script is a new run without the earlier
    // count of 3. It is entered once; the looping handler then uses up the budget and the function
    // is dropped.
    EXPECT_EQ(Global("calls"), "1");
}

// A script cannot take more than its memory budget or grow the input queue without end, and a
// C++ exception of a game function becomes a script error.
TEST_F(LuaBindingTest, MemoryAndQueueGrowthEndAsScriptErrors) {
    ASSERT_TRUE(
        Run("calls = 0\n"
            "setUpdate(function()\n"
            "  calls = calls + 1\n"
            "  local t = {}\n"
            "  for i = 1, 1e9 do t[i] = {i} end\n"
            "end)\n"));
    ai.Binding().Update();
    ai.Binding().Update();
    // Running out of memory drops the update function just as running out of instructions does, so
    // the second Update adds no call.
    EXPECT_EQ(Global("calls"), "1");

    ASSERT_TRUE(Run("ok, e = pcall(function() for i = 1, 1e9 do addInput(0) end end)\n"));
    EXPECT_NE(Global("e").find("input queue is full"), std::string::npos);
    // The queue keeps what was accepted before the refusal: it is exactly full, neither emptied
    // nor one over.
    EXPECT_EQ(ai.GetQueueSize(), AIController::kMaxQueuedInputs);

    lua_State* L = ai.Binding().GetState();
    // A C++ exception must not travel through Lua's C frames. Both functions are registered before
    // the guard call, since they have to be in the state for it to cover them.
    lua_register(L, "throwsBadAlloc", [](lua_State*) -> int { throw std::bad_alloc(); });
    lua_register(L, "throwsError", [](lua_State*) -> int { throw std::runtime_error("broken"); });
    luasandbox::GuardGameFunctions(L, nullptr, 0);
    // A result of 0 means the chunk itself did not fail: both exceptions were caught by pcall
    // inside it. Memory exhaustion gets a fixed message, while another exception keeps its own
    // text.
    ASSERT_EQ(luaL_dostring(L,
                            "a, ea = pcall(throwsBadAlloc)\n"
                            "b, eb = pcall(throwsError)\n"),
              0);
    EXPECT_NE(Global("ea").find("out of memory"), std::string::npos);
    EXPECT_NE(Global("eb").find("broken"), std::string::npos);
}

TEST_F(LuaBindingTest, AFailureThatRepeatsIsLoggedOnceThenCounted) {
    const RunLogLock sharedLog;
    const std::string log = GamePaths::GetLogFilePath();
    // The run log is a file shared with other tests, so the old one is removed under the lock
    // before logging starts.
    std::remove(log.c_str());
    EnableZOutputLogToFile(true);
    ASSERT_TRUE(
        Run("n = 0\nsetUpdate(function() n = n + 1; if n <= 4000 then error('boom') end end)\n"));
    // The first 4000 updates fail in the same way and the last one succeeds. The binding is not
    // closed here, so the count of 1 logged and 3999 repeated must reach the log by the time
    // logging is turned off.
    for (int i = 0; i < 4001; ++i) {
        ai.Binding().Update();
    }
    EnableZOutputLogToFile(false);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    size_t failures = 0;
    for (size_t at = all.find("Failed update function"); at != std::string::npos;
         at = all.find("Failed update function", at + 1)) {
        ++failures;
    }
    EXPECT_EQ(failures, 1u);
    EXPECT_NE(all.find("The same failure repeated 3999 more times"), std::string::npos) << all;
}

namespace {

// The run log written while `work` runs.
template <class Work>
std::string LogWhile(Work work) {
    const RunLogLock sharedLog;
    const std::string log = GamePaths::GetLogFilePath();
    std::remove(log.c_str());
    EnableZOutputLogToFile(true);
    // A fatal assertion inside the callable leaves just the callable, so logging is still turned
    // off and the log is still read.
    work();
    EnableZOutputLogToFile(false);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t Occurrences(const std::string& all, const std::string& part) {
    size_t n = 0;
    for (size_t at = all.find(part); at != std::string::npos; at = all.find(part, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

// Every way a script can fail to load leaves one line in the trace that names it.
TEST_F(LuaBindingTest, AScriptThatFailsToLoadLeavesALine) {
    // Covers compiling, running, precompiled input and the instruction budget. Each line must
    // appear exactly once, so a failure is not reported again by an outer step of the load.
    const struct {
        std::string script;
        const char* line;
    } cases[] = {
        {"syntax error here", "Script test.lua did not compile: "},
        {"error('at load time')",
         "Script test.lua failed while loading: [string \"test.lua\"]:1: at load time"},
        {std::string("\x1bLua") + "QQQQ", "Script test.lua is precompiled"},
        {"while true do end", "Script test.lua ran out of its instruction budget"},
    };
    for (const auto& c : cases) {
        const std::string log = LogWhile([&] { EXPECT_FALSE(Run(c.script)); });
        EXPECT_EQ(Occurrences(log, c.line), 1u) << c.script << "\n" << log;
    }
    // Run would create the file it loads, so the missing script has to be parsed by hand.
    const std::string missing = LogWhile([&] {
        ai.Init(nullptr);
        ai.ParseLuaFile("nowhere.lua");
    });
    EXPECT_NE(missing.find("Script nowhere.lua was not found"), std::string::npos) << missing;
}

// A failure whose text changes every frame is logged once per place it is raised; causes past
// the cap are only counted, and the count reaches the trace in one line.
TEST_F(LuaBindingTest, FailuresWhoseTextChangesEveryFrameDoNotFloodTheTrace) {
    std::string log = LogWhile([&] {
        ASSERT_TRUE(Run("n = 0\nsetUpdate(function() n = n + 1; error('boom ' .. n) end)\n"));
        for (int i = 0; i < 4000; ++i) {
            ai.Binding().Update();
        }
        // Closing writes out the count still being held. The last update failed too, so no later
        // success could have prompted the line.
        ai.Binding().Close();
    });
    EXPECT_EQ(Occurrences(log, "Failed update function"), 1u);
    EXPECT_NE(log.find("The same failure repeated 3999 more times"), std::string::npos) << log;

    // Without a position every text is its own cause: a few are logged, the rest counted.
    log = LogWhile([&] {
        // Level 0 leaves the position out of the error, and only even values of n fail: 4000
        // updates give 2000 distinct texts. The successful updates between them must not reset the
        // tally, or more than kMaxCauses would be logged.
        ASSERT_TRUE(
            Run("n = 0\nsetUpdate(function() n = n + 1\n"
                "  if n % 2 == 0 then error('text ' .. n, 0) end end)\n"));
        for (int i = 0; i < 4000; ++i) {
            ai.Binding().Update();
        }
        ai.Binding().Close();
    });
    EXPECT_EQ(Occurrences(log, "Failed update function"), luasandbox::RepeatedFailures::kMaxCauses);
    EXPECT_NE(log.find(std::to_string(2000 - luasandbox::RepeatedFailures::kMaxCauses) +
                       " more failures of the script were counted and not logged"),
              std::string::npos)
        << log;
    // Bounds the whole trace and not just the counted lines; 2000 separately logged failures would
    // go far beyond it.
    EXPECT_LT(log.size(), 8000u);
}
