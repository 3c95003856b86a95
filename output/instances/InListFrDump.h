// The band sequence of a list instance as text, one line per band, for
// tests and for looking at what a page holds:
//
//   <kind><level> <row> | <cell> | <cell> ...
//
// kind H (group header), R (row) or F (group footer; F0 is the list's
// footer object); level the band's group level (rows 0); row the band's
// row key; the cells are the texts of the text instances the band holds,
// left to right ("-" for the placeholder of a suppressed group value, a
// leading "=" for a group value repeated at the top of a page).
#pragma once

#include <string>

class InListFr;

std::string DumpListBands(const InListFr& list);
