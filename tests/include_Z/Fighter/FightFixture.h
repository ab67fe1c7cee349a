#pragma once
// A small fight for the fighter tests and benchmarks: a character assembled from source text
// with the character assembler, an object storage installed as the current one, and a scene that
// answers with plain values (screen, stage, camera) the test sets. GoogleTest-free: a source that
// does not assemble is a broken invariant of the fixture and asserts.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/FighterSceneQueries.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "morvane/assert.h"
#include "tests/common/TempDir.h"
#include "tests/tools/charasm/AssembleSource.h"

// Walks forward while F is held, jumps on U (rising 10 with gravity 1), punches on F+JAB
// (three frames, counting them in S2), and otherwise stands.
inline const char* kWalkerSource = R"(NAME Walker
MOTIONLENGTH 8
SLOT 38 200
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 64 1000
SLOT 157 1
SLOT 158 1
SLOT 159 1
SLOT 160 1
SLOT 161 1
EXTENT 40 0 -10 10
STATE Stand
  NEXT Stand
  TRANSITION Punch F+JAB
  TRANSITION Walk F
  TRANSITION Jump U
  RECORD - 1
  OPS XVEL = 0
END
STATE Walk
  NEXT Stand
  TRANSITION Walk F
  RECORD - 1
  OPS XVEL = 3
END
STATE Jump
  NEXT Air
  RECORD - 1
  OPS YVEL = 10
  OPS PHYSICSTYPE = 2
END
STATE Air
  NEXT Air
  RECORD - 1
END
STATE Punch
  TAG Super
  NEXT Stand
  RECORD - 3
  OPS S2 += 1
END
START Stand
)";

class TestScene final : public FighterSceneQueries {
public:
    const FightSceneValues& Values() const override { return values; }
    ZSprite* GetPlayerByNum(int) const override { return nullptr; }
    ZSprite* GetSuperFlashActiveSprite() const override { return nullptr; }
    void DoCameraShake(int strength) override { lastShake = strength; }
    ZSprite* CreateNewHitSpark(int_point_struct, int, bool, float, float, float) override {
        return nullptr;
    }
    void PlayDodovSound(uint32_t soundId, float volume) override {
        dodovSounds.push_back({soundId, volume});
    }

    FightSceneValues values;
    int lastShake = 0;
    std::vector<std::pair<uint32_t, float>> dodovSounds;
};

// A scene whose six team slots the test fills, installed for its lifetime.
class SlotScene final : public FighterSceneQueries {
public:
    const FighterSceneQueries::Installation mInstalled{this};
    const FightSceneValues& Values() const override { return values; }
    ZSprite* GetPlayerByNum(int slot) const override {
        return (slot >= 0 && slot < 6) ? players[slot] : nullptr;
    }
    ZSprite* GetSuperFlashActiveSprite() const override { return nullptr; }
    void DoCameraShake(int) override {}
    ZSprite* CreateNewHitSpark(int_point_struct, int, bool, float, float, float) override {
        return nullptr;
    }
    FightSceneValues values;
    ZSprite* players[6] = {};
};

class FightFixture {
public:
    explicit FightFixture(const char* source = kWalkerSource, int capacity = 16) : list(capacity) {
        data = Load(source, "Walker");
        ZSpriteListManager::Install(&list);
        ZSprite::_bDisallowButtonPresses = false;
        ZSprite::_bDoNotActOnNewInputs = false;
    }
    ~FightFixture() { ZSpriteListManager::Install(nullptr); }
    FightFixture(const FightFixture&) = delete;
    FightFixture& operator=(const FightFixture&) = delete;

    std::unique_ptr<SpriteData> Load(const char* source, const std::string& name) {
        std::string error;
        std::unique_ptr<SpriteData> loaded = AssembleSource(dir.path(), source, name, &error);
        VT_ASSERT(loaded != nullptr, error);
        return loaded;
    }

    ZSprite* Spawn(bool faceLeft = false, int_point_struct pos = {100, 0}) {
        ZSprite* s = list.requestZSprite(data.get());
        if (s != nullptr) {
            s->initZMotionList();
            s->restart(faceLeft, pos);
        }
        return s;
    }

    // One fight frame of one object as the scene runs it.
    static void Frame(ZSprite* s, const ZInput& input) {
        s->checkZMotions(&input);
        s->Update(true, true);
        s->updateTetheredPosition();
        s->ApplyPositionChanges();
    }

    static ZInput Input(int dir, bool jab = false) {
        ZInput in(dir, false);
        if (jab) {
            in.SetButton(ZInput::kJab, ZInput::kPressed);
            in.FillInPK();
        }
        return in;
    }

    TempDir dir;
    std::unique_ptr<SpriteData> data;
    ZSpriteListManager list;
};
