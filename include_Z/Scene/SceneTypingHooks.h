#pragma once
// The scene's answers to the typing mode (include_Z/Modes/TypingOfTheVants.h): the super flash
// that owns a word, the points' meter and CHECKFRAMES, the typing sparks, the clipboard, the HUD
// record and the announcer. The scene owns one and installs it for its lifetime. Main thread
// only.

#include "include_Z/Modes/TypingOfTheVants.h"

class Scene;

class SceneTypingHooks final : public TypingOfTheVants::FightHooks {
public:
    explicit SceneTypingHooks(Scene* scene) : mScene(scene) {}
    SceneTypingHooks(const SceneTypingHooks&) = delete;
    SceneTypingHooks& operator=(const SceneTypingHooks&) = delete;

    Flash GetSuperFlash() const override;
    bool AnySuperShadows() const override;
    bool AnyPointInHitstun() const override;
    void AddPointMeter(float amount) override;
    void RaisePointCheckFrames(int teamSlot, float atLeast) override;
    void CreateTypingSpark(TypingOfTheVants::SparkKind kind, float strength) override;
    void CopyWordToClipboard(const std::string& word) override;
    void SendHudRecord(const TypingOfTheVants::HudRecord& record) override;
    void PlayAnnouncer(const char* event) override;

private:
    Scene* mScene;
};
