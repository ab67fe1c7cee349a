#pragma once
// The OpenGL entry points of the renderer's libraries (qz and render), for their .cpp files only:
// no public header includes this one. GL 1.1 is called directly from libGL; everything newer is
// fetched once through SDL_GL_GetProcAddress by qz::gl::load after a context is current. The
// frame-buffer entry points come from GL 3.0 / ARB_framebuffer_object when present, else from
// EXT_framebuffer_object and EXT_framebuffer_blit, under one set of names. Main thread only.

#include <GL/gl.h>
#include <GL/glext.h>

namespace qz {
namespace gl {

// Loads every entry point for the current context. False (with a name in *missing) when a GL 2.1
// entry point is absent; frame-buffer objects are optional (has_framebuffer_objects).
bool load(const char** missing);
bool loaded();
bool has_framebuffer_objects();
// The context's version from GL_VERSION ("major.minor..."); 0.0 when it cannot be read.
int major_version();
int minor_version();
// True when the extension string lists `name` exactly.
bool has_extension(const char* name);

extern PFNGLCREATESHADERPROC CreateShader;
extern PFNGLSHADERSOURCEPROC ShaderSource;
extern PFNGLCOMPILESHADERPROC CompileShader;
extern PFNGLGETSHADERIVPROC GetShaderiv;
extern PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
extern PFNGLDELETESHADERPROC DeleteShader;
extern PFNGLCREATEPROGRAMPROC CreateProgram;
extern PFNGLATTACHSHADERPROC AttachShader;
extern PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
extern PFNGLLINKPROGRAMPROC LinkProgram;
extern PFNGLGETPROGRAMIVPROC GetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
extern PFNGLDELETEPROGRAMPROC DeleteProgram;
extern PFNGLUSEPROGRAMPROC UseProgram;
extern PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
extern PFNGLUNIFORM1FPROC Uniform1f;
extern PFNGLUNIFORM1IPROC Uniform1i;
extern PFNGLUNIFORM1FVPROC Uniform1fv;
extern PFNGLUNIFORM2FVPROC Uniform2fv;
extern PFNGLUNIFORM3FVPROC Uniform3fv;
extern PFNGLUNIFORM4FVPROC Uniform4fv;
extern PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv;
extern PFNGLUNIFORMMATRIX2X3FVPROC UniformMatrix2x3fv;
extern PFNGLUNIFORMMATRIX3X4FVPROC UniformMatrix3x4fv;
extern PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
extern PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
extern PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
extern PFNGLGENBUFFERSPROC GenBuffers;
extern PFNGLDELETEBUFFERSPROC DeleteBuffers;
extern PFNGLBINDBUFFERPROC BindBuffer;
extern PFNGLBUFFERDATAPROC BufferData;
extern PFNGLMAPBUFFERPROC MapBuffer;
extern PFNGLUNMAPBUFFERPROC UnmapBuffer;
extern PFNGLACTIVETEXTUREPROC ActiveTexture;
extern PFNGLCOMPRESSEDTEXIMAGE2DPROC CompressedTexImage2D;
extern PFNGLDRAWRANGEELEMENTSPROC DrawRangeElements;

extern PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
extern PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
extern PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
extern PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
extern PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
extern PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
extern PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
extern PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
extern PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
extern PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
extern PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;

}  // namespace gl
}  // namespace qz
