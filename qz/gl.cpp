/*
 * Looks up the OpenGL entry points behind the qz::gl function pointers at run time, through SDL.
 * load() must run with a GL context current and before any of the pointers is called: it reads the
 * context's version, fetches the required functions and, if none is missing, tries the optional
 * framebuffer set. The version has to be parsed first, since it helps decide which framebuffer
 * names are looked up. The outcome stays in file-level state that the small query functions
 * return, and another load() overwrites it.
 */
#include "qz/gl.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

namespace qz {
namespace gl {

// Required entry points: load() returns false if any of these comes back null.
PFNGLCREATESHADERPROC CreateShader = nullptr;
PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
PFNGLCOMPILESHADERPROC CompileShader = nullptr;
PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
PFNGLDELETESHADERPROC DeleteShader = nullptr;
PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
PFNGLATTACHSHADERPROC AttachShader = nullptr;
PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
PFNGLUSEPROGRAMPROC UseProgram = nullptr;
PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
PFNGLUNIFORM1FPROC Uniform1f = nullptr;
PFNGLUNIFORM1IPROC Uniform1i = nullptr;
PFNGLUNIFORM1FVPROC Uniform1fv = nullptr;
PFNGLUNIFORM2FVPROC Uniform2fv = nullptr;
PFNGLUNIFORM3FVPROC Uniform3fv = nullptr;
PFNGLUNIFORM4FVPROC Uniform4fv = nullptr;
PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
PFNGLUNIFORMMATRIX2X3FVPROC UniformMatrix2x3fv = nullptr;
PFNGLUNIFORMMATRIX3X4FVPROC UniformMatrix3x4fv = nullptr;
PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray = nullptr;
PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
PFNGLGENBUFFERSPROC GenBuffers = nullptr;
PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
PFNGLBINDBUFFERPROC BindBuffer = nullptr;
PFNGLBUFFERDATAPROC BufferData = nullptr;
PFNGLMAPBUFFERPROC MapBuffer = nullptr;
PFNGLUNMAPBUFFERPROC UnmapBuffer = nullptr;
PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D = nullptr;
PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements = nullptr;

// Optional entry points, filled from core or EXT names alike; call them only while
// has_framebuffer_objects() is true.
PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;

namespace {

bool gLoaded = false;
bool gFramebufferObjects = false;
// Both are 0 when the version text cannot be parsed, which leaves only the extension tests to find
// framebuffer support.
int gMajor = 0;
int gMinor = 0;

// GLX hands out a pointer for any name, so presence is decided by version and extensions; a null
// pointer still means the entry point is missing.
template <typename Fn>
bool fetch(Fn* fn, const char* name, const char** missing) {
    *fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    // Only the first miss is recorded. The pointer is stored, not a copy of the text, so the name
    // must outlive this call.
    if (*fn == nullptr && missing != nullptr && *missing == nullptr) {
        *missing = name;
    }
    return *fn != nullptr;
}

// The core names carry no suffix, the older extension's end in "EXT". Every entry point is
// fetched even after a miss, so none keeps a pointer from an earlier context.
bool load_framebuffer_set(const char* suffix) {
    // Each built name is a temporary that dies at the end of its statement, which is why these
    // fetches pass null for missing rather than let a pointer to it escape.
    const auto named = [suffix](const char* base) { return std::string(base) + suffix; };
    bool all = true;
    // fetch stands left of && so that it still runs once all is false.
    all = fetch(&GenFramebuffers, named("glGenFramebuffers").c_str(), nullptr) && all;
    all = fetch(&DeleteFramebuffers, named("glDeleteFramebuffers").c_str(), nullptr) && all;
    all = fetch(&BindFramebuffer, named("glBindFramebuffer").c_str(), nullptr) && all;
    all = fetch(&GenRenderbuffers, named("glGenRenderbuffers").c_str(), nullptr) && all;
    all = fetch(&DeleteRenderbuffers, named("glDeleteRenderbuffers").c_str(), nullptr) && all;
    all = fetch(&BindRenderbuffer, named("glBindRenderbuffer").c_str(), nullptr) && all;
    all = fetch(&RenderbufferStorage, named("glRenderbufferStorage").c_str(), nullptr) && all;
    all =
        fetch(&FramebufferRenderbuffer, named("glFramebufferRenderbuffer").c_str(), nullptr) && all;
    all = fetch(&FramebufferTexture2D, named("glFramebufferTexture2D").c_str(), nullptr) && all;
    all = fetch(&BlitFramebuffer, named("glBlitFramebuffer").c_str(), nullptr) && all;
    all = fetch(&CheckFramebufferStatus, named("glCheckFramebufferStatus").c_str(), nullptr) && all;
    return all;
}

bool load_framebuffer_objects() {
    // Picks one naming scheme and stays with it: a 3.x context lacking a core entry point does not
    // fall back to EXT names.
    if (gMajor >= 3 || has_extension("GL_ARB_framebuffer_object")) {
        return load_framebuffer_set("");
    }
    // The older route needs both, because BlitFramebuffer comes from the blit extension rather
    // than the framebuffer object one.
    if (has_extension("GL_EXT_framebuffer_object") && has_extension("GL_EXT_framebuffer_blit")) {
        return load_framebuffer_set("EXT");
    }
    return false;
}

}  // namespace

// Matches a whole name in the space-separated extension list of the current context. A null list,
// which a core profile context returns, counts as not found.
bool has_extension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr || name == nullptr || *name == '\0') {
        return false;
    }
    const size_t length = std::strlen(name);
    // A bare substring hit is not enough: looking for GL_EXT_texture in "GL_EXT_texture3D
    // GL_EXT_texture" first hits at 0, where a 3 follows, and then at 17, where both ends fit.
    for (const char* p = std::strstr(all, name); p != nullptr; p = std::strstr(p + 1, name)) {
        // Testing p == all first keeps p[-1] from reading before the string.
        const bool starts = p == all || p[-1] == ' ';
        const bool ends = p[length] == '\0' || p[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

bool load(const char** missing) {
    const char* first = nullptr;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    gMajor = 0;
    gMinor = 0;
    // A text such as "2.1.0" gives 2 and 1. One starting with a word matches nothing, and a lone
    // number sets only the major, so in both cases the pair goes back to 0.
    if (version == nullptr || std::sscanf(version, "%d.%d", &gMajor, &gMinor) != 2) {
        gMajor = 0;
        gMinor = 0;
    }
    bool ok = fetch(&CreateShader, "glCreateShader", &first);
    // &= does not short-circuit, so each function is fetched even after a miss.
    ok &= fetch(&ShaderSource, "glShaderSource", &first);
    ok &= fetch(&CompileShader, "glCompileShader", &first);
    ok &= fetch(&GetShaderiv, "glGetShaderiv", &first);
    ok &= fetch(&GetShaderInfoLog, "glGetShaderInfoLog", &first);
    ok &= fetch(&DeleteShader, "glDeleteShader", &first);
    ok &= fetch(&CreateProgram, "glCreateProgram", &first);
    ok &= fetch(&AttachShader, "glAttachShader", &first);
    ok &= fetch(&BindAttribLocation, "glBindAttribLocation", &first);
    ok &= fetch(&LinkProgram, "glLinkProgram", &first);
    ok &= fetch(&GetProgramiv, "glGetProgramiv", &first);
    ok &= fetch(&GetProgramInfoLog, "glGetProgramInfoLog", &first);
    ok &= fetch(&DeleteProgram, "glDeleteProgram", &first);
    ok &= fetch(&UseProgram, "glUseProgram", &first);
    ok &= fetch(&GetUniformLocation, "glGetUniformLocation", &first);
    ok &= fetch(&Uniform1f, "glUniform1f", &first);
    ok &= fetch(&Uniform1i, "glUniform1i", &first);
    ok &= fetch(&Uniform1fv, "glUniform1fv", &first);
    ok &= fetch(&Uniform2fv, "glUniform2fv", &first);
    ok &= fetch(&Uniform3fv, "glUniform3fv", &first);
    ok &= fetch(&Uniform4fv, "glUniform4fv", &first);
    ok &= fetch(&UniformMatrix4fv, "glUniformMatrix4fv", &first);
    ok &= fetch(&UniformMatrix2x3fv, "glUniformMatrix2x3fv", &first);
    ok &= fetch(&UniformMatrix3x4fv, "glUniformMatrix3x4fv", &first);
    ok &= fetch(&EnableVertexAttribArray, "glEnableVertexAttribArray", &first);
    ok &= fetch(&DisableVertexAttribArray, "glDisableVertexAttribArray", &first);
    ok &= fetch(&VertexAttribPointer, "glVertexAttribPointer", &first);
    ok &= fetch(&GenBuffers, "glGenBuffers", &first);
    ok &= fetch(&DeleteBuffers, "glDeleteBuffers", &first);
    ok &= fetch(&BindBuffer, "glBindBuffer", &first);
    ok &= fetch(&BufferData, "glBufferData", &first);
    ok &= fetch(&MapBuffer, "glMapBuffer", &first);
    ok &= fetch(&UnmapBuffer, "glUnmapBuffer", &first);
    ok &= fetch(&ActiveTexture, "glActiveTexture", &first);
    ok &= fetch(&CompressedTexImage2D, "glCompressedTexImage2D", &first);
    ok &= fetch(&DrawRangeElements, "glDrawRangeElements", &first);
    // Missing framebuffer functions do not fail the load; they are tried only once the required
    // set is complete.
    gFramebufferObjects = ok && load_framebuffer_objects();
    gLoaded = ok;
    // Receives the first required name not found, or null when all were.
    if (missing != nullptr) {
        *missing = first;
    }
    return ok;
}

bool loaded() {
    return gLoaded;
}

bool has_framebuffer_objects() {
    return gFramebufferObjects;
}

int major_version() {
    return gMajor;
}

int minor_version() {
    return gMinor;
}

}  // namespace gl
}  // namespace qz
