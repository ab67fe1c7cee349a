#pragma once
// A stage's 3D background: mesh instances read from "background.qzi.msb" in the stage's folder,
// fitted onto the fight plane, some skinned and animated by named slots, drawn in an opaque, a
// sky and a translucent pass. Created with the stage and owned by it; main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/exception/error_info.hpp>
#include <boost/shared_ptr.hpp>

#include "morvane/exception.h"
#include "morvane/float_types.h"
#include "morvane/name.h"
#include "morvane/warp/attr_mapping.h"
#include "morvane/warp/attr_set.h"
#include "qz/warp_reader.h"
#include "render/RenderableBase.h"

namespace qz {
struct mesh;
class renderer;
}  // namespace qz
namespace mv::warp {
class dev;
class skeleton;
class state;
}  // namespace mv::warp

// The instance file names a format other than "2.0".
class bad_format_version : public virtual mv::x_data {};
typedef boost::error_info<struct errinfo_mesh_name_tag, std::string> errinfo_mesh_name_;
typedef boost::error_info<struct errinfo_skel_name_tag, std::string> errinfo_skel_name_;
typedef boost::error_info<struct errinfo_anim_name_tag, std::string> errinfo_anim_name_;

enum Background3DRenderPass {
    BG3D_PASS_OPAQUE = 0,
    BG3D_PASS_SKY = 1,
    BG3D_PASS_ALPHA = 2,
    BG3D_PASS_MULT = 3
};

class Background3D final : public RenderableBase {
public:
    static constexpr int kMaxAttrs = 64;
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    struct anim_slot {
        qz::anm anim;
        mv::warp::attr_mapping mapping;
        // Seconds since the slot started.
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool loop = false;
    };
    struct static_object {
        std::string mesh_name;
        boost::shared_ptr<qz::mesh> mesh;
        std::shared_ptr<const mv::warp::skeleton> skeleton;
        std::shared_ptr<mv::warp::state> state;
        mv::warp::attr_set joint_attrs;
        mv::warp::attr_mapping skeleton_mapping;
        mv::warp::attr_mapping mesh_joint_mapping;
        int uv_attr = -1;
        std::map<mv::name, anim_slot> anims;
        mv::float44 world_transform{};
        bool skydome = false;
        bool dont_light = false;
        bool multiply = false;
        bool visible = true;
        anim_slot* current_anim = nullptr;
        anim_slot* idle_anim = nullptr;
        mv::float33 uv_transform{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
        std::vector<mv::float44> joint_matrices = std::vector<mv::float44>(kMaxAttrs);
    };

    // Reads the background of `folder` (ending in "/") and fits it onto a stage of the given size
    // and floor; failures of the files come out as engine failures.
    Background3D(const std::string& folder, const boost::shared_ptr<qz::renderer>& renderer,
                 const std::shared_ptr<mv::warp::dev>& device, float stage_width,
                 float stage_height, float stage_bottom, float tilt_max_angle,
                 float tilt_start_height, float tilt_full_height);
    ~Background3D() override;

    void SubmitDrawCommands(Camera* camera) override;
    void SetModelToWorld(const Matrix44&) override {}
    void SetWorldToView(const Matrix44&) override {}
    void SetViewToClip(const Matrix44& m) override;
    void SetSuperFlashValues(const Vector3& values) override;
    void PlayAnimation(const char* name) override;
    void PlayAnimationOnObject(const char* object, const char* name) override;
    void PlayAnimationInterrupt(const char* name, bool loop) override;
    void EndAnimGoToIdle(const char* name) override;
    bool GetObjectPosition(std::string name, Vector3* out) override;
    void Update() override;
    void ReloadTextureByName(std::string name) override;

    // Normalised sampling time of a slot: elapsed seconds over duration, stepped when discrete_uv
    // is above 1, held in 0..1.
    static float SampleTime(float elapsed, float duration, int discrete_uv);
    // Upward pitch of the view for a camera whose view's lower edge is at `lower_edge`.
    static float TiltAngle(float max_angle, float start_height, float full_height,
                           float lower_edge);

    const std::map<mv::name, static_object>& objects() const { return mObjects; }
    const std::vector<static_object>& sky_domes() const { return mSkyDomes; }
    const std::vector<static_object*>& draw_list() const { return mDrawList; }

private:
    boost::shared_ptr<qz::mesh> LoadMesh(const std::string& mesh_name);
    std::shared_ptr<const mv::warp::skeleton> LoadSkeleton(const std::string& mesh_name);
    const qz::anm& LoadAnimation(const std::string& anim_name);
    template <class Archive>
    void BindSlots(Archive& ar, static_object& object, unsigned long count);
    static void Start(static_object& object, anim_slot& slot, bool loop);
    void GoToIdle(static_object& object);
    void Evaluate(static_object& object);
    void DrawObject(static_object& object);
    void SetPassState(Background3DRenderPass pass);

    float mTiltMaxAngle;
    float mTiltStartHeight;
    float mTiltFullHeight;
    std::string mFolder;
    boost::shared_ptr<qz::renderer> mRenderer;
    std::shared_ptr<mv::warp::dev> mDevice;
    mv::float3 mSuperFlashValues{0, 0, 0};
    mv::float44 mViewToClip{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    std::map<std::string, boost::shared_ptr<qz::mesh>> mMeshes;
    std::map<std::string, std::shared_ptr<const mv::warp::skeleton>> mSkeletons;
    std::map<std::string, qz::anm> mAnimations;
    std::map<mv::name, static_object> mObjects;
    std::vector<static_object*> mDrawList;
    std::vector<static_object> mSkyDomes;
    Background3DRenderPass mRenderPass = BG3D_PASS_OPAQUE;
    // The lights of the current draw; only meaningful inside SubmitDrawCommands.
    bool mLightsOff = false;
};

// Builds a background and runs its first Update, so start animations have their pose.
boost::shared_ptr<RenderableBase> create_background_3d(
    const std::string& folder, const boost::shared_ptr<qz::renderer>& renderer,
    const std::shared_ptr<mv::warp::dev>& device, float stage_width, float stage_height,
    float stage_bottom, float tilt_max_angle, float tilt_start_height, float tilt_full_height);
