#pragma once
// The cutscene sequencer's host in the real game: its two views (the dialogue view it is given
// and the script view once found), its labels and sprites, the story asset tables, the voices on
// local voice channel 0 and the music. Shot pictures are loaded into their story texture slot on
// first need and again only when a different file is swapped in. Views are owned by their UI
// scenes; both outlive this object. Main thread only.

#include <functional>
#include <map>
#include <string>

#include "ui/views/CutscenePlayer.h"

namespace Dodov {
class View;
}

class CutsceneViews final : public CutscenePlayer::Host {
public:
    CutsceneViews(Dodov::View* dialogue, std::function<void()> completed);

    void SetScriptView(Dodov::View* view) { mScript = view; }
    Dodov::View* ScriptView() const { return mScript; }

    uint32_t Play(CutscenePlayer::ViewKind view, const char* name) override;
    void Stop(CutscenePlayer::ViewKind view, uint32_t id) override;
    void SetSpeed(CutscenePlayer::ViewKind view, uint32_t id, float speed) override;
    float ScriptTime(uint32_t id) override;
    void SetScriptTime(uint32_t id, float seconds) override;
    void SetLabel(const char* label, const std::string& text) override;
    std::string LabelText(const char* label) override;
    int ShowLine(const char* label, const std::string& text, int line) override;
    std::string Localize(const std::string& key) override;
    void SwapPicture(const StoryAssetInfoLite& asset) override;
    void StopVoices() override;
    void PlayVoice(int sound) override;
    bool VoiceEnded(float pauseSeconds) override;
    void ClearVoiceEnd() override;
    double Seconds() override;
    void StopMusic() override;
    bool StartMusic(const std::string& start, const std::string& loop, float volume) override;
    void Completed() override;

    // The game path of a shot picture.
    static std::string ShotPath(const std::string& folder, const std::string& file);

private:
    Dodov::View* ViewOf(CutscenePlayer::ViewKind view) const;

    Dodov::View* mDialogue;
    Dodov::View* mScript = nullptr;
    std::function<void()> mCompleted;
    // The file last loaded into each shot slot.
    std::map<int, std::string> mShotTextureFiles;
};
