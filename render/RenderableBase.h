#pragma once
// The abstract drawable every layer of a frame holds. The renderer front end calls, per frame and
// per group, SetWorldToView, SetViewToClip, then SubmitDrawCommands (the camera may be null);
// owners call the other setters before the frame is submitted. The animation, position, update
// and texture-reload operations serve the 3D stage background; their base versions do nothing.

#include <string>

struct Camera;
struct Matrix44;
struct Vector3;

class RenderableBase {
public:
    virtual ~RenderableBase() = 0;
    virtual void SubmitDrawCommands(Camera* camera) = 0;
    virtual void SetModelToWorld(const Matrix44& m) = 0;
    virtual void SetWorldToView(const Matrix44& m) = 0;
    virtual void SetViewToClip(const Matrix44& m) = 0;
    // The three screen-effect values of the super-flash darkening.
    virtual void SetSuperFlashValues(const Vector3& values) = 0;
    virtual void SetSpriteAlpha(const float& alpha);
    virtual void PlayAnimation(const char* name);
    virtual void PlayAnimationOnObject(const char* name, const char* object);
    virtual void PlayAnimationInterrupt(const char* name, bool loop);
    virtual void EndAnimGoToIdle(const char* name);
    // False (out untouched) when no object has that name.
    virtual bool GetObjectPosition(std::string name, Vector3* out);
    virtual void Update();
    virtual void ReloadTextureByName(std::string name);

protected:
    RenderableBase() = default;
    RenderableBase(const RenderableBase&) = default;
    RenderableBase& operator=(const RenderableBase&) = default;
};
