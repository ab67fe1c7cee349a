// Point characters: the tag-in that exchanges two team members' roles, and the point art, which
// AsyncIO keeps whole in memory for every slot of the match so a tag-in loads nothing.
#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Scene/Scene.h"
#include "morvane/input_file.h"
#include "system/ShellHooks.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

// Slot numbers of the fighters' slot language.
constexpr int kTotalStun = 38;
constexpr int kIsPoint = 27;
constexpr int kMyName = 47;
constexpr int kPrevPointName = 49;
constexpr int kLifebar = 64;
constexpr int kSuperbar = 66;
constexpr int kSuperflash = 71;
constexpr int kTagInfo = 148;
constexpr int kAssistReady = 150;

}  // namespace

void Scene::SetupAsyncIOForCurrentMatch() {
    ZOutputFunc("Setting up asynchronous IO...\n");
    mAsyncIO.CloseFiles();
    for (int slot = 0; slot < kNumSlots; ++slot) {
        mArtMemory.mPointArtSize[static_cast<size_t>(slot)] = 0;
        if (SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get()) {
            data->SetArtMemory(ArtMemoryType::kPointChar, nullptr, 0);
            data->SetArtMemory(ArtMemoryType::kAlways, nullptr, 0);
        }
    }
    for (int slot = 0; slot < kNumSlots; ++slot) {
        const std::string& fileName = mMatchSlots[static_cast<size_t>(slot)].fileName;
        if (fileName.empty()) {
            continue;
        }
        const std::string artName = change_art_ext(fileName, SpriteData::ART_EXTENSION_POINT);
        const boost::shared_ptr<mv::input_file> file = ShellHooks::Get().BindFile(artName);
        // The block records sizes as int32; a larger file is not held.
        if (file == nullptr || file->size() > INT32_MAX) {
            continue;
        }
        mArtMemory.mPointArtSize[static_cast<size_t>(slot)] = static_cast<int32_t>(file->size());
        mAsyncIO.AddAndPrepFile(artName);
    }
    ZOutputFunc("...all done!\n");
}

void Scene::BindPointArt(int slot) {
    SpriteData* data = mCharacterSpriteData[static_cast<size_t>(slot)].get();
    const std::string& fileName = mMatchSlots[static_cast<size_t>(slot)].fileName;
    if (data == nullptr || fileName.empty()) {
        return;
    }
    const std::string artName = change_art_ext(fileName, SpriteData::ART_EXTENSION_POINT);
    const unsigned char* bytes = mAsyncIO.GetMemoryForFile(artName);
    data->SetArtMemory(
        ArtMemoryType::kPointChar, const_cast<unsigned char*>(bytes),
        bytes != nullptr ? static_cast<size_t>(mArtMemory.mPointArtSize[static_cast<size_t>(slot)])
                         : 0);
}

void Scene::RecheckPointCharLoadedArt() {
    for (int side = 0; side < 2; ++side) {
        const ZSprite* point = GetPlayerByNum(side * 3);
        if (point != nullptr && point->mData != nullptr &&
            point->mData->GetArtMemory(ArtMemoryType::kPointChar) == nullptr) {
            LoadArtForPointCharOfTeam(side);
        }
    }
}

void Scene::SwitchPointChar(int side, int direction, bool rotate, bool forced) {
    const int base = (side & 1) * 3;
    const int dir = direction & 1;
    ZSprite* point = GetPlayerByNum(base);
    if (point == nullptr) {
        return;
    }
    const auto alive = [this](int position) {
        const ZSprite* s = GetPlayerByNum(position);
        return s != nullptr && s->Slot(kLifebar) > 0.0f;
    };
    int chosen = base + 1 + dir;
    int other = base + 2 - dir;
    if (!alive(chosen)) {
        std::swap(chosen, other);
        if (!alive(chosen)) {
            return;
        }
    }
    ZSprite* next = GetPlayerByNum(chosen);
    if (forced ? !(point->Slot(kLifebar) > 0.0f) : !(next->Slot(kAssistReady) > 0.0f)) {
        return;
    }
    const int32_t pointSlot = mFight.mPlayerOrder[static_cast<size_t>(base)];
    const int32_t chosenSlot = mFight.mPlayerOrder[static_cast<size_t>(chosen)];
    const int32_t otherSlot = mFight.mPlayerOrder[static_cast<size_t>(other)];
    mFight.mPlayerOrder[static_cast<size_t>(base)] = chosenSlot;
    if (rotate) {
        // The outgoing point takes the other partner's place, that partner the chosen one's.
        mFight.mPlayerOrder[static_cast<size_t>(other)] = pointSlot;
        mFight.mPlayerOrder[static_cast<size_t>(chosen)] = otherSlot;
    } else {
        mFight.mPlayerOrder[static_cast<size_t>(chosen)] = pointSlot;
    }

    point->SetSlot(kIsPoint, 0.0f);
    next->SetSlot(kIsPoint, 1.0f);
    next->SetSlot(kPrevPointName, point->Slot(kMyName));
    for (unsigned i = 0; i < mZSpriteList.size(); ++i) {
        ZSprite& s = mZSpriteList[i];
        if (!s.mReleased && s.mEnemy == point->mIndex) {
            s.mEnemy = next->mIndex;
            s.SyncHolderLinks();
        }
    }
    next->SetSlot(kSuperbar, point->Slot(kSuperbar));
    point->SetSlot(kSuperbar, 0.0f);
    next->SetSlot(kTagInfo, point->Slot(kTagInfo));
    next->CopyJuggleLimitedStatesFrom(point, next->Slot(kSuperflash) != 0.0f);
    ZOutputFunc("Setting combo stage to 5\n");
    next->mComboStage = 5;
    ZOutputFunc("Copying undizzy value\n");
    if (next->DefaultSlot(kTotalStun) > 0.0f) {
        next->SetSlot(kTotalStun, point->Slot(kTotalStun));
    }
    if (forced) {
        point->EndCurrentHit();
    } else {
        StepAtOnce(point);
    }
    StepAtOnce(next);
    LoadArtForPointCharOfTeam(side);
}

void Scene::StepAtOnce(ZSprite* s) {
    s->checkZMotions(nullptr, false);
    s->Update(false, false);
    s->ApplyPositionChanges();
}
