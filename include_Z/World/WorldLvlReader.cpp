// The stage description reader: one keyword per line, values range-checked as they are read.
#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "include_Z/World/World.h"
#include "render/Camera.h"
#include "render/TiledSprite.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/OptionsContainer.h"
#include "system/ShellDataHooks.h"
#include "system/StringTokenizer.h"
#include "system/StringUtil.h"

#include "morvane/poison_clock.h"

namespace {

// Turns the file's angles, given in degrees, into radians.
constexpr float kPi = 3.14159265358979f;

// Matches a prefix, so "RECTANGLE" also counts as "RECT". Where one keyword begins another, the
// longer one has to be tested first.
bool StartsWithNoCase(const char* text, const char* keyword) {
    return strncasecmp(text, keyword, std::strlen(keyword)) == 0;
}

// Optional sign and decimal digits at the start of the token; false when there are none. Values
// beyond the int range are held at its ends.
bool ReadInt(const char* token, int* out) {
    const char* p = token;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) {
        return false;
    }
    long long value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        // Stops the value growing long before long long could overflow, while the loop still walks
        // over the remaining digits. The value is by then far outside the int range, so the clamp
        // below gives the right end.
        if (value < 10000000000LL) {
            value = value * 10 + (*p - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    // Clamping after the sign is applied lets the smallest int through exactly.
    value = std::max<long long>(value, std::numeric_limits<int>::min());
    value = std::min<long long>(value, std::numeric_limits<int>::max());
    *out = static_cast<int>(value);
    return true;
}

// Unreadable text counts as 0, so a caller cannot tell it from a written 0.
int IntOr0(const char* token) {
    int value = 0;
    return ReadInt(token, &value) ? value : 0;
}

// A decimal real at the start of the token (sign, digits, fraction, exponent); false when it does
// not start with one. Overflow is held at the largest finite float.
bool ReadReal(const char* token, float* out) {
    const char* p = token;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    const char* digits = p;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    // At least one digit is needed before or after the point: "5." and ".5" are numbers, "." and
    // "-" are not.
    bool any = p != digits;
    if (*p == '.') {
        ++p;
        const char* fraction = p;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
        }
        any = any || p != fraction;
    }
    if (!any) {
        return false;
    }
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') {
            ++e;
        }
        // An exponent counts only if digits follow it, so "2e" reads as 2.
        if (std::isdigit(static_cast<unsigned char>(*e))) {
            p = e;
            while (std::isdigit(static_cast<unsigned char>(*p))) {
                ++p;
            }
        }
    }
    // Only the scanned characters go to strtof, which would otherwise accept more forms, such as
    // hexadecimal: "0x10" reads as 0 here, not 16.
    const std::string number(token, p);
    float value = std::strtof(number.c_str(), nullptr);
    if (!std::isfinite(value)) {
        value = value < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    }
    *out = value;
    return true;
}

// A real, or a/b.
bool ReadRatio(const char* token, float* out) {
    // For "16/9" this reads 16, stopping at the slash, and the divisor is read after it, giving
    // about 1.78. A slash with no number behind it is ignored, so "3/" is 3.
    if (!ReadReal(token, out)) {
        return false;
    }
    const char* slash = std::strchr(token, '/');
    float divisor = 0.0f;
    if (slash != nullptr && ReadReal(slash + 1, &divisor)) {
        // A zero divisor would make the value infinite; such a ratio counts as unreadable.
        if (divisor == 0.0f) {
            return false;
        }
        *out /= divisor;
        // A huge value over a small divisor overflows: it saturates as a huge number does.
        if (!std::isfinite(*out)) {
            *out =
                *out < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
        }
    }
    return true;
}

float RealOr0(const char* token) {
    float value = 0.0f;
    return ReadReal(token, &value) ? value : 0.0f;
}

// Goes by the result and not by the value, because ReadRatio has already stored the numerator when
// it rejects a zero divisor: "5/0" gives 0.
float RatioOr0(const char* token) {
    float value = 0.0f;
    return ReadRatio(token, &value) ? value : 0.0f;
}

}  // namespace

void World::ReadLines(const std::string& name, ReadState& state) {
    WorldMatchConditions conditions;
    // A forced number from the match overwrites the shared seed itself, so it also carries over to
    // later stage loads.
    if (MatchConditions(&conditions) && conditions.forceReplace >= 0) {
        levelReplaceSeed = conditions.forceReplace;
    }
    // Starts equal to the seed; a REPLACE line takes any difference between the two as a sign that
    // the number was forced.
    state.replaceNum = levelReplaceSeed;
    // Only these members are reset here. Barriers, lights, occluders and rules are added to
    // whatever the stage already holds.
    mTilt = BackgroundTilt();
    mMusicTembrel = "qz_tembrel_1";
    mTextureSubpath.clear();
    mFlatPic.reset();
    mFlatPicName.clear();

    const std::string path = "temp/levels/" + name + ".lvl";
    const std::shared_ptr<line_by_line_reader> reader = new_line_by_line_reader(path);
    // The reader is passed along because an NPC line consumes the lines of its block from it; this
    // loop then goes on after the block.
    while (const char* line = read_line(reader)) {
        ReadLine(line, state, reader);
    }
    // The reader keeps its defaults for what a file does not say; a file without a stage size
    // is damaged (its fighters would start at the edge of a stage of no width), and says so.
    if (reader != nullptr && !state.stageSizeGiven) {
        gLogManager.Log(
            "%s has no STAGESIZE line with a positive width and height; the file is "
            "damaged and the stage keeps its defaults\n",
            path.c_str());
    }
}

bool World::FighterLoaded(const char* name) const {
    // Names are compared by hash, with the same start value on both sides. Empty team slots are
    // skipped so that they cannot match.
    const uint32_t hash = DJB2Hash(name, 5381u);
    for (const std::string& fighter : mLinks.fighterNames) {
        if (!fighter.empty() && DJB2Hash(fighter.c_str(), 5381u) == hash) {
            return true;
        }
    }
    return false;
}

void World::ReadLine(const char* line, ReadState& state,
                     const std::shared_ptr<line_by_line_reader>& reader) {
    StringTokenizer tokens(line, nullptr);
    const std::string keyword = tokens.NextToken();
    const char* k = keyword.c_str();
    if (keyword.empty()) {
        return;
    }
    // The chain takes the first prefix that fits, so the order of the tests matters:
    // REPLACENUMIFCHAR has to come before REPLACE, which would otherwise swallow it.
    if (StartsWithNoCase(k, "3D")) {
        state.has3D = true;
        if (tokens.HasMoreTokens()) {
            float angle = 0.0f;
            ReadRatio(tokens.NextToken(), &angle);
            // Negative angles become 0; 90 degrees is stored as about 1.571.
            mTilt.angle = std::max(angle, 0.0f) * kPi / 180.0f;
        }
        if (tokens.HasMoreTokens()) {
            mTilt.start = std::max(RatioOr0(tokens.NextToken()), 0.0f);
        }
        if (tokens.HasMoreTokens()) {
            // The full height is never below the start height: "3D 10 200 100" stores 200 for
            // both. A value left off the line keeps what mTilt held.
            mTilt.full = std::max(RatioOr0(tokens.NextToken()), mTilt.start);
        }
    } else if (StartsWithNoCase(k, "2D")) {
        state.has2D = true;
        mFlatPicName = tokens.NextToken();
    } else if (StartsWithNoCase(k, "CAMERA")) {
        ReadCameraLine(tokens);
    } else if (StartsWithNoCase(k, "STAGESIZE")) {
        // A later STAGESIZE line replaces an earlier one completely, including whether a size
        // counts as given. Missing or negative values end as 0, which counts as not given.
        mStageSize = int_point_struct();
        if (tokens.HasMoreTokens()) {
            mStageSize.x = std::max(IntOr0(tokens.NextToken()), 0);
        }
        if (tokens.HasMoreTokens()) {
            mStageSize.y = std::max(IntOr0(tokens.NextToken()), 0);
        }
        state.stageSizeGiven = mStageSize.x > 0 && mStageSize.y > 0;
    } else if (StartsWithNoCase(k, "BOTTOM")) {
        mBottom = IntOr0(tokens.NextToken());
    } else if (StartsWithNoCase(k, "SHADOWDIST")) {
        // A bare SHADOWDIST line restores the default, while an unreadable value gives 0.
        mShadowDist = -400.0f;
        if (tokens.HasMoreTokens()) {
            mShadowDist = RatioOr0(tokens.NextToken());
        }
    } else if (StartsWithNoCase(k, "START1")) {
        // The line gives only x; y returns to its default.
        mStart1 = int_point_struct();
        mStart1.x = IntOr0(tokens.NextToken());
    } else if (StartsWithNoCase(k, "START2")) {
        mStart2 = int_point_struct();
        mStart2.x = IntOr0(tokens.NextToken());
    } else if (StartsWithNoCase(k, "RECT")) {
        int_rect_struct barrier;
        barrier.left = IntOr0(tokens.NextToken());
        barrier.top = IntOr0(tokens.NextToken());
        barrier.right = IntOr0(tokens.NextToken());
        barrier.bottom = IntOr0(tokens.NextToken());
        // The order of RECT lines sets the barrier numbers that the ray tests report.
        mBarriers.push_back(barrier);
    } else if (StartsWithNoCase(k, "OCCL")) {
        // Occluders past the limit are ignored, which keeps the writes inside the array. The
        // file's order differs from the stored one: "OCCL 10 20 30 40" is stored as 20, 40, 10,
        // 30.
        if (mNumOccluders < kMaxOccluders) {
            float* occluder = mOccluders[mNumOccluders];
            occluder[2] = static_cast<float>(IntOr0(tokens.NextToken()));
            occluder[0] = static_cast<float>(IntOr0(tokens.NextToken()));
            occluder[3] = static_cast<float>(IntOr0(tokens.NextToken()));
            occluder[1] = static_cast<float>(IntOr0(tokens.NextToken()));
            ++mNumOccluders;
        }
    } else if (StartsWithNoCase(k, "LIGHT")) {
        ReadLightLine(tokens);
    } else if (StartsWithNoCase(k, "PICSIZE")) {
        state.picSize = RealOr0(tokens.NextToken());
    } else if (StartsWithNoCase(k, "NPC")) {
        ReadNPCBlock(tokens.NextToken(), reader);
    } else if (StartsWithNoCase(k, "Music_")) {
        // The 6 is the length of "Music_", so "Music_Loop" passes on "Loop". A line without a
        // value changes nothing.
        if (tokens.HasMoreTokens()) {
            ReadMusicLine(keyword.substr(6), tokens.NextToken());
        }
    } else if (StartsWithNoCase(k, "REPLACENUMIFCHAR")) {
        const std::string character = tokens.NextToken();
        const std::string number = tokens.NextToken();
        // Affects only the REPLACE lines that follow, since each rule takes its number when it is
        // read.
        if (!character.empty() && !number.empty() && FighterLoaded(character.c_str())) {
            state.replaceNum = IntOr0(number.c_str());
        }
    } else if (StartsWithNoCase(k, "FORCEREPLACE")) {
        if (tokens.HasMoreTokens()) {
            state.replaceNum = IntOr0(tokens.NextToken());
        }
        // The match's override beats the number on the line and applies even if the line has none,
        // but only in files that contain a FORCEREPLACE line.
        WorldMatchConditions conditions;
        if (MatchConditions(&conditions) && conditions.overrideForceReplace >= 0) {
            state.replaceNum = conditions.overrideForceReplace;
        }
    } else if (StartsWithNoCase(k, "REPLACE")) {
        LevelElementReplacement rule;
        while (tokens.HasMoreTokens()) {
            rule.choices.push_back(tokens.NextToken());
        }
        // With seed 4 and a forced number 1 the rule is pinned to choice 1; with no forced number
        // both are 4 and -1 lets it follow the seed.
        rule.fixedIndex = state.replaceNum != levelReplaceSeed ? state.replaceNum : -1;
        // The first name is both the element to replace and choice 0, so a rule needs at least one
        // more name. A later rule for the same element wins.
        if (rule.choices.size() >= 2) {
            mReplacements[rule.choices.front()] = rule;
        }
    } else if (StartsWithNoCase(k, "CHARREPLACE")) {
        ReadCharReplaceLine(tokens);
    } else if (StartsWithNoCase(k, "ONOFF_CharP")) {
        const std::string mesh = tokens.NextToken();
        const std::string character = tokens.NextToken();
        if (!mesh.empty() && !character.empty()) {
            MeshOnOffRule rule;
            rule.meshName = mesh;
            rule.charHash = DJB2Hash(character.c_str(), 5381u);
            rule.invert = std::strcmp(tokens.NextToken(), "INVERT") == 0;
            // Without INVERT the mesh is on when the fighter is loaded, with INVERT when it is
            // not. This is settled once, while reading, and INVERT must be in capitals.
            rule.on = FighterLoaded(character.c_str()) != rule.invert;
            mMeshOnOffRules[mesh] = rule;
        }
    } else if (StartsWithNoCase(k, "OverrideWorldName")) {
        state.overrideWorldName = tokens.NextToken();
    } else if (StartsWithNoCase(k, "TextureSubpath")) {
        mTextureSubpath = tokens.NextToken();
    }
}

void World::ReadCameraLine(StringTokenizer& tokens) {
    for (Camera* camera : mLinks.cameras) {
        if (camera == nullptr) {
            continue;
        }
        // Each camera reads from its own copy of the tokens; sharing one would leave nothing for
        // the second camera.
        StringTokenizer values = tokens;
        if (values.HasMoreTokens()) {
            float fov = 0.0f;
            // An unreadable angle or one under 1 degree becomes 1 degree, so the field of view
            // stays positive.
            if (!ReadRatio(values.NextToken(), &fov) || fov <= 1.0f) {
                fov = 1.0f;
            }
            camera->fieldOfView = fov * kPi / 180.0f;
        }
        if (values.HasMoreTokens()) {
            float nearPlane = 0.0f;
            // The near plane must stay above zero, so unreadable, zero and negative values are
            // raised to this minimum.
            if (!ReadRatio(values.NextToken(), &nearPlane) || nearPlane <= 0.000001f) {
                nearPlane = 0.000001f;
            }
            camera->nearPlane = nearPlane;
        }
        if (values.HasMoreTokens()) {
            // The far plane is kept from falling below the near plane of the first camera, which
            // the loop has already updated, or below this camera's own if there is no first one.
            const Camera* first = mLinks.cameras[0] != nullptr ? mLinks.cameras[0] : camera;
            camera->farPlane = std::max(RatioOr0(values.NextToken()), first->nearPlane);
        }
    }
}

void World::ReadLightLine(StringTokenizer& tokens) {
    // Only the first letter counts, in either case, so "Point" and "p" are the same kind.
    const char kind =
        static_cast<char>(std::toupper(static_cast<unsigned char>(*tokens.NextToken())));
    float colour[3];
    for (float& c : colour) {
        // Maps 255 to 1.0. Values are not clamped, so 510 gives 2.0.
        c = static_cast<float>(IntOr0(tokens.NextToken())) / 255.0f;
    }
    if (kind == 'A') {
        std::copy(colour, colour + 3, mAmbientColor);
    } else if (kind == 'D') {
        // Keeps mNumDirLights within mDirLights, which GetStageLights relies on when it loops up
        // to that count. Further lines are ignored.
        if (mNumDirLights >= kMaxDirLights) {
            return;
        }
        float3_struct direction;
        direction.x = RealOr0(tokens.NextToken());
        direction.y = RealOr0(tokens.NextToken());
        direction.z = RealOr0(tokens.NextToken());
        direction.Normalize();
        DirLight& light = mDirLights[mNumDirLights++];
        std::copy(colour, colour + 3, light.colour);
        light.direction[0] = direction.x;
        light.direction[1] = direction.y;
        light.direction[2] = direction.z;
    } else if (kind == 'P') {
        ptLight light;
        std::copy(colour, colour + 3, light.color);
        for (float& p : light.pos) {
            // Positions may be ratios, but the radius may not: "5/2" is 2.5 here and 5 as a
            // radius.
            p = RatioOr0(tokens.NextToken());
        }
        light.radius = RealOr0(tokens.NextToken());
        // Options may come in any order. Unknown ones are skipped, as is an AttachTo with no name
        // after it.
        while (tokens.HasMoreTokens()) {
            const char* option = tokens.NextToken();
            if (StartsWithNoCase(option, "NeverCull")) {
                light.neverCull = true;
            } else if (StartsWithNoCase(option, "AttachTo") && tokens.HasMoreTokens()) {
                light.attachTo = tokens.NextToken();
            }
        }
        // This list has no limit of its own; ResetPtLights takes lights in file order until the
        // frame's list is full, so earlier lines have priority.
        mStaticPtLights.push_back(light);
    }
}

void World::ReadMusicLine(const std::string& kind, const char* value) {
    // Compares the whole word without regard to case, so "Intro" does not also catch
    // "InterruptIntro".
    const auto is = [&kind](const char* name) { return strcasecmp(kind.c_str(), name) == 0; };
    if (is("Intro")) {
        mMusicIntro = value;
    } else if (is("Loop")) {
        mMusicLoop = value;
    } else if (is("Tembrel")) {
        mMusicTembrel = value;
    } else if (is("Outro")) {
        mMusicOutro = value;
    } else if (is("InterruptIntro")) {
        mInterruptIntro = IntOr0(value) > 0;
    } else if (is("Alt_Intro") || is("Alt_Loop")) {
        const OptionsContainer* options = ShellDataHooks::Get().SceneGameOptions();
        std::string alt;
        // Without options, or with any setting other than exactly "Yes", the alternate lines are
        // ignored and the normal music stays.
        if (options == nullptr || !options->GetOptionString("OPT_STR_ALT_STAGE_MUSIC", &alt) ||
            alt != "Yes") {
            return;
        }
        // Alternate names go into the same members as the normal ones, so the last line read wins
        // and an Alt_ line has to follow its normal line. "NONE" removes that piece of music.
        std::string& target = is("Alt_Intro") ? mMusicIntro : mMusicLoop;
        target = std::strcmp(value, "NONE") == 0 ? std::string() : std::string(value);
    }
}

void World::ReadNPCBlock(const std::string& member,
                         const std::shared_ptr<line_by_line_reader>& reader) {
    std::map<unsigned, AffinityType> table;
    // Reads on from the shared reader up to "[END]". If that is missing, the block takes the rest
    // of the file, and other keywords in it are skipped.
    while (const char* line = read_line(reader)) {
        StringTokenizer tokens(line, nullptr);
        const std::string first = tokens.NextToken();
        if (StartsWithNoCase(first.c_str(), "[END]")) {
            break;
        }
        AffinityType affinity;
        if (StartsWithNoCase(first.c_str(), "LIKES")) {
            affinity = AFFINITY_POSITIVE;
        } else if (StartsWithNoCase(first.c_str(), "HATES")) {
            affinity = AFFINITY_NEGATIVE;
        } else {
            continue;
        }
        while (tokens.HasMoreTokens()) {
            // A fighter named twice keeps the last feeling read. The hash is the key
            // GetAffinityFor looks up.
            table[DJB2Hash(tokens.NextToken(), 5381u)] = affinity;
        }
    }
    // Stored even when empty, so that PlayNPCEvent still reaches the member, with an indifferent
    // reaction. A second block for the same member replaces the first.
    mNPCAffinities[member] = table;
}

void World::ReadCharReplaceLine(StringTokenizer& tokens) {
    const std::string element = tokens.NextToken();
    const std::string sideToken = tokens.NextToken();
    const std::string slotToken = tokens.NextToken();
    const std::string pattern = tokens.NextToken();
    if (element.empty() || sideToken.empty() || slotToken.empty() || pattern.empty()) {
        return;
    }
    // Side 1 to 2 and slot 1 to 3 become indexes from 0, with other values held at the nearest
    // end. The 1LL makes the subtraction long long, so the smallest int cannot overflow.
    const long long side = std::min(std::max(IntOr0(sideToken.c_str()) - 1LL, 0LL), 1LL);
    const long long slot = std::min(std::max(IntOr0(slotToken.c_str()) - 1LL, 0LL), 2LL);
    // Three slots per side: side 2, slot 1 is index 3, and the largest, side 2, slot 3, is index
    // 5, the last of the six names.
    const std::string& fighter = mLinks.fighterNames[static_cast<size_t>(side * 3 + slot)];
    const size_t at = pattern.find("[NAME]");
    // An empty team slot or a pattern without the placeholder adds no rule, so the element keeps
    // its name or an earlier rule.
    if (fighter.empty() || at == std::string::npos) {
        return;
    }
    const std::string lower = StringUtil::ToLower(fighter);
    std::string result = pattern;
    // The 6 is the length of "[NAME]", and only its first occurrence is replaced: "bg_[NAME]" with
    // fighter "Fox" becomes "bg_fox".
    result.replace(at, 6, lower);
    gLogManager.Log("Char-based replacing texture %s with texture %s\n", element.c_str(),
                    result.c_str());
    LevelElementReplacement rule;
    rule.choices.push_back(result);
    // Pins the rule to its only choice, so the seed has no say. It replaces any earlier rule for
    // this element.
    rule.fixedIndex = 0;
    mReplacements[element] = rule;
}
