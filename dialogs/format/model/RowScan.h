// The scan of an object's largest extent over the rows of its query, as the
// size page asks for it: a ScanState (ObjectPagesModel.h) over the object's
// measurements on a device context, run tick by tick by a runner. The
// windows run it in the row-scan dialog, which the user can cancel; without
// windows every tick runs at once.
#pragma once

#include "dialogs/format/model/ObjectPagesModel.h"

class AtRepObj;
class CDC;

namespace fmtdlg {

class IRowScanRunner {
public:
    virtual ~IRowScanRunner() = default;
    // Runs the scan (to its end or until the user cancels it); the caller
    // reads its largest extent afterwards.
    virtual void Run(ScanState& scan, bool bWidth, bool bMetric) = 0;
};

// Every tick at once.
void RunScanToEnd(ScanState& scan);

// The measurement of the object on the context: up to the rows wanted from
// the row on, the row left at the last row measured (the next tick measures
// from there), the largest width (bWidth) or height of those rows.
ScanState::Measure MeasureObjectRows(AtRepObj& object, CDC& dc, bool bWidth);

// Whether the object's extent depends on its rows enough to be scanned in
// the dialog: a text frame with a segment that is not constant text.
bool IsScannedOverRows(AtRepObj& object);

}  // namespace fmtdlg
