// The record navigation of a form frame in a report view, without a window:
// the row keys visited (at most 50, in row order), the one shown now, the
// four buttons (first, previous, next, last row) and what each does, and the
// state a report file stores. The form frame answers for its rows through
// IFormRowSource; the panel (controls/FormCtrl.h) shows the buttons and
// redraws the views when a step answers kRedraw.
#pragma once

#include <deque>

#include "wintypes.h"

class MFCArchive;

// What the form frame knows of its rows. A row key is a 32-bit value the
// frame makes and reads.
class IFormRowSource {
public:
    virtual ~IFormRowSource() = default;
    // The row before a key; false when there is none.
    virtual bool GetRowBefore(DWORD key, DWORD& before) = 0;
    // The row after a key; false when there is none, with error set when an
    // error (not the end) stopped it.
    virtual bool GetRowAfter(DWORD key, DWORD& after, bool& error) = 0;
    // The last row from a key; false on failure; ranToEnd tells whether the
    // search reached the end.
    virtual bool GetLastRow(DWORD from, DWORD& last, bool& ranToEnd) = 0;
};

class FormNavigation {
public:
    static constexpr size_t kMaxHistory = 50;

    // What a step did.
    enum class Step {
        kNothing,     // nothing changed
        kRedraw,      // the current row changed: the views are redrawn
        kEndReached,  // Next found no further row: the end is known now
    };

    FormNavigation() = default;

    // History = that key alone, as the first key and the current one.
    void Reset(DWORD key);
    // false when there is no current entry.
    bool GetCurrentKey(DWORD& key) const;
    bool IsChanged() const { return m_changed; }
    void ClearChanged() { m_changed = false; }

    Step First();
    Step Previous(IFormRowSource& rows);
    Step Next(IFormRowSource& rows);
    Step Last(IFormRowSource& rows);

    // The buttons: First and Previous unless at the first key; Next and
    // Last unless the end is known and the last key is current.
    bool CanGoFirst() const;
    bool CanGoPrevious() const { return CanGoFirst(); }
    bool CanGoNext() const;
    bool CanGoLast() const { return CanGoNext(); }

    // Stored state, little-endian: end known (16 bits), changed (16), first
    // key (32), last key (32), count (16, signed), the keys from head to
    // tail (32 each), the current index (16; the count for none). A count
    // below 0 or beyond the bytes left is a damaged stream (CArchiveException
    // badIndex) and leaves the state as it was; an index out of range loads
    // with no current entry.
    void Serialize(MFCArchive& ar);

    const std::deque<DWORD>& GetHistory() const { return m_history; }
    bool IsEndKnown() const { return m_endKnown; }
    DWORD GetFirstKey() const { return m_firstKey; }
    DWORD GetLastKey() const { return m_lastKey; }
    // The index of the current entry, -1 for none.
    int GetCurrentIndex() const { return m_current; }

private:
    bool HasCurrent() const { return m_current >= 0 && m_current < static_cast<int>(m_history.size()); }
    DWORD CurrentKey() const { return m_history[static_cast<size_t>(m_current)]; }
    Step Moved();

    std::deque<DWORD> m_history;
    bool m_endKnown = false;
    int m_current = -1;
    bool m_changed = false;
    DWORD m_firstKey = 0;
    DWORD m_lastKey = 0;
};
