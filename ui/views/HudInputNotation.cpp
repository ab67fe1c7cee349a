/*
 * Translates a written move into the pictures and short texts that draw it. Parse splits the text
 * into tokens and looks each one up in the table from Atlas, so the glyphs keep the order in which
 * the tokens were written.
 */
#include "ui/views/HudInputNotation.h"

#include <strings.h>

#include "system/StringTokenizer.h"

// The table is built on the first call and shared by later ones, so callers get a reference and
// not a copy. Blanks only divide tokens, which makes the underscore row the way to write a space;
// the comma row brings its own trailing blank.
const std::vector<HudInputNotation::Entry>& HudInputNotation::Atlas() {
    static const std::vector<Entry> kAtlas = {
        {"u", Kind::Picture, "Textures/HUD/super_stock_numbers_00.png"},
        {"uf", Kind::Picture, "Textures/HUD/super_stock_numbers_01.png"},
        {"f", Kind::Picture, "Textures/HUD/super_stock_numbers_02.png"},
        {"df", Kind::Picture, "Textures/HUD/super_stock_numbers_03.png"},
        {"d", Kind::Picture, "Textures/HUD/super_stock_numbers_04.png"},
        {"db", Kind::Picture, "Textures/HUD/super_stock_numbers_05.png"},
        // Six distinct character symbols; the sample fighters' two and four symbol-only coins.
        {"b", Kind::Picture, "Textures/HUD/character_symbol_brasca01.png"},
        {"ub", Kind::Picture, "Textures/HUD/character_symbol_lioth01.png"},
        {"qcf", Kind::Picture, "Textures/HUD/character_symbol_ember01.png"},
        {"qcb", Kind::Picture, "Textures/HUD/character_symbol_tide01.png"},
        {"dp", Kind::Picture, "Textures/HUD/character_symbol_gale01.png"},
        {"rpd", Kind::Picture, "Textures/HUD/character_symbol_stone01.png"},
        {"hcf", Kind::Picture, "Textures/HUD/character_symbol_unknown01.png"},
        {"hcb", Kind::Picture, "Textures/HUD/Timer_Number_Glow_0.png"},
        {"wp", Kind::Picture, "Textures/HUD/Timer_Number_Glow_1.png"},
        {"mp", Kind::Picture, "Textures/HUD/Timer_Number_Glow_2.png"},
        {"hp", Kind::Picture, "Textures/HUD/Timer_Number_Glow_3.png"},
        {"wk", Kind::Picture, "Textures/HUD/Timer_Number_Glow_4.png"},
        {"mk", Kind::Picture, "Textures/HUD/Timer_Number_Glow_5.png"},
        {"hk", Kind::Picture, "Textures/HUD/Timer_Number_Glow_6.png"},
        {"p", Kind::Picture, "Textures/HUD/Timer_Number_Glow_7.png"},
        {"k", Kind::Picture, "Textures/HUD/Timer_Number_Glow_8.png"},
        {"3p", Kind::Picture, "Textures/HUD/Timer_Number_Glow_9.png"},
        {"3k", Kind::Picture, "Textures/HUD/combo_number_00_color.png"},
        {"->", Kind::Picture, "Textures/HUD/combo_number_01_color.png"},
        {"hold", Kind::Text, "(hold)"},
        {"or", Kind::Text, "or"},
        {"+", Kind::Text, "+"},
        {",", Kind::Text, ", "},
        {"_", Kind::Text, " "},
    };
    return kAtlas;
}

std::vector<HudInputNotation::Glyph> HudInputNotation::Parse(const std::string& text,
                                                             std::vector<std::string>* unmatched) {
    std::vector<Glyph> glyphs;
    StringTokenizer tokens(text.c_str(), nullptr);
    while (tokens.HasMoreTokens()) {
        const std::string token = tokens.NextToken();
        bool matched = false;
        // The longest token in the table is the four-byte "hold", so this limit turns away nothing
        // that could have matched.
        if (token.size() <= kMaxTokenBytes) {
            // The search goes on after a match, so a token listed twice would give two glyphs. The
            // tokens in the table differ even without regard to case, which keeps it at one.
            for (const Entry& e : Atlas()) {
                // Whole tokens are compared: "QCF + P" gives three glyphs, but "qcf+p" without
                // blanks is one token that matches no row.
                if (strcasecmp(token.c_str(), e.token) == 0) {
                    glyphs.push_back(Glyph{e.kind, e.value});
                    matched = true;
                }
            }
        }
        if (!matched && unmatched != nullptr) {
            unmatched->push_back(token);
        }
    }
    return glyphs;
}
