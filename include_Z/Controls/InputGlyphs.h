#pragma once
// Glyph names: the fixed texts that name a keyboard key ("A Key", "Left Arrow Key") or a pad input
// ("Button 3", "ALeft"). They are the stored form of every binding in "buttonsettings.bin", so
// both tables are part of that file's format. Names compare exactly (case-sensitive).

#include <string>

#include "system/InputManager.h"

// The key's glyph name; "" for a key without one (every id of 224 or more included).
std::string input_to_glyph(InputManager::KeyId key);
// The pad input's glyph name; "" for an input without one.
std::string input_to_glyph(InputManager::GamepadInputId input);
// Inverse of the key table; 0 (the invalid key) for any other text.
InputManager::KeyId glyph_to_input_keyboard(const std::string& glyph);
// Inverse of the pad table, plus the menu tokens "{btn1}".."{r2}"; 40 (the invalid input) for any
// other text.
InputManager::GamepadInputId glyph_to_input_pad(const std::string& glyph);
// False for the pad glyphs of the d-pad, both sticks and "Button 1" to "Button 10".
bool KeyConfigDetection(const std::string& glyph);
