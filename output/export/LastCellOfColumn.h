// The cell a column's last value gave, for a walk over rows that repeat
// their values: a sorted or grouped query repeats its leading columns' values
// row after row, and the same bytes through the same format give the same
// text, so the value is formatted once while it repeats.
#pragma once

#include "CString.h"

#include <string>
#include <string_view>

class LastCellOfColumn {
public:
    // The cell kept for this value (its bytes in the row, or a missing
    // value), null when the last value was another one or there was none.
    const CString* Find(std::string_view bytes, bool bMissing) const {
        if (!m_bHave || m_bMissing != bMissing || (!bMissing && m_value != bytes)) return nullptr;
        return &m_cell;
    }

    // Keeps the cell of this value in place of the last one; answers it.
    const CString& Keep(std::string_view bytes, bool bMissing, CString cell) {
        m_value.assign(bMissing ? std::string_view() : bytes);
        m_bMissing = bMissing;
        m_bHave = true;
        m_cell = std::move(cell);
        return m_cell;
    }

private:
    std::string m_value;
    bool m_bMissing = false;
    bool m_bHave = false;
    CString m_cell;
};
