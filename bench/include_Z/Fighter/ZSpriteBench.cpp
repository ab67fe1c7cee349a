// One fight frame of six characters and about a hundred spawned objects (the update only), and a
// savestate of the whole object storage (save + load) against a memcpy of the same bytes.

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "include_Z/Character/SpriteData.h"
#include "include_Z/Character/ZInput.h"
#include "include_Z/Fighter/ZSprite.h"
#include "include_Z/Fighter/ZSpriteListManager.h"
#include "system/ChunkReader.h"
#include "tools/charasm/CharacterFileWriter.h"
#include "tools/charasm/CharacterSource.h"

namespace {

// Walks on F, jumps on U, punches on F+JAB; a small per-frame slot-op load on every record.
const char* kSource = R"(NAME Walker
MOTIONLENGTH 16
SLOT 38 200
SLOT 54 1
SLOT 55 1
SLOT 56 1
SLOT 157 1
SLOT 158 1
SLOT 159 1
SLOT 160 1
EXTENT 40 0 -10 10
STATE Stand
  NEXT Stand
  TRANSITION Punch F+JAB
  TRANSITION Walk F
  TRANSITION Jump U
  TRANSITION Stand D, DF, F+K
  RECORD - 2
  OPS XVEL = 0
  OPS S1 = S0 * 3 / 4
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
  OPS S0 += 1
END
STATE Punch
  NEXT Stand
  RECORD - 3
  OPS S2 += 1
END
START Stand
)";

// The input history length of kSource (MOTIONLENGTH).
constexpr int kMotionLength = 16;
constexpr int kCharacters = 6;
constexpr int kSpawned = 100;

struct Fight {
    Fight() {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("vt_fighter_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "Walker.chr") << kSource;
        SourceCharacter character;
        std::string error;
        const std::string foit = (dir / "Walker.foit").string();
        if (CharacterSource::Parse((dir / "Walker.chr").string(), &character, &error) &&
            CharacterFileWriter::Write(character, foit, &error)) {
            ChunkReader reader;
            reader.Open(foit);
            data = SpriteData::Load(reader, 0, "", 0);
        }
        std::filesystem::remove_all(dir);
        ZSpriteListManager::Install(&list);
        for (int i = 0; i < kCharacters + kSpawned && data; ++i) {
            ZSprite* s = list.requestZSprite(data.get());
            s->initZMotionList();
            s->restart(i % 2 == 1, {100 + 7 * i, i < kCharacters ? 0 : 40});
            if (i >= kCharacters) {
                // Spawned objects belong to a character and fall with their own velocities.
                s->mLeader = s->mParent = i % kCharacters;
                s->SetSlot(153, 1.5f);
                s->SetSlot(154, 6.0f);
                s->SetSlot(59, 2.0f);
            }
            s->mEnemy = (i % 2 == 0) ? 1 : 0;
        }
        for (int d = 0; d < 8; ++d) {
            inputs.emplace_back(d, false);
        }
        inputs[0].SetButton(ZInput::kJab, ZInput::kPressed);
        inputs[0].FillInPK();
    }
    ~Fight() { ZSpriteListManager::Install(nullptr); }

    void RunFrame(int frame) {
        for (unsigned i = 0; i < list.size(); ++i) {
            ZSprite& s = list[i];
            s.checkZMotions(&inputs[static_cast<size_t>((frame + static_cast<int>(i)) % 8)]);
            s.Update(true, i < kCharacters);
        }
        for (unsigned i = 0; i < list.size(); ++i) {
            list[i].updateTetheredPosition();
            list[i].ApplyPositionChanges();
        }
    }

    std::unique_ptr<SpriteData> data;
    ZSpriteListManager list;
    std::vector<ZInput> inputs;
};

void BM_FightFrame(benchmark::State& state) {
    Fight fight;
    if (!fight.data) {
        state.SkipWithError("test character did not assemble");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        fight.RunFrame(frame++);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = static_cast<double>(fight.list.size());
}
BENCHMARK(BM_FightFrame);

void BM_SaveAndLoadObjects(benchmark::State& state) {
    Fight fight;
    if (!fight.data) {
        state.SkipWithError("test character did not assemble");
        return;
    }
    fight.RunFrame(0);
    ZSpriteListManager snapshot(fight.list.capacity());
    fight.list.SaveTo(snapshot);
    for (auto _ : state) {
        fight.list.SaveTo(snapshot);
        fight.list.LoadFrom(snapshot);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations()) * 2 *
        static_cast<int64_t>((sizeof(ZSprite) + kMotionLength * sizeof(ZInput)) *
                             fight.list.size()));
}
BENCHMARK(BM_SaveAndLoadObjects);

// The baseline: the same number of bytes (the objects and their input histories) copied there
// and back with memcpy.
void BM_MemcpyObjectBytes(benchmark::State& state) {
    const size_t bytes =
        (sizeof(ZSprite) + kMotionLength * sizeof(ZInput)) * (kCharacters + kSpawned);
    std::vector<unsigned char> live(bytes, 1), saved(bytes, 2);
    for (auto _ : state) {
        std::memcpy(saved.data(), live.data(), bytes);
        std::memcpy(live.data(), saved.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 *
                            static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyObjectBytes);

}  // namespace
