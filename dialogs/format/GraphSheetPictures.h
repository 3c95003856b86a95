// The picture radio buttons of the graph sheet's format page, drawn by the
// program as strips of the six faces RadioBitmap takes:
//   - the parts of a small chart, one button each, that together draw the
//     chart (its title, the plot, the legend, the two axes and their
//     titles): a press on a part shows the sub-page that formats it;
//   - the chart kinds, each a miniature of its chart.
#pragma once

#include <wx/bitmap.h>

// The parts in the order of the sub-page buttons' ids.
enum class GraphPagePart { Title, Plot, Legend, CategoryTitle, ValueTitle, CategoryAxis, ValueAxis };

wxBitmap GraphPagePartStrip(GraphPagePart part, int cellWidth, int height);

// The kinds in the order of the kind buttons: pie, ring pie, bar, bar with
// depth, area, area with depth, line with depth, Gantt, line, logarithmic
// line, radar, stock, scatter and bubble.
constexpr int kGraphKindPictures = 14;
wxBitmap GraphKindStrip(int kindButton, int cellWidth, int height);
