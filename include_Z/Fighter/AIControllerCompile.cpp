// Compilation of line scripts into flat block lists.
#include <strings.h>

#include <algorithm>
#include <string>

#include "include_Z/Fighter/AIController.h"
#include "system/DJB2Hash.h"
#include "system/LineByLineReader.h"
#include "system/StringTokenizer.h"
#include "system/ZOutput.h"

#include "morvane/poison_clock.h"

namespace {
constexpr const char* kStars = "**********************\n";

// Compares just the first n characters and ignores case, so with n = 2 both "If" and "if:" match.
// Callers that care about the colon look for it themselves.
bool Keyword(const std::string& token, const char* keyword, size_t n) {
    return strncasecmp(token.c_str(), keyword, n) == 0;
}

bool IsKeywordExactly(const std::string& token, const char* keyword) {
    return strcasecmp(token.c_str(), keyword) == 0;
}
}  // namespace

// The format needs exactly one %s, which text fills. The line reported is the last one read, so a
// message about a statement whose body has been read needs a line number kept from before.
void AIController::CompileError(const char* format, const std::string& text) {
    ZOutputFunc("%s", kStars);
    ZOutputFunc("Error: Line %d: ", mLineNumber);
    ZOutputFunc(format, text.c_str());
    ZOutputFunc("%s\n", kStars);
}

// Looks for section headers only. Each section's parser reads on through its closing line, so this
// loop resumes behind it, and lines it doesn't recognise are passed over. Repeated [Init] or
// [Update] sections add to the same list.
void AIController::ParseScriptFile(const std::string& name) {
    const Reader reader = new_line_by_line_reader("temp/" + name);
    while (const char* line = read_line(reader)) {
        ++mLineNumber;
        StringTokenizer tok(line, nullptr);
        if (!tok.HasMoreTokens()) {
            continue;
        }
        const std::string first = tok.NextToken();
        int thenCount = 0;
        int elseCount = 0;
        if (Keyword(first, "[Sequence", 9)) {
            ParseSequenceSection(reader);
        } else if (IsKeywordExactly(first, "[Init]")) {
            BuildScriptBlock(reader, mInitBlocks, thenCount, elseCount, ListContext::kSection);
        } else if (IsKeywordExactly(first, "[Update]")) {
            BuildScriptBlock(reader, mUpdateBlocks, thenCount, elseCount, ListContext::kSection);
        } else if (Keyword(first, "[Function]", 10)) {
            ParseFunctionSection(reader, tok.NextToken());
        }
    }
    // A section closed before its [end_switch] leaves its switch value on the stack; clearing
    // keeps it from reaching CASE lines of the next file.
    mSwitchStack.clear();
    mScriptFileName = name;
    mScriptLoaded = true;
}

void AIController::ParseFunctionSection(const Reader& reader, const char* name) {
    BlockList body;
    int thenCount = 0;
    int elseCount = 0;
    // Compiled before the name is checked, because this is what reads the body's lines. Left
    // unread, they would go back to ParseScriptFile and be taken for section headers.
    BuildScriptBlock(reader, body, thenCount, elseCount, ListContext::kSection);
    if (std::string(name).size() > kMaxNameLength) {
        CompileError("Function name %s is too long; the function is left out.\n", name);
        return;
    }
    // The key is the name's hash, so a later function of the same name replaces the earlier one.
    mFunctions[DJB2Hash(name, 5381u)] = std::move(body);
}

// Appends a block unless it is still empty, so callers can flush their pending block without
// checking. The reset is needed because moving leaves mKind set, and the next flush would append
// the block again.
void AIController::PushBlock(ScriptBlock& block, BlockList& blocks, int& count) {
    if (block.mKind == SCRIPT_BLOCK_NONE) {
        return;
    }
    blocks.push_back(std::move(block));
    block.Reset();
    ++count;
}

// Places the block so that fromEnd blocks follow it, which puts it in front of a body that has
// just been compiled; 0 appends. The returned index holds until the next insertion before it.
int AIController::InsertBlock(ScriptBlock& block, BlockList& blocks, int& count, int fromEnd) {
    const int size = static_cast<int>(blocks.size());
    const int at = (fromEnd <= 0) ? size : std::max(0, size - fromEnd);
    blocks.insert(blocks.begin() + at, std::move(block));
    block.Reset();
    ++count;
    return at;
}

// Compiles statements until the line that closes this list, calling itself for nested bodies.
// Blocks go straight onto the shared list, while thenCount and elseCount tell the caller how many
// of the trailing ones belong to each part. Those counts become jump distances, so each block
// added must be counted exactly once.
void AIController::BuildScriptBlock(const Reader& reader, BlockList& blocks, int& thenCount,
                                    int& elseCount, ListContext context) {
    ScriptBlock pending;
    bool inElse = false;
    auto current = [&]() -> int& { return inElse ? elseCount : thenCount; };
    while (const char* rawLine = read_line(reader)) {
        ++mLineNumber;
        const std::string line = rawLine;
        StringTokenizer tok(line.c_str(), nullptr);
        if (!tok.HasMoreTokens()) {
            continue;
        }
        const std::string first = tok.NextToken();
        if (Keyword(first, "[End]", 5)) {
            PushBlock(pending, blocks, current());
            return;
        }
        if (Keyword(first, "[end_switch]", 12)) {
            PushBlock(pending, blocks, current());
            if (mSwitchStack.empty()) {
                CompileError("%s without an open SWITCH.\n", first);
            } else {
                mSwitchStack.pop_back();
            }
            return;
        }
        // ElseIf has to be tested before ELSE further down, whose four letters would match it too.
        if (Keyword(first, "If", 2) || Keyword(first, "ElseIf", 6)) {
            PushBlock(pending, blocks, current());
            bool endsList = false;
            int& count = current();
            CompileConditional(reader, blocks, first, tok.NextToken(), context, inElse, count,
                               elseCount, &endsList);
            // An ElseIf has read the closing line for the entire chain, so this list ends with it.
            if (endsList) {
                return;
            }
            continue;
        }
        if (Keyword(first, "PlaySequence", 11) || Keyword(first, "Call", 4)) {
            const bool play = (first[0] == 'P' || first[0] == 'p');
            const size_t colonAt = play ? 12 : 4;
            if (first.size() <= colonAt || first[colonAt] != ':') {
                ZOutputFunc("%s", kStars);
                ZOutputFunc("Warning: Line %d: ", mLineNumber);
                ZOutputFunc("%s doesn't have a colon. Able to continue.\n", first.c_str());
                ZOutputFunc("%s\n", kStars);
            }
            PushBlock(pending, blocks, current());
            const std::string name = tok.NextToken();
            if (name.size() > kMaxNameLength) {
                CompileError("Name %s is longer than 63 characters; the statement is left out.\n",
                             name);
                continue;
            }
            ScriptBlock b;
            b.mKind = play ? SCRIPT_BLOCK_PLAY_SEQUENCE : SCRIPT_BLOCK_CALL;
            b.mName = name;
            PushBlock(b, blocks, current());
            continue;
        }
        if (Keyword(first, "ELSE", 4) || Keyword(first, "[END_case]", 10)) {
            PushBlock(pending, blocks, current());
            if (context == ListContext::kSection || context == ListContext::kSwitchBody || inElse) {
                // No statement for it to end: a jump here would have nothing to skip to.
                CompileError("%s outside a condition or case, or a second one in it.\n", first);
                continue;
            }
            ScriptBlock jump;
            jump.mKind = SCRIPT_BLOCK_JUMP;
            // Pushed while inElse is still false, so the jump counts as the last block of the
            // then-part. A failing condition skips it and lands on the first else block.
            PushBlock(jump, blocks, current());
            inElse = true;
            continue;
        }
        if (Keyword(first, "SWITCH", 6)) {
            PushBlock(pending, blocks, current());
            mSwitchStack.push_back(tok.NextToken());
            int t = 0;
            int e = 0;
            BuildScriptBlock(reader, blocks, t, e, ListContext::kSwitchBody);
            // Both parts of the switch body count towards whichever part of the enclosing list
            // holds the SWITCH; otherwise the enclosing jumps would fall short.
            current() += t + e;
            continue;
        }
        if (Keyword(first, "CASE", 4) || Keyword(first, "DEFAULT", 7)) {
            PushBlock(pending, blocks, current());
            // After [END_case] the next CASE is compiled inside the else-part of the one before,
            // so a switch becomes a nested if-else chain.
            const bool chained = context == ListContext::kCaseBody && inElse;
            if ((context != ListContext::kSwitchBody && !chained) || mSwitchStack.empty()) {
                CompileError("%s outside a SWITCH.\n", line);
                continue;
            }
            CompileCase(reader, blocks, line, first, tok.NextToken(), current());
            // The nested case has read through [end_switch], so one such line closes every list of
            // the chain.
            return;
        }
        auto op = std::make_unique<SlotOpChain>();
        if (!op->LoadArithmeticFromText(line.c_str())) {
            ZOutputFunc("%s", kStars);
            ZOutputFunc("Error: Line %d: Exec %s \n", mLineNumber, line.c_str());
            ZOutputFunc(
                "Couldn't properly convert to Aritmetic Slot Op. Recoverly is highly "
                "unlikely.\n");
            ZOutputFunc("%s\n", kStars);
        }
        // Consecutive assignments gather in one block. The other statements flush it first, which
        // keeps script order.
        pending.mKind = SCRIPT_BLOCK_ARITHMETIC;
        SlotOpChain::AppendTo(&pending.mOps, std::move(op));
    }
}

// Compiles the body first, then inserts the condition in front of it, since the skip distance is
// known only afterwards. If, A, ELSE, B, [End] first yields A, jump, B with t = 2 and e = 1; the
// result is condition(2), A, jump(1), B. Conditions joined by "+" are chained in one block.
void AIController::CompileConditional(const Reader& reader, BlockList& blocks,
                                      const std::string& keyword, const char* conditions,
                                      ListContext context, bool inElse, int& current,
                                      int& elseCount, bool* endsList) {
    const int statementLine = mLineNumber;
    bool elseIf = Keyword(keyword, "ElseIf", 6);
    const size_t colonAt = elseIf ? 6 : 2;
    if (keyword.size() <= colonAt || keyword[colonAt] != ':') {
        ZOutputFunc("%s", kStars);
        ZOutputFunc("Warning: Line %d: ", mLineNumber);
        ZOutputFunc("%s doesn't have a colon. Able to continue.\n", keyword.c_str());
        ZOutputFunc("%s\n", kStars);
    }
    if (elseIf && (context != ListContext::kIfBody || inElse)) {
        // Nothing encloses it to end: it is compiled as a plain If.
        CompileError("%s outside the then-part of a condition; compiled as If.\n", keyword);
        elseIf = false;
    }
    ScriptBlock condition;
    condition.mKind = SCRIPT_BLOCK_CONDITION;
    StringTokenizer parts(conditions, "+");
    while (parts.HasMoreTokens()) {
        const char* text = parts.NextToken();
        auto op = std::make_unique<SlotOpChain>();
        if (!op->LoadBooleanFromText(text)) {
            ZOutputFunc("%s", kStars);
            ZOutputFunc("Error: Line %d: Condition %s \n", statementLine, text);
            ZOutputFunc(
                "Couldn't properly convert to Boolean Slot Op. Recoverly is highly "
                "unlikely.\n");
            ZOutputFunc("%s\n", kStars);
        }
        SlotOpChain::AppendTo(&condition.mOps, std::move(op));
    }
    int t = 0;
    int e = 0;
    BuildScriptBlock(reader, blocks, t, e, ListContext::kIfBody);
    condition.mJump = t;
    int index = 0;
    if (!elseIf) {
        index = InsertBlock(condition, blocks, current, t + e);
        current += t + e;
    } else {
        // The new jump closes the enclosing then-part, and the condition opens its else-part. Both
        // go in at the same distance from the end, so the jump must be inserted first to stand
        // before the condition. For If, A, ElseIf, B, [End] the enclosing list gets t = 2 (A,
        // jump) and e = 2 (condition, B).
        ScriptBlock jump;
        jump.mKind = SCRIPT_BLOCK_JUMP;
        InsertBlock(jump, blocks, current, t + e);
        index = InsertBlock(condition, blocks, elseCount, t + e);
        elseCount += t + e;
        *endsList = true;
    }
    // The condition stands at index, so index + t is the last then-block. Without an else-part e
    // is 0, and a nested jump that happens to stand there keeps its distance of 0.
    const size_t last = static_cast<size_t>(index + t);
    if (last < blocks.size() && blocks[last].mKind == SCRIPT_BLOCK_JUMP) {
        blocks[last].mJump = e;
    }
}

// Compiles one case together with the cases after it, which arrive as its else-part. Two cases
// with bodies A and B become condition(2), A, jump(3), condition(2), B, jump(0), so finishing A
// skips the whole second case.
void AIController::CompileCase(const Reader& reader, BlockList& blocks, const std::string& line,
                               const std::string& keyword, const char* value, int& current) {
    // Kept because reading the body advances mLineNumber, and the pairing message below is printed
    // after that.
    const int statementLine = mLineNumber;
    const bool isCase = (keyword[0] == 'C' || keyword[0] == 'c');
    // DEFAULT gets a constant comparison so that it has the same block shape as a CASE. The switch
    // value is read here, before the body's [end_switch] pops it.
    const std::string text = isCase ? mSwitchStack.back() + "=" + value : std::string("1=1");
    ScriptBlock condition;
    condition.mKind = SCRIPT_BLOCK_CONDITION;
    auto op = std::make_unique<SlotOpChain>();
    if (!op->LoadBooleanFromText(text.c_str())) {
        ZOutputFunc("%s", kStars);
        ZOutputFunc("Error: Line %d: Condition %s \n", statementLine, text.c_str());
        ZOutputFunc(
            "Couldn't properly convert to Boolean Slot Op. Recoverly is highly "
            "unlikely.\n");
        ZOutputFunc("%s\n", kStars);
    }
    condition.mOps = std::move(op);
    int t = 0;
    int e = 0;
    BuildScriptBlock(reader, blocks, t, e, ListContext::kCaseBody);
    condition.mJump = t;
    const int index = InsertBlock(condition, blocks, current, t + e);
    current += t + e;
    const size_t last = static_cast<size_t>(index + t);
    if (last < blocks.size() && blocks[last].mKind == SCRIPT_BLOCK_JUMP) {
        blocks[last].mJump = e;
    } else {
        ZOutputFunc("%s", kStars);
        ZOutputFunc("Error: LineNum %d: Case: %s ", statementLine, line.c_str());
        ZOutputFunc(
            "Does not have a matching [END_Case]. Vuzadi check proper pairing, and "
            "contact Rurik if it looks right\n");
        ZOutputFunc("%s", kStars);
    }
}
