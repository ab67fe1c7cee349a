#pragma once
// Root of the UI runtime: owns the drawing object, holds the game's back ends (file system, sound,
// renderer through the drawing object) and plug-ins (none owned), and the loaded scenes in
// drawing order: ascending order key, equal keys in load order. Loads scenes from ".gbs" bytes or
// files, refusing bad ones with result codes (the block is checked whole before any scene sees
// it), and fans update, drawing and pointer input out to every scene. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "ui/runtime/Array.h"
#include "ui/runtime/Event.h"

namespace Dodov {

class Graphics;
class IFileSystem;
class ILocalization;
class IPlugin;
class IRenderer;
class ISoundSystem;
class Scene;
struct Point;

class System final {
public:
    // poolSize > 0 gives the runtime memory functions a pool of that many heap bytes.
    explicit System(int poolSize);
    ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    int SetFileSystem(IFileSystem* fileSystem);
    int SetSoundSystem(ISoundSystem* soundSystem);
    int SetRenderer(IRenderer* renderer);
    // 2 for null; a plug-in already listed is not added again.
    int AddPlugin(IPlugin* plugin);
    const Array<IPlugin*>& GetPlugins() const { return mPlugins; }
    int EnableLogging(bool enable);
    int EnablePreTransformVerts(bool enable);
    int SetResolution(uint32_t width, uint32_t height);
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }

    // Loads a scene from bytes (copied into runtime memory when `copy`; otherwise used in place,
    // kept writable and still owned by the caller until the scene is unloaded). 1, or 9 (magic),
    // 10 (version), 2 (a malformed block: an offset, size or count outside the data).
    // Why the last scene load that failed validation was refused ("" when none did).
    const std::string& GetLastLoadProblem() const { return mLastLoadProblem; }
    int LoadScene(unsigned char* bytes, unsigned length, bool copy, ILocalization* localization,
                  Scene** outScene, bool loadViews, int orderKey);
    // Loads a scene file through the file back end: also 3 (no back end), 8 (not opened),
    // 7 (empty), 6 (short read).
    int LoadScene(const char* path, ILocalization* localization, Scene** outScene, bool loadViews,
                  int orderKey);
    int LoadScene(const char* path, ILocalization* localization, Scene** outScene);
    int UnloadScene(Scene* scene);
    int UnloadScene(uint32_t index);
    int UnloadAllScenes();
    Scene* GetScene(uint32_t index) const;
    uint32_t GetSceneCount() const { return static_cast<uint32_t>(mScenes.size()); }

    int Update(float dt);
    int UpdateDrawOnly(float dt, bool skipDrawing);
    int Draw();
    void ClearDrawing();
    void OnPointsDown(Point* points, int count);
    void OnPointsUp(Point* points, int count);
    void OnPointsMove(Point* points, int count);

    Graphics* GetGraphics() const { return mGraphics; }
    IFileSystem* GetFileSystem() const { return mFileSystem; }
    ISoundSystem* GetSoundSystem() const { return mSoundSystem; }

    Event<Scene*> mOnScenePreload;
    Event<Scene*> mOnSceneLoaded;
    Event<Scene*> mOnSceneUnloaded;
    Event<const char*> mOnLog;

private:
    // Calls f on a snapshot of the scenes in order, so that a scene added or removed by a call does
    // not disturb the walk. Snapshots keep their storage: once the scene count has been reached,
    // walking allocates nothing.
    template <class F>
    void ForEachScene(F f) const;

    Graphics* mGraphics;
    IFileSystem* mFileSystem = nullptr;
    ISoundSystem* mSoundSystem = nullptr;
    // Equal keys keep their load order: a multimap inserts after the existing equal keys.
    std::multimap<int, Scene*> mScenes;
    // One snapshot per nesting level of ForEachScene; deeper walks take a snapshot of their own.
    static constexpr int kSnapshotLevels = 4;
    mutable std::array<Array<Scene*>, kSnapshotLevels> mSnapshots;
    mutable int mSnapshotDepth = 0;
    // Blocks the scenes use that came from the runtime memory functions.
    std::map<const Scene*, unsigned char*> mOwnedBlocks;
    std::string mLastLoadProblem;
    Array<IPlugin*> mPlugins;
    uint32_t mWidth = 1024;
    uint32_t mHeight = 768;
    unsigned char* mPool = nullptr;
};

}  // namespace Dodov
