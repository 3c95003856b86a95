// The arrow marks of the alignment and size pages: thin lines beside the
// drop-downs, each with a filled black wedge at one end that points away
// from the line, so that two lines end to end read as a double arrow
// across (horizontal) or down (vertical) the page. The lines are the
// page's controls; the page paints the wedges beyond their ends.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

class wxDC;
class wxWindow;

enum class MarkEnd { Left, Right, Top, Bottom };

// A wedge 8 pixels long, widening by 3 pixels on each side, whose base
// lies on that end of the line's middle.
void DrawMarkWedge(wxDC& dc, const wxRect& line, MarkEnd end);

class FormatArrowMarks {
public:
    explicit FormatArrowMarks(wxWindow& page);
    FormatArrowMarks(const FormatArrowMarks&) = delete;
    FormatArrowMarks& operator=(const FormatArrowMarks&) = delete;

    // A line from at, across for a Left or Right end, down for Top or
    // Bottom, of the given length, with its wedge at end.
    void Add(int lineId, const wxPoint& at, int length, MarkEnd end);
    // Whether the page paints the wedge of that line (the line stays).
    void ShowWedge(int lineId, bool show);
    bool IsWedgeShown(int lineId) const;

private:
    struct Mark {
        wxWindow* pLine;
        MarkEnd end;
        bool bWedge;
    };
    void Paint();

    wxWindow& m_page;
    std::vector<Mark> m_marks;
};
