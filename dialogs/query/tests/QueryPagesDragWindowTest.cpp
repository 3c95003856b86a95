// Drags on the query dialog's pages by real input on the virtual X server.
// On the Data page a drag reorders the columns, a drag with Ctrl held
// copies one, a catalog item dropped on a column lands before it, a double
// click marks a column (shown in bold), F2 asks the annotation service
// about the chosen column. On the Sort page a drag puts a sorted column
// before another. After OK the query's rows are the plain statement's.
#include <wx/dialog.h>
#include <wx/notebook.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

#include "AtQCol.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "QueryDialogsTestSupport.h"
#include "catalog/report/AnnotationServer.h"
#include "dialogs/catalog/tests/ShownRunner.h"
#include "dialogs/query/QueryDialog.h"

using namespace querydlg;
using querydlgtest::CatalogItem;
using querydlgtest::Control;
using querydlgtest::ItemLabelled;
using querydlgtest::TreeLabels;

namespace {

// What the test annotation service last received ("path|text").
struct AnnotationProbe {
    explicit AnnotationProbe(const char* lpszPath) : m_handle(dlopen(lpszPath, RTLD_NOW)) {}
    ~AnnotationProbe() {
        if (m_handle != nullptr) dlclose(m_handle);
    }
    AnnotationProbe(const AnnotationProbe&) = delete;
    AnnotationProbe& operator=(const AnnotationProbe&) = delete;
    std::string Last() const {
        auto pfn = reinterpret_cast<const char* (*)()>(dlsym(m_handle, "AnnotationTestLastRequest"));
        return pfn != nullptr ? pfn() : "?";
    }
    void* m_handle;
};

// The Sort page's row that starts with the column's name.
wxTreeItemId RowStartingWith(const wxTreeCtrl& tree, const wxString& name) {
    for (const wxTreeItemId& item : realinput::TreeRows(tree))
        if (tree.GetItemText(item).StartsWith(name + "\t")) return item;
    ADD_FAILURE() << "no row " << name;
    return wxTreeItemId();
}

// The run's rows and statement go while the engine is still there (the
// fixture's query outlives the test's engine).
void EndRun(AtQuery& query) {
    query.ClearResult();
    query.CloseResult();
    query.ReleaseRunResource();
}

std::vector<std::string> ColumnNames(AtQuery& query) {
    std::vector<std::string> names;
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        names.emplace_back(static_cast<AtQCol*>(columns.GetNext(pos))->GetName().GetString());
    return names;
}

class QueryPagesDragWindow : public querydlgtest::CustomersQueryWindowTest {
protected:
    void TearDown() override {
        ResetAnnotationServer();
        CustomersQueryWindowTest::TearDown();
    }
};

TEST_P(QueryPagesDragWindow, ColumnsAreMovedCopiedDroppedMarkedAndAnnotatedByRealInput) {
#ifndef ZEL_ANNOTATION_CUSTOM_PLUGIN
    GTEST_SKIP() << "built without the catalog's test annotation service";
#else
    m_catalog.RefreshPermissionCache();
    ResetAnnotationServer(ZEL_ANNOTATION_CUSTOM_PLUGIN);
    AnnotationProbe probe(ZEL_ANNOTATION_CUSTOM_PLUGIN);
    using Names = std::vector<std::string>;
    Names afterMove, afterCopy, afterDrop;
    bool bCityBold = false, bRegionBold = false, bCompanyBold = true;
    std::string annotation;
    ShownRunner shown;
    shown.scripts["query-dialog"] = [&](wxDialog& dialog) {
        auto& columns = Control<ZelTreeWindow>(dialog, kDataListId);
        auto& items = Control<CatalogItemTree>(dialog, kDataItemTreeId);
        // The city dragged onto the company name: before it.
        EXPECT_TRUE(realinput::DragTreeItem(columns, ItemLabelled(columns, "City"), columns,
                                            ItemLabelled(columns, "Company Name")));
        afterMove = TreeLabels(columns);
        // The credit limit dragged below the columns with Ctrl held: a copy
        // at the end (a press soon after a release would be a double click).
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(columns, ItemLabelled(columns, "Credit Limit"), columns, wxTreeItemId(),
                                            true));
        afterCopy = TreeLabels(columns);
        // A catalog item dropped on the company name: before it.
        realinput::Pump([] { return false; }, 700);
        const TreeItem region = CatalogItem(items, "Regions", "Region Name");
        EXPECT_TRUE(realinput::DragTreeItem(items, items.WxItem(region), columns,
                                            ItemLabelled(columns, "Company Name")));
        afterDrop = TreeLabels(columns);
        // A double click marks the city.
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::ClickTreeItem(columns, ItemLabelled(columns, "City"), true));
        realinput::Pump([] { return false; }, 300);
        TreeItemBook& book = columns.Book();
        bCityBold = book.IsBold(columns.BookItem(ItemLabelled(columns, "City")));
        bRegionBold = book.IsBold(columns.BookItem(ItemLabelled(columns, "Region Name")));
        bCompanyBold = book.IsBold(columns.BookItem(ItemLabelled(columns, "Company Name")));
        // F2 on the company name.
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::ClickTreeItem(columns, ItemLabelled(columns, "Company Name")));
        realinput::Key(WXK_F2);
        realinput::Pump([] { return false; }, 200);
        annotation = probe.Last();
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    std::unique_ptr<AtQuery> pCopy;
    const QueryEditModel::Applied applied = EditListQuery(
        nullptr, shown, m_query, QueryPage::Data,
        [&](QueryEditModel& model, QueryEditModel::Applied) { pCopy = model.TakeWorkingCopy(); },
        m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING));
    EXPECT_EQ(afterMove, (Names{"City", "Company Name", "Credit Limit"}));
    EXPECT_EQ(afterCopy, (Names{"City", "Company Name", "Credit Limit", "Copy of Credit Limit"}));
    EXPECT_EQ(afterDrop, (Names{"City", "Region Name", "Company Name", "Credit Limit", "Copy of Credit Limit"}));
    EXPECT_TRUE(bCityBold);
    EXPECT_TRUE(bRegionBold);
    EXPECT_FALSE(bCompanyBold);
    EXPECT_EQ(annotation.substr(0, annotation.find('|')), "Company Name");
    ASSERT_NE(applied, QueryEditModel::Applied::Nothing);
    AtQuery& query = pCopy ? *pCopy : static_cast<AtQuery&>(m_query);
    EXPECT_EQ(ColumnNames(query), afterDrop);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(sqlq::SameRows(AllRows(query),
                               m_oracle.Rows("SELECT c.city, r.region_name, c.company_name, c.credit_limit, "
                                             "c.credit_limit FROM customers c JOIN regions r "
                                             "ON c.region_code = r.region_code")));
    EndRun(query);
#endif
}

// The Sort page: a drag puts a sorted column before another; an unsorted
// column does not move; OK sends the new order.
TEST_P(QueryPagesDragWindow, ASortedColumnDraggedOntoAnotherIsSortedBeforeIt) {
    using Labels = std::vector<wxString>;
    Labels afterSort, afterDrag, afterRefused;
    ShownRunner shown;
    shown.scripts["query-dialog"] = [&](wxDialog& dialog) {
        auto& book = Control<wxNotebook>(dialog, kQueryNotebookId);
        EXPECT_TRUE(realinput::ClickTab(book, static_cast<int>(QueryPage::Sort)));
        auto& sorts = Control<ZelTreeWindow>(dialog, kSortListId);
        for (const char* lpszColumn : {"Company Name", "City"}) {
            realinput::Pump([] { return false; }, 700);
            EXPECT_TRUE(realinput::ClickTreeItem(sorts, RowStartingWith(sorts, lpszColumn))) << lpszColumn;
            realinput::Click(*dialog.FindWindow(kSortAscendingId));
        }
        afterSort = realinput::TreeRowLabels(sorts);
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(sorts, RowStartingWith(sorts, "City"), sorts,
                                            RowStartingWith(sorts, "Company Name")));
        afterDrag = realinput::TreeRowLabels(sorts);
        realinput::Pump([] { return false; }, 700);
        EXPECT_TRUE(realinput::DragTreeItem(sorts, RowStartingWith(sorts, "Credit Limit"), sorts,
                                            RowStartingWith(sorts, "City")));
        afterRefused = realinput::TreeRowLabels(sorts);
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    std::unique_ptr<AtQuery> pCopy;
    const QueryEditModel::Applied applied = EditListQuery(
        nullptr, shown, m_query, QueryPage::Data,
        [&](QueryEditModel& model, QueryEditModel::Applied) { pCopy = model.TakeWorkingCopy(); });
    const wxString ascending = "\t" + wxString::FromUTF8(ZelGetString(IDS_QUERY_SORT_ASCENDING));
    const wxString none = "\t" + wxString::FromUTF8(ZelGetString(IDS_QUERY_SORT_NONE));
    EXPECT_EQ(afterSort, (Labels{"Company Name" + ascending, "City" + ascending, "Credit Limit" + none}));
    EXPECT_EQ(afterDrag, (Labels{"City" + ascending, "Company Name" + ascending, "Credit Limit" + none}));
    EXPECT_EQ(afterRefused, afterDrag);
    ASSERT_NE(applied, QueryEditModel::Applied::Nothing);
    AtQuery& query = pCopy ? *pCopy : static_cast<AtQuery&>(m_query);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(sqlq::SameRows(AllRows(query), m_oracle.Rows("SELECT company_name, credit_limit, city FROM customers "
                                                             "ORDER BY city, company_name")));
    EndRun(query);
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryPagesDragWindow, ::testing::Values("SQLite", "PostgreSQL"));

}  // namespace
