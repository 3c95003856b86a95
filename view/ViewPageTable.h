// The report view's table of formatted pages: rows of pages down the
// report, each row holding its across-panels, the displayed row and panel,
// and the steps between them (first, next, previous, last, go to). Pages
// are formatted on demand through a formatter; a page is the formatter's
// handle (an index of its own) and the table never formats what it holds.
#pragma once

#include <vector>

class IViewPageFormatter {
public:
    virtual ~IViewPageFormatter() = default;
    // The first page of the report; negative when there is none.
    virtual int FormatFirst() = 0;
    // The page below base, and the panel to the right of base; called only
    // when base continues that way.
    virtual int FormatNextDown(int base) = 0;
    virtual int FormatNextAcross(int base) = 0;
    virtual bool HasMoreDown(int page) const = 0;
    virtual bool HasMoreAcross(int page) const = 0;
    // Asked between pages of a long step; false stops it.
    virtual bool Continue() { return true; }
};

class ViewPageTable {
public:
    // In page layout a new row holds all its panels at once.
    ViewPageTable(IViewPageFormatter& formatter, bool pageLayout) : m_formatter(formatter), m_pageLayout(pageLayout) {}

    // Each step answers whether the displayed page changed.
    bool FormatFirstPage();
    bool NextPage();
    bool PreviousPage();
    bool NextPanel();
    bool PreviousPanel();
    // Steps down to the last page (formatting what is missing).
    bool LastPage();
    // Shows row `row` (0-based), formatting down to it; stops at the last
    // page when the report is shorter. Answers whether the page changed.
    bool GoToPage(int row);

    // The displayed page, -1 when none (before the first page, or a panel
    // beyond the row's panels).
    int Current() const { return At(m_row, m_panel); }
    int At(int row, int panel) const;
    int Row() const { return m_row; }
    int Panel() const { return m_panel; }
    int RowCount() const { return static_cast<int>(m_pages.size()); }
    void DeletePages() { m_pages.clear(); }

private:
    IViewPageFormatter& m_formatter;
    bool m_pageLayout;
    std::vector<std::vector<int>> m_pages;
    int m_row = 0;
    int m_panel = 0;
};
