/*
 * Plays one cutscene from loading to exit. Init reads the script and builds the player, but
 * playback waits for two later events: the dialogue view's activation, which asks for the script's
 * own scene, and the scene-loaded message, which binds that scene's view. From then on Update
 * feeds both players' buttons to the player, and animation ends and view messages are forwarded to
 * it. The end marks the story node done where there is one and schedules the view's removal;
 * Deinit then detaches the script view, picks the next state and gives the scenes back.
 */
#include "ui/views/UICutsceneTestHandler2013.h"

#include <cstdint>
#include <memory>
#include <string>

#include "include_Z/Controls/Controller.h"
#include "include_Z/Modes/StoryAssets.h"
#include "include_Z/Modes/StoryModeHelper.h"
#include "include_Z/Modes/StoryProgress.h"
#include "include_Z/Sound/SoundEffect.h"
#include "system/InputManager.h"
#include "system/LineByLineReader.h"
#include "system/OptionsContainer.h"
#include "system/SaveData.h"
#include "system/ShellSceneHooks.h"
#include "system/ZOutput.h"
#include "ui/runtime/Label.h"
#include "ui/runtime/MessageArgs.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/View.h"
#include "ui/views/CutscenePlayer.h"
#include "ui/views/CutsceneViews.h"
#include "ui/views/ScreenShell.h"
#include "ui/views/manager/MenuQueries.h"
#include "ui/views/manager/OptionsQueries.h"
#include "ui/views/manager/TocQueries.h"
#include "ui/views/manager/UIMessageData.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/VantorelleUI.h"

namespace {

constexpr const char* kCommonScene = "CutsceneCommon.gbs";
constexpr const char* kDialogueView = "CutsceneGeneral2013";
constexpr int kEscapeKey = 27;
const char* const kLabels[] = {"DialogueLabel",     "LeftHeaderLabel",     "RightHeaderLabel",
                               "CineDialogueLabel", "CineLeftHeaderLabel", "CineRightHeaderLabel"};

// One player's advance and skip buttons this frame, from the first key and pad input pressed.
CutscenePlayer::PlayerInput ReadPlayer(const InputManager* input, int player) {
    using Map = Controller::map_struct;
    // Without an input manager the default-made value goes back unchanged, so Update can pass on
    // whatever the shell returns.
    CutscenePlayer::PlayerInput out;
    if (input == nullptr) {
        return out;
    }
    static const Map::ButtonEnum kAttacks[] = {Map::LightPunch, Map::MediumPunch, Map::HardPunch,
                                               Map::LightKick,  Map::MediumKick,  Map::HardKick};
    // The key layout is found through the player's key number, the pad map directly by player
    // index. Either may be null, and each use below checks for that.
    const Map* keys = Controller::GetKeyboardLayout(Controller::GetKeyNum(player));
    const Map* pads = Controller::GetPadMap(player);
    // The key lookup takes no player, so both players' calls see the same key and only the layout
    // tells whose it is. The pad lookup is made per player.
    const int key = Controller::GetFirstKeyButtonPressed(input);
    const int pad = Controller::GetFirstMappablePadButtonPressed(input, player);
    int keyCodes[6] = {};
    int padCodes[6] = {-1, -1, -1, -1, -1, -1};
    // Both arrays follow the order of kAttacks: if a layout gives MediumPunch code 50, keyCodes[1]
    // becomes 50. A missing pad map leaves -1 in all six pad entries, while a missing key layout
    // is passed on as a null pointer instead of its array.
    for (int i = 0; i < 6; ++i) {
        keyCodes[i] = keys != nullptr ? keys->ButtonFor(kAttacks[i]).code : -1;
        padCodes[i] = pads != nullptr ? pads->ButtonFor(kAttacks[i]).code : -1;
    }
    out.confirm =
        CutscenePlayer::IsConfirm(key, pad, keys != nullptr ? keyCodes : nullptr, padCodes);
    // Escape belongs to no player's map: it skips for either.
    out.skip = (keys != nullptr && key == keys->ButtonFor(Map::Start).code) ||
               (pads != nullptr && pad == pads->ButtonFor(Map::Start).code) ||
               input->GetRawKeyWasPressed(kEscapeKey);
    return out;
}

}  // namespace

// Leaves mScriptName empty, which Init takes as the sign to play the story's current node.
UICutsceneTestHandler2013::UICutsceneTestHandler2013(const UIScreenContext& context,
                                                     Dodov::View* view, ScreenShell& shell,
                                                     MenuQueries& menus, OptionsQueries& options,
                                                     TocQueries& tocs)
    : UIHandler(context, view), mShell(shell), mMenus(menus), mOptions(options), mTocs(tocs) {}

// The name must not be empty for a gallery cutscene: Init tells the two modes apart by that alone.
UICutsceneTestHandler2013::UICutsceneTestHandler2013(const UIScreenContext& context,
                                                     Dodov::View* view,
                                                     const std::string& scriptName,
                                                     ScreenShell& shell, MenuQueries& menus,
                                                     OptionsQueries& options, TocQueries& tocs)
    : UIHandler(context, view),
      mShell(shell),
      mMenus(menus),
      mOptions(options),
      mTocs(tocs),
      mScriptName(scriptName) {}

UICutsceneTestHandler2013::~UICutsceneTestHandler2013() = default;

const Texture* UICutsceneTestHandler2013::GetStoryTexByID(int id) {
    return StoryAssets::GetStoryTexByID(id);
}

void UICutsceneTestHandler2013::Init() {
    UIHandler::Init();
    if (mView != nullptr && mView->GetScene() != nullptr) {
        // The UI manager activates it again as the requested scene's view: playback starts there.
        mView->GetScene()->DeactivateView(kDialogueView);
    }
    mReturnToMenu = true;
    mCompleted = false;
    mStoryContinues = false;
    // Recorded now because Deinit clears mScriptName; CutsceneCompleted later decides by this flag
    // whether story progress is touched.
    mStoryScene = mScriptName.empty();
    mScriptSceneRequested = false;
    // The player holds a raw pointer to the views, so it goes before they are replaced, and the
    // new views must exist before ReadCutsceneFile builds the next player.
    mPlayer.reset();
    mViews = std::make_unique<CutsceneViews>(mView, [this] { CutsceneCompleted(); });
    ReadCutsceneFile(!mScriptName.empty());
}

// Collects the settings, reads the script and its voices, creates the portrait textures and builds
// the player last. Until that last step mPlayer is null, which makes the event handlers and Update
// return early.
void UICutsceneTestHandler2013::ReadCutsceneFile(bool useGivenName) {
    CutscenePlayer::Settings settings;
    std::string text;
    const OptionsContainer* options = mOptions.GameOptions();
    if (options != nullptr && options->GetOptionString("OPT_STR_STORY_AUTOPLAY", &text)) {
        settings.autoPlay = text == "On";
    }
    // Japanese voices when the set is installed, unless the player chose the English ones.
    std::string nonJp;
    // An option that is not set is passed on as a null pointer, which keeps "no choice made" apart
    // from a stored value.
    const bool hasChoice =
        options != nullptr && options->GetOptionString("OPT_STR_STORY_LANGUAGE_NONJP", &nonJp);
    const std::string language = StoryScriptReader::VoiceLanguage(
        ShellSceneHooks::Get().JPStoryVoicesExist(), hasChoice ? &nonJp : nullptr);
    settings.voiceEndPause = StoryScriptReader::VoiceEndPause(language);
    // The gallery names its script; the story's is the current node's (without a story, an
    // empty script that ends at once).
    const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
    // A given name wins, then the story node's file, then an empty string.
    mLoadedScript = useGivenName        ? mScriptName
                    : helper != nullptr ? helper->GetCurrentSceneFile()
                                        : std::string();
    mScript = StoryScript();
    StoryAssets::sPortraitMax = 0;
    StoryAssets::sCutsceneMax = 0;
    StoryScriptReader reader(language, &StoryAssets::LoadVoice);
    const std::string path = "temp/" + mLoadedScript;
    // An empty name gets a null line reader rather than an attempt to open the bare "temp/"
    // folder. A name such as "intro.txt" is read from "temp/intro.txt".
    reader.Read(mLoadedScript.empty() ? nullptr : new_line_by_line_reader(path), path, &mScript);
    // Tested only after the read, because the voices are loaded through the callback handed to the
    // script reader. The same test sets hasVoices below.
    if (!StoryAssets::Sounds().empty()) {
        SoundEffect::Init();
    }
    settings.gameOverScreen = mScript.gameOverScreen;
    settings.hasVoices = !StoryAssets::Sounds().empty();
    // While this is set PassMsg ignores scene-loaded messages, so no script view is bound in the
    // middle of texture creation.
    mLoadingTextures = true;
    StoryAssets::sPortraitMax = mScript.portraitMax;
    StoryAssets::sCutsceneMax = mScript.cutsceneMax;
    // One slot more than the two maxima together, since filling starts at index 1. With
    // portraitMax 3 and cutsceneMax 2 this asks for 6 slots, and three portrait loads take slots
    // 1, 2 and 3; slot 0 is not filled here.
    StoryAssets::ResetSlots(mScript.portraitMax + mScript.cutsceneMax + 1);
    int slot = 1;
    for (const StoryAssetInfo& load : mScript.portraitLoads) {
        const std::string path = StoryScriptReader::PortraitPath(load.mFolder, load.mFileName);
        StoryAssets::CreateStoryTexture(StoryAssets::GetSlot(slot++), path.c_str());
    }
    mScript.portraitLoads.clear();
    mLoadingTextures = false;
    mPlayer = std::make_unique<CutscenePlayer>(mViews.get(), mScript.events, settings);
}

void UICutsceneTestHandler2013::OnAnimationFirstFrame(void*, uint32_t animationId) {
    // Music starts with the first frame of the activation, before OnAnimationEnded asks for the
    // script's scene. The rfind call with position 0 is a prefix test: "MUSIC_A" passes,
    // "X_MUSIC_A" and an empty name do not.
    if (animationId == CutscenePlayer::kActivated && mPlayer != nullptr &&
        mScript.musicName.rfind("MUSIC_", 0) == 0) {
        mPlayer->ChangeMusic(mScript.musicName);
    }
}

void UICutsceneTestHandler2013::OnAnimationEnded(void*, uint32_t animationId) {
    if (mPlayer == nullptr) {
        return;
    }
    // Any other id belongs to the dialogue view's own animations, which the player follows itself.
    if (animationId != CutscenePlayer::kActivated) {
        mPlayer->OnDialogueAnimationEnded(animationId);
        return;
    }
    // Blanked before the player hears of the activation, so that text it sets from there on is not
    // wiped.
    for (const char* name : kLabels) {
        mViews->SetLabel(name, " ");
    }
    if (mView != nullptr) {
        mView->mDrawPass = 1;
    }
    // A repeated activation must not add the scene again: Deinit releases the script scene once,
    // so a second request would leave a reference behind.
    if (mScriptSceneRequested || mCompleted) {
        return;
    }
    bool sceneLoaded = false;
    // If the player declines, sceneLoaded stays false and the cutscene ends below. The request
    // flag is set only when the scene is really found active, because Deinit releases the scene on
    // the strength of that flag.
    if (mPlayer->OnDialogueActivated(mScript.sceneName)) {
        const std::string sceneFile = mScript.sceneName + ".gbs";
        Context().UI().AddScene(sceneFile, true);
        sceneLoaded = Context().UI().GetActiveScene(sceneFile) != nullptr;
        mScriptSceneRequested = sceneLoaded;
    }
    if (!sceneLoaded) {
        // The player only starts once the script's view is bound, and skipping needs that view
        // too: without its scene (a missing script falls back to a scene no content ships) the
        // screen would hold forever, so there is nothing to play and the cutscene ends here.
        ZOutputFunc("(CS2013) No scene \"%s\" for the cutscene: it ends\n",
                    mScript.sceneName.c_str());
        CutsceneCompleted();
    }
}

// Waits for the loaded scene that contains the script's view and binds it once. After that
// ScriptView() is no longer null, so later scene-loaded messages are dropped, as are those of
// scenes without the view.
void UICutsceneTestHandler2013::PassMsg(UIMessage message) {
    const Dodov::Scene* loaded = UIMessageData<Dodov::Scene>(message);
    if (message.id != UIMSG_SCENE_LOADED || loaded == nullptr || mLoadingTextures ||
        mPlayer == nullptr || mViews->ScriptView() != nullptr) {
        return;
    }
    Dodov::View* view = UIHandler::GetViewByName(mScript.viewName, loaded);
    if (view == nullptr || view == mView) {
        return;
    }
    // The player is told last, when the view is stored and active and both handlers are attached,
    // so the events it starts can reach the view and their animation ends come back.
    mViews->SetScriptView(view);
    view->GetScene()->ActivateView(mScript.viewName.c_str());
    view->mOnAnimationEnded.AddHandler(this, &UICutsceneTestHandler2013::Cutscene_OnAnimationEnded);
    view->mOnMessage.AddHandler(this, &UICutsceneTestHandler2013::OnDodovMessage);
    if (mView != nullptr) {
        mView->mDrawPass = 1;
    }
    mPlayer->OnScriptViewBound();
}

void UICutsceneTestHandler2013::Cutscene_OnAnimationEnded(void*, uint32_t animationId) {
    if (mPlayer != nullptr) {
        mPlayer->OnScriptAnimationEnded(animationId);
    }
}

void UICutsceneTestHandler2013::OnDodovMessage(void*, const Dodov::MessageArgs& args) {
    if (mPlayer != nullptr) {
        mPlayer->OnMessage(args.text);
    }
}

void UICutsceneTestHandler2013::Update(ZInput*) {
    if (mPlayer == nullptr || !mInitialised) {
        return;
    }
    const InputManager* input = mShell.Input();
    const CutscenePlayer::PlayerInput inputs[2] = {ReadPlayer(input, 0), ReadPlayer(input, 1)};
    mPlayer->Update(inputs);
}

// Reached from the views' completion callback and from a failed scene request. The guard lets only
// the first call through, so a story node is not completed twice and the view's removal is not
// scheduled twice.
void UICutsceneTestHandler2013::CutsceneCompleted() {
    if (mCompleted) {
        return;
    }
    mCompleted = true;
    const std::shared_ptr<StoryModeHelper> helper = mTocs.StoryHelper();
    // Gallery scenes, and runs without a story helper, leave without touching progress.
    // mReturnToMenu keeps the true set in Init unless the fight type is the gallery's.
    if (!mStoryScene || helper == nullptr) {
        if (mMenus.FightType() == MenuQueries::FIGHT_TYPE_GALLERY_CUTSCENE) {
            mReturnToMenu = false;
        }
        Context().UI().ScheduleRemoveView(1, true);
        return;
    }
    // The story's node is done once its scene has been seen to the end (or skipped), and kept.
    const bool goesOn = StoryProgress::CompleteCurrentNode(*helper, "(CS2013)");
    mReturnToMenu = true;
    // Both conditions are needed: an arcade run with a node left sets mStoryContinues, and Deinit
    // then requests no new state. When nothing follows, mReturnToMenu stays true and ExitFor
    // chooses the state.
    if (goesOn && (mMenus.FightType() == MenuQueries::FIGHT_TYPE_STORY ||
                   mMenus.FightType() == MenuQueries::FIGHT_TYPE_ARCADE)) {
        mReturnToMenu = false;
        mStoryContinues = true;
    }
    // The story's table of contents lies below: shown again, or, when the story goes on, hidden
    // while it starts the next node itself.
    Context().UI().ScheduleRemoveView(1, true);
}

void UICutsceneTestHandler2013::Deinit() {
    if (mPlayer == nullptr && mView == nullptr) {
        return;  // already torn down
    }
    UIHandler::Deinit();
    StoryAssets::CleanupDynamicAssets();
    // Only the requested name is cleared. mScript must stay intact, since its view and scene names
    // are needed for the teardown below.
    mScriptName.clear();
    if (mView != nullptr && mView->GetScene() != nullptr) {
        mView->GetScene()->DeactivateView(kDialogueView);
    }
    // The handlers come off before the view's resources are unloaded, so that view can no longer
    // call into this object. Nothing is done here when no script view was ever bound.
    if (Dodov::View* script = mViews != nullptr ? mViews->ScriptView() : nullptr) {
        script->mOnAnimationEnded.RemoveHandler(
            this, &UICutsceneTestHandler2013::Cutscene_OnAnimationEnded);
        script->mOnMessage.RemoveHandler(this, &UICutsceneTestHandler2013::OnDodovMessage);
        script->GetScene()->UnLoadViewResources(mScript.viewName.c_str());
        script->GetScene()->DeactivateView(mScript.viewName.c_str());
        mViews->SetScriptView(nullptr);
    }
    // A story that goes on is carried on by its table of contents below, not by a state.
    const CutscenePlayer::Exit exit =
        mStoryContinues ? CutscenePlayer::Exit{}
                        : CutscenePlayer::ExitFor(mReturnToMenu, mMenus.FightType());
    // The exit was worked out beforehand because ExitFor reads the fight type, which this step
    // overwrites.
    if (exit.fightTypeNone) {
        mMenus.SetFightType(MenuQueries::FIGHT_TYPE_NONE);
    }
    if (exit.skipCharacterSelectAssets) {
        mMenus.SetSkipCharacterSelectAssets(true);
    }
    // A negative state means that no scene change is requested.
    if (exit.state >= 0) {
        mMenus.SetSceneState(exit.state, true);
    }
    // With the view and the player both null, the check at the top turns a second Deinit into a
    // no-op, so the scenes below are not released twice.
    mView = nullptr;
    mPlayer.reset();
    // Each UI scene reference taken for this cutscene goes back once: the common scene's (the
    // UI manager's request) and the script scene's (asked for at activation).
    Context().UI().ReleaseScene(kCommonScene);
    // A script scene named "CutsceneCommon" gives the same file name as the common scene, and the
    // release above is then the only one made.
    if (mScriptSceneRequested && mScript.sceneName + ".gbs" != kCommonScene) {
        Context().UI().ReleaseScene(mScript.sceneName + ".gbs");
    }
    mScriptSceneRequested = false;
    ZOutputFunc("Deinit successful(CS2013)\n");
}
