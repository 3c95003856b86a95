#include "JoinConnectorLines.h"

#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/pen.h>
#include <wx/window.h>

#include <cstdlib>

namespace {

// How far a line runs straight out of and into its ends.
constexpr int kStraightRun = 10;

}  // namespace

JoinConnectorLines::JoinConnectorLines(wxWindow& panel, wxListBox& left, wxListBox& right)
    : m_panel(panel), m_left(left), m_right(right) {
    m_panel.Bind(wxEVT_PAINT, &JoinConnectorLines::Paint, this);
    // The lists scroll, and the page lays itself out, without telling the
    // panel: the lines are checked whenever it idles.
    m_panel.Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        Update();
        event.Skip();
    });
}

void JoinConnectorLines::SetPairs(std::vector<Pair> pairs) {
    m_pairs = std::move(pairs);
    Update();
}

int JoinConnectorLines::RowHeight(wxListBox& list, int nRow) const {
    const wxRect frame = list.GetRect();
    const int nHeight = list.GetClientSize().GetHeight();
    // The toolkit tells rows only by hit test: the row's span is found
    // pixel by pixel down the list's client area.
    int nTop = -1, nBottom = -1;
    for (int y = 0; y < nHeight; ++y) {
        if (list.HitTest(wxPoint(4, y)) == nRow) {
            if (nTop < 0) nTop = y;
            nBottom = y;
        } else if (nTop >= 0) {
            break;
        }
    }
    const int nClientTop = frame.GetTop() + (frame.GetHeight() - nHeight) / 2;
    if (nTop >= 0) return nClientTop + (nTop + nBottom) / 2;
    // Out of view: above the first row shown, or below the last.
    const int nFirstShown = list.HitTest(wxPoint(4, 0));
    return nFirstShown != wxNOT_FOUND && nRow < nFirstShown ? frame.GetTop() : frame.GetBottom();
}

std::vector<JoinConnectorLines::Segment> JoinConnectorLines::Compute() const {
    std::vector<Segment> segments;
    if (!m_panel.IsShownOnScreen()) return segments;
    auto add = [&segments](wxPoint from, const wxPoint& to) {
        // Ends nearly level make a straight line.
        if (std::abs(from.y - to.y) < 2) from.y = to.y;
        segments.emplace_back(from, to);
    };
    for (const Pair& pair : m_pairs) {
        if (pair.pLeftEnd == nullptr || pair.pRightEnd == nullptr || !pair.pLeftEnd->IsShown()) continue;
        const wxRect leftEnd = pair.pLeftEnd->GetRect();
        const wxRect rightEnd = pair.pRightEnd->GetRect();
        const int nLeftMiddle = leftEnd.GetTop() + leftEnd.GetHeight() / 2;
        const int nRightMiddle = rightEnd.GetTop() + rightEnd.GetHeight() / 2;
        add(wxPoint(m_left.GetRect().GetRight() + 1, RowHeight(m_left, pair.nLeftRow)),
            wxPoint(leftEnd.GetLeft() - 1, nLeftMiddle));
        add(wxPoint(rightEnd.GetRight() + 1, nRightMiddle),
            wxPoint(m_right.GetRect().GetLeft() - 1, RowHeight(m_right, pair.nRightRow)));
    }
    return segments;
}

void JoinConnectorLines::Update() {
    std::vector<Segment> segments = Compute();
    if (segments == m_segments) return;
    m_segments = std::move(segments);
    m_panel.Refresh();
}

void JoinConnectorLines::Paint(wxPaintEvent&) {
    wxPaintDC dc(&m_panel);
    if (m_segments.empty()) return;
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& [from, to] : m_segments) {
        const wxPoint points[] = {from, wxPoint(from.x + kStraightRun, from.y), wxPoint(to.x - kStraightRun, to.y), to};
        dc.DrawLines(4, points);
    }
}
