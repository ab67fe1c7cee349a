/*
 * Checks when a handle still leads to its object and when it must give null. Comparing addresses
 * would not be enough, because a storage element can be handed out again for another object at the
 * same place. Handles also depend on the installed storage, both when they are set and when they
 * are resolved.
 */
#include "include_Z/Fighter/ZSpriteHandle.h"

#include <gtest/gtest.h>

#include "tests/include_Z/Fighter/FightFixture.h"

TEST(ZSpriteHandle, ResolvesOnlyTheSameLiveObject) {
    enum class Change { kNone, kCleanup, kEnded, kReused, kReleasedAndReused };
    struct Case {
        Change change;
        bool resolves;
    };
    const Case cases[] = {{Change::kNone, true},
                          {Change::kCleanup, false},
                          {Change::kEnded, false},
                          {Change::kReused, false},
                          {Change::kReleasedAndReused, false}};
    for (const Case& c : cases) {
        FightFixture fight;
        std::unique_ptr<SpriteData> other = fight.Load(kWalkerSource, "Other");
        ZSprite* s = fight.Spawn();
        ZSpriteHandle handle(s);
        ASSERT_EQ(handle.Get(), s);
        switch (c.change) {
            case Change::kNone:
                break;
            case Change::kCleanup:
                s->cleanup();
                break;
            case Change::kEnded:
                s->mEnded = true;
                break;
            case Change::kReused:
                // The element stays where it is but takes on other sprite data, and that alone
                // makes the handle stale.
                s->SetSpriteData(other.get());
                break;
            case Change::kReleasedAndReused:
                fight.list.Release(s);
                // The same element, handed out again with a new id.
                ASSERT_EQ(fight.list.requestZSprite(fight.data.get()), s);
                break;
        }
        // The const form is asked first because it cannot change the handle. After the non-const
        // form has emptied it, a null from the const form would prove nothing.
        const ZSpriteHandle& constHandle = handle;
        EXPECT_EQ(constHandle.Get() != nullptr, c.resolves) << static_cast<int>(c.change);
        EXPECT_EQ(handle.Get() != nullptr, c.resolves) << static_cast<int>(c.change);
        // The non-const form empties a handle that no longer resolves.
        EXPECT_EQ(handle.mGUID != 0, c.resolves);
        EXPECT_EQ(handle.GetSpriteName(), c.resolves ? "Walker" : "NO_SPRITE");
    }
}

TEST(ZSpriteHandle, SetFromNeedsAnElementOfTheStorage) {
    FightFixture fight;
    // This object lives on the stack and not in the storage, so a handle has no index to keep for
    // it.
    ZSprite loose;
    ZSpriteHandle handle;
    EXPECT_FALSE(handle.SetFrom(&loose));
    EXPECT_EQ(handle.mIndex, -1);
    EXPECT_FALSE(handle.SetFrom(nullptr));
    ZSprite* s = fight.Spawn();
    EXPECT_TRUE(handle.SetFrom(s));
    // Without an installed storage even a handle set a moment ago gives null, and a valid element
    // is refused.
    ZSpriteListManager::Install(nullptr);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(handle.SetFrom(s));
}
