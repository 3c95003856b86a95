/*
 * Edits text under a mask in which each position is either a fixed literal or a placeholder for
 * one character. m_mask and m_display run in parallel, index by index, and the selection is a pair
 * of positions from 0 to the mask length. PullChar and PushChar move data left and right from
 * placeholder to placeholder, so literals stay in place. OnKeyDown must see each key before OnChar
 * sees its character, because it sets or clears the flag that makes OnChar swallow that character.
 * What the control itself has to do, such as beep, copy or change focus, is reported in an
 * Outcome.
 */
#include "controls/model/PicMask.h"

#include <algorithm>
#include <cstring>

#include "controls/model/TextChars.h"

namespace {

// The index in this table is the id that SetMask takes, so the order must not change.
const char* const kPredefinedMasks[] = {
    "(999) 999-9999",      "(999) 999-9999 [9999]", "(999) 999-9999 [99999]", "999-99-9999",
    "99999",               "99999-9999",            "99999-999999",
};

bool IsAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}  // namespace

void PicMask::SetMaskText(const std::string& mask) {
    m_mask.clear();
    bool escaped = false;
    for (char32_t c : ZelUtf8ToChars(mask)) {
        // The character after an escape becomes a literal even if it is a placeholder letter, and
        // both together take one position. An escape at the very end adds nothing.
        if (escaped) {
            m_mask.push_back({c, false});
            escaped = false;
        } else if (c == kEscape) {
            escaped = true;
        } else {
            // The 0x80 limit keeps the narrowing cast exact, and the zero test is needed because
            // strchr also finds the terminator.
            const bool placeholder = c < 0x80 && std::strchr(kPlaceholderLetters, static_cast<char>(c)) != nullptr && c != 0;
            m_mask.push_back({c, placeholder});
        }
    }
    ResetDisplay();
    MoveCaret(-1, 1, 0);
}

bool PicMask::SetMask(int id) {
    if (id < 0 || id >= static_cast<int>(std::size(kPredefinedMasks))) return false;
    SetMaskText(kPredefinedMasks[id]);
    return true;
}

// Makes the display as long as the mask again, which the unchecked indexing elsewhere relies on;
// all entered data is lost.
void PicMask::ResetDisplay() {
    m_display.clear();
    for (const Position& position : m_mask) m_display.push_back(position.placeholder ? m_prompt : position.ch);
}

void PicMask::SetPromptChar(char32_t prompt) {
    if (prompt == 0) return;
    // Runs while m_prompt is still the old character, since that is how empty placeholders are
    // recognised. Entered data equal to the old prompt counts as empty too.
    for (size_t i = 0; i < m_mask.size(); ++i)
        if (m_mask[i].placeholder && m_display[i] == m_prompt) m_display[i] = prompt;
    m_prompt = prompt;
}

bool PicMask::IsPlaceholder(int position) const {
    return position >= 0 && position < GetMaskLength() && m_mask[position].placeholder;
}

// May change c: 'Q' at an L position comes back as 'q', so callers store c after the call, not the
// character they passed in.
bool PicMask::IsCharValid(int position, char32_t& c) const {
    if (c == 0 || !IsPlaceholder(position)) return false;
    switch (m_mask[position].ch) {
    case U'9': return IsAsciiDigit(c);
    case U'A': return IsAsciiLetter(c);
    case U'N': return IsAsciiLetter(c) || IsAsciiDigit(c);
    case U'L':
        if (!IsAsciiLetter(c)) return false;
        if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
        return true;
    case U'U':
        if (!IsAsciiLetter(c)) return false;
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
        return true;
    case U'X': return true;
    default: return false;
    }
}

bool PicMask::SetData(const std::string& text) {
    ResetDisplay();
    const std::u32string chars = ZelUtf8ToChars(text);
    size_t i = 0;
    for (int j = 0; j < GetMaskLength() && i < chars.size(); ++j) {
        if (!m_mask[j].placeholder) {
            // Literals in the text are optional: under "999-99-9999", both "123-45-6789" and
            // "123456789" fill the same positions. A character that differs from the literal is
            // kept for the next placeholder.
            if (chars[i] == m_mask[j].ch) ++i;
            continue;
        }
        // A character that does not fit is used up all the same and leaves its position empty.
        char32_t c = chars[i++];
        if (IsCharValid(j, c)) m_display[j] = c;
    }
    return true;
}

bool PicMask::SetDataAt(const std::string& text, int start) {
    if (start < 0 || start >= GetMaskLength()) return false;
    if (start == 0) ResetDisplay();
    const std::u32string chars = ZelUtf8ToChars(text);
    size_t i = 0;
    for (int j = start; j < GetMaskLength() && i < chars.size(); ++j) {
        // Unlike in SetData, literals do not use up text: under "99-99", "1-23" from 0 loses the
        // '-' to the second placeholder and gives "1_-23" with '_' as the prompt.
        if (!m_mask[j].placeholder) continue;
        char32_t c = chars[i++];
        if (IsCharValid(j, c)) m_display[j] = c;
    }
    return true;
}

// Empty placeholders become spaces so that later data keeps its place: "12_-45-____" gives "12 45"
// plus four spaces, and trim removes only those four.
std::string PicMask::GetDataString(bool trim) const {
    std::u32string data;
    for (int j = 0; j < GetMaskLength(); ++j)
        if (m_mask[j].placeholder) data.push_back(m_display[j] == m_prompt ? U' ' : m_display[j]);
    if (trim) {
        while (!data.empty() && data.back() == U' ') data.pop_back();
    }
    return ZelCharsToUtf8(data);
}

void PicMask::ClearData() { ResetDisplay(); }

std::string PicMask::GetDisplayText() const { return ZelCharsToUtf8(m_display); }

// Searches strictly behind position, so -1 finds the first placeholder. The result is -1 when
// there is none, but a position at or past the end comes back unchanged, so callers also need a
// range check.
int PicMask::NextEditablePos(int position) const {
    const int length = GetMaskLength();
    if (length == 0 || position >= length) return position;
    for (int j = std::max(position + 1, 0); j < length; ++j)
        if (m_mask[j].placeholder) return j;
    return -1;
}

int PicMask::PrevEditablePos(int position) const {
    const int length = GetMaskLength();
    if (length == 0) return position;
    for (int j = std::min(position, length) - 1; j >= 0; --j)
        if (m_mask[j].placeholder) return j;
    return -1;
}

void PicMask::SetSelection(int start, int end) {
    const int length = GetMaskLength();
    m_selStart = std::clamp(start, 0, length);
    m_selEnd = std::clamp(end, 0, length);
    if (m_selEnd < m_selStart) std::swap(m_selStart, m_selEnd);
}

// Moves to the nearest placeholder strictly before or behind position and selects extra characters
// there. Going forward, the caret can also move when no placeholder is found, and the result is
// then -1; under "99", moving on from 1 puts the caret at 2.
int PicMask::MoveCaret(int position, int direction, int extra, Outcome* pOutcome) {
    const int length = GetMaskLength();
    if (length == 0) return position;
    int found = -1;
    if (direction >= 0) {
        found = NextEditablePos(position);
        if (found != -1) {
            SetSelection(found, found + extra);
        } else if (position == -1) {
            SetSelection(0, 0);
        } else if (IsLiteralAt(position)) {
            SetSelection(position, position + extra);
        } else {
            // Behind the last editable position.
            SetSelection(position + 1, position + extra + 1);
        }
    } else {
        found = PrevEditablePos(position);
        if (found != -1) SetSelection(found, found + extra);
        else if (autoTab && pOutcome != nullptr) pOutcome->previousControl = true;
    }
    return found >= 0 && found < length ? found : -1;
}

// Position must be a placeholder that already accepted c, because it is written here without a
// check.
bool PicMask::PushChar(int position, char32_t c) {
    if (position < 0 || position >= GetMaskLength()) return false;
    const int last = LastEditablePos();
    int d = last;
    while (d >= 0 && m_display[d] == m_prompt) d = PrevEditablePos(d);
    // Room counts only at the end: gaps further left do not help once the last placeholder is
    // filled.
    if (d == last) return false;  // no room: the last editable position holds data
    // Goes from right to left so that each character is copied before it is overwritten: "12_"
    // with '7' pushed at 0 becomes "712".
    for (int p = d; p >= position && p != -1; p = PrevEditablePos(p)) {
        const int next = NextEditablePos(p);
        if (next >= 0 && next < GetMaskLength()) m_display[next] = m_display[p];
    }
    m_display[position] = c;
    const int next = NextEditablePos(position);
    SetSelection(next == -1 ? position + 1 : next, next == -1 ? position + 1 : next);
    return true;
}

// Drops the data from to up to, but not including, from and closes the gap: "123-45" with from 2
// and to 1 becomes "134-5_". A from at the mask length has nothing to pull, so the placeholders
// from to onward are emptied.
void PicMask::PullChar(int from, int to) {
    const int length = GetMaskLength();
    if (from < 0 || from > length || to < 0) return;
    if (IsLiteralAt(to)) {
        to = NextEditablePos(to);
        // The range holds no placeholder, so there is nothing to remove.
        if (to == -1 || to > from) return;
    }
    int source = -1;
    if (from < length) source = IsLiteralAt(from) ? NextEditablePos(from) : from;
    for (int dest = to; dest >= 0 && dest < length; dest = NextEditablePos(dest)) {
        if (!m_mask[dest].placeholder) continue;
        if (source >= 0 && source < length) {
            m_display[dest] = m_display[source];
            source = NextEditablePos(source);
        } else {
            m_display[dest] = m_prompt;
        }
    }
}

int PicMask::ClearDataRange(int start, int end) {
    if (start < 0 || end < 0 || end > GetMaskLength() || end < start) return -1;
    // For the range 0 to 2 of "123-45", insert mode closes the gap to "345-__", while overwrite
    // mode leaves it as "__3-45". The caret does not move in either case.
    if (insertMode) {
        PullChar(end, start);
    } else {
        for (int j = start; j < end; ++j)
            if (m_mask[j].placeholder) m_display[j] = m_prompt;
    }
    return start;
}

PicMask::Outcome PicMask::OnKeyDown(Key key, bool shift, bool ctrl) {
    Outcome outcome;
    const int caret = m_selStart;
    const auto removeSelection = [&] {
        const int s = m_selStart;
        PullChar(m_selEnd, s);
        // Starts at s - 1 so that s itself can be found.
        const int next = NextEditablePos(s - 1);
        const int at = next != -1 ? next : LastEditablePos();
        SetSelection(at, at);
    };
    m_keyHandled = true;
    switch (key) {
    case Key::Backspace:
        if (HasSelection()) {
            removeSelection();
        } else if (const int p = PrevEditablePos(caret); p != -1) {
            // Removes the character before the caret even across literals: in "123-45" with the
            // caret at 4, the 3 goes, giving "124-5_" with the caret at 2.
            PullChar(caret, p);
            SetSelection(p, p);
        }
        break;
    case Key::Delete:
        if (shift) {
            outcome.copy = true;
            ClearData();
        } else if (HasSelection()) {
            removeSelection();
        } else {
            // With n at -1 the caret is at or behind the last placeholder, and pulling from caret
            // + 1 empties it if the caret is on it. On a literal, or at the mask length, nothing
            // changes.
            const int n = NextEditablePos(caret);
            if (n != -1 && caret < GetMaskLength()) PullChar(n, caret);
            else if (n == -1) PullChar(caret + 1, caret);
            SetSelection(caret, caret);
        }
        break;
    case Key::Home:
        if (shift) SetSelection(0, m_selStart);
        else MoveCaret(-1, 1, 0);
        break;
    case Key::End:
        if (shift) {
            SetSelection(m_selStart, GetMaskLength());
        } else {
            const int behind = LastEditablePos() + 1;
            SetSelection(behind, behind);
        }
        break;
    case Key::Left:
    case Key::Right:
        if (shift) {
            outcome.passOn = true;
            m_keyHandled = false;
        } else {
            // Both arrows start from the end of a selection, not from the side they point to.
            const int from = HasSelection() ? m_selEnd : caret;
            MoveCaret(from, key == Key::Left ? -1 : 1, 0, &outcome);
        }
        break;
    case Key::Insert:
        if (ctrl) outcome.copy = true;  // the key-handled flag is left as it was
        else if (insertAllowed) insertMode = !insertMode;
        break;
    case Key::C:
    case Key::X:
        if (ctrl) {
            outcome.copy = true;
            // A cut takes the data out of the placeholders; the literals stay.
            if (key == Key::X && HasSelection()) removeSelection();
            break;
        }
        // Without Ctrl these are ordinary letters, so OnChar must get them.
        [[fallthrough]];
    case Key::Other:
        m_keyHandled = false;
        outcome.passOn = true;
        break;
    }
    return outcome;
}

PicMask::Outcome PicMask::OnChar(char32_t c) {
    Outcome outcome;
    // The flag swallows one character only.
    if (m_keyHandled) {
        m_keyHandled = false;
        return outcome;
    }
    int target;
    const bool selection = HasSelection();
    const int s = m_selStart;
    const int e = m_selEnd;
    if (!selection) {
        // Starting one position earlier lets the caret's own position count. From a literal the
        // caret moves on to the next placeholder, even if the character is then refused.
        target = MoveCaret(m_selStart - 1, 1, 0);
    } else {
        target = IsLiteralAt(s) ? NextEditablePos(s) : s;
        // A selection of literals only has no place for the character.
        if (target >= e) target = -1;
    }
    // Tested before anything is pulled, so a refused character leaves the selected data intact.
    if (target == -1 || !IsCharValid(target, c)) {
        outcome.beep = true;
        return outcome;
    }
    // With "12" selected in "123-45", typing 9 first pulls to "345-__" and then pushes to
    // "934-5_".
    if (selection) PullChar(e, target);
    // Over a selection the character takes the selection's place: it is
    // inserted, so the data pulled up behind the selection is not lost under
    // it (the pulled data left at least one position free).
    if (insertMode || selection) {
        if (!PushChar(target, c)) {
            outcome.beep = true;
        } else if (autoTab && NextEditablePos(target) == -1) {
            outcome.nextControl = true;
        }
    } else {
        m_display[target] = c;
        // Here -1 means that target was the last placeholder.
        if (MoveCaret(target, 1, 0) == -1 && autoTab) outcome.nextControl = true;
    }
    return outcome;
}

// With selectOnFocus, entry other than by mouse selects the whole display, so the first accepted
// character replaces all data.
void PicMask::OnSetFocus(bool byMouse) {
    if (!selectOnFocus || byMouse) MoveCaret(-1, 1, 0);
    else SetSelection(0, static_cast<int>(m_display.size()));
}
