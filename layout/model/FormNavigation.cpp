/*
 * Keeps a window of neighbouring row keys and an index to the current one. Previous and Next first
 * move the index inside the window and ask the row source when they stand at its edge; First and
 * Last replace the window by a single key when its edge is not the wanted row. Once the end is
 * known, Last works without the row source.
 */
#include "layout/model/FormNavigation.h"

#include "CArchive.h"
#include "MFCArchive.h"

void FormNavigation::Reset(DWORD key) {
    m_history.assign(1, key);
    m_firstKey = key;
    m_current = 0;
    m_endKnown = false;
    m_changed = false;
}

bool FormNavigation::GetCurrentKey(DWORD& key) const {
    if (!HasCurrent()) return false;
    key = CurrentKey();
    return true;
}

bool FormNavigation::CanGoFirst() const { return HasCurrent() && CurrentKey() != m_firstKey; }

bool FormNavigation::CanGoNext() const { return !(m_endKnown && HasCurrent() && CurrentKey() == m_lastKey); }

FormNavigation::Step FormNavigation::Moved() {
    m_changed = true;
    return Step::kRedraw;
}

FormNavigation::Step FormNavigation::First() {
    if (m_history.empty() || m_history.front() != m_firstKey) m_history.assign(1, m_firstKey);
    m_current = 0;
    return Moved();
}

FormNavigation::Step FormNavigation::Previous(IFormRowSource& rows) {
    if (HasCurrent() && m_current > 0) {
        --m_current;
        return Moved();
    }
    if (m_history.empty()) return Step::kNothing;
    DWORD before = 0;
    if (!rows.GetRowBefore(m_history.front(), before)) return Step::kNothing;
    m_history.push_front(before);
    m_current = 0;
    // The current row is now the front, so the key dropped at the back is never the one shown.
    if (m_history.size() > kMaxHistory) m_history.pop_back();
    return Moved();
}

FormNavigation::Step FormNavigation::Next(IFormRowSource& rows) {
    // Without a current entry the walk starts at key 0, and the step then goes on to the row after
    // it.
    if (!HasCurrent()) Reset(0);
    if (m_current + 1 < static_cast<int>(m_history.size())) {
        ++m_current;
        return Moved();
    }
    DWORD after = 0;
    bool error = false;
    if (!rows.GetRowAfter(CurrentKey(), after, error)) {
        // An error leaves the end unknown, so CanGoNext still allows another try; the current key
        // is recorded as the last one when the rows really ran out.
        if (error) return Step::kNothing;
        m_lastKey = CurrentKey();
        m_endKnown = true;
        return Step::kEndReached;
    }
    m_history.push_back(after);
    m_current = static_cast<int>(m_history.size()) - 1;
    if (m_history.size() > kMaxHistory) {
        // Dropping the front shifts the indexes down by one: the 51st key sits at index 50, and at
        // 49 afterwards.
        m_history.pop_front();
        --m_current;
    }
    return Moved();
}

FormNavigation::Step FormNavigation::Last(IFormRowSource& rows) {
    if (!m_endKnown) {
        if (m_history.empty()) return Step::kNothing;
        DWORD last = 0;
        bool ranToEnd = false;
        if (!rows.GetLastRow(m_history.back(), last, ranToEnd)) return Step::kNothing;
        // When the search stopped short of the end, the end stays unknown, and another Last
        // searches on from the key reached here.
        m_endKnown = ranToEnd;
        m_lastKey = last;
    }
    if (m_history.empty() || m_history.back() != m_lastKey) m_history.assign(1, m_lastKey);
    m_current = static_cast<int>(m_history.size()) - 1;
    return Moved();
}

void FormNavigation::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_endKnown ? 1 : 0));
        ar.WriteWord(static_cast<WORD>(m_changed ? 1 : 0));
        ar.WriteDWord(m_firstKey);
        ar.WriteDWord(m_lastKey);
        ar.WriteWord(static_cast<WORD>(m_history.size()));
        for (DWORD key : m_history) ar.WriteDWord(key);
        // With three keys and no current entry this writes 3, which the reader finds out of range
        // and turns into -1.
        ar.WriteWord(static_cast<WORD>(HasCurrent() ? m_current : static_cast<int>(m_history.size())));
        return;
    }
    // The values go into locals first, so a read that throws part way leaves the members
    // unchanged.
    const bool endKnown = ar.ReadWord() != 0;
    const bool changed = ar.ReadWord() != 0;
    const DWORD firstKey = ar.ReadDWord();
    const DWORD lastKey = ar.ReadDWord();
    const auto count = static_cast<SHORT>(ar.ReadWord());
    // A count the stream cannot hold is a damaged file, never a huge read.
    if (count < 0 || static_cast<ULONGLONG>(count) * 4 > ar.GetArchive().BytesLeftHint())
        AfxThrowArchiveException(CArchiveException::badIndex);
    std::deque<DWORD> history;
    for (int i = 0; i < count; ++i) history.push_back(ar.ReadDWord());
    const int current = static_cast<SHORT>(ar.ReadWord());
    m_endKnown = endKnown;
    m_changed = changed;
    m_firstKey = firstKey;
    m_lastKey = lastKey;
    m_history = std::move(history);
    m_current = current >= 0 && current < static_cast<int>(m_history.size()) ? current : -1;
}
