#pragma once
// Glyph names: the fixed texts that name a keyboard key ("A Key", "Left Arrow Key") or a pad input
// ("Button 3", "ALeft"). They are the stored form of every binding in "buttonsettings.bin", so
// both tables are part of that file's format. Names compare exactly (case-sensitive).
// Menus show a pad input as a picture instead: the inline image glyph "{tag}" of the menu fonts,
// whose pictures the build draws onto an extra font page (data/content/ui/glyphs). Keyboard keys
// and the pad's further buttons have no picture and show their names.

#include <string>
#include <vector>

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
// The menu text of a pad input: "{tag}" of its picture ("{btn1}", "{du}"), else its name.
std::string input_glyph_text(InputManager::GamepadInputId input);
// The menu text of a stored binding: a pad name or pad token ("Button 1", "{start}") becomes
// its picture's "{tag}"; any other text (a key name, "UNMAPPED Button") comes back unchanged.
std::string glyph_text(const std::string& glyph);
// Inverse of input_glyph_text for the pictures: "{btn1}" -> 12; 40 (the invalid input) for a
// text that is no picture's.
InputManager::GamepadInputId glyph_text_to_input_pad(const std::string& text);
// Every image tag a menu shows: the pad pictures' and the six attacks' of macro texts ("lp" ..
// "hk"). Each must be on the menu fonts' image page.
const std::vector<std::string>& InputGlyphPictureTags();
// False for the pad glyphs of the d-pad, both sticks and "Button 1" to "Button 10".
bool KeyConfigDetection(const std::string& glyph);
