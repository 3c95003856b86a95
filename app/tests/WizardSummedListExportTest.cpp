// A list the report wizard's road made with its numbers summed (the sums
// shown in the footers only), exported as delimited text through the
// program's filter: each sum column carries on every row the sum that the
// report shows for the row's group (the list's for the report's sum), never
// a running value that the report shows nowhere.
#include "SampleCatalogReportTest.h"

#include "NewReportSetup.h"
#include "dialogs/report/model/WizardReport.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PlainLayoutServices.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace apptest {
namespace {

using Table = std::vector<std::vector<std::string>>;

// What the wizard's windows hand on at Finish: the report built from the
// choices, as the program's set-up does it.
class SummedListSetupUi : public INewReportSetupUi {
public:
    explicit SummedListSetupUi(WizardReportChoices choices) : m_choices(std::move(choices)) {}
    int RunReportWizard(CZelDoc& document, ReportWizardResult&) override {
        std::vector<AtQCol*> added;
        if (!BuildWizardReport(*document.GetReport(), m_choices, added, why)) return IDCANCEL;
        return REPORT_WIZARD_FINISH;
    }
    int RunQueryDialog(CZelDoc&) override { return IDCANCEL; }
    void Message(UINT, UINT) override {}
    void PostFileClose() override {}
    bool HasSelection() override { return false; }
    void ApplySumToSelection() override {}
    void ClearSelection() override {}
    void ClearUndo() override {}
    void UpdateViews(int) override {}
    std::string why;

private:
    WizardReportChoices m_choices;
};

// A number of the export ("12919.37", "" for none) in hundredths.
long long Cents(const std::string& text) {
    return text.empty() ? 0 : std::llround(std::strtod(text.c_str(), nullptr) * 100);
}

class WizardSummedListExport : public SampleCatalogReportTest {
protected:
    AtExpr* Item(const char* lpszFolder, const char* lpszItem) {
        AtExpr* pItem = FindSampleItem(m_session->Catalog(), lpszFolder, lpszItem);
        EXPECT_NE(pItem, nullptr) << lpszFolder << " / " << lpszItem;
        return pItem;
    }
    // A new report as the default template gives it (a list across its
    // body is its data frame), set up by the wizard.
    std::unique_ptr<CZelDoc> NewWizardList(const WizardReportChoices& choices) {
        auto pDoc = std::make_unique<CZelDoc>();
        int nScreen = 1;
        pDoc->LoadReportFromTemplate("", nScreen);
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        auto* pReport = dynamic_cast<AtRepFr*>(pDoc->GetReport());
        if (pReport == nullptr) {
            ADD_FAILURE() << "a new document has its report";
            return pDoc;
        }
        pReport->SetPageSize(SIZE{2159, 2794});
        auto* pList = new AtListFr(SIZE{1500, 1000});
        pList->SetHorizontalMode(SIZE_MODE_PARENT);
        pList->SetVerticalMode(SIZE_MODE_PARENT);
        pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        pReport->SetDataFrame(pList);
        SummedListSetupUi ui(choices);
        RunNewReportSetup(*pDoc, false, true, ui);
        EXPECT_TRUE(ui.why.empty()) << ui.why;
        return pDoc;
    }
    // The report run as its window runs it, then exported with the
    // delimited-text filter: the heading row and the rows of cells.
    Table ExportedRows(CZelDoc& doc, const std::string& name) {
        EXPECT_EQ(doc.GetQueryFrame()->EnsureQueryData(), 1);
        const std::string path = Folder() + "/" + name + ".csv";
        m_docUi.saveAsAnswers.push_back({TRUE, path.c_str(), REPORT_SAVE_EXPORT_FILTER, FALSE, "Plaintab.flt"});
        EXPECT_TRUE(doc.DoSaveAs(nullptr, m_context)) << ::testing::PrintToString(m_docUi.messages);
        Table rows;
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> cells;
            std::string cell;
            bool bQuoted = false;
            for (char c : line) {
                if (c == '"') {
                    bQuoted = !bQuoted;
                } else if (c == ',' && !bQuoted) {
                    cells.push_back(cell);
                    cell.clear();
                } else {
                    cell += c;
                }
            }
            cells.push_back(cell);
            rows.push_back(cells);
        }
        return rows;
    }
    static size_t ColumnOf(const Table& rows, const std::string& heading) {
        for (size_t i = 0; !rows.empty() && i < rows[0].size(); ++i)
            if (rows[0][i] == heading) return i;
        ADD_FAILURE() << "no column " << heading << " in " << ::testing::PrintToString(rows.empty() ? std::vector<std::string>() : rows[0]);
        return 0;
    }

    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
};

TEST_F(WizardSummedListExport, EverySumColumnCarriesTheSumOfItsGroupOnEveryRow) {
    struct Case {
        const char* lpszName;
        bool bByRegion;
    };
    for (const Case& c : {Case{"customers", false}, Case{"customers-by-region", true}}) {
        SCOPED_TRACE(c.lpszName);
        WizardReportChoices choices;
        choices.items = {Item("Customers", "Company Name"), Item("Customers", "Credit Limit")};
        if (c.bByRegion) {
            choices.items.insert(choices.items.begin(), Item("Regions", "Region Name"));
            choices.grouped = {0};
        }
        choices.bSumNumbers = true;
        std::unique_ptr<CZelDoc> pDoc = NewWizardList(choices);
        const Table rows = ExportedRows(*pDoc, c.lpszName);
        ASSERT_GT(rows.size(), 3u);
        const size_t nLimit = ColumnOf(rows, "Credit Limit");
        const size_t nTotal = ColumnOf(rows, "Sum of Credit Limit");
        // The sums the rows add up to: the list's, and each region's.
        long long nAll = 0;
        std::map<std::string, long long> byRegion;
        for (size_t r = 1; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), rows[0].size()) << r;
            nAll += Cents(rows[r][nLimit]);
            if (c.bByRegion) byRegion[rows[r][0]] += Cents(rows[r][nLimit]);
        }
        ASSERT_GT(nAll, 0);
        const size_t nRegionTotal = c.bByRegion ? ColumnOf(rows, "Sum of Credit Limit by Region Name") : 0;
        for (size_t r = 1; r < rows.size(); ++r) {
            EXPECT_EQ(Cents(rows[r][nTotal]), nAll) << "row " << r << ": " << rows[r][nTotal];
            if (c.bByRegion) {
                EXPECT_EQ(Cents(rows[r][nRegionTotal]), byRegion[rows[r][0]]) << "row " << r << ": " << rows[r][nRegionTotal];
            }
        }
        pDoc->OnCloseDocument();
    }
}

}  // namespace
}  // namespace apptest
