#pragma once
// The stage of the current fight: what its description file says (size, floor, barriers, lights,
// camera, music, crowd, texture rules), its flat picture or 3D background, the barrier ray tests
// and the lights of each frame. Created by the scene for each fight, destroyed when the stage is
// unloaded. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "include_Z/World/WorldHost.h"
#include "render/StageLights.h"
#include "system/float_point_struct.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

struct Camera;
class OptionsContainer;
class RenderableBase;
class StringTokenizer;
struct line_by_line_reader;
class TiledSprite;
struct RenderGroup;

// What the scene hands a stage: its two cameras (the stage writes their lens values; either may
// be null), its video settings, the names of the loaded fighters (empty where a team slot has
// none) and its answers to the stage's questions (null: a game with no fight). All stay owned by
// the scene.
struct WorldSceneLinks {
    std::array<Camera*, 2> cameras{{nullptr, nullptr}};
    const OptionsContainer* videoSettings = nullptr;
    std::array<std::string, 6> fighterNames;
    WorldHost* host = nullptr;
};

class World final {
public:
    struct ptLight {
        float color[3] = {0.0f, 0.0f, 0.0f};
        float pos[3] = {0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
        bool neverCull = false;
        // Name of the background object the light follows; empty for none.
        std::string attachTo;
    };
    struct LevelElementReplacement {
        std::vector<std::string> choices;
        // -1: the choice follows the running seed.
        int fixedIndex = -1;
        std::string GetReplacementByNum(int n) const;
    };
    struct MeshOnOffRule {
        std::string meshName;
        unsigned charHash = 0;
        bool invert = false;
        bool on = false;
    };
    enum AffinityType { AFFINITY_POSITIVE = 1, AFFINITY_NEGATIVE = 2, AFFINITY_INDIFFERENT = 3 };
    enum BGEventType { BG_EVENT_BIG_HIT = 0, BG_EVENT_KO = 1, BG_EVENT_WIN = 2 };
    struct float3_struct {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float SqLength() const { return x * x + y * y + z * z; }
        float Length() const;
        // The zero vector becomes (0, 0, 1).
        void Normalize();
    };
    struct DirLight {
        float colour[3] = {0.0f, 0.0f, 0.0f};
        float direction[3] = {0.0f, 0.0f, 0.0f};
    };

    static constexpr int kMaxFramePtLights = 8;
    static constexpr int kMaxDirLights = 4;
    static constexpr int kMaxOccluders = 2;
    static constexpr float BIG_HIT_THRESHOLD = 1000.0f;
    // Running seed of the replacement choices, shared by every stage load of the process.
    static int levelReplaceSeed;

    World();
    explicit World(WorldSceneLinks links);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Clear();
    // Loads "temp/levels/<name>.lvl" and finishes the stage; name is the stage list's file name.
    void LoadWorld(const std::string& name, bool bSkipFadeOut);
    // Reads the description file and finishes the stage; the result is the PICSIZE value.
    float ReadLVLFile(const std::string& name, bool bSkipFadeOut);

    static std::string PossiblyReplaceLevelElementName(std::string name);
    static bool CheckMeshOnOffRules(std::string meshName);
    void ChangeAndReloadReplacementTextures();

    // Geometry: fraction of `move` at which the segment first crosses a barrier's top edge
    // (-1 for none); barriers are numbered from 1.
    float RayBoxHitTop(float_point_struct origin, float_point_struct move,
                       unsigned short* barrier) const;
    float RayBoxHit(float_point_struct origin, float_point_struct move,
                    unsigned short* barrier) const;
    int GetHighestBarrierYBelow(int_point_struct p) const;
    int GetTopOfLowestBarrier() const;

    // Frame lights.
    void ResetPtLights();
    bool AddPtLight(const ptLight& light);

    // Background events; nothing without a 3D background.
    void PlayShakeEvent(int strength);
    void PlayWinAnim();
    void StopWinAnimation();
    void PlaySuperFreezeAnim();
    void PlayNPCEvent(BGEventType type, unsigned favoured, unsigned harmed);
    AffinityType GetAffinityFor(const std::string* member, unsigned favoured, unsigned harmed);
    void Update();
    // Adds the stage to the scene's stage render group.
    void Render(RenderGroup* stageGroup);

    // The tilt of the 3D background as the last "3D" line gave it (radians, start and full
    // camera heights).
    struct BackgroundTilt {
        float angle = 0.0f;
        float start = 360.0f;
        float full = 360.0f;
    };
    const BackgroundTilt& GetBackgroundTilt() const { return mTilt; }

    // The lights the sprite renderer reads, refreshed from the members above.
    const StageLights& GetStageLights();

    int_point_struct mStart1;
    int_point_struct mStart2;
    int_point_struct mStageSize;
    int mBottom = 0;
    float mShadowDist = -400.0f;
    std::vector<int_rect_struct> mBarriers;
    std::map<std::string, LevelElementReplacement> mReplacements;
    std::map<std::string, MeshOnOffRule> mMeshOnOffRules;
    std::string mTextureSubpath;
    float mAmbientColor[3] = {0.0f, 0.0f, 0.0f};
    DirLight mDirLights[kMaxDirLights];
    int mNumDirLights = 0;
    float mOccluders[kMaxOccluders][4] = {};
    int mNumOccluders = 0;
    std::vector<ptLight> mStaticPtLights;
    ptLight mFramePtLights[kMaxFramePtLights];
    int mNumFramePtLights = 0;
    boost::shared_ptr<RenderableBase> mBackground;
    std::string mMusicIntro;
    std::string mMusicLoop;
    std::string mMusicOutro;
    std::string mMusicTembrel;
    bool mInterruptIntro = false;
    std::map<std::string, std::map<unsigned, AffinityType>> mNPCAffinities;
    std::string mFlatPicName;
    std::unique_ptr<TiledSprite> mFlatPic;

private:
    // What the reader keeps only while it reads.
    struct ReadState {
        bool has3D = false;
        bool has2D = false;
        int replaceNum = 0;
        std::string overrideWorldName;
        float picSize = 0.0f;
        // A STAGESIZE line gave a positive width and height.
        bool stageSizeGiven = false;
    };
    void ReadLines(const std::string& name, ReadState& state);
    void ReadLine(const char* line, ReadState& state,
                  const std::shared_ptr<line_by_line_reader>& reader);
    void ReadCameraLine(StringTokenizer& tokens);
    void ReadLightLine(StringTokenizer& tokens);
    void ReadCharReplaceLine(StringTokenizer& tokens);
    void ReadMusicLine(const std::string& keyword, const char* value);
    void ReadNPCBlock(const std::string& member,
                      const std::shared_ptr<line_by_line_reader>& reader);
    bool FighterLoaded(const char* name) const;
    void FinishStage(const std::string& name, bool bSkipFadeOut, const ReadState& state);
    // Fades the old music and the UI sounds out and stops them (the music is kept when the
    // fight continues it).
    void FadeOutSounds(bool bSkipFadeOut, bool continueMusic);
    // The alternate stage music option flips once per process, at the first load after the save
    // data is ready, when the typing mode's second code has been entered.
    void CheckAltStageMusicOnce();
    WorldHost& Host() const;
    // The fight's special match conditions; false when it has none.
    bool MatchConditions(WorldMatchConditions* out) const;
    void LoadFlatPicture();
    void CreateBackground(const std::string& name, const ReadState& state);
    // The picture name after the first matching replacement rule; empty when that rule chose
    // nothing.
    std::string ReplacedFlatPicName() const;

    WorldSceneLinks mLinks;
    BackgroundTilt mTilt;
    StageLights mStageLights;
};
