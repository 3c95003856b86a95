// The graph data page without windows: which numeric query columns a chart
// shows (in series order), whether it charts the row being formatted or all
// rows, and whether series and groups are exchanged, with the two pictures
// that illustrate the arrangement. The page edits the graph sheet's working
// copy of the chart options; the sheet writes the copy into the graph on OK.
//
//     GraphDataPage page(pGraph, working, pGraph->FindQueryMediator());
//     page.SelectAvailable({0, 2}); page.Add();
//     ... page.Accept();   // when the page is left: the chosen list and series names
//
// A column is chosen once: a column already charted is not added again
// (found by the query column it is bound to, so that "Sales" can join
// "Sales Total").
#pragma once

#include "CString.h"
#include "query/mediators/ReportQColMediator.h"
#include "wintypes.h"

#include <vector>

class AtGraph;
class AtGraphDataItems;
class ReportQueryMediator;

namespace fmtdlg {

// Page ids of the graph sheet's own tabs.
constexpr int kPageGraphData = 10022;
constexpr int kPageGraphFormat = 10024;
// The data page's template (its page value and help).
constexpr UINT kGraphDataTemplate = 265;

enum GraphDataControlId {
    IDC_GRAPH_PICTURE_LEFT = 10207,
    IDC_GRAPH_PICTURE_RIGHT = 10208,
    IDC_GRAPH_RANGE = 10209,
    IDC_GRAPH_AVAILABLE = 10210,
    IDC_GRAPH_ADD = 10211,
    IDC_GRAPH_REMOVE = 10212,
    IDC_GRAPH_CHOSEN = 10213,
    IDC_GRAPH_SWAP = 10214,
};

// The pictures' arrangement: the row being formatted, plain, swapping
// possible but not chosen, swapped.
enum class GraphPictureMode { CurrentRow = 0, Plain = 1, Swappable = 2, Swapped = 3 };

class GraphDataPage {
public:
    // pGraph may be null (no graph: the document's query frame given as
    // the mediator); pMediator may be null (no query).
    GraphDataPage(AtGraph* pGraph, AtGraphDataItems& items, ReportQueryMediator* pMediator);

    // The two lists as the page shows them (name and column per entry).
    const std::vector<ReportQColMediator>& Available() const { return m_available; }
    const std::vector<ReportQColMediator>& Chosen() const { return m_chosen; }
    // No query or no numeric column: the lists and the move buttons stay
    // disabled.
    bool AreListsEnabled() const { return m_bListsEnabled; }
    // The range combo: 0 the row being formatted, 1 all rows.
    int RangeEntry() const;
    bool IsSwapEnabled() const { return m_bSwapEnabled; }
    bool IsSwapChecked() const;
    GraphPictureMode Pictures() const { return m_pictures; }
    // The bitmap ids of a mode's left and right picture.
    static UINT LeftPicture(GraphPictureMode mode);
    static UINT RightPicture(GraphPictureMode mode);
    bool IsAddEnabled() const { return m_nMoveButton == IDC_GRAPH_ADD; }
    bool IsRemoveEnabled() const { return m_nMoveButton == IDC_GRAPH_REMOVE; }

    // At least two chosen columns, a grouped graph or one in a column
    // context, and the chart over all rows.
    bool CanSwap() const;

    // A selection in one list deselects the other and enables its move
    // button (indexes outside the list are dropped).
    void SelectAvailable(const std::vector<int>& indexes);
    void SelectChosen(const std::vector<int>& indexes);
    const std::vector<int>& AvailableSelection() const { return m_availableSelection; }
    const std::vector<int>& ChosenSelection() const { return m_chosenSelection; }
    // The move buttons (and a double-click in either list).
    void Add();
    void Remove();
    void ToggleSwap();
    void ChooseRange(int nEntry);

    // The page is left: the working chosen list becomes the page's, and the
    // series names of the labels their names.
    void Accept();

private:
    bool RefreshFromQuery(ReportQueryMediator* pMediator);
    bool IsChosen(const ReportQColMediator& column) const;
    void EnableMoveButton(int nId) { m_nMoveButton = nId; }
    // Any change of columns, range or swap drops custom riser colours and
    // exploded slices.
    void DropCustomLook();

    AtGraph* m_pGraph;
    AtGraphDataItems& m_items;
    std::vector<ReportQColMediator> m_available;
    std::vector<ReportQColMediator> m_chosen;
    std::vector<int> m_availableSelection;
    std::vector<int> m_chosenSelection;
    bool m_bListsEnabled = true;
    bool m_bSwapEnabled = false;
    int m_nMoveButton = 0;
    GraphPictureMode m_pictures = GraphPictureMode::Plain;
};

}  // namespace fmtdlg
