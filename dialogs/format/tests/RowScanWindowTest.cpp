// The row-scan dialog on the toolkit: it shows the rows measured and the
// largest extent, ends by itself when a tick measures fewer than 50 rows
// (120 rows: on the third tick; one row: on the first), and Cancel keeps
// the largest extent found so far.
#include <gtest/gtest.h>

#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "WxModal.h"
#include "dialogs/format/RowScanDialog.h"
#include "dialogs/format/tests/FormatWindowTest.h"

namespace {

// Rows of the given extents; a tick measures from the row it is given, as
// the object's measurement does, and leaves the row at the last one measured.
fmtdlg::ScanState::Measure Rows(std::vector<int> extents) {
    return [extents](DWORD& rdwRow, int nRows, int& rnMeasured) {
        int nLargest = 0;
        rnMeasured = 0;
        for (DWORD dwRow = rdwRow; dwRow < extents.size() && rnMeasured < nRows; ++dwRow) {
            nLargest = std::max(nLargest, extents[dwRow]);
            ++rnMeasured;
            rdwRow = dwRow;
        }
        return nLargest;
    };
}

struct TickingRunner : IWxModalRunner {
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        dialog.SetReturnCode(0);
        auto& scan = dynamic_cast<D_Scan&>(dialog);
        for (nTicks = 0; nTicks < nMostTicks && dialog.GetReturnCode() == 0; ++nTicks) scan.Tick();
        rows = std::string(dialog.FindWindow(IDC_SCAN_ROWS)->GetLabel().utf8_str());
        largest = std::string(dialog.FindWindow(IDC_SCAN_LARGEST)->GetLabel().utf8_str());
        bWidthLabelShown = dialog.FindWindow(IDC_SCAN_WIDTH_LABEL)->IsShown();
        if (dialog.GetReturnCode() == 0) fmtwintest::Click(dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    }
    std::vector<std::string> asked;
    int nMostTicks = 10;
    int nTicks = 0;
    std::string rows, largest;
    bool bWidthLabelShown = false;
};

class RowScanWindowTest : public FormatWindowTest {};

TEST_F(RowScanWindowTest, TheScanEndsByItselfOnTheTickThatMeasuresFewerThanFiftyRows) {
    std::vector<int> extents(120, 100);
    extents[70] = 508;  // 5.08 cm, 2.00 in
    struct Case {
        size_t nRows;
        int nTicks;
    };
    for (const Case c : {Case{120, 3}, Case{1, 1}}) {
        fmtdlg::ScanState scan(0, Rows(std::vector<int>(extents.begin(), extents.begin() + c.nRows)));
        TickingRunner runner;
        WxRowScanRunner(nullptr, runner).Run(scan, true, false);
        EXPECT_EQ(runner.asked, std::vector<std::string>{"row-scan"});
        EXPECT_EQ(runner.nTicks, c.nTicks) << c.nRows;
        EXPECT_TRUE(scan.IsDone());
        EXPECT_TRUE(runner.bWidthLabelShown);
        if (c.nRows == 120) {
            EXPECT_EQ(scan.Largest(), 508);
            EXPECT_EQ(runner.largest, "2.00");
            EXPECT_EQ(runner.rows, std::to_string(scan.RowCount()));
        }
    }
}

TEST_F(RowScanWindowTest, CancelKeepsTheLargestExtentFoundSoFar) {
    std::vector<int> extents(500, 100);
    extents[10] = 300;
    extents[400] = 900;
    fmtdlg::ScanState scan(0, Rows(extents));
    TickingRunner runner;
    runner.nMostTicks = 2;
    WxRowScanRunner(nullptr, runner).Run(scan, false, true);
    EXPECT_FALSE(scan.IsDone());
    EXPECT_EQ(scan.Largest(), 300);
    EXPECT_EQ(runner.largest, "3.00");
    EXPECT_FALSE(runner.bWidthLabelShown);
}

}  // namespace
