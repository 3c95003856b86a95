// The pages of a print job or a print preview, formatted only as far as the
// printer or the preview asks for them. Printer pages are numbered from 1
// through every page row and, within a row, its panels across one after
// another. Each page row records where it starts in that numbering, so rows
// with different numbers of panels (a list wider than the page on some rows
// only) continue from the right panel.
//
// While printing without keeping pages only the current page row is held:
// the row above is deleted once the row below it was formatted. A preview,
// and a job that prints its range more than once, keep every page.
//
// The pages come from an IPrintPageFormatter (the report's pages, or a fake
// of the tests); the cache owns what the formatter makes.
#pragma once

#include <memory>
#include <vector>

class CDC;

class IPrintPage {
public:
    virtual ~IPrintPage() = default;
    virtual bool HasMoreDown() const = 0;
    virtual bool HasMoreAcross() const = 0;
    // Draws the page with (0, 0) at the top-left corner of its printable
    // area (inside the report's margins), on a DC mapped to 0.1 mm.
    virtual void Draw(CDC& dc) = 0;
};

class IPrintPageFormatter {
public:
    virtual ~IPrintPageFormatter() = default;
    // The report's first page; null when it has none.
    virtual std::unique_ptr<IPrintPage> FormatFirst() = 0;
    // The first panel of the row below base's row (base is that row's first
    // panel), and the panel to the right of base.
    virtual std::unique_ptr<IPrintPage> FormatNextDown(IPrintPage& base) = 0;
    virtual std::unique_ptr<IPrintPage> FormatNextAcross(IPrintPage& base) = 0;
};

class PrintPageCache {
public:
    // keepPages: every formatted page stays (preview, program-made copies).
    PrintPageCache(IPrintPageFormatter& formatter, bool keepPages) : m_formatter(formatter), m_keepPages(keepPages) {}

    // Printer page n (from 1), formatting the rows down to it; null when the
    // report has fewer pages. A page of a row already deleted (pages not
    // kept) is formatted again from the first page.
    IPrintPage* GetPage(int n);
    // The printer pages known so far (formatted, deleted ones included),
    // and whether the last of them is the report's last.
    int KnownPages() const { return m_dropped + static_cast<int>(m_pages.size()); }
    bool IsComplete() const { return m_complete; }
    // Pages deleted from the front, and pages held.
    int DroppedPages() const { return m_dropped; }
    int HeldPages() const { return static_cast<int>(m_pages.size()); }
    // The printer page (from 1) where each known page row starts.
    const std::vector<int>& RowStarts() const { return m_rowStarts; }
    // Deletes every page; the next GetPage starts from the first page.
    void Clear();

private:
    // Formats the next page row; false at the report's end.
    bool FormatNextRow();
    void AddRowPanels();

    IPrintPageFormatter& m_formatter;
    bool m_keepPages;
    std::vector<std::unique_ptr<IPrintPage>> m_pages;  // printer pages m_dropped + 1 on
    std::vector<int> m_rowStarts;
    int m_dropped = 0;
    bool m_complete = false;
};
