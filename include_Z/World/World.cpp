/*
 * Loads a stage by name and keeps its lights, barriers, music names and background, either 3D or a
 * flat picture. LoadWorld clears the previous stage and reads the level file; FinishStage then
 * changes the music and creates the background, and only after that are the heights turned upward
 * and the floor added. Texture replacements depend on a seed shared by all stages, which moves on
 * with each load or reload that has replacement rules. The texture loader reaches those rules
 * through file-level pointers, which are set just for the time a 3D background loads or reloads.
 */
#include "include_Z/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>

#include "include_Z/Sound/SoundEffect.h"
#include "include_Z/World/Background3D.h"
#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "platformd/log/RefusalLog.h"
#include "qz/renderer.h"
#include "render/Camera.h"
#include "render/RenderGroup.h"
#include "render/RenderableBase.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/TiledSprite.h"
#include "render/TrueColorSprite.h"
#include "system/LoadingAnimationScoped.h"
#include "system/LogManager.h"
#include "system/OptionsContainer.h"
#include "system/ShellDataHooks.h"
#include "system/ZRNG.h"

#include "morvane/poison_clock.h"

// Below zero means not seeded yet; the first World constructed fills it in.
int World::levelReplaceSeed = -1;

namespace {

// The stage whose light true-colour sprites take; it gives it back when it goes.
const World* gLitTrueColorSprites = nullptr;

// Set only while a stage's background textures load, so the texture loader can ask for the
// stage's rules; null at all other times.
const std::map<std::string, World::LevelElementReplacement>* g_pMapToReplaceLevelElementsOnLoad =
    nullptr;
// While this is null, CheckMeshOnOffRules lets every mesh through.
const std::map<std::string, World::MeshOnOffRule>* g_pLevelMeshOnOffRuleMap = nullptr;
const std::string* g_pTextureSubfolder = nullptr;

// The stage's texture rules are in effect while its background loads or reloads textures: the
// qz renderer's texture loader asks World::PossiblyReplaceLevelElementName for each name. They
// are withdrawn however the load ends. Mesh switches apply only to a first load.
class TextureRulesInEffect final {
public:
    // Points at the stage's own tables instead of copying them, so the stage must outlive this
    // object. Two of them must not overlap: the destructor sets the pointers to null, not back to
    // what they were.
    TextureRulesInEffect(const World& world, qz::renderer* renderer, bool meshRules)
        : mRenderer(renderer) {
        g_pMapToReplaceLevelElementsOnLoad = &world.mReplacements;
        g_pLevelMeshOnOffRuleMap = meshRules ? &world.mMeshOnOffRules : nullptr;
        // A reloaded texture comes from the stage's own folder as its first load did.
        g_pTextureSubfolder = &world.mTextureSubpath;
        if (mRenderer != nullptr) {
            // Kept so that the destructor can give the renderer back the rule it had before.
            mPrevious =
                qz::set_texture_name_rule(*mRenderer, &World::PossiblyReplaceLevelElementName);
        }
    }
    ~TextureRulesInEffect() {
        g_pMapToReplaceLevelElementsOnLoad = nullptr;
        g_pLevelMeshOnOffRuleMap = nullptr;
        g_pTextureSubfolder = nullptr;
        if (mRenderer != nullptr) {
            qz::set_texture_name_rule(*mRenderer, mPrevious);
        }
    }
    TextureRulesInEffect(const TextureRulesInEffect&) = delete;
    TextureRulesInEffect& operator=(const TextureRulesInEffect&) = delete;

private:
    qz::renderer* mRenderer;
    qz::texture_name_rule mPrevious;
};

// Picks one choice, or an empty string if there is none, which callers take as "no replacement". A
// fixedIndex of 0 or more wins over the seed.
std::string ChoiceFor(const World::LevelElementReplacement& rule, int seed) {
    if (rule.choices.empty()) {
        return std::string();
    }
    const long long n = rule.fixedIndex < 0 ? seed : rule.fixedIndex;
    // Indexes wrap round: with 3 choices, 7 gives 1 and -1 gives ((-1) + 3) % 3 = 2. The 64-bit
    // type keeps the sum from overflowing.
    const long long count = static_cast<long long>(rule.choices.size());
    // The seed only grows, but a negative one must not index before the table.
    return rule.choices[static_cast<size_t>(((n % count) + count) % count)];
}

// The answers of a game with no fight, for a stage given no host.
class NoFightHost final : public WorldHost {};
NoFightHost gNoFightHost;

// Belongs to the process, not to a stage, so the music option is flipped at most once per run.
bool bCheckedAltMusicYet = false;

// Returns null both when the file cannot be bound and when its DDS data is refused; callers have
// to test for it.
boost::shared_ptr<Texture> LoadDdsTexture(const std::string& path) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
    if (!file) {
        return boost::shared_ptr<Texture>();
    }
    const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    auto texture = boost::make_shared<Texture>();
    if (!texture->InitFromDDS(*reader, file->size())) {
        return boost::shared_ptr<Texture>();
    }
    return texture;
}

}  // namespace

float World::float3_struct::Length() const {
    if (x == 0.0f && y == 0.0f && z == 0.0f) {
        return 0.0f;
    }
    return std::sqrt(SqLength());
}

void World::float3_struct::Normalize() {
    const float length = Length();
    // A zero vector has no direction, so it becomes +z instead of being divided by zero.
    if (length == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        z = 1.0f;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
}

std::string World::LevelElementReplacement::GetReplacementByNum(int n) const {
    return ChoiceFor(*this, n);
}

World::World() : World(WorldSceneLinks()) {}

// The links have to be stored before Clear runs, because Clear also resets the linked cameras.
World::World(WorldSceneLinks links) : mLinks(std::move(links)) {
    if (levelReplaceSeed < 0) {
        // Seeded from the process clock once: each run starts on a different set of textures.
        ZRNG rng;
        levelReplaceSeed = rng.IRange(0, 7000);
    }
    Clear();
}

World::~World() {
    Clear();
    // The light colour is given back only by the stage that set it last; if another stage has
    // loaded since, its colour stays.
    if (gLitTrueColorSprites == this) {
        TrueColorSprite::ResetStageLightColor();
        gLitTrueColorSprites = nullptr;
    }
}

void World::Clear() {
    mStart1 = int_point_struct();
    mStart2 = int_point_struct();
    mStageSize = int_point_struct();
    mBottom = 0;
    mShadowDist = -400.0f;
    mBarriers.clear();
    mReplacements.clear();
    for (float& c : mAmbientColor) {
        c = 0.0f;
    }
    for (DirLight& light : mDirLights) {
        light = DirLight();
    }
    mNumDirLights = 0;
    // Only the count is reset. Old entries stay in the array, and loops must stop at the count.
    mNumOccluders = 0;
    mStaticPtLights.clear();
    mNumFramePtLights = 0;
    mMusicIntro.clear();
    mMusicLoop.clear();
    mMusicOutro.clear();
    mMusicTembrel.clear();
    mInterruptIntro = false;
    // The cameras belong to the scene and a link may be null. Each one present goes back to a 45
    // degree field of view and the default clip planes.
    for (Camera* camera : mLinks.cameras) {
        if (camera != nullptr) {
            camera->fieldOfView = 3.14159265358979f / 4.0f;
            camera->nearPlane = 3.0f;
            camera->farPlane = 20000.0f;
        }
    }
    mBackground.reset();
    if (mFlatPic) {
        mFlatPic.reset();
        mFlatPicName.clear();
    }
}

// Gives callers a host in every case, so they need no null test of their own.
WorldHost& World::Host() const {
    return mLinks.host != nullptr ? *mLinks.host : gNoFightHost;
}

bool World::MatchConditions(WorldMatchConditions* out) const {
    return Host().GetMatchConditions(out);
}

void World::CheckAltStageMusicOnce() {
    // Save data that is not ready leaves the flag unset, so the next stage load tries again.
    if (bCheckedAltMusicYet || !Host().SaveDataReady()) {
        return;
    }
    // Set before the tests below: a code not entered by now, or a missing options container, is
    // not looked at again.
    bCheckedAltMusicYet = true;
    OptionsContainer* options = ShellDataHooks::Get().SceneGameOptions();
    if (!Host().AltMusicCodeEntered() || options == nullptr) {
        return;
    }
    std::string current;
    // A missing option counts as off and therefore becomes "Yes".
    const bool on =
        options->GetOptionString("OPT_STR_ALT_STAGE_MUSIC", &current) && current == "Yes";
    // Stored in the container only; the options are saved with the others.
    options->SetOptionString("OPT_STR_ALT_STAGE_MUSIC", on ? "No" : "Yes");
}

void World::LoadWorld(const std::string& name, bool bSkipFadeOut) {
    gLogManager.Log("Loading world %s\n", name.c_str());
    CheckAltStageMusicOnce();
    // Has to come before the read, which fills the lists that this empties; otherwise lights of
    // the last stage would remain and be turned over a second time below.
    Clear();
    ReadLVLFile(name, bSkipFadeOut);
    gLogManager.Log("Num point lights in world: %d\n", static_cast<int>(mStaticPtLights.size()));
    // The file measures heights downward from the top of the stage; the fight measures upward.
    const float height = static_cast<float>(mStageSize.y);
    for (ptLight& light : mStaticPtLights) {
        // On a stage 1000 high, a light 300 below the top ends up at 700.
        light.pos[1] = height - light.pos[1];
    }
    for (int i = 0; i < mNumOccluders; ++i) {
        mOccluders[i][0] = height - mOccluders[i][0];
        mOccluders[i][1] = height - mOccluders[i][1];
    }
    mStart1.y = mBottom;
    mStart2.y = mBottom;
    // True-colour sprites take the stage's ambient light while this stage is loaded.
    TrueColorSprite::SetStageLightColor(
        Vector3{mAmbientColor[0], mAmbientColor[1], mAmbientColor[2]});
    // Marks this stage as the one whose destructor resets the sprite light.
    gLitTrueColorSprites = this;
    int_rect_struct floor;
    floor.top = mBottom;
    // The underside lies at least one unit below the top and never above -1: a bottom of 50 gives
    // -1, a bottom of -20 gives -21. The 64-bit arithmetic keeps the lowest int from wrapping.
    floor.bottom = static_cast<int>(
        std::max<int64_t>(std::min<int64_t>(static_cast<int64_t>(mBottom) - 1, -1), INT32_MIN));
    floor.left = -1000000;
    // Held at the int range: the stage width itself may be as large as an int.
    floor.right = static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(mStageSize.x) + 1000000, INT32_MAX));
    mBarriers.push_back(floor);
}

// Reads the lines first and acts on them afterwards, because music and background depend on values
// that may stand anywhere in the file. Returns the picture size that was read.
float World::ReadLVLFile(const std::string& name, bool bSkipFadeOut) {
    ReadState state;
    ReadLines(name, state);
    FinishStage(name, bSkipFadeOut, state);
    return state.picSize;
}

// With continueMusic the music is neither faded nor unloaded, while the UI sounds are stopped in
// either case. bSkipFadeOut leaves out just the gradual part.
void World::FadeOutSounds(bool bSkipFadeOut, bool continueMusic) {
    const GameState::LoadingAnimationScoped loading;
    if (!bSkipFadeOut) {
        // About half a second on the main thread, inside the loading animation.
        constexpr int kSteps = 30;
        for (int i = 0; i < kSteps; ++i) {
            // Runs from 1 at step 0 through 0.5 at step 15 to 1/30 at the last step; the stop
            // below does the rest.
            const float v = 1.0f - static_cast<float>(i) / static_cast<float>(kSteps);
            if (!continueMusic) {
                SoundEffect::SetMusicVolume(v);
            }
            Host().ScaleUISoundVolume(v);
            Host().SleepMilliseconds(16);
        }
    }
    Host().StopUISounds();
    if (!continueMusic) {
        SoundEffect::UnloadMusic();
    }
    // Comes after the stop, so that the restored volume is not heard on sounds that were fading.
    Host().RestoreSoundVolumes();
}

void World::FinishStage(const std::string& name, bool bSkipFadeOut, const ReadState& state) {
    WorldMatchConditions conditions;
    const bool haveConditions = MatchConditions(&conditions);
    const bool continueMusic = haveConditions && conditions.continueMusic;
    // Must run before the new music is loaded, since it unloads the current music.
    FadeOutSounds(bSkipFadeOut, continueMusic);
    gLogManager.Log("NUM DIR LIGHTS:  %d\n", mNumDirLights);

    if (!continueMusic) {
        // The override replaces intro and loop names only; mMusicTembrel keeps what the level file
        // gave.
        if (haveConditions && conditions.musicOverride) {
            mMusicIntro = conditions.musicNames[0];
            mMusicLoop = conditions.musicNames[1];
        }
        if (!mMusicIntro.empty() || !mMusicLoop.empty()) {
            SoundEffect::LoadMusic("temp/music/" + mMusicIntro, "temp/music/" + mMusicLoop);
            SoundEffect::StopMusic();
        }
        if (!mMusicTembrel.empty()) {
            SoundEffect::LoadTembrelMusic("temp/music/" + mMusicTembrel);
            SoundEffect::StopMusic();
        }
        // New music is left loaded, stopped and silent; nothing in this function starts it.
        SoundEffect::SetMusicVolume(0.0f);
    }

    bool use3D = state.has3D;
    bool use2D = state.has2D;
    // The video option matters only for a stage that has both kinds. Without settings, or with any
    // value but "2D", the 3D background is used.
    if (use3D && use2D) {
        std::string choice;
        const bool flat =
            mLinks.videoSettings != nullptr &&
            mLinks.videoSettings->GetOptionString("OPT_STR_USE_2D_BACKGROUNDS", &choice) &&
            choice == "2D";
        use3D = !flat;
        use2D = flat;
    }
    // Advanced before either background is created, so that the choices made during this load use
    // the new seed.
    if (!mReplacements.empty()) {
        ++levelReplaceSeed;
    }
    if (use3D) {
        CreateBackground(name, state);
    }
    if (use2D) {
        LoadFlatPicture();
    }
}

void World::CreateBackground(const std::string& name, const ReadState& state) {
    const Renderer* renderer = Renderer::Get();
    if (renderer == nullptr || !renderer->GetQzRenderer()) {
        gLogManager.Log("No 3D renderer: the stage stands on no background\n");
        return;
    }
    // An override name lends the art of another stage's folder while the rest of the level stays
    // its own.
    const std::string folder =
        "temp/levels/" + (state.overrideWorldName.empty() ? name : state.overrideWorldName) + "/";
    // Has to be alive during the whole creation, as the meshes and textures are looked up in
    // there. Its destructor withdraws the rules even if an exception leaves this function.
    const TextureRulesInEffect rules(*this, renderer->GetQzRenderer().get(), true);
    try {
        mBackground =
            create_background_3d(folder, renderer->GetQzRenderer(), renderer->GetWarpDevice(),
                                 static_cast<float>(mStageSize.x), static_cast<float>(mStageSize.y),
                                 static_cast<float>(mBottom), mTilt.angle, mTilt.start, mTilt.full);
    } catch (const mv::x_exception& failure) {
        // Damaged stage art leaves the fight on a bare stage rather than ending the game.
        theRefusalLog.Note("a damaged 3D stage background", "%s: %s", folder.c_str(),
                           boost::diagnostic_information(failure).c_str());
        mBackground.reset();
    }
}

// Matches rules as parts of the picture's path, unlike the exact match in
// PossiblyReplaceLevelElementName. The first rule that fits, in the map's key order, is the only
// one applied, at its last occurrence: rule "red" with choice "blue" turns "a_red.dds" into
// "a_blue.dds". An empty result means the rule has no usable choice.
std::string World::ReplacedFlatPicName() const {
    std::string picName = mFlatPicName;
    for (const auto& rule : mReplacements) {
        const size_t at = picName.rfind(rule.first);
        if (at == std::string::npos) {
            continue;
        }
        const std::string choice = ChoiceFor(rule.second, levelReplaceSeed);
        if (choice.empty()) {
            return std::string();
        }
        picName.replace(at, rule.first.size(), choice);
        break;
    }
    return picName;
}

void World::LoadFlatPicture() {
    std::string picName = ReplacedFlatPicName();
    if (picName.empty()) {
        picName = mFlatPicName;
    }
    gLogManager.Log("Loading background pic %s...\n", picName.c_str());
    const boost::shared_ptr<Texture> texture = LoadDdsTexture(picName);
    auto pic = std::make_unique<TiledSprite>();
    // Without a texture the sprite is still set up and kept, so mFlatPic is not null after a
    // failed load.
    if (texture) {
        pic->InitFromTexture(texture, "Base");
    }
    pic->position = Vector3{0.0f, 0.0f, 0.0f};
    pic->GetRenderable().SetEffect("TiledSprite");
    pic->GetRenderable().SetTechnique("LevelFlatBG");
    gLogManager.Log("Pic loaded.\n");
    // Stretch the picture over the whole stage.
    const float width = static_cast<float>(mStageSize.x);
    const float height = static_cast<float>(mStageSize.y);
    pic->scale.x *= width;
    pic->scale.y *= height;
    // Centres the picture whatever scale it came with: at width 1000, a final scale of 1000 gives
    // x = 0 and one of 1500 gives -250.
    pic->position.x = width / 2.0f - pic->scale.x / 2.0f;
    pic->position.y = height / 2.0f - pic->scale.y / 2.0f;
    mFlatPic = std::move(pic);
}

// Needs an exact match of the name. The subfolder goes in front of replaced and unreplaced names
// alike: "wall" with choice "wall_b" and subfolder "night" gives "night/wall_b". With no rules in
// effect the name comes back unchanged.
std::string World::PossiblyReplaceLevelElementName(std::string name) {
    std::string result = name;
    if (g_pMapToReplaceLevelElementsOnLoad != nullptr) {
        const auto rule = g_pMapToReplaceLevelElementsOnLoad->find(name);
        if (rule != g_pMapToReplaceLevelElementsOnLoad->end()) {
            const std::string choice = ChoiceFor(rule->second, levelReplaceSeed);
            if (!choice.empty()) {
                result = choice;
            }
        }
    }
    if (g_pTextureSubfolder != nullptr && !g_pTextureSubfolder->empty()) {
        result = *g_pTextureSubfolder + "/" + result;
    }
    return result;
}

bool World::CheckMeshOnOffRules(std::string meshName) {
    if (g_pLevelMeshOnOffRuleMap == nullptr) {
        return true;
    }
    const auto rule = g_pLevelMeshOnOffRuleMap->find(meshName);
    // A mesh without a rule is on.
    return rule == g_pLevelMeshOnOffRuleMap->end() ? true : rule->second.on;
}

void World::ChangeAndReloadReplacementTextures() {
    if (!mReplacements.empty()) {
        ++levelReplaceSeed;
        WorldMatchConditions conditions;
        // A forced number replaces the seed for good, so later loads count on from it.
        if (MatchConditions(&conditions) && conditions.forceReplace >= 0) {
            levelReplaceSeed = conditions.forceReplace;
        }
    }
    if (mFlatPic) {
        const std::string picName = ReplacedFlatPicName();
        if (!picName.empty()) {
            gLogManager.Log("Loading background pic %s...\n", picName.c_str());
            const boost::shared_ptr<Texture> texture = LoadDdsTexture(picName);
            // If the new picture cannot be loaded, the sprite keeps the one it has.
            if (texture) {
                mFlatPic->SetTexture(texture);
            }
        }
    } else if (mBackground) {
        const Renderer* renderer = Renderer::Get();
        // Passes false because the meshes are already loaded and only textures change. The
        // renderer may be null here.
        const TextureRulesInEffect rules(
            *this, renderer != nullptr ? renderer->GetQzRenderer().get() : nullptr, false);
        for (const auto& rule : mReplacements) {
            // A fixed index or a single choice would give the same texture again, so such rules
            // are skipped, as are rules whose name occurs in the flat picture's path.
            if (rule.second.fixedIndex < 0 && rule.second.choices.size() >= 2 &&
                mFlatPicName.find(rule.first) == std::string::npos) {
                gLogManager.Log("Replacing texture: %s\n", rule.first.c_str());
                // Passes the name the rule is listed under, not the choice; the rules in effect
                // turn it into the choice for the new seed.
                mBackground->ReloadTextureByName(rule.first);
            }
        }
    }
}
