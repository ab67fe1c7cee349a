#pragma once
// One live object of a fight: a character, a spawned object of a character or a hit spark. Every
// object is an element of the fight's fixed object storage (ZSpriteListManager); objects name one
// another by storage index, never by address, so copying the storage element by element is a
// complete savestate and a loaded state cannot point into freed memory. The variable set's links
// (leader, enemy, throw victim, attacker, parent) are the same indices, copied into it before
// anything runs slot ops and resolved through this object. Main thread only.

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "include_Z/Character/Animation.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/SlotValueOwner.h"
#include "include_Z/Character/ZInputRingBuffer.h"
#include "include_Z/Fighter/ZSpritePlainState.h"
#include "system/float_point_struct.h"
#include "system/int_point_struct.h"
#include "system/int_rect_struct.h"

class AniFrame;
class FighterSceneQueries;
class Fletcher32;
class FrameHolder;
class HitInfo;
class OneSound;
class PaletteMap;
class SoundEffect;
class ProjectileInfo;
class SlotOpChain;
class SpriteData;
class SpriteState;
class ZInput;
class ZSpriteListManager;
class ZSpriteStorageRecord;
class TiledSprite;
struct TiledSpriteRenderList_struct;
class PairedTiledSprite;
struct RenderGroup;
struct Vector3;
class Texture;

class ZSprite final : public SlotValueOwner, public ZSpritePlainState {
public:
    static constexpr int kMaxSkippedSteps = 501;

    // Process-wide switches written by the scene's fight update every frame.
    static bool _bDisallowButtonPresses;
    static bool _bDoNotActOnNewInputs;
    // Largest camera shake asked for this frame.
    static int32_t _maxCameraShakeWanted;
    // Hash of "ChildIsDodovEvent".
    static const uint32_t DODOV_EVENT_WANTED_HASH;
    // Super-outline palette bands of a character (by MYNAME hash), and the slot whose value
    // enables its outline; none and -1 for characters without one.
    static const std::vector<int>* SuperOutlineBands(uint32_t nameHash);
    static int SuperOutlineSlotCondition(uint32_t nameHash);

    ZSprite();
    explicit ZSprite(SpriteData* data);
    // Plain copies; the variable set's owner is this object again and its links are re-pointed.
    ZSprite(const ZSprite& other);
    ZSprite& operator=(const ZSprite& other);
    ~ZSprite();

    // Common initialisation; noSolidity keeps SOLIDFLOOR and SOLIDWALLS 0.
    void standardInits(bool noSolidity);
    void restart(bool faceLeft, int_point_struct pos);
    void cleanup();
    void initZMotionList();
    void resetZMotionList();
    void SetSpriteData(SpriteData* data);
    void ChooseNewGUID();
    // `gone` is being released: links to it move to its leader or parent, or are dropped.
    void OtherSpriteDeleted(const ZSprite* gone);
    // Makes `target` a fresh member of this object's family at (0, 0).
    void shallowCopy(ZSprite* target) const;

    // --- per-frame update
    void Update(bool runTimers, bool asCharacter);
    void InternalAdvance();
    void RestartAnimAndFixSlots(SpriteState* previous);
    // Runs a chain; a changed FACINGDIR negates XVEL so the object keeps its course.
    void applySlotOps(const SlotOpChain* chain);
    bool ShouldUpdateDespiteBeingFrozenBySuperflash() const;
    void setFrozenBySuperFlashMask(uint8_t mask, bool freeze);
    void MoveForCurrentFrame();

    // --- input
    // `input` may be null (re-evaluates the transitions only).
    void checkZMotions(const ZInput* input, bool unused = false);
    // The stick-rotation rule alone, when `run` is set and the history holds two inputs.
    void UpdateJoystickRotationInfo(bool run);
    const ZInputValues* GetNthPreviousInput(int n) const;
    void putExtraInfoInSlots();
    void takeInfoFromSlots();

    // --- movement
    void changePosition(float_point_struct delta);
    void changePosition(int_point_struct delta);
    void setPosition(int_point_struct p);
    int_point_struct getPosition() const { return mPos; }
    void ChangePositionImmediate(float_point_struct delta);
    void ApplyPositionChanges();
    void updateTetheredPosition();
    void ApplyVelocity();
    void UpdateScreenEdgeSlots();
    int_point_struct GetPositionForCamera() const;

    // --- tags and assists
    bool CurrentStateHasTag(uint32_t hash) const override;
    bool SpawningStateHasTag(uint32_t hash) const;
    static bool StateHasTag(const SpriteState* state, uint32_t hash);
    // False, with a log line naming the character and the tag, when the set is already full.
    bool AddForbiddenTag(uint32_t hash);
    void RemoveForbiddenTag(uint32_t hash) { mForbiddenTags.Erase(hash); }
    bool HasForbiddenTag(uint32_t hash) const { return mForbiddenTags.Contains(hash); }
    void ClearForbiddenTags() { mForbiddenTags.Clear(); }
    bool StateHasForbiddenTag(const SpriteState* state) const;
    bool HasAssistForbiddenTag(const SpriteState* state) const;
    int GetAssistPermissions() const;
    void ClearExternalAssistLock();
    SpriteState* GetAssistState() const;
    bool IsAssistAndAttacking() const override;

    // --- queries
    const FrameHolder* getCurrentFrameHolder() const;
    const AniFrame* getCurrentAniFrame() const;
    int GetCurrentPaletteNumber() const override;
    int getMaxLife() const;
    int getLifeRemaining() const;
    void setHitPause(int n);
    bool getRenderAtScreenCoords() const;
    int GetCurrentAFPicType() const;
    unsigned getAlphaValue() const;
    bool GetWasHitThisFrame() const;
    int GetPrettyPrintComboStage() const { return mComboStage; }
    bool HasLastHitSlotOps() const override { return mLastHitSlotOps != nullptr; }
    bool ClearLastHitSlotOps() override;
    void EndCurrentHit();
    void SetBlockingAllowed(bool on) { mBlockingAllowed = on; }
    bool GetBlockingAllowed() const { return mBlockingAllowed; }
    int GetPaletteFXCycleCount(int which) const override;

    // --- drawing
    // Horizontal shake of the drawn picture during hit pause, in world units; it changes side
    // every game frame.
    int GetVisualHitpauseXVibration() const;
    // Upper-left corner of picture `picType` of the current frame in world units, scale,
    // facing and shake applied.
    int_point_struct getPicUpperLeft(int picType) const;
    // The palette effects to show (layer 0: no mask bands, layer 1: masked) by name hash with
    // the slot each came from, and the object whose counters drive them (the leader when
    // INTERACT asks for the leader's effects). Hashes are 0 and slots PALFXSTATUS when none.
    ZSprite* GetActivePalFXInfo(uint32_t& layer0Hash, int& layer0Slot, uint32_t& layer1Hash,
                                int& layer1Slot);
    // Draws the current frame's picture (masked pass: its masked picture) through `list` into
    // `group`; `screenEffectVals` apply while this object is frozen by another's super flash.
    void RenderCurrentFrame(TiledSprite* paletteSprite, TiledSprite* shaderFeatureSprite,
                            TiledSpriteRenderList_struct& list, PairedTiledSprite* atlas,
                            RenderGroup* group, const char* technique, bool masked,
                            Vector3* screenEffectVals);
    void setLastAttackerPaletteFXInfo(const ZSprite* a);

    // --- boxes and collision
    // Box lists: 0 attack, 1 vulnerable, 2 body (the first body box is the collision box).
    int getNumBoxes(int list) const;
    // World rectangle of box n of a list; n must be below getNumBoxes(list).
    int_rect_struct getNthBox(int list, int n) const;
    // A frame box placed at the object's position with its facing and scale.
    int_rect_struct PlaceBox(const int_rect_struct& box) const;
    int_rect_struct getExtentRect(int_point_struct at) const;
    int_rect_struct getDefaultExtentRect(int_point_struct at) const;
    bool CanInteractWith(const ZSprite* other) const;
    void UpdateCollisionCheckInfo();
    static bool RectsOverlap(const int_rect_struct& a, const int_rect_struct& b);
    // Push between two solid objects; adds to both pending moves.
    static bool CheckCollision(ZSprite* a, ZSprite* b);

    // --- hits, throws and spawned objects
    enum HitCheckEnum { HIT_CHECK_ANY = 0, HIT_CHECK_STRIKES = 1, HIT_CHECK_THROWS = 2 };
    // What this object's active hit does to `victim` this frame; true on contact.
    bool hasHit(ZSprite* victim, int_point_struct& contact, int& spark, unsigned& sound,
                bool& whiffed, HitCheckEnum mode);
    // Name of a hit type value: the table's names, a defined text for any other value.
    static const char* HitTypeName(int type);
    void getThrownBy(ZSprite* thrower);
    void getUnThrownBy(ZSprite* thrower);
    // Poses and places the held victim and applies the throw's added hits, damage and finish.
    void SetThrowVarsOnVictim(bool place);
    // The frame step's throw upkeep: THROW 0 lets go, a negative THROW poses and lets go.
    void ThrowUpkeep();
    // This object holds a victim whose thrower it is.
    bool HoldsOwnVictim() const;
    ZSprite* CreateProjectileByType(uint16_t index, int_point_struct offset, bool relative,
                                    const SlotOpChain* slotOps, ZSprite* opponent);
    void CreateProjectiles(const ProjectileInfo* first);
    // Practice dummy reactions.
    void TrainingModePreHitHandler(const HitInfo* hit);
    void TrainingModeOnHitHandler(const HitInfo* hit);
    void TrainingModeIPSTriggeredHitHandler(uint32_t juggleHash);

    // --- sound events
    void setSoundEffectChannel(int channel) { mSoundChannel = static_cast<int8_t>(channel); }
    // The first object of the parent chain that is its own parent; none when the chain breaks.
    const ZSprite* SoundRoot() const;
    void HandleSoundEvent(uint32_t hash);
    void playSoundEffect(const SoundEffect* effect, const std::vector<OneSound>& sounds);
    // Follow-up events of a finished queued sound: own, parent, enemy, enemy's enemy, children.
    static void HandleSoundEvents(ZSprite* object, const SpriteData* data, uint32_t own,
                                  uint32_t parent, uint32_t enemy, uint32_t enemyEnemy,
                                  uint32_t children);

    // --- combos and damage scaling
    static int HITS_BEFORE_DAMAGE_SCALING;
    static float DAMAGE_SCALE_PCT;
    static float MIN_DAMAGE_SCALE;
    static float DAMAGE_SCALE_HARD_HIT_THRESHOLD;
    static float MIN_DAMAGE_SCALE_HARD_HITS;
    static float MIN_DAMAGE_SCALE_FOR_LV3S;
    static float MIN_DAMAGE_SCALE_FOR_LV5S;
    static float MAX_UNDIZZY_ALL_DAMAGE_SCALE;
    static float BURSTABLE_HIT_EXTRA_DAMAGE_SCALE;
    void addToCombo(int n);
    void addToComboNoDmgScaling(int n);
    void UpdateWhetherNumComboHitsWasNonzeroForIPSChecks();
    // The end-of-combo part of the infinite-prevention stage machine alone: once the enemy has
    // left the combo this object was continuing, the combo's tracking is reset and the stage
    // restarts from the current state. The fight step runs it on both points after every object
    // has advanced.
    void UpdateIPS_ComboEndOnly();
    bool GetNumComboHitsWasNonzeroForIPSChecks() const { return mComboHitsWereNonzero; }
    void restartCombo();
    int getScaledDamage(int damage, const ZSprite* attacker) const;
    bool ShouldHitAsSuper(bool withFlags) const;
    bool IsHashJuggleLimited(uint32_t hash) const { return mJuggleLimits.Contains(hash); }
    void CopyJuggleLimitedStatesFrom(const ZSprite* other, bool skip);
    // The default (definition) value of a slot; 0 without a definition.
    float DefaultSlot(int n) const;

    // --- variable-set owner
    SlotPointF GetThrowPtOffset(uint32_t pointHash) const override;
    SlotPointI GetFRMPtRawValue(uint32_t pointHash) const override;
    int GetPaletteEntryValue(int entry, int channel) const override;
    bool SpriteStateHasTag(int state, uint32_t tag) const override;
    SlotValueHolder* GetLinkedHolder(int32_t link) const override;

    // --- slots and links
    float Slot(int n) const { return mSlots.GetCurrentValueOf(n); }
    void SetSlot(int n, float v) { mSlots.SetCurrentValueOf(n, v); }
    int SlotInt(int n) const { return static_cast<int>(Slot(n)); }
    bool FacingRight() const { return Slot(56) == 1.0f; }
    // The linked object, resolved through the current object storage; none when unset.
    ZSprite* Link(Index i) const;
    ZSprite* GetLeader() const { return Link(mLeader); }
    ZSprite* GetEnemy() const { return Link(mEnemy); }
    ZSprite* GetParent() const { return Link(mParent); }
    ZSprite* GetAttacker() const { return Link(mAttacker); }
    ZSprite* GetThrower() const { return Link(mThrower); }
    ZSprite* GetHeldVictim() const { return Link(mHeldVictim); }
    bool IsOwnLeader() const { return mLeader == mIndex; }
    // Copies the links into the variable set.
    void SyncHolderLinks();

    // Besides the plain values (ZSpritePlainState): the variable set, the storage index and the
    // pointers into loaded data, each copied and checksummed on its own (CopyFrom).
    SlotValueHolder mSlots{true};
    // Place in the object storage; fixed for the element's life.
    Index mIndex = kNone;
    SpriteState* mState = nullptr;
    SpriteData* mData = nullptr;
    HitInfo* mCurrentHit = nullptr;
    SlotOpChain* mLastHitSlotOps = nullptr;
    // External counter that frames counting a combo hit increment; owned by the scene.
    int* mHitCounter = nullptr;
    SpriteData* mPalFXSource = nullptr;
    SpriteData* mLastAttackerData = nullptr;
    SpriteState* mSpawningState = nullptr;
    ZInputRingBuffer mInputHistory;

    // Sync-test tooling and juggle-limit conditions.
    // A flat image of every field a savestate carries (slots, flags, links, positions, bits,
    // counters, transition bits and input history; definition pointers as they are): with both
    // cursors null it only measures; with `out` it writes the image there, with `in` it reads
    // one back (a history of another length is resized first). Each given cursor is advanced.
    // Returns the image's size.
    int saveStateHelper(uint8_t** out, uint8_t** in);
    // Developer trace through the process's output, for player 1's objects only (PLAYERNUM 1).
    void P1Printf(const char* fmt, ...) const __attribute__((format(printf, 2, 3)));
    // Juggle-limit bookkeeping of a state change from `previous` to `next` (none is plain).
    void UpdateJuggleLimitConditions(const SpriteState* previous, const SpriteState* next);

    // A fight object's savestate content comes in two parts, so that a savestate can sum the
    // blocks of all its objects back to back: the block (for a handed-out object its plain
    // values, slots and flag groups as their bytes; nothing for a released one) and the rest
    // (the pointers into loaded data as a state number or as present or absent, and the input
    // history; for a released one only that it is free).
    // A savestate's copy of `other` (as operator=) that adds other's block content to
    // `blockContent` in the same pass.
    void CopyForSavestate(const ZSprite& other, Fletcher32* blockContent);
    void AddSavestateBlockContent(Fletcher32* content) const;
    void AddSavestateRestContent(Fletcher32* content) const;
    // The rest's bytes, for a storage that sums every object's rest in one piece: their count,
    // and the bytes written at `out` (room for the count).
    size_t SavestateRestSize() const;
    void WriteSavestateRest(uint8_t* out) const;
    // The block's size (the plain values, the slots and the flag groups).
    static size_t SavestateBlockSize();

    // A storage's copy of its first `count` elements onto another's, as operator= element by
    // element (with one pass per element and no call per member).
    static void CopyElements(const ZSprite* from, ZSprite* to, size_t count);
    // The same copy for a savestate: each element's block is copied and summed into `content`
    // in element order (the handed-out ones many at a time), then every element's rest content
    // is summed in one piece, written out in `rest` while the element is at hand (`rest` keeps
    // its room for the next savestates).
    static void CopyElementsSummed(const ZSprite* from, ZSprite* to, size_t count,
                                   Fletcher32* content, std::vector<uint8_t>* rest);
    // A storage's first `count` elements into a compact record (emptied first), each element's
    // members before its history as an image coded against the element before it.
    static void RecordElements(const ZSprite* from, size_t count, ZSpriteStorageRecord* record);
    // The record's elements onto a storage's first ones, as CopyElements from the recorded
    // storage would leave them: every recorded byte, then each element's own index and owner.
    static void RestoreElements(const ZSpriteStorageRecord& record, ZSprite* to);

private:
    void CopyFrom(const ZSprite& other);
    // With `blockContent` set, other's block content is added to it as well.
    void CopyFrom(const ZSprite& other, Fletcher32* blockContent);
    // The members after the variable set; `index` is this object's index before the copy.
    void CopyMembersAfterSlots(const ZSprite& other, Index index);
    // The copy of everything after the block once the block is copied (`indexBefore` the
    // object's index before the block copy).
    void CopyAfterSavestateBlock(const ZSprite& other, Index indexBefore);
    // The input history, and the index, owner and self-links set for this object once the
    // members before the history are copied.
    void CopyHistoryAndOwnLinks(const ZSprite& other, Index index);
    // The rest's first 36 bytes: the pointers into loaded data and the history's length.
    void WriteSavestateReferences(uint8_t* out) const;
    // The byte after the plain values.
    uint8_t* PlainEnd() {
        return reinterpret_cast<uint8_t*>(static_cast<ZSpritePlainState*>(this)) +
               sizeof(ZSpritePlainState);
    }
    const uint8_t* PlainEnd() const {
        return reinterpret_cast<const uint8_t*>(static_cast<const ZSpritePlainState*>(this)) +
               sizeof(ZSpritePlainState);
    }
    // Runs the current transitions' slot ops keeping only the BLOCKTYPE they give: the frame
    // record's modifier chain, then the animation's when the record has `kChecksAnimModifier`
    // or, with `animWhenFrameHasNone` (the practice dummy's simulated block), no modifier.
    void TryBlockTransitions(bool animWhenFrameHasNone);
    // Frame-record application of MoveForCurrentFrame; `base` is the state's own record.
    // An "EnemySuperPain" sound event met while holding a victim is not played but noted in
    // `superPainHeld`, for the frame step to play after the throw upkeep.
    void ApplyFrameRecord(const FrameHolder* record, bool base, bool* endsObject,
                          bool* superPainHeld);
    // Whether a modifier's motion counts on the current history.
    bool ModifierCounts(const FrameHolder* modifierOwner, const void* modifier);
    void RunModifiersOf(const FrameHolder* record, bool* endsObject, bool* superPainHeld);
    // Takes over the victim its leader holds (a family member finishing the leader's throw).
    void StealLeaderThrowVictim();
    void StunUpkeep(float hitpause);
    // Practice-mode life refill of a character.
    void TrainingLife(const FighterSceneQueries& scene);
    // The combo stage of a character: 0 outside a combo, 1 or 2 at its start, up to 5.
    void ComboStageStep();
    void RunTimers();
    void TakeTransition(int i);
    void EnterNextState();
    void StickRotation();
    bool ChooseTransition(int* chosen) const;

    // Floor shadows, super shadows and lights.
public:
    // One recorded pose of the super-shadow trail; `frame` none marks an empty entry.
    struct SuperShadow {
        const AniFrame* frame = nullptr;
        // The atlas texture of the frame the pose was recorded in; kept alive by the atlas.
        Texture* texture = nullptr;
        int32_t pic0StartBlock = -1;
        int_point_struct upperLeft;
        int32_t maskedPic0StartBlock = -1;
        int32_t bodyStartBlock = -1;
        int32_t maskedBodyStartBlock = -1;
        int_point_struct position;
        bool facingRight = true;
        float fade = 0.0f;
        float xScale = 1.0f;
        float yScale = 1.0f;
        int32_t bodyPicType = 1;
    };
    // Trail length and the drawn frames between recordings; the scene raises them to 5 and 8
    // unless extra super shadows are switched off.
    static int32_t NUM_SUPER_SHADOWS;
    static int32_t SUPER_SHADOW_SPACING;

    // The floor shadow of the current pictures (also for a hidden definition).
    void RenderFloorShadow(TiledSprite* paletteSprite, TiledSpriteRenderList_struct& list,
                           PairedTiledSprite* atlas, RenderGroup* group) const;
    // Fades the ring's entries and, when a texture is given, records the current pose into the
    // next entry. `ring` and `newest` belong to the scene's fighter slot.
    void UpdateSuperShadows(Texture* atlasTexture, std::vector<SuperShadow>& ring,
                            int& newest) const;
    // Draws the ring newest first; only for the point character.
    void RenderSuperShadows(TiledSprite* paletteSprite, TiledSpriteRenderList_struct& list,
                            RenderGroup* group, std::vector<SuperShadow>& ring, int newest,
                            bool masked, Vector3* screenEffectVals) const;
    // Adds this object's point light to the stage.
    void AddLightsToWorld() const;
    // The opacity a trail entry of this fade is drawn with.
    static float SuperShadowAlpha(float fade);
    // The definition's selected colour table and its super-shadow colours; 0 or none without a
    // definition or palette.
    void getSuperShadowPaletteData(uint32_t& hi, uint32_t& lo) const;
    const uint32_t* getCurrentPaletteData() const;
    int getCurrentPaletteNumEntries() const;
    const PaletteMap* getPaletteMap() const;
};
