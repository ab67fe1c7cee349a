/*
 * Keeps the loaded scenes in a multimap by order key and drives them: the update, drawing and
 * pointer calls all walk the scenes through ForEachScene. The path overload of LoadScene reads a
 * file into runtime memory and passes it to the byte overload, which checks the block, builds the
 * scene, lists it and raises the loaded event. Blocks owned by the runtime are kept in
 * mOwnedBlocks until UnloadScene has deleted the scene that uses them. Set-up and teardown are
 * ordered around the memory pool, which must exist before the first runtime allocation and outlast
 * the last one.
 */
#include "ui/runtime/System.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/runtime/Graphics.h"
#include "ui/runtime/IFileSystem.h"
#include "ui/runtime/Log.h"
#include "ui/runtime/MemoryManager.h"
#include "ui/runtime/Scene.h"
#include "ui/runtime/SceneData.h"
#include "ui/runtime/SceneValidator.h"
#include "ui/runtime/View.h"

namespace Dodov {

// The memory manager gets its pool before the drawing object is created. With a size of 0 or less,
// or when malloc fails, mPool stays null and the destructor leaves the memory manager alone.
System::System(int poolSize) {
    if (poolSize > 0) {
        // The pool itself comes from the general heap and goes back there in the destructor.
        mPool = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(poolSize)));
        if (mPool != nullptr) {
            MemoryManager::initializeMemoryManager(mPool, static_cast<unsigned long>(poolSize));
        }
    }
    mGraphics = DodovNew<Graphics>();
}

System::~System() {
    // Scenes go first: they were built with mGraphics, and unloading them raises mOnSceneUnloaded,
    // whose handlers are cleared further down.
    UnloadAllScenes();
    // The log may belong to another System, which must keep it.
    if (GetLogOwner() == this) {
        DeinitLog();
    }
    DodovDelete(mGraphics);
    mGraphics = nullptr;
    mPlugins.Release();
    // Before the pool goes: the snapshots' storage came from it.
    for (Array<Scene*>& snapshot : mSnapshots) {
        snapshot.Release();
    }
    // Emptied by hand because member destructors run after this body, when the pool has already
    // been freed.
    mOnScenePreload.Clear();
    mOnSceneLoaded.Clear();
    mOnSceneUnloaded.Clear();
    mOnLog.Clear();
    if (mPool != nullptr) {
        MemoryManager::deinitializeMemoryManager();
        std::free(mPool);
    }
}

int System::SetFileSystem(IFileSystem* fileSystem) {
    mFileSystem = fileSystem;
    return RESULT_OK;
}

int System::SetSoundSystem(ISoundSystem* soundSystem) {
    mSoundSystem = soundSystem;
    return RESULT_OK;
}

int System::SetRenderer(IRenderer* renderer) {
    if (mGraphics != nullptr) {
        mGraphics->SetUserRenderer(renderer);
    }
    return RESULT_OK;
}

int System::AddPlugin(IPlugin* plugin) {
    if (plugin == nullptr) {
        return RESULT_FAILED;
    }
    if (mPlugins.IndexOf(plugin) < 0) {
        mPlugins.Add(plugin);
    }
    return RESULT_OK;
}

int System::EnableLogging(bool enable) {
    if (enable) {
        InitLog(this);
    } else {
        DeinitLog();
    }
    return RESULT_OK;
}

int System::EnablePreTransformVerts(bool enable) {
    if (mGraphics == nullptr) {
        return RESULT_FAILED;
    }
    mGraphics->EnablePreTransformVerts(enable);
    return RESULT_OK;
}

// The size is also remembered for later loads, since LoadScene passes it to each scene loaded with
// its views.
int System::SetResolution(uint32_t width, uint32_t height) {
    mWidth = width;
    mHeight = height;
    for (const auto& entry : mScenes) {
        entry.second->SetResolution(static_cast<float>(width), static_cast<float>(height));
    }
    return RESULT_OK;
}

int System::LoadScene(unsigned char* bytes, unsigned length, bool copy, ILocalization* localization,
                      Scene** outScene, bool loadViews, int orderKey) {
    // The header is checked against the length before any field of it is read.
    uint32_t magic = 0;
    // The comma expression copies the magic out only once the pointer and length have passed.
    // Copying by memcpy also works for a block that is not aligned for a uint32_t.
    if (bytes == nullptr || length < 4 || (std::memcpy(&magic, bytes, 4), magic != kSceneMagic)) {
        return RESULT_BAD_MAGIC;
    }
    uint32_t version = 0;
    // The version occupies bytes 8 to 11, hence the minimum of 12. A 10-byte block with the right
    // magic ends here with RESULT_BAD_VERSION.
    if (length < 12 || (std::memcpy(&version, bytes + 8, 4), version != kSceneVersionBits)) {
        return RESULT_BAD_VERSION;
    }
    mLastLoadProblem.clear();
    if (!SceneValidator::Validate(bytes, length, &mLastLoadProblem)) {
        LogInfo("UI scene refused: %s", mLastLoadProblem.c_str());
        return RESULT_FAILED;
    }
    unsigned char* block = bytes;
    if (copy) {
        block = static_cast<unsigned char*>(DODOV_ALLOC(length));
        if (block == nullptr) {
            return RESULT_FAILED;
        }
        std::memcpy(block, bytes, length);
    }
    Scene* scene = DodovNew<Scene>(this, mGraphics, mSoundSystem, localization, block, loadViews);
    if (scene == nullptr) {
        // Frees only the copy made above. A block used in place stays with the caller, and the
        // path overload relies on that to free its own after a failure.
        if (copy) {
            DODOV_FREE(block);
        }
        return RESULT_FAILED;
    }
    if (copy) {
        mOwnedBlocks[scene] = block;
    }
    if (loadViews) {
        scene->SetResolution(static_cast<float>(mWidth), static_cast<float>(mHeight));
    }
    mScenes.emplace(orderKey, scene);
    if (outScene != nullptr) {
        *outScene = scene;
    }
    // Raised last, so handlers find the scene already listed and, if its views were loaded, sized.
    mOnSceneLoaded(this, scene);
    return RESULT_OK;
}

int System::LoadScene(const char* path, ILocalization* localization, Scene** outScene,
                      bool loadViews, int orderKey) {
    if (mFileSystem == nullptr) {
        return RESULT_NO_FILE_SYSTEM;
    }
    void* file = mFileSystem->Open(path, static_cast<AccessFlag>(3));
    if (file == nullptr) {
        return RESULT_NOT_OPENED;
    }
    const unsigned size = mFileSystem->Size(file);
    if (size == 0) {
        mFileSystem->Close(file);
        return RESULT_EMPTY_FILE;
    }
    unsigned char* block = static_cast<unsigned char*>(DODOV_ALLOC(size));
    if (block == nullptr) {
        mFileSystem->Close(file);
        return RESULT_FAILED;
    }
    // A back end may deliver a file in several reads.
    unsigned got = 0;
    while (got < size) {
        const unsigned n = mFileSystem->Read(file, block + got, size - got);
        // A read of 0 bytes, or one claiming more than was asked for, ends the loop with got below
        // size. For 100 bytes, reads of 60 and 40 succeed; 60 followed by a claimed 50 stops at 60
        // and gives RESULT_SHORT_READ.
        if (n == 0 || n > size - got) {
            break;
        }
        got += n;
    }
    mFileSystem->Close(file);
    if (got < size) {
        DODOV_FREE(block);
        return RESULT_SHORT_READ;
    }
    Scene* scene = nullptr;
    // Passes copy as false because the block is already runtime memory. It belongs to this method
    // until the load succeeds, then to mOwnedBlocks.
    const int result = LoadScene(block, size, false, localization, &scene, loadViews, orderKey);
    if (result != RESULT_OK) {
        DODOV_FREE(block);
        return result;
    }
    mOwnedBlocks[scene] = block;
    if (outScene != nullptr) {
        *outScene = scene;
    }
    return RESULT_OK;
}

int System::LoadScene(const char* path, ILocalization* localization, Scene** outScene) {
    return LoadScene(path, localization, outScene, true, 0);
}

int System::UnloadScene(Scene* scene) {
    if (scene == nullptr) {
        return RESULT_FAILED;
    }
    // Takes index 0 each time, as the list shrinks with every view forgotten.
    while (scene->GetNumActiveViews() > 0) {
        View* view = scene->GetActiveView(0u);
        // OnDeactivate releases the view's resources through the scene's handler; the scene
        // forgets the view as active here since no deactivation animation will end it.
        view->OnDeactivate();
        scene->ForgetActiveView(view);
    }
    // Raised while the scene is still alive and listed, so handlers can still use it.
    mOnSceneUnloaded(this, scene);
    // Stays null when the caller owns the memory.
    unsigned char* block = nullptr;
    const auto owned = mOwnedBlocks.find(scene);
    if (owned != mOwnedBlocks.end()) {
        block = owned->second;
        mOwnedBlocks.erase(owned);
    }
    // The map is keyed by order, so the scene is found by a linear search. Erasing by iterator
    // removes this entry alone and leaves other scenes with the same key.
    for (auto it = mScenes.begin(); it != mScenes.end(); ++it) {
        if (it->second == scene) {
            mScenes.erase(it);
            break;
        }
    }
    // The scene works directly in its block, so it must be deleted before the block is freed.
    DodovDelete(scene);
    DODOV_FREE(block);
    return RESULT_OK;
}

int System::UnloadScene(uint32_t index) {
    Scene* scene = GetScene(index);
    return scene != nullptr ? UnloadScene(scene) : RESULT_FAILED;
}

int System::UnloadAllScenes() {
    // Starts again from begin() each time, because UnloadScene erases the entry an iterator would
    // stand on.
    while (!mScenes.empty()) {
        UnloadScene(mScenes.begin()->second);
    }
    return RESULT_OK;
}

// The index is a position in drawing order, so it can shift when scenes are loaded or unloaded.
// Multimap iterators step one at a time, making this linear in the index.
Scene* System::GetScene(uint32_t index) const {
    if (index >= mScenes.size()) {
        return nullptr;
    }
    auto it = mScenes.begin();
    std::advance(it, index);
    return it->second;
}

// Each nesting level fills its own array. If a scene's Update leads to a pointer call on this
// System, the inner walk uses mSnapshots[1] and leaves the outer list in mSnapshots[0] intact; at
// depth 4 the local array takes over. A scene added during a walk is first reached by the next
// one.
template <class F>
void System::ForEachScene(F f) const {
    Array<Scene*> deeper;
    Array<Scene*>& order =
        mSnapshotDepth < kSnapshotLevels ? mSnapshots[static_cast<size_t>(mSnapshotDepth)] : deeper;
    order.Clear();
    for (const auto& entry : mScenes) {
        order.Add(entry.second);
    }
    // Lowers the depth on every way out, including an exception thrown by f.
    struct Level {
        int& depth;
        explicit Level(int& d) : depth(d) { ++depth; }
        ~Level() { --depth; }
    } level(mSnapshotDepth);
    for (Scene* scene : order) {
        f(scene);
    }
}

int System::Update(float dt) {
    ForEachScene([&](Scene* scene) { scene->Update(dt); });
    return RESULT_OK;
}

int System::UpdateDrawOnly(float dt, bool skipDrawing) {
    ForEachScene([&](Scene* scene) { scene->UpdateDrawOnly(dt, skipDrawing); });
    return RESULT_OK;
}

int System::Draw() {
    if (mGraphics == nullptr) {
        return RESULT_NO_GRAPHICS;
    }
    // Without scenes, neither Begin nor End reaches the drawing object.
    if (mScenes.empty()) {
        return RESULT_OK;
    }
    mGraphics->Begin();
    ForEachScene([&](Scene* scene) { scene->Draw(); });
    mGraphics->End();
    return RESULT_OK;
}

void System::ClearDrawing() {
    if (mGraphics != nullptr) {
        mGraphics->ClearDrawing();
    }
}

// Every scene in the snapshot gets the same array in drawing order, and no scene's answer stops
// the others from seeing it.
void System::OnPointsDown(Point* points, int count) {
    ForEachScene([&](Scene* scene) { scene->OnPointsDown(points, count); });
}

void System::OnPointsUp(Point* points, int count) {
    ForEachScene([&](Scene* scene) { scene->OnPointsUp(points, count); });
}

void System::OnPointsMove(Point* points, int count) {
    ForEachScene([&](Scene* scene) { scene->OnPointsMove(points, count); });
}

}  // namespace Dodov
