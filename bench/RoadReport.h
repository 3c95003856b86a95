// The order-lines list report that the whole-road benchmarks open in the
// program: every order line of the sample's grown database (region, product
// line, order id, order date, quantity, unit price, in order-id order) as
// a list on US Letter pages, its column titles repeated on each page, its
// texts in the program's default font. Saved as a report file through a
// report document over the catalog, as a user saves one.
#pragma once

#include <string>

// The page and the list's geometry, in tenths of a millimetre: the plain
// programs lay their pages out by the same figures.
struct RoadReportGeometry {
    static constexpr int kPageWidth = 2159;
    static constexpr int kPageHeight = 2794;
    static constexpr int kMargin = 200;
    static constexpr int kRowHeight = 50;
    static constexpr int kColumnWidths[6] = {300, 300, 200, 250, 200, 250};
};

// Writes the report over the catalog (opened as its creator class, its
// database connected) into reportPath; false with the reason.
bool WriteOrderLinesReport(const std::string& catalogPath, const std::string& reportPath, std::string& why);
