#pragma once
// The loaded, shared definition of one character or other sprite (the hit-spark definition and
// the child definitions a character carries for its spawned objects): default slot values, name,
// palette, frames, states with their animations and transitions, three team-ratio slot-op
// chains, the IPS display order, child definitions, the sound table and the art-memory blocks
// its pictures are drawn from. Fight objects point at one definition; copies made with copyData
// share states, palette, children and sounds through shared pointers.
//
// A character file is trusted only as far as it is checked: every offset, count and length is
// checked before use, child sections nest at most kMaxChildDepth deep, each section is read at
// most once (children may not share one, so the work stays bounded by the file's size), and
// state numbers must name states. A file that needs more than a fight object keeps (transitions
// of one state, distinct juggle limits) is refused too, so nothing is dropped during a fight. A
// refused file gets one log line naming it from Load. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "include_Z/Character/FrameHolder.h"
#include "include_Z/Character/Palette.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "system/int_rect_struct.h"

class ChunkReader;
class SlotOpChain;
class SoundTable;
class SpriteState;

enum class ArtMemoryType : int {
    kType0 = 0,
    kType1 = 1,
    kType2 = 2,
    kType3 = 3,
    kPointChar = 4,  // streamed point-character art
    kAlways = 5,     // always-resident art
    k8Bit = 6,       // 8-bit art
};

class SpriteData final {
public:
    static constexpr int kNumArtMemoryTypes = 7;
    static constexpr int kMaxChildDepth = 4;
    static constexpr uint32_t kMaxChildren = 256;
    // What a fight object has room for: transitions of one state, and distinct juggle-limit
    // hashes of one character (its team of up to three shares one record on a tag-in).
    static constexpr int kMaxTransitionsPerState = 256;
    static constexpr int kMaxJuggleLimitHashes = 10;
    static constexpr const char* ART_EXTENSION_POINT = "art-pt";
    static constexpr const char* ART_EXTENSION_ALWAYS = "art";
    static constexpr const char* ART_EXTENSION_8BIT = "art-8bit";
    static constexpr const char* SOUND_EXTENSION_WAV = "snd-wav";
    static constexpr const char* SOUND_EXTRA_EXTENSION_JP_VOICE = "_jpvoice";

    struct IPSDisplayEntry {
        uint32_t hash = 0;
        uint8_t displayIndex = 0;
    };

    using StateList = std::vector<std::unique_ptr<SpriteState>>;
    using ChildList = std::vector<std::unique_ptr<SpriteData>>;

    SpriteData();
    ~SpriteData();
    SpriteData(const SpriteData&) = delete;
    SpriteData& operator=(const SpriteData&) = delete;

    // Reads the definition whose entry starts at `entryOffset` (the reader's file holds it),
    // then its sound table when soundFile is not empty. Null, after a log line naming the file
    // and what was wrong, when the file is damaged.
    static std::unique_ptr<SpriteData> Load(ChunkReader& reader, uint32_t entryOffset,
                                            const std::string& soundFile, int voiceSet);
    // The sprite section of the entry; `frames` is the parent's list for a child, none for a
    // top-level definition. `sectionsRead` gathers the sections read so far in this file (a
    // section met twice is refused). False with `error` set when the section is damaged.
    bool ReadFromFile(ChunkReader& reader, uint32_t entryOffset,
                      std::shared_ptr<AniFrameList> frames, int depth,
                      std::vector<uint32_t>* sectionsRead, std::string* error);
    // False with `error` set when this definition or a child needs more than a fight object
    // keeps; `juggleHashes` gathers the distinct juggle-limit hashes of the whole file.
    bool CheckFightLimits(std::vector<uint32_t>* juggleHashes, std::string* error) const;
    // Chooses and reads the sound file for `name` and the voice set (Part of loading), through
    // SpriteDataSoundFiles.
    void ReadSoundFXFile(const std::string& name, int voiceSet);
    // The alternate and base sound-file names for a character file name and voice set; the
    // alternate is empty when the base is read directly, both empty for no sounds.
    static std::pair<std::string, std::string> SoundFileNames(const std::string& name,
                                                              int voiceSet);

    void standardInits(bool keepSolidity);
    std::unique_ptr<SpriteData> copyData();
    void copyData(SpriteData* copy);
    void restart(bool faceLeft);

    SlotOpChain* GetSlotOpsForRatio(int r) const;
    void ApplyRatioSlotOps(const SlotOpChain* chain);
    void SetAssistTransition(int t, int x);
    int GetAssistTransition() const { return mAssistTransition; }

    uint32_t motionLength() const { return mMotionLength; }
    void findMaxZMotionLength();
    int MaxTransitionsFromAState() const { return mMaxTransitions; }
    void DetermineMaxTransitionsFromAState();

    int GetNumStates() const;
    SpriteState* GetStateByNumber(int n) const;
    SpriteState* GetStartState() const { return mStartState; }
    SpriteState* GetThrownState() const { return mThrownState; }
    SpriteState* GetAssistState() const { return mAssistState; }
    const std::string& getNameString() const { return mName; }

    void setPaletteNumber(int n);
    int getPaletteNumber() const;
    int getNumPalettes() const;
    const uint32_t* getCurrentPaletteData() const;
    int getCurrentPaletteNumEntries() const;
    const PaletteMap* getPaletteMap() const;
    const Palette::GillPaletteShiftInfo* GetCurrentPaletteGillShiftInfo() const;
    void getSuperShadowPaletteData(uint32_t& hi, uint32_t& lo) const;
    Palette* GetPalette() const { return mPalette.get(); }

    void ResetAllArtMemory();
    // Stores an art block of `size` bytes (not owned); any change of the point-character block
    // also forgets the last point-character frame.
    void SetArtMemory(ArtMemoryType type, void* block, size_t size);
    void* GetArtMemory(ArtMemoryType type) const;
    // Bytes of that block; 0 without one.
    size_t GetArtMemorySize(ArtMemoryType type) const {
        return mArtMemorySize[static_cast<size_t>(type)];
    }
    AniFrame* GetLastPointCharAniFrame() const { return mLastPointCharAniFrame; }
    void SetLastPointCharAniFrame(AniFrame* frame) { mLastPointCharAniFrame = frame; }
    // Zeroes the sentinel byte after each point-character picture's streams in the type-4 block;
    // pictures whose sentinel lies outside the block are passed over. False without a block.
    bool UnsetAllArtSentinelBytes();

    int GetIPSHashDisplayIndex(uint32_t hash) const;

    const AniFrameList* GetFrames() const;
    const ChildList& GetChildren() const { return *mChildren; }
    // The sound table; none without sounds.
    const SoundTable* GetSoundTable() const { return mSoundTable.get(); }
    const int_rect_struct& GetDefaultExtent() const { return mDefaultExtent; }
    bool HasFloorShadow() const { return mHasFloorShadow; }
    bool IsHidden() const { return mHidden; }
    uint8_t GetDefaultLayer() const { return mDefaultLayer; }
    SpriteData* GetSource() const { return mSource; }
    const std::vector<IPSDisplayEntry>& GetIPSDisplayTable() const { return mIPSDisplayTable; }

    SlotValueHolder mSlots{false};

private:
    bool ReadSection(ChunkReader& reader, uint32_t entryOffset,
                     const std::shared_ptr<AniFrameList>& frames, int depth,
                     std::vector<uint32_t>* sectionsRead, std::string* error);

    std::shared_ptr<StateList> mStates;
    uint16_t mNumStates = 0;
    SpriteState* mStartState = nullptr;
    SpriteState* mThrownState = nullptr;
    SpriteState* mAssistState = nullptr;
    std::array<std::unique_ptr<SlotOpChain>, 3> mRatioSlotOps;
    std::string mName;
    std::shared_ptr<Palette> mPalette;
    Palette::PaletteInfo mPaletteInfo;
    std::shared_ptr<AniFrameList> mFrames;
    bool mFramesShared = false;
    std::shared_ptr<ChildList> mChildren;
    int32_t mNumChildren = 0;
    std::shared_ptr<SoundTable> mSoundTable;
    int_rect_struct mDefaultExtent;
    bool mHasFloorShadow = false;
    bool mHidden = false;
    uint8_t mDefaultLayer = 4;
    uint32_t mMotionLength = 0;
    int32_t mMaxTransitions = 0;
    int32_t mAssistTransition = -1;
    std::array<void*, kNumArtMemoryTypes> mArtMemory{};
    std::array<size_t, kNumArtMemoryTypes> mArtMemorySize{};
    SpriteData* mSource = nullptr;
    AniFrame* mLastPointCharAniFrame = nullptr;
    std::vector<IPSDisplayEntry> mIPSDisplayTable;
};
