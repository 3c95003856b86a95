/*
 * Gives Lua scripts find, match, gmatch and gsub on a backtracking matcher whose work counts
 * against the sandbox's step budget. An entry point fills a MatchState with Prepare, then runs
 * Reprepare, Match and Settle for one start position after another; a plain find goes through
 * FindPlain instead. Match and its helpers call each other for the rest of the pattern, so a
 * returned pointer is the end of the whole remaining match, and null means no match or a failed
 * state. Captures stay in the state as pointers into the subject until PushCaptures or a
 * replacement reads them.
 */
#include "ScriptPatterns.h"

#include "ScriptSandbox.h"

#include <lua.hpp>

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cctype>
#include <cstring>

// The matcher follows Lua 5.4's pattern language item by item (classes,
// sets, the quantifiers * + - ?, anchors, captures, %b and %f), so that a
// script sees the results it would see in plain Lua. Its state is plain
// data: a Lua error may unwind through these frames (a gsub replacement
// function raising one), and nothing here needs a destructor.
namespace {

constexpr char kEscape = '%';
constexpr int kMaxCaptures = 32;
// Bounds nested Match calls, and with them the C stack. It does not bound the pattern's length,
// since plain items are handled in Match's loop without a new call.
constexpr int kMaxDepth = 200;
// Both markers are negative, so neither can be taken for a real capture length, which is zero or
// more.
constexpr ptrdiff_t kCaptureUnfinished = -1;
constexpr ptrdiff_t kCapturePosition = -2;
// How often (in steps) a long match looks at the clock.
constexpr long long kClockInterval = 4096;

enum class MatchError { None, Exhausted, Message };

// The pointers borrow the bytes of Lua strings, which must stay reachable from Lua (on the stack
// or as upvalues) while the state is in use. nStepsLeft is a working copy of the sandbox's budget,
// and nStepsUsed is what Settle still has to charge.
struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* patEnd;
    lua_State* L;
    int level;
    int depth;
    long long nStepsLeft;
    long long nStepsUsed;
    MatchError error;
    const char* lpszMessage;
    int nMessageArgument;
    struct {
        const char* init;
        ptrdiff_t len;
    } capture[kMaxCaptures];
};

bool Failed(const MatchState& ms) { return ms.error != MatchError::None; }

void Fail(MatchState& ms, const char* lpszMessage, int nArgument = 0) {
    // The first failure wins; a later one met while the calls return does not replace it. The text
    // is a luaL_error format, hence the doubled percent signs, and nArgument fills its %d if it
    // has one.
    if (Failed(ms)) return;
    ms.error = MatchError::Message;
    ms.lpszMessage = lpszMessage;
    ms.nMessageArgument = nArgument;
}

// One step of work; false (with the state failed) when the budget is spent.
bool Step(MatchState& ms) {
    if (Failed(ms)) return false;
    ++ms.nStepsUsed;
    // The step that brings the count to zero already fails: with 1 left, the first call returns
    // false.
    if (--ms.nStepsLeft <= 0 || (ms.nStepsUsed % kClockInterval == 0 && ScriptSandbox::TimeIsUp(ms.L))) {
        ms.error = MatchError::Exhausted;
        return false;
    }
    return true;
}

// The pattern's character at p, or NUL past its end (Lua's strings end in
// one, and its matcher reads it there).
char At(const MatchState& ms, const char* p) { return p < ms.patEnd ? *p : '\0'; }
unsigned char Subject(const MatchState& ms, const char* s) {
    return s < ms.srcEnd ? static_cast<unsigned char>(*s) : 0;
}

void Prepare(MatchState& ms, lua_State* L, const char* s, size_t ls, const char* p, size_t lp) {
    ms.L = L;
    ms.srcInit = s;
    ms.srcEnd = s + ls;
    ms.patEnd = p + lp;
    ms.nStepsLeft = ScriptSandbox::StepsLeft(L);
    ms.nStepsUsed = 0;
    ms.error = MatchError::None;
    ms.lpszMessage = nullptr;
    ms.nMessageArgument = 0;
}

void Reprepare(MatchState& ms) {
    // Clears only what belongs to one attempt. Steps and error carry on, so trying many start
    // positions cannot renew the budget.
    ms.level = 0;
    ms.depth = kMaxDepth;
}

// Finds the end of the single-character item at p without matching it: for "%a+" the result points
// at the '+', for "[a-z]*" at the '*'. p must lie before the pattern's end.
const char* ClassEnd(MatchState& ms, const char* p) {
    switch (*p++) {
    case kEscape:
        if (p == ms.patEnd) {
            Fail(ms, "malformed pattern (ends with '%%')");
            return nullptr;
        }
        return p + 1;
    case '[':
        if (At(ms, p) == '^') p++;
        do {  // look for a ']'; the first character of the set may be one
            if (p == ms.patEnd) {
                Fail(ms, "malformed pattern (missing ']')");
                return nullptr;
            }
            // An escaped character is skipped whole, so in "[%]]" the first ']' belongs to the set
            // and the second closes it.
            if (*(p++) == kEscape && p < ms.patEnd) p++;
        } while (At(ms, p) != ']');
        return p + 1;
    default: return p;
    }
}

// c must be in 0 to 255, as the ctype functions require. A letter that names no class, or any
// punctuation, stands for itself, so "%." matches just a dot.
bool MatchClass(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c) != 0; break;
    case 'c': res = std::iscntrl(c) != 0; break;
    case 'd': res = std::isdigit(c) != 0; break;
    case 'g': res = std::isgraph(c) != 0; break;
    case 'l': res = std::islower(c) != 0; break;
    case 'p': res = std::ispunct(c) != 0; break;
    case 's': res = std::isspace(c) != 0; break;
    case 'u': res = std::isupper(c) != 0; break;
    case 'w': res = std::isalnum(c) != 0; break;
    case 'x': res = std::isxdigit(c) != 0; break;
    case 'z': res = c == 0; break;  // kept by Lua for old scripts
    default: return cl == c;
    }
    // An upper-case letter is the complement: '7' against "%D" is a digit, so the answer is false.
    return std::isupper(cl) ? !res : res;
}

// p at the set's '[', ec at its ']'.
bool MatchBracketClass(const MatchState& ms, int c, const char* p, const char* ec) {
    bool bIn = true;
    if (At(ms, p + 1) == '^') {
        bIn = false;
        p++;
    }
    while (++p < ec) {
        if (*p == kEscape) {
            p++;
            if (MatchClass(c, static_cast<unsigned char>(At(ms, p)))) return bIn;
        } else if (At(ms, p + 1) == '-' && p + 2 < ec) {
            // A range takes three characters: for "a-f" p now stands on 'f' and p - 2 on 'a', both
            // ends included. In "[a-]" the dash is the last character before ']', so it is no
            // range and matches itself.
            p += 2;
            if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) return bIn;
        } else if (static_cast<unsigned char>(*p) == c) {
            return bIn;
        }
    }
    return !bIn;
}

bool SingleMatch(const MatchState& ms, const char* s, const char* p, const char* ep) {
    // At the subject's end no item matches, not even '.', so callers may step s forward after a
    // true answer.
    if (s >= ms.srcEnd) return false;
    const int c = static_cast<unsigned char>(*s);
    switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(c, static_cast<unsigned char>(At(ms, p + 1)));
    case '[': return MatchBracketClass(ms, c, p, ep - 1);
    default: return static_cast<unsigned char>(*p) == c;
    }
}

const char* Match(MatchState& ms, const char* s, const char* p);

// p stands on the two delimiters after "%b". With "()" on "(a(b)c)" the count goes 1, 2, 1, 0 and
// the result lies behind the last parenthesis.
const char* MatchBalance(MatchState& ms, const char* s, const char* p) {
    if (p >= ms.patEnd - 1) {
        Fail(ms, "malformed pattern (missing arguments to '%%b')");
        return nullptr;
    }
    if (s >= ms.srcEnd || *s != *p) return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int nOpen = 1;
    while (++s < ms.srcEnd) {
        if (!Step(ms)) return nullptr;
        // The closing character is tested first, so with equal delimiters, as in "%b''", the next
        // quote closes instead of nesting.
        if (*s == e) {
            if (--nOpen == 0) return s + 1;
        } else if (*s == b) {
            nOpen++;
        }
    }
    return nullptr;
}

// ep is at the quantifier, so ep + 1 is the rest of the pattern. For ".*b" on "abcbd" the run is 5
// long; the rest fails at 5 and 4 and matches at 3, so the match ends after "abcb".
const char* MaxExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    ptrdiff_t i = 0;
    while (SingleMatch(ms, s + i, p, ep)) {
        if (!Step(ms)) return nullptr;
        i++;
    }
    // Tries the longest run first, one character shorter each time.
    while (i >= 0) {
        const char* res = Match(ms, s + i, ep + 1);
        // A failed state must stop the backtracking too, or a spent budget would be tried again at
        // each shorter length.
        if (res != nullptr || Failed(ms)) return res;
        i--;
    }
    return nullptr;
}

// The shortest run first: ".-b" on "abcb" ends after "ab". Each round calls Match, which counts
// the step, so the loop needs none of its own.
const char* MinExpand(MatchState& ms, const char* s, const char* p, const char* ep) {
    for (;;) {
        const char* res = Match(ms, s, ep + 1);
        if (res != nullptr || Failed(ms)) return res;
        if (!SingleMatch(ms, s, p, ep)) return nullptr;
        s++;
    }
}

const char* StartCapture(MatchState& ms, const char* s, const char* p, ptrdiff_t what) {
    const int level = ms.level;
    if (level >= kMaxCaptures) {
        Fail(ms, "too many captures");
        return nullptr;
    }
    ms.capture[level].init = s;
    ms.capture[level].len = what;
    ms.level = level + 1;
    const char* res = Match(ms, s, p);
    // Gives the slot back when the rest does not match, so that another alternative starts with
    // the captures it had before.
    if (res == nullptr) ms.level--;
    return res;
}

// Searches from the newest capture down because parentheses nest: in "((a)b)" the first ')' closes
// the second capture and the last one closes the first.
int CaptureToClose(MatchState& ms) {
    for (int level = ms.level - 1; level >= 0; level--)
        if (ms.capture[level].len == kCaptureUnfinished) return level;
    Fail(ms, "invalid pattern capture");
    return -1;
}

const char* EndCapture(MatchState& ms, const char* s, const char* p) {
    const int l = CaptureToClose(ms);
    if (l < 0) return nullptr;
    ms.capture[l].len = s - ms.capture[l].init;
    const char* res = Match(ms, s, p);
    // Opens the capture again, so that backtracking can reach the same ')' with another length and
    // find it still to be closed.
    if (res == nullptr) ms.capture[l].len = kCaptureUnfinished;
    return res;
}

const char* MatchCapture(MatchState& ms, const char* s, int l) {
    // Turns the digit into an index: '1' becomes 0, and '0' becomes -1 and is refused. A capture
    // still open has no length yet and is refused as well.
    l -= '1';
    if (l < 0 || l >= ms.level || ms.capture[l].len == kCaptureUnfinished) {
        Fail(ms, "invalid capture index %%%d", l + 1);
        return nullptr;
    }
    const size_t len = static_cast<size_t>(ms.capture[l].len);
    // Counts the comparison before memcmp runs, one step for each block of 64 * kBytesPerStep
    // bytes, so repeated long back references use up the budget.
    for (size_t n = 0; n < len; n += 64 * ScriptSandbox::kBytesPerStep)
        if (!Step(ms)) return nullptr;
    if (static_cast<size_t>(ms.srcEnd - s) >= len && std::memcmp(ms.capture[l].init, s, len) == 0) return s + len;
    return nullptr;
}

// Returns where the pattern from p on ends when matched at s. Items that need no second try move s
// and p and loop; captures and quantifiers that may have to back up call Match again for the rest.
const char* Match(MatchState& ms, const char* s, const char* p) {
    if (!Step(ms)) return nullptr;
    // Starting from 200, the 201st nested call finds zero and fails. Each way out of the loop
    // passes the increment at the end, so sibling alternatives get the same depth.
    if (ms.depth-- == 0) {
        Fail(ms, "pattern too complex");
        return nullptr;
    }
    for (;;) {  // each "continue" is a tail call of the item that follows
        if (p == ms.patEnd) break;
        if (!Step(ms)) {
            s = nullptr;
            break;
        }
        if (*p == '(') {
            if (At(ms, p + 1) == ')')
                s = StartCapture(ms, s, p + 2, kCapturePosition);
            else
                s = StartCapture(ms, s, p + 1, kCaptureUnfinished);
            break;
        }
        if (*p == ')') {
            s = EndCapture(ms, s, p + 1);
            break;
        }
        // A '$' is an anchor only as the pattern's last character; in "a$b" it falls through and
        // matches itself.
        if (*p == '$' && p + 1 == ms.patEnd) {
            s = s == ms.srcEnd ? s : nullptr;
            break;
        }
        if (*p == kEscape) {
            const char next = At(ms, p + 1);
            if (next == 'b') {
                s = MatchBalance(ms, s, p + 2);
                if (s != nullptr) {
                    // Past "%b" and its two delimiters.
                    p += 4;
                    continue;
                }
                break;
            }
            if (next == 'f') {
                p += 2;
                if (At(ms, p) != '[') {
                    Fail(ms, "missing '[' after '%%f' in pattern");
                    s = nullptr;
                    break;
                }
                const char* ep = ClassEnd(ms, p);
                if (ep == nullptr) {
                    s = nullptr;
                    break;
                }
                // A frontier compares the characters on both sides of s, with NUL standing in at
                // the subject's start and end. "%f[%w]" on "the cat" holds before 't' and before
                // 'c'. srcInit is the start of the whole subject, so a search from position 2
                // still sees the first character.
                const int previous = s == ms.srcInit ? 0 : static_cast<unsigned char>(*(s - 1));
                if (!MatchBracketClass(ms, previous, p, ep - 1) && MatchBracketClass(ms, Subject(ms, s), p, ep - 1)) {
                    p = ep;
                    continue;
                }
                s = nullptr;
                break;
            }
            if (std::isdigit(static_cast<unsigned char>(next))) {
                s = MatchCapture(ms, s, static_cast<unsigned char>(next));
                if (s != nullptr) {
                    p += 2;
                    continue;
                }
                break;
            }
        }
        // A single-character class, perhaps with a quantifier after it.
        const char* ep = ClassEnd(ms, p);
        if (ep == nullptr) {
            s = nullptr;
            break;
        }
        const char quantifier = At(ms, ep);
        // Without a match here '+' and an unquantified item fail, while the other quantifiers
        // accept zero repetitions and go on behind the quantifier.
        if (!SingleMatch(ms, s, p, ep)) {
            if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
                p = ep + 1;  // the item may match nothing
                continue;
            }
            s = nullptr;
            break;
        }
        if (quantifier == '?') {
            // Takes the character first and keeps that choice if the rest matches; otherwise the
            // loop goes on as if the item were absent.
            const char* res = Match(ms, s + 1, ep + 1);
            if (res != nullptr || Failed(ms)) {
                s = res;
                break;
            }
            p = ep + 1;
            continue;
        }
        if (quantifier == '+') {
            // The first repetition has just matched, so expansion starts behind it and may add
            // none.
            s = MaxExpand(ms, s + 1, p, ep);
            break;
        }
        if (quantifier == '*') {
            s = MaxExpand(ms, s, p, ep);
            break;
        }
        if (quantifier == '-') {
            s = MinExpand(ms, s, p, ep);
            break;
        }
        s++;
        p = ep;
    }
    ms.depth++;
    // A failed state gives null whatever s holds, so a caller never takes a partial result for a
    // match.
    return Failed(ms) ? nullptr : s;
}

// ---- the Lua side ------------------------------------------------------------------------------
//
// After a match the steps it used are charged; a failed match raises its
// error here, where no C++ object is alive.

void Settle(MatchState& ms) {
    const long long nUsed = ms.nStepsUsed;
    // Cleared before charging, because the same state serves the next start position and would
    // otherwise pay for these steps again.
    ms.nStepsUsed = 0;
    if (ms.error == MatchError::Exhausted) ScriptSandbox::Exhaust(ms.L);
    if (ms.error == MatchError::Message) luaL_error(ms.L, ms.lpszMessage, ms.nMessageArgument);
    ScriptSandbox::Charge(ms.L, nUsed);
    ms.nStepsLeft = ScriptSandbox::StepsLeft(ms.L);
}

const char* CheckPattern(lua_State* L, int arg, size_t* pLength) {
    const char* p = luaL_checklstring(L, arg, pLength);
    if (*pLength > kMaxScriptPatternLength)
        luaL_error(L, "%s", ZelGetString(IDS_SCRIPT_PATTERN_TOO_LONG));
    return p;
}

// Turns Lua's 1-based or negative position into a 1-based start. With length 5, -2 gives 4, while
// 0 and -9 give 1. A position behind the end comes back unchanged, so callers must check it.
size_t RelativeStart(lua_Integer pos, size_t len) {
    if (pos > 0) return static_cast<size_t>(pos);
    if (pos == 0) return 1;
    if (pos < -static_cast<lua_Integer>(len)) return 1;
    return len + static_cast<size_t>(pos) + 1;
}

// strchr also finds the terminating NUL of its list, so a NUL byte in the pattern needs the extra
// test to count as plain text.
bool HasNoSpecials(const char* p, size_t l) {
    for (size_t i = 0; i < l; ++i)
        if (std::strchr("^$*+?.([%-", p[i]) != nullptr && p[i] != '\0') return false;
    return true;
}

// The first place of the needle in the text; the comparisons are charged.
const char* FindPlain(lua_State* L, const char* s1, size_t l1, const char* s2, size_t l2) {
    // An empty needle is found at once; the code below reads its first byte and relies on there
    // being one.
    if (l2 == 0) return s1;
    if (l2 > l1) return nullptr;
    // One past the last possible start: a text of 10 and a needle of 3 leave 8 candidates.
    const char* const end = s1 + (l1 - l2) + 1;
    long long nSteps = 0;
    // At least one step per candidate, however short the needle.
    const long long nPerCandidate = static_cast<long long>(l2 / ScriptSandbox::kBytesPerStep) + 1;
    const long long nAllowed = ScriptSandbox::StepsLeft(L);
    const char* found = nullptr;
    for (const char* at = s1; at < end;) {
        at = static_cast<const char*>(std::memchr(at, *s2, static_cast<size_t>(end - at)));
        if (at == nullptr) break;
        nSteps += nPerCandidate;
        if (nSteps >= nAllowed) ScriptSandbox::Exhaust(L);
        if (std::memcmp(at + 1, s2 + 1, l2 - 1) == 0) {
            found = at;
            break;
        }
        ++at;
    }
    // Adds the memchr scan to the comparisons, by the text's full length and also when nothing was
    // found.
    ScriptSandbox::Charge(L, nSteps + static_cast<long long>(l1 / ScriptSandbox::kBytesPerStep));
    return found;
}

// The capture i (or the whole match s..e when there are none) as its
// length, with its start; the position captures as kCapturePosition after
// pushing the position.
ptrdiff_t GetOneCapture(MatchState& ms, int i, const char* s, const char* e, const char** pCapture) {
    if (i >= ms.level) {
        // Without captures, index 0 means the whole match, which is why "%1" works in a
        // replacement for a pattern that has none.
        if (i != 0) luaL_error(ms.L, "invalid capture index %%%d", i + 1);
        *pCapture = s;
        return e - s;
    }
    const ptrdiff_t len = ms.capture[i].len;
    *pCapture = ms.capture[i].init;
    if (len == kCaptureUnfinished) luaL_error(ms.L, "unfinished capture");
    // Positions are 1-based for Lua. The caller has to notice kCapturePosition, since a value
    // already lies on the stack.
    if (len == kCapturePosition) lua_pushinteger(ms.L, (ms.capture[i].init - ms.srcInit) + 1);
    return len;
}

void PushOneCapture(MatchState& ms, int i, const char* s, const char* e) {
    const char* capture = nullptr;
    const ptrdiff_t len = GetOneCapture(ms, i, s, e, &capture);
    if (len != kCapturePosition) lua_pushlstring(ms.L, capture, static_cast<size_t>(len));
}

int PushCaptures(MatchState& ms, const char* s, const char* e) {
    // find passes null for s because it already returns the match's bounds, so it gets no extra
    // value when the pattern has no captures.
    const int nLevels = (ms.level == 0 && s != nullptr) ? 1 : ms.level;
    luaL_checkstack(ms.L, nLevels, "too many captures");
    for (int i = 0; i < nLevels; i++) PushOneCapture(ms, i, s, e);
    return nLevels;
}

int FindOrMatch(lua_State* L, bool bFind) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const size_t init = RelativeStart(luaL_optinteger(L, 3, 1), ls);
    // One past the end is still a valid start, where an empty match can succeed: for "abc"
    // position 4 is tried and 5 fails.
    if (init > ls + 1) {
        luaL_pushfail(L);
        return 1;
    }
    // A plain search's text is no pattern: any length, its comparisons charged.
    if (bFind && (lua_toboolean(L, 4) || HasNoSpecials(p, lp))) {
        const char* found = FindPlain(L, s + init - 1, ls - init + 1, p, lp);
        if (found != nullptr) {
            lua_pushinteger(L, (found - s) + 1);
            lua_pushinteger(L, static_cast<lua_Integer>((found - s) + lp));
            return 2;
        }
        luaL_pushfail(L);
        return 1;
    }
    CheckPattern(L, 2, &lp);
    MatchState ms;
    const char* s1 = s + init - 1;
    const bool bAnchor = *p == '^';
    if (bAnchor) {
        p++;
        lp--;
    }
    Prepare(ms, L, s, ls, p, lp);
    // Tries each start up to and including the subject's end, four for "abc", so a pattern that
    // may match nothing can succeed there. An anchored pattern gets one try.
    do {
        Reprepare(ms);
        const char* res = Match(ms, s1, p);
        Settle(ms);
        if (res != nullptr) {
            if (bFind) {
                // Lua's end position is inclusive, so the exclusive offset needs no correction:
                // "cat" in "the cat" has offsets 4 and 7 and gives 5 and 7.
                lua_pushinteger(L, (s1 - s) + 1);
                lua_pushinteger(L, res - s);
                return PushCaptures(ms, nullptr, nullptr) + 2;
            }
            return PushCaptures(ms, s1, res);
        }
    } while (s1++ < ms.srcEnd && !bAnchor);
    luaL_pushfail(L);
    return 1;
}

int ScriptFind(lua_State* L) { return FindOrMatch(L, true); }
int ScriptMatch(lua_State* L) { return FindOrMatch(L, false); }

// Lives in a Lua userdata between the iterator's calls. lastMatch is the end of the previous
// match, null before the first.
struct GMatchState {
    const char* src;
    const char* p;
    const char* lastMatch;
    MatchState ms;
};

int GMatchNext(lua_State* L) {
    auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    // The iterator may be resumed from another coroutine, and the script has used steps since the
    // last call, so both thread and budget are read afresh.
    gm->ms.L = L;
    gm->ms.nStepsLeft = ScriptSandbox::StepsLeft(L);
    for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
        Reprepare(gm->ms);
        const char* e = Match(gm->ms, src, gm->p);
        Settle(gm->ms);
        // Refuses an empty match right where the last one ended. For "%a*" on "ab" the first match
        // ends at 2; the empty one at 2 is skipped and the iteration ends.
        if (e != nullptr && e != gm->lastMatch) {
            gm->src = gm->lastMatch = e;
            return PushCaptures(gm->ms, src, e);
        }
    }
    return 0;
}

int ScriptGMatch(lua_State* L) {
    size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = CheckPattern(L, 2, &lp);
    size_t init = RelativeStart(luaL_optinteger(L, 3, 1), ls) - 1;
    lua_settop(L, 2);  // the strings stay alive as the iterator's upvalues
    auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
    // Places the start behind srcEnd, so the first call finds nothing.
    if (init > ls) init = ls + 1;
    // A leading '^' is not stripped here as in the other functions, so in gmatch it matches a
    // literal '^'.
    Prepare(gm->ms, L, s, ls, p, lp);
    gm->src = s + init;
    gm->p = p;
    gm->lastMatch = nullptr;
    lua_pushcclosure(L, &GMatchNext, 3);
    return 1;
}

// The replacement text with %0-%9 and %% filled in.
void AddReplacementText(MatchState& ms, luaL_Buffer* b, const char* s, const char* e) {
    lua_State* L = ms.L;
    size_t l = 0;
    const char* text = lua_tolstring(L, 3, &l);
    // Charged for each match, since the replacement is copied each time.
    ScriptSandbox::ChargeBytes(L, l);
    const char* p = nullptr;
    while ((p = static_cast<const char*>(std::memchr(text, kEscape, l))) != nullptr) {
        luaL_addlstring(b, text, static_cast<size_t>(p - text));
        p++;  // past the escape; the text ends in NUL
        if (*p == kEscape) {
            luaL_addchar(b, *p);
        } else if (*p == '0') {
            luaL_addlstring(b, s, static_cast<size_t>(e - s));
        } else if (std::isdigit(static_cast<unsigned char>(*p))) {
            const char* capture = nullptr;
            const ptrdiff_t len = GetOneCapture(ms, *p - '1', s, e, &capture);
            // GetOneCapture has pushed the position, and luaL_addvalue takes it off the stack into
            // the buffer.
            if (len == kCapturePosition)
                luaL_addvalue(b);
            else
                luaL_addlstring(b, capture, static_cast<size_t>(len));
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", kEscape);
        }
        // Drops the copied text, the escape and the character after it: in "a%1b" 3 of 4 bytes are
        // used and "b" is left.
        l -= static_cast<size_t>(p + 1 - text);
        text = p + 1;
    }
    luaL_addlstring(b, text, l);
}

// True when the match was replaced (not kept by a false or nil answer).
bool AddReplacement(MatchState& ms, luaL_Buffer* b, const char* s, const char* e, int nKind) {
    lua_State* L = ms.L;
    // A function receives all captures, or the whole match if there are none; a table is looked up
    // by the first of them.
    if (nKind == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        const int n = PushCaptures(ms, s, e);
        lua_call(L, n, 1);
    } else if (nKind == LUA_TTABLE) {
        PushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
    } else {
        AddReplacementText(ms, b, s, e);
        return true;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        luaL_addlstring(b, s, static_cast<size_t>(e - s));
        return false;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
    return true;
}

int ScriptGSub(lua_State* L) {
    size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = CheckPattern(L, 2, &lp);
    const char* lastMatch = nullptr;
    const int nKind = lua_type(L, 3);
    // The default limit is the number of start positions, one more than the length, so it never
    // cuts a replacement short.
    const lua_Integer nMax = luaL_optinteger(L, 4, static_cast<lua_Integer>(srcl) + 1);
    const bool bAnchor = *p == '^';
    lua_Integer n = 0;
    bool bChanged = false;
    luaL_argexpected(L, nKind == LUA_TNUMBER || nKind == LUA_TSTRING || nKind == LUA_TFUNCTION || nKind == LUA_TTABLE,
                     3, "string/function/table");
    ScriptSandbox::ChargeBytes(L, srcl);
    MatchState ms;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    if (bAnchor) {
        p++;
        lp--;
    }
    Prepare(ms, L, src, srcl, p, lp);
    while (n < nMax) {
        Reprepare(ms);
        const char* e = Match(ms, src, p);
        Settle(ms);
        // An empty match at the last match's end is passed over and one character is copied, which
        // keeps the loop moving. "x*" replaced by "-" in "abc" gives "-a-b-c-" with a count of 4.
        if (e != nullptr && e != lastMatch) {
            // Counts matches, including those that a false or nil answer leaves as they were.
            n++;
            bChanged = AddReplacement(ms, &b, src, e, nKind) || bChanged;
            // The replacement may have run script code or charged bytes, so the working copy of
            // the budget is out of date.
            ms.nStepsLeft = ScriptSandbox::StepsLeft(L);
            src = lastMatch = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (bAnchor) break;
    }
    if (!bChanged) {
        // With nothing replaced the original string itself is returned and the buffer is dropped.
        lua_pushvalue(L, 1);
    } else {
        // The tail that was not searched, left when the limit or an anchor ended the loop early.
        luaL_addlstring(&b, src, static_cast<size_t>(ms.srcEnd - src));
        luaL_pushresult(&b);
    }
    lua_pushinteger(L, n);
    return 2;
}

}  // namespace

// Expects the table that receives the functions on top of the stack; entries of the same names are
// overwritten.
void InstallScriptPatternFunctions(lua_State* L) {
    static const luaL_Reg kFunctions[] = {
        {"find", &ScriptFind}, {"match", &ScriptMatch}, {"gmatch", &ScriptGMatch}, {"gsub", &ScriptGSub}, {nullptr, nullptr},
    };
    luaL_setfuncs(L, kFunctions, 0);
}
