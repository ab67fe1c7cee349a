/*
 * Draws vertex and index buffers through GLSL programs chosen by an effect and a technique name.
 * SetEffect picks the shader family, and SetTechnique compiles, links or finds the program and
 * makes this drawable's own parameter instance. The SetEffect... setters then fill that instance,
 * so they belong after SetTechnique. SubmitDrawCommands binds the program, sets the fixed OpenGL
 * state that suits the names, sends the parameters and draws. Compiled and linked programs are
 * shared through static caches, and StaticInit must run before vertex buffers can be filled.
 */
#include "render/Renderable.h"

#include <map>

#include "morvane/exception.h"
#include "qz/gl.h"
#include "qz/shader.h"
#include "qz/shader_params.h"
#include "render/Texture.h"
#include "system/DJB2Hash.h"
#include "system/Error.h"
#include "system/LogManager.h"
#include "system/ZOutput.h"

namespace {

namespace sp = shader_params;

// Starting ids for a new drawable, so that its first SetEffect and SetTechnique see a change and
// do their work.
constexpr uint32_t kInvalidEffect = sp::djb2("INVALID_EFFECT");
constexpr uint32_t kInvalidTechnique = sp::djb2("INVALID_TECHNIQUE");
// Beyond any drawable's vertex count; a larger request is refused before GL allocates it.
constexpr int kMaxVertices = 1 << 22;

// Shared ownership lets a drawable go on using its program after the cache is cleared.
typedef std::map<std::string, boost::shared_ptr<qz::shader>> ShaderCache;

// Keyed by technique name + effect name: techniques of different effects may share a name.
ShaderCache sVertexProgramCache;
ShaderCache sFragmentProgramCache;
ShaderCache sTechniqueCache;
// Bytes per vertex, indexed by VertexDecl. They are zero until StaticInit, which makes
// SetVertexBuffer refuse before then.
int sVertexDecls[4] = {0, 0, 0, 0};
bool sStaticsReady = false;
// Keeps the latest failure; a later success does not clear it, so it only means something after
// SetTechnique returned false.
std::string sLastShaderError;

// Ties each parameter's name in the shader text to the id that the setters use. It runs once per
// linked program, before any parameter instance is made from it. The numbers on the array calls
// are element counts, which a setter's count should match.
void BindParameters(qz::shader* p) {
    qz::bind_matrix44(p, sp::gModelToClip.text, sp::gModelToClip.id);
    qz::bind_matrix44(p, sp::gModelToWorld.text, sp::gModelToWorld.id);
    qz::bind_matrix44(p, sp::gWorldToView.text, sp::gWorldToView.id);
    qz::bind_matrix44(p, sp::gModelToView.text, sp::gModelToView.id);
    qz::bind_matrix44(p, sp::gViewToClip.text, sp::gViewToClip.id);
    qz::bind_float3(p, sp::gCameraPosition.text, sp::gCameraPosition.id);
    qz::bind_float3(p, sp::gCameraVelocity.text, sp::gCameraVelocity.id);
    qz::bind_float2(p, sp::gSourceTextureSize.text, sp::gSourceTextureSize.id);
    qz::bind_texture(p, sp::gSourceTexture.text, sp::gSourceTexture.id);
    qz::bind_texture(p, sp::gSourceTexture2.text, sp::gSourceTexture2.id);
    qz::bind_float_array(p, sp::gTValues.text, sp::gTValues.id, 5);
    for (const sp::name* texture :
         {&sp::gDiffuseTexture, &sp::gDiffuseTexture2, &sp::gDiffuseTexture3, &sp::gPaletteTexture,
          &sp::gShaderFeatureTexture, &sp::gChowderTexture}) {
        qz::bind_texture(p, texture->text, texture->id);
    }
    qz::bind_float3(p, sp::gAmbientColor.text, sp::gAmbientColor.id);
    qz::bind_float3_array(p, sp::gDirLights.text, sp::gDirLights.id, 8);
    qz::bind_float_array(p, sp::gDirLightsOn.text, sp::gDirLightsOn.id, 4);
    qz::bind_float3_array(p, sp::gPtLights.text, sp::gPtLights.id, 8);
    qz::bind_float_array(p, sp::gPtLightsOn.text, sp::gPtLightsOn.id, 4);
    qz::bind_float_array(p, sp::gPtLightInvRadii.text, sp::gPtLightInvRadii.id, 4);
    qz::bind_float(p, sp::gMirrored.text, sp::gMirrored.id);
    qz::bind_float3(p, sp::gScreenEffectVals.text, sp::gScreenEffectVals.id);
    qz::bind_float(p, sp::gChowderAnchorMode.text, sp::gChowderAnchorMode.id);
    qz::bind_float(p, sp::gChowderPaletteIndex.text, sp::gChowderPaletteIndex.id);
    qz::bind_float(p, sp::gChowderBlendMode.text, sp::gChowderBlendMode.id);
    qz::bind_float3(p, sp::gChowderAnchorPosition.text, sp::gChowderAnchorPosition.id);
    qz::bind_float3(p, sp::gSuperOutline.text, sp::gSuperOutline.id);
    qz::bind_float4(p, sp::gNormalMirrorFlipParams.text, sp::gNormalMirrorFlipParams.id);
    qz::bind_float3(p, sp::gBeamStretchParams_AndShadowZOffset.text,
                    sp::gBeamStretchParams_AndShadowZOffset.id);
    qz::bind_float(p, sp::gSpriteAlpha.text, sp::gSpriteAlpha.id);
    for (const sp::name* colour : {&sp::gPaletteFXColor1Pct, &sp::gPaletteFXColor2Alpha,
                                   &sp::gPaletteFXColor3Pct, &sp::gPaletteFXColor4Alpha}) {
        qz::bind_float4(p, colour->text, colour->id);
    }
    qz::bind_float(p, sp::gFloorShadowFadeDist.text, sp::gFloorShadowFadeDist.id);
    qz::bind_float(p, sp::gFloorShadowYPos.text, sp::gFloorShadowYPos.id);
    qz::bind_float(p, sp::gTextureBias.text, sp::gTextureBias.id);
    qz::bind_float2(p, sp::gDodovUVBias.text, sp::gDodovUVBias.id);
    qz::bind_float4(p, sp::gUVOffset.text, sp::gUVOffset.id);
}

// operator[] adds an empty entry for a new key. If creation throws, that entry stays empty, so the
// next request tries again and does not return a broken shader.
boost::shared_ptr<qz::shader> CachedShader(ShaderCache* cache, const std::string& key,
                                           const std::string& path, const char* technique,
                                           bool vertex) {
    boost::shared_ptr<qz::shader>& entry = (*cache)[key];
    if (!entry) {
        entry = vertex ? qz::create_vertex_shader_gl(path, technique)
                       : qz::create_pixel_shader_gl(path, technique);
    }
    return entry;
}

// Hashes of the names that SetupTechniqueState knows, computed once so that each draw compares
// integers and not strings.
struct FixedNames {
    uint32_t tiledSprite = DJB2Hash("TiledSprite");
    uint32_t screenEffect = DJB2Hash("ScreenEffect");
    uint32_t opaquePixels = DJB2Hash("OpaquePixels");
    uint32_t transparentPixels = DJB2Hash("TransparentPixels");
    uint32_t screenSpace = DJB2Hash("ScreenSpace");
    uint32_t alwaysWrite = DJB2Hash("AlwaysWrite");
    uint32_t levelFlatBG = DJB2Hash("LevelFlatBG");
    uint32_t intermediateTexture = DJB2Hash("IntermediateTexture");
    uint32_t floorShadow = DJB2Hash("FloorShadow");
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
const FixedNames& Names() {
    static const FixedNames names;
    return names;
}

// With the test off, OpenGL neither compares nor writes depth, so function and write are ignored
// and the mask and function keep their earlier values.
void DepthTest(bool on, GLenum function, bool write) {
    if (!on) {
        glDisable(GL_DEPTH_TEST);
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    glDepthFunc(function);
}

void Blend(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void AlphaTest(bool on, GLenum function, float reference) {
    if (on) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(function, reference);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

// offset counts bytes from the start of the buffer bound to GL_ARRAY_BUFFER, which must therefore
// be bound before this call.
void Attribute(GLuint location, GLint size, GLenum type, bool normalised, GLsizei stride,
               size_t offset) {
    qz::gl::EnableVertexAttribArray(location);
    qz::gl::VertexAttribPointer(location, size, type, normalised ? GL_TRUE : GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
}

}  // namespace

Renderable::Renderable() : mEffectId(kInvalidEffect), mTechniqueId(kInvalidTechnique) {}

// A name of 0 means the buffer was never made, so a drawable without buffers makes no OpenGL call
// here.
Renderable::~Renderable() {
    if (mIndexBuffer != 0) {
        qz::gl::DeleteBuffers(1, &mIndexBuffer);
    }
    if (mVertexBuffer != 0) {
        qz::gl::DeleteBuffers(1, &mVertexBuffer);
    }
}

// 20 is three position floats and two texture floats, 16 is three floats and a 4-byte colour, 24
// has all of these, and 8 is eight single bytes. The attribute offsets in SubmitDrawCommands must
// agree with these sizes.
void Renderable::StaticInit() {
    sVertexDecls[kPosTex] = 20;
    sVertexDecls[kPosColor] = 16;
    sVertexDecls[kPosTexColor] = 24;
    sVertexDecls[kSpriteInfo] = 8;
    sStaticsReady = true;
}

void Renderable::StaticDeinit() {
    sVertexProgramCache.clear();
    sFragmentProgramCache.clear();
    // Linked programs die with their context: a later context must link its own.
    sTechniqueCache.clear();
    sStaticsReady = false;
}

bool Renderable::AreStaticsReady() {
    return sStaticsReady;
}

const std::string& Renderable::GetLastShaderError() {
    return sLastShaderError;
}

int Renderable::VertexSize(VertexDecl decl) {
    return decl >= kPosTex && decl <= kSpriteInfo ? sVertexDecls[decl] : 0;
}

// Types 2 and 4 use separate vertices and drop a remainder, so 7 vertices make 3 lines or 2
// triangles. Types 3, 5 and 6 share vertices between neighbours, so the same 7 make 6, 5 and 5.
int Renderable::ComputePrimitiveCount(int type, int n) {
    switch (type) {
        case 1:
            return n;
        case 2:
            return n / 2;
        case 3:
            return n - 1;
        case 4:
            return n / 3;
        case 5:
        case 6:
            return n - 2;
        default:
            return 0;
    }
}

// Keeps the pointer and not a copy, so the string must outlive its use in SetTechnique; a literal
// does. A new effect resets the technique id, because the same technique name now means other
// shader files. The old program stays until SetTechnique replaces it.
bool Renderable::SetEffect(const char* effect) {
    const uint32_t h = DJB2Hash(effect);
    if (h != mEffectId) {
        mEffectId = h;
        mEffectName = effect;
        mTechniqueId = kInvalidTechnique;
    }
    return true;
}

// Returns true at once, in effect, when the technique is already set. If compiling or linking
// fails, the former program, parameters and technique id stay as they were, so the same call can
// be repeated.
bool Renderable::SetTechnique(const char* technique) {
    const uint32_t h = DJB2Hash(technique);
    // Holding the old program lets the end of the method tell whether the parameters must be
    // rebuilt.
    const boost::shared_ptr<qz::shader> before = mProgram;
    bool built = true;
    if (h != mTechniqueId && !qz::gl::loaded()) {
        sLastShaderError = "no OpenGL context";
        gLogManager.Log("Shader error! %s: no OpenGL context", technique);
        built = false;
    } else if (h != mTechniqueId) {
        const std::string effect = mEffectName != nullptr ? mEffectName : "";
        // For effect TiledSprite and technique OpaquePixels the key is OpaquePixelsTiledSprite and
        // the vertex file is shaders/glsl12/TiledSprite_vp-OpaquePixels.glsl.
        const std::string key = std::string(technique) + effect;
        try {
            const boost::shared_ptr<qz::shader> vs = CachedShader(
                &sVertexProgramCache, key,
                "shaders/glsl12/" + effect + "_vp-" + technique + ".glsl", technique, true);
            const boost::shared_ptr<qz::shader> fs = CachedShader(
                &sFragmentProgramCache, key,
                "shaders/glsl12/" + effect + "_fp-" + technique + ".glsl", technique, false);
            // The slot is filled only after linking and binding have both succeeded, so an
            // exception leaves it empty and no half-prepared program is reused.
            boost::shared_ptr<qz::shader>& program = sTechniqueCache[key];
            if (!program) {
                boost::shared_ptr<qz::shader> linked = qz::combine_shaders_gl(*vs, *fs);
                BindParameters(linked.get());
                program = linked;
            }
            mVertexShader = vs;
            mFragmentShader = fs;
            mProgram = program;
            qz::bind_program(*mProgram);
            mTechniqueId = h;
        } catch (const mv::x_exception& failure) {
            sLastShaderError = failure.what();
            ZOutputFunc("Shader error!\n%s\n", sLastShaderError.c_str());
            gLogManager.Log("Shader error! %s-%s\n%s", effect.c_str(), technique,
                            sLastShaderError.c_str());
            built = false;
        }
    }
    // An instance belongs to one program. Values set on the former instance are not carried over,
    // so callers must set them again after a change.
    if (mProgram != before) {
        mParams.reset();
        mParams = qz::create_shader_param_instance(mProgram);
    }
    return built;
}

// Replaces the whole contents. A refusal leaves the former buffer, count and layout in place, and
// a size of 0 means an unknown layout or that StaticInit has not run. Null data reserves storage
// without filling it, which is how glBufferData treats null.
bool Renderable::SetVertexBuffer(const void* data, int count, VertexDecl decl, BufferUsage usage) {
    const int size = VertexSize(decl);
    if (size == 0 || count < 0 || count > kMaxVertices || !qz::gl::loaded()) {
        gLogManager.Log("Renderable::SetVertexBuffer: refused %d vertices of layout %d", count,
                        static_cast<int>(decl));
        return false;
    }
    // Remembered because SubmitDrawCommands describes the buffer to OpenGL by this layout.
    mVertexDecl = decl;
    if (mVertexBuffer == 0) {
        qz::gl::GenBuffers(1, &mVertexBuffer);
    }
    qz::gl::BindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    qz::gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * size, data,
                       usage == kDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    mVertexCount = count;
    mVertexCapacity = count;
    qz::gl::BindBuffer(GL_ARRAY_BUFFER, 0);
    mVertexUsage = usage;
    return true;
}

// Null removes the index buffer, and drawing goes back to plain vertex order. Indices are 16 bits
// wide, so they can reach only the first 65536 vertices.
bool Renderable::SetIndexBuffer(const uint16_t* indices, int count, BufferUsage usage) {
    if (indices == nullptr) {
        if (mIndexBuffer != 0) {
            qz::gl::DeleteBuffers(1, &mIndexBuffer);
            mIndexBuffer = 0;
        }
        mIndexCount = 0;
        return true;
    }
    if (count < 0 || count > kMaxVertices || !qz::gl::loaded()) {
        gLogManager.Log("Renderable::SetIndexBuffer: refused %d indices", count);
        return false;
    }
    if (mIndexBuffer == 0) {
        qz::gl::GenBuffers(1, &mIndexBuffer);
    }
    qz::gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    qz::gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, indices,
                       usage == kDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    mIndexCount = count;
    mIndexUsage = usage;
    qz::gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

// Only stores the matrix; UpdateShaderParams must run before the draw for the shader to see it.
// The view and clip setters below write to the parameters directly.
void Renderable::SetModelToWorld(const Matrix44& m) {
    mModelToWorld = m;
}

void Renderable::UpdateShaderParams() {
    SetEffectMatrix(sp::gModelToWorld, &mModelToWorld);
}

void Renderable::SetWorldToView(const Matrix44& m) {
    SetEffectMatrix(sp::gWorldToView, &m);
}

void Renderable::SetViewToClip(const Matrix44& m) {
    SetEffectMatrix(sp::gViewToClip, &m);
}

void Renderable::SetSuperFlashValues(const Vector3& values) {
    SetEffectVector3(sp::gScreenEffectVals, &values);
}

void Renderable::SetSpriteAlpha(const float& alpha) {
    SetEffectFloat(sp::gSpriteAlpha, &alpha);
}

// Like the setters after it, this writes to mParams, which is null until a SetTechnique has
// succeeded, and reads through value without a null check.
void Renderable::SetEffectFloat(const sp::name& name, const float* value) {
    qz::set_float(mParams.get(), name.id, *value);
}

void Renderable::SetEffectVector2(const sp::name& name, const Vector2* value) {
    qz::set_float2(mParams.get(), name.id, value->x, value->y);
}

void Renderable::SetEffectVector3(const sp::name& name, const Vector3* value) {
    qz::set_float3(mParams.get(), name.id, value->x, value->y, value->z);
}

void Renderable::SetEffectVector4(const sp::name& name, const Vector4* value) {
    qz::set_float4(mParams.get(), name.id, value->x, value->y, value->z, value->w);
}

void Renderable::SetEffectFloatArray(const sp::name& name, const float* values, int count) {
    qz::set_float_array(mParams.get(), name.id, values, count, 0);
}

// Passes the address of the first x, so the vectors must lie in memory as consecutive floats;
// count is in vectors, not floats.
void Renderable::SetEffectVector2Array(const sp::name& name, const Vector2* values, int count) {
    qz::set_float2_array(mParams.get(), name.id, &values->x, count, 0);
}

void Renderable::SetEffectVector3Array(const sp::name& name, const Vector3* values, int count) {
    qz::set_float3_array(mParams.get(), name.id, &values->x, count, 0);
}

void Renderable::SetEffectVector4Array(const sp::name& name, const Vector4* values, int count) {
    qz::set_float4_array(mParams.get(), name.id, &values->x, count, 0);
}

void Renderable::SetEffectMatrix(const sp::name& name, const Matrix44* value) {
    qz::set_matrix44_col_major(mParams.get(), name.id, value->m);
}

// A null texture is sent as name 0, which in OpenGL is no texture object.
void Renderable::SetEffectTexture(const sp::name& name, const Texture* texture) {
    const uint32_t glName = texture != nullptr ? texture->GetGLName() : 0;
    qz::set_texture(mParams.get(), name.id, &glName);
}

// Chooses depth, blending and alpha test from the effect and technique ids. Each branch sets all
// three, since OpenGL state otherwise carries over from whatever was drawn before.
void Renderable::SetupTechniqueState() const {
    const FixedNames& n = Names();
    glDisable(GL_CULL_FACE);
    // This is 254 / 255, so alpha bytes 254 and 255 count as opaque and 253 does not.
    constexpr float kOpaque = 0.99607843f;
    if (mEffectId == n.tiledSprite) {
        const uint32_t t = mTechniqueId;
        if (t == n.opaquePixels) {
            DepthTest(true, GL_LESS, true);
            Blend(false);
            AlphaTest(true, GL_GEQUAL, kOpaque);
        } else if (t == n.transparentPixels) {
            // LESS against the same reference takes exactly the pixels that OpaquePixels rejects.
            // They are blended, and depth is tested but not written, so they do not hide what is
            // drawn after them.
            DepthTest(true, GL_LEQUAL, false);
            Blend(true);
            AlphaTest(true, GL_LESS, kOpaque);
        } else if (t == n.screenSpace) {
            DepthTest(false, GL_ALWAYS, false);
            Blend(true);
            AlphaTest(false, GL_ALWAYS, 0.0f);
        } else if (t == n.alwaysWrite || t == n.levelFlatBG) {
            DepthTest(false, GL_ALWAYS, false);
            Blend(false);
            AlphaTest(false, GL_ALWAYS, 0.0f);
        } else if (t == n.intermediateTexture) {
            DepthTest(true, GL_LEQUAL, false);
            Blend(true);
            AlphaTest(false, GL_ALWAYS, 0.0f);
        } else if (t == n.floorShadow) {
            // Writing depth with LESS means a second shadow pixel at the same depth fails, so
            // overlapping parts darken the floor once. Pixels with zero alpha are dropped before
            // they can write depth.
            DepthTest(true, GL_LESS, true);
            Blend(true);
            AlphaTest(true, GL_GREATER, 0.0f);
        } else {
            // Depth test off, but writes stay on for whatever enables it next.
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_ALWAYS);
            Blend(true);
            AlphaTest(false, GL_ALWAYS, 0.0f);
        }
    } else if (mEffectId == n.screenEffect) {
        DepthTest(false, GL_ALWAYS, false);
        Blend(false);
        AlphaTest(false, GL_ALWAYS, 0.0f);
    } else {
        // OpenGL writes depth only while the test is enabled, so ALWAYS lets every pixel pass and
        // still records its depth.
        DepthTest(true, GL_ALWAYS, true);
        Blend(true);
        AlphaTest(false, GL_ALWAYS, 0.0f);
    }
}

// For code that draws by itself: pair it with CleanupShaderParams. SubmitDrawCommands does both
// steps on its own.
void Renderable::SetupShaderParams() {
    if (mParams) {
        qz::update_const_registers_and_enable_texture_params(*mParams);
    }
}

void Renderable::CleanupShaderParams() {
    if (mParams) {
        qz::disable_texture_params(*mParams);
    }
}

// The camera argument is not used, so the matrices must already be in the parameters.
void Renderable::SubmitDrawCommands(Camera*) {
    // An index buffer with no indices draws nothing; it does not fall back to plain vertex order.
    if (mVertexCount == 0 || (mIndexBuffer != 0 && mIndexCount == 0) || !mProgram || !mParams) {
        return;
    }
    // The layout is used as an index into sVertexDecls below, so a value outside the table stops
    // the program here.
    if (mVertexDecl < kPosTex || mVertexDecl > kSpriteInfo) {
        ZOutputFunc("Renderable::SubmitDrawCommands - bad vertex declaration %d\n",
                    static_cast<int>(mVertexDecl));
        Error::abort_fwd();
    }
    // Uniform values go to the program in use, so it must be bound before the parameters are sent.
    qz::bind_program(*mProgram);
    SetupTechniqueState();
    qz::update_const_registers_and_enable_texture_params(*mParams);

    const GLsizei stride = static_cast<GLsizei>(sVertexDecls[mVertexDecl]);
    qz::gl::EnableVertexAttribArray(0);
    qz::gl::BindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    GLenum mode = primitiveType == 2 ? GL_LINES : GL_TRIANGLES;
    switch (mVertexDecl) {
        case kPosTex:
            Attribute(0, 3, GL_FLOAT, false, stride, 0);
            Attribute(1, 2, GL_FLOAT, false, stride, 12);
            break;
        case kPosColor:
            Attribute(0, 3, GL_FLOAT, false, stride, 0);
            // GL_BGRA in place of a size reads four bytes with blue first, and normalising maps 0
            // to 255 onto 0 to 1.
            Attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, true, stride, 12);
            break;
        case kPosTexColor:
            Attribute(0, 3, GL_FLOAT, false, stride, 0);
            Attribute(1, 2, GL_FLOAT, false, stride, 12);
            Attribute(2, GL_BGRA, GL_UNSIGNED_BYTE, true, stride, 20);
            break;
        case kSpriteInfo:
            // Not normalised, so the shader receives the bytes as floats from 0 to 255. This
            // layout is drawn as triangles whatever primitiveType says.
            Attribute(0, 4, GL_UNSIGNED_BYTE, false, stride, 0);
            Attribute(1, 4, GL_UNSIGNED_BYTE, false, stride, 4);
            mode = GL_TRIANGLES;
            break;
    }
    qz::validate_bound_program();
    if (mIndexBuffer != 0) {
        qz::gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
        // The range promises that indices stay within 0 to mVertexCount - 1, for example 0 to 3
        // for a quad. The null pointer is offset 0 in the bound index buffer.
        qz::gl::DrawRangeElements(mode, 0, static_cast<GLuint>(mVertexCount - 1), mIndexCount,
                                  GL_UNSIGNED_SHORT, nullptr);
    } else {
        glDrawArrays(mode, 0, mVertexCount);
    }
    // Undoes the texture set-up made before the draw, so it does not leak into the next drawable.
    qz::disable_texture_params(*mParams);
}
