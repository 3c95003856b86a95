// The query sheet walked for controls shown whole, in the window tests
// that drive it by real input, and its setup as the program gives it.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>

#include <memory>
#include <string>
#include <vector>

#include "QueryDialogsTestSupport.h"
#include "app/frames/tests/RealInput.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "dialogs/query/QueryDialog.h"
#include "platform/wxui/tests/WindowFits.h"

namespace querydlgtest {

// The shown query sheet's tabs clicked in turn: every page holds its
// controls whole at the default font. The titles of the pages walked.
inline std::vector<std::string> ExpectEveryTabShowsItsControlsWhole(wxDialog& sheet) {
    std::vector<std::string> walked;
    auto& book = Control<wxNotebook>(sheet, querydlg::kQueryNotebookId);
    for (int nPage = 0; nPage < static_cast<int>(book.GetPageCount()); ++nPage) {
        const std::string title = book.GetPageText(static_cast<size_t>(nPage)).utf8_string();
        if (!realinput::ClickTab(book, nPage)) {
            ADD_FAILURE() << "the tab \"" << title << "\" took no click";
            continue;
        }
        realinput::Pump([] { return false; }, 80);
        ExpectFitsItsControls(sheet, "page \"" + title + "\"");
        walked.push_back(title);
    }
    return walked;
}

// The sheet run over the held query as Query > Edit Query runs it, each tab
// clicked in turn (above), then cancelled: the titles of the pages walked.
// The sheet may replace the held query; what it holds after is the caller's.
inline std::vector<std::string> WalkTheSheetAndCancel(std::unique_ptr<MetaQuery>& held,
                                                       const querydlg::QuerySheetSetup& setup) {
    std::vector<std::string> walked;
    ShownRunner shown;
    shown.scripts["query-dialog"] = [&](wxDialog& sheet) {
        walked = ExpectEveryTabShowsItsControlsWhole(sheet);
        realinput::Click(*sheet.FindWindow(wxID_CANCEL));
    };
    EXPECT_EQ(querydlg::RunQuerySheet(nullptr, shown, held, setup), wxID_CANCEL);
    return walked;
}

// The sheet's setup as Query > Edit Query gives it for a report's query.
inline querydlg::QuerySheetSetup ReportQuerySetup(AtCatList* pCatalogRoot, bool bListFrame) {
    querydlg::QuerySheetSetup setup;
    setup.pCatalogRoot = pCatalogRoot;
    setup.bHasReport = true;
    setup.bListFrame = bListFrame;
    setup.nStartPage = 0;
    return setup;
}

}  // namespace querydlgtest
