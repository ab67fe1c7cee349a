/*
 * Translates key and pad input ids to and from their texts. The id-to-name functions are the base:
 * the readers run them over the whole id range and compare the results, so a name changed in a
 * table changes for writing and reading together. Pad inputs have two further texts, the picture
 * tags that menus show and the tokens that are accepted on reading but not written. Text that
 * matches nothing gives the invalid id, and an id without a name gives an empty string.
 */
#include "include_Z/Controls/InputGlyphs.h"

#include <iterator>

#include "morvane/poison_clock.h"

namespace {

struct Named {
    int id;
    const char* name;
};

// Letters, digits and number-pad digits are missing here because input_to_glyph builds their names
// from the id. The invalid and unmapped keys have names too, so an unmapped binding can be written
// out and read back.
constexpr Named kKeyNames[] = {
    {0, "INVALID Key"},      {13, "Return Key"},         {20, "Caps Lock Key"},
    {32, "Space Key"},       {33, "Page Up Key"},        {34, "Page Down Key"},
    {35, "End Key"},         {36, "Home Key"},           {37, "Left Arrow Key"},
    {38, "Up Arrow Key"},    {39, "Right Arrow Key"},    {40, "Down Arrow Key"},
    {45, "Insert Key"},      {46, "Delete Key"},         {106, "Multiply Key"},
    {107, "Add Key"},        {109, "Subtract Key"},      {111, "Divide Key"},
    {160, "Shift Key"},      {161, "R Shift Key"},       {162, "Control Key"},
    {163, "R Control Key"},  {186, "Semicolon Key"},     {188, "Comma Key"},
    {190, "Period Key"},     {191, "Forward Slash Key"}, {219, "Left Brace Key"},
    {220, "Back Slash Key"}, {221, "Right Brace Key"},   {222, "Quote Key"},
    {223, "UNMAPPED Key"},
};

// The third column is the tag of the input's picture on the menu fonts' image page; "" for none.
struct PadNamed {
    int id;
    const char* name;
    const char* tag;
};

// Button numbers do not follow the ids: id 9 is "Button 7" and id 16 is "Button 6", so a name has
// to be looked up and can't be calculated. Ids 30 to 39 are named by the range below instead.
constexpr PadNamed kPadNames[] = {
    {0, "DUp", "du"},           {1, "DDown", "dd"},       {2, "DLeft", "dl"},
    {3, "DRight", "dr"},        {4, "Button 10", "star"}, {5, "Button 9", "sele"},
    {8, "Button 5", "l1"},      {9, "Button 7", "r1"},    {10, "UNMAPPED Button", ""},
    {12, "Button 1", "btn1"},   {13, "Button 2", "btn2"}, {14, "Button 3", "btn3"},
    {15, "Button 4", "btn4"},   {16, "Button 6", "l2"},   {17, "Button 8", "r2"},
    {22, "ALeft", "al"},        {23, "ARight", "ar"},     {24, "ADown", "ad"},
    {25, "AUp", "au"},          {28, "RADown", "rad"},    {29, "RAUp", "rau"},
    {40, "INVALID Button", ""},
};

// The attacks' tokens in macro texts ("{lk}{mp}") are their picture tags as they stand.
constexpr const char* kAttackTags[] = {"lp", "mp", "hp", "lk", "mk", "hk"};

// Accepted on reading only.
constexpr Named kPadTokens[] = {
    {12, "{btn1}"},      {13, "{btn2}"},        {14, "{btn3}"},        {15, "{btn4}"},
    {0, "{dpad_up}"},    {1, "{dpad_down}"},    {2, "{dpad_left}"},    {3, "{dpad_right}"},
    {25, "{analog_up}"}, {24, "{analog_down}"}, {22, "{analog_left}"}, {23, "{analog_right}"},
    {5, "{select}"},     {4, "{start}"},        {8, "{l1}"},           {16, "{l2}"},
    {9, "{r1}"},         {17, "{r2}"},
};

// Ids 30 to 39 become "Button 11" to "Button 20"; id 33, for example, gives 11 + 33 - 30 = 14.
constexpr int kFirstFurtherButton = 30;
constexpr int kLastFurtherButton = 39;
constexpr int kFurtherButtonNumberBase = 11;

}  // namespace

std::string input_to_glyph(InputManager::KeyId key) {
    const int id = key;
    // The ids of these keys equal their character codes, so 65 gives "A Key" and 48 gives "0 Key".
    if ((id >= 'A' && id <= 'Z') || (id >= '0' && id <= '9')) {
        return std::string(1, static_cast<char>(id)) + " Key";
    }
    if (id >= 96 && id <= 105) {
        // Number-pad ids start at 96 for the digit 0, so 101 gives "5 NumPad Key". The word NumPad
        // keeps it distinct from "5 Key" of the main row.
        return std::string(1, static_cast<char>('0' + id - 96)) + " NumPad Key";
    }
    for (const Named& named : kKeyNames) {
        if (named.id == id) {
            return named.name;
        }
    }
    return "";
}

std::string input_to_glyph(InputManager::GamepadInputId input) {
    const int id = input;
    if (id >= kFirstFurtherButton && id <= kLastFurtherButton) {
        return "Button " + std::to_string(kFurtherButtonNumberBase + id - kFirstFurtherButton);
    }
    for (const PadNamed& named : kPadNames) {
        if (named.id == id) {
            return named.name;
        }
    }
    return "";
}

std::string input_glyph_text(InputManager::GamepadInputId input) {
    for (const PadNamed& named : kPadNames) {
        // An entry with an empty tag, such as the unmapped button, does not match and falls
        // through to its plain name. So do the further buttons, which have no entry in this table.
        if (named.id == static_cast<int>(input) && named.tag[0] != '\0') {
            return std::string("{") + named.tag + "}";
        }
    }
    return input_to_glyph(input);
}

std::string glyph_text(const std::string& glyph) {
    const InputManager::GamepadInputId input = glyph_to_input_pad(glyph);
    // Key names and texts that are already tags are not recognised as pad glyphs and pass through.
    // "{start}" is read as input 4 and comes back as "{star}", while "UNMAPPED Button" is
    // recognised but has no tag, so its name is returned.
    return input == InputManager::kPadInvalid ? glyph : input_glyph_text(input);
}

InputManager::GamepadInputId glyph_text_to_input_pad(const std::string& text) {
    for (const PadNamed& named : kPadNames) {
        // Without the empty-tag test, the text "{}" would match the unmapped button. Only picture
        // tags count here: "{star}" gives 4, but the token "{start}" gives the invalid input.
        if (named.tag[0] != '\0' && text == std::string("{") + named.tag + "}") {
            return static_cast<InputManager::GamepadInputId>(named.id);
        }
    }
    return InputManager::kPadInvalid;
}

const std::vector<std::string>& InputGlyphPictureTags() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const std::vector<std::string> kTags = [] {
        std::vector<std::string> tags;
        for (const PadNamed& named : kPadNames) {
            if (named.tag[0] != '\0') {
                tags.emplace_back(named.tag);
            }
        }
        tags.insert(tags.end(), std::begin(kAttackTags), std::end(kAttackTags));
        return tags;
    }();
    return kTags;
}

InputManager::KeyId glyph_to_input_keyboard(const std::string& glyph) {
    // Every named id, turned into its name, is compared: the exact inverse of input_to_glyph.
    if (glyph.empty()) {
        // Needed because ids without a name turn into "": an empty text would otherwise match the
        // first of them, key id 1.
        return InputManager::kKeyInvalid;
    }
    for (int id = 0; id < InputManager::kNumKeys; ++id) {
        const auto key = static_cast<InputManager::KeyId>(id);
        if (input_to_glyph(key) == glyph) {
            return key;
        }
    }
    return InputManager::kKeyInvalid;
}

InputManager::GamepadInputId glyph_to_input_pad(const std::string& glyph) {
    // As for keys, an empty text would otherwise match the first unnamed input, id 6.
    if (glyph.empty()) {
        return InputManager::kPadInvalid;
    }
    for (int id = 0; id < InputManager::kNumGamepadInputs; ++id) {
        const auto input = static_cast<InputManager::GamepadInputId>(id);
        if (input_to_glyph(input) == glyph) {
            return input;
        }
    }
    // Tokens are tried after the names. The braces keep the two sets apart, so the order can't
    // change a result. A token read here is written back as a name: "{l2}" gives 16, which
    // input_to_glyph turns into "Button 6".
    for (const Named& token : kPadTokens) {
        if (glyph == token.name) {
            return static_cast<InputManager::GamepadInputId>(token.id);
        }
    }
    return InputManager::kPadInvalid;
}

bool KeyConfigDetection(const std::string& glyph) {
    static const char* const kPadGlyphs[] = {
        "DUp",      "DDown",    "DLeft",    "DRight",   "AUp",      "ADown",    "ALeft",
        "ARight",   "RAUp",     "RADown",   "Button 1", "Button 2", "Button 3", "Button 4",
        "Button 5", "Button 6", "Button 7", "Button 8", "Button 9", "Button 10"};
    for (const char* name : kPadGlyphs) {
        if (glyph == name) {
            return false;
        }
    }
    // True is the answer for whatever is not listed, so it does not prove that the text names a
    // key: "Button 11", "UNMAPPED Button", the token "{btn1}" and an empty string give true as
    // well.
    return true;
}
