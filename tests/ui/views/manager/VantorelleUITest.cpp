// The UI manager's stack, view table, messages and overlay requests, driven with fake screen
// handlers that write what happens to them into one journal.
#include "ui/views/manager/VantorelleUI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "system/LogManager.h"
#include "system/ShellDataHooks.h"
#include "tests/common/RefusalCapture.h"
#include "tests/common/TempDir.h"
#include "tests/morvane/TestPackage.h"
#include "tests/system/WorkingDirectory.h"
#include "tests/ui/runtime/SceneFixture.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/manager/UIHandler.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIViewTable.h"

namespace {

using Journal = std::vector<std::string>;

// Drives the UI manager through its requests and frame updates and compares the exact order of
// what its screens experience. The fixture's view table builds fake handlers, and each one writes
// its initialisation, updates, messages, shutdown and destruction into a journal shared with the
// fixture. Many requests only take effect in the next Update, so a test makes the request, runs a
// frame and then takes the journal. Tests that need scenes serve small scene files from memory,
// and loading or releasing those goes through the manager as well.
class FakeHandler final : public UIHandler {
public:
    FakeHandler(const UIScreenContext& context, const std::string& name, Journal* journal,
                Dodov::View* view = nullptr)
        : UIHandler(context, view), mJournal(journal) {
        // Handlers without a view need their name set here. A view-bound one is built with an
        // empty name and gets its view's name in the base Init.
        mName = name;
    }
    // Written on destruction, so the journal shows that a removed screen is first shut down and
    // then deleted. The journal must therefore outlive every handler.
    ~FakeHandler() override { mJournal->push_back("~" + mName); }

    void Update(ZInput*) override { mJournal->push_back("update " + mName); }
    // The base runs first because it may set the name: a handler built with an empty name for the
    // view "Main" must write "init Main".
    void Init() override {
        UIHandler::Init();
        mJournal->push_back("init " + mName);
    }
    void Deinit() override {
        UIHandler::Deinit();
        mJournal->push_back("deinit " + mName);
    }
    // Writes one line with the handler's name, the message id and a readable form of the data, for
    // example "msg A 5 reset". A message without data ends in " -"; one with data of an id not
    // handled here shows just the id, as in "msg A 34". Each branch reads the type its id carries,
    // since asking for another type would give null and the dereference would fail.
    void PassMsg(UIMessage message) override {
        std::string line = "msg " + mName + " " + std::to_string(message.id);
        if (message.data == nullptr) {
            line += " -";
        } else if (message.id == UIMSG_RETURNED_TO_VIEW || message.id == UIMSG_COMMAND) {
            line += " " + *UIMessageData<std::string>(message);
        } else if (message.id == UIMSG_BANNER) {
            const UIMessagePair* pair = UIMessageData<UIMessagePair>(message);
            line += " " + pair->name + "=" + pair->text;
        } else if (message.id == UIMSG_TIMER) {
            const UITimerMessage* timer = UIMessageData<UITimerMessage>(message);
            line += " " + timer->name + "=" + std::to_string(timer->value);
        } else if (message.id == UIMSG_OBJECTIVE_SHOW_DETAILS ||
                   message.id == UIMSG_OBJECTIVE_SHOW_EXPLANATION) {
            line += *UIMessageData<bool>(message) ? " true" : " false";
        }
        mJournal->push_back(line);
    }

private:
    Journal* mJournal;
};

class VantorelleUITest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"Global", "A", "B", "C", "D"}) {
            const std::string own = name;
            // The name is copied into the factory because it runs long after this loop has ended,
            // whenever a test adds the view.
            mTable.Register(
                own, UIViewTable::Row{[this, own](const UIScreenContext& context, Dodov::View*) {
                                          return std::make_unique<FakeHandler>(context, own,
                                                                               &mJournal);
                                      },
                                      false, false});
        }
        // The factory reads the flag through its pointer without a check, so it relies on
        // AddDialog passing one. The journal shows it as "line" for true and "ok" for false.
        mTable.RegisterParameterised(
            "Dialog", UIViewTable::ParamRow{
                          [this](const UIScreenContext& context, Dodov::View*,
                                 const std::string& menuFile, const bool* line) {
                              mJournal.push_back("dialog " + menuFile + (*line ? " line" : " ok"));
                              return std::make_unique<FakeHandler>(context, "Dialog", &mJournal);
                          },
                          false, false});
        // The manager keeps using this very table: rows that a test registers later are found too.
        mUI.SetViewTable(&mTable);
    }
    // Removes the screens while the journal they write to on destruction is certain to be alive.
    void TearDown() override { mUI.DeinitViews(); }

    // Stacks the views from the bottom up, so the last name is the top screen, and drops the lines
    // this wrote so that a test sees only what follows.
    void Push(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            mUI.AddView(name);
        }
        mJournal.clear();
    }
    // The journal's lines since the last call.
    Journal Take() {
        Journal lines;
        lines.swap(mJournal);
        return lines;
    }

    Journal mJournal;
    Dodov::View* mBound = nullptr;
    UIViewTable mTable;
    // Declared last, so it is destroyed first, before the table and the journal it and its
    // handlers depend on.
    VantorelleUI mUI;
};

TEST_F(VantorelleUITest, ScheduledRemovalsAddUpAndTheLastReinitFlagWins) {
    Push({"Global", "A", "B", "C", "D"});
    // The two counts add up to three, which takes D, C and B off the stack. The false of the
    // second call replaces the true of the first, so A is not initialised again.
    mUI.ScheduleRemoveView(2, true);
    mUI.ScheduleRemoveView(1, false);
    mUI.Update(nullptr, true);
    // Three popped from the top, no re-init of the new top, which learns the third name; no
    // handler is updated in a frame that removes.
    EXPECT_EQ(Take(),
              (Journal{"deinit D", "~D", "deinit C", "~C", "deinit B", "~B", "msg A 15 B"}));
    EXPECT_EQ(mUI.GetAllUIHandlerNames(), "Global A ");

    // An ordinary frame updates the top screen and then Global; screens between them are not
    // updated.
    mUI.Update(nullptr, true);
    EXPECT_EQ(Take(), (Journal{"update A", "update Global"}));
}

TEST_F(VantorelleUITest, RemovingMoreThanTheStackHoldsLeavesNoCountForLaterScreens) {
    Push({"A", "B"});
    // Only two of the five can be removed. If the remaining three were kept as a pending count,
    // the next frame would remove C as soon as it was added.
    mUI.ScheduleRemoveView(5, false);
    mUI.Update(nullptr, true);
    EXPECT_EQ(mUI.NumHandlers(), 0u);
    Take();
    Push({"C"});
    mUI.Update(nullptr, true);
    EXPECT_EQ(Take(), (Journal{"update C"}));
    EXPECT_EQ(mUI.GetAllUIHandlerNames(), "C ");
}

TEST_F(VantorelleUITest, ViewsScheduledTogetherAreCreatedLastFirst) {
    Push({"Global"});
    mUI.ScheduleAddView("A");
    mUI.ScheduleAddView("B");
    mUI.Update(nullptr, true);
    // B is created first and ends up below A, so the screen scheduled first becomes the top one.
    EXPECT_EQ(Take(), (Journal{"init B", "init A"}));
    EXPECT_EQ(mUI.GetAllUIHandlerNames(), "Global B A ");
}

TEST_F(VantorelleUITest, ASecondDialogIsRefusedAndLogged) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    // Logging is switched on only after the change of directory, so that the log file is written
    // into the temporary directory, where the test reads it.
    gLogManager.SetEnabled(true);
    Push({"Global"});
    mUI.AddDialog("first.ini", false);
    // The refusal comes before the factory is called: the journal below has no line for
    // second.ini.
    mUI.AddDialog("second.ini", true);
    gLogManager.SetEnabled(false);
    EXPECT_EQ(mUI.GetAllUIHandlerNames(), "Global Dialog ");
    // Pushed, then initialised.
    EXPECT_EQ(Take(), (Journal{"dialog first.ini ok", "init Dialog"}));
    EXPECT_NE(
        dir.read("vantorelle.log").find("TRIED TO ADD DIALOG WHILE DIALOG WAS UP: second.ini"),
        std::string::npos);
}

TEST_F(VantorelleUITest, AnUnknownViewNameCreatesNothingAndIsLoggedOnce) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    ASSERT_TRUE(cwd.Changed());
    gLogManager.SetEnabled(true);
    Push({"Global"});
    mUI.AddView("Nowhere");
    mUI.AddView("Nowhere");
    // The form with parameters refuses an unknown name in the same way. The log is limited per
    // name, so this name gets a line of its own although "Nowhere" was already reported.
    mUI.AddView("Movelist", "list", false);
    gLogManager.SetEnabled(false);
    EXPECT_EQ(mUI.GetAllUIHandlerNames(), "Global ");
    EXPECT_EQ(Take(), Journal{});
    const std::string log = dir.read("vantorelle.log");
    const std::string line = "no screen is registered for view \"Nowhere\"";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching again from just behind the first hit finds any second line about the same view.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    EXPECT_NE(log.find("no screen is registered for view \"Movelist\""), std::string::npos);
}

TEST_F(VantorelleUITest, LookupsByOwnName) {
    Push({"Global", "A", "B", "A"});
    struct Case {
        const char* name;
        int fromTop;
        bool inStack;
    };
    // From the top the stack reads A, B, A, Global, which gives the distances 0, 1 and 3; a
    // missing name gives -1. The distance for "A" belongs to the upper one, while GetActiveView
    // below returns the lower one at index 1.
    const Case cases[] = {{"A", 0, true}, {"B", 1, true}, {"Global", 3, true}, {"Z", -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(mUI.NumHandlersFromTopToTarget(c.name), c.fromTop) << c.name;
        EXPECT_EQ(mUI.IsHandlerInStack(c.name), c.inStack) << c.name;
    }
    // The first match from the bottom.
    EXPECT_EQ(mUI.GetActiveView("A"), mUI.GetHandler(1));
}

TEST_F(VantorelleUITest, MessagesByNameAndDeferredCopiesOfTheirData) {
    Push({"Global", "A", "B", "A"});
    const std::string word = "reset";
    // Two handlers are called "A". The two calls differ only in their last argument, and together
    // they deliver three messages: one call reaches both handlers, the other a single one.
    mUI.SendMsgToView("A", MakeUIMessage<UIMSG_COMMAND>(word), false);
    mUI.SendMsgToView("A", MakeUIMessage<UIMSG_COMMAND>(word), true);
    EXPECT_EQ(Take(), (Journal{"msg A 5 reset", "msg A 5 reset", "msg A 5 reset"}));
    EXPECT_EQ(mUI.GetHandler(1), mUI.GetActiveView("A"));

    {
        // The sender's text is gone before the next frame delivers it.
        std::string temporary = "start";
        mUI.DeferredMsgToView<UIMSG_COMMAND>("B", temporary, true);
        temporary = "overwritten";
    }
    EXPECT_EQ(Take(), Journal{});
    // With false as its second argument, Update still delivers what is waiting but updates no
    // handler, so the journal holds the message alone.
    mUI.Update(nullptr, false);
    EXPECT_EQ(Take(), (Journal{"msg B 5 start"}));
    // A deferred message is delivered once; the next frame has nothing left to send.
    mUI.Update(nullptr, false);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(VantorelleUITest, ABannerRequestedEveryFrameIsQueuedOnce) {
    Push({"Global", "A"});
    for (int frame = 0; frame < 4; ++frame) {
        // Asking again with the same text while the banner is up must neither lengthen the queue
        // nor send the message again: four frames give one line in the journal.
        mUI.ShowStayBanner("WAITING_FOR_OPPONENT", false, true);
        EXPECT_LE(mUI.NumQueuedOverlayRequests(), 1u);
        mUI.Update(nullptr, false);
    }
    EXPECT_EQ(Take(), (Journal{"msg Global 47 StayBanner1=WAITING_FOR_OPPONENT"}));
    EXPECT_TRUE(mUI.DrawGlobalOnly());

    // A hide right after a show: the show is handed over at once, the hide at the next frame.
    mUI.ShowStayBannerAndTimer("OTHER", 240, false, true);
    mUI.HideStayBannerAndTimer();
    EXPECT_EQ(Take(),
              (Journal{"msg Global 47 StayBanner1=OTHER", "msg Global 46 TimerCharSelect=240"}));
    // Hiding uses the same two messages as showing, with an empty banner text and a timer value of
    // 0. Until this frame delivers them, the handlers still hold the shown banner and timer.
    mUI.Update(nullptr, false);
    EXPECT_EQ(Take(), (Journal{"msg Global 47 StayBanner1=", "msg Global 46 TimerCharSelect=0"}));
    EXPECT_FALSE(mUI.IsBannerActive());
    EXPECT_FALSE(mUI.DrawGlobalOnly());
}

TEST_F(VantorelleUITest, ExplanationShownHidesTheDetails) {
    Push({"Global", "A"});
    // Both messages go to the top screen; Global receives neither.
    mUI.Objective_ShowExplanation(true);
    EXPECT_EQ(Take(), (Journal{"msg A 32 true", "msg A 27 false"}));
}

// Answers only the question of the scene state and leaves everything else to the base, so a test
// can put the manager into any state without a real game.
class SceneInState final : public UISceneQueries {
public:
    explicit SceneInState(int state) : mState(state) {}
    int SceneState() const override { return mState; }

private:
    int mState;
};

TEST_F(VantorelleUITest, AnUnspoolRequestFollowsTheSceneState) {
    struct Case {
        int state;
        const char* stackAfter;
        Journal journal;
        bool idleAfter;
    };
    // With the target A, the main menu removes C and B, initialises A and tells it that B was the
    // last to go. Unlike a frame with scheduled removals, this one also updates the handlers. In
    // the other two states the stack stays as it is and the frame runs as usual.
    const Case cases[] = {
        // The main menu pops back to the target, re-initialises it and tells it who left.
        {UISceneQueries::SCENE_MAIN_MENU,
         "Global A ",
         {"deinit C", "~C", "deinit B", "~B", "init A", "msg A 15 B", "update A", "update Global"},
         false},
        // A fight holds the request; the splash screen drops it.
        {UISceneQueries::SCENE_FIGHT, "Global A B C ", {"update C", "update Global"}, false},
        {UISceneQueries::SCENE_SPLASH, "Global A B C ", {"update C", "update Global"}, false},
    };
    for (const Case& c : cases) {
        SceneInState scene(c.state);
        mUI.SetSceneQueries(&scene);
        // Clears the stack left by the previous case. It comes before Push, which then drops the
        // journal lines this writes.
        mUI.DeinitViews();
        Push({"Global", "A", "B", "C"});
        mUI.SetUnspool("A");
        mUI.Update(nullptr, true);
        EXPECT_EQ(mUI.GetAllUIHandlerNames(), c.stackAfter) << c.state;
        EXPECT_EQ(Take(), c.journal) << c.state;
        EXPECT_EQ(mUI.IsUnspoolIdle(), c.idleAfter) << c.state;
        // Once no request is present any more, the next frame makes the unspool idle again.
        mUI.SetUnspool("");
        mUI.Update(nullptr, true);
        EXPECT_TRUE(mUI.IsUnspoolIdle()) << c.state;
        Take();
        // The scene object lives for one pass of the loop only, so the manager must let go of it
        // before it is destroyed.
        mUI.SetSceneQueries(nullptr);
    }
}

// Serves one UI scene file built with the scene builder.
class SceneFiles final : public ShellDataHooks {
public:
    SceneFiles() {
        const std::vector<uint8_t> bytes = uitest::Build(
            R"({"id": 7, "views": [{"name": "Main", "size": [1280, 720], "controls": []}]})");
        mMain.assign(bytes.begin(), bytes.end());
        const std::vector<uint8_t> cut = uitest::Build(
            R"({"id": 8, "views": [{"name": "CutsceneGeneral2013", "size": [1280, 720]}]})");
        mCutscene.assign(cut.begin(), cut.end());
        // A real scene cut off half way: its views and controls run past the file's end.
        mBroken = mMain.substr(0, mMain.size() / 2);
    }
    // The installation member holds a pointer to this object, so a copy would carry one that
    // refers to the original.
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;
    // Receives the full path the manager builds from a scene's short name: "Main.gbs" is asked for
    // as "temp/UI/Win/Main.gbs". An unknown path gets an empty pointer, which makes the load fail.
    boost::shared_ptr<mv::input_file> BindFile(const std::string& gamePath) override {
        if (gamePath == "temp/UI/Win/Cutscene.gbs") {
            return MemoryFile(mCutscene);
        }
        if (gamePath == "temp/UI/Win/Broken.gbs") {
            return MemoryFile(mBroken);
        }
        return gamePath == "temp/UI/Win/Main.gbs" ? MemoryFile(mMain)
                                                  : boost::shared_ptr<mv::input_file>();
    }

private:
    std::string mMain;
    std::string mCutscene;
    std::string mBroken;
    // Declared after the file contents, so it is taken down before they are destroyed and no
    // lookup can reach freed text.
    ShellDataHooks::Installation mInstallation{this};
};

TEST_F(VantorelleUITest, SceneReferencesCountAndNeverGoBelowZero) {
    SceneFiles files;
    Push({"Global", "A"});
    EXPECT_FALSE(mUI.AddScene("Missing.gbs", nullptr));
    // A failed load keeps no entry.
    EXPECT_TRUE(mUI.GetSceneList().empty());

    Dodov::Scene* scene = nullptr;
    // The result tells whether the scene was already loaded, not whether the call worked: a
    // successful first load returns false and hands out the scene, and a second call returns true.
    EXPECT_FALSE(mUI.AddScene("Main.gbs", &scene));
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Take(), (Journal{"msg A 34"}));
    EXPECT_TRUE(mUI.AddScene("Main.gbs", nullptr));
    EXPECT_EQ(mUI.GetSceneList().at(0).refCount, 2);
    Take();

    // Two references are released three times: the count goes from 2 to 1 to 0 and stays there. A
    // negative count would swallow the next reference.
    for (int i = 0; i < 3; ++i) {
        mUI.ReleaseScene("Main.gbs");
    }
    EXPECT_EQ(mUI.GetSceneList().at(0).refCount, 0);
    // Referenced again before the next frame: it stays loaded.
    EXPECT_TRUE(mUI.AddScene("Main.gbs", nullptr));
    mUI.Update(nullptr, true);
    EXPECT_EQ(mUI.GetActiveScene("Main.gbs"), scene);
    EXPECT_EQ(mUI.GetSceneList().at(0).refCount, 1);

    // Reaching 0 does not unload the scene at once; the next frame does, which is why the
    // reference taken again above could save it.
    mUI.ReleaseScene("Main.gbs");
    mUI.Update(nullptr, true);
    EXPECT_TRUE(mUI.GetSceneList().empty());
    EXPECT_EQ(mUI.GetActiveScene("Main.gbs"), nullptr);
}

TEST_F(VantorelleUITest, AMalformedSceneFileIsRefusedIntoTheRunLogOnce) {
    SceneFiles files;
    const RefusalCapture refusals;
    Push({"Global", "A"});
    for (int i = 0; i < 3; ++i) {
        Dodov::Scene* scene = nullptr;
        // A good first load returns false as well, so the null scene and the empty list are what
        // prove the failure.
        EXPECT_FALSE(mUI.AddScene("Broken.gbs", &scene)) << i;
        EXPECT_EQ(scene, nullptr) << i;
        EXPECT_TRUE(mUI.GetSceneList().empty()) << i;
    }
    // One line names the cause and the file; the later tries are only counted.
    EXPECT_EQ(refusals.LineCount(), 1u) << refusals.Text();
    EXPECT_NE(refusals.Text().find("refused: a UI scene that cannot be loaded: Broken.gbs"),
              std::string::npos)
        << refusals.Text();
    EXPECT_EQ(theRefusalLog.Count("a UI scene that cannot be loaded"), 3u);
    // A good scene still loads beside it.
    EXPECT_FALSE(mUI.AddScene("Main.gbs", nullptr));
    EXPECT_NE(mUI.GetActiveScene("Main.gbs"), nullptr);
    EXPECT_EQ(refusals.LineCount(), 1u);
}

TEST_F(VantorelleUITest, ViewBoundRowsNeedTheirViewInTheLastScene) {
    SceneFiles files;
    mTable.Register("Main",
                    UIViewTable::Row{[this](const UIScreenContext& context, Dodov::View* view) {
                                         // The factory must not be called at all when the view is
                                         // missing, so a null view here means the manager skipped
                                         // its check.
                                         EXPECT_NE(view, nullptr);
                                         auto handler = std::make_unique<FakeHandler>(
                                             context, "", &mJournal, view);
                                         mBound = view;
                                         return handler;
                                     },
                                     true, true});
    Push({"Global"});
    // No scene loaded: nothing is created.
    mUI.AddView("Main");
    EXPECT_EQ(mUI.NumHandlers(), 1u);
    mUI.AddScene("Main.gbs", nullptr);
    // Drops the line Global wrote when it was told about the loaded scene.
    Take();
    mUI.AddView("Main");
    ASSERT_EQ(mUI.NumHandlers(), 2u);
    EXPECT_EQ(mUI.GetHandler(1)->GetView(), mBound);
    // Initialised before the push, it takes its view's name.
    EXPECT_EQ(Take(), (Journal{"init Main"}));
    EXPECT_EQ(mUI.GetActiveView("Main"), mUI.GetHandler(1));
    // The handler points to a view inside the scene, so it has to go before the scene is released
    // and unloaded by the next frame.
    mUI.DeinitViews();
    mUI.ReleaseScene("Main.gbs");
    mUI.Update(nullptr, true);
}

TEST_F(VantorelleUITest, TheNextSceneLoadsWithItsCutsceneScreen) {
    SceneFiles files;
    std::string played;
    mTable.RegisterParameterised(
        "CutsceneGeneral2013",
        UIViewTable::ParamRow{[this, &played](const UIScreenContext& context, Dodov::View* view,
                                              const std::string& cutscene, const bool*) {
                                  played = cutscene;
                                  return std::make_unique<FakeHandler>(context, "", &mJournal,
                                                                       view);
                              },
                              true, true});
    Push({"Global"});
    // Only records the request. The next frame loads the scene, activates the view and hands
    // "intro" to the view's factory.
    mUI.SetNextScene("Cutscene.gbs", "CutsceneGeneral2013", "intro");
    mUI.Update(nullptr, false);
    EXPECT_EQ(played, "intro");
    EXPECT_EQ(mUI.GetAllUIHandlerNames(), "Global CutsceneGeneral2013 ");
    // The new screen learns its scene loaded; the view is active.
    Dodov::Scene* scene = mUI.GetActiveScene("Cutscene.gbs");
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->GetActiveView("CutsceneGeneral2013"), nullptr);
    // The screen is initialised before the notice about its scene arrives, so it can already rely
    // on its own set-up when message 34 comes.
    EXPECT_EQ(Take(), (Journal{"init CutsceneGeneral2013", "msg CutsceneGeneral2013 34"}));
    mUI.DeinitViews();
}

}  // namespace

// A screen that loads its scene through the handler base and notes when it is ready.
class LoadingHandler final : public UIHandler {
public:
    LoadingHandler(const UIScreenContext& context, std::string view, Journal* journal)
        : UIHandler(context, nullptr), mWanted(std::move(view)), mJournal(journal) {
        mName = "Loader";
    }
    // Starts the load instead of calling the base Init. The ready callback can run inside this
    // call, so whatever it uses must be set in the constructor.
    void Init() override { LoadScene("Main.gbs", mWanted); }
    // Records whatever the base lets through. The scene notice that completes a pending load is
    // handled there and must not appear here.
    void PassMsg(UIMessage message) override {
        mJournal->push_back("msg Loader " + std::to_string(message.id));
    }
    bool Pending() const { return IsSceneLoadPending(); }

private:
    void OnSceneReady(Dodov::Scene& scene, Dodov::View& view) override {
        mJournal->push_back(std::string("ready ") + view.GetName() + " " +
                            std::to_string(scene.GetNumViews()));
    }

    std::string mWanted;
    Journal* mJournal;
};

TEST_F(VantorelleUITest, LoadSceneCallsTheReadyCallbackOnceWithTheView) {
    SceneFiles files;
    LoadingHandler* loader = nullptr;
    std::string wanted = "Main";
    // The factory refers to the test's own variables, so changing the wanted view affects the next
    // screen built. The row stays in the table after the test body ends and must not be used from
    // then on.
    mTable.Register("Loader", UIViewTable::Row{[&](const UIScreenContext& context, Dodov::View*) {
                                                   auto handler = std::make_unique<LoadingHandler>(
                                                       context, wanted, &mJournal);
                                                   // A plain pointer to a screen the manager owns. It
                                                   // dangles once that screen is removed and is valid
                                                   // again only after the next AddView has run this
                                                   // factory.
                                                   loader = handler.get();
                                                   return handler;
                                               },
                                               false, false});
    Push({"Global"});
    // Loaded by the screen's own Init: ready once, and the notice does not reach PassMsg.
    mUI.AddView("Loader");
    EXPECT_EQ(Take(), (Journal{"ready Main 1"}));
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->Pending());
    // Already loaded: the manager announces it inside AddScene too, still one call.
    mUI.ScheduleRemoveView(1, false);
    mUI.Update(nullptr, true);
    Take();
    mUI.AddView("Loader");
    // The 1 is the number of views in the scene; a second line would mean that the announcement
    // and the load itself had both called back.
    EXPECT_EQ(Take(), (Journal{"ready Main 1"}));
    // A view the scene lacks: nothing is ready and the load stays pending; other messages still
    // reach the screen.
    mUI.ScheduleRemoveView(1, false);
    mUI.Update(nullptr, true);
    Take();
    wanted = "Elsewhere";
    mUI.AddView("Loader");
    EXPECT_TRUE(loader->Pending());
    mUI.SendMsgToView("Loader", MakeUIMessage<UIMSG_CLOSE_MENU>(), true);
    EXPECT_EQ(Take(), (Journal{"msg Loader 56"}));
    // Three screens in turn asked for this scene, hence three releases. The count stops at zero,
    // so one too many does no harm.
    mUI.ReleaseScene("Main.gbs");
    mUI.ReleaseScene("Main.gbs");
    mUI.ReleaseScene("Main.gbs");
}
