// The lines of the joins dialog's pairs view that tie each column pair to
// the rows of its columns: from the left column list's right edge, at the
// middle of the left column's row, to the pair's left end, and from the
// pair's right end to the right list's left edge at the right column's row.
// A row scrolled out of view is met at the list's top (above) or bottom
// (below) edge. Each line runs 10 pixels straight out of its first end,
// across, and 10 pixels straight into its second end. The lines follow the
// lists' scrolling and the window's layout as the panel idles.
#pragma once

#include <wx/gdicmn.h>

#include <utility>
#include <vector>

class wxVListBox;
class wxPaintEvent;
class wxWindow;

class JoinConnectorLines {
public:
    // A column pair: its columns' rows in the two lists and the two windows
    // that show the pair (children of the panel, as the lists are).
    struct Pair {
        int nLeftRow;
        int nRightRow;
        wxWindow* pLeftEnd;
        wxWindow* pRightEnd;
    };
    using Segment = std::pair<wxPoint, wxPoint>;

    // Draws on the panel, the lists' parent.
    JoinConnectorLines(wxWindow& panel, wxVListBox& left, wxVListBox& right);
    JoinConnectorLines(const JoinConnectorLines&) = delete;
    JoinConnectorLines& operator=(const JoinConnectorLines&) = delete;

    // The pairs shown now (none: no lines).
    void SetPairs(std::vector<Pair> pairs);
    // The segments drawn, in the panel's client coordinates.
    const std::vector<Segment>& Segments() const { return m_segments; }

private:
    // The height, in the panel, at which a line meets the list's row.
    int RowHeight(wxVListBox& list, int nRow) const;
    std::vector<Segment> Compute() const;
    void Update();
    void Paint(wxPaintEvent& event);

    wxWindow& m_panel;
    wxVListBox& m_left;
    wxVListBox& m_right;
    std::vector<Pair> m_pairs;
    std::vector<Segment> m_segments;
};
