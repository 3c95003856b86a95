/*
 * Holds the text under edit as a chain of tokens and turns each edit at character positions into
 * changes of that chain. Type, Delete and the paste methods clear the selected range through
 * RemoveRange, and all but Delete then insert into a token or between tokens; each sets the caret.
 * The frame's text is not written until Commit, which hands over the tokens and takes them as the
 * new starting point for IsChanged. Changes that touch a segment earlier go through RecordStep
 * first, so that they share the undo step with the later commit.
 */
#include "view/commands/InPlaceTextEdit.h"

#include "view/ViewCommandTarget.h"

#include "ZelTextIds.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"

#include <algorithm>

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx; the mask keeps the two
// top bits for that test.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CharCount(const std::string& text) {
    int n = 0;
    for (char c : text)
        if (!IsContinuationByte(c)) ++n;
    return n;
}

// The byte offset of the character index (the end for an index past it).
size_t ByteOffset(const std::string& text, int nChars) {
    // In "aéb" the é takes two bytes, so character index 2 gives byte offset 3. The result is
    // where a character begins or the end of the text, so inserting or erasing there cannot split
    // a sequence.
    int n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i])) continue;
        if (n == nChars) return i;
        ++n;
    }
    return text.size();
}

}  // namespace

InPlaceTextEdit::InPlaceTextEdit(AtTextFr& frame, DWORD dwKey, bool bFreeText)
    : m_frame(frame), m_dwKey(dwKey), m_bFreeText(bFreeText) {
    std::vector<TextEditToken> tokens;
    frame.FillEditTokens(tokens, dwKey);
    for (const TextEditToken& t : tokens) m_tokens.push_back(Token{t.pSegment, t.text.GetString(), t.bEditable != FALSE});
    // The state IsChanged compares with; it has to be copied before the first edit.
    m_initial = m_tokens;
    m_nCaret = Length();
}

InPlaceTextEdit::~InPlaceTextEdit() = default;

bool InPlaceTextEdit::IsChanged() const {
    if (m_bFormatChanged) return true;
    // Chains of different length differ, and so do equal texts that are split over other segments.
    // The editable flag is not compared.
    return !std::equal(m_tokens.begin(), m_tokens.end(), m_initial.begin(), m_initial.end(), [](const Token& a, const Token& b) {
        return a.pSegment == b.pSegment && a.text == b.text;
    });
}

std::string InPlaceTextEdit::Text() const {
    std::string text;
    for (const Token& t : m_tokens) text += t.text;
    return text;
}

int InPlaceTextEdit::Length() const { return CharCount(Text()); }

bool InPlaceTextEdit::IsMultiLine() const { return m_frame.IsMultiLine() != FALSE; }

int InPlaceTextEdit::TokenStart(int nIndex) const {
    int n = 0;
    for (int i = 0; i < nIndex && i < static_cast<int>(m_tokens.size()); ++i) n += CharCount(m_tokens[i].text);
    return n;
}

// With an uneditable "42" followed by an editable "kg", position 1 gives the first token and
// position 2, the boundary, the second. If no neighbour at a boundary is editable, the first token
// touching it is the answer.
int InPlaceTextEdit::TokenAt(int nPosition) const {
    int nStart = 0;
    int nFound = -1;
    for (int i = 0; i < static_cast<int>(m_tokens.size()); ++i) {
        const int nEnd = nStart + CharCount(m_tokens[i].text);
        if (nPosition > nStart && nPosition < nEnd) return i;
        // At a boundary the editable neighbour takes the character.
        if (nPosition == nEnd || nPosition == nStart) {
            if (m_tokens[i].bEditable) return i;
            if (nFound < 0) nFound = i;
        }
        nStart = nEnd;
    }
    return nFound;
}

void InPlaceTextEdit::RemoveRange(int nStart, int nEnd) {
    if (nEnd <= nStart) return;
    int nTokenStart = 0;
    for (auto it = m_tokens.begin(); it != m_tokens.end();) {
        const int nLength = CharCount(it->text);
        const int nTokenEnd = nTokenStart + nLength;
        const int a = std::max(nStart, nTokenStart);
        const int b = std::min(nEnd, nTokenEnd);
        // Either the token overlaps the range by at least one character, or it is empty and starts
        // within the range.
        if (a < b || (nLength == 0 && nTokenStart >= nStart && nTokenStart < nEnd)) {
            // Typed text that is wholly covered disappears with its token. An editable token with
            // a segment stays, even with an empty text, so the segment keeps its place in the
            // chain.
            if (!it->bEditable || (a == nTokenStart && b == nTokenEnd && it->pSegment == nullptr)) {
                it = m_tokens.erase(it);
                // Positions go on counting in the text as it was before the removal, since nStart
                // and nEnd refer to that text; the erased token's length therefore still counts.
                nTokenStart = nTokenEnd;
                continue;
            }
            const size_t from = ByteOffset(it->text, a - nTokenStart);
            const size_t to = ByteOffset(it->text, b - nTokenStart);
            it->text.erase(from, to - from);
        }
        nTokenStart = nTokenEnd;
        ++it;
    }
}

bool InPlaceTextEdit::Type(int nStart, int nEnd, const std::string& text) {
    if (text == "\r" || text == "\n") {
        if (!IsMultiLine()) return false;
    }
    const std::string typed = text == "\r" ? std::string("\n") : text;
    int nToken = TokenAt(nStart);
    const bool bIntoToken = nToken >= 0 && m_tokens[static_cast<size_t>(nToken)].bEditable;
    // Refused before RemoveRange runs, so that a rejected character does not delete the selection.
    if (!m_bFreeText && !bIntoToken) return false;
    // The token that takes the text, found again after the removal by the
    // segment it shows.
    AtTextSeg* pSegment = bIntoToken ? m_tokens[static_cast<size_t>(nToken)].pSegment : nullptr;
    const Token* pTaker = bIntoToken ? &m_tokens[static_cast<size_t>(nToken)] : nullptr;
    RemoveRange(nStart, nEnd);
    if (bIntoToken) {
        nToken = -1;
        for (size_t i = 0; i < m_tokens.size(); ++i)
            if ((pSegment != nullptr && m_tokens[i].pSegment == pSegment) || (pSegment == nullptr && &m_tokens[i] == pTaker))
                nToken = static_cast<int>(i);
    }
    if (nToken >= 0 && bIntoToken) {
        Token& taker = m_tokens[static_cast<size_t>(nToken)];
        // The offset is counted from the token's start after the removal; the clamp keeps it
        // within the text that is left.
        const int nOffset = std::clamp(nStart - TokenStart(nToken), 0, CharCount(taker.text));
        taker.text.insert(ByteOffset(taker.text, nOffset), typed);
    } else if (m_bFreeText) {
        // New literal text between the tokens it falls among.
        const size_t nIndex = InsertionIndex(nStart);
        m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(nIndex), Token{nullptr, typed, true});
    } else {
        return false;
    }
    m_nCaret = nStart + CharCount(typed);
    return true;
}

// For tokens "ab" and "42", position 2 gives index 1, while position 3 lies inside "42" and gives
// index 2 with nPosition raised to 4. Empty tokens at the position are passed, so new ones go
// after them.
size_t InPlaceTextEdit::InsertionIndex(int& nPosition) const {
    size_t nIndex = 0;
    int nAt = 0;
    while (nIndex < m_tokens.size() && nAt + CharCount(m_tokens[nIndex].text) <= nPosition) {
        nAt += CharCount(m_tokens[nIndex].text);
        ++nIndex;
    }
    if (nIndex < m_tokens.size() && nAt < nPosition) {
        // Inside a token: after it.
        nAt += CharCount(m_tokens[nIndex].text);
        ++nIndex;
    }
    nPosition = nAt;
    return nIndex;
}

bool InPlaceTextEdit::PasteSegments(int nStart, int nEnd, std::vector<std::unique_ptr<AtTextSeg>> segments) {
    if (!m_bFreeText || segments.empty()) return false;
    RemoveRange(nStart, nEnd);
    // Looked up only after the removal, which may have erased tokens and shifted the indexes.
    size_t nIndex = InsertionIndex(nStart);
    int nLength = 0;
    for (auto& pSegment : segments) {
        CString text;
        BOOL bEditable = FALSE;
        pSegment->GetValueText(text, bEditable, m_dwKey, nullptr, &m_frame, nullptr);
        Token token{pSegment.get(), text.GetString(), bEditable != FALSE};
        nLength += CharCount(token.text);
        // The index grows with each insertion, which keeps the segments in the order they were
        // copied.
        m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(nIndex++), std::move(token));
        // Moving the unique_ptr does not move the segment itself, so the raw pointer in the token
        // stays valid while m_pasted owns it.
        m_pasted.push_back(std::move(pSegment));
    }
    m_nCaret = nStart + nLength;
    return true;
}

bool InPlaceTextEdit::PasteText(int nStart, int nEnd, const std::string& text) {
    std::string pasted;
    for (char c : text) {
        // Dropping the carriage return makes "a\r\nb" into "a\nb" in a multi-line frame and "a b"
        // in a single-line one. A text of carriage returns alone leaves nothing to paste.
        if (c == '\r') continue;
        if (c == '\n' && !IsMultiLine()) c = ' ';
        pasted += c;
    }
    if (pasted.empty()) return false;
    return Type(nStart, nEnd, pasted);
}

AtTextSeg* InPlaceTextEdit::SelectedSegment(int nStart, int nEnd) const {
    int nTokenStart = 0;
    for (const Token& t : m_tokens) {
        const int nTokenEnd = nTokenStart + CharCount(t.text);
        if (nTokenStart == nStart && nTokenEnd == nEnd && nEnd > nStart) return t.pSegment;
        nTokenStart = nTokenEnd;
    }
    return nullptr;
}

void InPlaceTextEdit::RefreshSegment(AtTextSeg* pSegment) {
    for (Token& t : m_tokens) {
        // Typed tokens all have a null segment, so a null argument must not match them.
        if (t.pSegment != pSegment || pSegment == nullptr) continue;
        CString text;
        BOOL bEditable = FALSE;
        pSegment->GetValueText(text, bEditable, m_dwKey, nullptr, &m_frame, nullptr);
        t.text = text.GetString();
        // The format changed though the shown text may not have: the
        // segment is written back at the end all the same.
        m_bFormatChanged = true;
    }
}

int InPlaceTextEdit::Delete(int nStart, int nEnd, bool bForward) {
    if (nEnd <= nStart) {
        if (bForward) {
            if (nStart >= Length()) return m_nCaret = nStart;
            nEnd = nStart + 1;
        } else {
            if (nStart <= 0) return m_nCaret = 0;
            nEnd = nStart;
            nStart = nStart - 1;
        }
    }
    // A token that is not editable goes whole: the caret where it began.
    int nTokenStart = 0;
    // With "ab" followed by the uneditable "123", Backspace at 5 first gives the range 4 to 5. The
    // value starts at 2, so nStart drops to 2, RemoveRange erases the whole token and the caret
    // ends at 2.
    for (const Token& t : m_tokens) {
        const int nTokenEnd = nTokenStart + CharCount(t.text);
        if (!t.bEditable && nTokenStart < nEnd && nTokenEnd > nStart) nStart = std::min(nStart, nTokenStart);
        nTokenStart = nTokenEnd;
    }
    RemoveRange(nStart, nEnd);
    return m_nCaret = nStart;
}

void InPlaceTextEdit::FormatSegment(const ViewCommandTarget& target, AtTextSeg& segment, const CString& pattern) {
    // The undo step has to come before SetText, or it would be recorded with the new pattern
    // already in the segment.
    RecordStep(target);
    segment.SetText(pattern);
    RefreshSegment(&segment);
}

std::vector<AtTextSeg*> InPlaceTextEdit::SegmentsWithin(int nStart, int nEnd) const {
    std::vector<AtTextSeg*> segments;
    int nTokenStart = 0;
    for (const Token& t : m_tokens) {
        const int nTokenEnd = nTokenStart + CharCount(t.text);
        if (t.pSegment != nullptr && !t.bEditable && nTokenStart >= nStart && nTokenEnd <= nEnd && nTokenEnd > nTokenStart)
            segments.push_back(t.pSegment);
        nTokenStart = nTokenEnd;
    }
    return segments;
}

void InPlaceTextEdit::RecordStep(const ViewCommandTarget& target) {
    if (m_bStepRecorded) return;
    target.PushUndo(IDS_UNDO_EDIT_TEXT, TRUE);
    m_bStepRecorded = true;
}

bool InPlaceTextEdit::Commit(const ViewCommandTarget& target) {
    // Once a step is recorded the report may already have changed, so the tokens are written back
    // even if they look unchanged.
    if (!IsChanged() && !m_bStepRecorded) return false;
    RecordStep(target);
    std::vector<TextEditToken> tokens;
    std::vector<AtTextSeg*> adopted;
    for (const Token& t : m_tokens) {
        TextEditToken token;
        token.pSegment = t.pSegment;
        token.text = t.text.c_str();
        token.bEditable = t.bEditable ? TRUE : FALSE;
        const auto pasted = std::find_if(m_pasted.begin(), m_pasted.end(),
                                         [&](const std::unique_ptr<AtTextSeg>& p) { return p.get() == t.pSegment; });
        // Only segments still held in m_pasted are marked for adoption; after a commit they have
        // left it, so a later commit does not hand them over again.
        if (t.pSegment != nullptr && pasted != m_pasted.end()) {
            token.bAdopt = TRUE;
            adopted.push_back(t.pSegment);
        }
        tokens.push_back(token);
    }
    // The frame owns the pasted segments from here on.
    for (auto& p : m_pasted)
        if (std::find(adopted.begin(), adopted.end(), p.get()) != adopted.end()) (void)p.release();
    // Takes out the pointers emptied by release. A pasted segment whose token was deleted again
    // stays here and is freed with the editor.
    m_pasted.erase(std::remove(m_pasted.begin(), m_pasted.end(), nullptr), m_pasted.end());
    m_frame.ApplyEditTokens(tokens);
    m_bFormatChanged = false;
    // A later commit of the same edit records a step of its own.
    m_bStepRecorded = false;
    // From here IsChanged measures against the committed state.
    m_initial = m_tokens;
    target.UpdateAllViews(kHintRebuild);
    return true;
}
