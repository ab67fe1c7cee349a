#include "include_Z/Controls/InputGlyphs.h"

#include "morvane/poison_clock.h"

namespace {

struct Named {
    int id;
    const char* name;
};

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

constexpr Named kPadNames[] = {
    {0, "DUp"},
    {1, "DDown"},
    {2, "DLeft"},
    {3, "DRight"},
    {4, "Button 10"},
    {5, "Button 9"},
    {8, "Button 5"},
    {9, "Button 7"},
    {10, "UNMAPPED Button"},
    {12, "Button 1"},
    {13, "Button 2"},
    {14, "Button 3"},
    {15, "Button 4"},
    {16, "Button 6"},
    {17, "Button 8"},
    {22, "ALeft"},
    {23, "ARight"},
    {24, "ADown"},
    {25, "AUp"},
    {28, "RADown"},
    {29, "RAUp"},
    {40, "INVALID Button"},
};

// Accepted on reading only.
constexpr Named kPadTokens[] = {
    {12, "{btn1}"},      {13, "{btn2}"},        {14, "{btn3}"},        {15, "{btn4}"},
    {0, "{dpad_up}"},    {1, "{dpad_down}"},    {2, "{dpad_left}"},    {3, "{dpad_right}"},
    {25, "{analog_up}"}, {24, "{analog_down}"}, {22, "{analog_left}"}, {23, "{analog_right}"},
    {5, "{select}"},     {4, "{start}"},        {8, "{l1}"},           {16, "{l2}"},
    {9, "{r1}"},         {17, "{r2}"},
};

constexpr int kFirstFurtherButton = 30;
constexpr int kLastFurtherButton = 39;
constexpr int kFurtherButtonNumberBase = 11;

}  // namespace

std::string input_to_glyph(InputManager::KeyId key) {
    const int id = key;
    if ((id >= 'A' && id <= 'Z') || (id >= '0' && id <= '9')) {
        return std::string(1, static_cast<char>(id)) + " Key";
    }
    if (id >= 96 && id <= 105) {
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
    for (const Named& named : kPadNames) {
        if (named.id == id) {
            return named.name;
        }
    }
    return "";
}

InputManager::KeyId glyph_to_input_keyboard(const std::string& glyph) {
    // Every named id, turned into its name, is compared: the exact inverse of input_to_glyph.
    if (glyph.empty()) {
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
    if (glyph.empty()) {
        return InputManager::kPadInvalid;
    }
    for (int id = 0; id < InputManager::kNumGamepadInputs; ++id) {
        const auto input = static_cast<InputManager::GamepadInputId>(id);
        if (input_to_glyph(input) == glyph) {
            return input;
        }
    }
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
    return true;
}
