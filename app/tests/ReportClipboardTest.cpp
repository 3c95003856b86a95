// The report document's clipboard data over the sample database: its two
// formats registered once, copied report objects behind their query header,
// text segments, and rows of the report's query as tab-separated text.
#include "SampleCatalogReportTest.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "MemoryClipboard.h"
#include "ReportDocClipboard.h"
#include "SampleReport.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "charts/AtGraph.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/props/AtAlign.h"
#include "query/mediators/ClipboardHeader.h"
#include "query/mediators/QueryClipboardHeader.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ClipboardCommands.h"
#include "view/DropRebind.h"

#include <string>
#include <vector>

namespace apptest {
namespace {

// Reads what a copy wrote in the transfer mode: the header, then the
// object list (owned by the caller), or with pCount only the list's count
// (report objects read this way carry copies of their columns that only a
// paste's re-binding takes over).
void ReadTransfer(const ClipboardData::Bytes& bytes, CClipboardHeader& header, CObList& objects,
                  DWORD_PTR* pCount = nullptr) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
    MFCArchive ar(&file, CArchive::load, 4096);
    header.Serialize(ar);
    if (pCount != nullptr)
        *pCount = ar.ReadCount();
    else
        SerializeObList(ar, objects);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "text after the last line break";
    return lines;
}

class ReportClipboardTest : public SampleCatalogReportTest {
protected:
    // The grouped revenue list, its first two columns in a list frame.
    std::unique_ptr<CZelDoc> NewListReport() {
        auto pDoc = std::make_unique<CZelDoc>();
        EXPECT_TRUE(pDoc->OnNewDocument(m_context));
        auto* pReport = new AtRepFr(AtRepFr::NewReport{});
        auto* pQuery = static_cast<AtPowerQuery*>(pReport->GetQueryMediator()->GetQuery());
        std::string why;
        EXPECT_TRUE(BuildRevenueListQuery(m_session->Catalog(), *pQuery, why)) << why;
        auto* pList = new AtListFr(SIZE{1600, 2000});
        CObList columns;
        for (int i = 0; i < 2; ++i)
            columns.AddTail(new AtTextFr(SIZE{600, 40}, ReportQColMediator(pQuery->GetColumnAt(i + 1)), FALSE));
        pList->InsertObjects(columns, TRUE);
        pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        pReport->SetDataFrame(pList);
        pDoc->SetReport(pReport);
        m_pList = pList;
        EXPECT_EQ(pDoc->RunReportQueries(), 1);
        return pDoc;
    }

    AtListFr* m_pList = nullptr;
};

TEST_F(ReportClipboardTest, TheFirstDocumentRegistersTheTwoFormatsAndLaterOnesReuseThem) {
    CZelDoc first;
    const UINT nObjects = GetReportObjectClipboardFormat();
    const UINT nText = GetTextSegClipboardFormat();
    EXPECT_EQ(nObjects, ZelRegisterClipboardFormat(kReportObjectClipboardFormat));
    EXPECT_EQ(nText, ZelRegisterClipboardFormat(kTextSegClipboardFormat));
    EXPECT_NE(nObjects, nText);
    CZelDoc second;
    EXPECT_EQ(GetReportObjectClipboardFormat(), nObjects);
    EXPECT_FALSE(RegisterReportClipboardFormats());
}

TEST_F(ReportClipboardTest, CopiedColumnsOfOneQueryGoBehindOneHeaderEntryAndReadBack) {
    auto pDoc = NewListReport();
    CObList details;
    m_pList->CollectColumnBodies(details, TRUE);
    ASSERT_EQ(details.GetCount(), 2);
    // The second column first, then both again: each object once, in the
    // order selected.
    CObList selected;
    selected.AddTail(details.GetTail());
    selected.AddTail(&details);
    ClipboardData data;
    PutReportObjects(data, selected, {pDoc->GetQueryFrame()});
    const ClipboardData::Bytes* pBytes = data.Get(GetReportObjectClipboardFormat());
    ASSERT_NE(pBytes, nullptr);

    CClipboardHeader header;
    CObList read;
    DWORD_PTR nObjects = 0;
    ReadTransfer(*pBytes, header, read, &nObjects);
    ASSERT_EQ(header.GetEntryCount(), 1);
    const QueryClipboardHeader& entry = header.GetEntryAt(0);
    AtQuery* pQuery = pDoc->GetQuery();
    EXPECT_EQ(entry.GetQueryId(), pQuery->GetQueryId());
    ASSERT_EQ(entry.GetColumnIdCount(), 2);
    EXPECT_EQ(entry.GetColumnIdAt(0), pQuery->GetColumnAt(2)->GetObjectID());
    EXPECT_EQ(entry.GetColumnIdAt(1), pQuery->GetColumnAt(1)->GetObjectID());
    EXPECT_TRUE(entry.AreMainColumns());
    EXPECT_TRUE(header.IsAcceptedBy(pQuery));
    EXPECT_EQ(nObjects, 2u);

    // Through the clipboard as a copy puts it.
    MemoryClipboard clipboard;
    ASSERT_TRUE(clipboard.Put(data));
    EXPECT_TRUE(clipboard.IsFormatAvailable(GetReportObjectClipboardFormat()));
}

// Each kind of object a user copies out of the sample report (with a
// picture, a chart, a rectangle and a form of two boxes added) pastes back
// as one object of its kind. An alignment against an object the copy also
// carries comes along, pointing at the pasted one; one against an object
// left behind is let go of, since the paste would own nothing it named
// (and refuses data that makes such an object).
TEST_F(ReportClipboardTest, EachKindOfObjectCopiedPastesBackWithTheAlignmentsItCarries) {
    SampleReport sample;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(m_session->Catalog(), sample, why)) << why;
    AtRepFr& report = *sample.pReport;
    RegisterReportClipboardFormats();
    auto* pPicture = new AtRepBMP(SIZE{200, 100});
    auto* pChart = new AtGraph(AtGraph::NewGraph{});
    pChart->SetSize(SIZE{300, 200});
    auto* pBox = new AtRect(SIZE{120, 80});
    auto* pForm = new AtFormFr(SIZE{600, 300});
    auto* pLeft = new AtRect(SIZE{100, 100});
    auto* pRight = new AtRect(SIZE{100, 100});
    pForm->AddChild(pLeft, SIZE{0, 0});
    pForm->AddChild(pRight, SIZE{200, 150});
    AtAlign against;
    against.Set(ALIGN_HORZ_LEFT, ALIGN_REF_OBJECT, pLeft, 0, 0);
    pRight->SetAlign(against);
    for (AtRepObj* pObject : std::vector<AtRepObj*>{pPicture, pChart, pBox, pForm})
        report.GetBodyFrame()->AddChild(pObject, SIZE{0, 3000});
    AtFormFr* pFooter = sample.pList->GetFooterObject();
    ASSERT_NE(pFooter, nullptr);
    CObList totals;
    pFooter->GetChildren(totals);
    ASSERT_FALSE(totals.IsEmpty());
    auto* pTotal = static_cast<AtRepObj*>(totals.GetTail());
    ASSERT_EQ(pTotal->GetAlign().GetHorizontalReference(), ALIGN_REF_OBJECT);
    CObList header;
    report.GetHeaderFrame()->GetChildren(header);
    ASSERT_FALSE(header.IsEmpty());
    auto* pTitle = static_cast<AtRepObj*>(header.GetHead());

    // Whether every alignment inside the pasted object that names an
    // object names one of the pasted object's own, and how many do.
    auto alignedInside = [](AtRepObj& pasted, int& rnAligned) {
        CObList owned;
        pasted.CollectObjects(owned);
        rnAligned = 0;
        for (POSITION pos = owned.GetHeadPosition(); pos != nullptr;) {
            const ZelObject* pReference =
                static_cast<AtRepObj*>(owned.GetNext(pos))->GetAlign().GetReferenceObject();
            if (pReference == nullptr) continue;
            ++rnAligned;
            if (owned.Find(const_cast<ZelObject*>(pReference)) == nullptr) return false;
        }
        return true;
    };
    struct Case {
        const char* lpszWhat;
        AtRepObj* pObject;
        bool bAlignedInside;  // some alignment names an object of the copy
    };
    const Case cases[] = {
        {"a text frame", pTitle, false},
        {"a list frame, its totals under its columns", sample.pList, true},
        {"a total under a column left behind", pTotal, false},
        {"a picture", pPicture, false},
        {"a chart", pChart, false},
        {"a rectangle", pBox, false},
        {"a form, one box aligned against the other", pForm, true},
        {"a box aligned against one left behind", pRight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        CObList selected;
        selected.AddTail(c.pObject);
        ClipboardData data;
        PutReportObjects(data, selected, {report.GetQueryMediator()});
        NewObjects objects;
        ASSERT_TRUE(ReadDroppedObjects(GetReportObjectClipboardFormat(), data, report, objects));
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_EQ(objects.front()->GetRuntimeClass(), c.pObject->GetRuntimeClass());
        int nAligned = 0;
        EXPECT_TRUE(alignedInside(*objects.front(), nAligned));
        EXPECT_EQ(nAligned > 0, c.bAlignedInside);
        if (c.pObject == pTotal || c.pObject == pRight) {
            EXPECT_EQ(objects.front()->GetAlign().GetHorizontalAlignment(), ALIGN_HORZ_NONE);
            EXPECT_EQ(objects.front()->GetAlign().GetHorizontalReference(), ALIGN_REF_NONE);
        }
        // The copied object keeps its own alignment.
        if (c.pObject == pRight) {
            EXPECT_EQ(pRight->GetAlign().GetReferenceObject(), pLeft);
        }
        // Given up, as a paste not placed is.
        DiscardReadObjects(objects);
    }
}

TEST_F(ReportClipboardTest, TextSegmentsGoWithAnEmptyHeaderBesideTheirText) {
    CZelDoc doc;
    CObList segments;
    AtTextTxt literal("North \xc3\xa9t\xc3\xa9");
    segments.AddTail(&literal);
    ClipboardData data;
    PutTextSegments(data, segments, "North \xc3\xa9t\xc3\xa9");
    EXPECT_EQ(data.GetText(), "North \xc3\xa9t\xc3\xa9");
    const ClipboardData::Bytes* pBytes = data.Get(GetTextSegClipboardFormat());
    ASSERT_NE(pBytes, nullptr);
    CClipboardHeader header;
    CObList read;
    ReadTransfer(*pBytes, header, read);
    EXPECT_EQ(header.GetEntryCount(), 0);
    ASSERT_EQ(read.GetCount(), 1);
    delete read.GetHead();

    // No segments: the text alone.
    ClipboardData plain;
    PutTextSegments(plain, CObList(), "plain");
    EXPECT_EQ(plain.GetFormats(), std::vector<UINT>{CF_TEXT});
    ClipboardData none;
    PutObjectNotAvailableText(none);
    EXPECT_EQ(none.GetText(), "Object Not Available\r\n");
}

TEST(ReportItemNames, PageObjectAndDataItemsAreNamedAsLinksAskForThem) {
    EXPECT_EQ(MakePageItemName("3"), CString("Image P3"));
    EXPECT_EQ(MakePageItemName("2B"), CString("Image P2B"));
    EXPECT_EQ(MakePageItemName(""), CString("Image P1"));
    EXPECT_EQ(MakeObjectItemName(TRUE, FALSE, FALSE), CString("Picture"));
    EXPECT_EQ(MakeObjectItemName(TRUE, TRUE, FALSE), CString("Bitmap"));
    EXPECT_EQ(MakeObjectItemName(FALSE, TRUE, TRUE), CString("Text"));

    EXPECT_EQ(ReportDataClip({0, 2}, 1, 10, TRUE).GetItemName(), CString("DATA C0 C2|1:10"));
    // Row numbers in either order, 1-based: 5 and 2 are the rows 1 to 4.
    const ReportDataClip rows = ReportDataClip::FromRowNumbers({0}, 5, 2);
    EXPECT_EQ(rows.GetFirstRow(), 1u);
    EXPECT_EQ(rows.GetLastRow(), 4u);
    EXPECT_TRUE(rows.HasHeaderRow());
    const ReportDataClip every = ReportDataClip::FromRowNumbers({0}, 0, ReportDataClip::kAllRows);
    EXPECT_EQ(every.GetFirstRow(), 0u);
    EXPECT_GE(every.GetLastRow(), 0xFFFFFFFEu);
    struct Case {
        const char* name;
        std::vector<int> columns;
        DWORD first, last;
    } cases[] = {
        {"DATA C0 C2|1:10", {0, 2}, 1, 10},
        {"DATA", {}, 0, ReportDataClip::kAllRows},
        {"DATA C7|5", {7}, 5, ReportDataClip::kAllRows},
        {"DATA C1 C|3:", {1}, 3, ReportDataClip::kAllRows},
        {"DATA C99999999999|0:1", {}, 0, 1},
    };
    for (const Case& c : cases) {
        const ReportDataClip clip = ReportDataClip::FromItemName(c.name);
        EXPECT_EQ(clip.GetColumns(), c.columns) << c.name;
        EXPECT_EQ(clip.GetFirstRow(), c.first) << c.name;
        EXPECT_EQ(clip.GetLastRow(), c.last) << c.name;
        EXPECT_FALSE(clip.HasHeaderRow()) << c.name;
    }
}

TEST_F(ReportClipboardTest, RowsOfTheRangeGoAsTabbedLinesAfterTheColumnNames) {
    auto pDoc = NewListReport();
    AtQuery* pQuery = pDoc->GetQuery();
    DWORD dwLast = 0;
    ASSERT_TRUE(pQuery->FetchAllRows(dwLast));
    const SampleTable table = FetchedTable(*pQuery);
    ASSERT_GT(table.rows.size(), 12u);
    const ReportQueryMediator& query = *pDoc->GetQueryFrame();

    // Rows 1 to 10 (0-based) of columns 0 and 2, headed by their names.
    const ReportDataClip clip({0, 2}, 1, 10, TRUE);
    ClipboardData data;
    ReportDataCopyResult result;
    ASSERT_TRUE(clip.Render(query, data, result));
    const ClipboardData::Bytes& bytes = *data.Get(CF_TEXT);
    EXPECT_EQ(bytes.back(), 0);
    const std::vector<std::string> lines = Lines(data.GetText());
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], table.columns[0] + "\t" + table.columns[2]);
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], table.rows[i][0] + "\t" + table.rows[i][2]) << "row " << i;
    EXPECT_EQ(result.dwRows, 10u);
    EXPECT_FALSE(result.bStopped);
    EXPECT_EQ(result.message, CString((std::string(ZelGetString(IDS_CLIPBOARD_COPY_DONE)) + "10").c_str()));

    // The data item of the list's first column for all rows: every row.
    CObList details;
    m_pList->CollectColumnBodies(details, TRUE);
    CObList first;
    first.AddTail(details.GetHead());
    const ReportDataClip all = ReportDataClip::FromObjects(query, first, 0, ReportDataClip::kAllRows, FALSE);
    EXPECT_EQ(all.GetColumns(), std::vector<int>{0});
    ClipboardData every;
    ASSERT_TRUE(all.Render(query, every, result));
    EXPECT_EQ(Lines(every.GetText()).size(), table.rows.size());

    // A name without columns renders nothing.
    ClipboardData nothing;
    EXPECT_FALSE(ReportDataClip::FromItemName("DATA").Render(query, nothing, result));
    EXPECT_FALSE(nothing.Has(CF_TEXT));
}

}  // namespace
}  // namespace apptest
