// The report wizard in the program, driven by real input on the virtual X
// server (scripts/with-xvfb.sh): File > New chosen at the keyboard, the
// template sheet's tab, template and wizard button clicked, and every page
// of the wizard clicked and typed into through the X server. Each test
// makes one report through the wizard alone, then publishes it as PDF,
// HTML and a spreadsheet, saves it, opens the file again and publishes it
// once more; every output holds the rows of a plain SQL statement written
// here, read with the engine's own client library:
//
//   - a list grouped by product line, filtered in the wizard's filter step,
//     its price column summed per line and over the report;
//   - a crosstab of quantities by region and product line from the edges
//     the wizard proposes for columns chosen on its data page, each row
//     with its total;
//   - a list from a template whose placeholders are bound to catalog items
//     (one by a drag onto the placeholder, one by Bind) with a plain column
//     added;
//   - the same template with two items bound to its placeholder that takes
//     several: the list shows both where the placeholder stood;
//   - a crosstab whose row columns are reordered by a drag within the rows'
//     tree, and one whose proposed edges are swapped by drags between the
//     edges' trees;
//   - the placeholders template made into a crosstab, its placeholders on
//     the edges bound by drags and by an edge's add button.
//
// The program runs on the engine ZEL_WINDOW_TEST_ENGINE names ("SQLite",
// the default, or "PostgreSQL": the test server of scripts/pg-test-server.sh);
// CTest runs the program once per engine. One start per process.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "DetailSpec.h"
#include "FileLocationPreferences.h"
#include "PrefAccessors.h"
#include "ZelRunProgram.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/FileNewSheet.h"
#include "app/frames/MainFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/OrderLinesReport.h"
#include "app/frames/tests/PublishedHtmlRows.h"
#include "app/frames/tests/RealInput.h"
#include "app/frames/tests/SampleDialogInput.h"
#include "app/frames/tests/SampleWindowProgram.h"
#include "app/frames/tests/WindowTestProgram.h"
#include "dialogs/catalog/CatalogPickerDialog.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/QueryDialog.h"
#include "controls/BitmapButtons.h"
#include "controls/TransparentBitmaps.h"
#include "dialogs/report/ReportWizardDialog.h"
#include "expreditor/ExprEditCtrl.h"
#include "expreditor/model/ExprEditCommands.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/html/HtmlPublisher.h"
#include "output/publish/PublishReport.h"
#include "platform/brannoc/tests/BrnTestDb.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "query/xtab/AtXtabQuery.h"

namespace fs = std::filesystem;

namespace {

using Rows = sampleinput::Rows;
using sampleinput::CheckRow;
using sampleinput::ChooseInPalette;
using sampleinput::PaletteRow;

std::string Engine() {
    const char* p = std::getenv("ZEL_WINDOW_TEST_ENGINE");
    return p != nullptr && *p != '\0' ? std::string(p) : std::string("SQLite");
}

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// A template of the wizard: a title frame and a list across the body, the
// list the report's data frame; fill adds placeholder columns to its query
// and their cells to the list; finish changes the report before it is
// written.
bool WriteWizardTemplate(CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why,
                         const std::function<void(AtPowerQuery&, CObList&)>& fill = {},
                         const std::function<bool(CatFile&, AtRepFr&, std::string&)>& finish = {}) {
    ReportFileContents contents;
    auto* pReport = new AtRepFr(AtRepFr::NewReport{});
    contents.pReport = pReport;
    pReport->SetPageSize(SIZE{2159, 2794});
    const int nWidth = pReport->GetSize().cx;
    pReport->GetHeaderFrame()->SetSize(SIZE{nWidth, 150});
    auto* pTitle = new AtTextFr(SIZE{nWidth, 70}, CString("Title"));
    pTitle->SetName(ZelGetString(IDS_TITLE_FRAME_NAME));
    pReport->GetHeaderFrame()->AddChild(pTitle, SIZE{0, 40});
    const int nBodyHeight = pReport->GetSize().cy - 150;
    pReport->GetBodyFrame()->SetSize(SIZE{nWidth, nBodyHeight});
    auto pList = std::make_unique<AtListFr>(SIZE{nWidth, nBodyHeight});
    pList->SetHorizontalMode(SIZE_MODE_PARENT);
    pList->SetVerticalMode(SIZE_MODE_PARENT);
    if (fill) {
        CObList cells;
        fill(*dynamic_cast<AtPowerQuery*>(pReport->GetQueryOfMediator()), cells);
        if (!pList->InsertObjects(cells, TRUE)) {
            why = "the template's list did not take its placeholders";
            return false;
        }
    }
    AtListFr* pData = pList.release();
    pReport->GetBodyFrame()->AddChild(pData, SIZE{0, 0});
    pReport->SetDataFrame(pData);
    if (finish && !finish(catalog, *pReport, why)) return false;
    fs::create_directories(fs::path(path).parent_path());
    ReportFileHeader header;
    header.SetVersionText("Zelvorant test");
    header.strLinkTarget = catalog.GetPathName();
    header.dwCatalogStamp = dwStamp;
    header.wTemplate = 1;
    header.wScreenReport = 0;
    if (WriteReportFile(path.c_str(), header, contents) == REPORT_FILE_OK) return true;
    why = "the template " + path + " was not written";
    return false;
}

// The placeholders template: a product line (text, required), an amount
// (number, required, taking several columns) and a note (text, optional),
// each a cell of the list.
void AddPlaceholders(AtPowerQuery& query, CObList& cells) {
    const struct {
        int nType;
        const char* lpszName;
        bool bOptional;
        bool bSeveral;
    } placeholders[] = {{3, "Line", false, false}, {2, "Amount", false, true}, {3, "Note", true, false}};
    for (const auto& p : placeholders) {
        auto* pColumn = new AtQCol(p.nType, p.lpszName, p.lpszName);
        pColumn->SetIndirect(p.bOptional ? TRUE : FALSE);
        pColumn->SetMultiValued(p.bSeveral ? TRUE : FALSE);
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        cells.AddTail(new AtTextFr(SIZE{500, 50}, ReportQColMediator(pColumn), FALSE));
    }
}

// The crosstab templates: their query a crosstab of the quantity by region
// name (rows) and product line (columns), made as the wizard makes one;
// one written after its query ran (as a program that runs the query
// itself writes it), the other never run.
bool MakeCrosstab(CatFile& catalog, AtRepFr& report, bool bRun, std::string& why) {
    WizardReportChoices choices;
    choices.nKind = WizardReportChoices::Crosstab;
    choices.items = {FindSampleItem(catalog, "Regions", "Region Name"), FindSampleItem(catalog, "Product Lines", "Line Name"),
                     FindSampleItem(catalog, "Order Lines", "Quantity")};
    choices.rows = {0};
    choices.columns = {1};
    choices.cells = {2};
    std::vector<AtQCol*> added;
    if (!BuildWizardReport(report, choices, added, why)) return false;
    if (!bRun) return true;
    AtQuery* pQuery = report.GetQueryOfMediator();
    if (pQuery == nullptr || !pQuery->Execute(FALSE, TRUE)) {
        why = "the crosstab template's query did not run";
        return false;
    }
    return true;
}
bool MakeRunCrosstab(CatFile& catalog, AtRepFr& report, std::string& why) {
    return MakeCrosstab(catalog, report, true, why);
}
// The quantity and the unit price by region name and product line, both
// summaries on; then the quantity loses its total across the lines (as the
// crosstab dialog takes it off) and the crosstab runs again.
bool MakeMixedCrosstab(CatFile& catalog, AtRepFr& report, std::string& why) {
    WizardReportChoices choices;
    choices.nKind = WizardReportChoices::Crosstab;
    choices.items = {FindSampleItem(catalog, "Regions", "Region Name"), FindSampleItem(catalog, "Product Lines", "Line Name"),
                     FindSampleItem(catalog, "Order Lines", "Quantity"), FindSampleItem(catalog, "Products", "Unit Price")};
    choices.rows = {0};
    choices.columns = {1};
    choices.cells = {2, 3};
    std::vector<AtQCol*> added;
    if (!BuildWizardReport(report, choices, added, why)) return false;
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(report.GetQueryOfMediator());
    if (pCrosstab == nullptr || pCrosstab->GetCellSpecs().GetCount() != 2) {
        why = "the mixed crosstab template's query is not a crosstab of two cells";
        return false;
    }
    static_cast<DetailSpec*>(pCrosstab->GetCellSpecs().GetHead())->SetColumnOverall(FALSE);
    if (!pCrosstab->Execute(FALSE, TRUE)) {
        why = "the mixed crosstab template's query did not run";
        return false;
    }
    return true;
}
bool MakeUnrunCrosstab(CatFile& catalog, AtRepFr& report, std::string& why) {
    return MakeCrosstab(catalog, report, false, why);
}

struct WizardProgram : SampleWindowProgram {
    WizardProgram()
        : SampleWindowProgram("wizard", "order-lines.zmr",
                              [](CatFile& catalog, const std::string& path, DWORD dwStamp, std::string& why) {
                                  const fs::path templates = fs::path(path).parent_path() / "templates" / "Wizard";
                                  return WriteOrderLinesReport(catalog, path, dwStamp, why) &&
                                         WriteWizardTemplate(catalog, (templates / "blank.zmt").string(), dwStamp,
                                                             why) &&
                                         WriteWizardTemplate(catalog, (templates / "placeholders.zmt").string(),
                                                             dwStamp, why, AddPlaceholders) &&
                                         WriteWizardTemplate(catalog, (templates / "crosstab.zmt").string(), dwStamp,
                                                             why, {}, MakeRunCrosstab) &&
                                         WriteWizardTemplate(catalog, (templates / "unrun-crosstab.zmt").string(),
                                                             dwStamp, why, {}, MakeUnrunCrosstab) &&
                                         WriteWizardTemplate(catalog, (templates / "mixed-crosstab.zmt").string(),
                                                             dwStamp, why, {}, MakeMixedCrosstab);
                              },
                              true, Engine().c_str()) {}

    Rows Plain(const std::string& sql, std::string& why) { return sampleinput::PlainRows(database, sql, why, ""); }
};

template <class T>
T& Find(wxWindow& window, int nId) {
    auto* pControl = dynamic_cast<T*>(window.FindWindow(nId));
    if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(nId));
    return *pControl;
}

// ---- the user's steps

// The catalog tree's item under its folder, the folder opened by a double
// click as the user opens it.
wxTreeItemId CatalogTreeItem(ZelTreeWindow& tree, const std::string& folder, const std::string& item) {
    const wxTreeItemId found = sampleinput::CatalogTreeItem(tree, folder, item);
    if (!found.IsOk()) ADD_FAILURE() << "no item " << folder << "\\" << item;
    return found;
}

// The catalog item clicked (selected) in the tree.
void PickItem(wxWindow& sheet, int nTree, const std::string& folder, const std::string& item) {
    auto& tree = Find<ZelTreeWindow>(sheet, nTree);
    EXPECT_TRUE(realinput::ClickTreeItem(tree, CatalogTreeItem(tree, folder, item))) << folder << "\\" << item;
}

// The item of the tree whose text is the text; an invalid id when none.
wxTreeItemId TreeItemOf(ZelTreeWindow& tree, const std::string& text) {
    for (TreeItem item : tree.Book().VisibleItems())
        if (tree.Book().GetItemText(item) == text) return tree.WxItem(item);
    return wxTreeItemId();
}

// A drag with the mouse from the item of one tree onto the item of another.
void DragItem(wxTreeCtrl& from, const wxTreeItemId& source, wxTreeCtrl& onto, const wxTreeItemId& target) {
    ASSERT_TRUE(realinput::DragTreeItem(from, source, onto, target));
}

void Next(wxWindow& sheet) { realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_NEXT)); }

// From the Title page to the Crosstab page as a user who chose the columns
// first, as for a list (the region, the quantity and the line on the Data
// page), then went back to the kind for a crosstab of them.
void ChooseSampleItemsThenCrosstab(wxWindow& sheet) {
    Next(sheet);
    Next(sheet);
    for (const auto& [folder, item] : std::vector<std::pair<std::string, std::string>>{
             {"Regions", "Region Name"}, {"Order Lines", "Quantity"}, {"Product Lines", "Line Name"}}) {
        auto& catalog = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_DATA_CATALOG);
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, CatalogTreeItem(catalog, folder, item), true)) << item;
    }
    realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_BACK));
    realinput::Click(Find<wxRadioButton>(sheet, ID_REPORT_WIZARD_CROSSTAB));
    Next(sheet);
}

// The filter "item > number" typed in the filter step: the catalog item
// through the editor's catalog picker, the comparison by its button, the
// number as a constant.
void TypeFilter(WizardProgram& program, wxWindow& sheet, const std::string& folder, const std::string& item,
                const char* lpszNumber) {
    program.runner.handlers["catalog-picker"] = [folder, item](wxDialog& dialog) {
        return realinput::RunShown(dialog, [&] {
            PickItem(dialog, kCatalogPickerTreeId, folder, item);
            realinput::Click(Find<wxWindow>(dialog, wxID_OK));
        });
    };
    auto& editor = Find<ExprEditorPanel>(sheet, querydlg::kFilterEditorId);
    EXPECT_TRUE(ChooseInPalette(editor, Text(IDS_EXPR_CATALOG_PICKER)));
    realinput::Click(*editor.GetButton(ExprCmd::GreaterThan));
    if (PaletteRow(editor.GetPalette(), Text(IDS_EXPR_TYPE_NUMBER)) < 0) {
        EXPECT_TRUE(ChooseInPalette(editor, Text(IDS_EXPR_FOLDER_CONSTANTS)));
    }
    EXPECT_TRUE(ChooseInPalette(editor, Text(IDS_EXPR_TYPE_NUMBER)));
    realinput::Type(lpszNumber);
    EXPECT_TRUE(editor.Editor().IsValid(FALSE)) << editor.GetEditCtrl().GetEdit().GetValue().utf8_string();
    program.runner.handlers.erase("catalog-picker");
}

// ---- what the published files hold

using publishedhtml::ReadText;

// Numbers compare by value to the cent (the report shows two decimals
// where the engine has more), texts as they are.
bool SameCell(const std::string& got, const std::string& want) {
    if (got == want) return true;
    std::string plain = got;
    plain.erase(std::remove(plain.begin(), plain.end(), ','), plain.end());
    char* pEndA = nullptr;
    char* pEndB = nullptr;
    const double x = std::strtod(plain.c_str(), &pEndA);
    const double y = std::strtod(want.c_str(), &pEndB);
    if (plain.empty() || want.empty() || *pEndA != '\0' || *pEndB != '\0') return false;
    return std::abs(x - y) < 0.006;
}

std::vector<std::string> Words(const std::vector<std::string>& cells) {
    std::vector<std::string> words;
    for (const std::string& cell : cells) {
        std::istringstream in(cell);
        for (std::string word; in >> word;) words.push_back(word);
    }
    return words;
}

// The table's row shows the wanted cells' words, in their order (a band
// may show more: a group's value, a heading; the PDF's text keeps no
// cell borders).
bool ShowsRow(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    const std::vector<std::string> have = Words(got), wanted = Words(want);
    size_t nAt = 0;
    for (const std::string& word : have)
        if (nAt < wanted.size() && SameCell(word, wanted[nAt])) ++nAt;
    return nAt == wanted.size();
}

std::string Show(const Rows& rows) {
    std::ostringstream out;
    for (const auto& row : rows) {
        for (const auto& cell : row) out << "[" << cell << "]";
        out << "\n";
    }
    return out.str();
}

// Every wanted row is shown by a row of the table of its own (rows of
// other bands, the headings and totals, lie between).
::testing::AssertionResult HoldsEveryRow(const Rows& table, const Rows& want) {
    std::vector<bool> used(table.size(), false);
    for (const auto& row : want) {
        size_t nAt = 0;
        while (nAt < table.size() && (used[nAt] || !ShowsRow(table[nAt], row))) ++nAt;
        if (nAt == table.size()) {
            std::ostringstream wanted;
            for (const auto& cell : row) wanted << "[" << cell << "]";
            return ::testing::AssertionFailure() << "no row " << wanted.str() << " among\n" << Show(table);
        }
        used[nAt] = true;
    }
    return ::testing::AssertionSuccess();
}

// The sheet's rows, each cell as its text, read back with openpyxl (an
// independent reader).
Rows SheetRows(const std::string& path) {
    static const char* kReader =
        "import sys, openpyxl\n"
        "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
        "for row in sheet.iter_rows(values_only=True):\n"
        "    cells = ['' if v is None else ('%.10g' % v if isinstance(v, (int, float)) else str(v)) for v in row]\n"
        "    print('\\t'.join(cells))\n";
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/python3", "-c", kReader, path});
    EXPECT_EQ(run.status, 0) << run.err;
    Rows rows;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line + "\t");
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        // Cells a band leaves empty before its first value.
        cells.erase(std::remove(cells.begin(), cells.end(), std::string()), cells.end());
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

using publishedhtml::HtmlRows;

// The PDF's text in reading order without its blanks and line ends: a
// page lays narrow cells out over several lines and close to each other,
// so that only their order is the report's.
std::string PdfText(const std::string& path) {
    const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    std::string text;
    for (char c : run.out)
        if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    return text;
}

// The cells without their blanks, a number as the engine wrote it or with
// the two decimals the report shows.
std::string Packed(const std::vector<std::string>& cells, bool bTwoDecimals) {
    std::string packed;
    for (const std::string& cell : cells) {
        char* pEnd = nullptr;
        const double value = std::strtod(cell.c_str(), &pEnd);
        std::string shown = cell;
        if (bTwoDecimals && !cell.empty() && *pEnd == '\0' && cell.find('.') != std::string::npos) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", value);
            shown = buffer;
        }
        for (char c : shown)
            if (!std::isspace(static_cast<unsigned char>(c))) packed += c;
    }
    return packed;
}

::testing::AssertionResult PdfHolds(const std::string& text, const Rows& rows) {
    for (const auto& row : rows)
        if (text.find(Packed(row, false)) == std::string::npos && text.find(Packed(row, true)) == std::string::npos)
            return ::testing::AssertionFailure() << "no " << Packed(row, false) << " in the PDF's text " << text;
    return ::testing::AssertionSuccess();
}

class ReportWizardWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Engine() == "PostgreSQL" && !BrnTestDb::PgAvailable()) return;
        WindowTestProgram<WizardProgram>::Start("the program did not start");
        WizardProgram* pProgram = WindowTestProgram<WizardProgram>::Get();
        if (pProgram == nullptr || pProgram->report.empty()) return;
        // The template sheet shows the program's own templates; the base
        // folder stays empty.
        PrefSetTemplateDirectory((pProgram->folder / "templates").c_str(), FALSE);
        // Not the program's own templates either: the same folder again.
        PrefSetSecondTemplateDirectory((pProgram->folder / "templates").c_str(), FALSE);
        PrefSetDefaultTemplate("", FALSE);
        fs::create_directories(pProgram->folder / "base");
        PrefSetBaseDirectory((pProgram->folder / "base").c_str());
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (Engine() == "PostgreSQL" && std::getenv("ZEL_PG_START_FAILED") != nullptr)
            FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
        if (Engine() == "PostgreSQL" && !BrnTestDb::PgAvailable())
            GTEST_SKIP() << "ZEL_PG_* not set (scripts/pg-test-server.sh)";
        if (zeltest::RunProgram({"/usr/bin/python3", "-c", "import openpyxl"}).status != 0)
            GTEST_SKIP() << "python3-openpyxl is missing (scripts/install-deps.sh)";
        ASSERT_NE(WindowTestProgram<WizardProgram>::Get(), nullptr);
        ASSERT_FALSE(P().report.empty()) << P().why;
        P().runner.messages.clear();
    }
    void TearDown() override {
        WizardProgram* pProgram = WindowTestProgram<WizardProgram>::Get();
        if (pProgram == nullptr || std::getenv("DISPLAY") == nullptr) return;
        pProgram->runner.handlers.clear();
        pProgram->CloseEveryReport();
    }
    static WizardProgram& P() { return *WindowTestProgram<WizardProgram>::Get(); }

    // File > New at the keyboard; on the template sheet the Wizard tab, the
    // template and the wizard button clicked; the wizard answered by the
    // script with real input. The new report's window once its first page
    // is formatted; null when the wizard did not end with Finish.
    ChildFrame* NewReportThroughTheWizard(const char* lpszTemplate, const std::function<void(wxDialog&)>& script) {
        P().runner.handlers["file-new"] = [lpszTemplate](wxDialog& sheet) {
            return realinput::RunShown(sheet, [&] {
                auto& book = Find<wxNotebook>(sheet, ID_FILE_NEW_PAGES);
                for (size_t n = 0; n < book.GetPageCount(); ++n)
                    if (book.GetPageText(n) == "Wizard") {
                        EXPECT_TRUE(realinput::ClickTab(book, static_cast<int>(n)));
                    }
                auto* pList = dynamic_cast<wxListCtrl*>(book.GetCurrentPage()->FindWindow(ID_FILE_NEW_TEMPLATES));
                ASSERT_NE(pList, nullptr);
                const long nItem = pList->FindItem(-1, lpszTemplate);
                ASSERT_GE(nItem, 0) << lpszTemplate;
                wxRect rect;
                ASSERT_TRUE(pList->GetItemRect(nItem, rect, wxLIST_RECT_LABEL));
                realinput::ClickAt(*pList, rect.GetPosition() + wxPoint(rect.GetWidth() / 2, rect.GetHeight() / 2));
                auto& wizard = Find<wxButton>(sheet, ID_FILE_NEW_WIZARD);
                EXPECT_TRUE(realinput::Pump([&] { return wizard.IsEnabled(); }, 30000));
                realinput::Click(wizard);
            });
        };
        bool bEnded = false;
        int nAnswer = wxID_CANCEL;
        P().runner.handlers["report-wizard"] = [&](wxDialog& sheet) {
            nAnswer = realinput::RunShown(sheet, [&] { script(sheet); });
            bEnded = true;
            return nAnswer;
        };
        auto* pFrame = P().windows.GetMainFrame();
        if (pFrame == nullptr) return nullptr;
        realinput::ChooseMenuByKeys(*pFrame, 'f', 'n', [&] { return bEnded; });
        if (!bEnded || nAnswer != wxID_OK) return nullptr;
        ChildFrame* pWindow = nullptr;
        realinput::Pump(
            [&] {
                const auto& windows = P().windows.Reports().Windows();
                pWindow = windows.empty() ? nullptr : windows.back();
                return pWindow != nullptr && !pWindow->Document().m_bFirstActivation && pWindow->View().HasPage();
            },
            20000);
        return pWindow;
    }

    // The report published in the three formats: each holds the rows (with
    // the other bands' rows between); the pages (PDF, HTML) hold the totals
    // too, which a spreadsheet of the list's rows leaves out.
    void ExpectPublished(CZelDoc& document, const std::string& name, const Rows& rows,
                         const std::vector<std::string>& totals) {
        ASSERT_EQ(document.GetQueryFrame()->EnsureQueryData(), 1);
        auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
        ASSERT_NE(pReport, nullptr);
        const fs::path folder = P().folder / "out";
        fs::create_directories(folder);
        CString error;
        ReportPublishRequest xlsx;
        xlsx.format = PublishFormat::Xlsx;
        xlsx.path = (folder / (name + ".xlsx")).string();
        ASSERT_TRUE(PublishReportToFile(*pReport, xlsx, error)) << error.GetString();
        ReportPublishRequest pdf;
        pdf.format = PublishFormat::Pdf;
        pdf.path = (folder / (name + ".pdf")).string();
        ASSERT_TRUE(PublishReportToFile(*pReport, pdf, error)) << error.GetString();
        const fs::path html = folder / (name + "-html");
        fs::remove_all(html);
        fs::create_directories(html);
        HtmlPublisher publisher(*pReport, name.c_str(), HtmlReportInfo{name, "sample", fs::path()});
        publisher.Publish(html, name);
        {
            SCOPED_TRACE("the spreadsheet");
            EXPECT_TRUE(HoldsEveryRow(SheetRows(xlsx.path), rows));
        }
        {
            SCOPED_TRACE("the HTML");
            const Rows table = HtmlRows(html);
            EXPECT_TRUE(HoldsEveryRow(table, rows));
            for (const std::string& total : totals) {
                bool bFound = false;
                for (const auto& row : table)
                    for (const auto& cell : row) bFound = bFound || SameCell(cell, total);
                EXPECT_TRUE(bFound) << "no total " << total << " in\n" << Show(table);
            }
        }
        {
            SCOPED_TRACE("the PDF");
            const std::string text = PdfText(pdf.path);
            EXPECT_TRUE(PdfHolds(text, rows));
            for (const std::string& total : totals) EXPECT_TRUE(PdfHolds(text, {{total}}));
            if (m_bTotalsInOneRow) {
                EXPECT_TRUE(PdfHolds(text, {totals}));
            }
        }
    }
    // The totals are one row of the PDF's pages, in their order.
    bool m_bTotalsInOneRow = false;

    // Published as built, then saved (without its rows), closed, opened
    // again from its file and published once more.
    void ExpectPublishedBeforeAndAfterReopening(ChildFrame& window, const std::string& name, const Rows& rows,
                                                const std::vector<std::string>& totals) {
        {
            SCOPED_TRACE("as the wizard built it");
            ExpectPublished(window.Document(), name + "-built", rows, totals);
        }
        const std::string path = (P().folder / (name + ".zmr")).string();
        std::error_code ignored;
        fs::remove(path, ignored);
        ASSERT_TRUE(window.Document().OnSaveDocument(CString(path.c_str()), P().windows.Reports().DocumentContext()))
            << ::testing::PrintToString(P().runner.messages);
        P().CloseEveryReport();
        ChildFrame* pReopened = P().windows.Reports().OpenReport(path);
        ASSERT_NE(pReopened, nullptr) << ::testing::PrintToString(P().runner.messages);
        realinput::Pump([&] { return pReopened->View().HasPage(); }, 20000);
        SCOPED_TRACE("saved and opened again");
        ExpectPublished(pReopened->Document(), name + "-reopened", rows, totals);
    }

    Rows Plain(const std::string& sql) {
        std::string why;
        Rows rows = P().Plain(sql, why);
        EXPECT_TRUE(why.empty()) << why << "\n" << sql;
        return rows;
    }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowTestProgram<WizardProgram>::Ending);

const char* const kProductsJoin = " FROM products p JOIN product_lines l ON l.line_id = p.line_id";

TEST_F(ReportWizardWindowTest, AGroupedListWithAFilterAndSummedNumbers) {
    std::vector<ReportWizardPage> pages;
    bool bFinishBeforeColumns = true;
    ChildFrame* pWindow = NewReportThroughTheWizard("blank", [&](wxDialog& sheet) {
        pages.push_back(ShownReportWizardPage(sheet));
        realinput::Click(Find<wxTextCtrl>(sheet, ID_REPORT_WIZARD_TITLE));
        realinput::Type("Products over 20");
        Next(sheet);
        pages.push_back(ShownReportWizardPage(sheet));
        Next(sheet);  // a list, as the kind page starts
        pages.push_back(ShownReportWizardPage(sheet));
        bFinishBeforeColumns = Find<wxButton>(sheet, ID_REPORT_WIZARD_FINISH).IsEnabled();
        // The line by a double click, the name by Add, the price by a drag.
        auto& catalog = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_DATA_CATALOG);
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, CatalogTreeItem(catalog, "Product Lines", "Line Name"), true));
        PickItem(sheet, ID_REPORT_WIZARD_DATA_CATALOG, "Products", "Product Name");
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_DATA_ADD));
        auto& columns = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_DATA_COLUMNS);
        const wxTreeItemId price = CatalogTreeItem(catalog, "Products", "Unit Price");
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, price));
        DragItem(catalog, price, columns, wxTreeItemId());
        EXPECT_EQ(columns.Book().VisibleItems().size(), 3u);
        Next(sheet);
        pages.push_back(ShownReportWizardPage(sheet));
        EXPECT_TRUE(CheckRow(Find<wxCheckListBox>(sheet, ID_REPORT_WIZARD_GROUPS), "Line Name"));
        EXPECT_TRUE(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_SUM_NUMBERS).GetValue());
        Next(sheet);
        pages.push_back(ShownReportWizardPage(sheet));
        TypeFilter(P(), sheet, "Products", "Unit Price", "20");
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    using Page = ReportWizardPage;
    EXPECT_EQ(pages, (std::vector<Page>{Page::Title, Page::Kind, Page::Data, Page::Group, Page::Filter}));
    EXPECT_FALSE(bFinishBeforeColumns);
    // Each product over 20 with its price, and each line's sum of prices.
    const Rows rows = Plain(std::string("SELECT p.product_name, p.unit_price") + kProductsJoin +
                            " WHERE p.unit_price > 20");
    ASSERT_GT(rows.size(), 2u);
    std::vector<std::string> totals;
    for (const auto& row : Plain(std::string("SELECT l.line_name, SUM(p.unit_price)") + kProductsJoin +
                                 " WHERE p.unit_price > 20 GROUP BY l.line_name ORDER BY l.line_name"))
        totals.insert(totals.end(), row.begin(), row.end());
    totals.push_back(Plain(std::string("SELECT SUM(p.unit_price)") + kProductsJoin + " WHERE p.unit_price > 20")[0][0]);
    totals.push_back("Products over 20");
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "grouped", rows, totals);
}

// The data page's catalog tree offers values only: a folder chosen with an
// item (Ctrl held) keeps Add off and a drag of the two onto the columns
// adds nothing; the item alone goes in by Add. The crosstab page's tree
// takes the same rule to its edges.
TEST_F(ReportWizardWindowTest, AFolderInTheCatalogSelectionKeepsItsValuesOut) {
    const size_t nWindowsBefore = P().windows.Reports().Windows().size();
    bool bAddWithFolder = true, bAddAlone = false, bEdgeAddWithFolder = true;
    int nChosenWithFolder = 0;
    size_t nAfterDrag = 99, nAfterAdd = 0, nRowsAfterDrag = 99;
    auto chooseWithFolder = [](ValueSourceTreeWindow& catalog, const wxTreeItemId& item, const char* lpszFolder) {
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, item));
        wxUIActionSimulator user;
        user.KeyDown(WXK_CONTROL);
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, TreeItemOf(catalog, lpszFolder)));
        user.KeyUp(WXK_CONTROL);
        realinput::Pump([] { return false; }, 60);
    };
    ChildFrame* pWindow = NewReportThroughTheWizard("blank", [&](wxDialog& sheet) {
        Next(sheet);
        Next(sheet);
        auto& catalog = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_DATA_CATALOG);
        auto& columns = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_DATA_COLUMNS);
        const wxTreeItemId name = CatalogTreeItem(catalog, "Products", "Product Name");
        chooseWithFolder(catalog, name, "Regions");
        nChosenWithFolder = catalog.GetSelectedCount();
        bAddWithFolder = Find<wxButton>(sheet, ID_REPORT_WIZARD_DATA_ADD).IsEnabled();
        DragItem(catalog, name, columns, wxTreeItemId());
        nAfterDrag = columns.Book().VisibleItems().size();
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, name));
        bAddAlone = Find<wxButton>(sheet, ID_REPORT_WIZARD_DATA_ADD).IsEnabled();
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_DATA_ADD));
        nAfterAdd = columns.Book().VisibleItems().size();
        // The crosstab's tree: the same selection reaches no edge.
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_BACK));
        realinput::Click(Find<wxRadioButton>(sheet, ID_REPORT_WIZARD_CROSSTAB));
        Next(sheet);
        auto& crosstab = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_CROSSTAB_CATALOG);
        auto& rows = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_ROWS);
        const size_t nRowsBefore = rows.Book().VisibleItems().size();
        const wxTreeItemId price = CatalogTreeItem(crosstab, "Products", "Unit Price");
        chooseWithFolder(crosstab, price, "Regions");
        bEdgeAddWithFolder = Find<wxWindow>(sheet, ID_REPORT_WIZARD_ADD_ROWS).IsEnabled();
        DragItem(crosstab, price, rows, wxTreeItemId());
        nRowsAfterDrag = rows.Book().VisibleItems().size() - nRowsBefore;
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    });
    EXPECT_EQ(pWindow, nullptr);
    EXPECT_EQ(nChosenWithFolder, 2);
    EXPECT_FALSE(bAddWithFolder);
    EXPECT_EQ(nAfterDrag, 0u);
    EXPECT_TRUE(bAddAlone);
    EXPECT_EQ(nAfterAdd, 1u);
    EXPECT_FALSE(bEdgeAddWithFolder);
    EXPECT_EQ(nRowsAfterDrag, 0u);
    // The abandoned report's window goes.
    EXPECT_TRUE(realinput::Pump([&] { return P().windows.Reports().Windows().size() == nWindowsBefore; }, 30000));
}

TEST_F(ReportWizardWindowTest, ACrosstabFromTheProposedEdgesWithItsRowTotals) {
    std::vector<std::vector<std::string>> edges;
    ChildFrame* pWindow = NewReportThroughTheWizard("blank", [&](wxDialog& sheet) {
        ChooseSampleItemsThenCrosstab(sheet);
        EXPECT_EQ(ShownReportWizardPage(sheet), ReportWizardPage::Crosstab);
        for (int nTree : {ID_REPORT_WIZARD_ROWS, ID_REPORT_WIZARD_COLUMNS, ID_REPORT_WIZARD_CELLS}) {
            std::vector<std::string> texts;
            auto& tree = Find<ZelTreeWindow>(sheet, nTree);
            for (TreeItem item : tree.Book().VisibleItems()) texts.push_back(tree.Book().GetItemText(item));
            edges.push_back(texts);
        }
        // Each row summed over the lines; no summary of each line over the rows.
        EXPECT_TRUE(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY).GetValue());
        // The picture before a box hands a click on to the box; nothing
        // chosen in the edges, the remove picture button is off.
        realinput::Click(Find<TransBitmapStatic>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY_PICTURE));
        EXPECT_TRUE(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY).HasFocus());
        EXPECT_TRUE(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY).GetValue());
        EXPECT_FALSE(Find<TavBitmapButton>(sheet, ID_REPORT_WIZARD_REMOVE).IsEnabled());
        realinput::Click(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_COLUMN_SUMMARY));
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(edges, (std::vector<std::vector<std::string>>{{"Region Name"}, {"Line Name"}, {"Quantity"}}));
    ASSERT_TRUE(pWindow->Document().GetQuery() != nullptr && pWindow->Document().GetQuery()->IsXtabQuery());
    // Per region its quantity of each line (empty where it sold none) and its sum.
    const Rows sums = Plain(
        "SELECT r.region_name, pl.line_name, SUM(ol.quantity) FROM order_lines ol "
        "JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = o.customer_id "
        "JOIN regions r ON r.region_code = c.region_code JOIN products p ON p.product_id = ol.product_id "
        "JOIN product_lines pl ON pl.line_id = p.line_id GROUP BY r.region_name, pl.line_name");
    std::map<std::string, std::map<std::string, long>> byRegion;
    std::set<std::string> lines;
    for (const auto& row : sums) {
        byRegion[row[0]][row[1]] = std::stol(row[2]);
        lines.insert(row[1]);
    }
    Rows rows;
    for (const auto& [region, cells] : byRegion) {
        std::vector<std::string> row{region};
        long total = 0;
        for (const std::string& line : lines) {
            const auto found = cells.find(line);
            if (found == cells.end()) continue;
            row.push_back(std::to_string(found->second));
            total += found->second;
        }
        row.push_back(std::to_string(total));
        rows.push_back(row);
    }
    ASSERT_GT(rows.size(), 2u);
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "crosstab", rows, {});
}

// The same crosstab with the summary of each line over the rows left on,
// as the wizard offers it: below the regions the totals row, each line's
// quantity over every region and the sum of them all, on the pages before
// and after the report is saved and opened again.
TEST_F(ReportWizardWindowTest, ACrosstabWithItsColumnTotalsShowsTheTotalsRow) {
    ChildFrame* pWindow = NewReportThroughTheWizard("blank", [&](wxDialog& sheet) {
        ChooseSampleItemsThenCrosstab(sheet);
        EXPECT_EQ(ShownReportWizardPage(sheet), ReportWizardPage::Crosstab);
        EXPECT_TRUE(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY).GetValue());
        EXPECT_TRUE(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_COLUMN_SUMMARY).GetValue());
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    ASSERT_TRUE(pWindow->Document().GetQuery() != nullptr && pWindow->Document().GetQuery()->IsXtabQuery());
    const Rows sums = Plain(
        "SELECT r.region_name, pl.line_name, SUM(ol.quantity) FROM order_lines ol "
        "JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = o.customer_id "
        "JOIN regions r ON r.region_code = c.region_code JOIN products p ON p.product_id = ol.product_id "
        "JOIN product_lines pl ON pl.line_id = p.line_id GROUP BY r.region_name, pl.line_name");
    std::map<std::string, std::map<std::string, long>> byRegion;
    std::map<std::string, long> byLine;
    long all = 0;
    for (const auto& row : sums) {
        byRegion[row[0]][row[1]] = std::stol(row[2]);
        byLine[row[1]] += std::stol(row[2]);
        all += std::stol(row[2]);
    }
    Rows rows;
    for (const auto& [region, cells] : byRegion) {
        std::vector<std::string> row{region};
        long total = 0;
        for (const auto& [line, quantity] : cells) {
            row.push_back(std::to_string(quantity));
            total += quantity;
        }
        row.push_back(std::to_string(total));
        rows.push_back(row);
    }
    // The totals row, as one row of the pages.
    std::vector<std::string> totals;
    for (const auto& [line, quantity] : byLine) totals.push_back(std::to_string(quantity));
    totals.push_back(std::to_string(all));
    ASSERT_GT(rows.size(), 2u);
    m_bTotalsInOneRow = true;
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "crosstab-totals", rows, totals);
}

TEST_F(ReportWizardWindowTest, ATemplatesPlaceholdersBoundToCatalogItems) {
    std::vector<ReportWizardPage> pages;
    bool bFinishWhileUnbound = true;
    std::vector<std::string> tree;
    ChildFrame* pWindow = NewReportThroughTheWizard("placeholders", [&](wxDialog& sheet) {
        Next(sheet);
        EXPECT_TRUE(Find<wxRadioButton>(sheet, ID_REPORT_WIZARD_CROSSTAB).IsEnabled());
        Next(sheet);
        pages.push_back(ShownReportWizardPage(sheet));
        auto& placeholders = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_PLACEHOLDERS);
        // Line Name dragged onto the Line placeholder; Unit Price bound to
        // the first placeholder that takes a number; Product Name added plain.
        auto& catalog = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG);
        const wxTreeItemId line = CatalogTreeItem(catalog, "Product Lines", "Line Name");
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, line));
        DragItem(catalog, line, placeholders, TreeItemOf(placeholders, "Line"));
        bFinishWhileUnbound = Find<wxButton>(sheet, ID_REPORT_WIZARD_FINISH).IsEnabled();
        PickItem(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG, "Products", "Unit Price");
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_BIND));
        PickItem(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG, "Products", "Product Name");
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_PLACEHOLDER_ADD));
        TreeItemBook& book = placeholders.Book();
        for (TreeItem item : book.VisibleItems())
            tree.push_back(std::string(book.GetParent(item) != kNoTreeItem ? "  " : "") + book.GetItemText(item) +
                           (book.IsBold(item) ? " (bold)" : ""));
        Next(sheet);
        pages.push_back(ShownReportWizardPage(sheet));
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(pages, (std::vector<ReportWizardPage>{ReportWizardPage::Placeholders, ReportWizardPage::Filter}));
    EXPECT_FALSE(bFinishWhileUnbound);  // the amount was still unbound
    EXPECT_EQ(tree, (std::vector<std::string>{"Line", "  Line Name", "Amount", "  Unit Price", "Note", "Product Name"}));
    AtQuery* pQuery = pWindow->Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_FALSE(pQuery->HasDescribedColumns());
    // The placeholders' cells show the line and the price, then the name follows.
    const Rows rows = Plain(std::string("SELECT l.line_name, p.unit_price, p.product_name") + kProductsJoin);
    ASSERT_GT(rows.size(), 2u);
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "placeholders", rows, {});
}

TEST_F(ReportWizardWindowTest, APlaceholderThatTakesSeveralShowsEachItemBoundToIt) {
    std::vector<std::string> tree;
    ChildFrame* pWindow = NewReportThroughTheWizard("placeholders", [&](wxDialog& sheet) {
        Next(sheet);
        Next(sheet);
        auto& placeholders = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_PLACEHOLDERS);
        auto& catalog = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG);
        const wxTreeItemId line = CatalogTreeItem(catalog, "Product Lines", "Line Name");
        EXPECT_TRUE(realinput::ClickTreeItem(catalog, line));
        DragItem(catalog, line, placeholders, TreeItemOf(placeholders, "Line"));
        // Both numbers go to the amount, the one placeholder that takes
        // them; the name to the note, the line being taken.
        for (const char* lpszItem : {"Unit Price", "Product Id", "Product Name"}) {
            PickItem(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG, "Products", lpszItem);
            realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_BIND));
        }
        TreeItemBook& book = placeholders.Book();
        for (TreeItem item : book.VisibleItems())
            tree.push_back(std::string(book.GetParent(item) != kNoTreeItem ? "  " : "") + book.GetItemText(item));
        Next(sheet);
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(tree, (std::vector<std::string>{"Line", "  Line Name", "Amount", "  Unit Price", "  Product Id", "Note",
                                              "  Product Name"}));
    AtQuery* pQuery = pWindow->Document().GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_FALSE(pQuery->HasDescribedColumns());
    // The amount's cell became one cell per number, in the order bound,
    // before the note's.
    auto* pList = dynamic_cast<AtListFr*>(pWindow->Document().GetReport()->GetDataFrame());
    ASSERT_NE(pList, nullptr);
    std::vector<std::string> shown;
    for (int c = 0; c < pList->GetColumnCount(); ++c) {
        QMedList columns;
        pList->GetColumnAt(c)->GetBody()->CollectColumnMediators(columns, FALSE, 0);
        shown.push_back(columns.IsEmpty() ? std::string() : std::string(columns.MediatorAt(columns.GetHeadPosition())->GetName().GetString()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Line Name", "Unit Price", "Product Id", "Product Name"}));
    // Four cells are wider than the page: the name goes to the next panel
    // across, and the first panel holds the line and both numbers.
    const Rows rows = Plain(std::string("SELECT l.line_name, p.unit_price, p.product_id") + kProductsJoin);
    ASSERT_GT(rows.size(), 2u);
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "several", rows, {});
}

// The placeholder page's tree as the user sees it: each placeholder with its
// picture, a required one in bold while nothing is bound to it, the tip of a
// label under the pointer saying what the placeholder takes, an item bound
// in showing beneath its opened placeholder; a placeholder the user closed
// stays closed when another item is bound elsewhere.
TEST_F(ReportWizardWindowTest, ThePlaceholderTreeShowsPicturesTipsAndKeepsWhatTheUserClosed) {
    std::vector<std::string> bound, afterClosing;
    std::string amountTip;
    NewReportThroughTheWizard("placeholders", [&](wxDialog& sheet) {
        Next(sheet);
        Next(sheet);
        auto& placeholders = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_PLACEHOLDERS);
        TreeItemBook& book = placeholders.Book();
        auto lines = [&] {
            std::vector<std::string> shown;
            for (TreeItem item : book.VisibleItems())
                shown.push_back(std::string(book.GetParent(item) != kNoTreeItem ? "  " : "") + book.GetItemText(item) +
                                (book.IsBold(item) ? " (bold)" : "") + " #" + std::to_string(book.GetImage(item)));
            return shown;
        };
        // The price goes to the first placeholder that takes a number.
        PickItem(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG, "Products", "Unit Price");
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_BIND));
        bound = lines();
        wxRect label;
        if (placeholders.GetBoundingRect(TreeItemOf(placeholders, "Amount"), label, true)) {
            realinput::MoveTo(placeholders, label.GetPosition() + wxPoint(4, label.GetHeight() / 2));
            realinput::Pump([&] { return !placeholders.GetToolTipText().empty(); }, 1000);
            amountTip = placeholders.GetToolTipText().utf8_string();
        }
        // The amount closed by a click on it and the Left key; then the
        // line takes an item.
        EXPECT_TRUE(realinput::ClickTreeItem(placeholders, TreeItemOf(placeholders, "Amount")));
        realinput::Key(WXK_LEFT);
        PickItem(sheet, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG, "Product Lines", "Line Name");
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_BIND));
        afterClosing = lines();
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    });
    EXPECT_EQ(bound, (std::vector<std::string>{"Line (bold) #10", "Amount #10", "  Unit Price #6", "Note #10"}));
    EXPECT_EQ(amountTip, std::string(ZelGetString(IDS_QTREE_TIP_REQUIRED)) + " for several number columns");
    EXPECT_EQ(afterClosing, (std::vector<std::string>{"Line #10", "  Line Name #6", "Amount #10", "Note #10"}));
}

// The three edge trees of the crosstab page as the user sees them: each
// item's text, one bound to a placeholder indented beneath it.
std::vector<std::vector<std::string>> EdgeTexts(wxWindow& sheet) {
    std::vector<std::vector<std::string>> edges;
    for (int nTree : {ID_REPORT_WIZARD_ROWS, ID_REPORT_WIZARD_COLUMNS, ID_REPORT_WIZARD_CELLS}) {
        auto& tree = Find<ZelTreeWindow>(sheet, nTree);
        std::vector<std::string> texts;
        for (TreeItem item : tree.Book().VisibleItems())
            texts.push_back(std::string(tree.Book().GetParent(item) != kNoTreeItem ? "  " : "") +
                            tree.Book().GetItemText(item));
        edges.push_back(texts);
    }
    return edges;
}

// The names of a crosstab's row items and column items.
std::vector<std::vector<std::string>> CrosstabEdgeNames(CZelDoc& document) {
    std::vector<std::vector<std::string>> names;
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(document.GetQuery());
    if (pCrosstab == nullptr) return names;
    for (CObList* pList : {&pCrosstab->GetRowItems(), &pCrosstab->GetColumnItems()}) {
        std::vector<std::string> edge;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
            edge.push_back(static_cast<AtQCol*>(pList->GetNext(pos))->GetName().GetString());
        names.push_back(edge);
    }
    return names;
}

// The catalog item picked on the crosstab page and put on an edge by its
// add button.
void AddToEdge(wxWindow& sheet, const std::string& folder, const std::string& item, int nButton) {
    PickItem(sheet, ID_REPORT_WIZARD_CROSSTAB_CATALOG, folder, item);
    realinput::Click(Find<wxWindow>(sheet, nButton));
}

// The first two steps to the crosstab page: the title, then the kind.
void ToTheCrosstabPage(wxWindow& sheet) {
    Next(sheet);
    realinput::Click(Find<wxRadioButton>(sheet, ID_REPORT_WIZARD_CROSSTAB));
    Next(sheet);
    EXPECT_EQ(ShownReportWizardPage(sheet), ReportWizardPage::Crosstab);
}

// Within the rows' tree the product name dragged onto the line moves
// before it: the crosstab's rows are the product, then its line.
TEST_F(ReportWizardWindowTest, AColumnDraggedWithinAnEdgeMovesBeforeTheOneDroppedOn) {
    std::vector<std::vector<std::string>> before, after;
    ChildFrame* pWindow = NewReportThroughTheWizard("blank", [&](wxDialog& sheet) {
        ToTheCrosstabPage(sheet);
        AddToEdge(sheet, "Product Lines", "Line Name", ID_REPORT_WIZARD_ADD_ROWS);
        AddToEdge(sheet, "Products", "Product Name", ID_REPORT_WIZARD_ADD_ROWS);
        AddToEdge(sheet, "Regions", "Region Name", ID_REPORT_WIZARD_ADD_COLUMNS);
        AddToEdge(sheet, "Order Lines", "Quantity", ID_REPORT_WIZARD_ADD_CELLS);
        before = EdgeTexts(sheet);
        auto& rows = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_ROWS);
        DragItem(rows, TreeItemOf(rows, "Product Name"), rows, TreeItemOf(rows, "Line Name"));
        after = EdgeTexts(sheet);
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    EXPECT_EQ(before, (std::vector<std::vector<std::string>>{{"Line Name", "Product Name"}, {"Region Name"}, {"Quantity"}}));
    EXPECT_EQ(after, (std::vector<std::vector<std::string>>{{"Product Name", "Line Name"}, {"Region Name"}, {"Quantity"}}));
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(CrosstabEdgeNames(pWindow->Document()),
              (std::vector<std::vector<std::string>>{{"Product Name", "Line Name"}, {"Region Name"}}));
}

// The proposed edges swapped by two drags: the region from the rows onto
// the line on the columns (before it), then the line from the columns into
// the empty rows' tree. The crosstab has a row per line and a column per
// region.
TEST_F(ReportWizardWindowTest, AColumnDraggedToAnotherEdgeMovesThere) {
    std::vector<std::vector<std::string>> between, swapped;
    ChildFrame* pWindow = NewReportThroughTheWizard("blank", [&](wxDialog& sheet) {
        ChooseSampleItemsThenCrosstab(sheet);
        auto& rows = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_ROWS);
        auto& columns = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_COLUMNS);
        DragItem(rows, TreeItemOf(rows, "Region Name"), columns, TreeItemOf(columns, "Line Name"));
        between = EdgeTexts(sheet);
        // An incomplete crosstab cannot be finished.
        EXPECT_FALSE(Find<wxButton>(sheet, ID_REPORT_WIZARD_FINISH).IsEnabled());
        DragItem(columns, TreeItemOf(columns, "Line Name"), rows, wxTreeItemId());
        swapped = EdgeTexts(sheet);
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    EXPECT_EQ(between, (std::vector<std::vector<std::string>>{{}, {"Region Name", "Line Name"}, {"Quantity"}}));
    EXPECT_EQ(swapped, (std::vector<std::vector<std::string>>{{"Line Name"}, {"Region Name"}, {"Quantity"}}));
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(CrosstabEdgeNames(pWindow->Document()),
              (std::vector<std::vector<std::string>>{{"Line Name"}, {"Region Name"}}));
}

// The placeholders template made into a crosstab: its line placeholder
// proposed for the rows, the amount for the cells and the optional note for
// the columns. The line name dragged onto the line, the region name onto
// the note and the quantity added to the cells (binding the amount): the
// crosstab shows per line the quantity of each region and the line's
// total, on the pages before and after the report is saved and opened again.
TEST_F(ReportWizardWindowTest, ATemplatesPlaceholdersMadeIntoACrosstab) {
    std::vector<std::vector<std::string>> proposed, bound;
    bool bFinishWhileUnbound = true;
    ChildFrame* pWindow = NewReportThroughTheWizard("placeholders", [&](wxDialog& sheet) {
        ToTheCrosstabPage(sheet);
        proposed = EdgeTexts(sheet);
        auto& catalog = Find<ValueSourceTreeWindow>(sheet, ID_REPORT_WIZARD_CROSSTAB_CATALOG);
        auto& rows = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_ROWS);
        auto& columns = Find<ZelTreeWindow>(sheet, ID_REPORT_WIZARD_COLUMNS);
        // Each item picked, then (past the time of a double click) dragged.
        const auto dragOnto = [&](const char* lpszFolder, const char* lpszItem, ZelTreeWindow& onto,
                                  const char* lpszPlaceholder) {
            const wxTreeItemId item = CatalogTreeItem(catalog, lpszFolder, lpszItem);
            EXPECT_TRUE(realinput::ClickTreeItem(catalog, item));
            realinput::Pump([] { return false; }, 800);
            DragItem(catalog, item, onto, TreeItemOf(onto, lpszPlaceholder));
        };
        dragOnto("Product Lines", "Line Name", rows, "Line");
        dragOnto("Regions", "Region Name", columns, "Note");
        bFinishWhileUnbound = Find<wxButton>(sheet, ID_REPORT_WIZARD_FINISH).IsEnabled();
        AddToEdge(sheet, "Order Lines", "Quantity", ID_REPORT_WIZARD_ADD_CELLS);
        bound = EdgeTexts(sheet);
        realinput::Click(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_COLUMN_SUMMARY));
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    EXPECT_EQ(proposed, (std::vector<std::vector<std::string>>{{"Line"}, {"Note"}, {"Amount"}}));
    EXPECT_FALSE(bFinishWhileUnbound);  // the amount was still unbound
    EXPECT_EQ(bound, (std::vector<std::vector<std::string>>{
                         {"Line", "  Line Name"}, {"Note", "  Region Name"}, {"Amount", "  Quantity"}}));
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    ASSERT_TRUE(pWindow->Document().GetQuery() != nullptr && pWindow->Document().GetQuery()->IsXtabQuery());
    EXPECT_EQ(CrosstabEdgeNames(pWindow->Document()),
              (std::vector<std::vector<std::string>>{{"Line Name"}, {"Region Name"}}));
    const Rows sums = Plain(
        "SELECT pl.line_name, r.region_name, SUM(ol.quantity) FROM order_lines ol "
        "JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = o.customer_id "
        "JOIN regions r ON r.region_code = c.region_code JOIN products p ON p.product_id = ol.product_id "
        "JOIN product_lines pl ON pl.line_id = p.line_id GROUP BY pl.line_name, r.region_name");
    std::map<std::string, std::map<std::string, long>> byLine;
    std::set<std::string> regions;
    for (const auto& row : sums) {
        byLine[row[0]][row[1]] = std::stol(row[2]);
        regions.insert(row[1]);
    }
    ASSERT_GT(regions.size(), 2u);
    // The template's cells are wide: the pages show each line with the
    // first two regions, the other regions and the totals on the panel
    // across.
    const std::set<std::string> firstPanel{*regions.begin(), *std::next(regions.begin())};
    Rows rows;
    std::vector<std::string> totals;
    for (const auto& [line, cells] : byLine) {
        std::vector<std::string> row{line};
        long total = 0;
        for (const auto& [region, quantity] : cells) {
            if (firstPanel.count(region) != 0) row.push_back(std::to_string(quantity));
            total += quantity;
        }
        rows.push_back(row);
        totals.push_back(std::to_string(total));
    }
    ASSERT_GT(rows.size(), 2u);
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "placeholder-crosstab", rows, totals);
}

// A template whose crosstab was never run: the new report's window runs it
// for its first page while the wizard is offered; the wizard waits for that
// run, and cancelled at once its report's window goes (the run is not left
// reading the closed report's query).
TEST_F(ReportWizardWindowTest, ANeverRunCrosstabTemplateCancelledAtOnceClosesItsReport) {
    const size_t nWindowsBefore = P().windows.Reports().Windows().size();
    bool bShownAfterTheRun = false;
    ChildFrame* pWindow = NewReportThroughTheWizard("unrun-crosstab", [&](wxDialog& sheet) {
        const auto& windows = P().windows.Reports().Windows();
        bShownAfterTheRun = !windows.empty() && !windows.back()->View().IsUpdating();
        realinput::Click(Find<wxWindow>(sheet, wxID_CANCEL));
    });
    EXPECT_EQ(pWindow, nullptr);
    EXPECT_TRUE(bShownAfterTheRun);
    EXPECT_TRUE(realinput::Pump([&] { return P().windows.Reports().Windows().size() == nWindowsBefore; }, 30000));
}

// A template whose query is a crosstab starts the wizard on its crosstab,
// the edges its rows, columns and cells; finished from them, the report is
// that crosstab made anew: per region the quantity of each line and the
// region's total, before and after the report is saved and opened again.
TEST_F(ReportWizardWindowTest, ACrosstabsOwnEdgesStartTheCrosstabPage) {
    std::vector<std::vector<std::string>> start;
    ReportWizardPage kindPage = ReportWizardPage::Title;
    bool bCrosstabChosen = false;
    ChildFrame* pWindow = NewReportThroughTheWizard("crosstab", [&](wxDialog& sheet) {
        Next(sheet);
        bCrosstabChosen = Find<wxRadioButton>(sheet, ID_REPORT_WIZARD_CROSSTAB).GetValue();
        Next(sheet);
        kindPage = ShownReportWizardPage(sheet);
        start = EdgeTexts(sheet);
        // Every cell has both summaries: both boxes start checked.
        EXPECT_EQ(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY).Get3StateValue(), wxCHK_CHECKED);
        EXPECT_EQ(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_COLUMN_SUMMARY).Get3StateValue(), wxCHK_CHECKED);
        realinput::Click(Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_COLUMN_SUMMARY));
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    EXPECT_TRUE(bCrosstabChosen);
    EXPECT_EQ(kindPage, ReportWizardPage::Crosstab);
    EXPECT_EQ(start, (std::vector<std::vector<std::string>>{{"Region Name"}, {"Line Name"}, {"Quantity"}}));
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    EXPECT_EQ(CrosstabEdgeNames(pWindow->Document()),
              (std::vector<std::vector<std::string>>{{"Region Name"}, {"Line Name"}}));
    const Rows sums = Plain(
        "SELECT r.region_name, pl.line_name, SUM(ol.quantity) FROM order_lines ol "
        "JOIN orders o ON o.order_id = ol.order_id JOIN customers c ON c.customer_id = o.customer_id "
        "JOIN regions r ON r.region_code = c.region_code JOIN products p ON p.product_id = ol.product_id "
        "JOIN product_lines pl ON pl.line_id = p.line_id GROUP BY r.region_name, pl.line_name");
    std::map<std::string, std::map<std::string, long>> byRegion;
    for (const auto& row : sums) byRegion[row[0]][row[1]] = std::stol(row[2]);
    Rows rows;
    for (const auto& [region, cells] : byRegion) {
        std::vector<std::string> row{region};
        long total = 0;
        for (const auto& [line, quantity] : cells) {
            row.push_back(std::to_string(quantity));
            total += quantity;
        }
        row.push_back(std::to_string(total));
        rows.push_back(row);
    }
    ASSERT_GT(rows.size(), 2u);
    ExpectPublishedBeforeAndAfterReopening(*pWindow, "crosstab-template", rows, {});
}

// A crosstab whose cells differ in their totals across the column edge
// starts that box undecided, the other (every cell summed over the rows)
// checked; the other columns of its inner query are cells too. A click
// clears the undecided box: the crosstab made anew has no total across the
// lines, and keeps the sums over the regions.
TEST_F(ReportWizardWindowTest, ACrosstabsMixedSummariesStartUndecidedAndAClickClearsThem) {
    wxCheckBoxState rowsAtStart = wxCHK_CHECKED, columnsAtStart = wxCHK_UNCHECKED, rowsClicked = wxCHK_CHECKED;
    std::vector<std::vector<std::string>> start;
    ChildFrame* pWindow = NewReportThroughTheWizard("mixed-crosstab", [&](wxDialog& sheet) {
        Next(sheet);
        Next(sheet);
        start = EdgeTexts(sheet);
        auto& rowSummary = Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_ROW_SUMMARY);
        rowsAtStart = rowSummary.Get3StateValue();
        columnsAtStart = Find<wxCheckBox>(sheet, ID_REPORT_WIZARD_COLUMN_SUMMARY).Get3StateValue();
        realinput::Click(rowSummary);
        realinput::Pump([&] { return rowSummary.Get3StateValue() != wxCHK_UNDETERMINED; }, 5000);
        rowsClicked = rowSummary.Get3StateValue();
        realinput::Click(Find<wxWindow>(sheet, ID_REPORT_WIZARD_FINISH));
    });
    EXPECT_EQ(rowsAtStart, wxCHK_UNDETERMINED);
    EXPECT_EQ(columnsAtStart, wxCHK_CHECKED);
    EXPECT_EQ(rowsClicked, wxCHK_UNCHECKED);
    EXPECT_EQ(start, (std::vector<std::vector<std::string>>{{"Region Name"}, {"Line Name"}, {"Quantity", "Unit Price"}}));
    ASSERT_NE(pWindow, nullptr) << ::testing::PrintToString(P().runner.messages);
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pWindow->Document().GetQuery());
    ASSERT_NE(pCrosstab, nullptr);
    ASSERT_EQ(pCrosstab->GetCellSpecs().GetCount(), 2);
    for (POSITION pos = pCrosstab->GetCellSpecs().GetHeadPosition(); pos != nullptr;) {
        const auto* pSpec = static_cast<const DetailSpec*>(pCrosstab->GetCellSpecs().GetNext(pos));
        SCOPED_TRACE(pSpec->GetColumn()->GetName().GetString());
        EXPECT_FALSE(pSpec->GetColumnOverall());
        EXPECT_TRUE(pSpec->GetRowOverall());
    }
    WizardSummaryStates states;
    ASSERT_TRUE(CrosstabSummaryStates(*pCrosstab, 1, 1, states));
    EXPECT_EQ(states.row, WizardSummaryState::Unchecked);
    EXPECT_EQ(states.column, WizardSummaryState::Checked);
}

}  // namespace
