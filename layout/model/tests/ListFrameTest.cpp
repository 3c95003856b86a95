// List frames and their column titles: the stored form through the build
// gates, the width the columns need, group frames in level order, the
// structure operations, and the titles following the columns with their
// repeat copies.
#include "layout/model/AtColTitles.h"
#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListBreaks.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtListLineMetrics.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/model/tests/TextFrameTestSupport.h"
#include "query/mediators/ReportQColMediator.h"

#include "AtQCol.h"
#include "BuildNumbers.h"
#include "ZelArchiveTestSupport.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using zeltest::Bytes;

namespace {

AtRect* Box(const char* lpszName, int cx, int cy = 40) {
    auto* pRect = new AtRect;
    pRect->SetName(lpszName);
    pRect->SetSize(SIZE{cx, cy});
    return pRect;
}

// Line widths that tell the grid line (3 per line) from the border (its
// left and right lines take 5 together).
class FakeLineMetrics : public IListLineMetrics {
public:
    FakeLineMetrics() : m_scope(this) {}
    int LineLogicalWidthX(const CLine&, CDC&) override { return 3; }
    int BorderInsetWidthX(const AtBorder&, CDC&, int) override { return 5; }

private:
    ZelServiceScope<IListLineMetrics> m_scope;
};

// A view that may show hidden objects.
class FakeView : public IReportViewState {
public:
    BOOL IsShowingGuides() override { return FALSE; }
    BOOL IsPrinting() override { return FALSE; }
    BOOL IsShowingHiddenObjects() override { return bShowHidden; }
    BOOL bShowHidden = FALSE;
};

class ViewReportFrame : public laytest::FakeReportFrame {
public:
    IReportViewState* GetReportView() override { return &view; }
    FakeView view;
};

std::vector<CString> ColumnNames(const AtListFr& list) {
    std::vector<CString> names;
    for (POSITION pos = list.GetColumns().GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<AtDetail*>(list.GetColumns().GetNext(pos))->GetBody()->GetName());
    return names;
}

class ListFrameTest : public ::testing::Test {
protected:
    // A column of the query at a group level (level mode 1 groups).
    AtQCol* Column(const char* lpszName, int nLevelMode = 0, int nLevel = 0) {
        auto pColumn = std::make_unique<AtQCol>(12, lpszName, 20);
        pColumn->SetLevelMode(nLevelMode, nLevel, FALSE);
        columns.push_back(std::move(pColumn));
        return columns.back().get();
    }

    laytest::FakeServices services;
    laytest::FakeTextServices textServices;
    std::vector<std::unique_ptr<AtQCol>> columns;
};

// ---- stored form ----

TEST_F(ListFrameTest, TodaysFormReadsBackAndIsWrittenAgainByteForByte) {
    AtListFr list(SIZE{2000, 300});
    list.AddColumn(Box("A", 500), nullptr);
    list.AddColumn(Box("B", 700), nullptr);
    list.CreateHeaderBand();
    list.CreateFooterBand();
    list.SetGridFlags(TRUE, FALSE, TRUE, TRUE);
    list.SetPageOptions(TRUE, FALSE);
    list.SetDetailRows(FALSE);
    list.SetQueryOrder(FALSE);
    list.SetKeepOptions(TRUE, TRUE);
    list.SetScrollBars(FALSE, TRUE);
    const Bytes bytes = zeltest::StoreObject(&list);

    const auto pRead = laytest::ReadReportObject<AtListFr>(bytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(ColumnNames(*pRead), (std::vector<CString>{"A", "B"}));
    EXPECT_EQ(pRead->GetColumnAt(1)->GetBody()->GetParent(), pRead.get());
    ASSERT_NE(pRead->GetHeaderObject(), nullptr);
    EXPECT_EQ(pRead->GetHeaderObject()->GetParent(), pRead.get());
    EXPECT_EQ(pRead->GetHeaderObject()->GetDownSuppression(), SUPPRESS_MIDDLE | SUPPRESS_LAST);
    ASSERT_NE(pRead->GetTitleBand(), nullptr);
    EXPECT_EQ(pRead->GetTitleBand()->GetParent(), pRead.get());
    BOOL f = FALSE, g = FALSE, c = FALSE, r = FALSE;
    pRead->GetGridFlags(f, g, c, r);
    EXPECT_TRUE(f && !g && c && r);
    EXPECT_TRUE(pRead->PageAfterHeader());
    EXPECT_FALSE(pRead->ShowsDetailRows());
    EXPECT_FALSE(pRead->KeepsQueryOrder());
    EXPECT_TRUE(pRead->KeepsWithNext() && pRead->KeepsTogether());
    EXPECT_FALSE(pRead->HasHorizontalScrollBar());
    EXPECT_TRUE(pRead->HasRepeatCopies());  // the clean-up runs once after loading
    EXPECT_EQ(zeltest::StoreObject(pRead.get()), bytes);
}

TEST_F(ListFrameTest, AGridLineOfStyleNoneTurnsEveryGridFlagOff) {
    AtListFr list(SIZE{2000, 300});
    list.CopyGridLine(CLine());
    const auto pRead = laytest::ReadReportObject<AtListFr>(zeltest::StoreObject(&list));
    ASSERT_NE(pRead, nullptr);
    BOOL f = TRUE, g = TRUE, c = TRUE, r = TRUE;
    pRead->GetGridFlags(f, g, c, r);
    EXPECT_FALSE(f || g || c || r);
}

TEST_F(ListFrameTest, HeaderSuppressionBitsAreFlippedInFilesBeforeBuild15924) {
    AtListFr list(SIZE{2000, 300});
    list.CreateHeaderBand();
    list.GetHeaderObject()->SetDownSuppression(SUPPRESS_MIDDLE);
    Bytes bytes = zeltest::StoreObject(&list);
    bytes.resize(bytes.size() - 4);  // no keep options before build 15925
    // Nor the form frame's repeat-on-new-page word, the last of the header
    // object before the null footer record and the title band's class.
    const Bytes titles = zeltest::ClassRecord("AtColumnTitles", 0);
    auto at = std::search(bytes.begin(), bytes.end(), titles.begin(), titles.end());
    ASSERT_NE(at, bytes.end());
    bytes.erase(at - 4, at - 2);
    const auto p15923 = laytest::ReadReportObject<AtListFr>(bytes, ZEL_BUILD_LIST_HEADER_SUPPRESSION - 1);
    const auto p15924 = laytest::ReadReportObject<AtListFr>(bytes, ZEL_BUILD_LIST_HEADER_SUPPRESSION);
    ASSERT_NE(p15923, nullptr);
    ASSERT_NE(p15924, nullptr);
    EXPECT_EQ(p15923->GetHeaderObject()->GetDownSuppression(), SUPPRESS_LAST);
    EXPECT_EQ(p15924->GetHeaderObject()->GetDownSuppression(), SUPPRESS_MIDDLE);
}

TEST_F(ListFrameTest, FilesBeforeTheQueryOrderOptionReadWithTheDefaults) {
    AtListFr list(SIZE{2000, 300});
    list.AddColumn(Box("A", 500), nullptr);
    list.SetQueryOrder(FALSE);
    list.SetKeepOptions(TRUE, TRUE);
    Bytes bytes = zeltest::StoreObject(&list);
    bytes.resize(bytes.size() - 6);
    const auto pRead = laytest::ReadReportObject<AtListFr>(bytes, ZEL_BUILD_LIST_QUERY_ORDER - 1);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->KeepsQueryOrder());
    EXPECT_FALSE(pRead->KeepsWithNext() || pRead->KeepsTogether());
    EXPECT_EQ(pRead->GetColumnCount(), 1);

    // A new frame draws no row lines.
    BOOL f = FALSE, g = FALSE, c = FALSE, r = TRUE;
    list.GetGridFlags(f, g, c, r);
    EXPECT_TRUE(f && g && c && !r);
}

TEST_F(ListFrameTest, RepeatCopiesAndSharedTitlesReadBackWithOneOwnerEach) {
    AtListFr list(SIZE{2000, 300});
    AtDetail* pA = list.AddColumn(Box("A", 500), nullptr);
    AtDetail* pB = list.AddColumn(Box("B", 500), nullptr);
    list.InsertRepeatCopy(*pA, pB);
    list.GetTitleBand()->SyncWithColumns(list, 1, 0);
    const Bytes bytes = zeltest::StoreObject(&list);
    const auto pRead = laytest::ReadReportObject<AtListFr>(bytes);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetColumnCount(), 3);
    const AtDetail* pCopy = pRead->GetColumnAt(1);
    EXPECT_TRUE(pCopy->IsRepeatCopy());
    EXPECT_EQ(pCopy->GetRepeatSource(), pRead->GetColumnAt(0));
    EXPECT_EQ(pCopy->GetBody(), pRead->GetColumnAt(0)->GetBody());
    ASSERT_EQ(pRead->GetTitleBand()->GetTitles().GetCount(), 3);
    EXPECT_EQ(pRead->GetTitleBand()->GetTitleAt(0), pRead->GetTitleBand()->GetTitleAt(1));
    // Deleting the frame frees each body and title once (AddressSanitizer).
}

TEST_F(ListFrameTest, ARepeatCopyWithoutASourceInTheListIsRefused) {
    AtListFr list(SIZE{2000, 300});
    list.AddColumn(Box("A", 500), nullptr);
    const Bytes bytes = zeltest::StoreObject(&list);
    // The column "A": its name, fixed name 1, repeat copy 0, no source. A
    // damaged flag makes it a copy of nothing: its body would have no owner.
    const Bytes column = zeltest::Cat({zeltest::Str(ZelGetString(IDS_DATA_COLUMN_TITLE)), zeltest::Word(1), zeltest::Word(0), zeltest::Word(0)});
    const Bytes damaged = zeltest::Cat({zeltest::Str(ZelGetString(IDS_DATA_COLUMN_TITLE)), zeltest::Word(1), zeltest::Word(1), zeltest::Word(0)});
    Bytes copy = bytes;
    auto at = std::search(copy.begin(), copy.end(), column.begin(), column.end());
    ASSERT_NE(at, copy.end());
    std::copy(damaged.begin(), damaged.end(), at);
    EXPECT_ANY_THROW(laytest::ReadReportObject<AtListFr>(copy));
}

// ---- width ----

TEST_F(ListFrameTest, ComputeLayoutCountsLinesBordersAndHiddenColumns) {
    FakeLineMetrics metrics;
    int dcStandIn = 0;
    CDC* pDC = reinterpret_cast<CDC*>(&dcStandIn);
    struct Case {
        const char* what;
        int storedWidth;
        BOOL frameLines, columnLines, showHidden, withDC;
        LONG width, height;
    };
    // Columns 500, 0 and a hidden 300; stored height 200.
    const Case cases[] = {
        {"no device context: plain widths", 1000, TRUE, TRUE, FALSE, FALSE, 500, 100},
        {"column lines on positive widths, frame lines, border", 1000, TRUE, TRUE, FALSE, TRUE, 500 + 3 + 6 + 5, 102},
        {"no frame lines", 1000, FALSE, TRUE, FALSE, TRUE, 500 + 3 + 5, 101},
        {"no column lines", 1000, FALSE, FALSE, FALSE, TRUE, 505, 101},
        {"hidden column shown", 1000, FALSE, FALSE, TRUE, FALSE, 800, 160},
        {"stored width 0 scales by 1", 0, FALSE, FALSE, FALSE, FALSE, 500, 200},
        {"negative stored width scales by 1", -5, FALSE, FALSE, FALSE, FALSE, 500, 200},
    };
    for (const Case& c : cases) {
        ViewReportFrame root;
        auto* pList = root.Add(new AtListFr(SIZE{c.storedWidth, 200}));
        pList->AddColumn(Box("A", 500), nullptr);
        pList->AddColumn(Box("Zero", 0), nullptr);
        AtRect* pHidden = Box("Hidden", 300);
        pHidden->SetHidden(TRUE);
        pList->AddColumn(pHidden, nullptr);
        pList->SetGridFlags(c.frameLines, TRUE, c.columnLines, FALSE);
        root.view.bShowHidden = c.showHidden;
        const SIZE size = pList->ComputeLayout(c.withDC ? pDC : nullptr);
        EXPECT_EQ(size.cx, c.width) << c.what;
        EXPECT_EQ(size.cy, c.height) << c.what;
        EXPECT_EQ(pList->GetColumnWidth(*pList->GetColumnAt(2), &root.view), c.showHidden ? 300 : 0) << c.what;
    }
}

// ---- structure ----

TEST_F(ListFrameTest, GroupFramesStayInLevelOrderOneOfEachKindPerColumn) {
    AtListFr list(SIZE{2000, 300});
    AtQCol* pLevel2 = Column("Line", 1, 2);
    AtQCol* pLevel1 = Column("Region", 1, 1);
    AtQCol* pLevel3 = Column("Product", 1, 3);
    for (AtQCol* p : {pLevel2, pLevel1, pLevel3}) EXPECT_TRUE(list.AddGroupFrame(ReportQColMediator(p), TRUE));
    EXPECT_FALSE(list.AddGroupFrame(ReportQColMediator(pLevel1), TRUE));
    EXPECT_TRUE(list.AddGroupFrame(ReportQColMediator(pLevel1), FALSE));
    std::vector<int> levels;
    for (POSITION pos = list.GetGroupHeaders().GetHeadPosition(); pos != nullptr;)
        levels.push_back(static_cast<AtFormFr*>(list.GetGroupHeaders().GetNext(pos))->GetOwnGroupMediator().GetLevel());
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
    AtFormFr* pHeader = list.FindGroupFrameAt(2, TRUE);
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(pHeader->GetParent(), &list);
    EXPECT_EQ(pHeader->GetHorizontalMode(), SIZE_MODE_CLIENT_WIDTH);
    CString expected;
    AfxFormatString1(expected, IDS_GROUP_HEADER_NAME, "Line");
    EXPECT_EQ(pHeader->GetName(), expected);

    // A column that stops grouping loses its frames at the next purge; one
    // sort pass brings a smaller level forward.
    pLevel2->SetLevelMode(0, 0, FALSE);
    CObList& headers = const_cast<CObList&>(list.GetGroupHeaders());
    AtListFr::PurgeGroupFrames(headers);
    EXPECT_EQ(headers.GetCount(), 2);
    pLevel3->SetLevelMode(1, 0, FALSE);
    AtListFr::SortGroupFrames(headers);
    EXPECT_EQ(static_cast<AtFormFr*>(headers.GetHead())->GetOwnGroupMediator().GetLevel(), 0);
    EXPECT_TRUE(list.RemoveGroupFrame(ReportQColMediator(pLevel1), FALSE));
    EXPECT_FALSE(list.RemoveGroupFrame(ReportQColMediator(pLevel1), FALSE));
}

TEST_F(ListFrameTest, AddingColumnsAdaptsTextFramesAndReplacesTheTitleBand) {
    AtListFr list(SIZE{2000, 300});
    AtQCol* pRegion = Column("Region");
    // RemoveChild at the end gives the body back to the caller.
    auto pOwnedText = std::make_unique<AtTextFr>(SIZE{300, 40}, ReportQColMediator(pRegion), FALSE);
    AtTextFr* pText = pOwnedText.get();
    pText->SetHorizontalMode(SIZE_MODE_GROW);
    AtDetail* pColumn = list.AddColumn(pOwnedText.release(), nullptr);
    ASSERT_NE(pColumn, nullptr);
    EXPECT_EQ(pText->GetHorizontalMode(), SIZE_MODE_CONTENT);
    EXPECT_EQ(pColumn->GetName(), "Region");
    EXPECT_TRUE(pColumn->IsDataColumn());
    EXPECT_FALSE(pColumn->IsNameFixed());

    AtDetail* pSpacer = list.AddColumn(new AtColumnSpacer(SIZE{50, 40}), nullptr);
    EXPECT_EQ(pSpacer->GetName(), ZelGetString(IDS_SPACER_COLUMN_TITLE));
    EXPECT_TRUE(pSpacer->IsNameFixed());

    // A column inserted before another takes that column's name.
    AtDetail* pFirst = list.AddColumn(Box("Box", 10), pColumn);
    EXPECT_EQ(list.GetColumnAt(0), pFirst);
    EXPECT_EQ(pFirst->GetName(), "Region");

    auto* pBand = new AtColumnTitles(TRUE);
    EXPECT_EQ(list.AddColumn(pBand, nullptr), nullptr);
    EXPECT_EQ(list.GetTitleBand(), pBand);
    EXPECT_EQ(pBand->GetParent(), &list);
    EXPECT_EQ(list.GetColumnCount(), 3);

    // Removing a column's body removes its repeat copies too.
    list.InsertRepeatCopy(*pColumn, nullptr);
    EXPECT_TRUE(list.RemoveChild(pText));
    pOwnedText.reset(pText);
    EXPECT_EQ(pText->GetParent(), nullptr);
    EXPECT_EQ(list.GetColumnCount(), 2);
}

// ---- break events ----

TEST_F(ListFrameTest, BreakFlagsComeFromTheEventsThatApplyAtALevel) {
    AtListFr list(SIZE{2000, 300});
    AtQCol* pRegion = Column("Region", 1, 1);
    AtQCol* pLine = Column("Line", 1, 2);
    list.AddBreakEvent(new AtBreakEvent(ReportQColMediator(), 1, 0));      // the whole list
    list.AddBreakEvent(new AtBreakEvent(ReportQColMediator(pRegion), 0, 1));
    list.AddBreakEvent(new AtBreakEvent(ReportQColMediator(pLine), 1, 0));
    list.SetPageRestartColumn(ReportQColMediator(pRegion));
    struct Case {
        const char* what;
        int level, flags;
        BOOL exact;
        BOOL before, after, restart;
    };
    const Case cases[] = {
        {"level 0: the list's event", 0, LIST_BREAK_HEADER | LIST_BREAK_FOOTER, FALSE, TRUE, FALSE, FALSE},
        {"level 1 exact, headers: the region has no first word", 1, LIST_BREAK_HEADER, TRUE, FALSE, FALSE, TRUE},
        {"level 1 exact, footers", 1, LIST_BREAK_FOOTER, TRUE, FALSE, TRUE, TRUE},
        {"level 1 exact, next header", 1, LIST_BREAK_NEXT_HEADER, TRUE, TRUE, FALSE, TRUE},
        {"level 2 exact: the line only", 2, LIST_BREAK_HEADER | LIST_BREAK_FOOTER, TRUE, TRUE, FALSE, FALSE},
        {"from level 1: region and line", 1, LIST_BREAK_HEADER | LIST_BREAK_FOOTER, FALSE, TRUE, TRUE, TRUE},
        {"from level 3: none", 3, LIST_BREAK_HEADER | LIST_BREAK_FOOTER, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Case& c : cases) {
        ListBreakState state;
        CollectListBreakFlags(list, c.level, state, c.flags, c.exact);
        EXPECT_EQ(state.bBreakBefore, c.before) << c.what;
        EXPECT_EQ(state.bBreakAfter, c.after) << c.what;
        EXPECT_EQ(state.bRestart, c.restart) << c.what;
    }
    DWORD dwFirst = 9, dwSecond = 9;
    EXPECT_TRUE(FindListBreakEvent(list, ReportQColMediator(pRegion), dwFirst, dwSecond));
    EXPECT_EQ(dwFirst, 0u);
    EXPECT_EQ(dwSecond, 1u);

    // An event of a column that stopped grouping goes before the next page,
    // and the page-restart column with the last event of its column.
    pRegion->SetLevelMode(0, 0, FALSE);
    list.PurgeBreakEvents();
    EXPECT_EQ(list.GetBreakEvents().GetCount(), 2);
    EXPECT_FALSE(list.GetPageRestartColumn().IsBound());
}

// ---- titles ----

TEST_F(ListFrameTest, TitlesFollowTheColumnsReusingTitlesForRepeatCopies) {
    laytest::FakeReportFrame root;
    auto* pList = root.Add(new AtListFr(SIZE{2000, 300}));
    AtDetail* pA = pList->AddColumn(Box("A", 100), nullptr);
    AtDetail* pB = pList->AddColumn(Box("B", 100), nullptr);
    AtDetail* pC = pList->AddColumn(Box("C", 100), nullptr);
    AtColumnTitles& band = *pList->GetTitleBand();
    band.SyncWithColumns(*pList, 0, 0);
    ASSERT_EQ(band.GetTitles().GetCount(), 3);
    AtTitleFr* pTitleA = band.GetTitleAt(0);
    AtTitleFr* pTitleC = band.GetTitleAt(2);
    EXPECT_EQ(pTitleA->GetTitledEntry(), pA);
    EXPECT_EQ(pTitleA->GetParent(), &band);

    // Repeat copies of A before C: A, B, A, C with the same A object.
    pList->InsertRepeatCopy(*pA, pC);
    band.SyncWithColumns(*pList, 1, 0);
    ASSERT_EQ(band.GetTitles().GetCount(), 4);
    EXPECT_EQ(band.GetTitleAt(0), pTitleA);
    EXPECT_EQ(band.GetTitleAt(1)->GetTitledEntry(), pB);
    EXPECT_EQ(band.GetTitleAt(2), pTitleA);
    EXPECT_EQ(band.GetTitleAt(3), pTitleC);
    EXPECT_EQ(pTitleA->GetRepeatMark(), 1);
    EXPECT_EQ(pTitleC->GetRepeatMark(), 0);

    // The clean-up drops the copy; a stashed title comes back for its
    // column; the title of a removed column goes.
    pList->RemoveRepeatCopies();
    EXPECT_EQ(pList->GetColumnCount(), 3);
    auto* pStashed = new AtTitleFr(nullptr);
    pB->SetStashedTitle(pStashed);
    AtTitleFr* pOldB = band.GetTitleAt(1);
    pOldB->SetTitledEntry(nullptr);
    std::unique_ptr<AtRepObj> pBodyC(pC->GetBody());
    EXPECT_TRUE(pList->RemoveChild(pBodyC.get()));
    band.SyncWithColumns(*pList, 0, 0);
    ASSERT_EQ(band.GetTitles().GetCount(), 2);
    EXPECT_EQ(band.GetTitleAt(0), pTitleA);
    EXPECT_EQ(band.GetTitleAt(0)->GetRepeatMark(), 0);
    EXPECT_EQ(band.GetTitleAt(1), pStashed);
    EXPECT_EQ(pStashed->GetTitledEntry(), pB);
    EXPECT_EQ(pB->GetStashedTitle(), nullptr);

    CObList moved;
    moved.AddTail(pB);
    band.MoveTitlesBefore(moved, pA);
    EXPECT_EQ(band.GetTitleAt(0), pStashed);
}

// Moving a list to another query: the group frames of a grouping column
// follow its new column, those of a column the map does not hold, or maps
// to a column that does not group, go; the break events of a mapped column
// get a copy for the new column before them, those of a column the map
// does not hold go, and an event of the whole list stays.
TEST_F(ListFrameTest, RemappingToAnotherQueryMovesGroupFramesAndBreakEvents) {
    laytest::FakeReportFrame root;
    auto* pList = root.Add(new AtListFr(SIZE{2000, 300}));
    pList->AddColumn(Box("A", 100), nullptr);
    AtQCol* pRegion = Column("Region", 1, 1);
    AtQCol* pLine = Column("Line", 1, 2);
    AtQCol* pCity = Column("City", 1, 3);
    AtQCol* pArea = Column("Area", 1, 1);
    AtQCol* pName = Column("Name");
    for (AtQCol* p : {pRegion, pLine, pCity})
        for (BOOL bHeader : {TRUE, FALSE}) pList->AddGroupFrame(ReportQColMediator(p), bHeader);
    pList->FindGroupFrameAt(1, TRUE)->SetHeight(77);
    pList->AddBreakEvent(new AtBreakEvent(ReportQColMediator(pRegion), 1, 0));
    pList->AddBreakEvent(new AtBreakEvent(ReportQColMediator(pCity), 0, 1));
    pList->AddBreakEvent(new AtBreakEvent(ReportQColMediator(), 1, 1));
    ReportQColMediator region(pRegion), line(pLine), area(pArea), name(pName);
    ReportColumnRemap map{{&region, &area}, {&line, &name}};
    ReportColumnFanOut fanOut = OneEach(map);
    pList->RemapColumnsForQuery(fanOut, 0);
    for (BOOL bHeader : {TRUE, FALSE}) {
        const CObList& frames = bHeader ? pList->GetGroupHeaders() : pList->GetGroupFooters();
        ASSERT_EQ(frames.GetCount(), 1);
        auto* pFrame = static_cast<AtFormFr*>(frames.GetHead());
        EXPECT_TRUE(pFrame->GetOwnGroupMediator() == area);
        EXPECT_EQ(pFrame->GetParent(), pList);
        if (bHeader) {
            EXPECT_EQ(pFrame->GetHeight(), 77);  // a copy of the old frame
        }
    }
    std::vector<std::pair<AtQCol*, DWORD>> events;
    for (POSITION pos = pList->GetBreakEvents().GetHeadPosition(); pos != nullptr;) {
        auto* pEvent = static_cast<AtBreakEvent*>(pList->GetBreakEvents().GetNext(pos));
        events.emplace_back(pEvent->GetMediator().GetQCol(), pEvent->GetFirstWord());
    }
    EXPECT_EQ(events, (std::vector<std::pair<AtQCol*, DWORD>>{{pArea, 1}, {pRegion, 1}, {nullptr, 1}}));
}

// Moving a list to another query: a column showing pictures named by a
// column's values gives way to a copy over the new column, with its folder
// and size, in its place; so does such a picture in the footer object, at
// its offset. A picture of a file, and a column picture whose column the map
// does not hold, stay as they were.
TEST_F(ListFrameTest, ColumnPicturesFollowTheRemap) {
    laytest::FakeReportFrame root;
    auto* pList = root.Add(new AtListFr(SIZE{2000, 300}));
    AtQCol* pLogo = Column("Logo");
    AtQCol* pBrand = Column("Brand");
    AtQCol* pOther = Column("Other");
    auto columnPicture = [](AtQCol* pColumn, int cx) {
        auto* pPicture = new AtRepBMP(SIZE{cx, 120});
        pPicture->ApplySource(FALSE, "", FALSE, ReportQColMediator(pColumn), "pics");
        return pPicture;
    };
    pList->AddColumn(columnPicture(pLogo, 300), nullptr);
    pList->AddColumn(Box("Box", 200), nullptr);
    auto* pFile = new AtRepBMP(SIZE{150, 100});
    pFile->ApplySource(TRUE, "logo.bmp", FALSE, ReportQColMediator(), "");
    pList->AddColumn(pFile, nullptr);
    AtRepBMP* pUnmapped = columnPicture(pOther, 250);
    pList->AddColumn(pUnmapped, nullptr);
    pList->CreateFooterBand();
    pList->GetFooterObject()->AddChild(columnPicture(pLogo, 90), SIZE{40, 20});

    ReportQColMediator logo(pLogo), brand(pBrand);
    ReportColumnRemap map{{&logo, &brand}};
    ReportColumnFanOut fanOut = OneEach(map);
    pList->RemapColumnsForQuery(fanOut, 0);

    ASSERT_EQ(pList->GetColumnCount(), 4);
    auto* pCopy = dynamic_cast<AtRepBMP*>(pList->GetColumnAt(0)->GetBody());
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetSourceKind(), PICTURE_SOURCE_COLUMN);
    EXPECT_TRUE(pCopy->GetColumnMediator() == brand);
    EXPECT_EQ(pCopy->GetFolder(), CString("pics"));
    EXPECT_EQ(pCopy->GetWidth(), 300);
    EXPECT_EQ(pCopy->GetParent(), pList);
    EXPECT_EQ(pList->GetColumnAt(2)->GetBody(), pFile);
    EXPECT_EQ(pFile->GetPath(), CString("logo.bmp"));
    EXPECT_EQ(pList->GetColumnAt(3)->GetBody(), pUnmapped);
    EXPECT_TRUE(pUnmapped->GetColumnMediator() == ReportQColMediator(pOther));

    const CObList& footer = pList->GetFooterObject()->GetEntries();
    ASSERT_EQ(footer.GetCount(), 1);
    auto* pEntry = static_cast<AtFormObj*>(footer.GetHead());
    auto* pFooterCopy = dynamic_cast<AtRepBMP*>(pEntry->GetObject());
    ASSERT_NE(pFooterCopy, nullptr);
    EXPECT_TRUE(pFooterCopy->GetColumnMediator() == brand);
    EXPECT_EQ(pEntry->GetOffset().cx, 40);
    EXPECT_EQ(pEntry->GetOffset().cy, 20);
}

// A column replaced by new columns lends each of them a copy of its title,
// placed before its own in the new columns' order.
TEST_F(ListFrameTest, ATitleIsCopiedForTheColumnsThatReplaceItsColumn) {
    laytest::FakeReportFrame root;
    auto* pList = root.Add(new AtListFr(SIZE{2000, 300}));
    AtDetail* pA = pList->AddColumn(Box("A", 100), nullptr);
    AtDetail* pB = pList->AddColumn(Box("B", 100), nullptr);
    AtColumnTitles& band = *pList->GetTitleBand();
    band.SyncWithColumns(*pList, 0, 0);
    AtTitleFr* pTitleB = band.GetTitleAt(1);
    pTitleB->SetText("Bee");
    AtDetail* pX = pList->AddColumn(Box("X", 100), pB);
    AtDetail* pY = pList->AddColumn(Box("Y", 100), pB);
    CObList replacing;
    replacing.AddTail(pX);
    replacing.AddTail(pY);
    band.CloneTitleFor(pB, replacing);
    ASSERT_EQ(band.GetTitles().GetCount(), 4);
    EXPECT_EQ(band.GetTitleAt(0)->GetTitledEntry(), pA);
    for (int n : {1, 2}) {
        AtTitleFr* pCopy = band.GetTitleAt(n);
        EXPECT_NE(pCopy, pTitleB);
        EXPECT_EQ(pCopy->GetTitledEntry(), n == 1 ? pX : pY);
        EXPECT_EQ(pCopy->GetParent(), &band);
        EXPECT_EQ(pCopy->GetText(), pTitleB->GetText());
    }
    EXPECT_EQ(band.GetTitleAt(3), pTitleB);
    // A column without a title lends nothing.
    AtDetail* pLone = pList->AddColumn(Box("L", 100), nullptr);
    band.CloneTitleFor(pLone, replacing);
    EXPECT_EQ(band.GetTitles().GetCount(), 4);
}

TEST_F(ListFrameTest, ATitleBandFindsItsListAsParentOrGrandparentOnly) {
    AtListFr list(SIZE{2000, 300});
    EXPECT_EQ(list.GetTitleBand()->GetOwningList(), &list);
    list.CreateFooterBand();
    auto* pInner = new AtColumnTitles(TRUE);
    list.GetFooterObject()->AddChild(pInner, SIZE{0, 0});
    EXPECT_EQ(pInner->GetOwningList(), &list);
    CObList bands;
    list.CollectTitleBands(bands);
    EXPECT_EQ(bands.GetCount(), 2);
    AtFormFr form(SIZE{100, 100});
    auto* pLoose = new AtColumnTitles(TRUE);
    form.AddChild(pLoose, SIZE{0, 0});
    EXPECT_EQ(pLoose->GetOwningList(), nullptr);
}

}  // namespace
