/*
 * Checks how script text turns into operands and operation codes, without running any of them.
 * Tables of text are fed to the operand parser, the condition compiler and the assignment
 * compiler, and the results are compared field by field with operands built by small helpers.
 * Failures are pinned as well, both the exact message and whether the status is rejected or fatal.
 * The two compilers build on the operand parser, so a change to its clamping or stopping rules
 * shows up in all the tables.
 */
#include "include_Z/Character/SlotOpCompiler.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "system/DJB2Hash.h"

namespace {

using Status = SlotOpCompileStatus;
using SlotOrNum = SlotOpChain::SlotOrNum;

// Comparing bits rather than floats is stricter: it tells -0 from 0, and it also works for hashes
// and slot numbers, which are not floats.
uint32_t Bits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Expected operand: kind and value bits.
struct Operand {
    uint8_t kind;
    uint32_t bits;
};
// Kind 0 is a plain number, and its value is stored as float bits.
Operand Num(float f) {
    return {0x00, Bits(f)};
}
// A slot number is stored as a plain integer, not as float bits. The link bits come from the
// prefix, for example 0x10 for E. and 0x18 for PT.
Operand Slot(int n, uint8_t links = 0) {
    return {static_cast<uint8_t>(0x01 | links), uint32_t(n)};
}
Operand Global(int n) {
    return {0x03, uint32_t(n)};
}
// Unlike slots, flags store their number as float bits.
Operand Flag(int n) {
    return {0x20, Bits(static_cast<float>(n))};
}
// A whole group is named by its first flag: 0, 32 or 64. The extra 0x02 bit is what separates it
// from a single flag.
Operand Group(int first) {
    return {0x22, Bits(static_cast<float>(first))};
}
Operand Hash(const char* name) {
    return {0x24, DJB2Hash(name, 5381u)};
}

// Kind and bits are checked separately and without stopping, so one failure shows both, along with
// the text of the row.
void ExpectOperand(const SlotOrNum& actual, const Operand& expected, const std::string& text) {
    EXPECT_EQ(actual.kind, expected.kind) << text;
    EXPECT_EQ(actual.bits, expected.bits) << text;
}

}  // namespace

TEST(SlotOpCompiler, OperandsParseWithPrefixesClampsAndNumbers) {
    struct Case {
        const char* text;
        Operand expected;
        // How many characters the parser consumed. The compilers rely on this position to find the
        // operator or the next operand.
        int endOffset;
    };
    // S numbers are added to 163, wrapped to a byte and then capped at 171: S93 gives 256 and
    // wraps to 0, S264 gives 427 and wraps to 171, and S-200 gives 219 and is capped. Global
    // numbers are limited to 0 to 8, and once-per flags to their own group, so ONCEPERJUMP40 ends
    // at 63. Unknown words read as 0 with nothing consumed. The longest matching name wins, so
    // THROWX is not THROW. Hashes and random operands drop their link prefix, while flags keep it.
    const Case cases[] = {
        {"E.LIFEBAR", Slot(64, 0x10), 9},
        {"PT.XPOS", Slot(155, 0x18), 7},
        {"E.A.XPOS", Slot(155, 0x90), 8},
        {"PRNT.XPOS", Slot(155, 0x90), 9},
        {"L.T.XPOS", Slot(155, 0x48), 8},
        {"E.\"Idle\"", Hash("Idle"), 8},
        {"\"idle\"<3", Hash("IDLE"), 6},
        {"S0", Slot(163), 2},
        {"S8", Slot(171), 2},
        {"S9", Slot(171), 2},
        {"S93", Slot(0), 3},
        {"S264", Slot(171), 4},
        {"S-200", Slot(171), 5},
        {"SLOT5", Slot(168), 5},
        {"Something", Slot(163), 1},
        {"G3", Global(3), 2},
        {"G0", Global(0), 2},
        {"G-2", Global(0), 3},
        {"G12", Global(8), 3},
        {"GLOBAL2", Global(2), 7},
        {"-3/4", Num(-0.75f), 4},
        {"3/-4", Num(-0.75f), 4},
        {"-3/-4", Num(0.75f), 5},
        {"5/0", Num(5.0f), 3},
        {"(7)", Num(7.0f), 2},
        {"(-1/2)", Num(-0.5f), 5},
        {"2.5", Num(2.0f), 1},
        {"-0", Num(0.0f), 2},
        {"99999999999", Num(2147483647.0f), 11},
        {"hello", Num(0.0f), 0},
        {"E.hello", Num(0.0f), 2},
        {"TEMP6", Num(0.0f), 0},
        {"ONCEPERJUMP40", Flag(63), 13},
        {"ONCEPERJUMP3", Flag(35), 12},
        {"ONCEPERCOMBO3", Flag(67), 13},
        {"ONCEPERCOMBO99", Flag(95), 14},
        {"ONCEPERCOMBOALL", Group(64), 15},
        {"ONCEPERJUMPALL", Group(32), 14},
        {"ALLFLAGS", Group(0), 8},
        {"FLAG7", Flag(7), 5},
        {"FLAG", Flag(0), 4},
        {"E.FLAG31", {0x30, Bits(31.0f)}, 8},
        {"RANDOM10", {0x04, Bits(10.0f)}, 8},
        {"E.RANDOM", {0x04, Bits(0.0f)}, 8},
        {"FRAMESINSTATE>30", Slot(0), 13},
        {"lifebar", Slot(64), 7},
        {"BASEMETERGAIN=0", Slot(92), 13},
        {"BEAMSTRETCH=1", Slot(121), 11},
        {"CHECKFRAMES", Slot(83), 11},
        {"PROJECTGROUND", Slot(154), 13},
        {"E.PROJECTGROUND", Slot(154, 0x10), 15},
        {"TEMP1", Slot(1), 5},
        {"RETVAL5", Slot(10), 7},
        {"PARAMETER3", Slot(13), 10},
        {"SEQUENCECOMPLETE", Slot(0), 16},
        {"GRD", Slot(5), 3},
        {"THROW", Slot(111), 5},
        {"THROWX", Slot(112), 6},
        {"PALFXSELF2TIME", Slot(76), 14},
        {"LastHitCannotKill", Slot(21), 17},
        {"CAMSHAKE", Slot(63), 8},
        {"CAMSHAKEL", Num(1.0f), 9},
        {"FACINGLEFT", Num(-1.0f), 10},
        {"E.PHYSICSLOCK", {0x10, Bits(4.0f)}, 13},
        {"ProtectPointFromProjectiles", Num(262144.0f), 27},
        {"THROWSANDMIDHITS", Num(7.0f), 16},
    };
    for (const Case& c : cases) {
        SlotOrNum operand;
        const char* end = nullptr;
        const SlotOpCompileResult result = SlotOpCompiler::ParseOperand(c.text, &operand, &end);
        // Stops the test on failure, because the operand and the end pointer below are only
        // meaningful after a successful parse.
        ASSERT_TRUE(result.Ok()) << c.text << ": " << result.message;
        ExpectOperand(operand, c.expected, c.text);
        EXPECT_EQ(end - c.text, c.endOffset) << c.text;
    }
}

TEST(SlotOpCompiler, MalformedOperandsAreRejectedOrFatal) {
    struct Case {
        const char* text;
        Status status;
        const char* message;
    };
    // An unclosed parenthesis or a malformed slot is only rejected, while an unclosed quote, an
    // empty name, a retired keyword or a flag above 31 is fatal. Callers can therefore tell the
    // two levels apart by status. The messages are compared in full, including their line breaks.
    const Case cases[] = {
        {"S(3)", Status::kRejected, "Invalid slot specification - no parens or slashes allowed.\n"},
        {"S1/2", Status::kRejected, "Invalid slot specification - no parens or slashes allowed.\n"},
        {"(7", Status::kRejected, "No matching parenthesis \")\" found\n"},
        {"\"abc", Status::kFatal, "Hash string doesn't end in a quote! (Somewhere...)\n"},
        {"E.\"\"", Status::kFatal, "String E.\"\" can't be hashed"},
        {"SETATTACKERONHIT", Status::kFatal,
         "SetAttackerOnHit has been deprecated, moved to NewHit section as SetVictimAsAttacker\n"},
        {"FLAG32", Status::kFatal, "Attempt to set Flag > 31! 31 is the max number of flags.\n"},
    };
    for (const Case& c : cases) {
        SlotOrNum operand;
        const char* end = nullptr;
        const SlotOpCompileResult result = SlotOpCompiler::ParseOperand(c.text, &operand, &end);
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
    SlotOrNum operand;
    const char* end = nullptr;
    // Null text is reported as a rejection rather than being read.
    EXPECT_EQ(SlotOpCompiler::ParseOperand(nullptr, &operand, &end).status, Status::kRejected);
}

TEST(SlotOpCompiler, ConditionsCompileToTheirCodes) {
    struct Case {
        const char* text;
        uint8_t code;
        Operand src1;
        Operand dest;
    };
    // A lone operand becomes "not equal to 0" and a leading ! becomes "equals 0", after which the
    // rest of the text is ignored, as in !ONGROUND>2. Only one = belongs to the operator, so in
    // LIFEBAR==5 the operand starts at the second = and reads as 0. Hash operands switch the code
    // to the hash comparisons, even for !MYNAME. Named checks ignore case, and a ! after the colon
    // picks the negated code.
    const Case cases[] = {
        {"FRAMESINSTATE>30", SlotOpChain::kOpGreater, Slot(0), Num(30)},
        {"LIFEBAR==5", SlotOpChain::kOpEqual, Slot(64), Num(0)},
        {"!ONGROUND>2", SlotOpChain::kOpEqual, Slot(5), Num(0)},
        {"ONGROUND", SlotOpChain::kOpNotEqual, Slot(5), Num(0)},
        {"XPOS<=-3/4", SlotOpChain::kOpLessEqual, Slot(155), Num(-0.75f)},
        {"XPOS<3", SlotOpChain::kOpLess, Slot(155), Num(3)},
        {"XPOS>=3", SlotOpChain::kOpGreaterEqual, Slot(155), Num(3)},
        {"XPOS!=S1", SlotOpChain::kOpNotEqual, Slot(155), Slot(164)},
        {"ENEMYNAME=\"Idle\"", SlotOpChain::kOpHashEqual, Slot(50), Hash("Idle")},
        {"ENEMYNAME!=\"Idle\"", SlotOpChain::kOpHashNotEqual, Slot(50), Hash("Idle")},
        {"!MYNAME", SlotOpChain::kOpHashEqual, Slot(47), Num(0)},
        {"STATENUM:HasTag:\"Air\"", SlotOpChain::kOpHasTag, Slot(39), Hash("Air")},
        {"E.STATENUM:!hastag:\"Air\"", SlotOpChain::kOpNotHasTag, Slot(39, 0x10), Hash("Air")},
        {"S0:WorldNameIs:\"Dock\"", SlotOpChain::kOpWorldNameIs, Slot(163), Hash("Dock")},
        {"E.S0:HasLastHitSlotOps:1", SlotOpChain::kOpHasLastHitSlotOps, Slot(163, 0x10), Num(1)},
        {"S0:PaletteIndexIs:2", SlotOpChain::kOpPaletteIndexIs, Slot(163), Num(2)},
        {"1:BlindHelpOn:1", SlotOpChain::kOpBlindHelpOn, Num(1), Num(1)},
        {"PT.S0:IsLastLifebar:0", SlotOpChain::kOpIsLastLifebar, Slot(163, 0x18), Num(0)},
        {"PRINT(S0)", SlotOpChain::kOpPrint, Slot(163), Num(0)},
    };
    for (const Case& c : cases) {
        SlotOpChain op;
        const SlotOpCompileResult result = SlotOpCompiler::CompileCondition(c.text, &op);
        ASSERT_TRUE(result.Ok()) << c.text << ": " << result.message;
        EXPECT_EQ(op.mOpcode, c.code) << c.text;
        EXPECT_TRUE(op.mIsCondition) << c.text;
        ExpectOperand(op.Src1, c.src1, c.text);
        ExpectOperand(op.Dest, c.dest, c.text);
        // Conditions use only Src1 and Dest, so Src2 must stay at a plain 0. One text also gives
        // exactly one operation; building longer chains is left to the caller.
        ExpectOperand(op.Src2, Num(0), c.text);
        EXPECT_EQ(op.GetNext(), nullptr);
    }
}

TEST(SlotOpCompiler, BadConditionsFailWithTheirMessages) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Hashes have no order, so anything but equality on them is refused, including named checks
    // that expect a number. HasTag needs a slot on its left, which is why 5 fails there. Errors
    // from an operand are replaced by a message saying which side was wrong.
    const Case cases[] = {
        {"MYNAME<\"x\"",
         "Invalid to do anything with a hash beyond equality or non-equality "
         "checks!\n"},
        {"MYNAME:PaletteIndexIs:3",
         "Invalid to do anything with a hash beyond equality or "
         "non-equality checks!\n"},
        {"5:HasTag:\"Air\"", "Invalid src for :HasTag:\n"},
        {"S0?3", "Invalid _operation type for boolean slot _operation.\n"},
        {"S0<(3", "Invalid second operand for boolean slot _operation.\n"},
        {"S(1)>3", "Invalid first operand for boolean slot _operation.\n"},
        {"PRINT(S(1))", "No valid src specified for \"print()\".\n"},
    };
    for (const Case& c : cases) {
        SlotOpChain op;
        const SlotOpCompileResult result = SlotOpCompiler::CompileCondition(c.text, &op);
        EXPECT_EQ(result.status, Status::kRejected) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
    SlotOpChain op;
    // A fatal error inside an operand is passed on as fatal and not reduced to a rejection.
    EXPECT_EQ(SlotOpCompiler::CompileCondition("FLAG40>1", &op).status, Status::kFatal);
}

TEST(SlotOpCompiler, AssignmentsCompileToTheirCodes) {
    struct Case {
        const char* text;
        uint8_t code;
        Operand src1;
        Operand src2;
        Operand dest;
    };
    // Compound forms are expanded, so S0 += 1 is stored as S0 = S0 + 1 with the destination
    // repeated in Src1. For & and | the second character is not checked, so "S0 & 6" and "S0 |x 6"
    // both compile. Operator words match by their beginning and ignore case, which is why MAXIMUM
    // works as MAX. Functions place their argument in Src1, leave Src2 at 0 and ignore text after
    // it.
    const Case cases[] = {
        {"S0 += 1", SlotOpChain::kOpAdd, Slot(163), Num(1), Slot(163)},
        {"S0 -= S1", SlotOpChain::kOpSubtract, Slot(163), Slot(164), Slot(163)},
        {"G2 *= 3", SlotOpChain::kOpMultiply, Global(2), Num(3), Global(2)},
        {"S0 /= 2", SlotOpChain::kOpDivide, Slot(163), Num(2), Slot(163)},
        {"S0 %= 2", SlotOpChain::kOpRemainder, Slot(163), Num(2), Slot(163)},
        {"S0 & 6", SlotOpChain::kOpAnd, Slot(163), Num(6), Slot(163)},
        {"S0 |x 6", SlotOpChain::kOpOr, Slot(163), Num(6), Slot(163)},
        {"S0 = S1", SlotOpChain::kOpCopy, Slot(164), Num(0), Slot(163)},
        {"S0 = \"Fx\"", SlotOpChain::kOpCopy, Hash("Fx"), Num(0), Slot(163)},
        {"FLAG3 = 1", SlotOpChain::kOpCopy, Num(1), Num(0), Flag(3)},
        {"ONCEPERCOMBOALL = 0", SlotOpChain::kOpCopy, Num(0), Num(0), Group(64)},
        {"S0 = 2 MAXIMUM 3", SlotOpChain::kOpMax, Num(2), Num(3), Slot(163)},
        {"S0 = 2 min 3", SlotOpChain::kOpMin, Num(2), Num(3), Slot(163)},
        {"S0 = S1 - 3", SlotOpChain::kOpSubtract, Slot(164), Num(3), Slot(163)},
        {"S0 = S1 ATAN2 S2", SlotOpChain::kOpAtan2, Slot(164), Slot(165), Slot(163)},
        {"S0 = STATENUM HASTAG \"Air\"", SlotOpChain::kOpStateHasTag, Slot(39), Hash("Air"),
         Slot(163)},
        {"S0 = E.S1 GETPOINTX \"Hand\"", SlotOpChain::kOpGetPointX, Slot(164, 0x10), Hash("Hand"),
         Slot(163)},
        {"S0 = 0 NUMCHARSONTEAM 0", SlotOpChain::kOpNumCharsOnTeam, Num(0), Num(0), Slot(163)},
        {"S0 = SIN(S1", SlotOpChain::kOpSin, Slot(164), Num(0), Slot(163)},
        {"S0 = sqrt(S1) trailing", SlotOpChain::kOpSqrt, Slot(164), Num(0), Slot(163)},
        {"S0 = DEFAULT(LIFEBAR)", SlotOpChain::kOpDefault, Slot(64), Num(0), Slot(163)},
        {"S0 = VICTIMPTY(\"Neck\")", SlotOpChain::kOpVictimPtY, Hash("Neck"), Num(0), Slot(163)},
        {"PRINT S0", SlotOpChain::kOpPrint, Slot(163), Num(0), Num(0)},
    };
    for (const Case& c : cases) {
        SlotOpChain op;
        const SlotOpCompileResult result = SlotOpCompiler::CompileAssignment(c.text, &op);
        ASSERT_TRUE(result.Ok()) << c.text << ": " << result.message;
        EXPECT_EQ(op.mOpcode, c.code) << c.text;
        // The flag must be off, because an operation marked as a condition does nothing when it is
        // executed.
        EXPECT_FALSE(op.mIsCondition) << c.text;
        ExpectOperand(op.Src1, c.src1, c.text);
        ExpectOperand(op.Src2, c.src2, c.text);
        ExpectOperand(op.Dest, c.dest, c.text);
    }
}

TEST(SlotOpCompiler, BadAssignmentsFailWithTheirMessages) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Read-only names are refused here, while the run-time guard only covers slots up to 36. A
    // destination must be a slot or a flag, and one that holds a hash, such as MYNAME, cannot be
    // assigned. Hashes are also refused in arithmetic on either side, although a plain copy of one
    // is allowed. "S0 + 1" fails even though "S0 & 6" compiles, so the short form does not extend
    // to +.
    const Case cases[] = {
        {"DEBUG1 = 5", "Destination is a read-only slot, ignoring  this _operation.\n"},
        {"DEBUG1X = 5", "Destination is a read-only slot, ignoring  this _operation.\n"},
        {"E.FRAMESINSTATE = 5", "Destination is a read-only slot, ignoring  this _operation.\n"},
        {"S0 + 1", "Invalid _operation for arithmetic: +\n"},
        {"S0 == 1", "Invalid _operation for arithmetic: ==\n"},
        {"S0", "No _destination slot for arithmetic slot _operation.\n"},
        {"", "No _destination slot for arithmetic slot _operation.\n"},
        {"S(0) = 1", "No _destination slot for arithmetic slot _operation.\n"},
        {"5 = 3", "Destination must be a slot or flag....\n"},
        {"RANDOM3 = 3", "Destination must be a slot or flag....\n"},
        {"MYNAME = 3", "Invalid to perform arithmetic operations on a hash!\n"},
        {"\"x\" = 3", "Invalid to perform arithmetic operations on a hash!\n"},
        {"S0 =", "Missing operand/_operation from arithemetic slot op.\n"},
        {"S0 = (1", "Invalid first operand in arithmetic slot _operation.\n"},
        {"S0 = DEFAULT(5)", "Can only take the default value of a *slot*.\n"},
        {"S0 = 1 FOO 2", "Invalid _operation type for arithmetic slot _operation: FOO\n"},
        {"S0 = 1 +", "Missing last operand from binary arithmetic slot _operation.\n"},
        {"S0 = 1 + (2", "Invalid second slot or number in arithmetic slot _operation.\n"},
        {"S0 += (2", "Invalid second slot or number in arithmetic slot _operation.\n"},
        {"S0 = S1 + \"x\"", "Invalid to perform arithmetic operations on a hash!\n"},
        {"S0 += MYNAME", "Invalid to perform arithmetic operations on a hash!\n"},
        {"S0 = 1 HASLASTHITSLOTOPS \"x\"", "Invalid to perform arithmetic operations on a hash!\n"},
    };
    for (const Case& c : cases) {
        SlotOpChain op;
        const SlotOpCompileResult result = SlotOpCompiler::CompileAssignment(c.text, &op);
        EXPECT_EQ(result.status, Status::kRejected) << c.text;
        EXPECT_EQ(result.message, c.message) << c.text;
    }
    SlotOpChain op;
    // An unterminated string stays fatal when it occurs inside an assignment.
    EXPECT_EQ(SlotOpCompiler::CompileAssignment("S0 = \"open", &op).status, Status::kFatal);
}

// Several names can parse to one slot, but the reverse lookup gives a single name: GRD and
// ONGROUND both mean slot 5, and only ONGROUND comes back. Slot 85 lies inside the range yet has
// no name, and 163 is reached through the numbered S form, so both give null, as does a negative
// number. Callers must be ready for a null result.
TEST(SlotOpCompiler, SlotNamesMatchTheirNumbers) {
    EXPECT_STREQ(SlotOpCompiler::SlotName(0), "FRAMESINSTATE");
    EXPECT_STREQ(SlotOpCompiler::SlotName(5), "ONGROUND");
    EXPECT_STREQ(SlotOpCompiler::SlotName(64), "LIFEBAR");
    EXPECT_STREQ(SlotOpCompiler::SlotName(162), "MAXREPEATS");
    EXPECT_EQ(SlotOpCompiler::SlotName(85), nullptr);
    EXPECT_EQ(SlotOpCompiler::SlotName(163), nullptr);
    EXPECT_EQ(SlotOpCompiler::SlotName(-1), nullptr);
}
