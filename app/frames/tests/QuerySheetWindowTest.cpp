// The query dialog in the program, driven by real input on the virtual X
// server (scripts/with-xvfb.sh): the report window's Edit > Query chosen at
// the keyboard, the sheet's pages clicked and typed into with the mouse and
// keys through the X server. Each test builds or edits a report's query
// through the dialog alone and compares the rows the report then runs with
// those of a plain SQL statement written here, read with the engine's own
// client library.
//
// The program runs on the engine ZEL_WINDOW_TEST_ENGINE names ("SQLite",
// the default, or "PostgreSQL": the test server of scripts/pg-test-server.sh);
// CTest runs the program once per engine. One start per process.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtExprTokenFactory.h"
#include "AtQRef.h"
#include "ExprTokenIds.h"
#include "DetailSpec.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "AtTypeInPrompt.h"
#include "AtTypeInQuery.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "app/ReportFile.h"
#include "output/html/HtmlPublisher.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtGovernor.h"
#include "catalog/admin/AtUserProfile.h"
#include "prompts/dialogs/PromptDefinitionDialog.h"
#include "prompts/dialogs/PromptManagementDialog.h"
#include "prompts/dialogs/RunPromptDialog.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "CFile.h"
#include "MFCArchive.h"
#include "QueryPlainValueFormat.h"
#include "SampleQuery.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/ViewQueryCommands.h"
#include "app/frames/tests/ListZonePoints.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/PublishedHtmlRows.h"
#include "app/frames/tests/RealInput.h"
#include "app/frames/tests/SampleDialogInput.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/format/model/SummaryModel.h"
#include "dialogs/query/CrosstabPage.h"
#include "dialogs/query/model/ProfileStatistics.h"
#include "ClipboardData.h"
#include "ClipboardFormats.h"
#include "ZelClipboard.h"
#include "ZelService.h"
#include "app/frames/AppDialogs.h"
#include "dialogs/query/EditDefinitionDialog.h"
#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/QueryDialog.h"
#include "controls/BitmapButtons.h"
#include "controls/Lists.h"
#include "controls/ZelTreeCtrl.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "expreditor/ExprEditCtrl.h"
#include "expreditor/model/ExprEditCommands.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "app/frames/SelectionMenu.h"
#include "dialogs/report/SmallReportDialogs.h"
#include "view/commands/DataDefinitionCommand.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtXTitle.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InXListFr.h"
#include "view/commands/ValueFilterCommands.h"
#include "query/mediators/QMedList.h"
#include "query/xtab/AtXtabQuery.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace fs = std::filesystem;
using namespace querydlg;

namespace {

using Rows = sampleinput::Rows;
using sampleinput::CheckRow;
using sampleinput::ChooseInPalette;
using sampleinput::PaletteRow;

std::string Engine() {
    const char* p = std::getenv("ZEL_WINDOW_TEST_ENGINE");
    return p != nullptr && *p != '\0' ? std::string(p) : std::string("SQLite");
}

// The report's list is its data frame, as a report the wizard makes has it:
// the frame that new query columns go into.
void MakeListTheDataFrame(AtRepFr& report, const CObList&) {
    CObList children;
    report.GetBodyFrame()->GetChildren(children);
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
        if (auto* pList = dynamic_cast<AtListFr*>(static_cast<CObject*>(children.GetNext(pos)))) report.SetDataFrame(pList);
}

struct QuerySheetProgram : SampleWindowProgram {
    QuerySheetProgram()
        : SampleWindowProgram("querysheet", "order-lines.zmr",
                              [](CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
                                  return WriteOrderLinesReport(catalog, path, dwStamp, why, MakeListTheDataFrame);
                              },
                              true, Engine().c_str()) {}

    // The rows of a plain statement on the program's database, through the
    // engine's own client library; numbers as the engine writes them.
    Rows Plain(const std::string& sql, std::string& why) { return sampleinput::PlainRows(database, sql, why); }
};

// Numbers compare by value (the engines write 30000, 30000.0 or
// 30000.000000; sums of reals to ten digits), everything else as text.
bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    char* pEndA = nullptr;
    char* pEndB = nullptr;
    const double x = std::strtod(a.c_str(), &pEndA);
    const double y = std::strtod(b.c_str(), &pEndB);
    if (a.empty() || b.empty() || *pEndA != '\0' || *pEndB != '\0') return false;
    const double scale = std::max(1.0, std::max(std::abs(x), std::abs(y)));
    return std::abs(x - y) <= 1e-9 * scale;
}

::testing::AssertionResult SameRows(const Rows& got, const Rows& want) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << got.size() << " rows, " << want.size() << " expected";
    for (size_t r = 0; r < got.size(); ++r) {
        if (got[r].size() != want[r].size())
            return ::testing::AssertionFailure() << "row " << r << " has " << got[r].size() << " columns, "
                                                 << want[r].size() << " expected";
        for (size_t c = 0; c < got[r].size(); ++c)
            if (!SameValue(got[r][c], want[r][c]))
                return ::testing::AssertionFailure() << "row " << r << " column " << c << ": " << got[r][c]
                                                     << " where " << want[r][c] << " expected";
    }
    return ::testing::AssertionSuccess();
}

// Every row of the query's result by its report columns ("NULL" for a
// missing value), fetched to its end.
// Without bSummaries, the summary columns (a crosstab's totals of its rows,
// say) are left out.
Rows QueryRows(AtQuery& query, bool bSummaries = true) {
    DWORD dwLast = 0;
    query.FetchAllRows(dwLast);
    CObList columns;
    query.GetReportColumns(columns);
    Rows rows;
    for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
        std::vector<std::string> row;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
            if (!bSummaries && pColumn->IsAggregate() && pColumn->IsSummary()) continue;
            row.push_back(pColumn->IsNull(r) ? std::string("NULL") : std::string(PlainValueText(*pColumn, r)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> ColumnNames(AtQuery& query, bool bSummaries = true) {
    CObList columns;
    query.GetReportColumns(columns);
    std::vector<std::string> names;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
        if (!bSummaries && pColumn->IsAggregate() && pColumn->IsSummary()) continue;
        names.emplace_back(pColumn->GetName().GetString());
    }
    return names;
}

template <class T>
T& Find(wxWindow& window, int nId) {
    auto* pControl = dynamic_cast<T*>(window.FindWindow(nId));
    if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(nId));
    return *pControl;
}

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// The stored form of the report (its layout and its queries), as its file
// holds it.
std::vector<BYTE> StoredReport(ChildFrame& window) {
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(window.Document().GetReport());
        ar.Close();
    }
    const UINT n = UINT(file.GetLength());
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + n);
    std::free(p);
    return bytes;
}

class QuerySheetWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Engine() == "PostgreSQL" && !BrnTestDb::PgAvailable()) return;
        WindowTestProgram<QuerySheetProgram>::Start("the program did not start");
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (Engine() == "PostgreSQL" && std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (Engine() == "PostgreSQL" && !BrnTestDb::PgAvailable())
            GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)";
        ASSERT_NE(WindowTestProgram<QuerySheetProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
        P().runner.asked.clear();
        P().runner.messages.clear();
    }
    void TearDown() override {
        QuerySheetProgram* pProgram = WindowTestProgram<QuerySheetProgram>::Get();
        if (pProgram == nullptr || std::getenv("DISPLAY") == nullptr) return;
        pProgram->runner.handlers.clear();
        pProgram->CloseEveryReport();
    }
    static QuerySheetProgram& P() { return *WindowTestProgram<QuerySheetProgram>::Get(); }

    ChildFrame& Window() {
        ChildFrame* pWindow = P().ReportWindow();
        if (pWindow == nullptr) throw std::runtime_error("the report window did not open");
        return *pWindow;
    }

    // Edit > Query at the keyboard on the report window; the script answers
    // the sheet with real input once it is on screen. False when the sheet
    // did not open or did not end.
    bool EditQuery(ChildFrame& window, const std::function<void(wxDialog&)>& script) {
        bool bShown = false, bEnded = false;
        P().runner.handlers["query-dialog"] = [&](wxDialog& dialog) {
            bShown = true;
            const int nAnswer = realinput::RunShown(dialog, [&] { script(dialog); });
            bEnded = true;
            return nAnswer;
        };
        realinput::ChooseMenuByKeys(window, 'e', 'q', [&] { return bEnded; });
        P().runner.handlers.erase("query-dialog");
        // The report runs its query again for its first page.
        realinput::Pump([&] { return window.View().HasPage(); }, 20000);
        return bShown && bEnded;
    }

    // The page of the sheet to the front, by a click on its tab.
    static void ShowPage(wxDialog& sheet, UINT nTitle) {
        auto& book = Find<wxNotebook>(sheet, kQueryNotebookId);
        for (size_t n = 0; n < book.GetPageCount(); ++n)
            if (book.GetPageText(n) == Text(nTitle)) {
                EXPECT_TRUE(realinput::ClickTab(book, static_cast<int>(n))) << book.GetPageText(n);
                return;
            }
        ADD_FAILURE() << "no page " << Text(nTitle);
    }

    Rows Plain(const std::string& sql) {
        std::string why;
        Rows rows = P().Plain(sql, why);
        EXPECT_TRUE(why.empty()) << why << "\n" << sql;
        return rows;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<QuerySheetProgram>::Ending);

// ---- the palette and the catalog tree as the user finds their rows

// The catalog tree's item under its folder, the folder opened by a double
// click as the user opens it.
wxTreeItemId CatalogTreeItem(ZelTreeWindow& tree, const std::string& folder, const std::string& item) {
    const wxTreeItemId found = sampleinput::CatalogTreeItem(tree, folder, item);
    if (!found.IsOk()) ADD_FAILURE() << "no item " << folder << "\\" << item;
    return found;
}


// A calculation named in the editor: the text's entries chosen in its
// palette (the catalog picker answered with the item), then its name typed.
void MakeCalculation(QuerySheetProgram& program, const std::vector<wxString>& entries, const std::string& folder,
                     const std::string& item, const char* lpszName) {
    program.runner.handlers["catalog-picker"] = [folder, item](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& tree = Find<ZelTreeWindow>(dialog, kCatalogPickerTreeId);
            EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, folder, item)));
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    program.runner.handlers["query-calculation"] = [entries, lpszName](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& calculation = dynamic_cast<CNamedExpressionEditorDlg&>(dialog);
            for (const wxString& entry : entries) EXPECT_TRUE(ChooseInPalette(calculation.Editor(), entry)) << entry;
            realinput::Click(calculation.GetNameField());
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type(lpszName);
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
}

// The first row of the list whose text starts with the text; -1 when none.
// The first row of a flat tree (the Sort page's) whose label starts with the text.
int RowStartingWith(const wxTreeCtrl& tree, const wxString& text) {
    const std::vector<wxString> labels = realinput::TreeRowLabels(tree);
    for (size_t n = 0; n < labels.size(); ++n)
        if (labels[n].StartsWith(text)) return static_cast<int>(n);
    return -1;
}

// A constant of the type put into the expression: from the palette's
// root when only constants fit there, else from its constants folder.
bool ChooseConstant(ExprEditorPanel& editor, UINT nType) {
    if (PaletteRow(editor.GetPalette(), Text(nType)) < 0 &&
        !ChooseInPalette(editor, Text(IDS_EXPR_FOLDER_CONSTANTS)))
        return false;
    return ChooseInPalette(editor, Text(nType));
}

// The controls of a kind under the window, in creation order.
template <class T>
void CollectControls(wxWindow& window, std::vector<T*>& controls) {
    for (wxWindow* pChild : window.GetChildren()) {
        if (auto* pControl = dynamic_cast<T*>(pChild)) controls.push_back(pControl);
        CollectControls(*pChild, controls);
    }
}

// A click on the first enabled, shown radio button of the page that is not
// chosen, and on its first enabled check box: false when there was none.
bool ChangeSettings(wxWindow& page) {
    bool bChanged = false;
    std::vector<wxRadioButton*> radios;
    CollectControls(page, radios);
    for (wxRadioButton* pRadio : radios)
        if (pRadio->IsEnabled() && pRadio->IsShownOnScreen() && !pRadio->GetValue()) {
            realinput::Click(*pRadio);
            bChanged = pRadio->GetValue();
            break;
        }
    std::vector<wxCheckBox*> boxes;
    CollectControls(page, boxes);
    for (wxCheckBox* pBox : boxes)
        if (pBox->IsEnabled() && pBox->IsShownOnScreen()) {
            const bool bWas = pBox->GetValue();
            realinput::Click(*pBox);
            bChanged = bChanged || pBox->GetValue() != bWas;
            break;
        }
    return bChanged;
}

// A report over a typed-in SQL statement with a type-in prompt (text,
// valued): a list of the columns the database describes for it, under the
// program's open catalog. On a failure sets why.
bool WriteTypedSqlReport(CatFile& catalog, const std::string& path, const char* lpszSql, const char* lpszPrompt,
                         const char* lpszValue, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    pReport->GetQueryMediator()->DeleteQuery();
    auto* pQuery = new AtTypeInQuery;
    pReport->GetQueryMediator()->SetQuery(pQuery);
    pQuery->SetOptionB(1);
    AtPromptHolder prompt(new AtTypeInPrompt);
    prompt->SetName(lpszPrompt);
    prompt->SetDataType(3);
    prompt->SetValueText(lpszValue);
    {
        AtQueryPromptOwner owner(*pQuery);
        PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
        manager.AddPrompt(prompt);
    }
    pQuery->SetSqlText(lpszSql, TRUE);
    // The database describes the columns the layout shows.
    if (!pQuery->Execute(TRUE, FALSE)) {
        why = "the typed-in statement did not run";
        return false;
    }
    const int nWidth = pReport->GetSize().cx;
    const int nBodyHeight = pReport->GetSize().cy - 150;
    pReport->GetBodyFrame()->SetSize(SIZE{nWidth, nBodyHeight});
    auto pList = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    CObList columns, values;
    pQuery->GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        values.AddTail(new AtTextFr(SIZE{nWidth / 4, 50}, ReportQColMediator(static_cast<AtQCol*>(columns.GetNext(pos))),
                                    FALSE));
    if (!pList->InsertObjects(values, TRUE)) {
        why = "the list did not take its columns";
        return false;
    }
    AtListFr* pShown = pList.release();
    pReport->GetBodyFrame()->AddChild(pShown, SIZE{0, 0});
    pReport->SetDataFrame(pShown);
    pQuery->ResetExecutionState();
    return WriteReportOverCatalog(contents, catalog, path, 1700000000, why);
}

// The run-time prompt dialog answered with the text typed into its first
// input, then OK.
void AnswerRunPrompts(QuerySheetProgram& program, const std::string& answer) {
    program.runner.handlers["run-prompts"] = [answer](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto* pInput = dialog.FindWindow(RunPromptDialog::InputId(0));
            if (pInput == nullptr) return;
            realinput::Click(*pInput);
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type(answer.c_str());
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
}


// A report over a crosstab of the sample's order lines: the quantity
// summed by region name (rows) and product line (columns), a list of the
// crosstab's columns, under the program's open catalog. With
// bHeadingTitles the list stands in the report before it takes its columns,
// so that its title band is the crosstab's, with a heading per product
// line. On a failure sets why.
bool WriteCrosstabReport(CatFile& catalog, const std::string& path, std::string& why, bool bHeadingTitles = false) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    ReportQueryMediator& own = *pReport->GetQueryMediator();
    auto* pList = dynamic_cast<AtPowerQuery*>(own.GetQuery());
    if (pList == nullptr) {
        why = "a new report has no list query";
        return false;
    }
    pList->SetOptionB(1);
    auto addItem = [&](const char* lpszFolder, const char* lpszItem, BOOL bExtra) -> AtQCol* {
        AtExpr* pItem = FindSampleItem(catalog, lpszFolder, lpszItem);
        if (pItem == nullptr) return nullptr;
        auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszItem, 0);
        pExpr->Parse();
        auto* pColumn = new AtQCol(pExpr);
        pList->AddColumn(pColumn, -1, bExtra, FALSE);
        return pColumn;
    };
    AtQCol* pRegion = addItem("Regions", "Region Name", FALSE);
    AtQCol* pLine = addItem("Product Lines", "Line Name", FALSE);
    // The summed quantity reads the lines' quantity, which is not shown.
    AtQCol* pQuantity = addItem("Order Lines", "Quantity", TRUE);
    if (pRegion == nullptr || pLine == nullptr || pQuantity == nullptr) {
        why = "the sample catalog lacks an item";
        return false;
    }
    pList->GroupColumn(pRegion, 0, TRUE);
    pList->GroupColumn(pLine, 0, TRUE);
    pList->SetColumnSort(pRegion, 1, 1);
    pList->SetColumnSort(pLine, 2, 1);
    std::vector<AtQCol*> groups{pRegion, pLine};
    auto* pSum = new AtQCol(new AtExpr(CreateExprToken(TokId::Sum), pQuantity, &groups));
    pSum->SetName("Total Quantity");
    pList->AddColumn(pSum, -1, FALSE, FALSE);
    CObList marked;
    marked.AddTail(pSum);
    pList->MarkColumns(marked);
    QMedList rows, columnItems;
    rows.AddTail(new ReportQColMediator(pRegion));
    columnItems.AddTail(new ReportQColMediator(pLine));
    CObList cells;
    cells.AddTail(new DetailSpec(pSum, {0, 0}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
    if (!own.MakeCrosstab(rows, columnItems, cells)) {
        why = "the crosstab was not made";
        return false;
    }
    AtQuery* pCrosstab = own.GetQuery();
    // The run gives the crosstab its columns, one per product line.
    if (!pCrosstab->Execute(TRUE, FALSE)) {
        why = "the crosstab did not run";
        return false;
    }
    const int nWidth = pReport->GetSize().cx;
    const int nBodyHeight = pReport->GetSize().cy - 150;
    pReport->GetBodyFrame()->SetSize(SIZE{nWidth, nBodyHeight});
    auto pShown = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    CObList columns, values;
    pCrosstab->GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pText = new AtTextFr(SIZE{nWidth / 8, 50}, ReportQColMediator(static_cast<AtQCol*>(columns.GetNext(pos))),
                                   FALSE);
        // The cells under the headings, as the program lays a crosstab out.
        if (bHeadingTitles && !values.IsEmpty()) pText->SetFormatRole(1);
        values.AddTail(pText);
    }
    AtListFr* pFrame = pShown.release();
    if (bHeadingTitles) pReport->GetBodyFrame()->AddChild(pFrame, SIZE{0, 0});
    if (!pFrame->InsertObjects(values, TRUE)) {
        why = "the list did not take the crosstab's columns";
        return false;
    }
    if (!bHeadingTitles) pReport->GetBodyFrame()->AddChild(pFrame, SIZE{0, 0});
    pReport->SetDataFrame(pFrame);
    pCrosstab->ResetExecutionState();
    return WriteReportOverCatalog(contents, catalog, path, 1700000000, why);
}

// The sample's order lines joined up to their region and product line.
const char* const kOrderLineJoins = " FROM regions r JOIN customers c ON c.region_code = r.region_code "
                                    "JOIN orders o ON o.customer_id = c.customer_id "
                                    "JOIN order_lines ol ON ol.order_id = o.order_id "
                                    "JOIN products p ON p.product_id = ol.product_id "
                                    "JOIN product_lines pl ON pl.line_id = p.line_id ";

// A hand-written pivot of the summed quantity: one row per value of the
// row expression, in its order; one column per heading (the column
// expression's value, in the headings' order), NULL where the pair has no
// line; with bTotal a last column that sums the row across the headings.
std::string QuantityPivotSql(const char* lpszRow, const char* lpszColumn, const std::vector<std::string>& headings,
                             bool bTotal) {
    std::string sql = std::string("SELECT ") + lpszRow;
    for (const std::string& heading : headings)
        sql += std::string(", SUM(CASE WHEN ") + lpszColumn + " = '" + heading + "' THEN ol.quantity END)";
    if (bTotal) sql += ", SUM(ol.quantity)";
    return sql + kOrderLineJoins + "GROUP BY " + lpszRow + " ORDER BY 1";
}

const std::vector<std::string> kLineNames{"Fasteners", "Hand Tools", "Power Tools", "Safety Gear"};
const std::vector<std::string> kRegionNames{"Mid West", "North East", "Pacific", "South West"};

// The names of the query columns the report's objects show, in the
// query's column order: the report follows its query when these are all of
// the query's columns.
std::vector<std::string> ShownColumnNames(ChildFrame& window, AtQuery& query) {
    QMedList shown;
    window.Document().GetReport()->CollectColumnMediators(shown);
    CObList columns;
    query.GetReportColumns(columns);
    std::vector<std::string> names;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        bool bShown = false;
        for (POSITION at = shown.GetHeadPosition(); at != nullptr && !bShown;) {
            bShown = shown.MediatorAt(at)->GetQCol() == pColumn;
            shown.GetNext(at);
        }
        if (bShown) names.emplace_back(pColumn->GetName().GetString());
    }
    return names;
}

// The Group page's row that shows the text; an invalid id when none.
wxTreeItemId GroupRow(ZelTreeWindow& tree, const std::string& text) {
    for (TreeItem item : tree.Book().VisibleItems())
        if (tree.Book().GetItemText(item) == text) return tree.WxItem(item);
    return wxTreeItemId();
}

// The texts of the Group page's rows from the top, a row below a level
// indented.
std::vector<std::string> GroupRows(ZelTreeWindow& tree) {
    std::vector<std::string> rows;
    for (TreeItem item : tree.Book().VisibleItems())
        rows.push_back((tree.Book().GetParent(item) != kNoTreeItem ? "  " : "") + tree.Book().GetItemText(item));
    return rows;
}

// The column's row clicked on the Group page, then the first button, which
// reads Group or Ungroup as the selection makes it; false when the row or
// the button's new state did not come.
bool GroupByButton(wxWindow& sheet, const std::string& column) {
    auto& tree = Find<ZelTreeWindow>(sheet, kGroupTreeId);
    if (!realinput::ClickTreeItem(tree, GroupRow(tree, column))) return false;
    auto& button = Find<wxButton>(sheet, kGroupGroupId);
    if (!realinput::Pump([&] { return button.IsEnabled(); }, 1000)) return false;
    realinput::Click(button);
    return realinput::Pump([&] { return GroupRow(tree, column).IsOk(); }, 1000);
}

// The column names of a pivot: the row heading, the headings, the total.
std::vector<std::string> PivotColumnNames(const char* lpszRow, const std::vector<std::string>& headings, bool bTotal) {
    std::vector<std::string> names{lpszRow};
    names.insert(names.end(), headings.begin(), headings.end());
    if (bTotal) names.emplace_back(ZelGetString(IDS_CROSSTAB_LABEL_SUM));
    return names;
}
}  // namespace

// A grouped query made in the dialog alone from the order-lines report:
// the order's id, date, quantity and unit price out, the quantity summed
// in a new calculation, the region and line names grouped, a summary filter
// on the sum (HAVING) and a sort on the region then on the sum, largest
// first.
TEST_F(QuerySheetWindowTest, AGroupedQueryBuiltInTheDialogRunsAsItsPlainStatement) {
    ChildFrame& window = Window();
    std::string sql;
    MakeCalculation(P(),
                    {Text(IDS_EXPR_FOLDER_SUMMARIES), "total", Text(IDS_EXPR_CATALOG_PICKER), "for",
                     Text(IDS_EXPR_OWN_QUERY_ITEMS), "Region Name", ",", "Line Name"},
                    "Order Lines", "Quantity", "Total Quantity");
    // The user agrees to take the shown columns out of the report.
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_YES); };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        // The sheet shows the page it showed last.
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& columns = Find<wxTreeCtrl>(sheet, kDataListId);
        for (const char* lpszColumn : {"Order Id", "Order Date", "Quantity", "Unit Price"}) {
            EXPECT_TRUE(realinput::ClickTreeRowText(columns, lpszColumn)) << lpszColumn;
            realinput::Click(Find<wxWindow>(sheet, kDataRemoveId));
        }
        realinput::Click(Find<wxWindow>(sheet, kDataCalculationId));
        EXPECT_EQ(columns.GetCount(), 3u);
        ShowPage(sheet, IDS_QUERY_PAGE_GROUP);
        EXPECT_TRUE(GroupByButton(sheet, "Region Name"));
        EXPECT_TRUE(GroupByButton(sheet, "Line Name"));
        // The summary filter: Total Quantity > 30.
        ShowPage(sheet, IDS_QUERY_PAGE_FILTER);
        auto& kind = Find<wxChoice>(sheet, kFilterKindId);
        EXPECT_TRUE(realinput::ChooseEntryByKeys(kind, 1));
        auto& summary = Find<ExprEditorPanel>(sheet, kFilterEditorId + 1);
        EXPECT_TRUE(summary.IsShown());
        EXPECT_TRUE(ChooseInPalette(summary, Text(IDS_EXPR_OWN_QUERY_ITEMS)));
        EXPECT_TRUE(ChooseInPalette(summary, "Total Quantity"));
        realinput::Click(*summary.GetButton(ExprCmd::GreaterThan));
        EXPECT_TRUE(ChooseConstant(summary, IDS_EXPR_TYPE_NUMBER));
        realinput::Type("30");
        // The sort: the region, then the sum largest first.
        ShowPage(sheet, IDS_QUERY_PAGE_SORT);
        auto& sorts = Find<wxTreeCtrl>(sheet, kSortListId);
        EXPECT_TRUE(realinput::ClickTreeRow(sorts, RowStartingWith(sorts, "Total Quantity")));
        realinput::Click(Find<wxWindow>(sheet, kSortDescendingId));
        realinput::Click(Find<wxWindow>(sheet, kSortUpId));
        EXPECT_EQ(realinput::TreeRowLabels(sorts).at(1).BeforeFirst('\t'), "Total Quantity");
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_EQ(ColumnNames(*pQuery), (std::vector<std::string>{"Region Name", "Line Name", "Total Quantity"}));
    EXPECT_TRUE(SameRows(QueryRows(*pQuery),
                         Plain("SELECT r.region_name, pl.line_name, SUM(ol.quantity) FROM regions r "
                               "JOIN customers c ON c.region_code = r.region_code "
                               "JOIN orders o ON o.customer_id = c.customer_id "
                               "JOIN order_lines ol ON ol.order_id = o.order_id "
                               "JOIN products p ON p.product_id = ol.product_id "
                               "JOIN product_lines pl ON pl.line_id = p.line_id "
                               "GROUP BY r.region_name, pl.line_name HAVING SUM(ol.quantity) > 30 "
                               "ORDER BY r.region_name, 3 DESC, pl.line_name")));
    // The report shows the new column and none of those taken out.
    QMedList shown;
    window.Document().GetReport()->CollectColumnMediators(shown);
    EXPECT_EQ(shown.GetCount(), 3);
    // Asked once, before the shown columns went.
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "message"), 1);
}

// The Group page by buttons and a drag: the region and the line grouped in
// that order, the quantity associated with the line, then the line dragged
// onto the region; the rows come by line, then by region, and the smart
// grouping box shows that the user placed the columns by hand.
TEST_F(QuerySheetWindowTest, TheGroupPageGroupsByItsButtonsAndADragPutsALevelOutside) {
    ChildFrame& window = Window();
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_GROUP);
        auto& tree = Find<ZelTreeWindow>(sheet, kGroupTreeId);
        auto& associate = Find<wxButton>(sheet, kGroupAssociateId);
        EXPECT_TRUE(Find<wxCheckBox>(sheet, kGroupSmartId).GetValue());
        EXPECT_TRUE(GroupByButton(sheet, "Region Name"));
        EXPECT_TRUE(GroupByButton(sheet, "Line Name"));
        EXPECT_FALSE(Find<wxCheckBox>(sheet, kGroupSmartId).GetValue());
        // A level selected: the first button ungroups, the second is off.
        EXPECT_TRUE(realinput::ClickTreeItem(tree, GroupRow(tree, "Line Name")));
        EXPECT_TRUE(realinput::Pump([&] { return !associate.IsEnabled(); }, 30000));
        EXPECT_EQ(Find<wxButton>(sheet, kGroupGroupId).GetLabel(), Text(IDS_QUERY_GROUP_UNGROUP));
        // The quantity goes with the line.
        EXPECT_TRUE(realinput::ClickTreeItem(tree, GroupRow(tree, "Quantity")));
        EXPECT_TRUE(realinput::Pump([&] { return associate.IsEnabled(); }, 30000));
        EXPECT_EQ(associate.GetLabel(), Text(IDS_QUERY_GROUP_ASSOCIATE));
        realinput::Click(associate);
        std::vector<std::string> rows = GroupRows(tree);
        const auto line = std::find(rows.begin(), rows.end(), "Line Name");
        ASSERT_NE(line, rows.end());
        ASSERT_NE(line + 1, rows.end());
        EXPECT_EQ(*(line + 1), "  Quantity");
        // The line dragged onto the region becomes the outer level.
        EXPECT_TRUE(realinput::DragTreeItem(tree, GroupRow(tree, "Line Name"), tree, GroupRow(tree, "Region Name")));
        EXPECT_TRUE(realinput::Pump([&] { return !GroupRows(tree).empty() && GroupRows(tree)[0] == "Line Name"; }, 30000))
            << ::testing::PrintToString(GroupRows(tree));
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    const std::vector<std::string> names = ColumnNames(*pQuery);
    const auto region = std::find(names.begin(), names.end(), "Region Name") - names.begin();
    const auto lineName = std::find(names.begin(), names.end(), "Line Name") - names.begin();
    ASSERT_LT(static_cast<size_t>(region), names.size());
    ASSERT_LT(static_cast<size_t>(lineName), names.size());
    Rows keys;
    for (const auto& row : QueryRows(*pQuery)) keys.push_back({row[static_cast<size_t>(region)], row[static_cast<size_t>(lineName)]});
    EXPECT_TRUE(SameRows(keys, Plain("SELECT r.region_name, pl.line_name FROM regions r "
                                     "JOIN customers c ON c.region_code = r.region_code "
                                     "JOIN orders o ON o.customer_id = c.customer_id "
                                     "JOIN order_lines ol ON ol.order_id = o.order_id "
                                     "JOIN products p ON p.product_id = ol.product_id "
                                     "JOIN product_lines pl ON pl.line_id = p.line_id "
                                     "ORDER BY pl.line_name, r.region_name")));
}

// The Data page's Summary, Edit Definition and Mark buttons: the region
// alone grouped, the quantity summed through the summary dialog, the sum
// renamed in its definition and unmarked, so that the report shows no frame
// of it; the rows are the plain statement's sums per region.
TEST_F(QuerySheetWindowTest, TheDataPageSumsACatalogItemEditsItsDefinitionAndUnmarksIt) {
    ChildFrame& window = Window();
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_YES); };
    P().runner.handlers["smart-summary"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            realinput::Click(Find<wxWindow>(dialog, fmtdlg::kSummaryKindButtons[0]));
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    P().runner.handlers["query-edit-definition"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& definition = dynamic_cast<CNamedExpressionEditorDlg&>(dialog);
            realinput::Click(definition.GetNameField());
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type("Quantity Summed");
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& columns = Find<wxTreeCtrl>(sheet, kDataListId);
        for (const char* lpszColumn : {"Order Id", "Order Date", "Line Name", "Quantity", "Unit Price"}) {
            EXPECT_TRUE(realinput::ClickTreeRowText(columns, lpszColumn)) << lpszColumn;
            realinput::Click(Find<wxWindow>(sheet, kDataRemoveId));
        }
        ASSERT_EQ(columns.GetCount(), 1u);
        auto& tree = Find<ZelTreeWindow>(sheet, kDataItemTreeId);
        EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, "Order Lines", "Quantity")));
        auto& summary = Find<wxButton>(sheet, kDataSummaryId);
        EXPECT_TRUE(realinput::Pump([&] { return summary.IsEnabled(); }, 30000));
        realinput::Click(summary);
        ASSERT_EQ(columns.GetCount(), 2u);
        EXPECT_TRUE(realinput::ClickTreeRow(columns, 1));
        realinput::Click(Find<wxWindow>(sheet, kDataEditId));
        EXPECT_EQ(realinput::TreeRowLabels(columns).at(1), "Quantity Summed");
        EXPECT_TRUE(realinput::ClickTreeRow(columns, 1));
        realinput::Click(Find<wxWindow>(sheet, kDataMarkId));
        ShowPage(sheet, IDS_QUERY_PAGE_GROUP);
        EXPECT_TRUE(GroupByButton(sheet, "Region Name"));
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_EQ(ColumnNames(*pQuery), (std::vector<std::string>{"Region Name", "Quantity Summed"}));
    EXPECT_TRUE(SameRows(QueryRows(*pQuery),
                         Plain("SELECT r.region_name, SUM(ol.quantity) FROM regions r "
                               "JOIN customers c ON c.region_code = r.region_code "
                               "JOIN orders o ON o.customer_id = c.customer_id "
                               "JOIN order_lines ol ON ol.order_id = o.order_id "
                               "GROUP BY r.region_name ORDER BY r.region_name")));
    EXPECT_EQ(ShownColumnNames(window, *pQuery), std::vector<std::string>{"Region Name"});
}

// Edit Definition of a summary on the Data page shows its level list: the
// natural level, the report and each group level. Region Name chosen with
// the keyboard files the sum there, so that each region's line rows carry
// the region's total, as the plain statement's sums per region give it.
TEST_F(QuerySheetWindowTest, TheDefinitionsLevelListPutsASummaryAtTheLevelChosen) {
    ChildFrame& window = Window();
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_YES); };
    P().runner.handlers["smart-summary"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            realinput::Click(Find<wxWindow>(dialog, fmtdlg::kSummaryKindButtons[0]));
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    std::vector<std::string> entries;
    P().runner.handlers["query-edit-definition"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& levels = Find<wxChoice>(dialog, ID_EDITDEF_LEVELS);
            for (unsigned n = 0; n < levels.GetCount(); ++n) entries.push_back(levels.GetString(n).utf8_string());
            EXPECT_TRUE(realinput::ChooseEntryByKeys(levels, 2));
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& columns = Find<wxTreeCtrl>(sheet, kDataListId);
        for (const char* lpszColumn : {"Order Id", "Order Date", "Quantity", "Unit Price"}) {
            EXPECT_TRUE(realinput::ClickTreeRowText(columns, lpszColumn)) << lpszColumn;
            realinput::Click(Find<wxWindow>(sheet, kDataRemoveId));
        }
        auto& tree = Find<ZelTreeWindow>(sheet, kDataItemTreeId);
        EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, "Order Lines", "Quantity")));
        auto& summary = Find<wxButton>(sheet, kDataSummaryId);
        EXPECT_TRUE(realinput::Pump([&] { return summary.IsEnabled(); }, 30000));
        realinput::Click(summary);
        ASSERT_EQ(columns.GetCount(), 3u);
        ShowPage(sheet, IDS_QUERY_PAGE_GROUP);
        EXPECT_TRUE(GroupByButton(sheet, "Region Name"));
        EXPECT_TRUE(GroupByButton(sheet, "Line Name"));
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        EXPECT_TRUE(realinput::ClickTreeRow(columns, 2));
        realinput::Click(Find<wxWindow>(sheet, kDataEditId));
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1], Text(IDS_QCOL_LEVEL_REPORT).utf8_string());
    EXPECT_EQ(entries[2], "Region Name");
    EXPECT_EQ(entries[3], "Line Name");
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(SameRows(
        QueryRows(*pQuery),
        Plain(std::string("SELECT x.region_name, x.line_name, y.total FROM (SELECT r.region_name, pl.line_name") +
              kOrderLineJoins + "GROUP BY r.region_name, pl.line_name) x JOIN (SELECT r.region_name, "
              "SUM(ol.quantity) AS total" + kOrderLineJoins + "GROUP BY r.region_name) y "
              "ON y.region_name = x.region_name ORDER BY 1, 2")));
}

// OK on an edit that takes out a column the report shows asks first. No
// goes back to the sheet with nothing written (Cancel then leaves the
// stored report as it was); Yes writes the edit, and the column leaves the
// query and the report.
TEST_F(QuerySheetWindowTest, AnEditThatTakesOutAShownColumnAsksFirstAndNoKeepsTheReport) {
    ChildFrame& window = Window();
    const std::vector<BYTE> before = StoredReport(window);
    const std::string question = [] {
        std::string text(ZelGetString(IDS_QUERY_EDIT_DROPS_SHOWN));
        return text.replace(text.find("%1"), 2, "\"Unit Price\"");
    }();
    auto removeUnitPrice = [](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& columns = Find<wxTreeCtrl>(sheet, kDataListId);
        EXPECT_TRUE(realinput::ClickTreeRowText(columns, "Unit Price"));
        realinput::Click(Find<wxWindow>(sheet, kDataRemoveId));
        const std::vector<wxString> labels = realinput::TreeRowLabels(columns);
        EXPECT_EQ(std::count(labels.begin(), labels.end(), "Unit Price"), 0);
    };
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_NO); };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        removeUnitPrice(sheet);
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
        // Answered No: the sheet stays, with the edit in it.
        EXPECT_TRUE(sheet.IsModal());
        EXPECT_EQ(P().runner.messages, std::vector<std::string>{question});
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    }));
    EXPECT_TRUE(StoredReport(window) == before);
    EXPECT_FALSE(window.Document().IsModified());

    P().runner.messages.clear();
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_YES); };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        removeUnitPrice(sheet);
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    EXPECT_EQ(P().runner.messages, std::vector<std::string>{question});
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    const std::vector<std::string> names = ColumnNames(*pQuery);
    EXPECT_EQ(std::find(names.begin(), names.end(), "Unit Price"), names.end());
    EXPECT_EQ(ShownColumnNames(window, *pQuery), names);
    QMedList shown;
    window.Document().GetReport()->CollectColumnMediators(shown);
    EXPECT_EQ(shown.GetCount(), static_cast<INT_PTR>(names.size()));
}

// The Profile page of the order-lines report's query, each view chosen by
// its button: the SQL the query sends (and what Copy puts on the
// clipboard), a run's row count and each column's count of values,
// smallest and largest, each against the engine (the shown statement run
// there, and a plain statement of counts, minimums and maximums), a row of
// the run and one of its values whole in the detail window. Cancel then
// changes nothing.
TEST_F(QuerySheetWindowTest, TheProfilePageShowsTheSqlTheRowCountAndEachColumnsValuesAsTheEngineHasThem) {
    ChildFrame& window = Window();
    std::string sql, rows, position, statistics;
    Rows table;
    std::vector<std::string> recordNames, firstRecord, lastRecord;
    std::string copied, detail, detailCaption;
    std::vector<bool> shownByView;
    P().runner.handlers["cell-detail"] = [&](wxDialog& dialog) {
        detail = Find<wxTextCtrl>(dialog, ID_CELL_DETAIL_TEXT).GetValue().utf8_string();
        detailCaption = dialog.GetTitle().utf8_string();
        return static_cast<int>(wxID_OK);
    };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_PROFILE);
        // The page opens on its Data view; the SQL view shows the statement.
        auto& sqlText = Find<wxTextCtrl>(sheet, kProfileSqlId);
        auto& columns = Find<wxListCtrl>(sheet, kProfileColumnsId);
        auto& record = Find<CNotifyListCtrl>(sheet, kProfileRecordId);
        shownByView.push_back(record.IsShownOnScreen() && !sqlText.IsShownOnScreen() && !columns.IsShownOnScreen());
        realinput::Click(Find<wxWindow>(sheet, kProfileViewSqlId));
        shownByView.push_back(sqlText.IsShownOnScreen() && !record.IsShownOnScreen() &&
                              Find<wxWindow>(sheet, kProfileConvertId).IsShownOnScreen());
        sql = sqlText.GetValue().utf8_string();
        realinput::Click(Find<wxWindow>(sheet, kProfileCopyId));
        ClipboardData::Bytes bytes;
        if (ZelService<IZelClipboard>::Get().Take(CF_TEXT, bytes)) {
            ClipboardData data;
            data.Set(CF_TEXT, std::move(bytes));
            copied = data.GetText();
        }
        realinput::Click(Find<wxWindow>(sheet, kProfileRunId));
        auto& count = Find<wxStaticText>(sheet, kProfileRowsId);
        realinput::Pump([&] { return count.GetLabel() != Text(IDS_QUERY_PROFILE_NOT_RUN); }, 20000);
        rows = count.GetLabel().utf8_string();
        realinput::Click(Find<wxWindow>(sheet, kProfileViewColumnsId));
        shownByView.push_back(columns.IsShownOnScreen() && !sqlText.IsShownOnScreen() && !record.IsShownOnScreen());
        for (long n = 0; n < columns.GetItemCount(); ++n) {
            std::vector<std::string> line;
            for (int c : {0, 6, 7, 8}) line.push_back(columns.GetItemText(n, c).utf8_string());
            table.push_back(line);
        }
        // The record view: the first row, then the last through its button.
        realinput::Click(Find<wxWindow>(sheet, kProfileViewDataId));
        shownByView.push_back(record.IsShownOnScreen() && !columns.IsShownOnScreen());
        auto readRecord = [&] {
            std::vector<std::string> names, values;
            for (long n = 0; n < record.GetItemCount(); ++n) {
                names.push_back(record.GetItemText(n, 0).utf8_string());
                values.push_back(record.GetItemText(n, 1).utf8_string());
            }
            recordNames = names;
            return values;
        };
        firstRecord = readRecord();
        // A double click on a line: its value whole, the column's name as the caption.
        wxRect line;
        if (record.GetItemRect(0, line)) realinput::ClickAt(record, line.GetPosition() + wxPoint(8, line.height / 2), true);
        EXPECT_FALSE(Find<TavBitmapButton>(sheet, kProfilePreviousId).IsEnabled());
        realinput::Click(Find<wxWindow>(sheet, kProfileLastId));
        lastRecord = readRecord();
        position = Find<wxStaticText>(sheet, kProfilePositionId).GetLabel().utf8_string();
        EXPECT_FALSE(Find<TavBitmapButton>(sheet, kProfileNextId).IsEnabled());
        EXPECT_TRUE(Find<TavBitmapButton>(sheet, kProfileFirstId).IsEnabled());
        statistics = Find<wxStaticText>(sheet, kProfileRowStatisticsId).GetLabel().utf8_string();
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    }));
    P().runner.handlers.erase("cell-detail");
    EXPECT_FALSE(window.Document().IsModified());
    EXPECT_EQ(shownByView, (std::vector<bool>{true, true, true, true}));
    ASSERT_NE(sql.find("FROM"), std::string::npos) << sql;
    EXPECT_EQ(copied, sql);
    ASSERT_FALSE(firstRecord.empty());
    EXPECT_EQ(detailCaption, recordNames.front());
    EXPECT_EQ(detail, firstRecord.front());
    // The statement shown is the one that runs: the engine gives its rows.
    const Rows shown = Plain(sql);
    const std::string joins =
        " FROM regions r JOIN customers c ON c.region_code = r.region_code "
        "JOIN orders o ON o.customer_id = c.customer_id JOIN order_lines ol ON ol.order_id = o.order_id "
        "JOIN products p ON p.product_id = ol.product_id JOIN product_lines pl ON pl.line_id = p.line_id";
    const Rows counts = Plain("SELECT COUNT(*)" + joins);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(std::to_string(shown.size()), counts[0][0]);
    CString expected;
    AfxFormatString1(expected, IDS_QUERY_PROFILE_ROWS, counts[0][0].c_str());
    EXPECT_EQ(rows, std::string(expected));
    // Each column: its name, its count of values, smallest and largest.
    const struct {
        const char* lpszName;
        const char* lpszColumn;
    } kColumns[] = {{"Region Name", "r.region_name"}, {"Line Name", "pl.line_name"}, {"Order Id", "o.order_id"},
                    {"Order Date", "o.order_date"},   {"Quantity", "ol.quantity"},   {"Unit Price", "p.unit_price"}};
    ASSERT_EQ(table.size(), std::size(kColumns));
    // The record view shows whole rows of the statement, the last one last.
    ASSERT_EQ(recordNames.size(), std::size(kColumns));
    for (size_t n = 0; n < recordNames.size(); ++n) EXPECT_EQ(recordNames[n], kColumns[n].lpszName);
    for (const std::vector<std::string>* pRecord : {&firstRecord, &lastRecord})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& row) { return SameRows({*pRecord}, {row}); }))
            << ::testing::PrintToString(*pRecord);
    CString last;
    AfxFormatString2(last, IDS_QUERY_PROFILE_POSITION, counts[0][0].c_str(), counts[0][0].c_str());
    EXPECT_EQ(position, std::string(last));
    // The statistics line of the report query's earlier runs.
    EXPECT_EQ(statistics, std::string(querydlg::ProfileRowsText(window.Document().GetQuery()->GetRowStatistics())));
    EXPECT_FALSE(statistics.empty());
    for (size_t n = 0; n < table.size(); ++n) {
        SCOPED_TRACE(kColumns[n].lpszName);
        const std::string column = kColumns[n].lpszColumn;
        const Rows values = Plain("SELECT COUNT(" + column + "), MIN(" + column + "), MAX(" + column + ")" + joins);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_TRUE(SameRows({table[n]}, {{kColumns[n].lpszName, values[0][0], values[0][1], values[0][2]}}));
    }
}

// The Profile page's Columns view, chosen by its button before any run,
// lists the query's result columns as the database describes the
// statement: each column's name, its type as the sample's table defines
// it, the buffer that holds it, and a decimal's scale and precision; a
// column just added on the Data page (never described before) among them.
// No row is fetched for that: the record view stays empty and the run line
// still says the query has not run; the columns list has room for every
// entry.
TEST_F(QuerySheetWindowTest, TheProfilePagesColumnsViewDescribesTheColumnsBeforeAnyRun) {
    ChildFrame& window = Window();
    std::vector<std::vector<std::string>> lines;
    std::vector<int> widths, needed;
    std::string runLine;
    long nRecordLines = -1;
    bool bColumnsShown = false;
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& tree = Find<ZelTreeWindow>(sheet, kDataItemTreeId);
        EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, "Customers", "Credit Limit")));
        realinput::Click(Find<wxWindow>(sheet, kDataAddId));
        ShowPage(sheet, IDS_QUERY_PAGE_PROFILE);
        realinput::Click(Find<wxWindow>(sheet, kProfileViewColumnsId));
        auto& columns = Find<wxListCtrl>(sheet, kProfileColumnsId);
        realinput::Pump([&] { return columns.IsShownOnScreen(); }, 2000);
        bColumnsShown = columns.IsShownOnScreen();
        for (long n = 0; n < columns.GetItemCount(); ++n) {
            std::vector<std::string> line;
            for (int c = 0; c < columns.GetColumnCount(); ++c) line.push_back(columns.GetItemText(n, c).utf8_string());
            lines.push_back(line);
        }
        for (int c = 0; c < columns.GetColumnCount(); ++c) {
            widths.push_back(columns.GetColumnWidth(c));
            int nWidest = 0;
            for (long n = 0; n < columns.GetItemCount(); ++n)
                nWidest = std::max(nWidest, columns.GetTextExtent(columns.GetItemText(n, c)).x);
            needed.push_back(nWidest);
        }
        runLine = Find<wxStaticText>(sheet, kProfileRowsId).GetLabel().utf8_string();
        realinput::Click(Find<wxWindow>(sheet, kProfileViewDataId));
        nRecordLines = Find<CNotifyListCtrl>(sheet, kProfileRecordId).GetItemCount();
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    }));
    EXPECT_TRUE(bColumnsShown);
    EXPECT_EQ(runLine, Text(IDS_QUERY_PROFILE_NOT_RUN).utf8_string());
    EXPECT_EQ(nRecordLines, 0);
    const std::string varchar = ZelGetString(IDS_PROMPT_SQL_TYPE_VARCHAR), integer = ZelGetString(IDS_PROMPT_SQL_TYPE_INTEGER),
                      date = ZelGetString(IDS_PROMPT_SQL_TYPE_DATE), decimal = ZelGetString(IDS_PROMPT_SQL_TYPE_DECIMAL);
    const struct {
        const char* lpszName;
        const std::string& type;
        int nMinSize;                // VARCHAR(40): at least its 40 bytes
        const char* lpszScale;       // null: not checked
        const char* lpszPrecision;
    } kColumns[] = {{"Region Name", varchar, 40, nullptr, nullptr}, {"Line Name", varchar, 40, nullptr, nullptr},
                    {"Order Id", integer, 4, nullptr, nullptr},     {"Order Date", date, 1, nullptr, nullptr},
                    {"Quantity", integer, 4, nullptr, nullptr},     {"Unit Price", decimal, 1, "2", "9"},
                    {"Credit Limit", decimal, 1, "2", "11"}};
    ASSERT_EQ(lines.size(), std::size(kColumns)) << ::testing::PrintToString(lines);
    for (size_t n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(kColumns[n].lpszName);
        const std::vector<std::string>& line = lines[n];
        ASSERT_EQ(line.size(), 9u);
        EXPECT_EQ(line[0], kColumns[n].lpszName);
        EXPECT_EQ(line[2], kColumns[n].type);
        EXPECT_GE(std::atoi(line[3].c_str()), kColumns[n].nMinSize) << line[3];
        if (kColumns[n].lpszScale != nullptr) {
            EXPECT_EQ(line[4], kColumns[n].lpszScale);
            EXPECT_EQ(line[5], kColumns[n].lpszPrecision);
        }
        // What a run holds of the column is not there before one.
        for (size_t c = 6; c < line.size(); ++c) EXPECT_TRUE(line[c].empty()) << line[c];
    }
    for (size_t c = 0; c < widths.size(); ++c) EXPECT_GE(widths[c], needed[c] + 14) << "column " << c;
}

// The Profile page turns the list into typed-in SQL: a click with Ctrl,
// Alt and Shift held takes the whole generated statement, the procedure
// button a call to complete; the sheet then shows the typed-in query's
// pages under a title that says what it became. A plain click asks for the
// query's own text, which a database of the sample's kind cannot take as it
// stands: the sheet says so and stays as it was. Cancel leaves the
// report's list query as it was.
TEST_F(QuerySheetWindowTest, TheProfilePageConvertsTheListIntoTypedInSqlInTheModeItsButtonAndKeysAsk) {
    ChildFrame& window = Window();
    const std::vector<BYTE> before = StoredReport(window);
    const std::string refused = ZelGetString(IDS_QUERY_TO_SQL_FAILED);
    const struct {
        int nButton;
        bool bAllModifiers;
        UINT nTitle;            // 0: the conversion is refused
        bool bStatementKept;    // the SQL page holds the statement the Profile page showed
    } cases[] = {
        {kProfileConvertId, true, IDS_QUERY_DIALOG_GENERATED_SQL_TITLE, true},
        {kProfileConvertCallId, false, IDS_QUERY_DIALOG_PROCEDURE_TITLE, false},
        {kProfileConvertId, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTitle);
        P().runner.messages.clear();
        std::string shown, title, typed;
        bool bSqlPage = false;
        ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
            ShowPage(sheet, IDS_QUERY_PAGE_PROFILE);
            realinput::Click(Find<wxWindow>(sheet, kProfileViewSqlId));
            shown = Find<wxTextCtrl>(sheet, kProfileSqlId).GetValue().utf8_string();
            // The keys are held down until the click is handled, as a hand holds them.
            wxWindow& button = Find<wxWindow>(sheet, c.nButton);
            wxUIActionSimulator user;
            user.MouseMove(button.ClientToScreen(wxPoint(button.GetClientSize().x / 2, button.GetClientSize().y / 2)));
            realinput::Pump([] { return false; }, 60);
            const int kKeys[] = {WXK_CONTROL, WXK_ALT, WXK_SHIFT};
            if (c.bAllModifiers)
                for (int nKey : kKeys) user.KeyDown(nKey);
            realinput::Pump([] { return false; }, 60);
            user.MouseClick();
            auto& book = Find<wxNotebook>(sheet, kQueryNotebookId);
            auto converted = [&] { return book.GetPageCount() > 0 && book.GetPageText(0) == Text(IDS_QUERY_PAGE_SQL); };
            realinput::Pump([&] { return converted() || !P().runner.messages.empty(); }, 5000);
            if (c.bAllModifiers)
                for (int nKey : kKeys) user.KeyUp(nKey);
            realinput::Pump([] { return false; }, 60);
            bSqlPage = converted();
            title = sheet.GetTitle().utf8_string();
            if (auto* pText = dynamic_cast<wxTextCtrl*>(sheet.FindWindow(kSqlTextId))) typed = pText->GetValue().utf8_string();
            realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
        }));
        if (c.nTitle == 0) {
            EXPECT_FALSE(bSqlPage);
            EXPECT_EQ(title, Text(IDS_QUERY_DIALOG_TITLE).utf8_string());
            EXPECT_EQ(P().runner.messages, std::vector<std::string>{refused});
            continue;
        }
        EXPECT_TRUE(bSqlPage) << ::testing::PrintToString(P().runner.messages);
        EXPECT_EQ(title, Text(c.nTitle).utf8_string());
        auto squeezed = [](std::string text) {
            text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char ch) { return std::isspace(ch); }), text.end());
            return text;
        };
        if (c.bStatementKept)
            EXPECT_EQ(squeezed(typed), squeezed(shown));
        else
            EXPECT_EQ(squeezed(typed).rfind("call", 0), 0u) << typed;
    }
    EXPECT_TRUE(StoredReport(window) == before);
    EXPECT_FALSE(window.Document().IsModified());
}

// Cancel after an edit on every page of the sheet leaves the report's
// stored form, its queries included, byte for byte as its file holds it.
TEST_F(QuerySheetWindowTest, CancelAfterEditsOnEveryPageLeavesTheStoredReportAsItWas) {
    ChildFrame& window = Window();
    const std::vector<BYTE> before = StoredReport(window);
    std::vector<std::string> edited;
    MakeCalculation(P(), {Text(IDS_EXPR_FOLDER_SUMMARIES), "count", Text(IDS_EXPR_CATALOG_PICKER)}, "Orders",
                    "Order Id", "Orders Counted");
    // A message the governor option shows is answered as the user does.
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        auto& book = Find<wxNotebook>(sheet, kQueryNotebookId);
        // Data (the sheet shows the page it showed last): a column out, a
        // calculation in.
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& columns = Find<wxTreeCtrl>(sheet, kDataListId);
        if (realinput::ClickTreeRowText(columns, "Unit Price")) {
            realinput::Click(Find<wxWindow>(sheet, kDataRemoveId));
            realinput::Click(Find<wxWindow>(sheet, kDataCalculationId));
            const std::vector<wxString> labels = realinput::TreeRowLabels(columns);
            if (std::count(labels.begin(), labels.end(), "Unit Price") == 0 &&
                std::count(labels.begin(), labels.end(), "Orders Counted") == 1)
                edited.push_back("Data");
        }
        // Sort: the quantity largest first.
        ShowPage(sheet, IDS_QUERY_PAGE_SORT);
        auto& sorts = Find<wxTreeCtrl>(sheet, kSortListId);
        if (realinput::ClickTreeRow(sorts, RowStartingWith(sorts, "Quantity"))) {
            realinput::Click(Find<wxWindow>(sheet, kSortDescendingId));
            if (realinput::TreeRowLabels(sorts).at(static_cast<size_t>(RowStartingWith(sorts, "Quantity"))).AfterFirst('\t') ==
                Text(IDS_QUERY_SORT_DESCENDING))
                edited.push_back("Sort");
        }
        // Group: the region grouped.
        ShowPage(sheet, IDS_QUERY_PAGE_GROUP);
        if (GroupByButton(sheet, "Region Name")) edited.push_back("Group");
        // Filter: Quantity > 5 on the detail rows, and the governor option.
        ShowPage(sheet, IDS_QUERY_PAGE_FILTER);
        auto& detail = Find<ExprEditorPanel>(sheet, kFilterEditorId);
        ChooseInPalette(detail, Text(IDS_EXPR_OWN_QUERY_ITEMS));
        ChooseInPalette(detail, "Quantity");
        realinput::Click(*detail.GetButton(ExprCmd::GreaterThan));
        ChooseConstant(detail, IDS_EXPR_TYPE_NUMBER);
        realinput::Type("5");
        realinput::Click(Find<wxWindow>(sheet, kFilterGovernorId));
        if (detail.Editor().IsValid(FALSE) && Find<wxCheckBox>(sheet, kFilterGovernorId).GetValue())
            edited.push_back("Filter");
        // Access and Data Source: their settings changed; Profile: a run.
        for (UINT nPage : {IDS_QUERY_PAGE_ACCESS, IDS_QUERY_PAGE_DATA_SOURCE}) {
            ShowPage(sheet, nPage);
            if (ChangeSettings(*book.GetCurrentPage())) edited.push_back(Text(nPage).utf8_string());
        }
        ShowPage(sheet, IDS_QUERY_PAGE_PROFILE);
        realinput::Click(Find<wxWindow>(sheet, kProfileRunId));
        auto& count = Find<wxStaticText>(sheet, kProfileRowsId);
        if (realinput::Pump([&] { return count.GetLabel() != Text(IDS_QUERY_PROFILE_NOT_RUN); }, 20000))
            edited.push_back("Profile");
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    }));
    EXPECT_EQ(edited, (std::vector<std::string>{"Data", "Sort", "Group", "Filter", Text(IDS_QUERY_PAGE_ACCESS).utf8_string(),
                                                Text(IDS_QUERY_PAGE_DATA_SOURCE).utf8_string(), "Profile"}));
    EXPECT_TRUE(StoredReport(window) == before);
    EXPECT_FALSE(window.Document().IsModified());
    EXPECT_FALSE(window.View().UndoStack().CanUndo());
}

// A typed-in SQL report with a prompt token: the statement edited on the
// SQL page (first one the database refuses, which the page refuses with
// the database's message and nothing runs, then one it takes), then the
// report runs the edited statement again with the prompt answered anew.
TEST_F(QuerySheetWindowTest, ATypedInStatementWithAPromptIsEditedAndRunsAgainAsThePlainStatement) {
    CatFile& catalog = P().app->Session().Catalog();
    AtGovernor& governor = catalog.GetCatalogAdmin<AtCatalogAdmin>()->GetActiveProfile()->GetGovernor();
    const BOOL bCould = governor.CanDirectEnterSQL();
    governor.SetCanDirectEnterSQL(TRUE);
    const std::string path = (P().folder / "typed-sql.zmr").string();
    std::string why;
    ASSERT_TRUE(WriteTypedSqlReport(catalog, path,
                                    "SELECT c.company_name, c.city FROM customers c WHERE c.region_code = ?Region? "
                                    "ORDER BY c.company_name",
                                    "Region", "NE", why))
        << why;
    AnswerRunPrompts(P(), "NE");
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage(); }, 20000));
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(SameRows(QueryRows(*pQuery), Plain("SELECT company_name, city FROM customers WHERE region_code = 'NE' "
                                                   "ORDER BY company_name")));

    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    AnswerRunPrompts(P(), "SW");
    std::string refusal;
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        auto& text = Find<wxTextCtrl>(sheet, kSqlTextId);
        realinput::Click(text);
        realinput::Key('a', wxMOD_CONTROL);
        realinput::Type("SELECT c.company_name FROM no_such_table c");
        const size_t nAsked = P().runner.asked.size();
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
        // Refused: the page says why, the sheet stays.
        EXPECT_TRUE(sheet.IsModal());
        EXPECT_GT(P().runner.asked.size(), nAsked);
        refusal = Find<wxStaticText>(sheet, kSqlMessageId).GetLabel().utf8_string();
        realinput::Click(text);
        realinput::Key('a', wxMOD_CONTROL);
        // The prompt's token comes from Prompt..., the prompt chosen in the
        // list of the query's prompts.
        realinput::Type("SELECT c.company_name, c.city, c.credit_limit FROM customers c WHERE c.region_code = ");
        P().runner.handlers["manage-prompts"] = [](wxDialog& dialog) {
            return realinput::RunShown(dialog, [&] {
                EXPECT_TRUE(realinput::ClickRowText(Find<wxListBox>(dialog, ID_PROMPT_MANAGE_LIST), "Region"));
                realinput::Click(Find<wxWindow>(dialog, wxID_OK));
            });
        };
        realinput::Click(Find<wxWindow>(sheet, kSqlPromptId));
        P().runner.handlers.erase("manage-prompts");
        realinput::Type(" AND c.credit_limit > 5000 ORDER BY c.company_name");
        EXPECT_EQ(text.GetValue(), "SELECT c.company_name, c.city, c.credit_limit FROM customers c WHERE "
                                   "c.region_code = ?Region? AND c.credit_limit > 5000 ORDER BY c.company_name");
        realinput::Click(Find<wxWindow>(sheet, kSqlPrepareId));
        EXPECT_EQ(Find<wxStaticText>(sheet, kSqlMessageId).GetLabel(), Text(IDS_QUERY_SQL_PREPARED))
            << Find<wxStaticText>(sheet, kSqlMessageId).GetLabel() << "\n" << text.GetValue();
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    // The refusal carries the database's own words.
    EXPECT_NE(refusal.find("no_such_table"), std::string::npos) << refusal;
    // The edited statement runs with the answer the prompt has.
    const char* kPlain = "SELECT company_name, city, credit_limit FROM customers WHERE region_code = '%s' "
                         "AND credit_limit > 5000 ORDER BY company_name";
    pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(SameRows(QueryRows(*pQuery), Plain(wxString::Format(kPlain, "NE").utf8_string())));
    // Query > Ask Prompts Again: answered anew, it runs again.
    P().runner.asked.clear();
    realinput::ChooseMenuByKeys(window, 'q', 'p', [&] { return !P().runner.asked.empty(); });
    EXPECT_EQ(P().runner.asked, std::vector<std::string>{"run-prompts"});
    realinput::Pump([&] { return window.View().HasPage(); }, 20000);
    pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(SameRows(QueryRows(*pQuery), Plain(wxString::Format(kPlain, "SW").utf8_string())));
    governor.SetCanDirectEnterSQL(bCould);
}

// The window's point that shows the crosstab heading of a value, found by
// the page's own hit test; (-1, -1) when no point shows it.
wxPoint CrosstabHeadingPoint(ChildFrame& window, const char* lpszHeading) {
    ReportView* pCore = window.View().Core();
    InRepFr* pPage = pCore != nullptr ? pCore->GetCurrentPageInstance() : nullptr;
    if (pPage == nullptr) return wxPoint(-1, -1);
    const wxSize size = window.View().GetClientSize();
    CDC& dc = pCore->GetViewDC();
    wxPoint found(-1, -1);
    for (int y = 2; y < size.GetHeight() && found.x < 0; y += 3)
        for (int x = 2; x < size.GetWidth() && found.x < 0; x += 4) {
            POINT point{x, y};
            dc.DPtoLP(&point, 1);
            InRepObj* pHit = pPage->HitTest(point);
            auto* pTitle = pHit != nullptr ? dynamic_cast<AtXTitleFr*>(pHit->GetLayoutObject()) : nullptr;
            // A few pixels inside the heading, off its edge.
            if (pTitle != nullptr && pTitle->GetHeading() == lpszHeading) found = wxPoint(x + 4, y + 3);
        }
    pCore->ReleaseViewDC();
    return found;
}

// A menu item chosen at the keyboard: Alt with the menu's mnemonic opens
// the menu, Down walks to the item as the menu highlights it, Enter takes
// it. False when the walk never reached the item.
bool ChooseMenuItemByKeys(const std::vector<wxWindow*>& frames, char cMenu, int nItemId) {
    int nHighlighted = wxID_NONE;
    auto note = [&](wxMenuEvent& event) {
        nHighlighted = event.GetMenuId();
        event.Skip();
    };
    for (wxWindow* pFrame : frames) pFrame->Bind(wxEVT_MENU_HIGHLIGHT, note);
    realinput::Key(cMenu, wxMOD_ALT);
    for (int n = 0; n < 80 && nHighlighted != nItemId; ++n) realinput::Key(WXK_DOWN);
    for (wxWindow* pFrame : frames) pFrame->Unbind(wxEVT_MENU_HIGHLIGHT, note);
    if (nHighlighted != nItemId) {
        realinput::Key(WXK_ESCAPE);
        realinput::Key(WXK_ESCAPE);
        return false;
    }
    realinput::Key(WXK_RETURN);
    return true;
}

// The crosstab report with a heading per product line, written to the
// file and open in its window, maximised and shown; null (with a failure)
// when it is not.
ChildFrame* OpenHeadedCrosstab(const char* lpszFile) {
    QuerySheetProgram& program = *WindowTestProgram<QuerySheetProgram>::Get();
    std::string why;
    const std::string path = (program.folder / lpszFile).string();
    if (!WriteCrosstabReport(program.app->Session().Catalog(), path, why, true)) {
        ADD_FAILURE() << why;
        return nullptr;
    }
    ChildFrame* pWindow = program.windows.Reports().OpenReport(path);
    if (pWindow == nullptr) {
        ADD_FAILURE() << "the crosstab report did not open";
        return nullptr;
    }
    pWindow->Maximize();
    if (!realinput::Pump([&] { return pWindow->View().HasPage() && pWindow->View().IsShownOnScreen(); }, 20000))
        ADD_FAILURE() << "the crosstab report shows no page";
    realinput::Pump([] { return false; }, 300);
    return pWindow;
}

// A product line's heading of the crosstab, clicked on the page, then
// Query > Filter on Selection at the keyboard: the crosstab is made again
// from that line's rows alone, as the plain statement filtered on the line
// sums them, in one undo step that Edit > Undo takes back to every line.
TEST_F(QuerySheetWindowTest, ACrosstabHeadingFiltersTheCrosstabToItsValueUntilUndone) {
    ChildFrame* pWindow = OpenHeadedCrosstab("crosstab-filter.zmr");
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());
    const Rows every = Plain(QuantityPivotSql("r.region_name", "pl.line_name", kLineNames, false));
    ASSERT_TRUE(SameRows(QueryRows(*pQuery), every));

    const wxPoint heading = CrosstabHeadingPoint(window, "Hand Tools");
    ASSERT_GE(heading.x, 0) << "no point of the window shows the heading";
    realinput::ClickAt(window.View(), heading);
    ASSERT_TRUE(realinput::Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && !target->SelectedObjects().empty() &&
               dynamic_cast<AtXTitleFr*>(target->SelectedObjects().front()) != nullptr;
    }, 5000)) << "the click selected no heading";
    const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};
    ASSERT_TRUE(ChooseMenuItemByKeys(frames, 'q', ViewQueryMenuId(viewcmd::kQuickFilter)));
    const Rows filtered = Plain(std::string("SELECT r.region_name, SUM(ol.quantity)") + kOrderLineJoins +
                                "WHERE pl.line_name = 'Hand Tools' GROUP BY r.region_name ORDER BY 1");
    ASSERT_TRUE(realinput::Pump([&] {
        AtQuery* pNow = window.Document().GetQuery();
        return window.View().HasPage() && pNow != nullptr && SameRows(QueryRows(*pNow), filtered);
    }, 20000)) << "the crosstab holds " << ::testing::PrintToString(QueryRows(*window.Document().GetQuery()));
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);

    ASSERT_TRUE(ChooseMenuItemByKeys(frames, 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(realinput::Pump([&] {
        AtQuery* pNow = window.Document().GetQuery();
        return window.View().HasPage() && pNow != nullptr && SameRows(QueryRows(*pNow), every);
    }, 20000)) << (window.Document().GetQuery() != nullptr
                       ? "the crosstab holds " + ::testing::PrintToString(QueryRows(*window.Document().GetQuery()))
                       : std::string("the report has no query"));
}

// The strip at a crosstab's left edge selects the row beside it (its cells,
// as a selection of rows) or, beside the headings, every heading; a press
// in a heading's upper half, the crosstab's column zone, selects that
// heading alone. All by real clicks at points the list's own zones find.
TEST_F(QuerySheetWindowTest, ACrosstabsLeftEdgeSelectsARowOrEveryHeadingAndItsHeadingsKeepTheirPresses) {
    ChildFrame* pWindow = OpenHeadedCrosstab("crosstab-zones.zmr");
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    InXListFr* pList = zonetest::FirstOnPage<InXListFr>(window);
    ASSERT_NE(pList, nullptr) << "the page shows no crosstab list";
    auto* pTitles = dynamic_cast<InXColumnTitles*>(pList->GetTitleBand());
    ASSERT_NE(pTitles, nullptr);
    const SIZE bar = pList->GetSelectionZoneBar();
    ASSERT_GT(bar.cx, 0) << "the crosstab was given no zones";

    auto find = [&](int nWantedZone, const std::function<bool(const POINT&)>& check) {
        return zonetest::FindZonePoint(window, *pList, nWantedZone, 0, check);
    };
    auto inTitles = [&](const POINT& client) {
        return client.y >= pTitles->GetPosition().y + 2 && client.y < pTitles->GetPosition().y + pTitles->GetHeight() - 2;
    };
    auto selected = [&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target ? target->SelectedObjects() : std::vector<AtRepObj*>{};
    };

    // Beside the headings: every title of the band.
    std::vector<AtRepObj*> every;
    for (int n = 0; n < pTitles->GetChildCount(); ++n) every.push_back(pTitles->GetChild(n)->GetLayoutObject());
    ASSERT_GE(every.size(), 3u);
    const zonetest::ZonePoint beside = find(LIST_ZONE_ROW, inTitles);
    ASSERT_GE(beside.device.x, 0) << "no point beside the headings lies in the row zone";
    realinput::ClickAt(window.View(), beside.device);
    ASSERT_TRUE(realinput::Pump([&] { return selected().size() == every.size(); }, 30000))
        << "the click beside the headings selected " << selected().size() << " objects";
    for (AtRepObj* pTitle : every) EXPECT_NE(std::find(selected().begin(), selected().end(), pTitle), selected().end());

    // Over a row, clear of the lines between rows: the row's cells.
    const zonetest::ZonePoint rowPoint =
        find(LIST_ZONE_ROW, [&](const POINT& client) { return zonetest::IsInRowMiddle(*pList, client); });
    ASSERT_GE(rowPoint.device.x, 0) << "no point over a row lies in the row zone";
    RowInst* pRow = zonetest::ListRowAt(*pList, rowPoint.client);
    const size_t nCells = pRow->GetCells().size();
    ASSERT_GE(nCells, 2u);
    realinput::ClickAt(window.View(), rowPoint.device);
    ASSERT_TRUE(realinput::Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && target->SelectedObjects().size() == nCells && target->Selection().IsRowBoundarySelection();
    }, 5000)) << "the click in the row zone did not select the row's cells";

    // A heading's upper half, off the left edge: that heading alone.
    AtXTitleFr* pHeading = nullptr;
    const zonetest::ZonePoint upper = find(LIST_ZONE_COLUMN, [&](const POINT& client) {
        if (client.x < bar.cx || !inTitles(client)) return false;
        InRepObj* pHit = pTitles->HitTest(POINT{client.x - pList->GetScrollOffset().x, client.y});
        auto* pTitle = pHit != nullptr ? dynamic_cast<AtXTitleFr*>(pHit->GetLayoutObject()) : nullptr;
        // A product line's heading, not the row heading's title.
        if (pTitle == nullptr || pTitle == every.front()) return false;
        pHeading = pTitle;
        return true;
    });
    ASSERT_GE(upper.device.x, 0) << "no heading's upper half lies in the column zone";
    realinput::ClickAt(window.View(), upper.device);
    ASSERT_TRUE(realinput::Pump([&] {
        const std::vector<AtRepObj*> now = selected();
        return now.size() == 1 && now.front() == pHeading;
    }, 5000)) << "the click in a heading's upper half did not select the heading alone";
}

// A crosstab report edited after it was made, twice: the summaries of
// both edges switched on (a total of each row across the columns among
// them, and the grand total of every column), then the product line moved from the columns to the rows and the
// region from the rows to the columns. After each edit the crosstab's
// cells are those of a pivot written in plain SQL, and the report shows
// every column of the edited crosstab and draws (none of its objects reads
// a column or an object an edit deleted).
TEST_F(QuerySheetWindowTest, ACrosstabEditedAfterItsReportExistsIsThePlainPivotOfItsNewEdgesAndItsReportFollows) {
    CatFile& catalog = P().app->Session().Catalog();
    const std::string path = (P().folder / "crosstab.zmr").string();
    std::string why;
    ASSERT_TRUE(WriteCrosstabReport(catalog, path, why)) << why;
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage(); }, 20000));
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());
    EXPECT_TRUE(SameRows(QueryRows(*pQuery), Plain(QuantityPivotSql("r.region_name", "pl.line_name", kLineNames, false))));

    namespace PC = XtabPageControl;
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_XTAB_PAGE_TITLE);
        for (int nBox : {PC::RowSummaries, PC::ColumnSummaries}) {
            auto& box = Find<wxCheckBox>(sheet, nBox);
            realinput::Click(box);
            EXPECT_EQ(box.Get3StateValue(), wxCHK_CHECKED) << nBox;
        }
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());
    CObList& cells = static_cast<AtXtabQuery&>(*pQuery).GetCellSpecs();
    ASSERT_EQ(cells.GetCount(), 1u);
    EXPECT_TRUE(static_cast<DetailSpec*>(cells.GetHead())->GetRowOverall());
    EXPECT_TRUE(static_cast<DetailSpec*>(cells.GetHead())->GetColumnOverall());
    // The regions by product line, each region's total last; each of
    // these columns has its grand total beside it.
    EXPECT_TRUE(SameRows(QueryRows(*pQuery, false),
                         Plain(QuantityPivotSql("r.region_name", "pl.line_name", kLineNames, true))));
    EXPECT_EQ(ColumnNames(*pQuery, false), PivotColumnNames("Region Name", kLineNames, true));
    EXPECT_EQ(ColumnNames(*pQuery).size(), 1 + 2 * (kLineNames.size() + 1));
    EXPECT_EQ(ShownColumnNames(window, *pQuery), ColumnNames(*pQuery));

    // A second edit of the crosstab the first edit rebuilt: the edges
    // trade places.
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_XTAB_PAGE_TITLE);
        auto& rows = Find<wxTreeCtrl>(sheet, PC::Rows);
        auto& columns = Find<wxTreeCtrl>(sheet, PC::Columns);
        auto& tree = Find<CatalogItemTree>(sheet, PC::CatalogTree);
        // The sheet shows the summaries the crosstab has.
        EXPECT_EQ(Find<wxCheckBox>(sheet, PC::RowSummaries).Get3StateValue(), wxCHK_CHECKED);
        EXPECT_EQ(Find<wxCheckBox>(sheet, PC::ColumnSummaries).Get3StateValue(), wxCHK_CHECKED);
        EXPECT_TRUE(realinput::ClickTreeRowText(columns, "Line Name"));
        realinput::Click(Find<wxWindow>(sheet, PC::Remove));
        EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, "Product Lines", "Line Name")));
        realinput::Click(Find<wxWindow>(sheet, PC::AddToRows));
        EXPECT_TRUE(realinput::ClickTreeRowText(rows, "Region Name"));
        realinput::Click(Find<wxWindow>(sheet, PC::Remove));
        EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, "Regions", "Region Name")));
        realinput::Click(Find<wxWindow>(sheet, PC::AddToColumns));
        EXPECT_EQ(rows.GetCount(), 1u);
        EXPECT_EQ(columns.GetCount(), 1u);
        realinput::Click(Find<wxWindow>(sheet, wxID_OK));
    }));
    pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsXtabQuery());
    auto& crosstab = static_cast<AtXtabQuery&>(*pQuery);
    auto names = [](CObList& items) {
        std::vector<std::string> texts;
        for (POSITION pos = items.GetHeadPosition(); pos != nullptr;)
            texts.emplace_back(static_cast<AtQCol*>(items.GetNext(pos))->GetName().GetString());
        return texts;
    };
    EXPECT_EQ(names(crosstab.GetRowItems()), std::vector<std::string>{"Line Name"});
    EXPECT_EQ(names(crosstab.GetColumnItems()), std::vector<std::string>{"Region Name"});
    // The product lines by region, each line's total last.
    EXPECT_TRUE(SameRows(QueryRows(*pQuery, false),
                         Plain(QuantityPivotSql("pl.line_name", "r.region_name", kRegionNames, true))));
    EXPECT_EQ(ColumnNames(*pQuery, false), PivotColumnNames("Line Name", kRegionNames, true));
    EXPECT_EQ(ColumnNames(*pQuery).size(), 1 + 2 * (kRegionNames.size() + 1));
    EXPECT_EQ(ShownColumnNames(window, *pQuery), ColumnNames(*pQuery));
    window.View().Refresh();
    window.View().Update();
    EXPECT_TRUE(window.View().HasPage());
}

namespace {

// The list's footer (printed after the last row): each total it shows,
// under the name of the crosstab column it sums, with its value after the
// last row.
std::map<std::string, std::string> GrandTotalsShown(ChildFrame& window, AtQuery& query) {
    std::map<std::string, std::string> totals;
    DWORD dwLast = 0;
    query.FetchAllRows(dwLast);
    if (query.GetFetchedRowCount() == 0) return totals;
    const DWORD dwLastRow = query.GetFetchedRowCount() - 1;
    auto* pList = dynamic_cast<AtListFr*>(window.Document().GetReport()->GetDataFrame());
    AtFormFr* pFooter = pList != nullptr ? pList->GetFooterObject() : nullptr;
    if (pFooter == nullptr) return totals;
    QMedList shown;
    pFooter->CollectColumnMediators(shown);
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr;) {
        AtQCol* pTotal = shown.MediatorAt(pos)->GetQCol();  // the footer's
        shown.GetNext(pos);
        if (pTotal == nullptr || pTotal->GetExpression() == nullptr) continue;
        std::vector<AtQCol*> summed;
        pTotal->GetExpression()->CollectReferencedValues(summed);
        if (summed.size() != 1) continue;
        totals[summed[0]->GetName().GetString()] =
            pTotal->IsNull(dwLastRow) ? "NULL" : PlainValueText(*pTotal, dwLastRow);
    }
    return totals;
}

}  // namespace

// Each summary box of the crosstab page on the report that exists, one
// click an edit: Row summaries give the list a grand-total row (each
// product line's quantity over every region), Column summaries each
// region's total column. With both, the grand-total row also holds the
// total column's sum, the quantity over all lines and regions; switching
// the column summaries off takes that one out again. Each time the pivot's
// cells and the published totals are those of plain SQL.
TEST_F(QuerySheetWindowTest, RowSummariesGiveTheCrosstabReportAGrandTotalRowAndColumnSummariesATotalColumn) {
    CatFile& catalog = P().app->Session().Catalog();
    const std::string path = (P().folder / "crosstab-summaries.zmr").string();
    std::string why;
    ASSERT_TRUE(WriteCrosstabReport(catalog, path, why)) << why;
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage(); }, 20000));
    EXPECT_TRUE(GrandTotalsShown(window, *window.Document().GetQuery()).empty());

    std::string sql = "SELECT 'all'";
    for (const std::string& line : kLineNames)
        sql += ", SUM(CASE WHEN pl.line_name = '" + line + "' THEN ol.quantity END)";
    const Rows plain = Plain(sql + ", SUM(ol.quantity)" + kOrderLineJoins);
    ASSERT_EQ(plain.size(), 1u);
    // The grand totals of the line columns, and with the column summaries
    // that of the total column too.
    std::map<std::string, std::string> totals;
    std::vector<std::string> published;
    for (size_t i = 0; i < kLineNames.size(); ++i) {
        totals[kLineNames[i]] = plain[0][i + 1];
        published.push_back(plain[0][i + 1]);
    }
    std::map<std::string, std::string> totalsWithTotalColumn = totals;
    const std::string totalColumn = PivotColumnNames("Region Name", kLineNames, true).back();
    totalsWithTotalColumn[totalColumn] = plain[0].back();
    std::vector<std::string> publishedWithTotalColumn = published;
    publishedWithTotalColumn.push_back(plain[0].back());

    namespace PC = XtabPageControl;
    struct Step {
        int nBox;              // the box clicked
        bool bRows, bColumns;  // the boxes' states after the click
        bool bGrandTotals;     // the list shows the grand-total row
    } const steps[] = {{PC::RowSummaries, true, false, true},
                       {PC::ColumnSummaries, true, true, true},
                       {PC::ColumnSummaries, true, false, true},
                       {PC::RowSummaries, false, false, false}};
    int nStep = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++nStep << ": rows " << step.bRows << ", columns "
                                          << step.bColumns);
        ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
            ShowPage(sheet, IDS_XTAB_PAGE_TITLE);
            realinput::Click(Find<wxCheckBox>(sheet, step.nBox));
            EXPECT_EQ(Find<wxCheckBox>(sheet, PC::RowSummaries).Get3StateValue(),
                      step.bRows ? wxCHK_CHECKED : wxCHK_UNCHECKED);
            EXPECT_EQ(Find<wxCheckBox>(sheet, PC::ColumnSummaries).Get3StateValue(),
                      step.bColumns ? wxCHK_CHECKED : wxCHK_UNCHECKED);
            realinput::Click(Find<wxWindow>(sheet, wxID_OK));
        }));
        AtQuery* pQuery = window.Document().GetQuery();
        ASSERT_NE(pQuery, nullptr);
        ASSERT_TRUE(pQuery->IsXtabQuery());
        const auto* pSpec = static_cast<DetailSpec*>(static_cast<AtXtabQuery&>(*pQuery).GetCellSpecs().GetHead());
        EXPECT_EQ(pSpec->GetRowOverall() != FALSE, step.bRows);
        EXPECT_EQ(pSpec->GetColumnOverall() != FALSE, step.bColumns);
        ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage(); }, 20000));
        ASSERT_EQ(window.Document().GetQueryFrame()->EnsureQueryData(), 1);
        EXPECT_TRUE(SameRows(QueryRows(*pQuery, false),
                             Plain(QuantityPivotSql("r.region_name", "pl.line_name", kLineNames, step.bColumns))));
        EXPECT_EQ(ShownColumnNames(window, *pQuery), ColumnNames(*pQuery));
        const std::map<std::string, std::string> none;
        EXPECT_EQ(GrandTotalsShown(window, *pQuery),
                  !step.bGrandTotals ? none : step.bColumns ? totalsWithTotalColumn : totals);

        // Published, the list's footer follows its rows: the line totals
        // in column order, after the heading and the four regions. (They
        // share one table row, each in a small table in its column's cell,
        // which the reader counts as a row of its own.)
        auto* pReport = dynamic_cast<AtRepFr*>(window.Document().GetReport());
        ASSERT_NE(pReport, nullptr);
        const fs::path html = P().folder / ("crosstab-summaries-" + std::to_string(nStep));
        fs::remove_all(html);
        fs::create_directories(html);
        HtmlPublisher publisher(*pReport, "summaries", HtmlReportInfo{"summaries", "sample", fs::path()});
        publisher.Publish(html, "summaries");
        const Rows shown = publishedhtml::HtmlRows(html);
        ASSERT_GE(shown.size(), 1 + kRegionNames.size());
        std::vector<std::string> after;
        for (size_t r = 1 + kRegionNames.size(); r < shown.size(); ++r)
            after.insert(after.end(), shown[r].begin(), shown[r].end());
        EXPECT_EQ(after, !step.bGrandTotals ? std::vector<std::string>{}
                         : step.bColumns    ? publishedWithTotalColumn
                                            : published)
            << ::testing::PrintToString(shown);
    }
}

namespace {

// A list template of two placeholders, a product line (text) and an amount
// (number), each a field of the list, written as a template file over the
// program's catalog. On a failure sets why.
bool WritePlaceholderTemplate(CatFile& catalog, const std::string& path, std::string& why) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    const int nWidth = pReport->GetSize().cx;
    const int nBodyHeight = pReport->GetSize().cy - 150;
    pReport->GetBodyFrame()->SetSize(SIZE{nWidth, nBodyHeight});
    auto pList = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    auto* pQuery = dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator());
    if (pQuery == nullptr) {
        why = "the new report has no list query";
        return false;
    }
    CObList cells;
    for (const auto& [nType, lpszName] : {std::pair<int, const char*>{3, "Line"}, {2, "Amount"}}) {
        auto* pColumn = new AtQCol(nType, lpszName, lpszName);
        pQuery->AddColumn(pColumn, -1, FALSE, FALSE);
        cells.AddTail(new AtTextFr(SIZE{500, 50}, ReportQColMediator(pColumn), FALSE));
    }
    if (!pList->InsertObjects(cells, TRUE)) {
        why = "the template's list did not take its placeholders";
        return false;
    }
    AtListFr* pShown = pList.release();
    pReport->GetBodyFrame()->AddChild(pShown, SIZE{0, 0});
    pReport->SetDataFrame(pShown);
    ReportFileHeader header;
    header.SetVersionText("Zelvorant test");
    header.strLinkTarget = catalog.GetPathName();
    header.dwCatalogStamp = 1700000000;
    header.wTemplate = 1;
    if (WriteReportFile(path.c_str(), header, contents) == REPORT_FILE_OK) return true;
    why = "the template was not written";
    return false;
}

// The window's point that shows a field of the column, found by the page's
// own hit test; (-1, -1) when no point shows one.
wxPoint ColumnFieldPoint(ChildFrame& window, const AtQCol* pColumn) {
    ReportView* pCore = window.View().Core();
    InRepFr* pPage = pCore != nullptr ? pCore->GetCurrentPageInstance() : nullptr;
    if (pPage == nullptr) return wxPoint(-1, -1);
    const wxSize size = window.View().GetClientSize();
    CDC& dc = pCore->GetViewDC();
    wxPoint found(-1, -1);
    for (int y = 2; y < size.GetHeight() && found.x < 0; y += 3)
        for (int x = 2; x < size.GetWidth() && found.x < 0; x += 4) {
            POINT point{x, y};
            dc.DPtoLP(&point, 1);
            InRepObj* pHit = pPage->HitTest(point);
            auto* pField = pHit != nullptr ? dynamic_cast<AtTextFr*>(pHit->GetLayoutObject()) : nullptr;
            if (pField == nullptr) continue;
            QMedList columns;
            pField->CollectColumnMediators(columns, FALSE, 0);
            if (columns.GetCount() == 1 && columns.MediatorAt(columns.GetHeadPosition())->GetQCol() == pColumn)
                found = wxPoint(x + 4, y + 3);
        }
    pCore->ReleaseViewDC();
    return found;
}

}  // namespace

// A placeholder of an open template: its field clicked, then Selection >
// Data Definition at the keyboard opens the placeholder dialog on it. A
// name another column has (in any letters) is refused with a message and
// the dialog comes again; the name and prompt typed then are the
// placeholder's, in one undo step that Edit > Undo takes back.
TEST_F(QuerySheetWindowTest, APlaceholderOfAnOpenTemplateIsEditedInThePlaceholderDialogFromDataDefinition) {
    CatFile& catalog = P().app->Session().Catalog();
    const std::string path = (P().folder / "placeholders.zmt").string();
    std::string why;
    ASSERT_TRUE(WritePlaceholderTemplate(catalog, path, why)) << why;
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    window.Maximize();
    ASSERT_TRUE(realinput::Pump([&] { return window.View().HasPage() && window.View().IsShownOnScreen(); }, 20000))
        << ::testing::PrintToString(P().runner.asked);
    realinput::Pump([] { return false; }, 300);
    // The placeholder of that database name in the window's query.
    const auto placeholder = [&](const char* lpszName) -> AtQCol* {
        AtQuery* pQuery = window.Document().GetQuery();
        if (pQuery == nullptr) return nullptr;
        CObList& columns = pQuery->GetColumnList();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
            if (pColumn->IsDescribedColumn() && pColumn->GetDatabaseName() == lpszName) return pColumn;
        }
        return nullptr;
    };
    AtQCol* pLine = placeholder("Line");
    ASSERT_NE(pLine, nullptr);
    const wxPoint field = ColumnFieldPoint(window, pLine);
    ASSERT_GE(field.x, 0) << "no point of the window shows the placeholder's field";
    realinput::ClickAt(window.View(), field);
    ASSERT_TRUE(realinput::Pump([&] {
        std::optional<ViewCommandTarget> target = window.View().CommandTarget();
        return target && target->SelectedObjects().size() == 1;
    }, 5000)) << "the click selected no field";

    std::vector<std::string> shownNames;
    int nRound = 0;
    P().runner.handlers["message"] = [](wxDialog&) { return static_cast<int>(wxID_OK); };
    P().runner.handlers["template-placeholder"] = [&](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& name = Find<wxTextCtrl>(dialog, ID_PLACEHOLDER_NAME);
            shownNames.push_back(name.GetValue().utf8_string());
            realinput::Click(name);
            realinput::Key('a', wxMOD_CONTROL);
            // First the other placeholder's name in other letters (refused),
            // then a name of its own and a prompt.
            const bool bFirst = nRound++ == 0;
            realinput::Type(bFirst ? "amount" : "Product Line");
            if (!bFirst) {
                realinput::Click(Find<wxWindow>(dialog, ID_PLACEHOLDER_PROMPT));
                realinput::Key('a', wxMOD_CONTROL);
                realinput::Type("Which line?");
            }
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    const std::vector<wxWindow*> frames{P().windows.GetMainFrame(), &window};
    ASSERT_TRUE(ChooseMenuItemByKeys(frames, 's', SelectionMenuId(kCommandDataDefinition)));
    ASSERT_TRUE(realinput::Pump([&] { return nRound >= 2 && window.View().UndoStack().CanUndo(); }, 10000))
        << ::testing::PrintToString(P().runner.asked);
    // The dialog comes again with the refused name, for the user to mend.
    EXPECT_EQ(shownNames, (std::vector<std::string>{"Line", "amount"}));
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "message"), 1);
    pLine = placeholder("Product Line");
    ASSERT_NE(pLine, nullptr);
    EXPECT_EQ(std::string(pLine->GetAlias().GetString()), "Which line?");
    EXPECT_EQ(window.View().UndoStack().UndoCount(), 1);
    // Edit > Undo at the keyboard puts the placeholder back.
    ASSERT_TRUE(ChooseMenuItemByKeys(frames, 'e', ID_EDIT_UNDO_STEP));
    ASSERT_TRUE(realinput::Pump([&] { return placeholder("Line") != nullptr; }, 10000));
    EXPECT_EQ(std::string(placeholder("Line")->GetAlias().GetString()), "Line");
    EXPECT_EQ(placeholder("Product Line"), nullptr);
}

namespace {

// A report whose list query holds a product's name and a placeholder of a
// number ("Amount") still to be bound, as a report made from a template
// without the wizard has it (it cannot run until the placeholder is bound).
bool WriteUnboundPlaceholderReport(CatFile& catalog, const std::string& path, std::string& why) {
    const SampleQueryBuilder build = [](CatFile& from, AtPowerQuery& query, std::string& reason) {
        AtExpr* pItem = FindSampleItem(from, "Products", "Product Name");
        if (pItem == nullptr) {
            reason = "the sample catalog has no product name";
            return false;
        }
        auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, "Product Name", 0);
        pExpr->Parse();
        query.AddColumn(new AtQCol(pExpr), -1, FALSE, FALSE);
        query.AddColumn(new AtQCol(2, "Amount", "Amount"), -1, FALSE, FALSE);
        return true;
    };
    return WriteOrderLinesReport(catalog, path, 1700000000, why, MakeListTheDataFrame, false, build);
}

// The labels of the tree's shown rows from the top, a bound column under
// its placeholder indented.
std::vector<std::string> IndentedRows(ZelTreeWindow& tree) {
    TreeItemBook& book = tree.Book();
    std::vector<std::string> rows;
    for (TreeItem item : book.VisibleItems())
        rows.push_back((book.GetParent(item) != kNoTreeItem ? "  " : "") + book.GetItemText(item));
    return rows;
}

// The tree's shown row with the label (at any depth); an invalid id when none.
wxTreeItemId RowLabelled(ZelTreeWindow& tree, const std::string& text) {
    TreeItemBook& book = tree.Book();
    for (TreeItem item : book.VisibleItems())
        if (book.GetItemText(item) == text) return tree.WxItem(item);
    ADD_FAILURE() << "no row " << text;
    return wxTreeItemId();
}

Rows Sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

// The Data page of a report whose placeholder waits for a column: a catalog
// item dragged onto the placeholder shows under it, and OK waits until it
// is there. The bound column selected enables Remove alone, and Delete
// takes it out of the placeholder; a bound column dragged onto the
// product's name leaves the placeholder and lands before the name; dragged
// back, it is bound again, and its definition renamed. After OK the
// placeholder's field shows the bound column and the rows are the plain
// statement's.
TEST_F(QuerySheetWindowTest, APlaceholdersBoundColumnShowsUnderItIsEditedThereAndLeavesItByDeleteOrADrag) {
    CatFile& catalog = P().app->Session().Catalog();
    const std::string path = (P().folder / "unbound-placeholder.zmr").string();
    std::string why;
    ASSERT_TRUE(WriteUnboundPlaceholderReport(catalog, path, why)) << why;
    ChildFrame* pWindow = P().windows.Reports().OpenReport(path);
    ASSERT_NE(pWindow, nullptr);
    ChildFrame& window = *pWindow;
    ASSERT_TRUE(realinput::Pump([&] { return window.View().IsShownOnScreen(); }, 20000))
        << ::testing::PrintToString(P().runner.asked);
    realinput::Pump([] { return false; }, 300);

    using Labels = std::vector<std::string>;
    std::vector<Labels> trees;
    std::vector<bool> okStates;
    bool bRemove = false, bEdit = false, bMark = true;
    P().runner.handlers["query-edit-definition"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            auto& definition = dynamic_cast<CNamedExpressionEditorDlg&>(dialog);
            realinput::Click(definition.GetNameField());
            realinput::Key('a', wxMOD_CONTROL);
            realinput::Type("Price");
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    ASSERT_TRUE(EditQuery(window, [&](wxDialog& sheet) {
        ShowPage(sheet, IDS_QUERY_PAGE_DATA);
        auto& columns = Find<ZelTreeWindow>(sheet, kDataListId);
        auto& items = Find<ZelTreeWindow>(sheet, kDataItemTreeId);
        wxWindow& ok = Find<wxWindow>(sheet, wxID_OK);
        const auto note = [&] {
            trees.push_back(IndentedRows(columns));
            okStates.push_back(ok.IsEnabled());
        };
        // A press soon after a release would be a double click.
        const auto pause = [] { realinput::Pump([] { return false; }, 700); };
        note();
        EXPECT_TRUE(realinput::DragTreeItem(items, CatalogTreeItem(items, "Products", "Unit Price"), columns,
                                            RowLabelled(columns, "Amount")));
        note();
        pause();
        EXPECT_TRUE(realinput::ClickTreeItem(columns, RowLabelled(columns, "Unit Price")));
        realinput::Pump([] { return false; }, 200);
        bRemove = Find<wxWindow>(sheet, kDataRemoveId).IsEnabled();
        bEdit = Find<wxWindow>(sheet, kDataEditId).IsEnabled();
        bMark = Find<wxWindow>(sheet, kDataMarkId).IsEnabled();
        realinput::Key(WXK_DELETE);
        realinput::Pump([] { return false; }, 200);
        note();
        pause();
        EXPECT_TRUE(realinput::DragTreeItem(items, CatalogTreeItem(items, "Products", "Unit Price"), columns,
                                            RowLabelled(columns, "Amount")));
        pause();
        EXPECT_TRUE(realinput::DragTreeItem(columns, RowLabelled(columns, "Unit Price"), columns,
                                            RowLabelled(columns, "Product Name")));
        note();
        pause();
        EXPECT_TRUE(realinput::DragTreeItem(columns, RowLabelled(columns, "Unit Price"), columns,
                                            RowLabelled(columns, "Amount")));
        note();
        pause();
        EXPECT_TRUE(realinput::ClickTreeItem(columns, RowLabelled(columns, "Unit Price")));
        realinput::Pump([] { return false; }, 200);
        realinput::Click(Find<wxWindow>(sheet, kDataEditId));
        note();
        realinput::Click(ok);
    })) << ::testing::PrintToString(P().runner.asked);
    const Labels unbound{"Product Name", "Amount"};
    const Labels bound{"Product Name", "Amount", "  Unit Price"};
    EXPECT_EQ(trees, (std::vector<Labels>{unbound, bound, unbound, {"Unit Price", "Product Name", "Amount"}, bound,
                                          {"Product Name", "Amount", "  Price"}}));
    EXPECT_EQ(okStates, (std::vector<bool>{false, true, false, false, true, true}));
    EXPECT_TRUE(bRemove);
    EXPECT_TRUE(bEdit);
    EXPECT_FALSE(bMark);

    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_FALSE(pQuery->HasDescribedColumns());
    EXPECT_EQ(ColumnNames(*pQuery), (std::vector<std::string>{"Product Name", "Price"}));
    EXPECT_EQ(ShownColumnNames(window, *pQuery), ColumnNames(*pQuery));
    EXPECT_TRUE(SameRows(Sorted(QueryRows(*pQuery)), Sorted(Plain("SELECT product_name, unit_price FROM products"))));
}

// Query > Query Filter... on a report that ran: a condition on the region
// name with a prompt defined there (Prompt..., a text prompt with no
// default), then OK. The report asks the new prompt before it runs again
// and shows the rows of the region answered; Retrieve Data afterwards runs
// with that answer and asks nothing.
TEST_F(QuerySheetWindowTest, APromptAddedInTheQueryFilterIsAskedBeforeTheReportRunsAgain) {
    ChildFrame& window = Window();
    AtQuery* pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    ASSERT_TRUE(pQuery->IsExecuted());
    const std::vector<std::string> columns = ColumnNames(*pQuery);
    const auto region = std::find(columns.begin(), columns.end(), "Region Name");
    ASSERT_NE(region, columns.end());
    const size_t nRegion = static_cast<size_t>(region - columns.begin());
    Rows pacific;
    for (const auto& row : QueryRows(*pQuery))
        if (row.at(nRegion) == "Pacific") pacific.push_back(row);
    ASSERT_FALSE(pacific.empty());

    P().runner.handlers["prompt-definition"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            realinput::Click(Find<wxWindow>(dialog, ID_PROMPT_DEF_NAME));
            realinput::Type("Region");
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    // A query without prompts of its own opens the definition of a new one
    // first; the list of the query's prompts then offers it.
    P().runner.handlers["manage-prompts"] = [](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            EXPECT_TRUE(realinput::ClickRowText(Find<wxListBox>(dialog, ID_PROMPT_MANAGE_LIST), "Region"));
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    AnswerRunPrompts(P(), "Pacific");
    bool bShown = false, bEnded = false;
    std::string condition;
    P().runner.handlers["query-dialog"] = [&](wxDialog& sheet) {
        bShown = true;
        const int nAnswer = realinput::RunShown(sheet, [&] {
            // The sheet opens on its Filter page.
            auto& book = Find<wxNotebook>(sheet, kQueryNotebookId);
            EXPECT_EQ(book.GetPageText(static_cast<size_t>(book.GetSelection())), Text(IDS_QUERY_PAGE_FILTER));
            auto& detail = Find<ExprEditorPanel>(sheet, kFilterEditorId);
            // Each palette row double-clicked where it shows.
            auto choose = [&](const wxString& text) {
                wxListBox& palette = detail.GetPalette();
                const wxString before = detail.GetEditCtrl().GetEdit().GetValue();
                const size_t nRows = palette.GetCount();
                auto changed = [&] {
                    return palette.GetCount() != nRows || detail.GetEditCtrl().GetEdit().GetValue() != before;
                };
                const int nRow = PaletteRow(palette, text);
                if (nRow < 0) return false;
                // The palette may be filled anew by the time the click is
                // checked: the edit's text tells whether it went in.
                realinput::ClickRow(palette, nRow, true);
                realinput::Pump(changed, 5000);
                return changed();
            };
            EXPECT_TRUE(choose(Text(IDS_EXPR_OWN_QUERY_ITEMS)));
            EXPECT_TRUE(choose("Region Name"));
            realinput::Click(*detail.GetButton(ExprCmd::Equal));
            EXPECT_TRUE(choose(Text(IDS_EXPR_PROMPT_ENTRY)));
            condition = detail.GetEditCtrl().GetEdit().GetValue().utf8_string();
            // Nothing is asked while the sheet is open.
            EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "run-prompts"), 0);
            realinput::Click(Find<wxWindow>(sheet, wxID_OK));
        });
        bEnded = true;
        return nAnswer;
    };
    P().runner.asked.clear();
    realinput::ChooseMenuByKeys(window, 'q', 'f', [&] { return bEnded; });
    P().runner.handlers.erase("query-dialog");
    ASSERT_TRUE(bShown && bEnded);
    EXPECT_NE(condition.find("Region Name  =  ?Region?"), std::string::npos) << condition;
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "prompt-definition"), 1)
        << ::testing::PrintToString(P().runner.asked);
    EXPECT_TRUE(P().runner.messages.empty()) << ::testing::PrintToString(P().runner.messages);
    realinput::Pump([&] { return window.View().HasPage(); }, 20000);
    // The new prompt was asked once, before the run.
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "run-prompts"), 1)
        << ::testing::PrintToString(P().runner.asked);
    pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(SameRows(Sorted(QueryRows(*pQuery)), Sorted(pacific)));

    // Answered, it is not asked again on the next run.
    P().runner.asked.clear();
    realinput::ChooseMenuByKeys(window, 'q', 'r', [] { return false; }, 1500);
    realinput::Pump([&] { return window.View().HasPage(); }, 20000);
    EXPECT_EQ(std::count(P().runner.asked.begin(), P().runner.asked.end(), "run-prompts"), 0)
        << ::testing::PrintToString(P().runner.asked);
    pQuery = window.Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(SameRows(Sorted(QueryRows(*pQuery)), Sorted(pacific)));
}
