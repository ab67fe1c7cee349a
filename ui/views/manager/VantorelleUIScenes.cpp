/*
 * Sets up and tears down the UI runtime with its back ends, keeps the reference-counted list of
 * scenes loaded into it, and runs its updates, drawing and sounds. AddScene loads a file or counts
 * one already held; during a load the runtime calls back into OnSceneLoaded, which creates the
 * screens for certain views and tells the top handler. ReleaseScene only lowers the count and
 * gives up textures, and UnloadReleasedScenes unloads the entries left at 0. SetNextScene stores a
 * request that Update(float) carries out.
 */
#include "ui/views/manager/VantorelleUI.h"

#include <algorithm>
#include <string>

#include "include_Z/Character/ZInput.h"
#include "platformd/log/RefusalLog.h"
#include "system/LogManager.h"
#include "ui/runtime/DodovFileSystem.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/System.h"
#include "ui/runtime/View.h"
#include "ui/views/manager/DodovRenderer.h"
#include "ui/views/manager/DodovSoundSystem.h"
#include "ui/views/manager/Localizer.h"
#include "ui/views/manager/MorvanePlugin.h"
#include "ui/views/manager/UIDrawCallback.h"
#include "ui/views/manager/UISceneQueries.h"
#include "ui/views/manager/UIViewTable.h"

namespace {

// The words for a failed scene load's result.
std::string SceneLoadProblem(int result, const Dodov::System& system) {
    switch (result) {
        case Dodov::RESULT_NOT_OPENED:
            return "the file is missing";
        case Dodov::RESULT_EMPTY_FILE:
            return "the file is empty";
        case Dodov::RESULT_SHORT_READ:
            return "the file could not be read whole";
        case Dodov::RESULT_BAD_MAGIC:
            return "the file is no UI scene";
        case Dodov::RESULT_BAD_VERSION:
            return "the file is a UI scene of another version";
        default:
            // Results without words of their own share this text, with the runtime's own account
            // of the problem added when it has one.
            return system.GetLastLoadProblem().empty()
                       ? "the scene is damaged"
                       : "the scene is damaged (" + system.GetLastLoadProblem() + ")";
    }
}

}  // namespace

VantorelleUI::VantorelleUI()
    : mViewTable(&UIViewTable::Game()),
      mSystem(std::make_unique<Dodov::System>(0)),
      mRenderer(std::make_unique<DodovRenderer>()),
      mSoundSystem(std::make_unique<DodovSoundSystem>()),
      mFileSystem(std::make_unique<DodovFileSystem>()) {
    // The runtime gets plain pointers to objects this class owns, so each must outlive its use by
    // the runtime; the destructor's order depends on it.
    mSystem->SetRenderer(mRenderer.get());
    mSystem->SetSoundSystem(mSoundSystem.get());
    mSystem->SetFileSystem(mFileSystem.get());
    mSystem->mOnScenePreload.AddHandler(this, &VantorelleUI::OnScenePreload);
    mSystem->mOnSceneLoaded.AddHandler(this, &VantorelleUI::OnSceneLoaded);
    mSystem->mOnSceneUnloaded.AddHandler(this, &VantorelleUI::OnSceneUnloaded);
    mSystem->EnableLogging(false);
    mSystem->SetResolution(1280, 720);
    mPlugin = std::make_unique<MorvanePlugin>();
    mSystem->AddPlugin(mPlugin.get());
}

VantorelleUI::~VantorelleUI() {
    for (size_t i = mSceneList.size(); i-- > 0;) {
        if (mSceneList[i].scene != nullptr) {
            mSystem->UnloadScene(mSceneList[i].scene);
        }
    }
    mSceneList.clear();
    // One last step after the unloads, run while the renderer and file system are still attached
    // so that the runtime can use them in it.
    mSystem->Update(1.0f);
    mSystem->SetFileSystem(nullptr);
    mSystem->SetRenderer(nullptr);
    mFileSystem.reset();
    mRenderer.reset();
    // The renderer and file system were detached and could go first. The sound back end and the
    // plugin are still registered, so they are destroyed after the system; the members' default
    // order would destroy them before it.
    mSystem.reset();
    mSoundSystem.reset();
    mPlugin.reset();
}

void VantorelleUI::Init(const UIGameSeams& seams) {
    SetSeams(seams);
    mSoundSystem->Init();
}

void VantorelleUI::Init(UISceneQueries* game) {
    SetSceneQueries(game);
    mSoundSystem->Init();
}

void VantorelleUI::SetSceneQueries(UISceneQueries* game) {
    mSeams = game != nullptr ? UIGameSeams::Of(*game) : UIGameSeams();
}

void VantorelleUI::SetSeams(const UIGameSeams& seams) {
    mSeams = seams;
}

void VantorelleUI::SetSoundDevice(const boost::shared_ptr<mv::sfx::device>& device) {
    mSoundSystem->SetDevice(device);
}

// The pointer leads into mSceneList, so adding or erasing an entry invalidates it. Look the name
// up again after any call that may do either.
VantorelleUI::SceneInfo* VantorelleUI::FindScene(const std::string& fileName) {
    for (SceneInfo& info : mSceneList) {
        if (info.fileName == fileName) {
            return &info;
        }
    }
    return nullptr;
}

bool VantorelleUI::AddScene(const std::string& fileName, Dodov::Scene** out) {
    return AddScene(fileName, out, true, 0);
}

bool VantorelleUI::AddScene(const std::string& fileName, bool loadViews) {
    return AddScene(fileName, nullptr, loadViews, 0);
}

bool VantorelleUI::AddScene(const std::string& fileName, Dodov::Scene** out, bool loadViews,
                            int32_t orderKey) {
    if (SceneInfo* info = FindScene(fileName)) {
        Dodov::Scene* scene = info->scene;
        for (uint32_t i = 0; i < scene->GetNumViews(); ++i) {
            if (scene->GetView(i) == nullptr) {
                // The scene's textures are still resident: make the view without reloading them.
                DodovRenderer::SetSKIPLoadingThings(true);
                scene->LoadView(i, static_cast<float>(mViewLoadWidth),
                                static_cast<float>(mViewLoadHeight));
                DodovRenderer::SetSKIPLoadingThings(false);
            }
        }
        // A count of 0 means ReleaseScene gave up the textures but the entry has not been unloaded
        // yet. Loading them again and raising the count to 1 keeps the scene out of
        // UnloadReleasedScenes.
        if (info->refCount == 0) {
            DodovRenderer* renderer = mRenderer.get();
            scene->for_each_texture([renderer](uint32_t id, const char* name) {
                renderer->OnLoadTexture(static_cast<int>(id), name);
            });
        }
        info->refCount += 1;
        if (out != nullptr) {
            *out = scene;
        }
        // The top handler gets the same notice as after a real load, so it need not know the scene
        // was reused. It goes last because the handler may change the scene list, after which info
        // could dangle.
        SendTop(MakeUIMessage<UIMSG_SCENE_LOADED>(*scene));
        return true;
    }
    // The entry goes in before the load, already counted once, because OnSceneLoaded needs it
    // there. A screen created in that notice that adds the same file finds the entry and makes the
    // count 2.
    SceneInfo entry;
    entry.fileName = fileName;
    entry.refCount = 1;
    mSceneList.push_back(entry);
    Dodov::Scene* loaded = nullptr;
    // OnSceneLoaded runs inside the load and finds the entry by the scene pointer, so the entry
    // gets it before the system raises the notice.
    const int result =
        mSystem->LoadScene(fileName.c_str(), Localizer::Instance(), &loaded, loadViews, orderKey);
    // Looked up afresh, since screens created during the load may have added scenes and moved the
    // list's storage.
    SceneInfo* info = FindScene(fileName);
    if (result != 1 || loaded == nullptr) {
        // The screen that needs it does not open.
        theRefusalLog.Note("a UI scene that cannot be loaded", "%s: %s", fileName.c_str(),
                           SceneLoadProblem(result, *mSystem).c_str());
        // A failed load keeps no entry: a later AddScene of the name loads afresh instead of
        // using an entry without a scene.
        if (info != nullptr && info->scene == nullptr) {
            mSceneList.erase(mSceneList.begin() + (info - mSceneList.data()));
        }
        if (out != nullptr) {
            *out = nullptr;
        }
        return false;
    }
    if (info != nullptr) {
        info->scene = loaded;
    }
    // The caller's pointer is written only now, after OnSceneLoaded has created its screens and
    // sent its message, so code reached from there cannot rely on it yet. Since success and
    // failure both return false here, a null scene is how a caller tells a failed load.
    if (out != nullptr) {
        *out = loaded;
    }
    return false;
}

// Nothing is unloaded here, so a handler still on the stack keeps a valid scene. Textures go only
// with the last reference: from 2 to 1 they stay, from 1 to 0 the renderer drops them. An unknown
// name changes nothing.
void VantorelleUI::ReleaseScene(const std::string& fileName) {
    SceneInfo* info = FindScene(fileName);
    if (info == nullptr) {
        return;
    }
    // The count stops at 0: extra releases would otherwise make a scene that a handler then
    // references again count 0 and be unloaded under it.
    if (info->refCount > 0) {
        info->refCount -= 1;
        if (info->refCount == 0 && info->scene != nullptr) {
            DodovRenderer* renderer = mRenderer.get();
            info->scene->for_each_texture([renderer](uint32_t id, const char*) {
                renderer->OnUnloadTexture(static_cast<int>(id));
            });
        }
    }
    mScenesReleased = true;
}

void VantorelleUI::UnloadReleasedScenes() {
    for (size_t i = 0; i < mSceneList.size();) {
        if (mSceneList[i].refCount <= 0) {
            if (mSceneList[i].scene != nullptr) {
                mSystem->UnloadScene(mSceneList[i].scene);
            }
            // Erasing moves the next entry into this index, so i advances only when an entry is
            // kept.
            mSceneList.erase(mSceneList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// A scene whose count is 0 is still returned until it is unloaded. An entry whose load has not yet
// reported its scene gives null.
Dodov::Scene* VantorelleUI::GetActiveScene(const std::string& fileName) const {
    for (const SceneInfo& info : mSceneList) {
        if (info.fileName == fileName) {
            return info.scene;
        }
    }
    return nullptr;
}

// Only stores the request: a later call before the next Update(float) replaces it, and an empty
// file name asks for nothing.
void VantorelleUI::SetNextScene(const std::string& fileName, const std::string& viewName) {
    mNextScene = fileName;
    mNextView = viewName;
}

void VantorelleUI::SetNextScene(const std::string& fileName, const std::string& viewName,
                                const std::string& cutscene) {
    SetNextScene(fileName, viewName);
    mPendingCutscene = cutscene;
}

void VantorelleUI::OnScenePreload(void*, Dodov::Scene*) {}
void VantorelleUI::OnSceneUnloaded(void*, Dodov::Scene*) {}

void VantorelleUI::OnSceneLoaded(void*, Dodov::Scene* scene) {
    // The load is still inside AddScene: the newest entry without a scene is this one.
    SceneInfo* info = nullptr;
    for (SceneInfo& entry : mSceneList) {
        if (entry.scene == scene) {
            info = &entry;
            break;
        }
    }
    if (info == nullptr && !mSceneList.empty() && mSceneList.back().scene == nullptr) {
        info = &mSceneList.back();
        info->scene = scene;
    }
    if (info != nullptr) {
        info->loaded = true;
    }
    // The entry has its scene by now, which screens created here may look up. Scenes loaded
    // without views have null views, so they create no screen and only send the message.
    for (uint32_t i = 0; i < scene->GetNumViews(); ++i) {
        const Dodov::View* view = scene->GetView(i);
        if (view == nullptr || view->GetName() == nullptr) {
            continue;
        }
        const std::string name = view->GetName();
        if (name == "HUD") {
            // The HUD screen comes with any loaded scene that has such a view, while the cutscene
            // screen below also needs SetNextScene to have asked for it. mNextView still holds
            // that name, as Update clears it only after AddScene returns.
            AddView("HUD");
        } else if (name == "CutsceneGeneral2013" && mNextView == "CutsceneGeneral2013") {
            if (!mPendingCutscene.empty()) {
                // Copied because the screen being created may call SetNextScene and change the
                // member while AddView is still reading the text.
                const std::string cutscene = mPendingCutscene;
                AddView(name, cutscene);
                mPendingCutscene.clear();
            } else {
                AddView(name);
            }
        }
    }
    SendTop(MakeUIMessage<UIMSG_SCENE_LOADED>(*scene));
}

void VantorelleUI::Update(float step) {
    UpdateStayBanner();
    if (mSystem == nullptr) {
        return;
    }
    if (!mNextScene.empty()) {
        AddScene(mNextScene, nullptr, true, 0);
        // All scenes are tried from the first, not just the new one, and the search ends at the
        // first that activates the view.
        for (uint32_t i = 0; i < mSystem->GetSceneCount(); ++i) {
            Dodov::Scene* scene = mSystem->GetScene(i);
            if (scene != nullptr && scene->ActivateView(mNextView.c_str()) == 1) {
                break;
            }
        }
        // Cleared whether or not the load worked, so a missing file is not tried again every
        // frame.
        mNextScene.clear();
        mNextView.clear();
    }
    mSystem->Update(step);
}

// Keeps the overlay running while other handlers get no update. "Global" receives default input
// for two players, so it reacts to no buttons, and a scene set by SetNextScene waits for
// Update(float).
void VantorelleUI::UpdateDrawOnly(bool skipDrawing) {
    UpdateStayBanner();
    if (UIHandler* global = GetActiveView("Global")) {
        ZInput neutral[2];
        global->Update(neutral);
    }
    if (mSystem != nullptr) {
        mSystem->UpdateDrawOnly(1.0f, skipDrawing);
    }
}

void VantorelleUI::SubmitDrawCommands(Camera*) {
    if (mSystem == nullptr) {
        return;
    }
    // The runtime draws first, so callbacks paint over it. Locking keeps a callback alive during
    // its Draw, and expired ones are skipped. A callback must not call AddDrawCallback from Draw,
    // since that changes the list being walked.
    mSystem->Draw();
    for (const std::weak_ptr<const UIDrawCallback>& weak : mDrawCallbacks) {
        if (const std::shared_ptr<const UIDrawCallback> callback = weak.lock()) {
            callback->Draw();
        }
    }
}

// There is no remove call: an owner ends its drawing by letting its object go, and the dead entry
// is dropped at the next add. Adding one callback twice draws it twice.
void VantorelleUI::AddDrawCallback(const std::weak_ptr<const UIDrawCallback>& callback) {
    mDrawCallbacks.erase(
        std::remove_if(mDrawCallbacks.begin(), mDrawCallbacks.end(),
                       [](const std::weak_ptr<const UIDrawCallback>& w) { return w.expired(); }),
        mDrawCallbacks.end());
    mDrawCallbacks.push_back(callback);
}

void VantorelleUI::ClearDrawing() {
    if (mSystem != nullptr) {
        mSystem->ClearDrawing();
    }
}

// The scale is not remembered: without a HUD on the stack the call has no effect, and a HUD
// created later must be given it again.
void VantorelleUI::SetHUDScale(float scale) {
    if (UIHandler* hud = GetActiveView("HUD")) {
        hud->SetExtraScale(scale);
    }
}

void VantorelleUI::SetDodovVolume(float volume) {
    mSoundSystem->SetVolume(volume);
}

float VantorelleUI::DodovVolume() const {
    return mSoundSystem->Volume();
}

void VantorelleUI::PlayDodovSound(uint32_t soundId, float volume) {
    mSoundSystem->OnPlaySound(soundId, volume);
}

void VantorelleUI::StopAllDodovSounds() {
    mSoundSystem->StopAll();
}

void VantorelleUI::InitAllDodovSoundChannels() {
    mSoundSystem->InitChannels();
}

void VantorelleUI::DeInitAllDodovSoundChannels() {
    mSoundSystem->DeInitChannels();
}
