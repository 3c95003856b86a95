/*
 * Walks a list instance's bands in index order and builds one line for each, taking a row's cells
 * as they stand but only the text instances from a group band.
 */
#include "output/instances/InListFrDump.h"

#include "output/instances/InListFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"

#include <sstream>
#include <vector>

namespace {

// The "?" result can arise only for rows, whose cells arrive unfiltered.
std::string CellText(InRepObj& cell) {
    if (dynamic_cast<InSpacer*>(&cell) != nullptr) return "-";
    auto* pText = dynamic_cast<InTextFr*>(&cell);
    if (pText == nullptr) return "?";
    // A repeated "North" gives "=North"; the std::string makes the plus join text instead of
    // adding pointers.
    return (cell.IsRepeatedValue() ? "=" : "") + std::string(pText->GetText().GetString());
}

}  // namespace

std::string DumpListBands(const InListFr& list) {
    std::ostringstream out;
    for (size_t n = 0; n < list.GetBandCount(); ++n) {
        ListInst& band = *list.GetBand(n);
        std::vector<InRepObj*> cells;
        if (band.IsRow()) {
            out << "R0";
            cells = static_cast<RowInst&>(band).GetCells();
        } else {
            // The cast is unchecked, so a new kind of band needs its own branch before this one.
            auto& group = static_cast<HFInst&>(band);
            out << (group.IsHeader() ? 'H' : 'F') << group.GetLevel();
            // The texts inside the band, in its children's order.
            std::vector<InRepObj*> inside;
            group.CollectInstances(inside);
            for (InRepObj* p : inside)
                if (dynamic_cast<InTextFr*>(p) != nullptr) cells.push_back(p);
        }
        out << ' ' << band.GetKey();
        for (InRepObj* pCell : cells) out << " | " << CellText(*pCell);
        out << '\n';
    }
    return out.str();
}
