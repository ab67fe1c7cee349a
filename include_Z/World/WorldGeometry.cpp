// Barrier ray tests, frame lights, background events and the stage's place in the frame.
#include <algorithm>
#include <cmath>

#include "include_Z/World/World.h"
#include "render/RenderGroup.h"
#include "render/RenderableBase.h"
#include "render/TiledSprite.h"

#include "morvane/poison_clock.h"

namespace {

// Stands for an unlimited distance along a ray. HorizontalRange clamps to it and NearestBarrierHit
// starts its search from it, so a hit has to lie nearer than this to count.
constexpr float kFar = 1000000.0f;

// Horizontal slab of one barrier along the unit direction; false when the ray misses it.
bool HorizontalRange(const int_rect_struct& b, float x, float dx, float* tnear, float* tfar) {
    // A vertical ray has no horizontal speed to divide by, so x itself must lie within the
    // barrier, edges included. The range is then unlimited and the vertical test decides alone.
    if (dx == 0.0f) {
        if (x < static_cast<float>(b.left) || x > static_cast<float>(b.right)) {
            return false;
        }
        *tnear = -kFar;
        *tfar = kFar;
        return true;
    }
    // Distances to the two sides along the ray. Moving left swaps them: with sides at 100 and 200,
    // x = 300 and dx = -1 they are 200 and 100, so min and max put the entry first.
    const float t1 = (static_cast<float>(b.left) - x) / dx;
    const float t2 = (static_cast<float>(b.right) - x) / dx;
    *tnear = std::max(std::min(t1, t2), -kFar);
    *tfar = std::min(std::max(t1, t2), kFar);
    // A range that ends below zero lies wholly behind the origin.
    return !(*tnear > *tfar || *tfar < 0.0f);
}

bool InsideVertically(const int_rect_struct& b, float y) {
    // The top holds the smaller y, and both edges count as inside.
    return static_cast<float>(b.top) <= y && y <= static_cast<float>(b.bottom);
}

// The nearest barrier along the move, as a fraction of it (-1: none within it); `entry` decides
// where a ray that moves vertically enters one barrier (false: it misses it).
template <class Barriers, class Entry>
float NearestBarrierHit(const Barriers& barriers, float_point_struct origin,
                        float_point_struct move, unsigned short* barrier, Entry entry) {
    // Dividing by the length makes t a distance in stage units, which can be compared between
    // barriers; dividing t by the length again gives the fraction of the move.
    const float len = std::sqrt(move.x * move.x + move.y * move.y);
    float dx = move.x;
    float dy = move.y;
    if (len != 0.0f) {
        dx /= len;
        dy /= len;
    }
    float best = kFar;
    float result = -1.0f;
    size_t index = 0;
    for (size_t i = 0; i < barriers.size(); ++i) {
        const int_rect_struct& b = barriers[i];
        float tnear = 0.0f;
        float tfar = 0.0f;
        if (!HorizontalRange(b, origin.x, dx, &tnear, &tfar)) {
            continue;
        }
        float t = tnear;
        // A level ray would make the entry callback divide by zero, so the callback is skipped and
        // the ray enters at the barrier's side if its y is within the barrier. This applies to
        // RayBoxHitTop as well.
        if (dy == 0.0f) {
            if (!InsideVertically(b, origin.y)) {
                continue;
            }
        } else if (!entry(b, origin.y, dy, tnear, tfar, &t)) {
            continue;
        }
        // The strict comparison keeps the earlier barrier when two are equally near.
        if (t < best) {
            best = t;
            index = i + 1;
            // A move of no length has no fraction: the result stays -1, yet the number of a
            // barrier around the origin is still handed back.
            if (len != 0.0f) {
                result = t / len;
            }
        }
    }
    // The nearest barrier lies past the end of the move. The caller's barrier number stays
    // untouched here, whereas a search that meets no barrier writes 0, so check the return value
    // before using the number.
    if (result > 1.0f) {
        return -1.0f;
    }
    if (barrier != nullptr) {
        *barrier = static_cast<unsigned short>(index);
    }
    return result;
}

}  // namespace

float World::RayBoxHitTop(float_point_struct origin, float_point_struct move,
                          unsigned short* barrier) const {
    // Only a barrier's top stops the ray.
    return NearestBarrierHit(
        mBarriers, origin, move, barrier,
        [](const int_rect_struct& b, float y, float dy, float tnear, float tfar, float* t) {
            *t = (static_cast<float>(b.top) - y) / dy;
            // The crossing must lie ahead of the origin and within the barrier's width. With a
            // barrier from x -50 to 50 and top 100, origin (0, 40) and move (0, 120), t is 60 and
            // the result is 60 / 120 = 0.5.
            return tnear < *t && *t <= tfar && *t >= 0.0f;
        });
}

float World::RayBoxHit(float_point_struct origin, float_point_struct move,
                       unsigned short* barrier) const {
    return NearestBarrierHit(
        mBarriers, origin, move, barrier,
        [](const int_rect_struct& b, float y, float dy, float tnear, float tfar, float* t) {
            const float t3 = (static_cast<float>(b.top) - y) / dy;
            const float t4 = (static_cast<float>(b.bottom) - y) / dy;
            // The ray is in the box only while it is in both ranges, so it enters at the later
            // entry and leaves at the earlier exit. Ranges 10 to 50 and 30 to 80 give 30 to 50; an
            // entry after the exit is a miss.
            const float tn = std::max(tnear, std::min(t3, t4));
            const float tf = std::min(tfar, std::max(t3, t4));
            *t = tn;
            return !(tn > tf || tf < 0.0f);
        });
}

int World::GetHighestBarrierYBelow(int_point_struct p) const {
    int highest = -10000000;
    for (const int_rect_struct& b : mBarriers) {
        if (b.left <= p.x && p.x <= b.right && b.top <= p.y) {
            highest = std::max(highest, b.top);
        }
    }
    return highest;
}

// The smallest top value of all barriers, whatever their x range; 100000 when there are none.
int World::GetTopOfLowestBarrier() const {
    int lowest = 100000;
    for (const int_rect_struct& b : mBarriers) {
        lowest = std::min(lowest, b.top);
    }
    return lowest;
}

// Restarts the frame's list from the stage's own lights, so it must run before that frame's
// AddPtLight calls or it discards them. Static lights past the limit are left out.
void World::ResetPtLights() {
    mNumFramePtLights = 0;
    for (const ptLight& light : mStaticPtLights) {
        if (mNumFramePtLights >= kMaxFramePtLights) {
            break;
        }
        ptLight& copy = mFramePtLights[mNumFramePtLights++];
        copy = light;
        if (mBackground && !light.attachTo.empty()) {
            Vector3 position;
            // Only the frame's copy is moved, so the next reset looks the object up again and the
            // light follows it. If the object is not found, the position from the file stays.
            if (mBackground->GetObjectPosition(light.attachTo, &position)) {
                copy.pos[0] = position.x;
                copy.pos[1] = position.y;
                copy.pos[2] = position.z;
                copy.attachTo.clear();
            }
        }
    }
}

bool World::AddPtLight(const ptLight& light) {
    if (mNumFramePtLights >= kMaxFramePtLights) {
        return false;
    }
    mFramePtLights[mNumFramePtLights++] = light;
    return true;
}

void World::PlayShakeEvent(int strength) {
    if (!mBackground) {
        return;
    }
    switch (strength) {
        case 2:
            mBackground->PlayAnimation("CamShakeLight");
            break;
        case 3:
            mBackground->PlayAnimation("CamShakeMed");
            break;
        case 4:
            mBackground->PlayAnimation("CamShakeHard");
            break;
        case 5:
            mBackground->PlayAnimation("CamShakeSuperHard");
            mBackground->PlayAnimation("CamShakeHard");
            break;
        case 6:
            mBackground->PlayAnimation("CamShakeUltraHard");
            mBackground->PlayAnimation("CamShakeHard");
            break;
        case 7:
            mBackground->PlayAnimation("CamShakeOncePerGame");
            break;
        // Strengths below 2 or above 7 end here.
        default:
            mBackground->PlayAnimation("CamShakeTiny");
            break;
    }
}

void World::PlayWinAnim() {
    if (mBackground) {
        mBackground->PlayAnimationInterrupt("Win", false);
    }
}

void World::StopWinAnimation() {
    if (mBackground) {
        mBackground->EndAnimGoToIdle("Win");
    }
}

void World::PlaySuperFreezeAnim() {
    if (mBackground) {
        mBackground->PlayAnimationInterrupt("superfreeze", false);
    }
}

void World::PlayNPCEvent(BGEventType type, unsigned favoured, unsigned harmed) {
    static const char* const kEventNames[] = {"BigHit", "KO", "Win"};
    // The type indexes kEventNames, so values outside the enum must stop here.
    if (!mBackground || type < BG_EVENT_BIG_HIT || type > BG_EVENT_WIN) {
        return;
    }
    const std::string event = kEventNames[type];
    for (const auto& member : mNPCAffinities) {
        const char* reaction = "Indifferent";
        switch (GetAffinityFor(&member.first, favoured, harmed)) {
            case AFFINITY_POSITIVE:
                reaction = "Positive";
                break;
            case AFFINITY_NEGATIVE:
                reaction = "Negative";
                break;
            case AFFINITY_INDIFFERENT:
                break;
        }
        // The animation name is event plus reaction, for example "KO" and "Positive" give
        // "KOPositive".
        mBackground->PlayAnimationOnObject(member.first.c_str(), (event + reaction).c_str());
    }
    mBackground->PlayAnimation((event + "Indifferent").c_str());
}

World::AffinityType World::GetAffinityFor(const std::string* member, unsigned favoured,
                                          unsigned harmed) {
    // An unknown member gets an empty table added here and counts as indifferent.
    const std::map<unsigned, AffinityType>& table = mNPCAffinities[*member];
    if (table.empty()) {
        return AFFINITY_INDIFFERENT;
    }
    const auto lookUp = [&table](unsigned hash) {
        const auto found = table.find(hash);
        return found == table.end() ? AFFINITY_INDIFFERENT : found->second;
    };
    const AffinityType a = lookUp(favoured);
    const AffinityType b = lookUp(harmed);
    // Feelings about the favoured side come first. Liking it is enough for a positive reaction,
    // even if the harmed side is liked too; hating both sides cancels out.
    if (a == AFFINITY_POSITIVE) {
        return AFFINITY_POSITIVE;
    }
    if (a == AFFINITY_NEGATIVE) {
        return b == AFFINITY_NEGATIVE ? AFFINITY_INDIFFERENT : AFFINITY_NEGATIVE;
    }
    // With no feeling about the favoured side, the reaction is the reverse of the feeling about
    // the harmed one.
    if (b == AFFINITY_NEGATIVE) {
        return AFFINITY_POSITIVE;
    }
    return b == AFFINITY_POSITIVE ? AFFINITY_NEGATIVE : AFFINITY_INDIFFERENT;
}

void World::Update() {
    if (mBackground) {
        mBackground->Update();
    }
}

void World::Render(RenderGroup* stageGroup) {
    if (stageGroup == nullptr) {
        return;
    }
    if (mBackground) {
        // Put at the front, ahead of what the group already holds. The group gets a plain pointer,
        // so the background must outlive its use there.
        stageGroup->renderables.insert(stageGroup->renderables.begin(), mBackground.get());
    } else if (mFlatPic) {
        mFlatPic->UpdateRenderable(stageGroup);
    }
}

// Refills one shared member on each call, so the returned reference shows the latest refresh.
// Entries past the two counts may hold old values.
const StageLights& World::GetStageLights() {
    const auto toVector = [](const float* v) { return Vector3{v[0], v[1], v[2]}; };
    mStageLights.ambient = toVector(mAmbientColor);
    mStageLights.numDirLights = mNumDirLights;
    for (int i = 0; i < mNumDirLights; ++i) {
        mStageLights.dirLights[i][0] = toVector(mDirLights[i].colour);
        mStageLights.dirLights[i][1] = toVector(mDirLights[i].direction);
    }
    mStageLights.numPtLights = mNumFramePtLights;
    for (int i = 0; i < mNumFramePtLights; ++i) {
        StageLights::PointLight& out = mStageLights.ptLights[i];
        out.colour = toVector(mFramePtLights[i].color);
        out.position = toVector(mFramePtLights[i].pos);
        out.radius = mFramePtLights[i].radius;
        out.nearest = mFramePtLights[i].neverCull;
    }
    return mStageLights;
}
