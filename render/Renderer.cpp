#include "render/Renderer.h"

#include <cstdio>

#include <SDL.h>
#include <SDL_opengl.h>

#include "system/Error.h"
#include "system/GamePaths.h"
#include "system/LogManager.h"
#include "system/ShellHooks.h"
#include "system/VideoModeInfo.h"

// TODO: minimal renderer front end: window, GL 2.1 context, video modes and presenting a cleared
// frame; the rendering subsystem adds render groups, the off-screen frame buffer, techniques and
// the generated GL loader.

namespace {

using GetStringFn = const GLubyte*(APIENTRY*)(GLenum);
using ClearColorFn = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFn = void(APIENTRY*)(GLbitfield);
using ViewportFn = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei);

template <typename Fn>
Fn LoadGL(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

}  // namespace

struct Renderer::Private {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GetStringFn glGetString = nullptr;
    ClearColorFn glClearColor = nullptr;
    ClearFn glClear = nullptr;
    ViewportFn glViewport = nullptr;
    int glMajor = 0;
    int glMinor = 0;
    bool vsync = false;
    float viewportX = 0.0f;
    float viewportY = 0.0f;
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;

    void CreateWindow(const VideoModeInfo& mode) {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
        if (!ShellHooks::Get().DisableHighDPI()) {
            flags |= SDL_WINDOW_ALLOW_HIGHDPI;
        }
        window =
            SDL_CreateWindow("Vantorelle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(mode.width), static_cast<int>(mode.height), flags);
        if (window == nullptr) {
            ZExitFunc(1, "Could not create the game window: %s", SDL_GetError());
        }
        if (SDL_Surface* icon = SDL_LoadBMP(GamePaths::GetIconFilePath().c_str())) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }

    void ApplyScreenMode(const VideoModeInfo& mode) {
        switch (mode.screenMode) {
            case 1:
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
                break;
            case 2:
                SDL_SetWindowFullscreen(window, 0);
                SDL_SetWindowBordered(window, SDL_FALSE);
                SDL_MaximizeWindow(window);
                break;
            default:
                SDL_SetWindowFullscreen(window, 0);
                SDL_RestoreWindow(window);
                SDL_SetWindowBordered(window, SDL_TRUE);
                SDL_SetWindowSize(window, static_cast<int>(mode.width),
                                  static_cast<int>(mode.height));
                SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                break;
        }
    }

    void ApplySwapInterval(bool on) {
        if (context == nullptr) {
            return;
        }
        vsync = on;
        // Some drivers (a virtual X server among them) cannot change it; the game still runs,
        // paced by its own timer.
        if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) {
            gLogManager.Log("Could not set the swap interval to %d: %s", on ? 1 : 0,
                            SDL_GetError());
        }
    }
};

Renderer::Renderer() : m(std::make_unique<Private>()) {}

Renderer::~Renderer() {
    if (m->context != nullptr) {
        SDL_GL_DeleteContext(m->context);
    }
    if (m->window != nullptr) {
        SDL_DestroyWindow(m->window);
    }
}

void Renderer::Init(VideoModeInfo& mode) {
    gLogManager.Log("\nInitializing Renderer...");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ChangeVideoMode(mode, true);

    m->context = SDL_GL_CreateContext(m->window);
    if (m->context == nullptr) {
        ZExitFunc(1, "Could not create an OpenGL context: %s", SDL_GetError());
    }
    m->ApplySwapInterval(mode.vsync);
    ShellHooks::Get().OnSetCursorMsg();

    m->glGetString = LoadGL<GetStringFn>("glGetString");
    m->glClearColor = LoadGL<ClearColorFn>("glClearColor");
    m->glClear = LoadGL<ClearFn>("glClear");
    m->glViewport = LoadGL<ViewportFn>("glViewport");
    if (!m->glGetString || !m->glClearColor || !m->glClear || !m->glViewport) {
        ZExitFunc(1, "Missing OpenGL functions.");
    }
    const char* version = reinterpret_cast<const char*>(m->glGetString(GL_VERSION));
    if (version == nullptr || std::sscanf(version, "%d.%d", &m->glMajor, &m->glMinor) != 2) {
        ZExitFunc(1, "Could not read the OpenGL version.");
    }
    if (m->glMajor < 2 || (m->glMajor == 2 && m->glMinor < 1)) {
        ZExitFunc(1, "OpenGL 2.1 is required; this system offers %s.", version);
    }
    const bool framebufferObjects = m->glMajor >= 3 ||
                                    SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
                                    SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object");
    if (!framebufferObjects) {
        ZExitFunc(1, "OpenGL frame buffer objects are required.");
    }
    ResetViewportRect();
    gLogManager.Log("Initialized Renderer");
}

bool Renderer::ChangeVideoMode(VideoModeInfo& mode, bool adjustWindow) {
    gLogManager.Log("Changing video mode to %d x %d, screen mode %d", static_cast<int>(mode.width),
                    static_cast<int>(mode.height), mode.screenMode);
    if (adjustWindow) {
        if (m->window == nullptr) {
            m->CreateWindow(mode);
        }
        m->ApplyScreenMode(mode);
        SDL_PumpEvents();
        mode.InitializeViewport();
    }
    m->ApplySwapInterval(mode.vsync);
    return true;
}

void Renderer::ClearRenderGroups() {}

void Renderer::EnableLoadingAnimation() {}

void Renderer::DisableLoadingAnimation() {
    if (m->window != nullptr && m->context != nullptr) {
        SDL_GL_MakeCurrent(m->window, m->context);
    }
}

void Renderer::ResetViewportRect() {
    const VideoModeInfo& mode = ShellHooks::Get().CurrentVideoModeInfo();
    m->viewportX = mode.viewportX;
    m->viewportY = mode.viewportY;
    m->viewportWidth = mode.viewportWidth;
    m->viewportHeight = mode.viewportHeight;
}

void Renderer::SubmitDrawCommands() {
    if (m->window == nullptr || m->context == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(m->window, &width, &height);
    m->glViewport(0, 0, width, height);
    m->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    m->glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(m->window);
}

bool Renderer::GetVsync() const {
    return m->vsync;
}

int Renderer::GetGLMajorVersion() const {
    return m->glMajor;
}
int Renderer::GetGLMinorVersion() const {
    return m->glMinor;
}
