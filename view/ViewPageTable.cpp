/*
 * Moves a cursor of row and panel over a grid of page handles that grows as the user advances. A
 * step first moves within the pages held and turns to the formatter only at their edge.
 * FormatFirstPage has to succeed before the other steps can find a page, and the long steps repeat
 * NextPage until it or Continue answers false.
 */
#include "ViewPageTable.h"

int ViewPageTable::At(int row, int panel) const {
    if (row < 0 || row >= RowCount() || panel < 0 || panel >= static_cast<int>(m_pages[row].size())) {
        return -1;
    }
    return m_pages[row][panel];
}

bool ViewPageTable::FormatFirstPage() {
    DeletePages();
    m_row = m_panel = 0;
    const int first = m_formatter.FormatFirst();
    if (first < 0) {
        return false;
    }
    m_pages.push_back({first});
    if (m_pageLayout) {
        while (NextPanel()) {
        }
        // The loop leaves the cursor on the last panel; the display starts at the first.
        m_panel = 0;
    }
    return true;
}

bool ViewPageTable::NextPage() {
    if (m_row + 1 < RowCount()) {
        ++m_row;
        return true;
    }
    const int panel = m_panel;
    // Rows continue downwards from their first panel, so the cursor goes there for Current and is
    // put back on both ways out.
    m_panel = 0;
    const int base = Current();
    if (base < 0 || !m_formatter.HasMoreDown(base)) {
        m_panel = panel;
        return false;
    }
    // The cursor stood on the last row, so the raised index is that of the row pushed next, which
    // NextPanel then fills.
    ++m_row;
    m_pages.push_back({m_formatter.FormatNextDown(base)});
    while (NextPanel()) {
    }
    // A panel index beyond the new row's panels shows nothing until the
    // user steps back.
    m_panel = panel;
    return true;
}

bool ViewPageTable::PreviousPage() {
    if (m_row == 0) {
        return false;
    }
    --m_row;
    return true;
}

bool ViewPageTable::NextPanel() {
    if (m_pages.empty()) {
        return false;
    }
    if (m_panel + 1 < static_cast<int>(m_pages[m_row].size())) {
        ++m_panel;
        return true;
    }
    const int current = Current();
    if (current < 0 || !m_formatter.HasMoreAcross(current)) {
        return false;
    }
    ++m_panel;
    m_pages[m_row].push_back(m_formatter.FormatNextAcross(current));
    return true;
}

bool ViewPageTable::PreviousPanel() {
    if (m_panel == 0) {
        return false;
    }
    --m_panel;
    return true;
}

bool ViewPageTable::LastPage() {
    bool moved = false;
    while (m_formatter.Continue() && NextPage()) {
        moved = true;
    }
    return moved;
}

bool ViewPageTable::GoToPage(int row) {
    if (row < 0) {
        return false;
    }
    if (row < RowCount()) {
        const bool moved = row != m_row;
        m_row = row;
        return moved;
    }
    bool moved = false;
    // Held rows are stepped over without formatting: with 3 held, going from row 0 to 5 formats
    // only rows 3, 4 and 5.
    while (m_row < row && m_formatter.Continue() && NextPage()) {
        moved = true;
    }
    return moved;
}
