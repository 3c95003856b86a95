/*
 * Wraps an object's row measurement in a callback that a ScanState can drive tick by tick, and
 * offers a loop that runs such a scan to its end.
 */
#include "dialogs/format/model/RowScan.h"

#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"

namespace fmtdlg {

void RunScanToEnd(ScanState& scan) {
    while (scan.Tick()) {
    }
}

ScanState::Measure MeasureObjectRows(AtRepObj& object, CDC& dc, bool bWidth) {
    // The object and the context are captured by reference, so both must outlive the returned
    // callback.
    return [&object, &dc, bWidth](DWORD& rdwRow, int nRows, int& rnMeasured) {
        SIZE largest{0, 0};
        rnMeasured = object.MeasureRows(&dc, bWidth ? TRUE : FALSE, bWidth ? FALSE : TRUE, rdwRow, largest, nRows, nullptr);
        return static_cast<int>(bWidth ? largest.cx : largest.cy);
    };
}

bool IsScannedOverRows(AtRepObj& object) {
    auto* pText = dynamic_cast<AtTextFr*>(&object);
    return pText != nullptr && !pText->IsConstantText();
}

}  // namespace fmtdlg
