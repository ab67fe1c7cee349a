// A fight object's savestate content: every field the savestate carries reaches it, pointers
// count by what they point at, and leftovers of a set's earlier members do not.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteSavestateFields.h"
#include "include_Z/Modes/Fletcher32.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Fighter/FightFixture.h"

namespace {

constexpr int F = 0, U = 6;

uint32_t ContentOf(const ZSprite& s) {
    Fletcher32 sum;
    s.AddSavestateBlockContent(&sum);
    s.AddSavestateRestContent(&sum);
    return sum.Result();
}

// A walker that has walked, jumped and punched for a few frames, with an enemy.
struct Walked {
    Walked() {
        a = fight.Spawn(false, {100, 0});
        b = fight.Spawn(true, {300, 0});
        a->mEnemy = b->mIndex;
        for (int i = 0; i < 5; ++i) {
            FightFixture::Frame(a, FightFixture::Input(i % 3 == 0 ? U : F, i % 2 == 0));
        }
    }
    FightFixture fight;
    ZSprite* a = nullptr;
    ZSprite* b = nullptr;
};

}  // namespace

// Each field of the savestate's list, changed alone, changes the content; changed back, the
// content is the same again. Pointers into loaded data count only by what they point at.
TEST(ZSprite, EverySavestateFieldReachesTheContent) {
    Walked w;
    ZSprite& a = *w.a;
    const uint32_t before = ContentOf(a);
    SavestateImageWriter image;
    VisitSavestateFields(static_cast<const ZSprite&>(a), image);
    // Room past the image: a changed history length reads on.
    std::vector<uint8_t> original = image.bytes;
    original.resize(original.size() + 4096, 0);
    auto load = [&a](std::vector<uint8_t> bytes) {
        uint8_t* in = bytes.data();
        a.saveStateHelper(nullptr, &in);
    };

    const std::set<std::string> pointers = {
        "mState",      "mData",        "mCurrentHit",       "mLastHitSlotOps",
        "mHitCounter", "mPalFXSource", "mLastAttackerData", "mSpawningState"};
    const std::set<std::string> sets = {"mJuggleLimits", "mForbiddenTags"};
    size_t changed = 0;
    for (const SavestateImageWriter::Field& field : image.fields) {
        if (pointers.count(field.name) != 0) {
            continue;
        }
        // Its first and its last byte (a set's last room stays empty while it is not full).
        const bool set = sets.count(field.name) != 0;
        for (const size_t at : {field.offset, field.offset + (set ? 0 : field.size - 1)}) {
            std::vector<uint8_t> bytes = original;
            bytes[at] ^= 1;
            load(bytes);
            EXPECT_NE(ContentOf(a), before) << field.name << " at byte " << at - field.offset;
            load(original);
        }
        ++changed;
    }
    EXPECT_EQ(changed + pointers.size(), image.fields.size());
    ASSERT_EQ(ContentOf(a), before);

    int counter = 0;
    ASSERT_NE(a.mState, nullptr);
    SpriteState* other = w.fight.data->GetStartState();
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    SpriteState* const state = a.mState;
    const Change changes[] = {
        {"state", [&] { a.mState = nullptr; }, [&] { a.mState = state; }},
        {"spawning state", [&] { a.mSpawningState = other; }, [&] { a.mSpawningState = nullptr; }},
        {"data", [&] { a.mData = nullptr; }, [&] { a.mData = w.fight.data.get(); }},
        {"palette source", [&] { a.mPalFXSource = w.fight.data.get(); },
         [&] { a.mPalFXSource = nullptr; }},
        {"last attacker", [&] { a.mLastAttackerData = w.fight.data.get(); },
         [&] { a.mLastAttackerData = nullptr; }},
        {"hit counter", [&] { a.mHitCounter = &counter; }, [&] { a.mHitCounter = nullptr; }},
    };
    for (const Change& change : changes) {
        change.apply();
        EXPECT_NE(ContentOf(a), before) << change.what;
        change.undo();
        EXPECT_EQ(ContentOf(a), before) << change.what;
    }
    // Another definition's data in the same place is the same content: an address is not.
    auto copy = w.fight.Load(kWalkerSource, "Copy");
    a.mPalFXSource = copy.get();
    const uint32_t withSource = ContentOf(a);
    a.mPalFXSource = w.fight.data.get();
    EXPECT_EQ(ContentOf(a), withSource);
}

// Sets keep no trace of members they dropped, so equal objects have equal content.
TEST(ZSprite, DroppedSetMembersLeaveNoTraceInTheContent) {
    Walked w;
    ZSprite& a = *w.a;
    const uint32_t before = ContentOf(a);
    a.AddForbiddenTag(DJB2Hash("Taunt"));
    a.AddForbiddenTag(DJB2Hash("Throw"));
    EXPECT_NE(ContentOf(a), before);
    a.RemoveForbiddenTag(DJB2Hash("Throw"));
    a.RemoveForbiddenTag(DJB2Hash("Taunt"));
    EXPECT_EQ(ContentOf(a), before);
    a.mJuggleLimits.Insert(DJB2Hash("Launcher"));
    a.mJuggleLimits.Clear();
    EXPECT_EQ(ContentOf(a), before);
}
