/*
 * Parses a cutscene script line by line into a StoryScript. Read resets the per-script state and
 * feeds HandleLine, which gathers fields in mEvent until a line gives the event a type; Store then
 * loads its voices, appends a copy and clears mEvent. Lines such as "ShotTex:" and "Text:" set no
 * type, so their data waits for the next line that does. Bad lines are reported and reading goes
 * on, while caps limit events, pictures, voice files and kept problems.
 */
#include "ui/views/StoryScriptReader.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platformd/log/RefusalLog.h"
#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"
#include "system/StringUtil.h"
#include "system/ZOutput.h"

namespace {

constexpr const char* kVoiceRoot = "temp/story_VO/lang_";
constexpr const char* kPortraitRoot = "temp/story_export_art/Textures/Cutscenes2013/";

// The line kinds in matching order: the first key the first token begins with wins.
enum class Kind {
    kAnim,
    kAnimSpeed,
    kScene,
    kView,
    kMusic,
    kReleaseScene,
    kGameOver,
    kMsg,
    kText,
    kVoice,
    kShotTex,
    kResetAnim,
    kChoiceIdleAnim,
    kChoiceIdleReset,
    kHeader,
    kPortrait,
    kNone,
};

// Each key includes its colon, so "Anim:" cannot match an "AnimSpeed:" line. Only the start of the
// token is compared, and the values are read from the tokens after it.
const std::pair<const char*, Kind> kKinds[] = {
    {"Anim:", Kind::kAnim},
    {"AnimSpeed:", Kind::kAnimSpeed},
    {"Scene:", Kind::kScene},
    {"View:", Kind::kView},
    {"Music:", Kind::kMusic},
    {"ReleaseScene:", Kind::kReleaseScene},
    {"GameOverScreen:", Kind::kGameOver},
    {"Msg:", Kind::kMsg},
    {"Text:", Kind::kText},
    {"Voice:", Kind::kVoice},
    {"ShotTex:", Kind::kShotTex},
    {"ResetAnim:", Kind::kResetAnim},
    {"ChoiceIdleAnim:", Kind::kChoiceIdleAnim},
    {"ChoiceIdleReset:", Kind::kChoiceIdleReset},
    {"Header:", Kind::kHeader},
    {"Portrait:", Kind::kPortrait},
};

Kind KindOf(const std::string& token) {
    for (const auto& entry : kKinds) {
        if (has_prefix(token.c_str(), entry.first)) {
            return entry.second;
        }
    }
    return Kind::kNone;
}

bool Begins(const std::string& text, const char* prefix) {
    return has_prefix(text.c_str(), prefix);
}

// Text that does not start with a number gives 0, which the persistent slot check then reports as
// out of range.
int ToInt(const std::string& text) {
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

std::string WithoutTrailingComma(std::string text) {
    if (!text.empty() && text.back() == ',') {
        text.pop_back();
    }
    return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The tokens of one line; a token beyond the last is "".
class Tokens final {
public:
    explicit Tokens(const char* line) {
        StringTokenizer tokenizer(line, nullptr);
        while (tokenizer.HasMoreTokens()) {
            mTokens.emplace_back(tokenizer.NextToken());
        }
    }
    bool Empty() const { return mTokens.empty(); }
    size_t Count() const { return mTokens.size(); }
    // Lets HandleLine read optional fields without checking the count: a missing one arrives as an
    // empty string.
    const std::string& operator[](size_t i) const { return i < mTokens.size() ? mTokens[i] : kNo; }
    // Tokens from `first` on, joined with one blank.
    std::string JoinFrom(size_t first) const {
        std::string text;
        for (size_t i = first; i < mTokens.size(); ++i) {
            text += (i == first ? "" : " ") + mTokens[i];
        }
        return text;
    }

private:
    static const std::string kNo;
    std::vector<std::string> mTokens;
};
const std::string Tokens::kNo;

}  // namespace

StoryScriptReader::StoryScriptReader(std::string language, VoiceLoader loadVoice)
    : mLanguage(std::move(language)), mLoadVoice(std::move(loadVoice)) {
    // The lower-case copy names the voice folder, while file names use the language as given. The
    // cast is needed because tolower is undefined for negative char values.
    for (char c : mLanguage) {
        mLower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
}

// "JP" needs both Japanese voices and an option that is either absent or "Japanese"; any other
// case gives "EN".
std::string StoryScriptReader::VoiceLanguage(bool japaneseVoicesExist,
                                             const std::string* nonJpOption) {
    return japaneseVoicesExist && (nonJpOption == nullptr || *nonJpOption == "Japanese") ? "JP"
                                                                                         : "EN";
}

float StoryScriptReader::VoiceEndPause(const std::string& language) {
    return language == "JP" ? 0.85f : 0.66f;
}

// Scales the size linearly, with 739136 bytes counting as 30.6 seconds: 369568 bytes give 15.3.
double StoryScriptReader::VoiceSeconds(int bytes) {
    return bytes * 30.6 / 739136.0;
}

std::string StoryScriptReader::PortraitPath(const std::string& folder, const std::string& file) {
    if (folder == kStoryBaseFolder) {
        return kPortraitRoot + file + ".dds";
    }
    return kPortraitRoot + folder + "/" + file + ".dds";
}

// For the language "EN", the name "INTRO_EN" becomes "temp/story_VO/lang_en/INTRO_EN.wav".
std::string StoryScriptReader::VoicePath(const std::string& name) const {
    return kVoiceRoot + mLower + "/" + name + ".wav";
}

// Returns the number already given to a name, or raises the caller's counter and hands out the new
// value. Portraits and shots count separately but share mNames, so kMaxPictures limits both
// together. A name refused at the limit gets -1 and is not remembered, so each later use is
// reported again.
int StoryScriptReader::Slot(const std::string& name, int* counter, bool* added) {
    *added = false;
    const auto found = mNames.find(name);
    if (found != mNames.end()) {
        return found->second;
    }
    if (mNames.size() >= kMaxPictures) {
        Report("More than %d portraits and shots: %s is left out\n", static_cast<int>(kMaxPictures),
               name.c_str());
        return -1;
    }
    ++*counter;
    mNames.emplace(name, *counter);
    *added = true;
    return *counter;
}

void StoryScriptReader::Report(const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // Counting goes on past the limit so that Read can print how many problems were held back.
    if (++mProblems > kMaxProblems) {
        return;
    }
    const std::string problem = mFile + ":" + std::to_string(mLine) + ": " + message;
    // The text goes in as an argument, not as the format, because it can quote script text that
    // contains a percent sign.
    theRefusalLog.Note("a cutscene script line that cannot be used", "%s", problem.c_str());
    if (mOut != nullptr) {
        std::string kept = problem;
        while (!kept.empty() && kept.back() == '\n') {
            kept.pop_back();
        }
        mOut->problems.push_back(kept);
    }
}

void StoryScriptReader::Read(const std::shared_ptr<line_by_line_reader>& reader,
                             const std::string& fileName, StoryScript* script) {
    // Every per-script field is reset, so one reader can be used for several scripts. The script
    // passed in is not cleared: events and problems are appended to it.
    mFile = fileName;
    mLine = 0;
    mOut = script;
    mEvent.Reset();
    // Before the first "AnimSpeed:" line this is 0, which equals an event's default; afterwards -1
    // marks that no speed is waiting.
    mPendingSpeed = 0.0f;
    mCinematic = false;
    mLegacy = false;
    mNames.clear();
    mVoices.clear();
    mProblems = 0;
    mEventsCapped = false;
    if (reader == nullptr) {
        Report("NULL FILE TRIED TO LOAD IN CUTSCENE HANDLER. WHY?\n");
    } else {
        while (const char* line = read_line(reader)) {
            ++mLine;
            HandleLine(line, script);
        }
    }
    // A "Text:" line never closed by its "Header:" is dropped with the read.
    mEvent.Reset();
    mNames.clear();
    mVoices.clear();
    if (mProblems > kMaxProblems) {
        ZOutputFunc("%s: %d more problems not reported\n", mFile.c_str(),
                    static_cast<int>(mProblems - kMaxProblems));
    }
    // From here on Report can no longer append to the caller's script.
    mOut = nullptr;
    // Without a scene name the script gets this whole default set, replacing any view, animation
    // or music names it gave. Events already read are kept.
    if (script->sceneName.empty()) {
        script->sceneName = "CutsceneTest1";
        script->viewName = "Cutscene1";
        script->animName = "CutsceneAnim2";
        script->resetAnim = "CutsceneReset";
        script->choiceIdleAnim = "CutsceneIdle";
        script->choiceIdleReset = "CutSceneIdleReset";
        script->musicName.clear();
        script->releaseScene = false;
    }
}

void StoryScriptReader::HandleLine(const char* line, StoryScript* script) {
    const int lineNumber = mLine;
    const Tokens tokens(line);
    if (tokens.Empty()) {
        return;
    }
    // A reference to the member, not a copy: what one line writes is still there for the next
    // until Store or Reset clears it.
    StoryEvent& event = mEvent;
    StoryDialogueLine& dialogue = event.mDialogue;
    switch (KindOf(tokens[0])) {
        case Kind::kAnim: {
            const std::string& a = tokens[1];
            // The legacy form leaves before the speed code, so a waiting speed stays for the next
            // animation or portrait. mLegacy holds until the end of the script.
            if (Begins(a, "_LEGACY")) {
                mLegacy = true;
                script->animName = tokens[2];
                event.mName = tokens[2];
                event.mType = ANIM_LEGACY;
                break;
            }
            std::string name = a;
            int slot = 0;
            // "Anim: _PERSIST 2 Wave" plays Wave into slot 2, and "Anim: _PERSIST _END 2 Wave"
            // stores -2 to end it. An index outside 1 to 5 is reported, but the event is still
            // stored.
            if (Begins(a, "_PERSIST")) {
                int n = 0;
                if (Begins(tokens[2], "_END")) {
                    n = ToInt(tokens[3]);
                    name = tokens[4];
                    slot = -n;
                } else {
                    n = ToInt(tokens[2]);
                    name = tokens[3];
                    slot = n;
                }
                if (n < 1 || n > 5) {
                    Report("Invalid persistent animation index! (must be 1-5, value was %d)\n", n);
                }
            }
            script->animName = name;
            event.mName = name;
            event.mType = ANIM_EVENT;
            // A speed serves one event: after "AnimSpeed: 2", the next "Anim:" gets 2 and the one
            // after it keeps 0.
            if (mPendingSpeed != -1.0f) {
                event.mAnimSpeed = mPendingSpeed;
            }
            if (slot != 0) {
                event.mPersistSlot = slot;
            }
            mPendingSpeed = -1.0f;
            break;
        }
        case Kind::kAnimSpeed:
            mPendingSpeed = std::strtof(tokens[1].c_str(), nullptr);
            break;
        case Kind::kScene:
            script->sceneName = tokens[1];
            break;
        case Kind::kView:
            script->viewName = tokens[1];
            break;
        case Kind::kMusic:
            script->musicName = tokens[1];
            break;
        case Kind::kReleaseScene:
            script->releaseScene = true;
            break;
        case Kind::kGameOver:
            script->gameOverScreen = true;
            break;
        case Kind::kResetAnim:
            script->resetAnim = tokens[1];
            break;
        case Kind::kChoiceIdleAnim:
            script->choiceIdleAnim = tokens[1];
            break;
        case Kind::kChoiceIdleReset:
            script->choiceIdleReset = tokens[1];
            break;
        case Kind::kMsg: {
            const std::string& t = tokens[1];
            event.mName = t;
            if (Begins(t, "DIALOGUE_")) {
                event.mType = MSG_DIALOGUE;
                // Besides being stored as messages, these two switch how later "Text:" and
                // "Voice:" lines treat their files: three parts or one.
                if (Begins(t, "DIALOGUE_CINE_ON")) {
                    mCinematic = true;
                } else if (Begins(t, "DIALOGUE_CINE_OFF")) {
                    mCinematic = false;
                }
            } else if (Begins(t, "MUSIC")) {
                event.mType = MSG_MUSIC;
            } else if (Begins(t, "P_END")) {
                if (mLegacy) {
                    Report(
                        "Message on line %d - invalid format('Msg: P_END' is not allowed in "
                        "ANIM_LEGACY mode)\n",
                        lineNumber);
                }
                event.mType = MSG_P_END;
                event.mPersistSlot = ToInt(tokens[2]);
            } else {
                // The type stays NULL_TYPE, so the line adds no event of its own.
                Report(
                    "Message on line %d - invalid format(must be a DIALOGUE_ON/OFF/CLEAR, MUSIC_, "
                    "or P_END line)\n",
                    lineNumber);
            }
            break;
        }
        case Kind::kText: {
            const bool raw = tokens[1] == "_RAW_";
            const size_t first = raw ? 2 : 1;
            dialogue.mVoiced = raw ? 0 : 1;
            dialogue.mText = tokens.JoinFrom(first);
            if (!raw) {
                // The key is the text without its blanks: "Text: INTRO 01" in "EN" gives the file
                // name "INTRO01_EN", or "INTRO01_1_EN" to "INTRO01_3_EN" in cinematic mode.
                std::string key;
                for (size_t i = first; i < tokens.Count(); ++i) {
                    key += tokens[i];
                }
                if (mCinematic) {
                    dialogue.mVoiceFile1 = VoicePath(key + "_1_" + mLanguage);
                    dialogue.mVoiceFile2 = VoicePath(key + "_2_" + mLanguage);
                    dialogue.mVoiceFile3 = VoicePath(key + "_3_" + mLanguage);
                } else {
                    dialogue.mVoiceFile1 = VoicePath(key + "_" + mLanguage);
                }
            }
            break;
        }
        case Kind::kVoice: {
            if (tokens.Count() < 2) {
                Report("Voice on line %d has no specified files\n", lineNumber);
            }
            // The first file names its language folder itself.
            dialogue.mVoiceFile1 = kVoiceRoot + WithoutTrailingComma(tokens[1]) + ".wav";
            if (tokens.Count() > 2) {
                if (!mCinematic) {
                    Report(
                        "Voice: line %d is invalid, multiple files denoted when Cine-frames are "
                        "off\n",
                        lineNumber);
                }
                dialogue.mVoiceFile2 = VoicePath(WithoutTrailingComma(tokens[2]));
            } else {
                // Drops the part names that a cinematic "Text:" line derived, so only the files
                // listed here are loaded.
                dialogue.mVoiceFile2.clear();
                dialogue.mVoiceSound2 = -1;
            }
            if (tokens.Count() > 3) {
                if (EndsWith(tokens[3], ",")) {
                    Report(
                        "Voice: line %d is invalid, comma detected on 3rd entry(3 entries is "
                        "max)\n",
                        lineNumber);
                }
                dialogue.mVoiceFile3 = VoicePath(tokens[3]);
            } else {
                dialogue.mVoiceFile3.clear();
                dialogue.mVoiceSound3 = -1;
            }
            break;
        }
        case Kind::kShotTex: {
            bool added = false;
            StoryAssetInfoLite swap;
            swap.mControlName = tokens[1];
            swap.mFolder = tokens[2];
            swap.mFileName = tokens[3];
            // The slot goes by control name, so later pictures for the same control reuse it. A
            // swap refused a slot is left out of the event.
            swap.mTextureSlot = Slot(tokens[1], &script->cutsceneMax, &added);
            if (swap.mTextureSlot >= 0) {
                event.mAssets.push_back(swap);
            }
            break;
        }
        case Kind::kHeader: {
            if (dialogue.mText.empty()) {
                Report("Header on line %d doesn't follow a Text line\n", lineNumber);
            }
            const std::string& side = tokens[1];
            const std::string name = tokens.JoinFrom(2);
            if (Begins(side, "Left")) {
                dialogue.mLeftHeader = name;
                dialogue.mRightHeader = kStoryNoHeader;
            } else if (Begins(side, "Right")) {
                dialogue.mLeftHeader = kStoryNoHeader;
                dialogue.mRightHeader = name;
            } else {
                Report(
                    "Bad Header Data on Line %d: Specified %s. Valid inputs are \"Left\" and "
                    "\"Right\"\n",
                    lineNumber, side.c_str());
            }
            // Set even after a report above, so the event is closed and stored here and cannot
            // leak into the next lines.
            event.mType = DIALOGUE_EVENT;
            break;
        }
        case Kind::kPortrait: {
            const std::string& side = tokens[1];
            // "Portrait: Left _XL_ Hero Hero Smile" has its character at token 3, giving the
            // folder "Hero" and the file "Hero Smile". Without "_XL_" everything moves up one
            // token.
            size_t next = 2;
            if (tokens[2] == "_XL_") {
                event.mPortraits.mExtraLarge = 1;
                next = 3;
            }
            const std::string character = tokens[next];
            const std::string value = character == "_EMPTY" ? "_EMPTY" : tokens.JoinFrom(next + 1);
            const char* control = nullptr;
            if (Begins(side, "Left")) {
                event.mPortraits.mLeftPortrait = value;
                control = "Character_Left";
            } else if (Begins(side, "Right")) {
                event.mPortraits.mRightPortrait = value;
                control = "Character_Right";
            } else {
                Report(
                    "Bad Portrait Data on Line %d: Specified %s. Valid inputs are \"Left\" and "
                    "\"Right\"\n",
                    lineNumber, side.c_str());
            }
            event.mType = PORTRAIT_EVENT;
            // "_EMPTY" is kept as the portrait's value but needs neither a texture nor a slot.
            if (control != nullptr && !value.empty() && value != "_EMPTY") {
                bool added = false;
                const int slot = Slot(value, &script->portraitMax, &added);
                // Only the first use of a file queues a load; later uses share its slot. The swap
                // therefore carries the slot number and no folder or file name.
                if (added) {
                    StoryAssetInfo load;
                    load.mControlName = control;
                    load.mFolder = character;
                    load.mFileName = value;
                    load.mPreload = 1;
                    script->portraitLoads.push_back(load);
                }
                if (slot >= 0) {
                    StoryAssetInfoLite swap;
                    swap.mControlName = control;
                    swap.mExtraLarge = event.mPortraits.mExtraLarge;
                    swap.mTextureSlot = slot;
                    event.mAssets.push_back(swap);
                }
            }
            if (mPendingSpeed != -1.0f) {
                event.mAnimSpeed = mPendingSpeed;
            }
            mPendingSpeed = -1.0f;
            break;
        }
        case Kind::kNone:
            break;
    }

    // The type decides what becomes of mEvent after every non-empty line. With no type yet,
    // waiting pictures or text keep it alive; otherwise it is cleared, which also removes the name
    // left by an unknown message.
    switch (event.mType) {
        case NULL_TYPE:
            // Voice files of a "Voice:" line before any text go with the line.
            if (event.mAssets.empty() && dialogue.mText.empty()) {
                event.Reset();
            }
            break;
        case DIALOGUE_EVENT:
            Store(script);
            break;
        default:
            // Any other typed line stores its event at once. Text still waiting for a header is
            // reported and goes along inside that event.
            if (!dialogue.mText.empty()) {
                Report(
                    "Incorrect syntax by Line %d: Dialogue line '%s' specified without Header "
                    "information.\n",
                    lineNumber, dialogue.mText.c_str());
            }
            Store(script);
            break;
    }
}

// The limit is checked before the voices are loaded, so a dropped event loads nothing. Loading
// comes before the append because the script receives a copy, which must already hold the sound
// indices.
void StoryScriptReader::Store(StoryScript* script) {
    if (script->events.size() >= kMaxEvents) {
        // Lines after the limit are still parsed, so this keeps the report to one per script.
        if (!mEventsCapped) {
            Report("More than %d events: the rest of the script is left out\n",
                   static_cast<int>(kMaxEvents));
        }
        mEventsCapped = true;
        mEvent.Reset();
        return;
    }
    if (!mEvent.mDialogue.mVoiceFile1.empty()) {
        LoadVoices(&mEvent.mDialogue);
    }
    script->events.push_back(mEvent);
    mEvent.Reset();
}

// Loads one voice file, or takes it from mVoices, and writes its sound index. Zero bytes means
// failure: the path is emptied and the sound set to -1, changing the line itself because both
// pointers lead into it.
bool StoryScriptReader::LoadOne(StoryDialogueLine* line, std::string* path, int32_t* sound,
                                bool first) {
    int index = -1;
    int bytes = 0;
    const auto known = mVoices.find(*path);
    if (known != mVoices.end()) {
        bytes = known->second.first;
        index = known->second.second;
    } else if (mVoices.size() >= kMaxVoices) {
        Report("More than %d voice files: %s is left out\n", static_cast<int>(kMaxVoices),
               path->c_str());
    } else {
        bytes = mLoadVoice ? mLoadVoice(*path, &index) : 0;
        // Failures are remembered too, with 0 bytes, so a missing file is requested from the
        // loader once per script but reported on each use.
        mVoices.emplace(*path, std::make_pair(bytes, static_cast<int32_t>(index)));
    }
    if (bytes == 0) {
        Report("(CS2013)(Voices) - VO for Dialogue line %s not found. Path: %s\n",
               line->mText.c_str(), path->c_str());
        path->clear();
        *sound = -1;
        return false;
    }
    *sound = index;
    // Only the first file sets the duration; LoadVoices clears it again for the three-part form.
    if (first) {
        line->mVoiceSeconds = VoiceSeconds(bytes);
        ZOutputFunc("(CS2013)(GetVOTime) - File loaded is REALLY %g seconds long.\n",
                    line->mVoiceSeconds);
    }
    return true;
}

void StoryScriptReader::LoadVoices(StoryDialogueLine* line) {
    const std::string threePartTail = "_1_" + mLanguage + ".wav";
    // Tested before loading, because a failed LoadOne empties the path this check reads.
    const bool threePart = EndsWith(line->mVoiceFile1, threePartTail);
    if (!LoadOne(line, &line->mVoiceFile1, &line->mVoiceSound1, true)) {
        if (!threePart) {
            return;
        }
        // No three-part voice: the line falls back to its single file.
        line->mVoiceFile2.clear();
        line->mVoiceFile3.clear();
        line->mVoiceSound2 = -1;
        line->mVoiceSound3 = -1;
        // The failed load emptied the path; rebuild it from the text's key.
        std::string key;
        // HandleLine joined the text with single blanks, so removing them gives back the key it
        // built: "INTRO 01" becomes "INTRO01", and "INTRO01_EN" is tried in place of
        // "INTRO01_1_EN".
        for (char c : line->mText) {
            if (c != ' ') {
                key += c;
            }
        }
        line->mVoiceFile1 = VoicePath(key + "_" + mLanguage);
        // The result is not needed: if this file is missing too, LoadOne has emptied the path and
        // the line stays without a voice.
        LoadOne(line, &line->mVoiceFile1, &line->mVoiceSound1, true);
        return;
    }
    if (threePart) {
        // The value just set covers part one alone, so it must not pass for the length of the
        // whole line.
        line->mVoiceSeconds = 0.0;
    }
    // The parts load in order, and the third is tried only when the second has loaded.
    if (!line->mVoiceFile2.empty() &&
        LoadOne(line, &line->mVoiceFile2, &line->mVoiceSound2, false) &&
        !line->mVoiceFile3.empty()) {
        LoadOne(line, &line->mVoiceFile3, &line->mVoiceSound3, false);
    }
}
