/*
 * Ties column pairs to their rows in two lists by drawing bent lines on the panel that holds them
 * all. Setting the pairs and each idle event lead to Update, which recomputes the segments and
 * repaints only if they differ from the stored ones. Painting just draws the stored segments, so
 * it never measures a window itself.
 */
#include "JoinConnectorLines.h"

#include <wx/dcclient.h>
#include <wx/vlbox.h>
#include <wx/pen.h>
#include <wx/window.h>

#include <cstdlib>

namespace {

// How far a line runs straight out of and into its ends.
constexpr int kStraightRun = 10;

}  // namespace

JoinConnectorLines::JoinConnectorLines(wxWindow& panel, wxVListBox& left, wxVListBox& right)
    : m_panel(panel), m_left(left), m_right(right) {
    m_panel.Bind(wxEVT_PAINT, &JoinConnectorLines::Paint, this);
    // The lists scroll, and the page lays itself out, without telling the
    // panel: the lines are checked whenever it idles.
    m_panel.Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        Update();
        event.Skip();
    });
}

// The window pointers are read again on later idle events, so the caller must replace the pairs
// before destroying their windows.
void JoinConnectorLines::SetPairs(std::vector<Pair> pairs) {
    m_pairs = std::move(pairs);
    Update();
}

int JoinConnectorLines::RowHeight(wxVListBox& list, int nRow) const {
    const wxRect frame = list.GetRect();
    // The height outside the client area is taken as split evenly above and below it. With a frame
    // top of 20, a height of 204 and a client height of 200, rows start at 22; a row at 30 that is
    // 20 high is met at 62.
    const int nClientTop = frame.GetTop() + (frame.GetHeight() - list.GetClientSize().GetHeight()) / 2;
    if (nRow >= 0 && static_cast<size_t>(nRow) < list.GetItemCount()) {
        const wxRect row = list.GetItemRect(static_cast<size_t>(nRow));
        if (!row.IsEmpty()) return nClientTop + row.GetTop() + row.GetHeight() / 2;
    }
    // Out of view: above the first row shown, or below the last.
    return static_cast<size_t>(nRow) < list.GetVisibleRowsBegin() ? frame.GetTop() : frame.GetBottom();
}

std::vector<JoinConnectorLines::Segment> JoinConnectorLines::Compute() const {
    std::vector<Segment> segments;
    if (!m_panel.IsShownOnScreen()) return segments;
    // Heights 100 and 101 are both drawn at 101; 100 and 102 keep their bend.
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
    // Without this test each idle event would ask for a repaint, even with nothing moved.
    if (segments == m_segments) return;
    m_segments = std::move(segments);
    m_panel.Refresh();
}

void JoinConnectorLines::Paint(wxPaintEvent&) {
    // Created even when there is nothing to draw, since a paint handler must always make its
    // wxPaintDC.
    wxPaintDC dc(&m_panel);
    if (m_segments.empty()) return;
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& [from, to] : m_segments) {
        const wxPoint points[] = {from, wxPoint(from.x + kStraightRun, from.y), wxPoint(to.x - kStraightRun, to.y), to};
        dc.DrawLines(4, points);
    }
}
