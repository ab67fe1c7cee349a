/*
 * Checks three drawing helpers of Scene by calling them directly on hand-built input. Objects
 * supplies linked fight objects and List the parallel draw arrays, and the placement tests feed
 * both to RenderHelper_ParentRelative, which grows the shared count as it inserts. The flash test
 * steps a countdown frame by frame and records the fills as text. The residency test gives a
 * streamed picture a place in memory and varies the marker byte and block size around it.
 */
#include "include_Z/Scene/Scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Fighter/FighterSlots.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "render/CompressedImage.h"
#include "tests/include_Z/Fighter/FightFixture.h"
#include "tests/include_Z/Fighter/GreyPng.h"

namespace {

using namespace FighterSlots;

// Fight objects in an installed storage, linked to their parents.
class Objects final {
public:
    // The list is installed for the life of this object and uninstalled in the destructor, so no
    // pointer to a destroyed list stays behind for the next test.
    Objects() { ZSpriteListManager::Install(&list); }
    ~Objects() { ZSpriteListManager::Install(nullptr); }
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    // Gives the object full scale and clears SKIPPED, so it qualifies for placement until a test
    // spoils one condition.
    ZSprite* Add(int layer, const ZSprite* parent) {
        ZSprite* s = list.putInList(ZSprite());
        s->mData = &data;
        s->mDrawLayer = static_cast<uint8_t>(layer);
        // Parents are linked by index, not pointer; an object without one names itself.
        s->mParent = parent != nullptr ? parent->mIndex : s->mIndex;
        s->mLeader = s->mIndex;
        s->SetSlot(XSCALE, 1.0f);
        s->SetSlot(YSCALE, 1.0f);
        s->SetSlot(SKIPPED, 0.0f);
        return s;
    }

    ZSpriteListManager list{32};
    SpriteData data;
};

// A draw list holding `placed` with palette sprites named by position.
struct List {
    // The arrays are 16 long and count is not checked against that, so starting objects and later
    // placements together must fit.
    explicit List(const std::vector<ZSprite*>& placed) : objects(16), palettes(16), features(16) {
        for (ZSprite* s : placed) {
            objects[count] = s;
            palettes[count] = &sprites[count];
            features[count] = &sprites[count];
            ++count;
        }
    }
    // Returns the object's index in the list, or -1 when it is not drawn relative to a parent. The
    // helper updates count itself.
    int Place(ZSprite* s) {
        return Scene::RenderHelper_ParentRelative(s, objects, palettes, features, count);
    }
    // Entries from count onwards are unused, so they are cut off before comparing.
    std::vector<ZSprite*> Order() const {
        return std::vector<ZSprite*>(objects.begin(), objects.begin() + count);
    }
    TiledSprite sprites[16];
    std::vector<ZSprite*> objects;
    std::vector<TiledSprite*> palettes;
    std::vector<TiledSprite*> features;
    int count = 0;
};

}  // namespace

// Layers 12 to 14 land behind the parent in the list and 17 and 18 ahead of it, in descending
// order on both sides. So 14 takes index 2 and pushes 13 to 3, while 17 takes the parent's index
// 1.
TEST(SceneFightRender, ParentRelativeObjectsKeepLayersDescendingAroundTheirParent) {
    Objects o;
    ZSprite* other = o.Add(4, nullptr);
    ZSprite* parent = o.Add(4, nullptr);
    List list({other, parent});
    ZSprite* a = o.Add(13, parent);
    ZSprite* b = o.Add(14, parent);
    ZSprite* c = o.Add(17, parent);
    ZSprite* d = o.Add(18, parent);
    ZSprite* e = o.Add(12, parent);
    EXPECT_EQ(2, list.Place(a));
    EXPECT_EQ(2, list.Place(b));
    EXPECT_EQ(1, list.Place(c));
    EXPECT_EQ(1, list.Place(d));
    EXPECT_EQ(6, list.Place(e));
    EXPECT_EQ((std::vector<ZSprite*>{other, d, c, parent, b, a, e}), list.Order());
    // Placed objects answer their index; children draw with their parent's sprites.
    EXPECT_EQ(4, list.Place(b));
    // The parent was second in the starting list, so it and its children share sprites[1]; index 0
    // is the unrelated object.
    for (int i = 1; i < list.count; ++i) {
        EXPECT_EQ(&list.sprites[1], list.palettes[i]) << i;
        EXPECT_EQ(&list.sprites[1], list.features[i]) << i;
    }
    EXPECT_EQ(&list.sprites[0], list.palettes[0]);
}

TEST(SceneFightRender, ParentsArePlacedFirstOrNotAtAll) {
    Objects o;
    ZSprite* root = o.Add(5, nullptr);
    List list({root});
    // A child of a parent-relative parent not yet placed: the parent goes first.
    ZSprite* middle = o.Add(13, root);
    ZSprite* leaf = o.Add(16, middle);
    // One call adds two entries: the middle object goes in at 1, then the leaf, on layer 16, takes
    // that index and pushes its parent to 2.
    EXPECT_EQ(1, list.Place(leaf));
    EXPECT_EQ((std::vector<ZSprite*>{root, leaf, middle}), list.Order());

    // Not drawn relative to a parent: a low layer, its own parent, a parent missing from the
    // list that is not parent-relative itself, a zero scale, a skipped object; and their
    // children.
    ZSprite* absent = o.Add(5, nullptr);
    ZSprite* orphan = o.Add(13, absent);
    ZSprite* low = o.Add(11, root);
    ZSprite* self = o.Add(14, nullptr);
    ZSprite* unscaled = o.Add(14, root);
    unscaled->SetSlot(XSCALE, 0.0f);
    // This child qualifies by itself and is refused because its parent is.
    ZSprite* unscaledChild = o.Add(14, unscaled);
    ZSprite* skipped = o.Add(14, root);
    skipped->SetSlot(SKIPPED, 1.0f);
    for (ZSprite* s : {orphan, low, self, unscaled, unscaledChild, skipped}) {
        EXPECT_EQ(-1, list.Place(s)) << static_cast<int>(s->mDrawLayer);
    }
    // The count is still root, leaf and middle, so a refusal leaves neither the object nor its
    // parent behind.
    EXPECT_EQ(3, list.count);
}

TEST(SceneFightRender, HUDFlashBlinksTwoFramesOnTwoOff) {
    // The countdown's sign picks the colour: positive is white, negative red, zero no flash. From
    // 8 the fills fall on 8, 5, 4 and 1.
    const struct {
        float countdown;
        const char* fills;
        float countdownAfter;
    } cases[] = {
        // The fight step counts a white flash down once per frame; the drawing counts a red
        // one up itself.
        {8.0f, "X..XX..X", 0.0f},
        {-8.0f, "X..XX..X", 0.0f},
        {0.0f, "........", 0.0f},
    };
    for (const auto& c : cases) {
        float countdown = c.countdown;
        float phase = 0.0f;
        std::string fills;
        // Ten frames outlast the eight of the flash; the last two must stay unfilled.
        for (int frame = 0; frame < 10; ++frame) {
            Color32BGRA colour;
            const bool fill = Scene::HUDFlashStep(&countdown, &phase, &colour);
            fills += fill ? 'X' : '.';
            if (fill) {
                EXPECT_EQ(c.countdown > 0 ? 0xc0 : 0x80, colour.a);
                EXPECT_EQ(c.countdown > 0 ? 0xff : 0x00, colour.g);
            }
            // Plays the fight step's part for a white flash. A red one is left alone here, so it
            // reaches 0 only through HUDFlashStep.
            if (countdown > 0.0f) {
                countdown -= 1.0f;
            }
        }
        EXPECT_EQ(std::string(c.fills) + "..", fills) << c.countdown;
        EXPECT_EQ(c.countdownAfter, countdown);
    }
}

TEST(SceneFightRender, StreamedPictureIsResidentOnlyWithItsMarkerInsideTheBlock) {
    FightFixture fight;
    fight.dir.write("body.png", GreyPng(16, 16, [](int, int) { return uint8_t{1}; }));
    fight.data = fight.Load(
        "NAME Sample\nFRAME pose\n  ORIGIN 0 0\n  PICTURE 1 body.png\nEND\n"
        "STATE Stand\n  NEXT Stand\n  RECORD pose 1\nEND\nSTART Stand\n",
        "Sample");
    ASSERT_NE(fight.data, nullptr);
    ZSprite* s = fight.Spawn();
    ASSERT_NE(s, nullptr);
    CompressedImage* image = s->getCurrentAniFrame()->GetPic(1);
    ASSERT_NE(image, nullptr);
    // SetRenderMemInfo advances place past the picture, and the marker is looked for at the
    // resulting index.
    int place = 10;
    image->SetRenderMemInfo(place);
    const size_t end = static_cast<size_t>(place);
    ASSERT_GT(end, 10u);

    // A block of end + 1 bytes is the smallest that contains index end.
    const struct {
        size_t blockSize;
        uint8_t marker;
        bool resident;
    } cases[] = {
        {end + 1, 0xBB, true},
        {end + 64, 0xBB, true},
        {end + 1, 0x00, false},
        // The marker's place lies past the block: nothing there is read.
        {end, 0xBB, false},
        {end - 1, 0xBB, false},
        {0, 0xBB, false},
    };
    for (const auto& c : cases) {
        // The block's bytes past blockSize hold the marker too, so a read past the end would
        // answer resident.
        std::vector<uint8_t> block(end + 64, 0xBB);
        if (c.blockSize > end) {
            block[end] = c.marker;
        }
        EXPECT_EQ(c.resident, Scene::IsPictureResident(image, block.data(), c.blockSize))
            << c.blockSize << " " << int(c.marker);
    }
    EXPECT_FALSE(Scene::IsPictureResident(image, nullptr, 100));
    EXPECT_TRUE(Scene::IsPictureResident(nullptr, nullptr, 0))
        << "an absent picture holds nothing up";
    // With the offset at -1 the picture has no place, so even a block full of markers does not
    // make it resident.
    image->SetRenderMemOffset(-1);
    std::vector<uint8_t> block(end + 64, 0xBB);
    EXPECT_FALSE(Scene::IsPictureResident(image, block.data(), block.size()));
}
