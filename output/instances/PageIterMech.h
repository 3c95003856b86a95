// PageIterMech: the formatted pages of a report in reading order, page row
// by page row and within a row panel by panel across, for the publishers.
// It can format and discard a number of leading page rows (skip) and stops
// after a given page row (last row, counted from 0); afterwards it tells a
// stop there with rows still below from the report's own end. Only the panels of one
// page row are alive at a time: a panel from Current stays valid until the
// Next that moves to another row, or until the iterator goes.
//
//     PageIterMech pages(report, pDC, nLastRow, nSkip);
//     for (pages.First(); !pages.IsDone(); pages.Next()) Publish(*pages.Current());
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

class AtRepFr;
class CDC;
class InRepFr;

// The last page row (counted from 0) a walk over every page goes to: page
// numbers are 16-bit. A publish that reaches it with the report still going
// on fails rather than leave the later pages out.
constexpr WORD kLastPossiblePage = 65535;

// An iterator over a sequence the iterator makes as it goes.
template <class T>
class CIteratorMech {
public:
    virtual ~CIteratorMech() = default;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual BOOL IsDone() const = 0;
    virtual T Current() const = 0;
    // Positioning on an element and the element count, for sequences that
    // know them without making every element.
    virtual int Find(T) { return 0; }
    virtual int Count() { return 0; }
};

class PageIterMech : public CIteratorMech<InRepFr*> {
public:
    PageIterMech(AtRepFr& report, CDC* pDC, int nLastRow, int nSkip);
    ~PageIterMech() override;
    PageIterMech(const PageIterMech&) = delete;
    PageIterMech& operator=(const PageIterMech&) = delete;

    void First() override;
    void Next() override;
    BOOL IsDone() const override { return m_nIndex >= static_cast<int>(m_panels.size()); }
    InRepFr* Current() const override { return m_panels[static_cast<size_t>(m_nIndex)].get(); }
    // A page never answers a position or a count without formatting them
    // all.
    int Find(InRepFr*) override { return 0; }
    int Count() override { return 0; }

    // The page becomes the first panel of a new row (the old row's panels
    // go); the rest of the row is formatted. Answers the last more-across
    // test (FALSE).
    BOOL GatherPanels(InRepFr* pPage);
    // The index (from 0) of the current page row.
    int GetRow() const { return m_nRow; }
    // The walk ended at its last row while the report has more page rows
    // below it (not at the report's end, nor before it was done).
    bool StoppedAtLastRow() const { return m_bStoppedAtLastRow; }

private:
    AtRepFr& m_report;
    CDC* m_pDC;
    int m_nLastRow;
    int m_nSkip;
    std::vector<std::unique_ptr<InRepFr>> m_panels;
    int m_nIndex = -1;
    int m_nRow = 0;
    bool m_bStoppedAtLastRow = false;
};

// Why a publish that stopped at the last row nLastRow fails: the report has
// more pages than that limit (nLastRow + 1).
std::string PageLimitReason(int nLastRow);

// The number of page rows of the report formatted on pDC (panels across
// count once), at most kLastPossiblePage: what a report that shows the page count
// needs before its pages are formatted for good.
WORD CountReportPageRows(AtRepFr& report, CDC* pDC);
