/*
 * Draws each frame from a sorted list of render groups and keeps the window, GL context and
 * viewport they need. Init makes the window and context and checks the GL features;
 * init_3d_renderer must follow it and sets mQz, without which flips, main framebuffer binds and
 * ApplyViewport do nothing. Groups are added before SubmitDrawCommands, which binds each group's
 * target, passes the camera matrices to its drawables, flips and empties the list.
 * mCurrentRenderTarget and mViewportRect carry the state between these steps, with a null target
 * standing for the main framebuffer.
 */
#include "render/Renderer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <boost/bind/bind.hpp>
#include <boost/function.hpp>

#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "morvane/warp/dev.h"
#include "qz/gl.h"
#include "qz/loading.h"
#include "qz/render_state.h"
#include "qz/renderer.h"
#include "render/Camera.h"
#include "render/DebugDraw.h"
#include "render/RenderGroup.h"
#include "render/Renderable.h"
#include "render/RenderableBase.h"
#include "render/Texture.h"
#include "system/Error.h"
#include "system/GamePaths.h"
#include "system/LogManager.h"
#include "system/ShellDataHooks.h"
#include "system/ShellRenderHooks.h"
#include "system/VideoModeInfo.h"
#include "system/ZOutput.h"

namespace {

// Slots of mViewportRect, which are not in the usual x, y, width, height order, so index the array
// by these names.
enum { kY, kHeight, kX, kWidth };

int WindowWidth() {
    return static_cast<int>(ShellRenderHooks::Get().CurrentVideoModeInfo().width);
}
int WindowHeight() {
    return static_cast<int>(ShellRenderHooks::Get().CurrentVideoModeInfo().height);
}

// Acts on whichever framebuffer is bound, and glClear ignores the viewport, so bars outside the
// viewport rectangle turn black too.
void ClearColourAndDepth(float depth) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Negates y of clip space.
Matrix44 TurnOver() {
    // Only the y scale is written; the rest relies on a default Matrix44 being the identity, as
    // SubmitDrawCommands also does. A clip y of 0.5 becomes -0.5.
    Matrix44 turn;
    turn.at(1, 1) = -1.0f;
    return turn;
}

}  // namespace

namespace {
Renderer* sTheRenderer = nullptr;
}

Renderer::Renderer() {
    // The instance constructed last is the one Get returns.
    sTheRenderer = this;
}

Renderer* Renderer::Get() {
    return sTheRenderer;
}

Renderer::~Renderer() {
    // Destroying an instance that a later one has replaced leaves the later one registered.
    if (sTheRenderer == this) {
        sTheRenderer = nullptr;
    }
    mRenderList.clear();
    mWarpDevice.reset();
    // Deleting the framebuffer needs a live context, so this comes before the context or mQz is
    // released.
    if (mTargetFramebuffer != 0 && mContext != nullptr) {
        qz::gl::DeleteFramebuffers(1, &mTargetFramebuffer);
    }
    // The context is deleted directly only when init_3d_renderer never handed it to mQz.
    if (mQz) {
        mQz.reset();
    } else if (mContext != nullptr) {
        SDL_GL_DeleteContext(mContext);
    }
}

bool Renderer::IsUnsupportedMesa(const std::string& glVersion) {
    const size_t at = glVersion.find("Mesa ");
    if (at == std::string::npos) {
        return false;
    }
    int major = -1;
    int minor = -1;
    int patch = -1;
    // All three numbers must parse. "2.1 Mesa 1.6.1" gives 1, 6, 1 and is unsupported; 1.6.2 is
    // accepted, and "Mesa 1.6" yields two numbers and counts as supported.
    if (std::sscanf(glVersion.c_str() + at + 5, "%d.%d.%d", &major, &minor, &patch) != 3) {
        return false;
    }
    return major == 1 && minor == 6 && (patch == 0 || patch == 1);
}

bool Renderer::Init(VideoModeInfo& mode) {
    gLogManager.Log("\nInitializing Renderer...");
    // The window has to exist before a context can be created for it.
    AdjustWindow(mode);
    mContext = SDL_GL_CreateContext(mWindow);
    if (mContext == nullptr) {
        ZExitFunc(-1, "Error creating OpenGL context: %s\n", SDL_GetError());
    }
    ApplySwapInterval(mode.vsync);
    ShellRenderHooks::Get().OnSetCursorMsg();

    const char* missing = nullptr;
    // The GL entry points are looked up once the context is current, which SDL_GL_CreateContext
    // sees to; the qz::gl calls below depend on them.
    if (!qz::gl::load(&missing)) {
        ZExitFunc(-1, "Error: Load Compatiblity GL functions failed\n");
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A null version string becomes empty, which IsUnsupportedMesa treats as supported; the
    // numeric check below still applies.
    const std::string versionText = version != nullptr ? version : "";
    if (IsUnsupportedMesa(versionText)) {
        SDL_ShowSimpleMessageBox(
            SDL_MESSAGEBOX_WARNING, "Vantorelle Message",
            "Your driver version is unsupported and may crash please upgrade to Mesa 1.6.2",
            nullptr);
    }
    const int major = qz::gl::major_version();
    const int minor = qz::gl::minor_version();
    // 2.0 is refused, while 2.1 and 3.0 pass; the minor number matters only when the major is 2.
    if (major < 2 || (major == 2 && minor < 1)) {
        ZExitFunc(-1, "Error: OpenGL 2.1 needed.\n");
    }
    if (!qz::gl::has_framebuffer_objects()) {
        ZExitFunc(-1, "Error: Framebuffer Object support needed.\n");
    }
    mWarpDevice = mv::warp::create_reference_device();
    mCurrentRenderTarget = nullptr;
    // Fills the stored rectangle from the current video mode; ApplyViewport has no effect until
    // mQz is set.
    ViewportFromVideoMode();
    ApplyViewport();
    gLogManager.Log("Initialized Renderer");
    return true;
}

void Renderer::AdjustWindow(VideoModeInfo& mode) {
    // The window is created once; later calls only change its mode. SDL reads the GL attributes
    // when it creates the window and context, so they are set first.
    if (mWindow == nullptr) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
        if (!ShellRenderHooks::Get().DisableHighDPI()) {
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        }
        mWindow =
            SDL_CreateWindow("Vantorelle Oventa", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             static_cast<int>(mode.width), static_cast<int>(mode.height), flags);
        if (mWindow == nullptr) {
            ZExitFunc(-1, "Unable to create SDL Window");
        }
        // A missing icon file is tolerated. SDL keeps its own copy of the icon, so the surface can
        // be freed at once.
        if (SDL_Surface* icon = SDL_LoadBMP(GamePaths::GetIconFilePath().c_str())) {
            SDL_SetWindowIcon(mWindow, icon);
            SDL_FreeSurface(icon);
        }
    }
    // 2 is a borderless maximised window, 1 is fullscreen at desktop resolution and 0 is a normal
    // window of the requested size. Other values leave the window as it is.
    switch (mode.screenMode) {
        case 2:
            ZOutputFunc(
                "AdjustWindow: Setting desktop resolution for fullscreen windowed mode...\n");
            // Fullscreen is left first because SDL does not change the border of a fullscreen
            // window.
            SDL_SetWindowFullscreen(mWindow, 0);
            SDL_SetWindowBordered(mWindow, SDL_FALSE);
            SDL_MaximizeWindow(mWindow);
            break;
        case 1:
            ZOutputFunc("AdjustWindow: Setting desktop resolution for fullscreen mode...\n");
            SDL_RestoreWindow(mWindow);
            SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
            break;
        case 0:
            ZOutputFunc("AdjustWindow: Setting windowed mode...\n");
            // Undoes the maximised or fullscreen state of the other modes before the border, size
            // and position are set.
            SDL_RestoreWindow(mWindow);
            SDL_SetWindowFullscreen(mWindow, 0);
            SDL_SetWindowBordered(mWindow, SDL_TRUE);
            SDL_SetWindowSize(mWindow, static_cast<int>(mode.width), static_cast<int>(mode.height));
            SDL_SetWindowPosition(mWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            break;
        default:
            break;
    }
    // Lets SDL take in the window events caused by the change before the mode works out its
    // viewport.
    SDL_PumpEvents();
    mode.InitializeViewport();
}

// Leaves mViewportRect alone; SubmitDrawCommands reads it again from the current video mode on
// each frame. With adjustWindow false, only the swap interval changes.
bool Renderer::ChangeVideoMode(VideoModeInfo& mode, bool adjustWindow) {
    ZOutputFunc("ChangeVideoMode: To %f x %f, screen mode %d/ bAdjustWindow is %d\n",
                static_cast<double>(mode.width), static_cast<double>(mode.height), mode.screenMode,
                adjustWindow ? 1 : 0);
    gLogManager.Log("Changing video mode to %d x %d, screen mode %d", static_cast<int>(mode.width),
                    static_cast<int>(mode.height), mode.screenMode);
    if (adjustWindow) {
        AdjustWindow(mode);
    }
    ApplySwapInterval(mode.vsync);
    return true;
}

void Renderer::ApplySwapInterval(bool vsync) {
    if (mContext == nullptr) {
        return;
    }
    // Records the requested setting, even if the driver refuses it below.
    mVsync = vsync;
    // Some drivers (a virtual X server among them) cannot change it; the frame pacing still runs.
    if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0) {
        gLogManager.Log("Could not set the swap interval to %d: %s", vsync ? 1 : 0, SDL_GetError());
    }
}

void Renderer::init_3d_renderer() {
    try {
        // Needs the window and context from Init. The bound callback holds a plain pointer to this
        // Renderer, which must therefore outlive its use.
        mQz = qz::init_renderer_gl(boost::bind(&Renderer::load_resource, this,
                                               boost::placeholders::_1, boost::placeholders::_2),
                                   mWindow, mContext);
    } catch (const mv::x_exception& failure) {
        ZExitFunc(-1, "Error: the renderer's shaders could not be loaded.\n%s", failure.what());
    }
}

// Maps a resource kind and name to a game data path: "texture" with "wall" gives
// "temp/levels/textures/wall.dds". Null arguments count as empty strings, and an unknown kind
// returns a null pointer rather than throwing.
boost::shared_ptr<mv::input_file> Renderer::load_resource(const char* name, const char* type) {
    const std::string kind = type != nullptr ? type : "";
    const std::string item = name != nullptr ? name : "";
    std::string path;
    if (kind == "atlas" || kind == "palette") {
        path = "temp/true_color_sprites/" + item + ".dds";
    } else if (kind == "texture") {
        path = "temp/levels/textures/" + item + ".dds";
    } else if (kind == "mesh") {
        path = "temp/" + item + ".qzm.msb";
    } else {
        return boost::shared_ptr<mv::input_file>();
    }
    return ShellDataHooks::Get().BindFile(path);
}

// Keeps the list ordered by sortKey, then subSortKey, by inserting before the first strictly
// greater group. With (1,0) and (2,5) listed, (2,3) goes between them, and a second (2,5) goes
// last, so equal keys draw in the order added. Only the pointer is stored, so the group must live
// until the list is cleared.
void Renderer::AddRenderGroup(RenderGroup* group) {
    auto at = mRenderList.begin();
    for (; at != mRenderList.end(); ++at) {
        const RenderGroup* g = *at;
        if (g->sortKey > group->sortKey ||
            (g->sortKey == group->sortKey && g->subSortKey > group->subSortKey)) {
            break;
        }
    }
    mRenderList.insert(at, group);
}

void Renderer::ClearRenderGroups() {
    mRenderList.clear();
}

void Renderer::ViewportFromVideoMode() {
    const VideoModeInfo& mode = ShellRenderHooks::Get().CurrentVideoModeInfo();
    // The casts drop fractions, so 640.7 becomes 640.
    mViewportRect[kX] = static_cast<int>(mode.viewportX);
    mViewportRect[kY] = static_cast<int>(mode.viewportY);
    mViewportRect[kWidth] = static_cast<int>(mode.viewportWidth);
    mViewportRect[kHeight] = static_cast<int>(mode.viewportHeight);
}

void Renderer::ApplyViewport() {
    if (mQz) {
        qz::set_viewport(*mQz, mViewportRect[kX], mViewportRect[kY], mViewportRect[kWidth],
                         mViewportRect[kHeight]);
    }
}

void Renderer::BindMainFramebuffer() {
    if (mQz) {
        qz::set_framebuffer(*mQz, WindowWidth(), WindowHeight());
    }
}

void Renderer::ResetViewportRect() {
    // Changes only the stored rectangle; GL sees it at the next ApplyViewport or BeginScene.
    ViewportFromVideoMode();
}

void Renderer::CaptureCurrentRenderTargetAsDefault() {
    mCurrentRenderTarget = nullptr;
    ViewportFromVideoMode();
    ApplyViewport();
}

void Renderer::GetViewportRect(int* x, int* y, int* width, int* height) const {
    *x = mViewportRect[kX];
    *y = mViewportRect[kY];
    *width = mViewportRect[kWidth];
    *height = mViewportRect[kHeight];
}

// Calls glViewport directly, so it also works without mQz. Depth is cleared to 1.0, the far end,
// so that with GL_LESS anything nearer passes.
bool Renderer::BeginScene() {
    glViewport(mViewportRect[kX], mViewportRect[kY], mViewportRect[kWidth], mViewportRect[kHeight]);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    return true;
}

void Renderer::EndScene() {
    // With no buffer bound, later client array pointers are taken as addresses rather than as
    // offsets into a leftover buffer.
    qz::gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    qz::gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Directs drawing to a texture, or to the main framebuffer when target is null. Returns false when
// the texture cannot be drawn into, and the caller must then not draw. force repeats the binding
// even when the target is unchanged.
bool Renderer::SetCurrentRenderTarget(Texture* target, bool force) {
    if (target == mCurrentRenderTarget && !force) {
        // The binding is kept, but the viewport is set again in case a drawable of the previous
        // group changed it.
        if (target == nullptr) {
            ApplyViewport();
        }
        return true;
    }
    if (target == nullptr) {
        mCurrentRenderTarget = nullptr;
        ViewportFromVideoMode();
        BindMainFramebuffer();
        ApplyViewport();
        return true;
    }
    // This refusal comes before any binding, so the previous target stays current. The message is
    // logged once per Renderer, since this can recur every frame.
    if (target->GetGLName() == 0 || !qz::gl::has_framebuffer_objects() ||
        qz::gl::FramebufferTexture2D == nullptr) {
        if (!mTargetRefusalLogged) {
            ZOutputFunc("Need render to texture support\r\n");
            mTargetRefusalLogged = true;
        }
        return false;
    }
    // One framebuffer object, made on first use, serves all texture targets by swapping its colour
    // attachment. It has no depth attachment, and GL then lets every depth test pass.
    if (mTargetFramebuffer == 0) {
        qz::gl::GenFramebuffers(1, &mTargetFramebuffer);
    }
    qz::gl::BindFramebuffer(GL_FRAMEBUFFER, mTargetFramebuffer);
    qz::gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                 target->GetGLName(), 0);
    if (qz::gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        if (!mTargetRefusalLogged) {
            ZOutputFunc("Need render to texture support\r\n");
            mTargetRefusalLogged = true;
        }
        // An incomplete framebuffer is already bound here, so the main one is put back before
        // reporting failure.
        mCurrentRenderTarget = nullptr;
        BindMainFramebuffer();
        ApplyViewport();
        return false;
    }
    mCurrentRenderTarget = target;
    // Covers the whole texture and leaves mViewportRect describing the main framebuffer.
    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    return true;
}

void Renderer::SubmitDrawCommands() {
    if (mContext == nullptr) {
        // Groups are queued for one frame, so they are dropped even when nothing can be drawn.
        mRenderList.clear();
        return;
    }
    // A blocking read while the frame is drawn must not put the loading screen over it.
    struct SubmittingScope {
        bool& flag;
        // Resets the flag on every way out, including an exception; EnableLoadingAnimation refuses
        // to run while it is set.
        ~SubmittingScope() { flag = false; }
    } submitting{mSubmitting};
    mSubmitting = true;
    if (mQz) {
        // Runs before the first GL call of the frame, so that drawing goes to the right context.
        qz::refresh_context_if_needed(*mQz);
        qz::make_onscreen(*mQz);
    }
    BeginScene();
    // Matches the main framebuffer bound below, so a first group with a null target needs no new
    // binding.
    mCurrentRenderTarget = nullptr;
    ViewportFromVideoMode();
    if (mQz) {
        // The viewport spans the whole window for the clears and is narrowed to the stored
        // rectangle afterwards by ApplyViewport.
        qz::set_viewport(*mQz, 0, 0, WindowWidth(), WindowHeight());
        ClearColourAndDepth(1.0f);
        qz::set_framebuffer(*mQz, WindowWidth(), WindowHeight());
        // A frame buffer made for a new size holds undefined pixels until cleared.
        ClearColourAndDepth(1.0f);
        ApplyViewport();
    } else {
        ClearColourAndDepth(1.0f);
    }
    Renderable::ClearLastShadersUsed();

    const RenderGroup* textGroup = DebugDraw::GetRenderGroupToMatch();
    const Matrix44 identity;
    for (RenderGroup* group : mRenderList) {
        // A group whose target cannot be drawn into draws nothing, rather than into the frame.
        if (!SetCurrentRenderTarget(group->renderTarget, false)) {
            continue;
        }
        // Runs after the target is bound, so it wipes that whole target. A later group on the same
        // target that asks for a colour clear erases the earlier groups' picture.
        if (group->clearColor && group->clearDepth) {
            ClearColourAndDepth(group->clearDepthValue);
        } else if (group->clearColor) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        } else if (group->clearDepth) {
            glClearDepth(group->clearDepthValue);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // Without a camera both matrices are the identity, so world coordinates are taken directly
        // as clip coordinates.
        const Matrix44 worldToView =
            group->camera != nullptr ? group->camera->GetWorldToView() : identity;
        Matrix44 viewToClip = group->camera != nullptr ? group->camera->GetViewToClip() : identity;
        if (group->renderTarget != nullptr) {
            // Texture rows run bottom-up: turned over, a picture drawn into a texture has its top
            // row first, like every uploaded picture.
            viewToClip = viewToClip * TurnOver();
        }
        for (RenderableBase* drawable : group->renderables) {
            // Set right before each draw, so a drawable listed in two groups gets the matrices of
            // the group being drawn.
            drawable->SetWorldToView(worldToView);
            drawable->SetViewToClip(viewToClip);
            drawable->SubmitDrawCommands(group->camera);
        }
        // Debug text is drawn straight after its matching group, into the same target and beneath
        // later groups. If that group is not listed or its target was refused, no text is drawn.
        if (group == textGroup) {
            DebugDraw::RenderTextStrings();
        }
    }
    // The last group may have left a texture bound; the main framebuffer must be back before the
    // flip.
    if (mCurrentRenderTarget != nullptr) {
        mCurrentRenderTarget = nullptr;
        ViewportFromVideoMode();
        BindMainFramebuffer();
    }
    ApplyViewport();
    EndScene();
    if (mQz) {
        qz::flip(*mQz);
    }
    // The groups must be added again for the next frame.
    mRenderList.clear();
}

// Bit 1 of flags selects colour and bit 2 depth, so 3 clears both in one call and 0 does nothing.
// The colour and last arguments are ignored: colour is cleared to opaque black.
void Renderer::ClearRenderTarget(int flags, uint32_t, float depth, unsigned) {
    GLbitfield mask = 0;
    if (flags & 1) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & 2) {
        glClearDepth(depth);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask != 0) {
        glClear(mask);
    }
}

void Renderer::GetBackBufferDimensions(int* width, int* height) const {
    *width = 0;
    *height = 0;
}

void Renderer::CheckError(const char* file, int line) const {
    // glGetError returns one recorded error and clears it, so one call reports at most one, and it
    // may stem from any earlier GL call.
    if (glGetError() != GL_NO_ERROR) {
        ZOutputFunc("%s(%d): GL error\n", file, line);
    }
}

void Renderer::SwapBackBuffer() {
    if (mQz) {
        qz::flip(*mQz);
    }
}

void Renderer::InitLoadingScreen(const std::string& locale, int numSelectableCharacters) {
    // A call made before mQz exists does not use up the single attempt.
    if (!mQz || mLoadingTried) {
        return;
    }
    mLoadingTried = true;
    try {
        mLoading = qz::create_loading(
            mQz, [](const std::string& path) { return ShellDataHooks::Get().BindFile(path); },
            locale, numSelectableCharacters);
    } catch (const mv::x_exception& failure) {
        // Failure is not fatal: mLoading stays null, and the animation calls then skip the loading
        // screen.
        ZOutputFunc("The loading screen could not be read: %s\n", failure.what());
    }
}

void Renderer::EnableLoadingAnimation() {
    // Refused during SubmitDrawCommands, when a blocking read could otherwise bring the animation
    // up over a half-drawn frame.
    if (!mLoading || mSubmitting) {
        return;
    }
    // Begun on first use and kept for later loads.
    if (!mLoadingContext) {
        mLoadingContext = qz::begin_loading(*mLoading, nullptr);
    }
    qz::enable_loading_animation(*mLoading);
}

void Renderer::DisableLoadingAnimation() {
    if (mLoading) {
        qz::disable_loading_animation(*mLoading);
    }
    if (mQz) {
        // Done even without a loading screen, so that GL calls made after loading go to the
        // onscreen context.
        qz::make_onscreen(*mQz);
    }
}

int Renderer::GetGLMajorVersion() const {
    return qz::gl::major_version();
}

int Renderer::GetGLMinorVersion() const {
    return qz::gl::minor_version();
}
