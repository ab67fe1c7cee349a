/*
 * Turns the text of one condition or one assignment into the operands and opcode of a SlotOpChain
 * node. CompileCondition and CompileAssignment both pass operand text to ParseOperand, which
 * strips the holder prefixes and then tries quoted hashes, random draws, named constants, slot
 * names, flags and finally numbered slots or plain numbers. Operators and functions come from
 * constant tables, and the operand kinds are then checked against the opcode found. Failures
 * travel back as a status, and nothing here ends the process. A failed compile may already have
 * overwritten operands of the node, but the opcode is written only on success, so the status must
 * be checked before the node is used.
 */
#include "include_Z/Character/SlotOpCompiler.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "include_Z/Character/SlotNames.h"
#include "include_Z/Character/SlotValueHolder.h"
#include "include_Z/Character/impl/TextMatch.h"
#include "system/DJB2Hash.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {

using SlotOrNum = SlotOpChain::SlotOrNum;

// A name and its number: slots, constants and the script names share the slot table's record.
using NamedValue = SlotNames::Entry;

// Named constants: number operands.
constexpr NamedValue kConstants[] = {
    {"PHYSICSNONE", 0},
    {"PHYSICSBOTH", 1},
    {"PHYSICSAIR", 2},
    {"PHYSICSGROUND", 3},
    {"PHYSICSLOCK", 4},
    {"TRIPANIM", 1},
    {"SPRAWLANIM", 2},
    {"KNOCKDOWNANIM", 3},
    {"HIGHHITANIM", 4},
    {"MIDHITANIM", 5},
    {"LOWHITANIM", 6},
    {"FLOORBOUNCEANIM", 7},
    {"WALLBOUNCEANIM", 8},
    {"SLIDINGANIM", 9},
    {"CRUMPLEANIM", 10},
    {"STAGGERANIM", 11},
    {"SNAPOUT1ANIM", 12},
    {"SNAPOUT2ANIM", 13},
    {"TECHABLESPRAWLANIM", 14},
    {"TECHABLEKNOCKDOWNANIM", 15},
    {"KNOCKBACKANIM", 16},
    {"WALLSPLATANIM", 17},
    {"LAUNCHERANIM", 18},
    {"TECHABLEFLOORBOUNCEANIM", 19},
    {"HALFFLOORBOUNCEANIM", 20},
    {"QUARTERFLOORBOUNCEANIM", 21},
    {"HIGHHIT", 1},
    {"LOWHIT", 2},
    {"MIDHIT", 3},
    {"THROWHIT", 4},
    {"THROWSANDMIDHITS", 7},
    {"ALWAYSHIT", 16},
    {"ALLHITS", 23},
    {"PROJECTILEHIT", 32},
    {"PASSTHROUGHVICTIMS", 64},
    {"RENDERVICTIMINFRONT", 128},
    {"NONE", 0},
    {"STATEAIR", 1},
    {"STATEGROUND", 2},
    {"NORMALHINT", 0},
    {"KNOCKDOWNHINT", 1},
    {"FACINGLEFT", -1},
    {"FACINGRIGHT", 1},
    {"CAMSHAKEL", 1},
    {"CAMSHAKEM", 2},
    {"CAMSHAKEH", 3},
    {"CAMSHAKET", 4},
    {"CAMSHAKES", 5},
    {"CAMSHAKEU", 6},
    {"CAMSHAKEE", 7},
    {"CAMSHAKEA", 8},
    {"CAMSHAKEI", 9},
    {"CAMSHAKEO", 10},
    {"CANHITALLIES", 1},
    {"CANBEHITBYALLIES", 2},
    {"CANNOTHITENEMIES", 4},
    {"CANNOTBEHITBYENEMIES", 8},
    {"REPORTONLY", 16},
    {"UNTHROWABLE", 32},
    {"ALWAYSTRIGGERSUPERFINISH", 64},
    {"IGNOREPARENTSUPERFLASH", 128},
    {"USELEADERPALETTEFX", 256},
    {"STEALLEADERTHROWVICTIM", 512},
    {"USETHROWERHITBOXES", 1024},
    {"EXTERNALASSISTLOCK", 2048},
    {"IGNOREALLSUPERFLASHES", 4096},
    {"MUTEMUSIC", 8192},
    {"INHERITPARENTHITPAUSE", 16384},
    {"WANTCAMCONTROL", 32768},
    {"COUNTASSISTASUSED", 65536},
    {"SpecialCaseDisplayLayer", 131072},
    {"ProtectPointFromProjectiles", 262144},
};

// Names of the computer-opponent scripts, tried after every slot name.
constexpr NamedValue kScriptNames[] = {
    {"TEMP1", 1},       {"TEMP2", 2},           {"TEMP3", 3},        {"TEMP4", 4},
    {"TEMP5", 5},       {"RETVAL1", 6},         {"RETVAL2", 7},      {"RETVAL3", 8},
    {"RETVAL4", 9},     {"RETVAL5", 10},        {"PARAMETER1", 11},  {"PARAMETER2", 12},
    {"PARAMETER3", 13}, {"PARAMETER4", 14},     {"PARAMETER5", 15},  {"SEQUENCECOMPLETE", 0},
    {"MISSFRAMES", 52}, {"HITFRAMES", 53},      {"CHECKFRAMES", 83}, {"HITSTATUS", 84},
    {"CORNER", 153},    {"PROJECTGROUND", 154},
};

// `links` is OR-ed into the operand's kind byte. Some prefixes set two link bits at once: "PT." is
// 0x18, the same bits that "L.E." collects, and "PRNT." is 0x90.
struct Prefix {
    const char* text;
    uint8_t links;
};
// Tried once each, in this order.
constexpr Prefix kPrefixes[] = {
    {"L.", 0x08}, {"PT.", 0x18}, {"PRNT.", 0x90}, {"E.", 0x10}, {"T.", 0x40}, {"A.", 0x80},
};

// Tables of this type are searched by FirstMatch, so when one text begins another the longer one
// has to stand first.
struct CodeWord {
    const char* text;
    uint8_t code;
};
// Order matters here: "<=" stands before "<" and ">=" before ">". With the short form first, "<=5"
// would match "<" and leave "=5" to be parsed as the second operand.
constexpr CodeWord kConditionOperators[] = {
    {"=", SlotOpChain::kOpEqual},
    {"<=", SlotOpChain::kOpLessEqual},
    {"<", SlotOpChain::kOpLess},
    {">=", SlotOpChain::kOpGreaterEqual},
    {">", SlotOpChain::kOpGreater},
    {"!=", SlotOpChain::kOpNotEqual},
    {":HasTag:", SlotOpChain::kOpHasTag},
    {":!HasTag:", SlotOpChain::kOpNotHasTag},
    {":HasLastHitSlotOps:", SlotOpChain::kOpHasLastHitSlotOps},
    {":PaletteIndexIs:", SlotOpChain::kOpPaletteIndexIs},
    {":WorldNameIs:", SlotOpChain::kOpWorldNameIs},
    {":BlindHelpOn:", SlotOpChain::kOpBlindHelpOn},
    {":IsLastLifebar:", SlotOpChain::kOpIsLastLifebar},
};
// The opening parenthesis is part of the text, so a word counts as a function only when the
// parenthesis follows it directly.
constexpr CodeWord kFunctions[] = {
    {"INT(", SlotOpChain::kOpInt},
    {"ABS(", SlotOpChain::kOpAbs},
    {"SIN(", SlotOpChain::kOpSin},
    {"COS(", SlotOpChain::kOpCos},
    {"VICTIMPTX(", SlotOpChain::kOpVictimPtX},
    {"VICTIMPTY(", SlotOpChain::kOpVictimPtY},
    {"DEFAULT(", SlotOpChain::kOpDefault},
    {"SQRT(", SlotOpChain::kOpSqrt},
};
// Used for the compound forms such as "+=" as well as for the operator between two operands.
constexpr CodeWord kBinarySymbols[] = {
    {"+", SlotOpChain::kOpAdd},       {"-", SlotOpChain::kOpSubtract},
    {"*", SlotOpChain::kOpMultiply},  {"/", SlotOpChain::kOpDivide},
    {"%", SlotOpChain::kOpRemainder}, {"&", SlotOpChain::kOpAnd},
    {"|", SlotOpChain::kOpOr},
};
// Tried after the symbols. Only the beginning of the script's word has to match, so a new entry
// must not start with the text of an earlier one, which would hide it.
constexpr CodeWord kBinaryWords[] = {
    {"MAX", SlotOpChain::kOpMax},
    {"MIN", SlotOpChain::kOpMin},
    {"ATAN2", SlotOpChain::kOpAtan2},
    {"IFNONZERO", SlotOpChain::kOpIfNonZero},
    {"IFZERO", SlotOpChain::kOpIfZero},
    {"POW", SlotOpChain::kOpPow},
    {"PALCOLOR", SlotOpChain::kOpPalColor},
    {"EQUALS", SlotOpChain::kOpEquals},
    {"NOTEQUAL", SlotOpChain::kOpNotEquals},
    {"LESSTHAN", SlotOpChain::kOpLessThan},
    {"HASTAG", SlotOpChain::kOpStateHasTag},
    {"NOTHASTAG", SlotOpChain::kOpStateNotHasTag},
    {"BLINDHELPON", SlotOpChain::kOpBlindHelpOn},
    {"ISLASTLIFEBAR", SlotOpChain::kOpIsLastLifebar},
    {"HASLASTHITSLOTOPS", SlotOpChain::kOpHasLastHitSlotOps},
    {"CLEARLASTHITSLOTOPS", SlotOpChain::kOpClearLastHitSlotOps},
    {"GETPOINTX", SlotOpChain::kOpGetPointX},
    {"GETPOINTY", SlotOpChain::kOpGetPointY},
    {"GETRAWPOINTX", SlotOpChain::kOpGetRawPointX},
    {"GETRAWPOINTY", SlotOpChain::kOpGetRawPointY},
    {"ISASSISTACTIVE", SlotOpChain::kOpIsAssistActive},
    {"ANYASSISTHASTAG", SlotOpChain::kOpAnyAssistHasTag},
    {"NUMCHARSONTEAM", SlotOpChain::kOpNumCharsOnTeam},
    {"GETPALFXCYCLE", SlotOpChain::kOpGetPalFxCycle},
};

// Number 0 in the text forms "S0" and "SLOT0" stands for this slot; ParseNumbered adds the offset.
constexpr int kFirstFreeSlot = 163;
// Local slots up to and including this number are refused as assignment destinations, so 38 is the
// first one that can pass.
constexpr int kLastWritableByTextSlot = 37;

using TextMatch::StartsWith;

// The longest entry of `table` that begins `text`, so a keyword that begins another never hides
// it; null when none does.
template <size_t N>
const NamedValue* LongestMatch(const NamedValue (&table)[N], const char* text) {
    // Constants contain such pairs: "HIGHHITANIM" (4) also begins with "HIGHHIT" (1). Comparing
    // lengths makes the result independent of the table's order.
    const NamedValue* best = nullptr;
    size_t bestLength = 0;
    for (const NamedValue& entry : table) {
        const size_t length = std::strlen(entry.name);
        if (length > bestLength && StartsWith(text, entry.name)) {
            best = &entry;
            bestLength = length;
        }
    }
    return best;
}

// Returns the first entry in table order whose text begins `text`, or null. The result points into
// the table, so it stays valid after `text` is gone.
template <size_t N>
const CodeWord* FirstMatch(const CodeWord (&table)[N], const char* text) {
    for (const CodeWord& entry : table) {
        if (StartsWith(text, entry.text)) {
            return &entry;
        }
    }
    return nullptr;
}

// Decimal digits at *p, advancing past them; saturates instead of overflowing.
int64_t ReadDigits(const char** p) {
    int64_t value = 0;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes. Text without a digit gives 0 and leaves *p where it was.
    while (std::isdigit(static_cast<unsigned char>(**p))) {
        value = value * 10 + (**p - '0');
        // Clamping after each digit keeps the next multiplication by ten well inside 64 bits,
        // however long the digit run is. The remaining digits are still consumed.
        if (value > INT32_MAX) {
            value = INT32_MAX;
        }
        ++*p;
    }
    return value;
}

// Traces the message and returns it as a rejection. The message goes through "%s" because it can
// contain script text, in which a percent sign must not act as a format directive.
SlotOpCompileResult Reject(const char* message) {
    ZOutputFunc("%s", message);
    return SlotOpCompileResult{SlotOpCompileStatus::kRejected, message};
}

// Only builds the result: unlike Reject it traces nothing, so reporting the message is left to
// whoever receives the status.
SlotOpCompileResult Fatal(std::string message) {
    return SlotOpCompileResult{SlotOpCompileStatus::kFatal, std::move(message)};
}

SlotOrNum Number(float value) {
    SlotOrNum operand;
    operand.SetFloat(value);
    return operand;
}

// Stores the slot as an integer in the bits, not as a float pattern, because SlotNumber reads the
// low byte.
SlotOrNum SlotOperand(uint8_t kind, int slot) {
    SlotOrNum operand;
    operand.kind = kind;
    operand.bits = static_cast<uint32_t>(slot);
    return operand;
}

// Flag numbers are stored as floats, so the value is built by Number and the kind is set
// afterwards.
SlotOrNum FlagOperand(uint8_t kind, int64_t flag) {
    SlotOrNum operand = Number(static_cast<float>(flag));
    operand.kind = kind;
    return operand;
}

// The numbered-slot and plain-number step of the operand grammar.
SlotOpCompileResult ParseNumbered(const char* p, uint8_t links, SlotOrNum* out, const char** end) {
    // Last step of the grammar, so it accepts nearly everything: text with no digits, even empty
    // text, becomes the number 0 with *end at the place where reading stopped. Callers that care
    // about leftovers have to look at *end.
    enum { kPlain, kLocal, kGlobal } mode = kPlain;
    // The long keywords are tested before their first letters. With "S" first, "SLOT5" would stop
    // at "LOT5" and read as slot number 0.
    if (StartsWith(p, "SLOT")) {
        p += 4;
        mode = kLocal;
    } else if (StartsWith(p, "S")) {
        p += 1;
        mode = kLocal;
    } else if (StartsWith(p, "GLOBAL")) {
        p += 6;
        mode = kGlobal;
    } else if (StartsWith(p, "G")) {
        p += 1;
        mode = kGlobal;
    }
    const bool paren = *p == '(';
    if (paren) {
        ++p;
    }
    // Signs of numerator and denominator toggle the same flag, so "-3/-4" gives 0.75. Fractions
    // are the way to write non-integers, since reading stops at a decimal point.
    bool negative = false;
    if (*p == '-') {
        negative = !negative;
        ++p;
    }
    const int64_t numerator = ReadDigits(&p);
    int64_t denominator = 0;
    const bool slash = *p == '/';
    if (slash) {
        ++p;
        if (*p == '-') {
            negative = !negative;
            ++p;
        }
        denominator = ReadDigits(&p);
    }
    if (paren && *p != ')') {
        return Reject("No matching parenthesis \")\" found\n");
    }
    // Parentheses and fractions belong to plain numbers only: "(3/4)" is 0.75, while "S(3)" is
    // rejected.
    if (mode != kPlain && (paren || slash)) {
        return Reject("Invalid slot specification - no parens or slashes allowed.\n");
    }
    float value = static_cast<float>(numerator);
    // A zero or absent denominator leaves the numerator as the value, so "5/0" gives 5 and no
    // division by zero takes place.
    if (denominator != 0) {
        value /= static_cast<float>(denominator);
    }
    // The test for a positive value keeps "-0" as plain zero instead of producing a negative zero
    // with a different bit pattern.
    if (negative && value > 0.0f) {
        value = -value;
    }
    *end = p;
    if (mode == kPlain) {
        *out = Number(value);
        return {};
    }
    const int64_t n = static_cast<int64_t>(value);
    if (mode == kLocal) {
        // Wraps into 0..255 after adding the offset; the second modulo is needed because % keeps
        // the sign of a negative number. "S5" gives 168, "S100" gives 263 and wraps to 7, and
        // "S-200" gives -37 and wraps to 219.
        int64_t slot = ((n + kFirstFreeSlot) % 256 + 256) % 256;
        if (slot >= SlotValueHolder::kNumSlots) {
            ZOutputFunc("Invalid slot number %d, clamping to last slot.\n", static_cast<int>(slot));
            slot = SlotValueHolder::kNumSlots - 1;
        }
        *out = SlotOperand(static_cast<uint8_t>(links | SlotOpChain::kKindSlot),
                           static_cast<int>(slot));
        return {};
    }
    // Negative numbers become 0 and larger ones wrap at 256 before the clamp. With 9 global slots,
    // "G9" ends up as 8, "G256" as 0 and "G300" first as 44 and then as 8.
    int64_t global = n <= 0 ? 0 : n % 256;
    if (global >= SlotValueHolder::kNumGlobalSlots) {
        ZOutputFunc("Invalid global slot number, clamping to last global slot.\n");
        global = SlotValueHolder::kNumGlobalSlots - 1;
    }
    *out =
        SlotOperand(static_cast<uint8_t>(links | SlotOpChain::kKindSlot | SlotOpChain::kKindGlobal),
                    static_cast<int>(global));
    return {};
}

// The flag step of the operand grammar; false when the text names no flag.
bool ParseFlag(const char* p, uint8_t links, SlotOrNum* out, const char** end,
               SlotOpCompileResult* result) {
    // Flag numbers form three ranges of 32: plain flags 0..31, once-per-jump flags 32..63 and
    // once-per-combo flags 64..95. A whole range is named by its first number together with the
    // global bit, so "ONCEPERJUMPALL" is number 32 with both bits set.
    const uint8_t flag = static_cast<uint8_t>(links | SlotOpChain::kKindFlag);
    const uint8_t group = static_cast<uint8_t>(flag | SlotOpChain::kKindGlobal);
    if (StartsWith(p, "ALLFLAGS")) {
        *out = FlagOperand(group, 0);
        *end = p + 8;
    } else if (StartsWith(p, "FLAG")) {
        p += 4;
        const int64_t n = ReadDigits(&p);
        // Too high a plain flag number is fatal, whereas the two ranges below clamp to their last
        // flag. True is still returned, because the text did name a flag; the error is in *result,
        // and *out and *end stay unwritten.
        if (n > 31) {
            *result = Fatal("Attempt to set Flag > 31! 31 is the max number of flags.\n");
            return true;
        }
        *out = FlagOperand(flag, n);
        *end = p;
    } else if (StartsWith(p, "ONCEPERJUMPALL")) {
        *out = FlagOperand(group, 32);
        *end = p + 14;
    } else if (StartsWith(p, "ONCEPERJUMP")) {
        p += 11;
        // "ONCEPERJUMP5" gives 37, and "ONCEPERJUMP40" gives 72, which is clamped to 63. The "ALL"
        // form has to be tested before this one, or it would be read here as flag 32 with "ALL"
        // left over.
        const int64_t n = ReadDigits(&p) + 32;
        *out = FlagOperand(flag, n > 63 ? 63 : n);
        *end = p;
    } else if (StartsWith(p, "ONCEPERCOMBOALL")) {
        *out = FlagOperand(group, 64);
        *end = p + 15;
    } else if (StartsWith(p, "ONCEPERCOMBO")) {
        p += 12;
        const int64_t n = ReadDigits(&p) + 64;
        *out = FlagOperand(flag, n > 95 ? 95 : n);
        *end = p;
    } else {
        return false;
    }
    return true;
}

// The slot bit alone is not enough, since global slots carry it too. Link bits are ignored, so a
// slot reached through a prefix counts as local as well.
bool IsLocalSlot(const SlotOrNum& operand) {
    return (operand.kind & SlotOpChain::kKindSlot) && !(operand.kind & SlotOpChain::kKindGlobal);
}

// Parses the operand at `text` into `out`; a rejection is reported with `message` instead of the
// operand's own. Fatal results pass through unchanged.
SlotOpCompileResult Operand(const char* text, SlotOrNum* out, const char** end,
                            const char* message) {
    // ParseOperand writes *end without a null check, so callers that pass no `end` get this
    // placeholder.
    const char* ignored = nullptr;
    SlotOpCompileResult result = SlotOpCompiler::ParseOperand(text, out, end ? end : &ignored);
    // When ParseNumbered has already traced its own reason, the trace shows both lines, the
    // specific one first. The result carries only the caller's message.
    if (result.status == SlotOpCompileStatus::kRejected) {
        return Reject(message);
    }
    return result;
}

}  // namespace

// On success *end points just past the text that was used. On failure *out and *end may be unset,
// so neither may be read before the status is checked.
SlotOpCompileResult SlotOpCompiler::ParseOperand(const char* text, SlotOrNum* out,
                                                 const char** end) {
    if (text == nullptr) {
        return SlotOpCompileResult{SlotOpCompileStatus::kRejected, "no text"};
    }
    const char* p = text;
    uint8_t links = 0;
    // A single pass over the table, so prefixes combine only in table order: "L.E." sets both
    // bits, while in "E.L." the "L." stays in the text and is taken for the start of the operand.
    for (const Prefix& prefix : kPrefixes) {
        if (StartsWith(p, prefix.text)) {
            links |= prefix.links;
            p += std::strlen(prefix.text);
        }
    }
    if (*p == '"') {
        const char* close = std::strchr(p + 1, '"');
        if (close == nullptr) {
            return Fatal("Hash string doesn't end in a quote! (Somewhere...)\n");
        }
        // An empty name is refused before hashing. The message quotes the whole operand text,
        // including any prefixes.
        if (close == p + 1) {
            return Fatal(std::string("String ") + text + " can't be hashed");
        }
        // The copy ends the name at the closing quote, because the hash function takes a
        // terminated string.
        const std::string name(p + 1, close);
        // Link bits are dropped on purpose of the format: a hash literal is recognised by its
        // exact kind, 0x24, and an extra bit would make it something else. The bits are the raw
        // hash, not a float.
        out->kind = SlotOpChain::kKindHash;
        out->bits = DJB2Hash(name.c_str(), 5381u);
        *end = close + 1;
        return {};
    }
    // "RANDOM10" stores the bound 10 for a draw in [0, 10). The kind replaces any link bits, so
    // prefixes have no effect here, and a missing number gives the bound 0.
    if (StartsWith(p, "RANDOM")) {
        p += 6;
        *out = Number(static_cast<float>(ReadDigits(&p)));
        out->kind = SlotOpChain::kKindRandom;
        *end = p;
        return {};
    }
    // Has to come before the later steps, because the leading "S" would otherwise let
    // ParseNumbered read this word as a numbered slot.
    if (StartsWith(p, "SETATTACKERONHIT")) {
        return Fatal(
            "SetAttackerOnHit has been deprecated, moved to NewHit section as "
            "SetVictimAsAttacker\n");
    }
    // Constants are tried before slot names, so a constant wins if both begin the text. The link
    // bits are kept in the kind here, whereas a number written in digits drops them.
    if (const NamedValue* constant = LongestMatch(kConstants, p)) {
        *out = Number(static_cast<float>(constant->value));
        out->kind = links;
        *end = p + std::strlen(constant->name);
        return {};
    }
    const NamedValue* slot = LongestMatch(SlotNames::kTable, p);
    if (slot == nullptr) {
        slot = LongestMatch(kScriptNames, p);
    }
    if (slot != nullptr) {
        *out = SlotOperand(static_cast<uint8_t>(links | SlotOpChain::kKindSlot), slot->value);
        *end = p + std::strlen(slot->name);
        return {};
    }
    SlotOpCompileResult result;
    if (ParseFlag(p, links, out, end, &result)) {
        return result;
    }
    // The flag and numbered steps come after all names because their short keywords, down to a
    // single "S" or "G", would otherwise swallow the start of longer names.
    return ParseNumbered(p, links, out, end);
}

// Accepts "PRINT(x", a bare operand, "!x" or "x<operator>y". Null text is allowed and ends as a
// rejection from the first operand.
SlotOpCompileResult SlotOpCompiler::CompileCondition(const char* text, SlotOpChain* op) {
    op->Src2 = Number(0.0f);
    if (text != nullptr && StartsWith(text, "PRINT(")) {
        // Parsing starts after the six characters of "PRINT(". The end position is not asked for,
        // so the closing parenthesis is not checked.
        SlotOpCompileResult result =
            Operand(text + 6, &op->Src1, nullptr, "No valid src specified for \"print()\".\n");
        if (!result.Ok()) {
            return result;
        }
        op->Dest = Number(0.0f);
        op->mOpcode = SlotOpChain::kOpPrint;
        op->mIsCondition = true;
        return result;
    }
    const char* p = text;
    const bool negated = p != nullptr && *p == '!';
    if (negated) {
        ++p;
    }
    const char* end = nullptr;
    SlotOpCompileResult result =
        Operand(p, &op->Src1, &end, "Invalid first operand for boolean slot _operation.\n");
    if (!result.Ok()) {
        return result;
    }
    uint8_t code;
    // A bare operand means "not equal to 0" and a leading "!" means "equal to 0". After "!" the
    // rest of the text is not examined for an operator.
    if (*end == '\0' || negated) {
        code = negated ? SlotOpChain::kOpEqual : SlotOpChain::kOpNotEqual;
        op->Dest = Number(0.0f);
    } else {
        // The operator must begin exactly where the first operand ended. This is also where
        // unknown words fail: they parse as the number 0 without consuming anything, and no
        // operator matches what follows.
        const CodeWord* op_word = FirstMatch(kConditionOperators, end);
        if (op_word == nullptr) {
            return Reject("Invalid _operation type for boolean slot _operation.\n");
        }
        code = op_word->code;
        // An empty remainder parses as the number 0, so "S0=" compares slot 163 with 0.
        result = Operand(end + std::strlen(op_word->text), &op->Dest, nullptr,
                         "Invalid second operand for boolean slot _operation.\n");
        if (!result.Ok()) {
            return result;
        }
    }
    // If either side is a hash, equality switches to the hash opcodes and orderings such as "<"
    // are rejected. A bare name-hash slot therefore becomes kOpHashNotEqual against 0.
    if (SlotOpChain::SlotIsHash(op->Src1) || SlotOpChain::SlotIsHash(op->Dest)) {
        switch (code) {
            case SlotOpChain::kOpEqual:
                code = SlotOpChain::kOpHashEqual;
                break;
            case SlotOpChain::kOpNotEqual:
                code = SlotOpChain::kOpHashNotEqual;
                break;
            case SlotOpChain::kOpHasTag:
            case SlotOpChain::kOpNotHasTag:
                // A tag test needs a slot on the left and a hash on the right. A quoted string on
                // the left fails, since kind 0x24 lacks the slot bit.
                if (!(op->Src1.kind & SlotOpChain::kKindSlot) ||
                    !SlotOpChain::SlotIsHash(op->Dest)) {
                    return Reject("Invalid src for :HasTag:\n");
                }
                break;
            case SlotOpChain::kOpHasLastHitSlotOps:
            case SlotOpChain::kOpWorldNameIs:
                break;
            default:
                return Reject(
                    "Invalid to do anything with a hash beyond equality or non-equality checks!\n");
        }
    }
    op->mOpcode = code;
    op->Src2 = Number(0.0f);
    op->mIsCondition = true;
    return result;
}

// Works on tokens: destination, operator, first operand and, for binary forms, a word and a second
// operand. "S0 += 5" gives Dest and Src1 slot 163, Src2 the number 5 and kOpAdd.
SlotOpCompileResult SlotOpCompiler::CompileAssignment(const char* text, SlotOpChain* op) {
    StringTokenizer tokens(text, nullptr);
    const char* first = tokens.NextToken();
    // Set up front because copies, functions and PRINT never fill the second operand.
    op->Src2 = Number(0.0f);
    op->mIsCondition = false;
    if (StartsWith(first, "PRINT")) {
        SlotOpCompileResult result =
            Operand(tokens.NextToken(), &op->Src1, nullptr,
                    "Invalid first operand in arithmetic slot _operation.\n");
        if (result.Ok()) {
            op->Dest = Number(0.0f);
            op->mOpcode = SlotOpChain::kOpPrint;
        }
        return result;
    }
    const char* ignored = nullptr;
    // Calls ParseOperand directly so that a bad destination and a line that stops after it share
    // one message. Fatal errors are returned first, to keep them from being downgraded to a
    // rejection.
    SlotOpCompileResult result = ParseOperand(first, &op->Dest, &ignored);
    if (result.status == SlotOpCompileStatus::kFatal) {
        return result;
    }
    if (!result.Ok() || !tokens.HasMoreTokens()) {
        return Reject("No _destination slot for arithmetic slot _operation.\n");
    }
    const SlotOrNum& dest = op->Dest;
    // A quoted string passes this test, because its kind 0x24 contains the flag bit 0x20; the
    // SlotIsHash check below is what stops it.
    if (!(dest.kind & SlotOpChain::kKindSlot) && !(dest.kind & SlotOpChain::kKindFlag)) {
        return Reject("Destination must be a slot or flag....\n");
    }
    // Applies to local slots only. Global slots have small numbers as well, and without the
    // IsLocalSlot test they would all be refused.
    if (IsLocalSlot(dest) && dest.SlotNumber() <= kLastWritableByTextSlot) {
        return Reject("Destination is a read-only slot, ignoring  this _operation.\n");
    }
    if (SlotOpChain::SlotIsHash(dest)) {
        return Reject("Invalid to perform arithmetic operations on a hash!\n");
    }
    const char* oper = tokens.NextToken();
    // The empty check also protects the strchr calls below: strchr finds the terminating zero of
    // its string, so an empty operator would count as a match.
    if (*oper == '\0' || !tokens.HasMoreTokens()) {
        return Reject("Missing operand/_operation from arithemetic slot op.\n");
    }
    const char* secondMessage = "Invalid second slot or number in arithmetic slot _operation.\n";
    uint8_t code = SlotOpChain::kOpNone;
    // The compound forms use the destination as first operand. FirstMatch compares only the
    // leading symbol, so "+=" finds the entry for "+".
    if (std::strlen(oper) == 2 && oper[1] == '=' && std::strchr("+-*/", oper[0]) != nullptr) {
        code = FirstMatch(kBinarySymbols, oper)->code;
        op->Src1 = dest;
        result = Operand(tokens.NextToken(), &op->Src2, nullptr, secondMessage);
    } else if (std::strchr("%&|", oper[0]) != nullptr) {
        code = FirstMatch(kBinarySymbols, oper)->code;
        op->Src1 = dest;
        result = Operand(tokens.NextToken(), &op->Src2, nullptr, secondMessage);
    } else if (std::strcmp(oper, "=") == 0) {
        const char* operand = tokens.NextToken();
        const char* firstMessage = "Invalid first operand in arithmetic slot _operation.\n";
        // Functions take one operand and return from here, so further tokens are not read. In
        // "SIN(S0)" the operand ends before the closing parenthesis, which is ignored.
        if (const CodeWord* function = FirstMatch(kFunctions, operand)) {
            result =
                Operand(operand + std::strlen(function->text), &op->Src1, nullptr, firstMessage);
            if (!result.Ok()) {
                return result;
            }
            // Numbers, flags and hashes have no slot bit and are refused; local and global slots
            // both pass.
            if (function->code == SlotOpChain::kOpDefault &&
                !(op->Src1.kind & SlotOpChain::kKindSlot)) {
                return Reject("Can only take the default value of a *slot*.\n");
            }
            op->mOpcode = function->code;
            return result;
        }
        result = Operand(operand, &op->Src1, nullptr, firstMessage);
        if (!result.Ok()) {
            return result;
        }
        // Nothing after the first operand makes this a plain copy; otherwise the next token has to
        // name a binary operation.
        if (!tokens.HasMoreTokens()) {
            code = SlotOpChain::kOpCopy;
        } else {
            const char* word = tokens.NextToken();
            // Symbols are looked up by the word's first character, and whole words only when that
            // fails.
            const CodeWord* binary = FirstMatch(kBinarySymbols, std::string(1, word[0]).c_str());
            if (binary == nullptr) {
                binary = FirstMatch(kBinaryWords, word);
            }
            if (binary == nullptr) {
                char message[512];
                std::snprintf(message, sizeof message,
                              "Invalid _operation type for arithmetic slot _operation: %s\n", word);
                return Reject(message);
            }
            code = binary->code;
            // The second operand is required for every operation in both tables, including those
            // whose name suggests a plain query.
            if (!tokens.HasMoreTokens()) {
                return Reject("Missing last operand from binary arithmetic slot _operation.\n");
            }
            result = Operand(tokens.NextToken(), &op->Src2, nullptr, secondMessage);
        }
    } else {
        char message[512];
        std::snprintf(message, sizeof message, "Invalid _operation for arithmetic: %s\n", oper);
        return Reject(message);
    }
    if (!result.Ok()) {
        return result;
    }
    // These two ranges rely on the numeric order of the opcodes: 38..41 and 44..48 accept a hash
    // as second operand, while 42 and 43 lie between them and do not. An opcode placed inside
    // either range would accept hashes as well.
    const bool takesHash =
        (code >= SlotOpChain::kOpStateHasTag && code <= SlotOpChain::kOpGetPointY) ||
        (code >= SlotOpChain::kOpGetRawPointX && code <= SlotOpChain::kOpNumCharsOnTeam);
    if (SlotOpChain::SlotIsHash(op->Src2) && !takesHash) {
        return Reject("Invalid to perform arithmetic operations on a hash!\n");
    }
    op->mOpcode = code;
    return result;
}

// The reverse of the slot name lookup in ParseOperand. Constants and script names are not
// consulted. If several names share a number, the first in table order is returned, and an unnamed
// slot gives null.
const char* SlotOpCompiler::SlotName(int n) {
    for (const NamedValue& entry : SlotNames::kTable) {
        if (entry.value == n) {
            return entry.name;
        }
    }
    return nullptr;
}
