#pragma once
// The one game-side renderer (GameState::pRenderer, Renderer::Get): the game window and its
// OpenGL 2.1 context, video modes applied to the window, the low-level qz renderer (made by
// init_3d_renderer once the persistent art loads) and each frame's ordered render groups.
// SubmitDrawCommands draws every group, in ascending (sortKey, subSortKey) order and for equal keys
// in the order added, into the qz renderer's off-screen frame buffer and presents it in the window,
// centred with black bars. Groups stay owned by whoever added them. Main thread only (it owns the
// GL context).
//
// Failures at start (no window, no context, missing GL entry points, GL below 2.1, no frame-buffer
// objects, shaders of the qz renderer that do not load) end the process through ZExitFunc(-1).

#include <list>
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

struct RenderGroup;
struct SDL_Window;
struct VideoModeInfo;
class Texture;
namespace mv {
class input_file;
namespace warp {
class dev;
}
}  // namespace mv
namespace qz {
class loading;
class renderer;
namespace loading_detail {
class loading_animation;
}
}  // namespace qz

class Renderer final {
public:
    // The renderer constructed last becomes the one Get returns.
    Renderer();
    // Releases the animation device, then the qz renderer (whose disposal deletes the context);
    // the window stays.
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Window, context, GL entry points and capability checks; true or does not return.
    bool Init(VideoModeInfo& mode);
    // Creates the window on first use and applies the screen mode (0 windowed, 1 fullscreen,
    // 2 borderless maximised, others leave the window), then refits the mode's viewport.
    void AdjustWindow(VideoModeInfo& mode);
    // With `adjustWindow` as AdjustWindow; sets the swap interval in every case. Always true.
    bool ChangeVideoMode(VideoModeInfo& mode, bool adjustWindow);
    // Creates the qz renderer for the window and context.
    void init_3d_renderer();
    // The qz renderer's resource callback: "atlas" and "palette" -> temp/true_color_sprites/,
    // "texture" -> temp/levels/textures/ (all + name + ".dds"), "mesh" -> temp/ + name +
    // ".qzm.msb"; empty for any other type or a missing file.
    boost::shared_ptr<mv::input_file> load_resource(const char* name, const char* type);

    void AddRenderGroup(RenderGroup* group);
    // Empties the frame's list without drawing (frame-skipped frames).
    void ClearRenderGroups();
    // Draws and presents the frame, then empties the list.
    void SubmitDrawCommands();
    bool BeginScene();
    void EndScene();
    // Null draws into the main frame buffer; a texture with a GL texture (usages 0 to 2) is drawn
    // into through a frame-buffer object, with the viewport at its size. False (logged once,
    // nothing bound) for a texture that cannot be drawn into.
    bool SetCurrentRenderTarget(Texture* target, bool force);
    void ResetViewportRect();
    void CaptureCurrentRenderTargetAsDefault();
    // Bit 0 clears colour to opaque black, bit 1 depth to `depth`.
    void ClearRenderTarget(int flags, uint32_t colour, float depth, unsigned stencil);
    void GetBackBufferDimensions(int* width, int* height) const;
    void CheckError(const char* file, int line) const;
    void SwapBackBuffer();
    void ShowLoadingScreen() {}
    // The loading screen of that locale (read once, after init_3d_renderer; nothing when its
    // sprite file is missing); num_selectable_characters below 0 puts no limit on its slides.
    void InitLoadingScreen(const std::string& locale, int numSelectableCharacters);
    // Draws and presents one frame of the loading screen, when there is one and no frame is
    // being submitted.
    void EnableLoadingAnimation();
    // Stops the loading screen and makes the context current on the game window again once the
    // qz renderer exists.
    void DisableLoadingAnimation();
    void CopyTexture() {}

    const boost::shared_ptr<qz::renderer>& GetQzRenderer() const { return mQz; }
    const std::shared_ptr<mv::warp::dev>& GetWarpDevice() const { return mWarpDevice; }
    // The frame's groups in drawing order.
    const std::list<RenderGroup*>& GetRenderList() const { return mRenderList; }
    // x, y, width, height of the viewport in pixels.
    void GetViewportRect(int* x, int* y, int* width, int* height) const;
    SDL_Window* GetWindow() const { return mWindow; }
    // The swap interval last asked of the driver (false before Init).
    bool GetVsync() const { return mVsync; }
    int GetGLMajorVersion() const;
    int GetGLMinorVersion() const;

    // The game's renderer (GameState::pRenderer), for the libraries below the shell's driver;
    // null when none exists.
    static Renderer* Get();

    // True when a GL_VERSION text names Mesa 1.6.0 or 1.6.1 (an exact version, not a prefix).
    static bool IsUnsupportedMesa(const std::string& glVersion);

private:
    void ApplySwapInterval(bool vsync);
    void ViewportFromVideoMode();
    void ApplyViewport();
    void BindMainFramebuffer();

    boost::shared_ptr<qz::renderer> mQz;
    boost::shared_ptr<qz::loading> mLoading;
    boost::shared_ptr<qz::loading_detail::loading_animation> mLoadingContext;
    bool mLoadingTried = false;
    bool mSubmitting = false;
    std::shared_ptr<mv::warp::dev> mWarpDevice;
    std::list<RenderGroup*> mRenderList;
    // y, height, x, width.
    int mViewportRect[4] = {0, 0, 0, 0};
    Texture* mCurrentRenderTarget = nullptr;
    // The frame-buffer object that texture targets are attached to; 0 before the first.
    unsigned mTargetFramebuffer = 0;
    bool mTargetRefusalLogged = false;
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    bool mVsync = false;
};
