// The scene's art memory: the persistent blocks and art made at start-up (hit spark, true-colour
// sprites, palette effects, dizzy values), the per-match resident art and the unloading.
#include <algorithm>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "include_Z/Character/AniFrame.h"
#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/HitInfo.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SpriteData.h"
#include "include_Z/Scene/Scene.h"
#include "morvane/binary_reader.h"
#include "morvane/exception.h"
#include "morvane/input_file.h"
#include "morvane/temp_mem.h"
#include "platformd/log/RefusalLog.h"
#include "qz/sprites.h"
#include "render/CompressedImage.h"
#include "render/DebugDraw.h"
#include "render/Renderer.h"
#include "render/TiledSprite.h"
#include "render/TiledSpriteRenderList_struct.h"
#include "system/ChunkReader.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/LogManager.h"
#include "system/ShellDataHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

constexpr const char* kHitsparkFile = "temp/hitspark.foit";
constexpr int64_t kMB = 1048576;

// Whole megabytes, rounded down: 1572864 bytes give 1. Used for log text only.
int ToMB(int64_t bytes) {
    return static_cast<int>(bytes / kMB);
}

// The art set of images of a frame, in reading order: each picture, then its masked picture.
template <class F>
void ForEachImage(AniFrame* frame, F f) {
    // A set may lack either image. The fixed order matters to LoadAssistFramesOfSlot, whose
    // measuring pass and reading pass must visit the same images.
    for (int set = 0; set < 3; ++set) {
        if (CompressedImage* pic = frame->GetPic(set)) {
            f(pic);
        }
        if (CompressedImage* masked = frame->GetMaskedPic(set)) {
            f(masked);
        }
    }
}

}  // namespace

std::string Scene::change_art_ext(const std::string& name, const char* ext) {
    // A dot counts as the start of an extension only after the last slash. "temp/hitspark.foit"
    // keeps "temp/hitspark." and gets the new extension, while "a.b/file" has its dot in the
    // folder part and gets "." and the extension added at the end.
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + "." + ext;
    }
    return name.substr(0, dot + 1) + ext;
}

// On false the reader has not been opened, so callers must not read from it.
bool Scene::OpenGameFile(const std::string& gamePath, ChunkReader* reader) {
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(gamePath);
    if (file == nullptr) {
        return false;
    }
    reader->Open(file->open_read(0));
    return true;
}

GiantChunksOfArtMemory::Budgets Scene::ArtBudgetsOf(const CharSelect::MemoryBudgets& select) {
    GiantChunksOfArtMemory::Budgets budgets;
    budgets.alwaysLoadedSum = select.mAlwaysLoadedVRAMSum;
    budgets.assistSum = select.mAssistVRAMSum;
    budgets.largestPrevPointFrame = select.mLargestPrevPointCharacterFrame;
    budgets.streamingHelpSum = select.mStreamingHelpArtSum;
    return budgets;
}

// The order is fixed by what depends on what: the size of the hit spark's art file is needed for
// the allocation, the allocation gives the block the art is read into, and the definition is then
// pointed at that block. DeallocPersistentMemAndDeletePersistentArt undoes this in reverse
// dependency order.
void Scene::AllocPersistentMemAndLoadPersistentArt() {
    const GiantChunksOfArtMemory::Budgets& budgets = mArtBudgets;
    const int64_t resident = GiantChunksOfArtMemory::ResidentSize(budgets);
    gLogManager.Log(
        "Allocating always-loaded sprite art memory: %d MB (%d bytes), %d MB for always loaded "
        "art and the rest for assists\n",
        ToMB(resident), static_cast<int>(resident), ToMB(budgets.alwaysLoadedSum));
    const std::string hitsparkArtName =
        change_art_ext(kHitsparkFile, SpriteData::ART_EXTENSION_ALWAYS);
    const boost::shared_ptr<mv::input_file> hitsparkArt =
        ShellDataHooks::Get().BindFile(hitsparkArtName);
    // Without the art file the size is 0 and the read further down is skipped, but the other
    // memory is still allocated.
    const uint64_t hitsparkArtSize = hitsparkArt != nullptr ? hitsparkArt->size() : 0;
    mArtMemory.Allocate(budgets, static_cast<size_t>(hitsparkArtSize));
    gLogManager.Log("Allocating art memory for point char sprites/temp storage: %d MB (%d bytes)\n",
                    ToMB(mArtMemory.mPointCharMemorySize), mArtMemory.mPointCharMemorySize);
    // The temporary allocator works inside the point character block and does not own it, so it
    // has to be shut down before the block is freed.
    if (mArtMemory.mPointCharMemory != nullptr) {
        mv::temp_mem_init(mArtMemory.mPointCharMemory.get(), mArtMemory.mPointCharMemorySize);
    }
    // The storage holds two frames, so half its size is one frame. The K figure covers both: with
    // 2097152 in all, one frame is 1048576, and 1048576 / 512 gives 2048 K.
    const int64_t prevFrame = static_cast<int64_t>(mArtMemory.mPrevPointFrames.size() / 2);
    gLogManager.Log("Reserved %d K (%d x2 bytes) for previous-point-char frame storage.\n",
                    static_cast<int>(prevFrame / 512), static_cast<int>(prevFrame));
    const int64_t eightBit = static_cast<int64_t>(mArtMemory.mEightBitArt.size());
    gLogManager.Log("Reserved %d K (%d bytes) for 8-bit art storage.\n",
                    static_cast<int>(eightBit / 1024), static_cast<int>(eightBit));
    ZOutputFunc("Mem allocated!\n");

    Renderer* renderer = Renderer::Get();
    if (renderer != nullptr) {
        DebugDraw::UpdateRenderables();
        renderer->SubmitDrawCommands();
    }

    // The hit spark's art, then its definition bound to it.
    if (hitsparkArt != nullptr && !mArtMemory.mHitsparkArt.empty()) {
        const boost::shared_ptr<mv::binary_reader> reader = hitsparkArt->open_read(0);
        mv::read_bytes(*reader, mArtMemory.mHitsparkArt.data(), mArtMemory.mHitsparkArt.size());
    }
    {
        ChunkReader reader(8192);
        if (OpenGameFile(kHitsparkFile, &reader)) {
            // Its sounds (the announcer's and the menu's) in the default announcer set.
            mHitsparkSpriteData = SpriteData::Load(reader, 0, kHitsparkFile, 0);
            if (mHitsparkSpriteData == nullptr) {
                gLogManager.Log(
                    "%s is damaged (its definition does not read); refused: fights "
                    "show no hit sparks and the announcer is silent\n",
                    kHitsparkFile);
            }
        }
    }
    // Matches the set 0 passed to SpriteData::Load above, so the announcer's next check compares
    // against what was really read.
    mAnnouncer.mSet = 0;
    if (mHitsparkSpriteData != nullptr) {
        mHitsparkSpriteData->SetArtMemory(ArtMemoryType::kAlways, mArtMemory.mHitsparkArt.data(),
                                          mArtMemory.mHitsparkArt.size());
        // The template's id sits far from the fight's own ids.
        const uint32_t nextGUID = mZSpriteList.mNextGUID;
        mZSpriteList.mNextGUID = 2147383647u;
        // The scene's own list is made the current manager while the template is constructed, then
        // the previous one returns, so other code sees no change.
        ZSpriteListManager* previous = ZSpriteListManager::Current();
        ZSpriteListManager::Install(&mZSpriteList);
        mHitsparkZSprite = std::make_unique<ZSprite>(mHitsparkSpriteData.get());
        ZSpriteListManager::Install(previous);
        mZSpriteList.mNextGUID = nextGUID;
        mHitsparkSpriteData->setPaletteNumber(0);
        mHitsparkZSprite->restart(false, int_point_struct{});
    }

    // Without a renderer the sprite loading is skipped, while the palette effects and dizzy values
    // below are read all the same.
    if (renderer != nullptr) {
        renderer->init_3d_renderer();
        LoadTrueColorSprites(renderer);
    }
    Palette::LoadPaletteEffects(new_line_by_line_reader("temp/palette_effects.ini"));
    HitInfo::LoadDizzyLevelInfo(new_line_by_line_reader("temp/dizzy_values.ini"));
}

// Builds one sprite map from the files named in a text list. A list line "spark" leads to
// "temp/true_color_sprites/spark.spr.msb"; a file that cannot be bound is passed over and the loop
// goes on.
void Scene::LoadTrueColorSprites(Renderer* renderer) {
    const boost::shared_ptr<qz::renderer>& qzRenderer = renderer->GetQzRenderer();
    if (qzRenderer == nullptr) {
        return;
    }
    boost::shared_ptr<qz::sprite_map> map =
        qz::create_sprite_map(qzRenderer, [](const char* name) { return DJB2Hash(name, 5381u); });
    const std::shared_ptr<line_by_line_reader> list =
        new_line_by_line_reader("temp/true_color_sprites/hitsparks.txt");
    while (const char* line = read_line(list)) {
        const std::string entry = line;
        // The empty test comes first, so that entry[0] is looked at only when there is a character
        // to compare with the comment mark.
        if (entry.empty() || entry[0] == '#') {
            continue;
        }
        const std::string path = "temp/true_color_sprites/" + entry + ".spr.msb";
        ZOutputFunc("Loading Truecolor: %s\n", path.c_str());
        const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(path);
        if (file == nullptr) {
            continue;
        }
        try {
            const boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
            // The file is read in full before add_sprites is called, so a read that throws adds
            // nothing from that file to the map.
            qz::add_sprites(*map, qz::read_sprites(qzRenderer, *reader));
        } catch (const mv::x_exception& failure) {
            // The effects of a damaged file are missing from the fight; the rest still draw.
            ZOutputFunc("LoadTrueColorSprites: %s is damaged and left out: %s\n", path.c_str(),
                        failure.what());
        }
    }
    // The map is shared between the art memory and TiledSprite; letting it go takes clearing both,
    // as the deallocation does.
    mArtMemory.mTrueColorSprites = map;
    // Fight objects that ask for true-colour art by id draw it from this map.
    TiledSprite::SetTrueColorSpriteMap(map);
}

boost::shared_ptr<qz::sprite_map> Scene::get_true_color_sprite_map() const {
    return mArtMemory.mTrueColorSprites;
}

// Users go before what they use: the template before the definition it was made from, the
// definition before the art it points into, and the temporary allocator before the block it works
// in. Moving Free up would leave those pointing at released memory.
void Scene::DeallocPersistentMemAndDeletePersistentArt() {
    ZOutputFunc("Deallocating all persistent memory\n");
    mHitsparkZSprite.reset();
    mHitsparkSpriteData.reset();
    mSpriteRenderList.reset();
    if (mArtMemory.mPointCharMemory != nullptr) {
        mv::temp_mem_done();
    }
    // TiledSprite holds its own reference to the map, so it is given an empty one before the art
    // memory drops its share.
    if (mArtMemory.mTrueColorSprites) {
        TiledSprite::SetTrueColorSpriteMap(boost::shared_ptr<qz::sprite_map>());
    }
    mArtMemory.Free();
    Palette::ClearPaletteEffects();
}

// Works in three passes over the slots: place the always-loaded files, append the assist images
// behind them, then hand out the pointers. The pointers come last because a slot's reachable size
// is measured from ResidentUsed, which grows until the second pass ends.
void Scene::LoadResidentArtForAllSprites() {
    ZOutputFunc("Loading non-point-character art data:\n");
    for (const std::unique_ptr<SpriteData>& data : mCharacterSpriteData) {
        if (data != nullptr) {
            // The old pointers are withdrawn before the resident block is reset, since its bytes
            // are about to be overwritten by the new match's art.
            data->SetArtMemory(ArtMemoryType::kAlways, nullptr, 0);
            data->SetArtMemory(ArtMemoryType::k8Bit, nullptr, 0);
        }
    }
    mArtMemory.ResetResident();
    std::array<int64_t, kNumSlots> base;
    // -1 marks a slot without resident art; 0 cannot serve, because it is the position of the
    // first file read.
    base.fill(-1);
    // Always-loaded art, slot by slot; a copy shares the art of the slot it was copied from.
    for (int slot = 0; slot < kNumSlots; ++slot) {
        SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
        if (data == nullptr || !mMatchSlots[static_cast<size_t>(slot)].takesPart) {
            continue;
        }
        const int from = mMatchSlots[static_cast<size_t>(slot)].copiedFrom;
        // Only an earlier slot counts as a source, since its base is already settled in this loop.
        // If the source got no art, its -1 is copied too and the later passes skip both slots.
        if (from >= 0 && from < slot) {
            base[static_cast<size_t>(slot)] = base[static_cast<size_t>(from)];
            continue;
        }
        const std::string artName = change_art_ext(mMatchSlots[static_cast<size_t>(slot)].fileName,
                                                   SpriteData::ART_EXTENSION_ALWAYS);
        const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(artName);
        if (file == nullptr || file->size() == 0) {
            continue;
        }
        // A negative position means the file was not placed. The slot's base then stays -1 and the
        // other slots still load.
        const int64_t position = mArtMemory.ReadIntoResident(file.get(), 0, file->size());
        if (position < 0) {
            theRefusalLog.Note("an art file larger than the art memory", "%s (%d bytes)",
                               artName.c_str(), static_cast<int>(file->size()));
            continue;
        }
        base[static_cast<size_t>(slot)] = position;
        ZOutputFunc("%d MB loaded!\n", ToMB(static_cast<int64_t>(mArtMemory.ResidentUsed())));
    }
    // Runs after the last always-loaded file is in, so assist images use only the room those files
    // left over.
    for (int slot = 0; slot < kNumSlots; ++slot) {
        LoadAssistFramesOfSlot(slot, base[static_cast<size_t>(slot)]);
    }
    // A slot's art reaches from its base to the end of what was read, so its assist images,
    // counted from the base, lie inside it; a copy gets the art of its source.
    for (int slot = 0; slot < kNumSlots; ++slot) {
        SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
        const int64_t at = base[static_cast<size_t>(slot)];
        if (data != nullptr && at >= 0) {
            // The range starts at the slot's base and may take in other slots' art. With a base of
            // 3000000 and 8000000 bytes used, the slot gets 5000000 bytes, enough to reach assist
            // images appended at the end of the block.
            data->SetArtMemory(ArtMemoryType::kAlways,
                               mArtMemory.ResidentAt(static_cast<size_t>(at)),
                               mArtMemory.ResidentUsed() - static_cast<size_t>(at));
        }
    }
    ZOutputFunc("Total %d MB loaded!\n", ToMB(static_cast<int64_t>(mArtMemory.ResidentUsed())));
}

// Moves the listed frames of a slot from the point art into the resident block, so they can be
// drawn without the point art being loaded. Each frame is first measured against the file and the
// room left, then marked, then read image by image. `base` is the slot's start in the block; a
// negative one ends the call, because the new offsets are counted from it.
void Scene::LoadAssistFramesOfSlot(int slot, int64_t base) {
    SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
    const std::vector<uint16_t>& frames = mMatchSlots[static_cast<size_t>(slot)].assistFrames;
    if (data == nullptr || base < 0 || frames.empty() || data->GetFrames() == nullptr) {
        return;
    }
    // The images come from the point art file, not from the always-loaded one that gave the slot
    // its base.
    const std::string artName = change_art_ext(mMatchSlots[static_cast<size_t>(slot)].fileName,
                                               SpriteData::ART_EXTENSION_POINT);
    const boost::shared_ptr<mv::input_file> file = ShellDataHooks::Get().BindFile(artName);
    if (file == nullptr) {
        return;
    }
    const AniFrameList& list = *data->GetFrames();
    for (const uint16_t number : frames) {
        // Frame numbers come from the match data and may lie past the list or name an empty entry;
        // such numbers are skipped.
        if (number >= list.size() || list[number] == nullptr) {
            continue;
        }
        AniFrame* frame = list[number].get();
        // A frame already resident (listed twice, or by a copy) is not read again.
        if (frame->mArtMemoryType != static_cast<uint8_t>(ArtMemoryType::kPointChar)) {
            continue;
        }
        // The character file's offsets and sizes are checked against the art file and the
        // block's room first: a frame moves whole or stays in the point art.
        uint64_t need = 0;
        // Stays false once one image fails, which turns down the whole frame.
        bool inside = true;
        ForEachImage(frame, [&](const CompressedImage* image) {
            const int64_t size = image->GetRenderMemTotalSize();
            const int64_t offset = image->GetRenderMemOffset();
            if (size > 0) {
                // Written as a subtraction so that no sum can overflow, and valid only because the
                // offset was compared first. In a file of 1000 bytes, offset 900 with size 200
                // fails, as 200 is more than the 100 left. A negative offset turns into a huge
                // unsigned value and fails the first comparison.
                inside =
                    inside && static_cast<uint64_t>(offset) <= file->size() &&
                    static_cast<uint64_t>(size) <= file->size() - static_cast<uint64_t>(offset);
                need += static_cast<uint64_t>(size);
            }
        });
        // The sizes of all the frame's images are compared as one sum, so the block cannot run
        // full halfway through a frame.
        if (!inside || need > mArtMemory.mResidentArt.size() - mArtMemory.ResidentUsed()) {
            ZOutputFunc(
                "Assist frame %d of %s lies outside its art file or does not fit the art "
                "memory; it stays in the point art.\n",
                static_cast<int>(number), artName.c_str());
            continue;
        }
        frame->mArtMemoryType = static_cast<uint8_t>(ArtMemoryType::kAlways);
        ForEachImage(frame, [&](CompressedImage* image) {
            const int64_t size = image->GetRenderMemTotalSize();
            // Images without data were not counted in the measuring pass and are left alone here
            // as well.
            if (size <= 0) {
                return;
            }
            const int64_t position = mArtMemory.ReadIntoResident(
                file.get(), static_cast<uint64_t>(image->GetRenderMemOffset()),
                static_cast<uint64_t>(size));
            // Checked above; only a file that ended early leaves an image where it was.
            if (position >= 0) {
                // The offset is counted from the slot's base because SetArtMemory is given a
                // pointer to that base. An image read to 7500000 for a slot based at 3000000 gets
                // offset 4500000.
                image->SetRenderMemOffset(static_cast<int32_t>(position - base));
            }
        });
    }
}

// Ends a match's use of its sprites: the fight objects and render list go first, then the
// character definitions let go of their art memory. The definitions themselves stay, and the hit
// spark's definition and template are not reset here.
void Scene::UnloadAllSprites() {
    ZOutputFunc("Deleting Scene's ZSprites...\n");
    mZSpriteList.clear();
    ZOutputFunc("Deleting render list.\n");
    mSpriteRenderList.reset();
    // The character entries refer to objects of the list just cleared, so they must not outlive
    // it.
    mFight.mCharacters.fill(ZSprite::kNone);
    for (const std::unique_ptr<SpriteData>& data : mCharacterSpriteData) {
        if (data != nullptr) {
            data->ResetAllArtMemory();
        }
    }
    mAsyncIO.CloseFiles();
}
