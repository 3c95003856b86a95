// A client builds on the sample report's query through the report
// document: its query items and their rebinding, the selected frames, the
// query column members, the filters and the SQL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "AutoBatch.h"
#include "AutoExpression.h"
#include "AutoReport.h"
#include "PrefAccessors.h"
#include "SampleReport.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "layout/model/AtColTitles.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "query/AtPowerQuery.h"
#include "query/AtQCol.h"
#include "query/snapshot/AtBaseSnapShotTable.h"

namespace {

// Every test plays the client: it calls through the IDispatch wrapper that Report() returns, then
// checks the effect on the document and query objects behind it. SetUp opens a newly written
// sample report for each test, so a test may change the query or layout freely without disturbing
// the next one.
class AutoReportQueryTest : public zeltest::AutoClientBase {
protected:
    // The order counts: the base class supplies m_pApp, m_session, m_folder and m_catalogPath, the
    // report file is written from that catalog, and the catalog is opened before the report.
    // Opening goes through the same calls a client makes.
    void SetUp() override {
        AutoClientBase::SetUp();
        // An ASSERT in a called function leaves only that function, so its failure has to be
        // looked up here. Without this return the steps below would go on with a client that was
        // not set up.
        if (HasFatalFailure()) return;
        const std::string reportPath = m_folder.Path() + "/revenue.zmr";
        m_reportPath = reportPath;
        zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
        if (HasFatalFailure()) return;
        const VARIANT none = VARIANT::Bstr("");
        ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog",
                                       {VARIANT::Bstr(m_catalogPath.c_str()), none, none, none, none, VARIANT::Bool(TRUE)})
                        .GetBool());
        // From here on no one can be asked anything. The tests of cancelled filters and of the
        // unanswered prompt rely on this, and the report's own prompt therefore gets its answer,
        // "2021", as an argument of OpenReport.
        m_session->SetInteractive(false);
        m_report = DispatchCallMethod(m_pApp, "OpenReport", {VARIANT::Bstr(reportPath.c_str()), VARIANT::Bstr("2021")});
        ASSERT_NE(m_report.GetDispatch(), nullptr);
        // Behind the client's wrapper stands the C++ document. The tests change things through the
        // wrapper and read results from this object, so a wrong answer from an automation member
        // cannot hide itself.
        m_pDocument = dynamic_cast<AutoReportDocument*>(CDispatchTarget::FromIDispatch(m_report.GetDispatch()))->GetDocument();
        ASSERT_NE(m_pDocument, nullptr);
        // The fixture needs the AtPowerQuery type; a query of another class gives null from the
        // cast and stops the test at the next line.
        m_pQuery = dynamic_cast<AtPowerQuery*>(m_pDocument->GetQuery());
        ASSERT_NE(m_pQuery, nullptr);
    }
    // The fixture object, and m_report with it, would be destroyed only after TearDown. Emptying
    // the VARIANT first lets go of the report while the application it belongs to is still set up.
    void TearDown() override {
        m_report = VARIANT();
        AutoClientBase::TearDown();
    }

    IDispatch* Report() { return m_report.GetDispatch(); }
    // The catalog item of the folder path ("Folder", "Item").
    VARIANT FolderItem(const char* lpszFolder, const char* lpszItem) {
        VARIANT catalog = DispatchGet(m_pApp, "ActiveCatalog");
        // The "Folders" collection is a temporary that lives until the end of this full
        // expression, long enough for the Item call on it. The folder itself is kept in a named
        // VARIANT because the next statement still uses it.
        VARIANT folder = DispatchCallMethod(DispatchGet(catalog.GetDispatch(), "Folders").GetDispatch(), "Item",
                                            {VARIANT::Bstr(lpszFolder)});
        return DispatchCallMethod(DispatchGet(folder.GetDispatch(), "Items").GetDispatch(), "Item",
                                  {VARIANT::Bstr(lpszItem)});
    }
    // The query item named so, from a new enumeration of QueryItems.
    VARIANT QueryItemNamed(const char* lpszName) {
        VARIANT items = DispatchGet(Report(), "QueryItems");
        const long n = DispatchGet(items.GetDispatch(), "Count").GetI4();
        // The collection counts from 1, so the walk includes n. With several items of one name the
        // first is returned.
        for (long i = 1; i <= n; ++i) {
            VARIANT item = DispatchCallMethod(items.GetDispatch(), "Item", {VARIANT::I4(i)});
            if (item.GetDispatch() != nullptr && DispatchGet(item.GetDispatch(), "Name").GetBstr() == lpszName) return item;
        }
        // An empty VARIANT has a null dispatch pointer. Callers test for that, either to stop
        // early or, after a rebinding, to show that the old name is gone from the query.
        return VARIANT();
    }
    // The error a call reports: its number and the text.
    std::pair<WORD, std::string> ErrorOf(IDispatch* p, const char* lpszMember, WORD wFlags,
                                         std::initializer_list<VARIANT> args) {
        EXCEPINFO info;
        VARIANT result;
        // Only DISP_E_EXCEPTION fills info. Every other outcome becomes {0, ""}, which is the pair
        // the tests compare with when a call should raise no error.
        if (DispatchTry(p, lpszMember, wFlags, args, &result, &info) != DISP_E_EXCEPTION) return {0, ""};
        return {info.wCode, info.bstrDescription.GetString()};
    }
    // The argument error of a position.
    static std::pair<WORD, std::string> ArgumentError(int nPosition) {
        // The expected text is built from the program's own string, so it follows any change of
        // wording. ArgumentError(2) puts "2" in place of "%1"; comparing the whole pair therefore
        // checks which argument was refused, which the number alone does not tell.
        CString text = ZelGetString(IDS_AUTO_BAD_ARGUMENT);
        text.Replace("%1", std::to_string(nPosition).c_str());
        return {AUTO_ERROR_ARGUMENT, text.GetString()};
    }

    // The refusals of OpenReportWithBatchedResult for a description of the
    // report that is damaged in one way or another; the description comes
    // back as it was.
    void BatchRefusals(IDispatch* pDescription) {
        // The caller still has to open this same description after the refusals, so its file name
        // is kept here and put back once the loop is done.
        const CString good = DispatchGet(pDescription, "FileName").GetBstr();
        const std::string text = m_folder.Path() + "/not-a-report.zmr";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // text is on disk before the call below tries to read it as a report.
        std::ofstream(text) << "not a report";
        // Two ways for a report not to load, a path with no file and a file whose content is no
        // report. Both must give the same error.
        const struct {
            std::string path;
            WORD error;
        } files[] = {{m_folder.Path() + "/none.zmr", IDS_AUTO_BATCH_REPORT_NOT_LOADED},
                     {text, IDS_AUTO_BATCH_REPORT_NOT_LOADED}};
        for (const auto& f : files) {
            DispatchPut(pDescription, "FileName", VARIANT::Bstr(f.path.c_str()));
            EXPECT_EQ(ErrorOf(m_pApp, "OpenReportWithBatchedResult", DISPATCH_METHOD, {VARIANT::Dispatch(pDescription)}).first,
                      f.error)
                << f.path;
        }
        DispatchPut(pDescription, "FileName", VARIANT::Bstr(good));
        // A description of the report without its prompt's answer.
        auto* pBare = new CBatchDescription;
        // Only the file name is set, and it is the good one. The report can be loaded, so the
        // refusal has to come from the prompt and not from the load errors tried above.
        pBare->SetFileName(good);
        VARIANT bare = VARIANT::Dispatch(pBare->GiveCreationReference(), FALSE);
        EXPECT_EQ(ErrorOf(m_pApp, "OpenReportWithBatchedResult", DISPATCH_METHOD, {bare}).first,
                  IDS_AUTO_BATCH_PROMPT_UNANSWERED);
    }

    // Kept for the tests that go back to the file on disk: batch descriptions compare it, and
    // templates are written from it.
    std::string m_reportPath;
    // The client's reference to the report's wrapper. A test that closes the report may empty it
    // early; TearDown empties it again without harm.
    VARIANT m_report;
    // Plain pointers into the open report, never deleted by the fixture. A test that closes the
    // report and opens another must fetch new ones, as the batch result test does with pOpened.
    CZelDoc* m_pDocument = nullptr;
    AtPowerQuery* m_pQuery = nullptr;
};

// Checks the collection's three ways in (no index, a position, the enumerator) against each other
// and then follows one item, "Region Name", to its catalog item and to its database column.
TEST_F(AutoReportQueryTest, QueryItemsNameTheCatalogItemsOfTheQuery) {
    VARIANT items = DispatchGet(Report(), "QueryItems");
    IDispatch* pItems = items.GetDispatch();
    ASSERT_NE(pItems, nullptr);
    const long nCount = DispatchGet(pItems, "Count").GetI4();
    // A lower bound only, so the sample report may gain items. The exact number is read into
    // nCount and used for the limits below.
    EXPECT_GE(nCount, 3);

    // No index is the first; each request is a new wrapper.
    VARIANT first = DispatchCallMethod(pItems, "Item");
    VARIANT again = DispatchCallMethod(pItems, "Item", {VARIANT::I4(1)});
    ASSERT_NE(first.GetDispatch(), nullptr);
    // Both VARIANTs are alive at this point, so different addresses really mean two wrapper
    // objects. Had the first been released already, the second could have been given the same
    // address.
    EXPECT_NE(first.GetDispatch(), again.GetDispatch());
    EXPECT_EQ(DispatchGet(first.GetDispatch(), "Name").GetBstr(), DispatchGet(again.GetDispatch(), "Name").GetBstr());
    // 0 and nCount + 1 stand just outside the valid range 1 to nCount. A text index has an error
    // of its own, even though the text is the name of an existing item.
    EXPECT_EQ(ErrorOf(pItems, "Item", DISPATCH_METHOD, {VARIANT::I4(0)}).first, IDS_AUTO_BAD_INDEX);
    EXPECT_EQ(ErrorOf(pItems, "Item", DISPATCH_METHOD, {VARIANT::I4(nCount + 1)}).first, IDS_AUTO_BAD_INDEX);
    EXPECT_EQ(ErrorOf(pItems, "Item", DISPATCH_METHOD, {VARIANT::Bstr("Region Name")}).first, IDS_AUTO_BAD_INDEX_KIND);

    // The enumeration gives every item once, then nothing.
    VARIANT enumerator = DispatchGet(pItems, "_NewEnum");
    IEnumVARIANT* pEnum = nullptr;
    // QueryInterface hands out a reference of its own, separate from the one held by enumerator.
    // The Release after the loop gives it back.
    ASSERT_EQ(enumerator.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)), S_OK);
    long nSeen = 0;
    VARIANT element;
    ULONG nFetched = 0;
    // Next is asked for one element at a time and answers S_FALSE once nothing is left, which ends
    // the loop.
    while (pEnum->Next(1, &element, &nFetched) == S_OK) {
        ++nSeen;
        EXPECT_FALSE(DispatchGet(element.GetDispatch(), "Name").GetBstr().IsEmpty());
        // Next writes its element without releasing what the VARIANT held before, so each round
        // has to empty it or the wrapper of that round would leak.
        element = VARIANT();
    }
    EXPECT_EQ(nSeen, nCount);
    pEnum->Release();

    // The region's name: a reference to a catalog item over one column.
    VARIANT region = QueryItemNamed("Region Name");
    ASSERT_NE(region.GetDispatch(), nullptr);
    // The expected type is taken from the query's column and not written as a number, so the test
    // compares the two views of one item whatever type the sample gives it.
    EXPECT_EQ(DispatchGet(region.GetDispatch(), "Type").GetI2(), m_pQuery->FindColumnByName("Region Name", 1, 0)->GetDataType());
    VARIANT folderItem = DispatchGet(region.GetDispatch(), "FolderItem");
    ASSERT_NE(folderItem.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(folderItem.GetDispatch(), "Name").GetBstr(), "Region Name");
    EXPECT_NE(DispatchGet(region.GetDispatch(), "FolderPath").GetBstr().Find("Region Name"), -1);
    EXPECT_NE(DispatchGet(region.GetDispatch(), "MetaDataItem").GetDispatch(), nullptr);
    // The path through the catalog uses the item's display name, while the metadata path ends at
    // the database column, hence region_name here. Find answers -1 when the text does not occur.
    EXPECT_NE(DispatchGet(region.GetDispatch(), "MetaDataPath").GetBstr().Find("region_name"), -1)
        << DispatchGet(region.GetDispatch(), "MetaDataPath").GetBstr().GetString();
}

// A query item is bound to another catalog item through a property put. The refused values come
// first: had one of them been taken, "Region Name" would no longer be found for the second wrapper
// further down.
TEST_F(AutoReportQueryTest, FolderItemPutRebindsTheQueryItemInTheQuery) {
    VARIANT region = QueryItemNamed("Region Name");
    ASSERT_NE(region.GetDispatch(), nullptr);

    // Only a catalog value: a table or a folder is argument 1.
    VARIANT database =
        DispatchCallMethod(DispatchGet(DispatchGet(m_pApp, "ActiveCatalog").GetDispatch(), "Databases").GetDispatch(),
                           "Item", {VARIANT::I4(1)});
    VARIANT table = DispatchCallMethod(DispatchGet(database.GetDispatch(), "Tables").GetDispatch(), "Item", {VARIANT::I4(1)});
    EXPECT_EQ(ErrorOf(region.GetDispatch(), "FolderItem", DISPATCH_PROPERTYPUT, {table}), ArgumentError(1));
    VARIANT folder = DispatchCallMethod(DispatchGet(DispatchGet(m_pApp, "ActiveCatalog").GetDispatch(), "Folders").GetDispatch(),
                                        "Item", {VARIANT::Bstr("Product Lines")});
    EXPECT_EQ(ErrorOf(region.GetDispatch(), "FolderItem", DISPATCH_PROPERTYPUT, {folder}), ArgumentError(1));

    // The SQL is taken before the rebinding. The lambda is called on the spot so that the text
    // filled in through a reference can still end up in a const.
    const CString before = [&] {
        CString text;
        m_pQuery->GetSqlText(text);
        return text;
    }();
    VARIANT lineName = FolderItem("Product Lines", "Line Name");
    ASSERT_NE(lineName.GetDispatch(), nullptr);
    // This second wrapper must be fetched before the put. Afterwards no query item has that name,
    // and the case of a wrapper left behind could not be set up.
    VARIANT stale = QueryItemNamed("Region Name");
    DispatchPut(region.GetDispatch(), "FolderItem", lineName);
    // Another wrapper of the old item finds it gone rather than freed.
    EXPECT_EQ(ErrorOf(stale.GetDispatch(), "Name", DISPATCH_PROPERTYGET, {}).first, IDS_AUTO_QUERY_ITEM_GONE);
    // The wrapper follows its new item; the query reads it in place of the old one.
    EXPECT_EQ(DispatchGet(region.GetDispatch(), "Name").GetBstr(), "Line Name");
    // The lookup makes a new enumeration, so it shows the query's present items and not something
    // remembered by an earlier collection.
    EXPECT_EQ(QueryItemNamed("Region Name").GetDispatch(), nullptr);
    CString after;
    DispatchCallMethod(Report(), "SQL");
    m_pQuery->GetSqlText(after);
    // The test asks only that the text differs. What the new SQL looks like is left open, so a
    // change in how SQL is written does not break it.
    EXPECT_NE(before, after);
}

// The selection comes from a source function set on the document. The test sets one that always
// answers the same list frame, so no window is needed, and reads it through the selection members.
TEST_F(AutoReportQueryTest, SelectedFramesAreTheViewsSelectionByPositionOrName) {
    auto* pReport = dynamic_cast<AtRepFr*>(m_pDocument->GetReport());
    ASSERT_NE(pReport, nullptr);
    AtListFr* pList = nullptr;
    CObList objects;
    pReport->CollectObjects(objects);
    // Stops at the first list frame, since the loop condition also looks at pList. The objects are
    // only collected in the list; the report keeps them.
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr && pList == nullptr;)
        pList = dynamic_cast<AtListFr*>(static_cast<CObject*>(objects.GetNext(pos)));
    ASSERT_NE(pList, nullptr);
    // An unnamed frame could not be found by name, and the lookup below would then fail for a
    // reason that has nothing to do with the selection.
    ASSERT_FALSE(pList->GetName().IsEmpty());

    // Before a source is set, the selection is an empty collection and not an error.
    EXPECT_EQ(DispatchGet(DispatchGet(Report(), "SelectedFrames").GetDispatch(), "Count").GetI4(), 0);
    // As a report window's view answers its selection.
    m_pDocument->SetSelectionSource([pList](std::vector<AtRepObj*>& list) { list.push_back(pList); });
    VARIANT frames = DispatchCallMethod(Report(), "GetSelectedFrames");
    ASSERT_EQ(DispatchGet(frames.GetDispatch(), "Count").GetI4(), 1);
    // The lookup ignores case: it is asked for the lower-case name and must return the frame with
    // its own spelling.
    CString lower = pList->GetName();
    lower.MakeLower();
    VARIANT byName = DispatchCallMethod(frames.GetDispatch(), "Item", {VARIANT::Bstr(lower)});
    ASSERT_NE(byName.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(byName.GetDispatch(), "Name").GetBstr(), pList->GetName());
    // A name that does not match gives a null object without an error, unlike the position 0
    // below, which raises IDS_AUTO_BAD_INDEX. A client has to check the result of a lookup by
    // name.
    EXPECT_EQ(DispatchCallMethod(frames.GetDispatch(), "Item", {VARIANT::Bstr("no such frame")}).GetDispatch(), nullptr);
    // A list frame has no frame expression.
    for (const char* lpszMember : {"Formula", "DatabaseItem", "QueryItem"})
        EXPECT_TRUE(DispatchGet(byName.GetDispatch(), lpszMember).GetBstr().IsEmpty()) << lpszMember;
    EXPECT_EQ(ErrorOf(frames.GetDispatch(), "Item", DISPATCH_METHOD, {VARIANT::I4(0)}).first, IDS_AUTO_BAD_INDEX);

    // Every object inside the selected list, each a column of the query.
    VARIANT all = DispatchGet(Report(), "AllSelectedFrames");
    const long nAll = DispatchGet(all.GetDispatch(), "Count").GetI4();
    EXPECT_GT(nAll, 1);
    // Records that a "Region Name" frame was met at all. Without it the loop would pass even if no
    // selected object belonged to that column.
    bool bColumnText = false;
    for (long i = 1; i <= nAll; ++i) {
        VARIANT frame = DispatchCallMethod(all.GetDispatch(), "Item", {VARIANT::I4(i)});
        const CString queryItem = DispatchGet(frame.GetDispatch(), "QueryItem").GetBstr();
        if (queryItem == "Region Name") {
            bColumnText = true;
            EXPECT_FALSE(DispatchGet(frame.GetDispatch(), "Formula").GetBstr().IsEmpty());
        }
    }
    EXPECT_TRUE(bColumnText);
}

// One new column, "Extra", goes through adding, associating and sorting, while the sample's
// "Region Name" serves as the grouped column and "Revenue" as one that is not grouped.
TEST_F(AutoReportQueryTest, QueryColumnMembersAddGroupAssociateAndSort) {
    const int nColumns = m_pQuery->GetColumnCount();
    EXPECT_EQ(ErrorOf(Report(), "zqAddQueryColumn", DISPATCH_METHOD, {VARIANT::Bstr(""), VARIANT::I2(2)}), ArgumentError(1));
    EXPECT_EQ(ErrorOf(Report(), "zqAddQueryColumn", DISPATCH_METHOD, {VARIANT::Bstr("Extra"), VARIANT::I2(9)}),
              ArgumentError(2));
    // Both refusals, the empty name and the type 9, must happen before anything is added, so the
    // count has not moved.
    EXPECT_EQ(m_pQuery->GetColumnCount(), nColumns);
    DispatchCallMethod(Report(), "zqAddQueryColumn", {VARIANT::Bstr("Extra"), VARIANT::I2(3)});
    ASSERT_EQ(m_pQuery->GetColumnCount(), nColumns + 1);
    // The query counts its columns from 1 and adds at the end: with three columns before, the new
    // one is number 4.
    AtQCol* pExtra = m_pQuery->GetColumnAt(nColumns + 1);
    EXPECT_EQ(pExtra->GetName(), "Extra");
    EXPECT_EQ(pExtra->GetExpression()->GetDataType(), 3);

    // An unknown column is argument 1, by name or by position.
    EXPECT_EQ(ErrorOf(Report(), "zqGroupQueryColumn", DISPATCH_METHOD, {VARIANT::Bstr("None")}), ArgumentError(1));
    EXPECT_EQ(ErrorOf(Report(), "zqGroupQueryColumn", DISPATCH_METHOD, {VARIANT::I2(0)}), ArgumentError(1));

    // Grouping a grouped column changes nothing.
    AtQCol* pRegion = m_pQuery->FindColumnByName("Region Name", 1, 0);
    // The rest of the test depends on this being a grouped column in the sample. If the sample
    // changed, the test would stop here and not further down with a misleading level.
    ASSERT_EQ(pRegion->GetEffectiveLevelMode(), QColGrouping::Grouped);
    const int nLevel = pRegion->GetLevel();
    const int nMaxLevel = m_pQuery->GetMaxGroupLevel();
    DispatchCallMethod(Report(), "zqGroupQueryColumn", {VARIANT::Bstr("Region Name")});
    EXPECT_EQ(pRegion->GetLevel(), nLevel);
    EXPECT_EQ(m_pQuery->GetMaxGroupLevel(), nMaxLevel);

    // Association needs a grouped group column.
    EXPECT_EQ(ErrorOf(Report(), "zqAssociateQueryColumn", DISPATCH_METHOD, {VARIANT::Bstr("Extra"), VARIANT::Bstr("Revenue")}),
              ArgumentError(2));
    // The column takes over the level of the column it is associated with, which is why nLevel is
    // compared again below.
    DispatchCallMethod(Report(), "zqAssociateQueryColumn", {VARIANT::Bstr("Extra"), VARIANT::Bstr("Region Name")});
    EXPECT_EQ(pExtra->GetEffectiveLevelMode(), QColGrouping::Associated);
    EXPECT_EQ(pExtra->GetLevel(), nLevel);

    // Each sort goes after every sorted column, the column's own included.
    const int nHighest = m_pQuery->GetMaxSortPosition();
    DispatchCallMethod(Report(), "zqSortQueryColumn", {VARIANT::Bstr("Extra")});
    EXPECT_EQ(pExtra->GetSortOrder(), QColSort::Ascending);
    // If the highest position was 2, this first sort gives 3. The second sort counts that 3 as
    // well and gives 4, so sorting a column again moves it to the end and does not keep its old
    // place.
    EXPECT_EQ(pExtra->GetSortPosition(), nHighest + 1);
    // The optional second argument chooses the direction: left out it means ascending, FALSE means
    // descending. A text such as "up" is no Boolean and is refused as argument 2.
    DispatchCallMethod(Report(), "zqSortQueryColumn", {VARIANT::Bstr("Extra"), VARIANT::Bool(FALSE)});
    EXPECT_EQ(pExtra->GetSortOrder(), QColSort::Descending);
    EXPECT_EQ(pExtra->GetSortPosition(), nHighest + 2);
    EXPECT_EQ(ErrorOf(Report(), "zqSortQueryColumn", DISPATCH_METHOD, {VARIANT::Bstr("Extra"), VARIANT::Bstr("up")}),
              ArgumentError(2));

    EXPECT_TRUE(DispatchCallMethod(Report(), "zqValidateQuery").GetBool());
    DispatchCallMethod(Report(), "zqSetDistinct", {VARIANT::Bool(TRUE)});
    EXPECT_TRUE(m_pQuery->IsDistinct());
}

// A definition or filter passed in by a client must be copied, since the catalog goes on using its
// own expression. The test compares pointers to show this, then tries filters that do not check.
TEST_F(AutoReportQueryTest, DefinitionsAndFiltersTakeACopyAndAnInvalidOneIsRefusedWithoutAUser) {
    // The catalog item's own expression, as the client holds it.
    VARIANT lineName = FolderItem("Product Lines", "Line Name");
    VARIANT value = DispatchGet(lineName.GetDispatch(), "Value");
    ASSERT_NE(value.GetDispatch(), nullptr);
    auto* pAuto = dynamic_cast<AutoExpression*>(CDispatchTarget::FromIDispatch(value.GetDispatch()));
    ASSERT_NE(pAuto, nullptr);
    // Kept only to compare addresses. The VARIANT named value holds the wrapper, so pAuto can be
    // used for the whole test.
    AtExpr* pCatalogExpr = pAuto->GetExpression();

    // The item itself is not accepted as a definition; the member wants the expression found in
    // its "Value".
    EXPECT_EQ(ErrorOf(Report(), "zqDefineQueryColumn", DISPATCH_METHOD, {VARIANT::Bstr("Region Name"), lineName}),
              ArgumentError(2));
    DispatchCallMethod(Report(), "zqDefineQueryColumn", {VARIANT::Bstr("Region Name"), value});
    AtQCol* pRegion = m_pQuery->FindColumnByName("Region Name", 1, 0);
    ASSERT_NE(pRegion, nullptr);
    // Different pointers prove the copy. Sharing one expression would let a change to the query
    // reach the catalog item, and would leave two owners for one object.
    EXPECT_NE(pRegion->GetExpression(), pCatalogExpr);
    EXPECT_EQ(pRegion->GetExpression()->GetKind(), 5);
    // The catalog's item is the catalog's still.
    EXPECT_EQ(pAuto->GetExpression(), pCatalogExpr);
    EXPECT_EQ(DispatchGet(lineName.GetDispatch(), "Name").GetBstr(), "Line Name");

    EXPECT_EQ(ErrorOf(Report(), "zqDefineDetailFilter", DISPATCH_METHOD, {VARIANT::I4(1)}), ArgumentError(1));

    // A text item as a detail filter does not check: without a user it is
    // a cancel, and the query keeps its filter.
    AtExpr* pFilter = m_pQuery->GetDetailFilter();
    auto [nNumber, text] = ErrorOf(Report(), "zqDefineDetailFilter", DISPATCH_METHOD, {value});
    EXPECT_EQ(nNumber, AUTO_ERROR_ARGUMENT);
    // The number is that of any bad argument, so only the text tells a client that the filter was
    // cancelled and not of the wrong kind. The summary filter has a text of its own.
    EXPECT_EQ(text, std::string(ZelGetString(IDS_AUTO_DETAIL_FILTER_CANCELLED)));
    // The same pointer as before: the old filter was not replaced, not even by an equal copy.
    EXPECT_EQ(m_pQuery->GetDetailFilter(), pFilter);
    EXPECT_EQ(ErrorOf(Report(), "zqDefineSummaryFilter", DISPATCH_METHOD, {value}).second,
              std::string(ZelGetString(IDS_AUTO_SUMMARY_FILTER_CANCELLED)));

    DispatchCallMethod(Report(), "zqSetDistinct", {VARIANT::Bool(TRUE)});
    // The refused filters must leave a query that can still produce its SQL, now with the DISTINCT
    // that was just switched on.
    const CString sql = DispatchCallMethod(Report(), "SQL").GetBstr();
    EXPECT_NE(sql.Find("DISTINCT"), -1) << sql.GetString();
    EXPECT_EQ(DispatchCallMethod(Report(), "InternalSQL").GetValueType(), VT_BSTR);
}

// Builds a small layout under a named body: a list, a text, a column cell, a header and a footer.
// The refusals use the names that later steps need, so an object wrongly left behind would also
// upset the steps that follow.
TEST_F(AutoReportQueryTest, LayoutMembersPlaceNamedObjectsAndRefuseBadArgumentsBeforeMakingAny) {
    auto* pReport = dynamic_cast<AtRepFr*>(m_pDocument->GetReport());
    ASSERT_NE(pReport, nullptr);
    const VARIANT body = VARIANT::Bstr("Body");
    EXPECT_EQ(ErrorOf(Report(), "zqSetReportBodyIdent", DISPATCH_METHOD, {VARIANT::Bstr("")}), ArgumentError(1));
    DispatchCallMethod(Report(), "zqSetReportBodyIdent", {body});
    // Every object below names "Body" as its parent, so the test cannot go on without it.
    ASSERT_EQ(pReport->FindByName("Body"), pReport->GetBodyFrame());

    // A height that is no size: nothing is made.
    const VARIANT dynamic = VARIANT::Bstr("Dynamic");
    // The positions in the errors follow the argument order: name 1, parent 2, x 3, y 4, width 5,
    // height 6. Here only the height is wrong, as 300 is a proper width.
    EXPECT_EQ(ErrorOf(Report(), "zqAddList", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::Bstr("Center"), VARIANT::Bstr("Top"), VARIANT::I4(300),
                       VARIANT::Bstr("Tall")}),
              ArgumentError(6));
    EXPECT_EQ(pReport->FindByName("Second"), nullptr);
    // Both sizes wrong: the height's; both alignments wrong: y's.
    EXPECT_EQ(ErrorOf(Report(), "zqAddList", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::I2(0), VARIANT::I2(0), VARIANT::Bstr("x"), VARIANT::Bstr("y")}),
              ArgumentError(6));
    // The alignment words must match in case: "center" and "top" are both refused, and with both
    // wrong the answer is the later one, position 4. In the next call only x is wrong, which gives
    // 3.
    EXPECT_EQ(ErrorOf(Report(), "zqAddList", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::Bstr("center"), VARIANT::Bstr("top"), dynamic, dynamic}),
              ArgumentError(4));
    EXPECT_EQ(ErrorOf(Report(), "zqAddList", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::Bstr("Left Nowhere"), VARIANT::Bstr("Top"), dynamic, dynamic}),
              ArgumentError(3));
    EXPECT_EQ(pReport->FindByName("Second"), nullptr);

    // A mode the list's kind does not take where it stands: it goes again.
    EXPECT_EQ(ErrorOf(Report(), "zqAddList", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::Bstr("Center"), VARIANT::Bstr("Top"), dynamic, dynamic}),
              ArgumentError(6));
    // In this case the arguments are words the member knows, and the refusal comes from the list
    // itself. The name has to be free again, because the call below uses it for the list that
    // stays.
    EXPECT_EQ(pReport->FindByName("Second"), nullptr);

    const VARIANT snap = VARIANT::Bstr("Snap");
    // Comparing the whole pair prints the error text if the call fails, which a check of the
    // number alone would not show.
    ASSERT_EQ(ErrorOf(Report(), "zqAddList", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::Bstr("Center"), VARIANT::Bstr("Top"), VARIANT::I4(300), snap}),
              std::make_pair(WORD(0), std::string()));
    auto* pList = dynamic_cast<AtListFr*>(pReport->FindByName("Second"));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetParent(), pReport->GetBodyFrame());
    // Each size argument picks a mode: the number 300 gives a fixed width of 300, "Snap" gives the
    // mode that follows the parent. For the text below, "Scan" gives the mode that follows the
    // content.
    EXPECT_EQ(pList->GetHorizontalMode(), SIZE_MODE_FIXED);
    EXPECT_EQ(pList->GetWidth(), 300);
    EXPECT_EQ(pList->GetVerticalMode(), SIZE_MODE_PARENT);
    EXPECT_EQ(pList->GetAlign().GetHorizontalAlignment(), ALIGN_HORZ_CENTRE);
    EXPECT_EQ(pList->GetAlign().GetHorizontalReference(), ALIGN_REF_FRAME);
    EXPECT_EQ(pList->GetAlign().GetVerticalAlignment(), ALIGN_VERT_TOP);

    // Names are the report's: a taken one is refused; the parent must be a frame.
    const VARIANT size = VARIANT::I4(200);
    EXPECT_EQ(ErrorOf(Report(), "zqAddText", DISPATCH_METHOD,
                      {VARIANT::Bstr("Second"), body, VARIANT::I2(0), VARIANT::I2(0), size, size, VARIANT::Bstr("t")})
                  .first,
              IDS_AUTO_LAYOUT_NAME_TAKEN);
    EXPECT_EQ(ErrorOf(Report(), "zqAddText", DISPATCH_METHOD,
                      {VARIANT::Bstr("Note"), VARIANT::Bstr("None"), VARIANT::I2(0), VARIANT::I2(0), size, size,
                       VARIANT::Bstr("t")})
                  .first,
              IDS_AUTO_LAYOUT_NO_PARENT);
    ASSERT_TRUE(DispatchCallMethod(Report(), "zqAddText",
                                   {VARIANT::Bstr("Note"), body, VARIANT::I2(40), VARIANT::I2(60), size, VARIANT::Bstr("Scan"),
                                    VARIANT::Bstr("Hello")})
                    .GetBool());
    auto* pNote = dynamic_cast<AtTextFr*>(pReport->FindByName("Note"));
    ASSERT_NE(pNote, nullptr);
    EXPECT_EQ(pNote->GetWidth(), 200);
    EXPECT_EQ(pNote->GetVerticalMode(), SIZE_MODE_CONTENT);
    // "Note" exists but is a text and can hold no children. That is a different error from a
    // parent name that is not found at all.
    EXPECT_EQ(ErrorOf(Report(), "zqAddText", DISPATCH_METHOD,
                      {VARIANT::Bstr("Inner"), VARIANT::Bstr("Note"), VARIANT::I2(0), VARIANT::I2(0), size, size,
                       VARIANT::Bstr("t")})
                  .first,
              IDS_AUTO_LAYOUT_PARENT_NOT_FRAME);

    // A column text in the new list becomes its last column.
    ASSERT_TRUE(DispatchCallMethod(Report(), "zqAddQueryColumnText",
                                   {VARIANT::Bstr("Region Cell"), VARIANT::Bstr("Second"), VARIANT::I2(0), VARIANT::I2(0), size,
                                    size, VARIANT::Bstr("Region Name"), VARIANT::Bstr("Region")})
                    .GetBool());
    // The list started without columns, so the cell makes it one. The refused call below names an
    // unknown column in position 7 and leaves out the optional eighth argument.
    EXPECT_EQ(pList->GetColumnCount(), 1);
    EXPECT_NE(pReport->FindByName("Region Cell"), nullptr);
    EXPECT_EQ(ErrorOf(Report(), "zqAddQueryColumnText", DISPATCH_METHOD,
                      {VARIANT::Bstr("Other Cell"), VARIANT::Bstr("Second"), VARIANT::I2(0), VARIANT::I2(0), size, size,
                       VARIANT::Bstr("No Column")}),
              ArgumentError(7));

    // A group header of the list, once per column; the page header only
    // under the body.
    const VARIANT region = VARIANT::Bstr("Region Name");
    EXPECT_TRUE(DispatchCallMethod(Report(), "zqAddHeader", {VARIANT::Bstr("By Region"), VARIANT::Bstr("Second"), region}).GetBool());
    // The new name does not help: a list takes one header for a column, so the column, argument 3,
    // is what is refused. In the next call the parent is a header and not a list, which makes it
    // argument 2.
    EXPECT_EQ(ErrorOf(Report(), "zqAddHeader", DISPATCH_METHOD, {VARIANT::Bstr("Again"), VARIANT::Bstr("Second"), region}),
              ArgumentError(3));
    EXPECT_EQ(ErrorOf(Report(), "zqAddHeader", DISPATCH_METHOD, {VARIANT::Bstr("Under"), VARIANT::Bstr("By Region"), region}),
              ArgumentError(2));
    // Under the body no group column applies, so that argument is passed as missing to keep the
    // height 90 in its place. The name goes to the footer frame the report itself answers.
    EXPECT_TRUE(DispatchCallMethod(Report(), "zqAddFooter", {VARIANT::Bstr("Page Foot"), body, VARIANT::Missing(), VARIANT::I2(90)})
                    .GetBool());
    EXPECT_EQ(pReport->FindByName("Page Foot"), pReport->GetFooterFrame());
    EXPECT_EQ(pReport->GetFooterFrame()->GetHeight(), 90);

    EXPECT_EQ(ErrorOf(Report(), "zqSetPrimaryFrame", DISPATCH_METHOD, {VARIANT::Bstr("None")}), ArgumentError(1));
    DispatchCallMethod(Report(), "zqSetPrimaryFrame", {VARIANT::Bstr("Second")});
    EXPECT_EQ(pReport->GetDataFrame(), pList);
    // "Note" is in the report, but it is no column of a list and so has no title to remove.
    EXPECT_EQ(ErrorOf(Report(), "zqRemoveColumnTitle", DISPATCH_METHOD, {VARIANT::Bstr("Note")}), ArgumentError(1));
}

// Follows the conditions for a description one after the other: an open and unchanged report, then
// a file, then a changed report, then none. The last two steps spoil the report for this use, so
// they must stay at the end.
TEST_F(AutoReportQueryTest, BatchDescriptionsOfTheActiveReportAndOfAReportFile) {
    ASSERT_EQ(ErrorOf(m_pApp, "BuildActiveReportBatchDes", DISPATCH_METHOD, {}), std::make_pair(WORD(0), std::string()));
    // The call is made a second time to get the object. The first went through ErrorOf, which
    // returns only the error, so that a failure shows its text.
    VARIANT active = DispatchCallMethod(m_pApp, "BuildActiveReportBatchDes");
    auto* pActive = dynamic_cast<CBatchDescription*>(CDispatchTarget::FromIDispatch(active.GetDispatch()));
    ASSERT_NE(pActive, nullptr);
    EXPECT_EQ(pActive->GetFileName(), m_reportPath.c_str());
    EXPECT_EQ(pActive->GetCatalogPath(), m_catalogPath.c_str());
    EXPECT_FALSE(pActive->GetUserProfile().IsEmpty());
    EXPECT_NE(pActive->GetSqlText().Find("SELECT"), -1);
    // The answer the report was opened with goes along.
    EXPECT_NE(DispatchCallMethod(active.GetDispatch(), "GetTavrinSQL").GetBstr().Find("SELECT"), -1);

    // The file's prompt has no answer without a user: no SQL, so no
    // description; the open catalog and the client's switch stay as they were.
    EXPECT_EQ(ErrorOf(m_pApp, "BuildBatchDescription", DISPATCH_METHOD, {VARIANT::Bstr(m_reportPath.c_str())}).first, 24655);
    EXPECT_TRUE(DispatchGet(m_pApp, "CatalogOpened").GetBool());
    EXPECT_FALSE(m_session->IsInteractive());
    // A path without a file fails earlier than the unanswered prompt above, and the client can
    // tell the two apart by the number.
    EXPECT_EQ(ErrorOf(m_pApp, "BuildBatchDescription", DISPATCH_METHOD, {VARIANT::Bstr((m_folder.Path() + "/none.zmr").c_str())})
                  .first,
              IDS_AUTO_REPORT_NOT_OPENED);

    // Changes not saved would not reach the runner; without a report there is nothing to describe.
    m_pDocument->SetModifiedFlag();
    // The changed flag has to be tested while the report is still open; after CloseReport the
    // answer is that there is no active report.
    EXPECT_EQ(ErrorOf(m_pApp, "BuildActiveReportBatchDes", DISPATCH_METHOD, {}).first, IDS_AUTO_BATCH_REPORT_CHANGED);
    DispatchCallMethod(Report(), "CloseReport");
    EXPECT_EQ(ErrorOf(m_pApp, "BuildActiveReportBatchDes", DISPATCH_METHOD, {}).first, IDS_AUTO_BATCH_NO_ACTIVE_REPORT);
}

// A batch runner stored the report's result in a table of the database: the
// report opens over that table (its rows, not the database's), answers its
// prompt from the description and becomes the active document. A foreign
// object, a missing or unreadable report file and a description without the
// prompt's answer are refused.
TEST_F(AutoReportQueryTest, AReportOpensOverTheResultTableABatchRunLeft) {
    // The description can only be taken while the report is open. It is then completed with the
    // result table and the database, and the report is closed, so the active document found later
    // must be the one opened from the description.
    VARIANT description = DispatchCallMethod(m_pApp, "BuildActiveReportBatchDes");
    IDispatch* pDescription = description.GetDispatch();
    ASSERT_NE(pDescription, nullptr);
    const zeltest::AutoSampleFiles& sample = zeltest::AutoSampleFiles::Get();
    // The connection data come from the same sample database in which the script below creates the
    // table, so the opened report and the test look at one place.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
             {"ResultTableName", "zel_batch_result"}, {"LogicalName", "Sample"},
             {"PhysicalName", sample.sqlite.connect}, {"DbType", sample.sqlite.code}})
        DispatchPut(pDescription, name, VARIANT::Bstr(value.c_str()));
    // After this, m_pDocument and m_pQuery belong to the closed report. The rest of the test uses
    // pOpened and pQuery.
    DispatchCallMethod(Report(), "CloseReport");
    m_report = VARIANT();

    // The application is a real object but no batch description, so it tests the check of the
    // object's type. The call after it tests null.
    const VARIANT report = VARIANT::Dispatch(m_pApp);
    EXPECT_EQ(ErrorOf(m_pApp, "OpenReportWithBatchedResult", DISPATCH_METHOD, {report}), ArgumentError(1));
    EXPECT_EQ(ErrorOf(m_pApp, "OpenReportWithBatchedResult", DISPATCH_METHOD, {VARIANT::Dispatch(nullptr)}),
              ArgumentError(1));
    BatchRefusals(pDescription);

    // The runner's table: two rows with the report's columns as C1, C2, ...
    VARIANT opened = VARIANT::Dispatch(pDescription);
    // The table is created only further down, so opening the report must work without reading any
    // rows.
    ASSERT_EQ(ErrorOf(m_pApp, "OpenReportWithBatchedResult", DISPATCH_METHOD, {opened}).first, 0);
    VARIANT active = DispatchGet(m_pApp, "ActiveDocument");
    ASSERT_NE(active.GetDispatch(), nullptr);
    CZelDoc* pOpened = dynamic_cast<AutoReportDocument*>(CDispatchTarget::FromIDispatch(active.GetDispatch()))->GetDocument();
    ASSERT_NE(pOpened, nullptr);
    AtQuery* pQuery = pOpened->GetQuery();
    ASSERT_NE(pQuery, nullptr);
    EXPECT_TRUE(pQuery->HasRemoteSnapshot());
    auto* pResult = dynamic_cast<AtBaseSnapShotTable*>(pQuery->GetSnapshotTable());
    ASSERT_NE(pResult, nullptr);
    // The table is built with as many columns as the opened report expects. At least two are
    // needed, since the rows have two text values and column 2 is read back.
    const int nColumns = static_cast<int>(pResult->GetChildList().GetCount());
    ASSERT_GT(nColumns, 1);
    std::string create = "CREATE TABLE zel_batch_result (";
    std::string rows[2] = {"'Zed Region', 'Zed Line'", "'Zed Region', 'Other Line'"};
    // With three columns this gives C1 TEXT, C2 TEXT, C3 REAL, then BI_RETAIN_ORDER. The first row
    // becomes 'Zed Region', 'Zed Line', 3, 1 and the second 'Zed Region', 'Other Line', 3, 2, so
    // the last value numbers the rows.
    for (int i = 1; i <= nColumns; ++i) {
        create += "C" + std::to_string(i) + (i <= 2 ? " TEXT, " : " REAL, ");
        if (i > 2)
            for (std::string& row : rows) row += ", " + std::to_string(i);
    }
    create += "BI_RETAIN_ORDER INTEGER); INSERT INTO zel_batch_result VALUES (" + rows[0] + ", 1), (" + rows[1] + ", 2);";
    std::string error;
    ASSERT_TRUE(zeltest::AutoSampleFiles::Get().sqlite.RunScript(create, error)) << error;
    // Drops the table however the test ends, an early return from an ASSERT included, so it does
    // not stay in the sample database. It is declared only after the table exists, and an error
    // here has nowhere to be reported.
    struct DropResult {
        ~DropResult() {
            std::string ignored;
            zeltest::AutoSampleFiles::Get().sqlite.RunScript("DROP TABLE zel_batch_result;", ignored);
        }
    } drop;
    // The "Zed" names are written only by the script above, so reading them back proves that the
    // rows come from the result table.
    EXPECT_EQ(DispatchCallMethod(active.GetDispatch(), "GetDataValue", {VARIANT::I4(1), VARIANT::I4(1)}).GetBstr(),
              "Zed Region");
    EXPECT_EQ(DispatchCallMethod(active.GetDispatch(), "GetDataValue", {VARIANT::I4(2), VARIANT::I4(2)}).GetBstr(),
              "Other Line");
    // The column comes first and the row second. The table has two rows, so row 3 is refused as
    // argument 2.
    EXPECT_EQ(ErrorOf(active.GetDispatch(), "GetDataValue", DISPATCH_METHOD, {VARIANT::I4(1), VARIANT::I4(3)}),
              ArgumentError(2));
}

// Runs the script through RunScript: its answer and the error lines.
std::pair<bool, std::string> RunScriptOn(IDispatch* pReport, const char* lpszScript) {
    // The starting text is a marker: a script without error lines leaves it as it is. Tests that
    // expect no lines therefore compare with "untouched" and not with an empty text.
    VARIANT errors = VARIANT::Bstr("untouched");
    VARIANT result = DispatchCallMethod(pReport, "RunScript", {VARIANT::Bstr(lpszScript), VARIANT::ByRef(errors)});
    return {result.GetBool() != FALSE, errors.GetBstr().GetString()};
}

// The scripts wrap each operation in Lua's assert, so an operation that answers other than
// expected ends the script with an error. Afterwards the query and layout objects are checked for
// what the script did.
TEST_F(AutoReportQueryTest, AReportScriptSortsGroupsAssociatesAndFiltersThroughItsOperations) {
    // Direction and target words in any case.
    auto [bRan, errors] = RunScriptOn(Report(),
                                      "assert(query.sort('', 'Line Name', 'DESCEND'))\n"
                                      "assert(query.associate('', 'Revenue', 'REPORT'))\n"
                                      "assert(not query.sort('other', 'Line Name', 'ascend'))");
    EXPECT_TRUE(bRan) << errors;
    // The last sort answered false because of its first argument 'other', yet wrote no line. That
    // refusal is silent, unlike the ones tried next.
    EXPECT_EQ(errors, "untouched");
    AtQCol* pLine = m_pQuery->FindColumnByName("Line Name", 1, 0);
    EXPECT_EQ(pLine->GetSortOrder(), QColSort::Descending);
    AtQCol* pRevenue = m_pQuery->FindColumnByName("Revenue", 1, 0);
    EXPECT_EQ(pRevenue->GetEffectiveLevelMode(), QColGrouping::Associated);
    // The target word for the report puts the column at level 0, below the levels that belong to
    // group columns.
    EXPECT_EQ(pRevenue->GetLevel(), 0);

    // Failures come back as lines in the order they happened; the script goes on.
    std::tie(bRan, errors) = RunScriptOn(Report(),
                                         "query.sort('', 'None', 'ascend')\n"
                                         "query.sort('', 'Revenue', 'up')\n"
                                         "query.associate('', 'Revenue', 'Revenue')\n"
                                         "object.valign('Nowhere', 'top')");
    EXPECT_TRUE(bRan);
    // Each line is the number of the message, the refused word and a line end of CR and LF. The
    // scripts here do not use assert, so all four calls run and bRan stays true.
    EXPECT_EQ(errors, "273: None\r\n274: up\r\n308: Revenue\r\n281: Nowhere\r\n");

    // Two filter operations build one detail filter, joined in call order; a
    // condition that does not translate leaves it as it was.
    AtExpr* pOld = m_pQuery->GetDetailFilter();
    // The sample may or may not have a detail filter, so its size is measured and not assumed.
    const int nOldTokens = pOld != nullptr ? pOld->GetTokenCount() : 0;
    std::tie(bRan, errors) = RunScriptOn(Report(),
                                         "assert(query.and_detail('', \"[Region Name] = 'Pacific'\"))\n"
                                         "assert(query.or_detail('', \"[Region Name] = 'Mid West'\"))");
    EXPECT_TRUE(bRan) << errors;
    AtExpr* pFilter = m_pQuery->GetDetailFilter();
    ASSERT_NE(pFilter, nullptr);
    // Each condition has three tokens: column, comparison, value. Two of them and the "or" make 7.
    // An old filter adds its own tokens and one for the "and": 5 old tokens would give 5 + 1 + 7 =
    // 13, none would give 7.
    EXPECT_EQ(pFilter->GetTokenCount(), nOldTokens + (nOldTokens > 0 ? 1 : 0) + 7);
    EXPECT_EQ(pFilter->GetKind(), 2);
    // Remembered for the last step of the test, where a filter with an unclosed text must leave
    // this number as it is.
    const int nTokens = pFilter->GetTokenCount();

    // Calculated columns: the query's alone, or with a column text in the report.
    const int nColumns = m_pQuery->GetColumnCount();
    std::tie(bRan, errors) = RunScriptOn(Report(),
                                         "assert(query.add_column('', 'Twice', '[Revenue] * 2'))\n"
                                         "assert(report.add_column('Thrice', '[Revenue] * 3'))\n"
                                         "assert(not query.add_column('', 'Bad', '[Revenue] *'))");
    EXPECT_TRUE(bRan) << errors;
    // Two columns more, "Twice" and "Thrice". The unfinished expression of "Bad" adds nothing and
    // comes back in the error line as the script wrote it.
    EXPECT_EQ(m_pQuery->GetColumnCount(), nColumns + 2);
    ASSERT_NE(m_pQuery->FindColumnByName("Thrice", 1, 0), nullptr);
    EXPECT_NE(errors.find("272: [Revenue] *"), std::string::npos) << errors;

    // A text frame's text and justification.
    DispatchCallMethod(Report(), "zqSetReportBodyIdent", {VARIANT::Bstr("Body")});
    const VARIANT size = VARIANT::I4(200);
    DispatchCallMethod(Report(), "zqAddText", {VARIANT::Bstr("Note"), VARIANT::Bstr("Body"), VARIANT::I2(0), VARIANT::I2(0),
                                               size, size, VARIANT::Bstr("Hello")});
    std::tie(bRan, errors) = RunScriptOn(Report(),
                                         "assert(object.set_text('Note', 'Bye'))\n"
                                         "assert(object.justify('Note', 'RIGHT'))\n"
                                         "assert(not object.justify('Note', 'up'))\n"
                                         "assert(not object.justify('Body', 'left'))");
    EXPECT_TRUE(bRan) << errors;
    // The two refusals have different numbers: "up" is no direction for a text that could be
    // justified, while 'left' is a good direction given to the body, which is no text.
    EXPECT_EQ(errors, "300: up\r\n299: left\r\n");
    auto* pNote = dynamic_cast<AtTextFr*>(dynamic_cast<AtRepFr*>(m_pDocument->GetReport())->FindByName("Note"));
    ASSERT_NE(pNote, nullptr);
    EXPECT_EQ(static_cast<AtTextTxt*>(pNote->GetSegments().GetHead())->GetLiteral(), "Bye");
    // The mask leaves only the alignment part of the flags, so other text settings do not matter.
    // The script's 'RIGHT' must come out as 2.
    EXPECT_EQ(pNote->GetTextFlags() & TEXT_ALIGN_MASK, 2u);
    std::tie(bRan, errors) = RunScriptOn(Report(), "query.and_detail('', \"[Region Name] = 'Pacific\")");
    EXPECT_NE(errors.find("272: [Region Name]"), std::string::npos) << errors;
    EXPECT_EQ(m_pQuery->GetDetailFilter()->GetTokenCount(), nTokens);
}

// Checks two kinds of limits, on what a script can reach and on how much time and memory it can
// use, and then that the report's operations stand up to arguments of the wrong number or type.
TEST_F(AutoReportQueryTest, AReportScriptRunsSandboxedAndWithinItsBudget) {
    // Each entry pairs a script with a piece of the error it must produce. Only a piece is
    // compared, since the full message also contains other text.
    const struct {
        const char* lpszScript;
        const char* lpszLine;
    } refused[] = {
        {"os.execute('touch /tmp/zel-script-ran')", "os"},
        {"io.open('/etc/passwd')", "io"},
        {"load('return 1')()", "load"},
        {"require('os')", "require"},
        {"while true do end", "ran too long"},
        // Texts of a megabyte each reach the memory cap in a few dozen
        // steps, long before the clock of a busy machine ends the run.
        {"local t = {} for i = 1, 1e9 do t[i] = string.rep('x', 1 << 20) .. i end", "memory"},
        {"this is not lua", "script"},
    };
    // All scripts run on the same report, one after another, so each also shows that the one
    // before did not spoil the next run.
    for (const auto& script : refused) {
        auto [bRan, errors] = RunScriptOn(Report(), script.lpszScript);
        EXPECT_NE(errors.find(script.lpszLine), std::string::npos) << script.lpszScript << ": " << errors;
    }
    // An error line alone would not prove that the command was not run, so the file it would have
    // made is looked for as well.
    EXPECT_FALSE(std::filesystem::exists("/tmp/zel-script-ran"));
    // Every operation takes any arguments, none at all among them, and none
    // answers the not-built error.
    auto [bRan, errors] = RunScriptOn(Report(),
                                      "for _, t in ipairs({report, query, object, title}) do\n"
                                      "  for _, f in pairs(t) do f() f(1, 2, 3) f({}, 'x', -1) end\n"
                                      "end");
    // The loop calls each operation three times, with nothing, with numbers and with a table, a
    // text and -1. They may refuse by their answer, but none may raise an error that ends the
    // script.
    EXPECT_TRUE(bRan) << errors;
    EXPECT_EQ(errors.find("NotBuilt"), std::string::npos) << errors;
}

// The operations that take columns, objects and limits away, answer prompts,
// style objects and apply templates; each refused argument has its line.
TEST_F(AutoReportQueryTest, AReportScriptRemovesLimitsAnswersStylesAndAppliesTemplates) {
    // Naming the body comes first because both texts are placed in it. "Note" is there to be
    // deleted, "Sign" to be styled.
    DispatchCallMethod(Report(), "zqSetReportBodyIdent", {VARIANT::Bstr("Body")});
    const VARIANT size = VARIANT::I4(200);
    for (const char* lpszName : {"Note", "Sign"})
        DispatchCallMethod(Report(), "zqAddText", {VARIANT::Bstr(lpszName), VARIANT::Bstr("Body"), VARIANT::I2(0),
                                                   VARIANT::I2(0), size, size, VARIANT::Bstr("Hello")});
    auto* pReport = dynamic_cast<AtRepFr*>(m_pDocument->GetReport());
    ASSERT_NE(pReport, nullptr);
    AtRepObj* pSign = pReport->FindByName("Sign");
    ASSERT_NE(pSign, nullptr);
    // The text may start with conditional formats of its own, so the later checks count from here.
    const INT_PTR nFormats = pSign->GetConditionalFormats().GetCount();
    auto [bRan, errors] = RunScriptOn(Report(),
                                      "assert(query.set_limit('', 1))\n"
                                      "assert(not query.set_limit('', -2))\n"
                                      "assert(not query.set_limit('', 'many'))\n"
                                      "assert(query.prompt_value('', 'Order Year', '2022'))\n"
                                      "assert(not query.prompt_value('', 'No Prompt', 'x'))\n"
                                      "assert(query.remove_column('', 'Line Name'))\n"
                                      "assert(not query.remove_column('', 'Line Name'))\n"
                                      "assert(report.delete_object('Note'))\n"
                                      "assert(not report.delete_object('Note'))\n"
                                      "assert(object.style('Sign', 'Hidden'))\n"
                                      "assert(not object.style('Sign', 'No Such Style'))\n"
                                      "assert(object.conditional_style('Sign', 'Revenue', 'Default'))\n"
                                      "assert(not object.conditional_style('Sign', 'No Condition', 'Default'))\n"
                                      "assert(not object.conditional_style('Sign', 'Revenue', 'No Such Style'))");
    EXPECT_TRUE(bRan) << errors;
    const std::string limit = ZelGetString(IDS_SCRIPT_LIMIT_NOT_ROWS);
    // The lines follow the calls, and both bad limits give the same text, hence twice. The second
    // delete_object('Note') answers false but adds no line, so eight refused calls make seven
    // lines.
    EXPECT_EQ(errors, limit + "\r\n" + limit + "\r\n278: No Prompt\r\n303: Line Name\r\n302: No Such Style\r\n"
                      "295: No Condition\r\n302: No Such Style\r\n");
    EXPECT_EQ(m_pQuery->GetRetrieveRowLimit(), 1);
    EXPECT_EQ(m_pQuery->FindColumnByName("Line Name", 1, 0), nullptr);
    EXPECT_EQ(pReport->FindByName("Note"), nullptr);
    EXPECT_TRUE(pSign->IsHidden());
    // Only the call with a known condition and a known style added a format; the two refused ones
    // added none.
    EXPECT_EQ(pSign->GetConditionalFormats().GetCount(), nFormats + 1);
    // The report runs without the column, under the new answer and limit.
    EXPECT_FALSE(DispatchCallMethod(Report(), "GetDataValue", {VARIANT::I4(1), VARIANT::I4(1)}).GetBstr().IsEmpty());
    // The limit set by the script is one row, so row 2 is refused as argument 2, the row position.
    EXPECT_EQ(ErrorOf(Report(), "GetDataValue", DISPATCH_METHOD, {VARIANT::I4(1), VARIANT::I4(2)}), ArgumentError(2));

    // A named condition serves conditional styles; the column titles of the
    // list take a text and a justification.
    AtListFr* pList = nullptr;
    // Looks for a list that has both a title band and at least one column, as the title operations
    // below need the two.
    CObList objects;
    m_pDocument->GetReport()->CollectObjects(objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr && pList == nullptr;)
        if (auto* p = dynamic_cast<AtListFr*>(static_cast<AtRepObj*>(objects.GetNext(pos)));
            p != nullptr && p->GetTitleBand() != nullptr && p->GetColumnAt(0) != nullptr)
            pList = p;
    ASSERT_NE(pList, nullptr);
    // A list counts its columns from 0, unlike the query, whose GetColumnAt starts at 1.
    AtDetail* pColumn = pList->GetColumnAt(0);
    ASSERT_NE(pColumn, nullptr);
    // The title operations find a column by the name of its body frame. That name is known only at
    // run time, so the script text is put together around it.
    const std::string body = pColumn->GetBody()->GetName().GetString();
    const std::string titles = "assert(query.define_condition('', 'Big', '[Revenue] > 1000'))\n"
                               "assert(not query.define_condition('', 'Bad', '[Revenue] >'))\n"
                               "assert(object.conditional_style('Sign', 'Big', 'Default'))\n"
                               "assert(title.text('" + body + "', 'Area'))\n"
                               "assert(title.justify('" + body + "', 'RIGHT'))\n"
                               "assert(title.style('" + body + "', 'Default'))\n"
                               "assert(not title.justify('" + body + "', 'up'))\n"
                               "assert(not title.text('Nowhere', 'x'))";
    std::tie(bRan, errors) = RunScriptOn(Report(), titles.c_str());
    EXPECT_TRUE(bRan) << errors;
    EXPECT_NE(errors.find("272: [Revenue] >\r\n"), std::string::npos) << errors;
    // The two lines are looked for as one piece, which also checks their order and that nothing
    // came between them.
    EXPECT_NE(errors.find("300: up\r\n301: Nowhere\r\n"), std::string::npos) << errors;
    // One format from the first script and one more through the condition "Big", which shows that
    // a newly defined condition can be used at once.
    EXPECT_EQ(pSign->GetConditionalFormats().GetCount(), nFormats + 2);
    EXPECT_EQ(pColumn->GetTitleText(), "Area");
    AtTitleFr* pTitle = pList->GetTitleBand() != nullptr ? pList->GetTitleBand()->FindTitleEntry(pColumn) : nullptr;
    ASSERT_NE(pTitle, nullptr);
    EXPECT_EQ(pTitle->GetTextFlags() & TEXT_ALIGN_MASK, 2u);

    // A bare template name is the report folder's.
    const std::string templatePath = m_folder.Path() + "/list.zmt";
    // The template is made from the report file, which knows nothing of the texts added to the
    // open report. That is why "Sign" is gone once it is applied.
    zeltest::WriteTemplateOfReport(m_reportPath, templatePath);
    if (HasFatalFailure()) return;
    std::tie(bRan, errors) = RunScriptOn(Report(),
                                         "assert(not report.apply_template('none.zmt'))\n"
                                         "assert(report.apply_template('list.zmt'))\n"
                                         "assert(not object.set_text('Sign', 'gone with the old layout'))");
    EXPECT_TRUE(bRan) << errors;
    EXPECT_EQ(errors, "304: none.zmt\r\n281: Sign\r\n");
    // Applying a template puts a new layout in the document, so the report is fetched again.
    // pReport, pSign and pColumn belong to the old one and must not be used after this.
    EXPECT_EQ(dynamic_cast<AtRepFr*>(m_pDocument->GetReport())->FindByName("Sign"), nullptr);
}

// A script applies templates from the program's template folders and the
// report's own folder only: any other path (elsewhere, out by "../" or a
// link, a device, a system file) is refused as a missing template is, so
// that a script learns nothing of the files there.
TEST_F(AutoReportQueryTest, AScriptTakesTemplatesOnlyFromTheTemplateFoldersAndTheReportsFolder) {
    namespace fs = std::filesystem;
    zeltest::TempFolder outside{"zel-template-outside"};
    const std::string elsewhere = outside.Path() + "/elsewhere.zmt";
    // The file is a proper template that applies without trouble later in this test, so its
    // refusal in the loop can only be due to where it lies.
    zeltest::WriteTemplateOfReport(m_reportPath, elsewhere);
    if (HasFatalFailure()) return;
    // Both links lie in the report's folder and lead out of it. A check of the written path alone
    // would accept them, so the place they lead to has to be checked.
    fs::create_symlink(elsewhere, m_folder.Path() + "/link.zmt");
    fs::create_symlink("/etc", m_folder.Path() + "/etc");
    // One file is tried by its full path, by a relative path and through a link, followed by
    // system files, a device and bare folders.
    const std::string refused[] = {elsewhere, fs::relative(elsewhere, m_folder.Path()).string(),
                                   "link.zmt", "etc/passwd", "/etc/passwd", "/etc/shadow", "/dev/zero", "/", ".."};
    const AtRepObj* pReport = m_pDocument->GetReport();
    for (const std::string& path : refused) {
        // The double brackets are Lua's long text form, which takes the path as it is, without
        // reading escapes in it.
        auto [bRan, errors] = RunScriptOn(Report(), ("assert(not report.apply_template([[" + path + "]]))").c_str());
        EXPECT_TRUE(bRan) << path << ": " << errors;
        // The number 304 is the one a template that does not exist gets, and the path is repeated
        // just as the script wrote it. The answer is the same for a file that exists and for one
        // that does not.
        EXPECT_EQ(errors, "304: " + path + "\r\n");
        EXPECT_EQ(m_pDocument->GetReport(), pReport) << path << " was applied";
    }
    // The same file in the program's template folder.
    PrefSetTemplateDirectory(outside.Path().c_str(), FALSE);
    auto [bRan, errors] = RunScriptOn(Report(), ("assert(report.apply_template([[" + elsewhere + "]]))").c_str());
    // Set back directly after the run and before any check, so the outside folder counts as a
    // template folder for this one script only.
    PrefSetTemplateDirectory("", FALSE);
    EXPECT_TRUE(bRan) << errors;
    EXPECT_EQ(errors, "untouched");
    // A different pointer shows that the layout was replaced. pReport is only compared here and
    // not used, since the old layout may be gone.
    EXPECT_NE(m_pDocument->GetReport(), pReport);
}

// Scripts that held the program for ever: each ends with its error (the
// budget's own counts end it: the sandbox's tests show which), and the
// report takes the next script as before.
TEST_F(AutoReportQueryTest, AHostileScriptEndsWithItsErrorAndTheReportTakesTheNext) {
    // The entries pair a script with a piece of its error, and they run in turn on one report.
    // Most must be stopped by the budget; the others are refused for a single reason, such as a
    // finalizer or a text that is too long.
    const struct {
        const char* lpszScript;
        const char* lpszLine;
    } hostile[] = {
        // The budget's error is not pcall's or xpcall's to catch.
        {"while true do pcall(function() while true do end end) end", "ran too long"},
        {"while true do pcall(error) end", "ran too long"},
        {"while true do xpcall(function() while true do end end, function(m) return m end) end", "ran too long"},
        {"xpcall(function() while true do end end, function() while true do end end)", "ran too long"},
        {"local c <close> = setmetatable({}, {__close = function() while true do end end}) while true do end",
         "ran too long"},
        // Work inside C functions counts.
        {"local s = string.rep('a', 40000) s:find('.-.-.-.-b')", "ran too long"},
        {"local s = string.rep('a', 5000) s:gsub('(a-)(a-)(a-)b', '')", "ran too long"},
        {"local s = string.rep('a', 1e6) s:find(string.rep('a', 4e5) .. 'b', 1, true)", "ran too long"},
        {"local s = string.rep('x', 1e6) for i = 1, 1e6 do s:upper() end", "ran too long"},
        {"local a, b = string.rep('x', 1e7), string.rep('x', 1e7) while true do local c = a == b end", "ran too long"},
        {"table.move({}, 1, 1e15, 2)", "ran too long"},
        {"local t = {} for i = 1, 1e6 do table.insert(t, 1, i) end", "ran too long"},
        // A table that claims a length it does not have: the elements it
        // claims are charged.
        {"local t = setmetatable({}, {__len = function() return 1 << 40 end}) table.insert(t, 1, 'x')", "ran too long"},
        {"local t = setmetatable({}, {__len = function() return 1 << 40 end}) table.remove(t, 1)", "ran too long"},
        {"local t = setmetatable({}, {__len = function() return 1 << 40 end})\n"
         "while true do pcall(table.remove, t, 1) end",
         "ran too long"},
        {"local t = setmetatable({}, {__len = function() return 1 << 30 end, __index = type, __newindex = type})\n"
         "table.sort(t)",
         "ran too long"},
        {"string.rep('x', 1e18)", "too long for a script"},
        // A finalizer would loop with the hooks off.
        {"setmetatable({}, {__gc = function() while true do end end})", "finalizer"},
        // The report's operations count too; a text too long to keep is
        // refused before it is translated.
        {"query.add_column('', 'x', string.rep('[Revenue]+', 400000) .. '1')", "272: the expression text is too long"},
        {"for i = 1, 1e6 do query.and_detail('', string.rep('[Revenue] + ', 2000) .. '1 > 0') end", "ran too long"},
    };
    for (const auto& script : hostile) {
        auto [bRan, errors] = RunScriptOn(Report(), script.lpszScript);
        // bRan is not part of this check, because the table mixes scripts that are ended with ones
        // where an operation only reports a line and the script goes on.
        EXPECT_NE(errors.find(script.lpszLine), std::string::npos) << script.lpszScript << ": " << errors;
    }
    // An ordinary sort must still work after all of these, with its own budget and on the same
    // query. This is the half of the test that shows nothing was left behind.
    auto [bRan, errors] = RunScriptOn(Report(), "assert(query.sort('', 'Line Name', 'ascend'))");
    EXPECT_TRUE(bRan) << errors;
}

}  // namespace
