/*
 * Runs a typing game inside the fight: Update follows the super flash, picks a word when one
 * starts and scores it when it ends, while Type feeds the frame's key to the word. `mTickPeriod`
 * above zero means the timer runs; `mPhaseActive` lasts longer, until the flash ends, so a
 * finished word is not replaced during the same flash. The per-side flags `mWordCompleted` and
 * `mNoWrongKey` outlive the phase, because GetDamageMultFor reads them when the super's hits land.
 * Render only reads this state and sends a fresh HUD record. Init should come before the first
 * fight, as it loads the list.
 */
#include "include_Z/Modes/TypingOfTheVants.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include <boost/shared_ptr.hpp>

#include "morvane/binary_reader.h"
#include "morvane/input_file.h"
#include "render/DebugDraw.h"
#include "system/SceneEnums.h"
#include "system/ShellDataHooks.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

constexpr float kMeterPerFrame = 1.0f / 3.0f;

class NotStarted final : public TypingOfTheVants::SceneQueries {};
class NoFight final : public TypingOfTheVants::FightHooks {};

// Get hands out references to these when nothing is installed, so they live at file scope; they
// add nothing to the base classes' defaults.
NotStarted gNotStarted;
NoFight gNoFight;

// The word list's own generator; its clock seed makes each run's order differ.
ZRNG& DictionaryGenerator() {
    static ZRNG generator;
    return generator;
}

// The cast matters: toupper is undefined for negative values, which a plain char from the word
// list can have.
char Upper(int c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// A typed key matches the word's character ignoring case; '1' and '!' stand for each other, and
// so do '/' and '?'.
bool KeyMatches(int typed, char wanted) {
    const char t = Upper(typed);
    const char w = Upper(wanted);
    return t == w || (t == '!' && w == '1') || (t == '1' && w == '!') || (t == '/' && w == '?') ||
           (t == '?' && w == '/');
}

bool IsSkippedPunctuation(char c) {
    return c == '?' || c == '!' || c == '\'' || c == ',' || c == '-' || c == '.';
}

// The word list file's text; empty when there is none. A list is a few kilobytes: anything past
// the cap is not read.
std::string ReadWordListFile() {
    constexpr uint64_t kMaxBytes = 1u << 20;
    boost::shared_ptr<mv::input_file> file =
        ShellDataHooks::Get().BindFile(TypingOfTheVants::kWordListPath);
    if (!file) {
        return std::string();
    }
    boost::shared_ptr<mv::binary_reader> reader = file->open_read(0);
    if (!reader) {
        return std::string();
    }
    uint64_t remaining = std::min(file->size(), kMaxBytes);
    std::string text;
    char buffer[4096];
    while (remaining > 0) {
        // A read may return less than asked, so the loop goes on until the count is used up or a
        // read gives nothing. A 10000-byte file is asked for as 4096, 4096 and 1808 bytes when
        // each read is full.
        const size_t n =
            reader->read(buffer, static_cast<size_t>(std::min<uint64_t>(remaining, sizeof buffer)));
        if (n == 0) {
            break;
        }
        text.append(buffer, n);
        remaining -= n;
    }
    return text;
}

}  // namespace

TypingOfTheVants::SceneQueries& TypingOfTheVants::SceneQueries::Get() {
    return Seam<SceneQueries>::Get(gNotStarted);
}

TypingOfTheVants::FightHooks& TypingOfTheVants::FightHooks::Get() {
    return Seam<FightHooks>::Get(gNoFight);
}

TypingOfTheVants* TypingOfTheVants::GetInstance() {
    // Holds no resource, so its destruction at exit changes nothing a late caller could see.
    static TypingOfTheVants instance;
    return &instance;
}

void TypingOfTheVants::Init() {
    if (mInitialised) {
        return;
    }
    mInitialised = true;
    SetWordListText(ReadWordListFile());
    mAlternateMusic = false;
    mSkipSpaces = true;
    mSkipPunctuation = false;
    mSpaceJustSkipped = false;
    mPreviousWord.clear();
    mWordBefore.clear();
    Restart();
}

void TypingOfTheVants::SetWordListText(const std::string& text) {
    mWords.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        StringTokenizer tokens(line.c_str(), nullptr);
        std::string entry;
        while (tokens.HasMoreTokens()) {
            if (!entry.empty()) {
                entry += ' ';
            }
            entry += tokens.NextToken();
        }
        if (!entry.empty()) {
            ZOutputFunc("TotV:  Added word %s\n", entry.c_str());
            mWords.push_back(entry);
        }
    }
    // Added even when the text is empty or the file was absent, so the list has at least one entry
    // for Update to pick.
    mWords.push_back(kBuiltInWord);
    Shuffle();
    mNextWord = 0;
}

void TypingOfTheVants::Shuffle() {
    // Fisher-Yates from the end: each step swaps the last open place with one drawn from 0 to i-1,
    // itself included. Lists of zero or one entry skip the loop.
    for (size_t i = mWords.size(); i > 1; --i) {
        std::swap(mWords[i - 1], mWords[static_cast<size_t>(DictionaryRNG(static_cast<int>(i)))]);
    }
}

int TypingOfTheVants::DictionaryRNG(int n) {
    if (n <= 0) {
        return 0;
    }
    return DictionaryGenerator().IRange(0, 2147483647) % n;
}

void TypingOfTheVants::RestartDictionary() {
    Shuffle();
    mNextWord = 0;
}

void TypingOfTheVants::DeInit() {
    mWords.clear();
    mNextWord = 0;
}

// Reports one key a frame; when several are pressed the last one tested wins, so digits beat
// letters and the characters in `kOthers` beat both. Key 49 is '1' in the digit loop and then
// becomes '!', which is why KeyMatches treats the two as equal. Key 191 likewise gives '?', which
// also matches '/'.
void TypingOfTheVants::GetCharsTyped(int& typed, int& second) const {
    second = -1;
    const SceneQueries& queries = SceneQueries::Get();
    const auto pressed = [&queries](int key) { return queries.WasRawKeyPressed(key); };
    typed = 0;
    for (int key = 'A'; key <= 'Z'; ++key) {
        if (pressed(key)) {
            typed = key;
        }
    }
    for (int key = '0'; key <= '9'; ++key) {
        if (pressed(key)) {
            typed = key;
        }
    }
    const struct {
        int key;
        char character;
    } kOthers[] = {{32, ' '},   {190, '.'}, {188, ','}, {189, '-'},
                   {222, '\''}, {49, '!'},  {191, '?'}};
    for (const auto& k : kOthers) {
        if (pressed(k.key)) {
            typed = k.character;
        }
    }
}

// Both codes follow the same keys, each with its own position, and a completed code is skipped
// from then on. The sound tells how far the typist is: characters 1 to 5 play "WhiffedHit", later
// ones "LightHit" and the last "HeavyHit". For the 14 characters of the first code, "LightHit"
// therefore covers 6 to 13.
bool TypingOfTheVants::UpdateActivationCode() {
    int typed = 0;
    int second = 0;
    GetCharsTyped(typed, second);
    if (typed <= 0) {
        return false;
    }
    bool advanced = false;
    const char* const codes[2] = {kFirstCode, kSecondCode};
    for (size_t i = 0; i < 2; ++i) {
        const std::string code = codes[i];
        int& position = mCodePositions[i];
        if (position >= static_cast<int>(code.size())) {
            continue;
        }
        if (Upper(typed) == Upper(code[static_cast<size_t>(position)])) {
            ++position;
            advanced = true;
            const bool complete = position == static_cast<int>(code.size());
            FightHooks::Get().PlayAnnouncer(complete        ? "HeavyHit"
                                            : position <= 5 ? "WhiffedHit"
                                                            : "LightHit");
            if (complete && i == 0) {
                SceneQueries::Get().SwitchOn();
            } else if (complete && i == 1) {
                mAlternateMusic = true;
            }
        } else if (!SceneQueries::Get().IsSwitchOn()) {
            position = 0;
        }
    }
    return advanced;
}

bool TypingOfTheVants::IsEnabled() const {
    const SceneQueries& q = SceneQueries::Get();
    return q.IsSwitchOn() && q.HasScene() && !q.IsOnlineMatch() && !q.HasTrainingOptions() &&
           q.GetSceneState() == SceneEnums::SCENE_FIGHT &&
           q.GetMatchState() == SceneEnums::MATCH_STATE_FIGHT && !q.IsPaused();
}

bool TypingOfTheVants::IsEnteringAWord() const {
    return IsEnabled() && mCurrentWord != nullptr && mTickPeriod > 0;
}

int TypingOfTheVants::TimeLimitFor(const std::string& word) {
    int limit = 75;
    for (size_t i = 3; i < word.size(); ++i) {
        if (word[i] == ' ') {
            continue;
        }
        limit += i <= 5 ? 22 : i <= 13 ? 14 : 19;
    }
    return limit;
}

// A null word clears the word and its timer but leaves the phase flag and the side's results
// alone. A real word resets the results of its owner's side only; the other side keeps those of
// its last word.
void TypingOfTheVants::StartWord(const std::string* word, int playerNum) {
    if (word == nullptr) {
        mCurrentWord = nullptr;
        mTickPeriod = 0;
        return;
    }
    mCurrentWordText = *word;
    mCurrentWord = &mCurrentWordText;
    mTickPeriod = kRunningTickPeriod;
    mTickCounter = 0;
    mTypedCount = 0;
    mSpaceJustSkipped = false;
    mTimeLimit = TimeLimitFor(mCurrentWordText);
    // Must be set before the flags below, because OwnerSide derives the index from it.
    mOwnerPlayerNum = playerNum;
    mPhaseActive = true;
    mWordCompleted[static_cast<size_t>(OwnerSide())] = false;
    mNoWrongKey[static_cast<size_t>(OwnerSide())] = true;
    FightHooks::Get().CopyWordToClipboard(mCurrentWordText);
    ZOutputFunc("TotV:  Word picked: \"%s\"\n", mCurrentWordText.c_str());
}

void TypingOfTheVants::StopWordTimer() {
    mTickPeriod = 0;
    mTimeLimit = 0;
}

void TypingOfTheVants::Restart() {
    mCurrentWord = nullptr;
    mCurrentWordText.clear();
    mPreviousWord.clear();
    mWordBefore.clear();
    mTypedCount = 0;
    mActiveFrames = 0;
    mTickPeriod = 0;
    mTickCounter = 0;
    mTimeLimit = 0;
    mOwner = -1;
    mOwnerPlayerNum = 1;
    mPhaseActive = false;
    mWordCompleted = {};
    mNoWrongKey = {};
    mHud = HudRecord();
}

void TypingOfTheVants::EndWordPhase() {
    const size_t side = static_cast<size_t>(OwnerSide());
    if (WordFinished()) {
        ZOutputFunc("Congratulations!\n");
        mWordCompleted[side] = true;
        FightHooks::Get().RaisePointCheckFrames(mOwnerPlayerNum == 1 ? 3 : 0,
                                                mNoWrongKey[side] ? 0.8f : 0.5f);
    } else {
        mWordCompleted[side] = false;
        mNoWrongKey[side] = false;
    }
    if (mCurrentWord != nullptr) {
        mWordBefore = mPreviousWord;
        mPreviousWord = mCurrentWordText;
    }
    mPhaseActive = false;
}

void TypingOfTheVants::Update(bool& advance) {
    if (!IsEnabled()) {
        return;
    }
    ++mActiveFrames;
    // Without a fight's side a word started by hand keeps its pace: no flash starts or ends it.
    if (FightHooks::IsInstalled()) {
        FightHooks& fight = FightHooks::Get();
        const FightHooks::Flash flash = fight.GetSuperFlash();
        const bool running = flash.exists && flash.superFlash != 0.0f;
        const bool ending =
            running && (flash.snappingOut || flash.superFlash == -4.0f || flash.superFlash == 4.0f);
        // Meter builds only outside flashes and super shadows. A point in hitstun turns the amount
        // to 0 for both teams, since one amount is passed for all points.
        if (!running && !fight.AnySuperShadows()) {
            fight.AddPointMeter(fight.AnyPointInHitstun() ? 0.0f : kMeterPerFrame);
        }
        // The ending values count as over although the flash still exists, so the word is scored
        // on the first such frame. Later frames find `mPhaseActive` false and only clear the word
        // again.
        if (ending || !running) {
            if (mPhaseActive) {
                EndWordPhase();
            }
            mCurrentWord = nullptr;
            mTickPeriod = 0;
            mTimeLimit = 0;
            return;
        }
        // A new word comes with a new phase or when the flash passes straight to another owner.
        // The same owner's flash goes on with its word, even a finished or expired one.
        if (!mPhaseActive || flash.owner != mOwner) {
            if (mWords.empty()) {
                mWords.push_back(kBuiltInWord);
            }
            if (mNextWord < 0 || mNextWord >= static_cast<int>(mWords.size())) {
                mNextWord = 0;
            }
            // A copy, because the Shuffle below may move the entry before StartWord reads it. In a
            // list of three, the third pick uses index 2, then the index returns to 0 and the list
            // is reshuffled, so each entry is used once per pass.
            const std::string word = mWords[static_cast<size_t>(mNextWord)];
            if (++mNextWord >= static_cast<int>(mWords.size())) {
                mNextWord = 0;
                Shuffle();
            }
            StartWord(&word, flash.playerNum);
        }
        mOwner = flash.owner;
        mPhaseActive = true;
    }
    if (mTickPeriod > 0 && mCurrentWord != nullptr) {
        ++mTickCounter;
        // True on ticks 9, 18, 27 and so on, false on the eight between. Once the timer stops,
        // `advance` is left as the caller set it and the fight runs at full speed for the rest of
        // the flash.
        advance = mTickCounter % mTickPeriod == 0;
        Type();
    }
}

void TypingOfTheVants::Type() {
    const size_t side = static_cast<size_t>(OwnerSide());
    // The tick equal to the limit still accepts a key, so a limit of 75 expires on tick 76.
    // Setting the period to 0 keeps Update from calling Type again for this word, so the timeout
    // spark appears once.
    if (mTickCounter > mTimeLimit) {
        mTickPeriod = 0;
        mTimeLimit = 0;
        if (!WordFinished()) {
            FightHooks::Get().CreateTypingSpark(kSparkTimeout, 0.0f);
        }
        return;
    }
    const std::string& word = *mCurrentWord;
    const auto atCursor = [&]() { return word[static_cast<size_t>(mTypedCount)]; };
    while (!WordFinished() && ((mSkipSpaces && atCursor() == ' ') ||
                               (mSkipPunctuation && IsSkippedPunctuation(atCursor())))) {
        if (atCursor() == ' ') {
            mSpaceJustSkipped = true;
        }
        ++mTypedCount;
    }
    int typed = 0;
    int second = 0;
    GetCharsTyped(typed, second);
    if (typed <= 0) {
        return;
    }
    bool accepted = false;
    if (!WordFinished() && KeyMatches(typed, atCursor())) {
        ++mTypedCount;
        // A typist who presses the space that was skipped for them is not punished: it counts as
        // accepted without moving the cursor. The flag is cleared on acceptance, so a second space
        // is a wrong key.
        accepted = true;
    } else if (typed == ' ' && mSpaceJustSkipped) {
        accepted = true;
    }
    if (!accepted) {
        FightHooks::Get().CreateTypingSpark(kSparkWrongKey, 0.0f);
        mNoWrongKey[side] = false;
        return;
    }
    mSpaceJustSkipped = false;
    const bool finished = WordFinished();
    float strength = 1.0f;
    if (finished) {
        strength = mNoWrongKey[side] ? 4.0f : 3.0f;
        // Set here as well as in EndWordPhase, so a hit landing before the flash ends already gets
        // the finished word's factor.
        mWordCompleted[side] = true;
    }
    FightHooks::Get().CreateTypingSpark(kSparkTyped, strength);
    if (finished) {
        ZOutputFunc("TotV:  %c typed, \"%s\" finished!\n", typed, word.c_str());
        mTickPeriod = 0;
        mTimeLimit = 0;
    } else {
        ZOutputFunc("TotV:  %c typed, \"%s\" remaining.\n", typed,
                    word.substr(static_cast<size_t>(mTypedCount)).c_str());
    }
}

void TypingOfTheVants::Render() {
    if (!IsEnabled()) {
        return;
    }
    // Starts as invisible, so a frame without a word still sends a record, and that hides the
    // previous one.
    HudRecord hud;
    if (mCurrentWord != nullptr) {
        hud.visible = true;
        hud.word = *mCurrentWord;
        const size_t side = static_cast<size_t>(OwnerSide());
        if (mTickPeriod > 0) {
            DebugDraw::DrawScreenRectFromTop(0.0f, 1.0f, 0.0f, 1.0f, Color32BGRA(0, 0, 0, 128));
            // The share of time left sets both colour and width. At tick 61 of 244 it is 0.75:
            // green, with a half width of about 0.205, so the bars run from about 0.295 to 0.705
            // and shrink toward the centre.
            const float r = mTimeLimit > 0 ? 1.0f - static_cast<float>(mTickCounter) /
                                                        static_cast<float>(mTimeLimit)
                                           : 0.0f;
            Color32BGRA colour(255, 0, 0, 128);
            if (r >= 2.0f / 3.0f) {
                colour = Color32BGRA(0, 255, 0, 128);
            } else if (r >= 1.0f / 3.0f) {
                colour = Color32BGRA(255, 255, 0, 128);
            }
            const float half = 0.2734375f * std::clamp(r, 0.0f, 1.0f);
            for (const float top : {0.34722f, 0.65139f}) {
                DebugDraw::DrawScreenRectFromTop(0.5f - half, 0.5f + half, top, top + 0.03472f,
                                                 colour);
                if (mOwnerPlayerNum == 1) {
                    DebugDraw::DrawScreenRectFromTop(0.0765625f, 0.1765625f, top, top + 0.03472f,
                                                     Color32BGRA(0, 0, 255, 204));
                } else {
                    DebugDraw::DrawScreenRectFromTop(0.8234375f, 0.9234375f, top, top + 0.03472f,
                                                     Color32BGRA(255, 0, 0, 204));
                }
            }
            hud.phase = kPhaseTyping;
            for (int i = 0; i < mTypedCount && i < static_cast<int>(hud.word.size()); ++i) {
                hud.typedLetters += hud.word[static_cast<size_t>(i)] != ' ' ? 1 : 0;
            }
        } else if (!WordFinished()) {
            hud.phase = kPhaseFailed;
        } else {
            hud.phase = mNoWrongKey[side] ? kPhasePerfect : kPhaseFinishedWithMistakes;
        }
    }
    mHud = hud;
    FightHooks::Get().SendHudRecord(mHud);
}

// `factor` is written only when the result is true. Normal hits use a fixed factor; a super
// depends on the last word of the attacker's side. For a human attacker good typing strengthens
// the super: 1.5 clean, 1 with mistakes, 0.1 unfinished. Against a computer attacker it defends,
// so clean gives 0.1 and unfinished 1.5. After Restart both sides count as unfinished until a word
// is completed.
bool TypingOfTheVants::GetDamageMultFor(bool isSuper, bool computerAttacker, int attackerPlayerNum,
                                        float& factor) const {
    if (!IsEnabled()) {
        return false;
    }
    if (!isSuper) {
        factor = computerAttacker ? 0.66f : 0.33f;
        return true;
    }
    const size_t side = static_cast<size_t>(SideOf(attackerPlayerNum));
    const bool completed = mWordCompleted[side];
    const bool clean = mNoWrongKey[side];
    if (!completed) {
        factor = computerAttacker ? 1.5f : 0.1f;
    } else if (clean) {
        factor = computerAttacker ? 0.1f : 1.5f;
    } else {
        factor = 1.0f;
    }
    return true;
}
