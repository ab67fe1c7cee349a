#pragma once
// Cutscene scripts: plain text read line by line into story events (ui/views/StoryEvents.h) and
// the cutscene's scene settings. '#' starts a comment; tokens are split at white space and at
// bytes 128 and above; the first token picks the line kind by prefix, in this order:
//
//   Anim: name | _LEGACY name | _PERSIST n name | _PERSIST _END n name   an animation event
//   AnimSpeed: x           playback speed of the next animation or portrait event (-1: none)
//   Scene: s  View: v  Music: m  ReleaseScene:  GameOverScreen:          scene settings
//   Msg: DIALOGUE_... | MUSIC... | P_END n                                a message event
//   Text: [_RAW_] words...  a dialogue text (a localisation key unless _RAW_); closed by Header:
//   Voice: f1[,] [f2[,] [f3]]                                             explicit voice files
//   ShotTex: control folder file                                          a picture swap
//   ResetAnim: a  ChoiceIdleAnim: a  ChoiceIdleReset: a                    scene settings
//   Header: Left|Right name words...                                     ends a dialogue event
//   Portrait: Left|Right [_XL_] character [value words...]               a portrait event
//
// A bad line is reported through the developer log with its line number (lines count from 1,
// blank and comment lines included) and reading goes on; nothing stops a read. Voices named by
// the lines are loaded through the caller's loader while the events are stored, each file once
// per read however many lines name it. Scripts come from loose files too, so a read holds at
// most kMaxEvents events, kMaxPictures portrait and shot names and kMaxVoices voice files; what
// passes a cap is reported and left out. Main thread.

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/views/StoryEvents.h"

struct line_by_line_reader;

// What one read produced.
struct StoryScript {
    std::list<StoryEvent> events;
    // Portrait textures to create, in registration order: slot k is the k-th entry.
    std::list<StoryAssetInfo> portraitLoads;
    std::string sceneName, viewName, animName, resetAnim, choiceIdleAnim, choiceIdleReset,
        musicName;
    bool releaseScene = false;
    bool gameOverScreen = false;
    int portraitMax = 0;
    int cutsceneMax = 0;
    // Every problem reported while reading, as "<file>:<line>: <message>", in file order.
    std::vector<std::string> problems;
};

class StoryScriptReader final {
public:
    static constexpr size_t kMaxEvents = 20000;
    static constexpr size_t kMaxPictures = 512;
    static constexpr size_t kMaxVoices = 1024;
    // Problems past this many are counted, not kept or logged one by one.
    static constexpr size_t kMaxProblems = 200;

    // Loads one voice file (a game path); its size in bytes and its story sound number in
    // *sound, or 0 when it could not be loaded.
    using VoiceLoader = std::function<int(const std::string& path, int* sound)>;

    // `language` is the voice language code "EN" or "JP".
    StoryScriptReader(std::string language, VoiceLoader loadVoice);

    // Reads the whole script into *script (appending to its events); a null reader (missing file)
    // is reported and reads as an empty script. `fileName` names the script in the problems. The
    // scene defaults apply when no "Scene:" was given.
    void Read(const std::shared_ptr<line_by_line_reader>& reader, const std::string& fileName,
              StoryScript* script);

    // The voice language and the pause after a voice before automatic advance: Japanese when
    // its voices exist and the non-Japanese option is absent or "Japanese".
    static std::string VoiceLanguage(bool japaneseVoicesExist, const std::string* nonJpOption);
    static float VoiceEndPause(const std::string& language);
    // Seconds of a story voice file of that many bytes.
    static double VoiceSeconds(int bytes);
    // The game path of a portrait texture.
    static std::string PortraitPath(const std::string& folder, const std::string& file);

private:
    void HandleLine(const char* line, StoryScript* script);
    // Logs a problem of the current line and keeps it in the script's list.
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Store(StoryScript* script);
    void LoadVoices(StoryDialogueLine* line);
    bool LoadOne(StoryDialogueLine* line, std::string* path, int32_t* sound, bool first);
    std::string VoicePath(const std::string& name) const;
    // The shared name table of shots and portraits: its slot for `name`, registering it with
    // *counter on first sight; *added tells whether it was new. -1 when the table is full.
    int Slot(const std::string& name, int* counter, bool* added);

    std::string mFile;
    int mLine = 0;
    StoryScript* mOut = nullptr;
    std::string mLanguage;
    std::string mLower;
    VoiceLoader mLoadVoice;
    StoryEvent mEvent;
    float mPendingSpeed = 0.0f;
    bool mCinematic = false;
    bool mLegacy = false;
    std::unordered_map<std::string, int> mNames;
    // Voice files loaded this read: path -> bytes and story sound (0 bytes: not loadable).
    std::unordered_map<std::string, std::pair<int, int32_t>> mVoices;
    size_t mProblems = 0;
    bool mEventsCapped = false;
};
