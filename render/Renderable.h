#pragma once
// The game's general GL drawable: one vertex buffer in one of four layouts, an optional 16-bit
// index buffer, an effect and a technique that choose a GLSL program from the shader files
// "shaders/glsl12/" + effect + "_vp"/"_fp" + "-" + technique + ".glsl", that program's named
// parameter values, and a model-to-world matrix. Shaders are compiled once per (technique,
// effect) pair and programs linked once per pair, shared by every renderable. Each draw sets the
// complete GL state of its effect and technique. Main thread only (the GL context).
//
// A technique whose shaders are missing or do not compile or link is not selected: SetTechnique
// returns false, logs the error with the GL log (GetLastShaderError), and the renderable keeps
// its earlier program (drawing nothing when it has none).

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "render/Matrix44.h"
#include "render/RenderableBase.h"
#include "render/Vectors.h"

namespace qz {
class shader;
struct shader_params_instance;
}  // namespace qz
namespace shader_params {
struct name;
}
class Texture;

class Renderable : public RenderableBase {
public:
    // Vertex layouts: 0 position + texture coordinate (20 bytes), 1 VertexPosColor (16),
    // 2 position + texture coordinate + colour (24), 3 VertexSpriteInfo (8).
    enum VertexDecl { kPosTex = 0, kPosColor = 1, kPosTexColor = 2, kSpriteInfo = 3 };
    enum BufferUsage { kStatic = 0, kDynamic = 1 };

    struct VertexPosColor {
        float x, y, z;
        // Bytes blue, green, red, alpha (Color32BGRA).
        uint32_t color;
    };
    struct VertexSpriteInfo {
        uint8_t a[4];
        uint8_t b[4];
    };

    Renderable();
    ~Renderable() override;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    // `effect` must outlive the renderable (callers pass literals). Always true.
    bool SetEffect(const char* effect);
    // False when the technique could not be built (see above).
    bool SetTechnique(const char* technique);
    // The whole buffer is re-specified each call. False for a refused count or layout.
    bool SetVertexBuffer(const void* data, int count, VertexDecl decl, BufferUsage usage);
    // Null indices drop the index buffer.
    bool SetIndexBuffer(const uint16_t* indices, int count, BufferUsage usage);

    void SubmitDrawCommands(Camera* camera) override;
    void SetModelToWorld(const Matrix44& m) override;
    void SetWorldToView(const Matrix44& m) override;
    void SetViewToClip(const Matrix44& m) override;
    void SetSuperFlashValues(const Vector3& values) override;
    void SetSpriteAlpha(const float& alpha) override;
    // gModelToWorld := the stored model-to-world matrix.
    void UpdateShaderParams();

    // Parameters the program does not have are ignored.
    void SetEffectFloat(const shader_params::name& name, const float* value);
    void SetEffectVector2(const shader_params::name& name, const Vector2* value);
    void SetEffectVector3(const shader_params::name& name, const Vector3* value);
    void SetEffectVector4(const shader_params::name& name, const Vector4* value);
    void SetEffectFloatArray(const shader_params::name& name, const float* values, int count);
    void SetEffectVector2Array(const shader_params::name& name, const Vector2* values, int count);
    void SetEffectVector3Array(const shader_params::name& name, const Vector3* values, int count);
    void SetEffectVector4Array(const shader_params::name& name, const Vector4* values, int count);
    void SetEffectMatrix(const shader_params::name& name, const Matrix44* value);
    // A null texture unbinds the parameter.
    void SetEffectTexture(const shader_params::name& name, const Texture* texture);

    void SetupTechniqueState() const;
    void SetupShaderParams();
    void CleanupShaderParams();

    uint32_t GetEffectId() const { return mEffectId; }
    uint32_t GetTechniqueId() const { return mTechniqueId; }
    int GetVertexCount() const { return mVertexCount; }
    int GetIndexCount() const { return mIndexCount; }
    bool HasProgram() const { return static_cast<bool>(mProgram); }

    // 1 point list, 2 line list, 3 line strip, 4 triangle list, 5 strip, 6 fan; the draw uses
    // lines for 2 and triangles otherwise.
    int primitiveType = 4;

    static int ComputePrimitiveCount(int primitiveType, int vertexCount);
    static void StaticInit();
    static void StaticDeinit();
    static bool AreStaticsReady();
    static void ClearLastShadersUsed() {}
    static void UnsetEffectTextures() {}
    // The diagnostic text of the last technique that could not be built; empty when none.
    static const std::string& GetLastShaderError();
    // Bytes per vertex of a layout; 0 outside 0..3.
    static int VertexSize(VertexDecl decl);

private:
    uint32_t mVertexBuffer = 0;
    uint32_t mIndexBuffer = 0;
    boost::shared_ptr<qz::shader> mProgram;
    boost::shared_ptr<qz::shader_params_instance> mParams;
    uint32_t mEffectId;
    const char* mEffectName = nullptr;
    uint32_t mTechniqueId;
    boost::shared_ptr<qz::shader> mVertexShader;
    boost::shared_ptr<qz::shader> mFragmentShader;
    BufferUsage mIndexUsage = kStatic;
    BufferUsage mVertexUsage = kStatic;
    VertexDecl mVertexDecl = kPosTex;
    int mVertexCount = 0;
    int mVertexCapacity = 0;
    int mIndexCount = 0;
    Matrix44 mModelToWorld;
};
