/*
 * Checks the character source parser from both sides: what a full source becomes once it is
 * parsed, written and loaded, and which line and reason a faulty one is refused with.
 * AssembledCharacter does the assembling in its constructor, so a test checks Ok() before it uses
 * the file. Expected values follow the test character's source and the picture that class
 * generates, so a change to either means changing the numbers here. Names are mostly compared by
 * hash, and sources for the nesting and error tests are built in memory.
 */
#include "tools/charasm/CharacterSource.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "include_Z/Character/Animation.h"
#include "include_Z/Character/CharacterSelectInfo.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/ProjectileInfo.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/SpriteState.h"
#include "include_Z/Character/ZMotion.h"
#include "render/CompressedImage.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "tests/include_Z/Character/RecordFile.h"
#include "tests/render/AtlasPicture.h"
#include "tests/tools/charasm/AssembledCharacter.h"

namespace {

std::unique_ptr<SpriteData> LoadAssembled(const AssembledCharacter& character) {
    ChunkReader reader;
    reader.Open(character.Path());
    return SpriteData::Load(reader, 0, "", 0);
}

// The start value 5381 has to match the one used for names in the file, or lookups by name would
// find nothing.
uint32_t Hash(const char* name) {
    return DJB2Hash(name, 5381u);
}

}  // namespace

TEST(CharacterSource, AssembledCharacterLoadsBack) {
    const AssembledCharacter character;
    ASSERT_TRUE(character.Ok()) << character.Error();
    const std::unique_ptr<SpriteData> data = LoadAssembled(character);
    ASSERT_NE(data, nullptr);

    EXPECT_EQ(data->getNameString(), "Torvia");
    EXPECT_EQ(data->motionLength(), 14u);
    EXPECT_EQ(data->mSlots.GetCurrentValueOf(64), 15000.0f);
    EXPECT_EQ(data->mSlots.GetCurrentValueOf(100), 2.5f);
    EXPECT_EQ(data->mSlots.GetAsHashCurrentValueOf(SlotValueHolder::kSlotMyName), Hash("Torvia"));
    EXPECT_EQ(data->GetIPSHashDisplayIndex(Hash("Launch")), 2);
    EXPECT_TRUE(data->HasFloorShadow());
    EXPECT_FALSE(data->IsHidden());
    EXPECT_EQ(data->GetDefaultLayer(), 5);
    EXPECT_EQ(data->GetDefaultExtent().left, -30);
    // Ratio 2 has no ops between two that do, and the gap must stay null instead of borrowing from
    // a neighbour.
    EXPECT_NE(data->GetSlotOpsForRatio(1), nullptr);
    EXPECT_EQ(data->GetSlotOpsForRatio(2), nullptr);
    EXPECT_NE(data->GetSlotOpsForRatio(3), nullptr);

    // States, their links, tags and group hashes.
    ASSERT_EQ(data->GetNumStates(), 3);
    SpriteState* idle = data->GetStateByNumber(0);
    SpriteState* punch = data->GetStateByNumber(1);
    SpriteState* hurt = data->GetStateByNumber(2);
    EXPECT_EQ(data->GetStartState(), idle);
    EXPECT_EQ(data->GetThrownState(), hurt);
    EXPECT_EQ(data->GetAssistState(), idle);
    // This is the largest count of any state, set here by idle with its two transitions.
    EXPECT_EQ(data->MaxTransitionsFromAState(), 2);
    EXPECT_EQ(idle->GetTransitionTarget(0), punch);
    EXPECT_EQ(idle->GetTransitionTarget(1), hurt);
    EXPECT_EQ(idle->GetTransitionMotion(1)->GetNumSteps(), 3);
    EXPECT_EQ(punch->mNextState, idle);
    EXPECT_TRUE(idle->HasTag(Hash("Neutral")));
    EXPECT_FALSE(punch->HasTag(Hash("Neutral")));
    EXPECT_EQ(idle->GetNeutralStateOnceHash(), Hash("Calm"));
    // A state without a juggle limit reports 0, so 0 stands for none.
    EXPECT_EQ(idle->GetJuggleLimitHash(), 0u);
    EXPECT_EQ(punch->GetJuggleLimitHash(), Hash("Launch"));
    EXPECT_EQ(idle->mAssistPermission, 2);

    // Frames: points, boxes, centres and the picture itself.
    const AniFrameList& frames = *data->GetFrames();
    ASSERT_EQ(frames.size(), 2u);
    const AniFrame& stand = *frames[0];
    EXPECT_EQ(stand.GetArtMemoryType(), 4);
    EXPECT_EQ(stand.GetPtByNameRawValue(Hash("Head")).y, 40);
    EXPECT_EQ(stand.GetOtherPt(1).x, 3 - 1);
    EXPECT_EQ(stand.GetBoxes(2).size(), 2u);
    EXPECT_EQ(stand.GetBoxes(2)[1].right, 6);
    EXPECT_EQ(stand.GetBoxes(0)[0].left, 3);
    EXPECT_EQ(stand.GetCenterPt(1).x, -9 - 10);
    EXPECT_EQ(stand.GetCenterPt(4).y, (17 >> 3));
    CompressedImage* body = stand.GetPic(1);
    ASSERT_NE(body, nullptr);
    // Both picture slots lead to the same object, while the unused slot 0 is null.
    EXPECT_EQ(stand.GetPic(3), body);
    EXPECT_EQ(stand.GetPic(0), nullptr);
    // Blocks are 16 pixels wide, so 37 pixels need 3 columns, and 20 pixels of height need 2 rows.
    // The figure ends before x = 30 and leaves the third column blank, so 4 of the 6 blocks are
    // stored.
    EXPECT_EQ(body->GetWidthInBlocks(), 3);
    EXPECT_EQ(body->GetNumBlocksExtant(), 4);
    AtlasPicture atlas;
    ASSERT_TRUE(atlas.Decode(body, 10));
    const CompressedImagePixels picture =
        atlas.Picture(*body, 10, AssembledCharacter::kWidth, AssembledCharacter::kHeight);
    EXPECT_EQ(picture.colour, character.Colours());
    for (size_t i = 0; i < picture.colour.size(); ++i) {
        // Shade and normal are compared only where there is colour, since blank pixels carry
        // nothing to compare. The assertions stop at the first mismatch, which spares a failure
        // for each pixel.
        if (picture.colour[i] != 0) {
            ASSERT_EQ(picture.lineShade[i], character.Shades()[i]) << i;
            // Normals of odd block rows 1..13 are rebuilt from their neighbours.
            const int row = static_cast<int>(i / AssembledCharacter::kWidth) % 16;
            // Even rows and row 15 must be exact. Pixel 629, for example, is in picture row 629 /
            // 37 = 17, which is block row 1, so its normal is not compared.
            if (row % 2 == 0 || row == 15) {
                ASSERT_EQ(picture.normal[i], 0x88) << i;
            }
        }
    }

    // Animations and their records.
    const Animation& idleAnimation = *idle->mAnimation;
    ASSERT_EQ(idleAnimation.GetNumFrames(), 3);
    const FrameHolder& first = *idleAnimation.mFrameHolders[0];
    // The record points at the very frame in the character's list and not at a copy of it.
    EXPECT_EQ(first.mFrame, frames[0].get());
    EXPECT_EQ(first.mDuration, 2);
    ASSERT_TRUE(first.mExtra);
    EXPECT_EQ(first.mExtra->mSoundHashes, std::vector<uint32_t>{Hash("Breath")});
    const FrameHolder& second = *idleAnimation.mFrameHolders[1];
    EXPECT_EQ(second.mLayer, 6);
    EXPECT_TRUE(second.HasFlag(FrameHolder::kHasLayer));
    EXPECT_TRUE(second.HasFlag2(FrameHolder::kEndsObject));
    EXPECT_NE(second.mSlotOps, nullptr);
    const FrameHolder& third = *idleAnimation.mFrameHolders[2];
    // A record may show no frame at all, so code that walks the records has to expect null here.
    EXPECT_EQ(third.mFrame, nullptr);
    EXPECT_FALSE(third.HasFlag(FrameHolder::kCollides));
    EXPECT_TRUE(first.HasFlag(FrameHolder::kCollides));

    const FrameHolder& strike = *punch->mAnimation->mFrameHolders[0];
    ASSERT_TRUE(strike.HasHit());
    EXPECT_EQ(strike.mExtra->mHit->DAMAGE, 120);
    EXPECT_EQ(strike.mExtra->mHit->TYPE, HitInfo::kTypeLow);
    const ProjectileInfo* shot = strike.mExtra->mProjectile.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->mOffset.x, 15);
    EXPECT_TRUE(shot->mSpawnFlag);
    EXPECT_NE(shot->mSlotOps, nullptr);
    // Projectiles of one record form a chain through mNext, and a null ends it after the second.
    ASSERT_NE(shot->mNext, nullptr);
    EXPECT_EQ(shot->mNext->mChildIndex, 1);
    EXPECT_EQ(shot->mNext->mNext, nullptr);
    EXPECT_NE(punch->mAnimation->mSlotOps, nullptr);

    // Palette: tables, map, effects.
    EXPECT_EQ(data->getNumPalettes(), 2);
    EXPECT_EQ(data->getCurrentPaletteNumEntries(), 5);
    EXPECT_EQ(data->getCurrentPaletteData()[1], 0xFF0000FFu);
    // Both start at 0 and are filled by reference, so the value checked must have come from the
    // call.
    uint32_t hi = 0;
    uint32_t lo = 0;
    data->getSuperShadowPaletteData(hi, lo);
    EXPECT_EQ(hi, 0xFFFFFFFFu);
    EXPECT_EQ(data->GetCurrentPaletteGillShiftInfo()->b, 2);
    // Number 3 lies beyond the two tables, yet the call ends at the one with 2 entries and not at
    // the first, which has 5.
    data->setPaletteNumber(3);
    EXPECT_EQ(data->getCurrentPaletteNumEntries(), 2);
    ASSERT_EQ(data->getPaletteMap()->GetNumBands(), 2);
    EXPECT_TRUE(data->getPaletteMap()->GetInfoByBandIndex(0)->noLight);
    // The table is picked by index here, so the palette number set above has no bearing on it.
    const Palette::Table& table = data->GetPalette()->mTables[0];
    ASSERT_EQ(table.chowders.size(), 1u);
    EXPECT_EQ(table.chowders[0].mName, "glow");
    EXPECT_EQ(table.chowders[0].mAnchorHash, Hash("Origin"));
    ASSERT_EQ(table.redirects.size(), 1u);
    EXPECT_NE(table.redirects[0].mCondition, nullptr);

    // The child uses the parent's frames.
    ASSERT_EQ(data->GetChildren().size(), 1u);
    const SpriteData& child = *data->GetChildren()[0];
    EXPECT_EQ(child.getNameString(), "Fireball");
    EXPECT_EQ(child.mSlots.GetCurrentValueOf(100), 7.0f);
    // Comparing pointers shows that the child shares the parent's list; its first record then
    // shows the parent's second frame.
    EXPECT_EQ(child.GetFrames(), data->GetFrames());
    EXPECT_EQ(child.GetStateByNumber(0)->mAnimation->mFrameHolders[0]->mFrame, frames[1].get());
}

TEST(CharacterSource, SelectHeadReadsOnItsOwn) {
    const AssembledCharacter character;
    ASSERT_TRUE(character.Ok()) << character.Error();
    ChunkReader reader;
    reader.Open(character.Path());
    // The first 4 bytes hold the offset of the sprite section, and the head begins right after
    // them.
    reader.SetPosition(4);
    CharacterSelectInfo head;
    ASSERT_TRUE(head.ReadFromFile(reader));
    EXPECT_EQ(head.mSelectFlags, 3);
    EXPECT_EQ(head.mName, "Torvia the Test");
    EXPECT_EQ(head.mLargestAssistArtSize, 100u);
    EXPECT_EQ(head.mSizes[3], 500);
    // The palette count is that of the character's own palette: two tables.
    EXPECT_TRUE(head.mHasShortValue);
    EXPECT_EQ(head.mShortValue, 2);
    uint32_t section = 0;
    reader.SetPosition(0);
    ASSERT_EQ(reader.Read(&section, 4), 4u);
    // The parts add up to 50, with 15 for the letters of "Torvia the Test". The section starts
    // where the head ends, so a field added to the head changes this sum.
    EXPECT_EQ(section, 4 + 1 + 20 + 2 + 1 + 15 + 4 + 1 + 2u);

    // Assist entries with their motions round-trip; a cut head is refused.
    RecordFile file;
    head.mAssists.emplace_back();
    head.mAssists[0].name = "Beam";
    head.mAssists[0].motion = std::make_unique<ZMotion>("D, DF, F+P");
    // The kind decides which index is set on reading: the only assist is of kind 2, so mKind2Entry
    // becomes 0, while mKind1Entry stays at -1 for none.
    head.mAssists[0].kind = 2;
    head.mAssists[0].values = {4, 5};
    head.mValues = {9};
    head.mHasShortValue = true;
    head.mShortValue = 77;
    const std::string bytes = file.Write([&](BufferedWriter& w) { head.WriteToFile(w); });
    CharacterSelectInfo back;
    ASSERT_TRUE(back.ReadFromFile(*file.Reader(bytes)));
    EXPECT_EQ(back.mKind2Entry, 0);
    EXPECT_EQ(back.mKind1Entry, -1);
    EXPECT_EQ(back.mAssists[0].motion->GetNumSteps(), 3);
    EXPECT_EQ(back.mShortValue, 77);
    // Writing the head again must give the same bytes, which also covers the fields that are not
    // compared one by one.
    EXPECT_EQ(file.Write([&](BufferedWriter& w) { back.WriteToFile(w); }), bytes);
    // One missing byte is enough for a refusal. The head already held an assist from the read
    // before, and the failed read has to leave none.
    EXPECT_FALSE(back.ReadFromFile(*file.Reader(bytes.substr(0, bytes.size() - 1))));
    EXPECT_TRUE(back.mAssists.empty());
}

namespace {

// `depth` CHILD blocks, each inside the one before.
std::string NestedChildren(int depth) {
    const std::string body =
        "  STATE A\n    NEXT A\n    RECORD - 1\n  END\n  START A\n  THROWN A\n";
    std::string source = "STATE A\n  NEXT A\n  RECORD - 1\nEND\nSTART A\nTHROWN A\n";
    // Each round opens a CHILD and leaves it open, so the next lands inside it; the second loop
    // then closes them all.
    for (int i = 0; i < depth; ++i) {
        source += "CHILD\n" + body;
    }
    for (int i = 0; i < depth; ++i) {
        source += "END\n";
    }
    return source;
}

}  // namespace

TEST(CharacterSource, ChildrenNestOnlyAsDeepAsTheGameReads) {
    // The deepest nesting allowed and one level more, so the limit is tested from both sides.
    for (int depth : {SpriteData::kMaxChildDepth, SpriteData::kMaxChildDepth + 1}) {
        TempDir dir;
        dir.write("nest.chr", NestedChildren(depth));
        SourceCharacter character;
        std::string error;
        const bool parsed = CharacterSource::Parse(dir.file("nest.chr"), &character, &error);
        EXPECT_EQ(parsed, depth <= SpriteData::kMaxChildDepth) << depth << " " << error;
        if (parsed) {
            ASSERT_TRUE(CharacterFileWriter::Write(character, dir.file("nest.foit"), &error));
            ChunkReader reader;
            reader.Open(dir.file("nest.foit"));
            // What the parser lets through at the limit must load too, which keeps the two limits
            // in step.
            EXPECT_NE(SpriteData::Load(reader, 0, "", 0), nullptr);
        }
    }
}

TEST(CharacterSource, ErrorsNameTheFileAndLine) {
    struct Case {
        std::string source;
        const char* message;
    };
    std::string unclosed = "STATE A\n  NEXT A\n  RECORD - 1\nEND\n";
    for (int i = 0; i < 20000; ++i) {
        unclosed += "CHILD\n";
    }
    const Case cases[] = {
        {"SLOT 64 abc\n", ":1: not a number: abc"},
        {"SLOT 64 12x\n", ":1: not a number: 12x"},
        {"SLOT 172 1\n", ":1: out of range 0..171: 172"},
        {"LAYER 300\n", ":1: out of range 0..255: 300"},
        {"MOTIONLENGTH -1\n", ":1: out of range"},
        {"IPS Launch 256\n", ":1: out of range 0..255: 256"},
        {"EXTENT 0 0 0 99999999999\n", ":1: out of range"},
        {"STATE A\n  RECORD - 1\n  LAYER -1\nEND\n", ":3: out of range 0..255: -1"},
        {"PALETTE\n  TABLE\n    COLORS 1FFFFFFFF\n  END\nEND\n", ":3: not a hex colour"},
        {NestedChildren(SpriteData::kMaxChildDepth + 1), ":35: CHILD nests deeper than 4"},
        {unclosed, ":9: CHILD nests deeper than 4"},
        {"NAME X\nSTATE A\n  RECORD nosuchframe\nEND\n", ":3: no frame named nosuchframe"},
        {"NAME X\nSTATE A\n  NEXT B\nEND\n", ":3: no state named B"},
        {"NAME X\n\nBOGUS 1\n", ":3: unknown or misplaced keyword BOGUS"},
        {"STATE A\n  RECORD - 1\n  OPS S0 += (2\nEND\n", ":3: slot ops do not compile"},
        {"STATE A\n  TRANSITION A\nEND\n", ":2: TRANSITION needs a target and a motion"},
        {"STATE A\n  TRANSITION A P\nEND\n", ":2: the motion \"P\" would match every input"},
        {"FRAME f\n  PICTURE 1 missing.png\nEND\n", "missing.png"},
        {"PALETTE\n  TABLE\n    CHOWDER ../x 1 1 1 - 0\n  END\nEND\n", ":3: overlay texture"},
        {"STATE A\n  RECORD - 1\n", "END missing after STATE"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("bad.chr", c.source);
        SourceCharacter character;
        std::string error;
        // The label is cut to 80 characters because one of the sources runs to more than 20000
        // lines.
        EXPECT_FALSE(CharacterSource::Parse(dir.file("bad.chr"), &character, &error))
            << c.source.substr(0, 80);
        // File name and message are looked for separately, since the path in front of them changes
        // with the temporary folder.
        EXPECT_NE(error.find("bad.chr"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
