/*
 * Turns the text of a menu file into a list of Option entries and fits that list to what the game
 * can offer. Parse reads line by line: an "Option:" line opens an entry, and the field lines after
 * it fill that entry until the next one opens. Filter then removes or adjusts entries according to
 * Offers, and Complete adds the way back and prepares the confirm entries. The steps share no
 * state apart from the caller's vector and the hasConfirm flag, which Parse raises and Complete
 * reads, so Parse has to come first.
 */
#include "ui/views/Options/OptionMenuFile.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "platformd/log/RefusalLog.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

namespace {

// Keywords an entry other than a Submenu may carry: actions, option keys, and the one submenu
// file the button configuration names this way.
const char* const kValidActions[] = {
    "ACT_INVALID",
    "ACT_NOTHING",
    "ACT_TRAININGMODE",
    "ACT_ENDGAME",
    "ACT_BACK",
    "ACT_CLOSE",
    "ACT_TESTCONFIRM",
    "ACT_AGAIN",
    "ACT_CHANGECHAR",
    "ACT_CHANGESTAGE",
    "ACT_TOMAIN",
    "ACT_TOLOBBY",
    "ACT_CHOOSENEXT",
    "ACT_NEXTTUT",
    "ACT_NEWTUT",
    "ACT_SET_BUTTONS",
    "ACT_RESTORE_BUTTONS",
    "ACT_CONTROLLERREMAP",
    "SUB_CONFIG_DIRECTION.ini",
    "ACT_CONFIGALL",
    "ACT_NULL",
    "ACT_PLAYBACK",
    "ACT_SAVERECORDING",
    "ACT_ONLINE_CREATE_UNRANKED",
    "ACT_ONLINE_SEARCH_UNRANKED",
    "ACT_ONLINE_RANKED",
    "ACT_RESTORE_DEFAULTS",
    "ACT_ACCEPTPING",
    "ACT_REJECTPING",
    "ACT_BUTTONCONFIG",
    "ACT_HELPSCREENINGAME",
    "ACT_PRACTICE",
    "OPT_STR_TEST",
    "OPT_INT_TEST",
    "OPT_STR_SAMPLECONFIRM",
    "OPT_STR_LEVEL_JR",
    "OPT_STR_TRAINING_JR",
    "OPT_STR_SKILL_JR",
    "OPT_STR_REGION_JR",
    "OPT_STR_LOBBY_SETTING_REGION",
    "OPT_STR_LOBBY_SETTING_SKILL",
    "OPT_STR_LANGUAGE_JR",
    "OPT_STR_TYPE_CR",
    "OPT_STR_LEVEL_CR",
    "OPT_STR_REGION_CR",
    "OPT_STR_LANGUAGE_CR",
    "ACT_LOBBY_SETTINGS",
    "ACT_LOBBY_TITLE",
    "OPT_LOBBY_CHALLENGE",
    "OPT_LOBBY_SPECTATE",
    "OPT_LOBBY_JOIN_AS_SPECTATOR",
    "OPT_LOBBY_JOIN_AS_PLAYER",
    "OPT_LOBBY_KICK",
    "ACT_LOBBY_CANCEL",
    "ACT_LOBBY_CREATE",
    "ACT_LOBBY_READY",
    "ACT_LOBBY_INVITE",
    "OPT_STR_LOBBY_OPTION_REGION",
    "OPT_STR_LOBBY_OPTION_SIZE",
    "OPT_STR_LOBBY_OPTION_PRIVATE_SIZE",
    "OPT_STR_LOBBY_OPTION_SKILL",
    "OPT_STR_LOBBY_OPTION_TYPE",
    "OPT_STR_SKILL_QM",
    "OPT_STR_REGION_QM",
    "OPT_STR_SEARCH_REGION_QM",
    "OPT_STR_LANGUAGE_QM",
    "OPT_INT_MUSIC",
    "OPT_INT_VOICE",
    "OPT_INT_EFFECTS",
    "OPT_INT_VOICECHAT",
    "OPT_STR_BRIGHTNESS",
    "OPT_INT_NUM_ROUNDS",
    "OPT_INT_NUM_ROUNDS_TEAMS",
    "OPT_STR_TIME_LIMIT",
    "OPT_STR_TIME_LIMIT_TEAMS",
    "OPT_STR_UI_SAFE_ZONE",
    "OPT_STR_GAME_LANGUAGE",
    "OPT_STR_USE_2D_BACKGROUNDS",
    "OPT_INT_OFFLINE_FRAME_DELAY",
    "OPT_INT_SCREEN_SIZE",
    "OPT_STR_VIDEO_RESOLUTION",
    "OPT_STR_WINDOWED_VIDEO_RESOLUTION",
    "OPT_INT_VIDEO_SCREEN_MODE",
    "OPT_INT_VIDEO_SCREEN_MODE_INDEX",
    "OPT_INT_VIDEO_WINDOWED_WIDTH",
    "OPT_INT_VIDEO_WINDOWED_HEIGHT",
    "OPT_INT_VIDEO_FULLSCREEN_WIDTH",
    "OPT_INT_VIDEO_FULLSCREEN_HEIGHT",
    "OPT_INT_VIDEO_FULLSCREEN_REFRESH",
    "ACT_APPLY_VIDEO_SETTINGS",
    "OPT_INT_GGPO_DELAY",
    "OPT_STR_ATTACK_DATA",
    "OPT_STR_HITBOXES",
    "OPT_STR_HITSTUNBAR",
    "OPT_STR_INPUT_DISPLAY",
    "OPT_STR_INPUT_DISPLAY_TYPE",
    "OPT_STR_LIFEBAR_LEVEL",
    "OPT_STR_LIFEBAR_SETTING",
    "OPT_STR_METERLEVEL",
    "OPT_STR_METERSETTING",
    "OPT_STR_DEATHALLOWED",
    "OPT_STR_TRAININGMODE_NO_SAVE",
    "OPT_STR_LBFILTER",
    "OPT_STR_SHOWDETAILS",
    "OPT_STR_JOINUR",
    "OPT_STR_SELECTBUTTON",
    "OPT_STR_DUMMYACTION",
    "OPT_STR_BLOCKING",
    "OPT_STR_BLOCKTYPE",
    "OPT_STR_PARRYING",
    "OPT_STR_PUSHBLOCKAFTERNHITS",
    "OPT_STR_PUSHBLOCKHOWOFTEN",
    "OPT_STR_THROWTECH",
    "OPT_STR_GROUNDTECH",
    "OPT_STR_ESCAPEINFCOMBOS",
    "OPT_INT_BURSTDELAY",
    "OPT_STR_PLAYBACKMODE",
    "OPT_STR_PLAYBACKSIDECORRECTION",
    "OPT_STR_PLAYBACKSLOT",
    "OPT_STR_SLOWMOTION",
    "OPT_STR_STAGGERRECOVERY",
    "OPT_STR_SKIPSUPERFLASHES",
    "OPT_STR_FORCECOUNTERHIT",
    "OPT_STR_TRAINING_CPU_DIFFICULTY",
    "OPT_STR_UNDIZZY",
    "OPT_STR_ALT_STAGE_MUSIC",
    "OPT_STR_TRAININGGRID",
    "OPT_STR_TRAININGSHOWCROSSUPS",
    "OPT_STR_TRAINING_VAVORUZI_HUNGER_MODE",
    "OPT_STR_TRAINING_VAVORUZI_HUNGER_LEVEL",
    "OPT_STR_STORY_AUTOPLAY",
    "OPT_STR_STORY_LANGUAGE_NONJP",
    "OPT_STR_SAVEDTEAM_ONE",
    "OPT_STR_SAVEDTEAM_TWO",
    "OPT_STR_SAVEDTEAM_THREE",
    "OPT_STR_SAVEDTEAM_FOUR",
    "OPT_STR_SAVEDTEAM_FIVE",
    "OPT_STR_SAVEDTEAM_SIX",
    "OPT_STR_ONLINE_OPPONENT_VOICE_CHOICE",
    "OPT_STR_ANNOUNCER_VOICE",
    "OPT_STR_LP",
    "OPT_STR_MP",
    "OPT_STR_HP",
    "OPT_STR_LK",
    "OPT_STR_MK",
    "OPT_STR_HK",
    "OPT_STR_UP",
    "OPT_STR_DOWN",
    "OPT_STR_LEFT",
    "OPT_STR_RIGHT",
    "OPT_STR_START",
    "OPT_STR_SELECT",
    "OPT_STR_RIGHT_ANALOG_UP",
    "OPT_STR_RIGHT_ANALOG_DOWN",
    "OPT_STR_SHORTCUT1",
    "OPT_STR_SHORTCUT2",
    "OPT_STR_MACRO1",
    "OPT_STR_MACRO2",
    "OPT_STR_RIGHTSTICKASSIST",
    "OPT_STR_LEFTSTICKENABLED_VITA",
    "OPT_STR_LEADEROARDSQUIT_NO_SAVE",
    "OPT_STR_LOBBYQUIT_NO_SAVE",
    "OPT_STR_PATCHNOTES_NO_SAVE",
    "OPT_STR_ACHIEVEMENTSQUIT_NO_SAVE",
    "OPT_STR_EXITGAME_NO_SAVE",
    "OPT_STR_ENDSTORY_NO_SAVE",
    "OPT_STR_CONFIRM_CHARSELECT",
    "OPT_STR_BETASWITCH_NO_SAVE",
    "ACT_LEADERBOARDQUIT",
    "ACT_ACHIEVEMENTSQUIT",
    "ACT_EXITCONFIRM",
    "ACT_ACHIEVEMENTS",
    "OPT_STR_OK_NO_SAVE",
    "ACT_TOMAIN_CONFIRM",
    "ACT_MOVELIST_CURRENT",
    "ACT_MOVELIST",
    "ACT_BGM",
};

// Text shorter than the prefix needs no test of its own: compare works on the characters there are
// and finds them unequal.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The length test must come first, because the sizes are unsigned and the subtraction would wrap
// around for a text shorter than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The text goes to the log in either case; messages may be null when the caller does not collect
// them.
void Report(std::vector<std::string>* messages, const std::string& text) {
    ZOutputFunc("%s", text.c_str());
    if (messages != nullptr) {
        messages->push_back(text);
    }
}

// Removes the first entry with `keyword`; false when there is none.
bool RemoveFirst(std::vector<Option>* options, const std::string& keyword) {
    auto found = std::find_if(options->begin(), options->end(),
                              [&](const Option& o) { return o.keyword == keyword; });
    if (found == options->end()) {
        return false;
    }
    // Later entries with the same keyword stay in the list. Erasing also moves the entries behind
    // it, so pointers obtained from FindFirst must not be kept across this call.
    options->erase(found);
    return true;
}

// The result points into the vector and holds until entries are added or removed; null means there
// is no such entry.
Option* FindFirst(std::vector<Option>* options, const std::string& keyword) {
    for (Option& option : *options) {
        if (option.keyword == keyword) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

// Accepts the fixed keywords and the pattern for voice keys. The length test in that pattern
// demands at least one character between prefix and suffix: "OPT_STR_CHARVOICE_NONJP" matches
// both, sharing an underscore, but has 23 characters where more than 24 are needed.
bool OptionMenuFile::IsValidAction(const std::string& keyword) {
    // Built from the table on the first call and kept, so later calls are plain lookups.
    static const std::set<std::string> kActions(std::begin(kValidActions), std::end(kValidActions));
    if (kActions.count(keyword) != 0) {
        return true;
    }
    // One voice-language key per voiced character of the roster.
    return StartsWith(keyword, "OPT_STR_CHARVOICE_") && EndsWith(keyword, "_NONJP") &&
           keyword.size() > std::strlen("OPT_STR_CHARVOICE_") + std::strlen("_NONJP");
}

// Appends entries to options and does not clear what is already there. topText and hasConfirm are
// written just when the file has a matching line, so the caller must give them starting values.
// fileName serves the error message alone.
void OptionMenuFile::Parse(const std::string& fileName, const std::string& text,
                           const Offers& offers, std::vector<Option>* options, std::string* topText,
                           bool* hasConfirm, std::vector<std::string>* messages) {
    // Points at the entry being filled. Adding an entry can move the vector's storage, so the
    // pointer is taken anew after each addition, and nothing else in the loop adds or removes
    // entries.
    Option* current = nullptr;
    int entryNumber = 0;
    size_t start = 0;
    // The comparison includes the end of the text so that start can reach size + 1 and stop the
    // loop. For "a\n" the second pass starts at 2, finds an empty line, skips it and leaves start
    // at 3.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Files with Windows line ends leave a carriage return here, which would otherwise end up
        // in the last word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A comment may begin anywhere in a line, so a text or choice cannot contain this
        // character.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        StringTokenizer tokens(line.c_str(), nullptr);
        if (!tokens.HasMoreTokens()) {
            continue;
        }
        const std::string first = tokens.NextToken();
        // The value is the first word after the keyword and must be peeked before the loop below
        // uses up the tokens. The rest is joined with single spaces, so "Text: Move  List" gives
        // the value "Move" and the rest "Move List".
        const std::string value = tokens.HasMoreTokens() ? tokens.PeekToken() : "";
        std::string rest;
        while (tokens.HasMoreTokens()) {
            rest += rest.empty() ? "" : " ";
            rest += tokens.NextToken();
        }
        // Compares the start of the word, and the colon keeps similar keywords apart:
        // "DefaultChoice_ENVoice:" does not match "DefaultChoice:". Text glued to the colon is
        // lost, as "Text:Foo" is a single word and leaves the rest empty.
        auto is = [&](const char* keyword) { return StartsWith(first, keyword); };
        // Handled before the check for a current entry, because this text belongs to the whole
        // menu and may stand above the first entry.
        if (is("TopText:")) {
            *topText = rest;
            continue;
        }
        if (is("Option:")) {
            options->emplace_back();
            current = &options->back();
            ++entryNumber;
            continue;
        }
        if (current == nullptr) {
            continue;  // entry lines before the first entry have nothing to describe
        }
        if (is("BetaOnly")) {
            current->betaOnly = true;
        } else if (is("Restart:")) {
            // Once one line has said "Yes", a later line in the same entry cannot take it back.
            current->restart = current->restart || value == "Yes";
        } else if (is("Type:")) {
            static const std::pair<const char*, int32_t> kTypes[] = {
                {"Advance", OPTION_TYPE_ADVANCE},           {"Setting", OPTION_TYPE_SETTING},
                {"VideoSetting", OPTION_TYPE_VIDEOSETTING}, {"Confirm", OPTION_TYPE_CONFIRM},
                {"Submenu", OPTION_TYPE_SUBMENU},           {"Listentry", OPTION_TYPE_LISTENTRY},
            };
            bool known = false;
            for (const auto& [name, type] : kTypes) {
                if (value == name) {
                    known = true;
                    current->type = type;
                    // This also resets a default picked earlier, so a "Type:" line must come
                    // before the entry's "DefaultChoice:" line for that default to last.
                    if (type != OPTION_TYPE_ADVANCE) {
                        current->choiceIndex = 0;
                    }
                    if (type == OPTION_TYPE_CONFIRM) {
                        *hasConfirm = true;
                    }
                }
            }
            // An unknown name leaves the entry with the type it had. The problem is noted and
            // reading goes on, so one bad line does not cost the rest of the menu.
            if (!known) {
                const std::string problem = "Parsing " + fileName +
                                            ": Bad value for Type on Option " +
                                            std::to_string(entryNumber) + ": " + value;
                theRefusalLog.Note("a menu file option of an unknown Type", "%s", problem.c_str());
                if (messages != nullptr) {
                    messages->push_back(problem);
                }
            }
        } else if (is("Text:")) {
            current->text = rest;
        } else if (is("Choice:")) {
            current->choices.push_back(rest);
        } else if (is("Choice_JPVoice:")) {
            // Without the voices the line adds nothing, so the choices after it move up by one
            // index.
            if (offers.jpCharacterVoices) {
                current->choices.push_back(rest);
            }
        } else if (is("DefaultChoice_ENVoice:")) {
            current->choices.push_back(rest);
            current->choiceIndex = static_cast<int32_t>(current->choices.size()) - 1;
        } else if (is("DefaultChoice_JPVoice:")) {
            if (offers.jpCharacterVoices) {
                current->choices.push_back(rest);
            }
        } else if (is("DefaultChoice:")) {
            current->choices.push_back(rest);
            // The default is the choice just added: as the third choice it gets index 2. If an
            // entry has several such lines, the last one counts.
            current->choiceIndex = static_cast<int32_t>(current->choices.size()) - 1;
        } else if (is("Description:")) {
            current->description = rest;
        } else if (is("Keyword:")) {
            // One file name is replaced by its counterpart while reading, before the check below
            // sees it.
            current->keyword = value == "voiceSettings.ini" ? "voiceSettings_nonJP.ini" : value;
            // The check uses the type read so far, so the order of lines matters: a submenu's file
            // name is accepted here if "Type: Submenu" came first. Other unknown keywords become
            // ACT_INVALID, and the entry itself stays.
            if (current->type != OPTION_TYPE_SUBMENU && !IsValidAction(current->keyword)) {
                current->keyword = "ACT_INVALID";
            }
        }
    }
}

// Trims a parsed list to what Offers allows. Keywords that are absent cause no error, so the same
// rules can run on the entries of different menus.
void OptionMenuFile::Filter(const Offers& offers, std::vector<Option>* options,
                            std::vector<std::string>* messages) {
    RemoveFirst(options, "ACT_HELPSCREENINGAME");
    if (Option* dummy = FindFirst(options, "OPT_STR_DUMMYACTION")) {
        // Added behind the choices from the file, so their indexes, and a default already picked
        // among them, stay valid.
        dummy->choices.push_back("None");
    }
    if (offers.betaMode) {
        for (const char* keyword :
             {"ACT_ACHIEVEMENTS", "ACT_LEADERBOARDETAILS", "ACT_LEADERBOARDQUIT"}) {
            if (!options->empty()) {
                RemoveFirst(options, keyword);
            }
        }
    }
    if (offers.hideTrainingModeSwitch) {
        RemoveFirst(options, "OPT_STR_TRAININGMODE_NO_SAVE");
    }
    // Without saved replays the end menu's "watch the replay" would have nothing to play.
    if (!offers.replays) {
        RemoveFirst(options, "ACT_PLAYBACK");
    }
    if (!offers.extraOfflineDelay) {
        RemoveFirst(options, "OPT_INT_OFFLINE_FRAME_DELAY");
    }
    if (!offers.voicePackage) {
        RemoveFirst(options, "OPT_STR_STORY_AUTOPLAY");
    }
    // Drops every matching entry and keeps the order of the others, where RemoveFirst stops after
    // one.
    auto removeAll = [&](const std::function<bool(const Option&)>& drop) {
        options->erase(std::remove_if(options->begin(), options->end(), drop), options->end());
    };
    // These keys differ by character, so they are matched by their common prefix instead of one
    // fixed keyword.
    if (!offers.jpCharacterVoices) {
        removeAll([](const Option& o) { return StartsWith(o.keyword, "OPT_STR_CHARVOICE_"); });
    }
    if (!offers.jpStoryVoices) {
        removeAll([](const Option& o) { return o.keyword == "OPT_STR_STORY_LANGUAGE_NONJP"; });
    }
    for (Option& option : *options) {
        if (option.keyword == "OPT_STR_SELECTBUTTON" && EndsWith(option.text, "_360")) {
            // Cuts the four characters of the suffix, so a text "Pick_360" becomes "Pick". The
            // loop ends after the first such entry.
            option.text.resize(option.text.size() - 4);
            break;
        }
    }
    // The universal move list stays in any case. A character's list needs a lookup result of zero
    // or more; when Offers has no lookup function, the result counts as -1 and the character lists
    // are removed.
    removeAll([&](const Option& o) {
        if (o.keyword != "ACT_MOVELIST" || o.text == "Universal") {
            return false;
        }
        const int found = offers.character ? offers.character(o.text) : -1;
        if (found < 0) {
            Report(messages, "Removing unplayable character movelist " + o.text + "\n");
            return true;
        }
        // A playable character can still be dropped here outside beta mode, and then no message is
        // reported. In this method the beta mark is looked at for move lists alone.
        return o.betaOnly && !offers.betaMode;
    });
}

// Adds at most one closing entry. addLastEntry takes precedence; otherwise a back entry is added
// unless the menu has a confirm entry or backKeyword is "donotinclude".
void OptionMenuFile::Complete(const std::string& backKeyword, bool pauseMenu, bool addLastEntry,
                              bool hasConfirm, std::vector<Option>* options) {
    if (addLastEntry) {
        Option last;
        last.text = "LastMenuOption";
        last.keyword = "ACT_BACK";
        options->push_back(last);
    } else if (!hasConfirm && backKeyword != "donotinclude") {
        Option back;
        back.text = pauseMenu ? "ResumeGame" : "BackOption";
        back.keyword = backKeyword;
        // In a pause menu the entry goes to the front, which moves the others down by one index;
        // elsewhere it becomes the last entry.
        if (pauseMenu) {
            options->insert(options->begin(), back);
        } else {
            options->push_back(back);
        }
    }
    for (Option& option : *options) {
        if (option.type == OPTION_TYPE_CONFIRM) {
            // The last choice is preselected whatever the file gave as default: two choices give
            // index 1, and none gives -1.
            option.choiceIndex = static_cast<int32_t>(option.choices.size()) - 1;
            // Built from the finished choices, since CreateMenu walks both lists together and
            // takes the label for each choice from this data.
            option.choiceData = set_choice_data(option.choices);
        }
    }
}
