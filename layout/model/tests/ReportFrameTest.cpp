// The report frame: a new report's parts and settings, the page size and
// margins, the name index, the stored form read back, and the
// report-columns text (names cut to 70 characters; a short or damaged text
// still gives its records).
#include "layout/model/AtRepFr.h"

#include "LayoutModelTestSupport.h"
#include "TextFrameTestSupport.h"

#include "layout/model/AtRect.h"
#include "layout/model/OwnedObList.h"
#include "prompts/drill/ReportColumn.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<const ReportColumn*> Columns(const CObList& list) {
    std::vector<const ReportColumn*> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(static_cast<const ReportColumn*>(list.GetNext(pos)));
    return out;
}

class ReportColumnsText : public ::testing::Test {
protected:
    ~ReportColumnsText() override {
        DeleteListObjects(written);
        DeleteListObjects(read);
    }
    CObList written;
    CObList read;
};

TEST_F(ReportColumnsText, FixedWidthFieldsReadBackHeadFirst) {
    written.AddTail(new ReportColumn(CatListID(DWORD{17}), CString("Region Name"), 3));
    written.AddTail(new ReportColumn(CatListID(DWORD{4242}), CString("Revenue"), 2));
    CString text;
    AtRepFr::FormatReportColumns(text, written);
    const std::string s = text.GetString();
    ASSERT_EQ(s.size(), 40u + 2 * 110u);
    EXPECT_EQ(s.substr(0, 20), std::string(17, ' ') + "340");  // 2 x 150 + 40
    EXPECT_EQ(s.substr(20, 20), std::string(19, ' ') + "2");
    EXPECT_EQ(s.substr(60, 70), std::string(59, ' ') + "Region Name");

    AtRepFr::ParseReportColumns(text, read);
    const auto columns = Columns(read);
    ASSERT_EQ(columns.size(), 2u);
    // Each record goes to the head: the list comes back reversed.
    EXPECT_EQ(std::string(columns[0]->GetName().GetString()), "Revenue");
    EXPECT_EQ(columns[0]->GetCatalogId().GetSerial(), 4242u);
    EXPECT_EQ(columns[0]->GetDataType(), 2);
    EXPECT_EQ(std::string(columns[1]->GetName().GetString()), "Region Name");
    EXPECT_EQ(columns[1]->GetDataType(), 3);
}

TEST_F(ReportColumnsText, ALongNameIsCutAndCorruptsNoLaterField) {
    // 80 characters, some of them two bytes long: the cut counts characters.
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += i % 2 ? "a" : "\xC3\xA9";
    written.AddTail(new ReportColumn(CatListID(DWORD{5}), CString(longName.c_str()), 4));
    written.AddTail(new ReportColumn(CatListID(DWORD{6}), CString("After"), 7));
    CString text;
    AtRepFr::FormatReportColumns(text, written);
    AtRepFr::ParseReportColumns(text, read);
    const auto columns = Columns(read);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(std::string(columns[1]->GetName().GetString()), longName.substr(0, 35 * 3));  // 70 characters
    EXPECT_EQ(columns[1]->GetCatalogId().GetSerial(), 5u);
    EXPECT_EQ(columns[1]->GetDataType(), 4);
    EXPECT_EQ(std::string(columns[0]->GetName().GetString()), "After");
    EXPECT_EQ(columns[0]->GetCatalogId().GetSerial(), 6u);
    EXPECT_EQ(columns[0]->GetDataType(), 7);
}

TEST_F(ReportColumnsText, AShortOrDamagedTextStillGivesItsRecords) {
    struct Case {
        const char* name;
        std::string text;
        size_t records;
    };
    const std::string header = std::string(17, ' ') + "490" + std::string(19, ' ') + "3";
    const std::string record = std::string(18, ' ') + "12" + std::string(66, ' ') + "Name" + std::string(19, ' ') + "2";
    const Case cases[] = {
        // Fewer records than the count: those past the end are empty.
        {"short", header + record, 3},
        // A damaged count is held to the most columns a report can have.
        {"huge count", std::string(20, ' ') + std::string(11, ' ') + "999999999" + record, 4096},
        {"negative count", std::string(20, ' ') + std::string(18, ' ') + "-5" + record, 0},
        {"empty", "", 0},
        {"letters for numbers", std::string(20, 'x') + std::string(19, ' ') + "1" + std::string(20, 'y') + "N", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteListObjects(read);
        AtRepFr::ParseReportColumns(CString(c.text.c_str()), read);
        const auto columns = Columns(read);
        ASSERT_EQ(columns.size(), c.records);
        if (c.records == 3) {
            // The record the text holds went to the head first: it is last.
            EXPECT_EQ(std::string(columns[2]->GetName().GetString()), "Name");
            EXPECT_EQ(columns[2]->GetCatalogId().GetSerial(), 12u);
            EXPECT_EQ(columns[0]->GetCatalogId().GetSerial(), 0u);
            EXPECT_TRUE(columns[0]->GetName().IsEmpty());
            EXPECT_EQ(columns[0]->GetDataType(), 0);
        }
        if (std::string(c.name) == "letters for numbers") {
            EXPECT_EQ(columns[0]->GetCatalogId().GetSerial(), 0u);
            EXPECT_EQ(std::string(columns[0]->GetName().GetString()), "N");
        }
    }
}

class ReportFrameTest : public ::testing::Test {
protected:
    laytest::FakeServices m_services;
};

TEST_F(ReportFrameTest, ANewReportHasItsThreePartsNamedAndTheNewMargins) {
    AtRepFr report{AtRepFr::NewReport{}};
    ASSERT_NE(report.GetHeaderFrame(), nullptr);
    ASSERT_NE(report.GetFooterFrame(), nullptr);
    ASSERT_NE(report.GetBodyFrame(), nullptr);
    EXPECT_EQ(report.GetChildCount(), 3);
    EXPECT_EQ(report.GetHeaderFrame()->GetName(), CString("Page Header"));
    EXPECT_EQ(report.FindByName(CString("Body")), report.GetBodyFrame());
    EXPECT_TRUE(report.IsPageBand(report.GetFooterFrame()));
    EXPECT_FALSE(report.IsPageBand(report.GetBodyFrame()));
    EXPECT_EQ(report.GetMargin(MARGIN_LEFT), 318);
    EXPECT_EQ(report.GetMargin(MARGIN_TOP), 254);
    EXPECT_TRUE(report.GetDrillOption());
    EXPECT_EQ(report.GetZoomMode(), ZOOM_PERCENT);
    EXPECT_EQ(report.GetZoomPercent(), 100);
    EXPECT_TRUE(report.GetQueryMediator()->IsQuery(nullptr));
    // The report owns its picture library, which its objects reach.
    ASSERT_NE(report.GetBitmapLibrary(), nullptr);
    EXPECT_EQ(report.GetBodyFrame()->GetBitmapLibrary(), report.GetBitmapLibrary());
    // Never hidden.
    report.SetHidden(TRUE);
    EXPECT_FALSE(report.IsHidden());
    // The size is the page less the margins; a new size asks for the paper
    // code again.
    report.SetPaperCode(9);
    report.SetPageSize(SIZE{2100, 2970});
    EXPECT_EQ(report.GetWidth(), 2100 - 636);
    EXPECT_EQ(report.GetHeight(), 2970 - 508);
    EXPECT_EQ(report.GetPaperCode(), 0);
    report.SetMargin(MARGIN_RIGHT, 0);
    EXPECT_EQ(report.GetWidth(), 2100 - 318);
    report.SetZoom(ZOOM_PERCENT, 500);
    EXPECT_EQ(report.GetZoomPercent(), 200);
    // The data frame is set by default only while the parts are the only
    // frames.
    report.SetDefaultDataFrame(report.GetBodyFrame());
    EXPECT_EQ(report.GetDataFrame(), report.GetBodyFrame());
}

// The paper code is looked for once the page size is known: the code
// found, or -1 for none, stays until the page size changes.
TEST_F(ReportFrameTest, ThePaperCodeIsFoundOnceForEachPageSize) {
    AtRepFr report{AtRepFr::NewReport{}};
    std::vector<std::pair<int, int>> asked;
    auto find = [&](int w, int l) {
        asked.emplace_back(w, l);
        return w == 2100 && l == 2970 ? 9 : 0;
    };
    report.SetPageSize(SIZE{2100, 2970});
    report.DeterminePaperCode(find);
    EXPECT_EQ(report.GetPaperCode(), 9);
    report.DeterminePaperCode(find);
    report.SetPageSize(SIZE{1500, 1500});
    EXPECT_EQ(report.GetPaperCode(), 0);
    report.DeterminePaperCode(find);
    EXPECT_EQ(report.GetPaperCode(), -1);
    report.DeterminePaperCode(find);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2100, 2970}, {1500, 1500}}));
    report.SetPageSize(SIZE{0, 0});
    report.DeterminePaperCode(find);
    EXPECT_EQ(report.GetPaperCode(), 0);
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(ReportFrameTest, TheNameIndexTakesFreeNamesOnly) {
    AtRepFr report{AtRepFr::NewReport{}};
    auto* pBox = new AtRect;
    pBox->SetName(CString("Box"));
    report.GetBodyFrame()->AddChild(pBox, SIZE{0, 0});
    EXPECT_TRUE(report.RegisterName(pBox, CString()));
    EXPECT_FALSE(report.RegisterName(report.GetBodyFrame(), CString("Box")));
    EXPECT_EQ(report.FindByName(CString("Box")), pBox);
    EXPECT_EQ(report.RemoveName(CString("Box")), pBox);
    EXPECT_EQ(report.FindByName(CString("Box")), nullptr);
    // Rebuilt: every object named and entered, a taken name made unique.
    auto* pTwin = new AtRect;
    pTwin->SetName(CString("Box"));
    report.GetBodyFrame()->AddChild(pTwin, SIZE{0, 0});
    report.RebuildNameIndex();
    EXPECT_NE(report.FindByName(CString("Box")), nullptr);
    EXPECT_NE(pBox->GetName(), pTwin->GetName());
    EXPECT_EQ(report.FindByName(pTwin->GetName()), pTwin);
    EXPECT_EQ(report.FindByName(pBox->GetName()), pBox);
}

TEST_F(ReportFrameTest, DeletingKeepsThePartsAndClearsAGoneDataFrame) {
    AtRepFr report{AtRepFr::NewReport{}};
    auto* pFrame = new AtFormFr(SIZE{100, 100});
    auto* pInner = new AtFormFr(SIZE{50, 50});
    pFrame->AddChild(pInner, SIZE{0, 0});
    report.GetBodyFrame()->AddChild(pFrame, SIZE{0, 0});
    report.GetHeaderFrame()->AddChild(new AtRect, SIZE{0, 0});
    report.RebuildNameIndex();
    report.SetDataFrame(pInner);

    // The body named: its contents go, the body stays.
    CObList deleted;
    deleted.AddTail(report.GetBodyFrame());
    EXPECT_FALSE(report.RemoveDeleted(deleted));
    EXPECT_EQ(report.GetChildCount(), 3);
    EXPECT_EQ(report.GetBodyFrame()->GetChildCount(), 0);
    EXPECT_EQ(report.GetDataFrame(), nullptr);
    EXPECT_EQ(report.GetHeaderFrame()->GetChildCount(), 1);
    // The report frame named: every part emptied.
    deleted.RemoveAll();
    deleted.AddTail(&report);
    report.RemoveDeleted(deleted);
    EXPECT_EQ(report.GetHeaderFrame()->GetChildCount(), 0);
    EXPECT_EQ(report.GetChildCount(), 3);
}

// The report's own query takes the new column of each of its columns that
// the map replaces (a placeholder bound to a column): at its end, shown,
// pointed at the query. A column the query holds already, one that another
// query lists, a key the query does not hold and an entry without a new
// column add nothing.
TEST_F(ReportFrameTest, RemappingAddsTheNewColumnsOfTheReportsQueryColumns) {
    AtRepFr report{AtRepFr::NewReport{}};
    AtQuery& query = *report.GetQueryMediator()->GetBoundQuery();
    auto* pRegion = new AtQCol(12, "Region", 20);
    auto* pLine = new AtQCol(12, "Line", 20);
    auto* pYear = new AtQCol(2, "Year", 4);
    for (AtQCol* p : {pRegion, pLine, pYear}) query.AddColumn(p, -1, FALSE, FALSE);
    auto* pArea = new AtQCol(12, "Area", 20);  // free-standing: the query takes it
    AtRepFr other{AtRepFr::NewReport{}};
    AtQuery& otherQuery = *other.GetQueryMediator()->GetBoundQuery();
    auto* pListed = new AtQCol(12, "Listed", 20);
    otherQuery.AddColumn(pListed, -1, FALSE, FALSE);
    AtQCol outside(12, "Outside", 20);
    AtQCol nowhere(12, "Nowhere", 20);

    ReportQColMediator region(pRegion), line(pLine), year(pYear), area(pArea), listed(pListed);
    ReportQColMediator outsideKey(&outside), nowhereValue(&nowhere);
    ReportColumnRemap map{{&region, &area}, {&line, &listed}, {&year, &region}, {&outsideKey, &nowhereValue}};
    ReportQColMediator unmapped;
    map[&unmapped] = nullptr;
    ReportColumnFanOut fanOut = OneEach(map);
    report.RemapColumnsForQuery(fanOut, 0);

    std::vector<AtQCol*> columns;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;)
        columns.push_back(static_cast<AtQCol*>(query.GetColumnList().GetNext(pos)));
    EXPECT_EQ(columns, (std::vector<AtQCol*>{pRegion, pLine, pYear, pArea}));
    EXPECT_EQ(pArea->GetQuery(), &query);
    EXPECT_EQ(pListed->GetQuery(), &otherQuery);
    EXPECT_EQ(otherQuery.GetColumnCount(), 1);
    EXPECT_EQ(nowhere.GetQuery(), nullptr);
}

TEST_F(ReportFrameTest, TheStoredFormReadsBack) {
    AtRepFr report{AtRepFr::NewReport{}};
    report.SetPageSize(SIZE{2159, 2794});
    report.SetMargins(RECT{100, 200, 300, 400});
    report.SetZoom(ZOOM_FIT_PAGE, 75);
    report.SetTexts(CString("First"), CString("Second"));
    report.SetFullWidth(TRUE);
    report.SetPortrait(FALSE);
    report.SetFollowsPrinter(TRUE);
    report.SetPaperCode(-1);
    report.SetReportOption(2, 7);
    report.SetDataFrame(report.GetBodyFrame());
    const zeltest::Bytes bytes = zeltest::StoreObject(&report);

    auto pRead = laytest::ReadReportObject<AtRepFr>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetPageSize().cx, 2159);
    EXPECT_EQ(pRead->GetPageSize().cy, 2794);
    EXPECT_EQ(pRead->GetPaperCode(), 0);  // -1 is written as 0
    EXPECT_EQ(pRead->GetMargin(MARGIN_BOTTOM), 400);
    EXPECT_EQ(pRead->GetZoomMode(), ZOOM_FIT_PAGE);
    EXPECT_EQ(pRead->GetZoomPercent(), 75);
    EXPECT_EQ(pRead->GetFirstText(), CString("First"));
    EXPECT_EQ(pRead->GetSecondText(), CString("Second"));
    EXPECT_TRUE(pRead->IsFullWidth());
    EXPECT_FALSE(pRead->IsPortrait());
    EXPECT_TRUE(pRead->FollowsPrinter());
    EXPECT_EQ(pRead->GetReportOption(2), 7);
    EXPECT_EQ(pRead->GetDataFrame(), pRead->GetBodyFrame());
    EXPECT_EQ(pRead->GetHeaderFrame()->GetName(), CString("Page Header"));
    EXPECT_EQ(pRead->FindByName(CString("Page Footer")), pRead->GetFooterFrame());
    ASSERT_NE(pRead->GetBitmapLibrary(), nullptr);
    EXPECT_NE(pRead->GetBitmapLibrary(), report.GetBitmapLibrary());

    // Margins beyond 16 bits are refused, not cut.
    report.SetMargins(RECT{70000, 0, 0, 0});
    EXPECT_ANY_THROW(zeltest::StoreObject(&report));
}

// ---- a report of build 15100, by hand ----

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::Str;
using zeltest::Word;

// An object of the oldest form: pattern and border inline, alignment
// without a reference, the name, a 16-bit size, the flag word and the rest
// of that build's fields.
Bytes OldObjectBody(const char* lpszName, WORD wWidth, WORD wHeight) {
    const Bytes line = Cat({Word(0), Word(0), zeltest::DWord(0), Word(0)});
    return Cat({Word(0), zeltest::DWord(0), zeltest::DWord(0xFFFFFF), line, line, line, line, Word(0), Word(0),
                Word(0), Word(0), Word(0), Word(0), Str(lpszName), Word(wWidth), Word(wHeight), Word(0), Word(0),
                Word(1), zeltest::DWord(20), Word(0), Word(0)});
}

// A form frame's own part: its entries, group mode, repeat counts and
// down-first, and the group column (null) of the old form.
Bytes OldFormPart(const Bytes& entries, WORD wCount) {
    return Cat({Word(wCount), entries, Word(0), Word(1), Word(1), Word(0), Word(0)});
}

TEST_F(ReportFrameTest, ABuild15100ReportOpensOnUSLetter) {
    // Load-table indices: 1 the report frame's class, 2 the frame, 3 the
    // entry class, 4 the first entry, 5 the form frame class, 6 the header,
    // 7 and 8 the footer's entry and frame, 9 and 10 the body's.
    auto part = [](bool bFirst, const char* lpszName) {
        const Bytes entryClass = bFirst ? ClassRecord("AtFormObj", 0) : Word(0x8003);
        const Bytes formClass = bFirst ? ClassRecord("AtFormFr", 0) : Word(0x8005);
        return Cat({entryClass, formClass, OldObjectBody(lpszName, 0, 100), OldFormPart({}, 0), Word(0), Word(0)});
    };
    const Bytes entries = Cat({part(true, "Page Header"), part(false, "Page Footer"), part(false, "Body")});
    const Bytes bytes =
        Cat({ClassRecord("AtRepFr", 0), OldObjectBody("", 1523, 2286), OldFormPart(entries, 3),
             Word(0),                                     // the old prompt holders: none
             Word(0), Word(0), Word(1), Word(0),          // options A, B, portrait, option C
             Word(100), Word(static_cast<WORD>(-3)),      // zoom
             Word(0), Str(""), Str(""),                   // no data frame, the two texts
             Word(318), Word(254), Word(318), Word(254),  // margins
             Word(0),                                     // no old query
             Word(6), Word(8), Word(10),                  // header, footer, body
             Word(0)});                                   // no picture library
    auto pRead = laytest::ReadReportObject<AtRepFr>(bytes, 15100);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetPageSize().cx, 2159);
    EXPECT_EQ(pRead->GetPageSize().cy, 2794);
    EXPECT_EQ(pRead->GetPaperCode(), 1);
    EXPECT_EQ(pRead->GetScreenPageExtent().cx, 0);
    EXPECT_FALSE(pRead->FollowsPrinter());
    EXPECT_FALSE(pRead->IsFullWidth());
    EXPECT_TRUE(pRead->GetDrillOption());
    EXPECT_EQ(pRead->GetFooterFrame()->GetName(), CString("Page Footer"));
    EXPECT_EQ(pRead->GetBodyFrame()->GetParent(), pRead.get());
    EXPECT_EQ(pRead->FindByName(CString("Body")), pRead->GetBodyFrame());
    // The parts must be three of the frame's own: the header named twice is
    // refused.
    Bytes twice = bytes;
    twice[twice.size() - 4] = 6;  // the body's reference names the header
    EXPECT_ANY_THROW(laytest::ReadReportObject<AtRepFr>(twice, 15100));
}

}  // namespace
