// The tabbed dialog's decisions without windows: the tab buttons grouped into
// stacked rows, where each row is placed, which page shows first, and the
// page switch that asks the current page first. The window (the tabbed
// dialog on the toolkit) draws the tabs and the pages and asks this model.
//
// Rows: a visible tab joins the first row whose first tab's top edge lies
// less than 10 units from its own, else it opens a row; row 0 is the front
// row, the one that touches the page frame. Row k sits 10 units right and
// one tab height up per step behind the front row.
//
// Pages: one lives at a time. The window makes a page object for an id and
// destroys it again when another tab is chosen; a page hands its values over
// only in ITabPage::CanAccept, which also decides whether it may be left.
//
//     TabHostModel host(tabs, nStartPage, &s_nLastPage);
//     host.SetPageMaker([&](int id) { return MakePage(id); }, [&](ITabPage* p) { DropPage(p); });
//     if (!host.Start()) EndModal(IDCANCEL);
#pragma once

#include "Geometry.h"

#include <functional>
#include <map>
#include <vector>

namespace fmtdlg {

// A page of a tabbed dialog as the host sees it.
class ITabPage {
public:
    virtual ~ITabPage() = default;
    // May the host close or leave the page; the page writes its values into
    // the dialog's model here and shows its own message when it refuses.
    virtual bool CanAccept() { return true; }
};

// One tab as the host's template has it: its page id, where it sits, and
// whether it is shown and enabled.
struct TabSpec {
    int nPageId = 0;
    CRect rect;
    bool bVisible = true;
    bool bEnabled = true;
};

constexpr int kTabRowStepX = 10;
// Tabs whose top edges lie closer than this share a row.
constexpr int kTabRowTolerance = 10;

class TabRows {
public:
    // Groups the visible tabs; each row ordered by left edge.
    void Build(const std::vector<TabSpec>& tabs);
    int Count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<int>& Row(int nRow) const { return m_rows[static_cast<size_t>(nRow)]; }
    // The row that holds the tab; -1 for a tab in no row (a hidden one).
    int RowOf(int nPageId) const;
    // The rows in front move one place back, the row takes index 0.
    void MoveToFront(int nRow);
    // Where every tab of a row sits: row k starts at (frame left + k·10,
    // frame top − (k+1)·dy) and each tab starts at its left neighbour's
    // right edge, keeping its size. dy is the first tab's height.
    std::map<int, CRect> Place(const std::vector<TabSpec>& tabs, const CRect& frame) const;
    // The outline behind row k ≥ 1: the frame moved k·10 right and k·dy up.
    static CRect RearFrame(const CRect& frame, int nRow, int nRowHeight);

private:
    std::vector<std::vector<int>> m_rows;
};

class TabHostModel {
public:
    // tabs in the dialog's page order; nInitialPage 0 for none; the store
    // keeps the page shown last between openings (null: nothing kept).
    TabHostModel(std::vector<TabSpec> tabs, int nInitialPage, int* pLastPageStore);
    ~TabHostModel();
    TabHostModel(const TabHostModel&) = delete;
    TabHostModel& operator=(const TabHostModel&) = delete;

    // How the window makes and drops page objects.
    void SetPageMaker(std::function<ITabPage*(int)> make, std::function<void(ITabPage*)> drop);

    // Before Start: the concrete dialog enables, disables, shows or hides tabs.
    void EnableTab(int nPageId, bool bEnabled);
    void ShowTab(int nPageId, bool bVisible);
    bool IsTabEnabled(int nPageId) const;
    bool IsPageId(int nPageId) const { return Find(nPageId) != nullptr; }
    // A page id whose tab is visible and enabled.
    bool CanShowPage(int nPageId) const;
    // Front row first, each row left to right: the first enabled tab; 0 none.
    int GetFirstEnabledPageId() const;

    // Builds the rows, chooses the first page (the initial one when it can
    // show, else the remembered one, else the first enabled tab) and makes
    // it. False when no page can be shown: the dialog ends with IDCANCEL.
    bool Start();
    // Switches to the page of a tab: nothing for the current id, a tab in no
    // row or a disabled one, or while the current page refuses. True when
    // the page changed.
    bool SelectPage(int nPageId);
    bool CurrentPageAccepts();
    int CurrentPageId() const { return m_nCurrent; }
    ITabPage* CurrentPage() const { return m_pPage; }
    const std::vector<TabSpec>& Tabs() const { return m_tabs; }
    const TabRows& Rows() const { return m_rows; }
    // The tab's neighbours for the arrow keys: the previous or next tab of
    // its row, wrapping; Up and Down go to the tab of row 1 at the same
    // place (its last when row 1 is shorter), and back.
    int NeighbourTab(int nPageId, int nDx, int nDy) const;

private:
    TabSpec* Find(int nPageId);
    const TabSpec* Find(int nPageId) const;
    void MakePage(int nPageId);

    std::vector<TabSpec> m_tabs;
    int m_nInitial;
    int* m_pLastPageStore;
    TabRows m_rows;
    int m_nCurrent = 0;
    ITabPage* m_pPage = nullptr;
    std::function<ITabPage*(int)> m_make;
    std::function<void(ITabPage*)> m_drop;
};

}  // namespace fmtdlg
