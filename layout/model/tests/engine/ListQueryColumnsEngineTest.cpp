// A report whose list frame shows a query of the sample catalog follows the
// edits of that query, on SQLite and PostgreSQL: a column renamed under its
// identity keeps its objects, a removed column takes its objects along but
// not the other columns of a frame that shows both, a removed frame serves
// as the model of the new column it is associated with, moving to another
// query pairs columns by grouping and type (or follows a crosstab), the
// grouping association of conditions takes the lowest level of the value
// columns, the binding check of an object without a query touches nothing,
// and pivoting columns gives the cells one level per kept and added column.
#include "EngineQueryFixture.h"

#include "layout/model/AtCond.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/tests/LayoutModelTestSupport.h"
#include "layout/props/AtAlign.h"
#include "layout/model/tests/TextFrameTestSupport.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtExpr.h"
#include "AtQRef.h"
#include "SampleQuery.h"

#include "DetailSpec.h"
#include "NotBuilt.h"
#include "query/xtab/AtXtabQuery.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace sqlq;

namespace {

class LayoutFollowsQuery;

// One edit of the query and what the layout must look like afterwards.
struct QueryEditCase {
    const char* name;
    std::function<void(LayoutFollowsQuery&)> edit;
    // The list's columns ("|" between them, "+" between the columns of one
    // frame), then " / footer: " and the footer object's frames.
    const char* layout;
};

// A report object showing two columns, with one conditional format whose
// condition column is given.
class TwoColumnObject : public AtRepObj {
public:
    using AtRepObj::CollectColumnMediators;
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved) override {
        for (AtQCol* p : shown) list.AddQCol(p);
        AtRepObj::CollectColumnMediators(list, bConditions, nReserved);
    }
    std::vector<AtQCol*> shown;
};

class ResolvedCondition : public laytest::FakeCondition {
public:
    explicit ResolvedCondition(AtQCol* pColumn) : FakeCondition("Big", "Bold", TRUE), column(pColumn) {}
    AtQCol* GetConditionColumn() const override { return column; }
    AtQCol* column;
};

class LayoutFollowsQuery : public EngineQueryTest {
public:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        BuildReport();
    }
    void TearDown() override {
        DropReport();
        EngineQueryTest::TearDown();
    }
    // The report: a list of the region (grouped), the line and the quantity,
    // with an empty footer object.
    void BuildReport() {
        m_pQuery = new AtPowerQuery;
        m_pQuery->SetOptionB(1);
        m_pRegion = AddColumn(*m_pQuery, "Regions", "Region Name");
        m_pLine = AddColumn(*m_pQuery, "Product Lines", "Line Name");
        m_pQuantity = AddColumn(*m_pQuery, "Order Lines", "Quantity");
        Group(*m_pQuery, m_pRegion);
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pList = new AtListFr(SIZE{2000, 300});
        m_pReport->GetBodyFrame()->AddChild(m_pList, SIZE{0, 0});
        m_pReport->SetDataFrame(m_pList);
        m_pList->BindQuery(m_pQuery);
        CObList columns;
        for (AtQCol* p : {m_pRegion, m_pLine, m_pQuantity}) columns.AddTail(TextFor(p));
        ASSERT_TRUE(m_pList->InsertObjects(columns, TRUE));
        m_pList->CreateFooterBand();
    }
    // A form frame of the report body over its own query, showing a text
    // frame per column; it becomes the report's data frame (crosstab lists
    // are laid out elsewhere).
    AtFormFr* FormOver(AtPowerQuery* pQuery, const std::vector<AtQCol*>& columns) {
        auto* pForm = new AtFormFr(SIZE{2000, 500});
        m_pReport->GetBodyFrame()->AddChild(pForm, SIZE{0, 400});
        m_pReport->SetDataFrame(pForm);
        pForm->BindQuery(pQuery);
        m_otherQueries.erase(std::find(m_otherQueries.begin(), m_otherQueries.end(), pQuery));
        m_forms.push_back(pForm);
        int x = 0;
        for (AtQCol* p : columns) pForm->AddChild(TextFor(p), SIZE{x += 450, 0});
        return pForm;
    }
    using SampleQueryTest::AddColumn;
    using SampleQueryTest::Group;
    void DropReport() {
        if (m_pList != nullptr) m_pList->GetQueryMediator()->DeleteQuery();
        for (AtFormFr* p : m_forms) p->GetQueryMediator()->DeleteQuery();
        m_forms.clear();
        m_pReport.reset();
        m_pList = nullptr;
        for (AtQuery* p : m_otherQueries) delete p;
        m_otherQueries.clear();
    }

    static AtTextFr* TextFor(AtQCol* pColumn) { return new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE); }
    ReportQueryMediator& Mediator() { return *m_pList->GetQueryMediator(); }
    QMedList Columns() {
        QMedList list;
        Mediator().GetColumns(list);
        Mediator().GetExtraColumns(list);
        return list;
    }
    // The query dialog's edit: the column leaves the query and is kept until
    // the layout followed.
    void Retire(AtQCol* pColumn) {
        m_pQuery->RemoveColumn(pColumn);
        m_pQuery->GetCopyOnlyObjects().AddTail(pColumn);
    }
    AtTextFr* Body(int nColumn) { return static_cast<AtTextFr*>(m_pList->GetColumnAt(nColumn)->GetBody()); }

    static std::string Shown(AtRepObj& object) {
        QMedList columns;
        object.CollectColumnMediators(columns, FALSE, 0);
        std::string text;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            if (!text.empty()) text += '+';
            text += columns.MediatorAt(pos)->GetName().GetString();
            columns.GetNext(pos);
        }
        return text;
    }
    std::string Layout() {
        std::string text;
        for (int c = 0; c < m_pList->GetColumnCount(); ++c) {
            if (c > 0) text += '|';
            text += Shown(*m_pList->GetColumnAt(c)->GetBody());
        }
        text += " / footer:";
        CObList children;
        m_pList->GetFooterObject()->GetChildren(children);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;)
            text += " " + Shown(*static_cast<AtRepObj*>(children.GetNext(pos)));
        return text;
    }

    laytest::FakeServices m_services;
    laytest::FakeTextServices m_text;
    std::unique_ptr<AtRepFr> m_pReport;
    AtListFr* m_pList = nullptr;  // the report's
    AtPowerQuery* m_pQuery = nullptr;
    AtQCol* m_pRegion = nullptr;
    AtQCol* m_pLine = nullptr;
    AtQCol* m_pQuantity = nullptr;
    std::vector<AtQuery*> m_otherQueries;
    std::vector<AtFormFr*> m_forms;  // the report's
};

// Every column the frame's objects show is a column of the mediator's query.
void ExpectOnlyColumnsOf(AtFrame& frame, const ReportQueryMediator& mediator) {
    QMedList shown;
    frame.CollectColumnMediators(shown, FALSE, 0);
    ASSERT_FALSE(shown.IsEmpty());
    for (POSITION pos = shown.GetHeadPosition(); pos != nullptr; shown.GetNext(pos))
        EXPECT_NE(mediator.IndexOfColumn(*shown.MediatorAt(pos)), 0) << shown.MediatorAt(pos)->GetName();
}

// A list query of the sample catalog: the columns, the first ones grouped.
AtPowerQuery* MakeQuery(LayoutFollowsQuery& t, const std::vector<std::pair<const char*, const char*>>& items,
                        size_t nGrouped, std::vector<AtQCol*>& columns);

const QueryEditCase kCases[] = {
    {"a renamed column keeps its objects",
     [](LayoutFollowsQuery& t) {
         const QMedList before = t.Columns();
         AtQCol* pRenamed = t.AddColumn(*t.m_pQuery, "Product Lines", "Line Name");
         pRenamed->SetObjectID(t.m_pLine->GetObjectID());
         pRenamed->SetName("Product Line");
         t.Retire(t.m_pLine);
         t.m_pList->ReplaceQueryColumns(before);
         EXPECT_TRUE(t.m_pQuery->GetCopyOnlyObjects().IsEmpty());
     },
     "Region Name|Product Line|Quantity / footer:"},
    {"a removed column takes its frames but not what a frame shows besides",
     [](LayoutFollowsQuery& t) {
         AtTextFr* pBoth = LayoutFollowsQuery::TextFor(t.m_pLine);
         pBoth->AddSegment(new AtTextVal(ReportQColMediator(t.m_pQuantity)));
         t.m_pList->GetFooterObject()->AddChild(pBoth, SIZE{0, 0});
         t.m_pList->GetFooterObject()->AddChild(LayoutFollowsQuery::TextFor(t.m_pQuantity), SIZE{500, 0});
         const QMedList before = t.Columns();
         t.Retire(t.m_pQuantity);
         t.m_pList->ReplaceQueryColumns(before);
     },
     "Region Name|Line Name / footer: Line Name"},
    {"a removed frame is the model of the new column associated with its column",
     [](LayoutFollowsQuery& t) {
         t.Body(2)->SetSize(SIZE{777, 55});
         const QMedList before = t.Columns();
         AtQCol* pNew = t.AddColumn(*t.m_pQuery, "Order Lines", "Quantity");
         pNew->SetName("Pieces");
         pNew->SetAssociatedColumn(t.m_pQuantity);
         t.Retire(t.m_pQuantity);
         t.m_pList->ReplaceQueryColumns(before);
         ASSERT_EQ(t.m_pList->GetColumnCount(), 3);
         // The copy keeps the model's size, not the new frame's 300 by 300.
         EXPECT_EQ(t.Body(2)->GetWidth(), 777);
         EXPECT_EQ(t.Body(2)->GetHeight(), 55);
     },
     "Region Name|Line Name|Pieces / footer:"},
    {"a column nobody had gets a new frame",
     [](LayoutFollowsQuery& t) {
         const QMedList before = t.Columns();
         t.AddColumn(*t.m_pQuery, "Products", "Unit Price");
         t.m_pList->ReplaceQueryColumns(before);
         ASSERT_EQ(t.m_pList->GetColumnCount(), 4);
         EXPECT_EQ(t.m_pList->GetColumnAt(3)->GetBody()->GetName().IsEmpty(), FALSE);
     },
     "Region Name|Line Name|Quantity|Unit Price / footer:"},
    {"summary frames go under their list column, into the group's footer or the footer object",
     [](LayoutFollowsQuery& t) {
         AtTextFr* pAnchor = t.Body(2);
         CObList columns, grouping;
         columns.AddTail(t.m_pQuantity);
         columns.AddTail(t.m_pLine);
         grouping.AddTail(t.m_pRegion);  // shorter: the second goes to the footer object
         pAnchor->InsertListColumns(columns, &grouping, "0.00");
         AtFormFr* pFooter = t.m_pList->FindGroupFrameFor(ReportQColMediator(t.m_pRegion), FALSE);
         ASSERT_NE(pFooter, nullptr);
         CObList inFooter;
         pFooter->GetChildren(inFooter);
         ASSERT_EQ(inFooter.GetCount(), 1);
         auto* pSum = static_cast<AtTextFr*>(inFooter.GetHead());
         EXPECT_EQ(LayoutFollowsQuery::Shown(*pSum), "Quantity");
         // Aligned under the anchor, left as the anchor's text flags say.
         EXPECT_EQ(pSum->GetAlign().GetReferenceObject(), pAnchor);
         EXPECT_EQ(pSum->GetAlign().GetHorizontalReference(), ALIGN_REF_OBJECT);
         EXPECT_EQ(pSum->GetAlign().GetHorizontalAlignment(), (pAnchor->GetTextFlags() & 2) != 0   ? ALIGN_HORZ_RIGHT
                                                              : (pAnchor->GetTextFlags() & 1) != 0 ? ALIGN_HORZ_CENTRE
                                                                                                   : ALIGN_HORZ_LEFT);
     },
     "Region Name|Line Name|Quantity / footer: Line Name"},
    {"moving pairs the grouped columns of one type and the rest by type",
     [](LayoutFollowsQuery& t) {
         // The list's query groups (number, text); the new one (number,
         // date) and has a text column besides.
         t.m_pQuery->UngroupColumn(t.m_pRegion, TRUE);
         t.Group(*t.m_pQuery, t.m_pQuantity);
         t.Group(*t.m_pQuery, t.m_pRegion);
         std::vector<AtQCol*> other;
         AtPowerQuery* pNew = MakeQuery(
             t, {{"Products", "Unit Price"}, {"Orders", "Order Date"}, {"Customers", "City"}}, 2, other);
         ReportQueryMediator newMediator;
         newMediator.SetQuery(pNew);
         ReportQueryMediator oldMediator;
         oldMediator.SetQuery(t.m_pQuery);
         ReportColumnRemap none;
         EXPECT_TRUE(t.m_pList->MoveToQuery(newMediator, oldMediator, none));
         // The list's mediator owns the new query now; the old one is the
         // caller's.
         t.m_otherQueries.erase(std::find(t.m_otherQueries.begin(), t.m_otherQueries.end(), pNew));
         t.m_otherQueries.push_back(t.m_pQuery);
         EXPECT_EQ(t.m_pList->GetQueryMediator()->GetBoundQuery(), pNew);
     },
     // In place: Quantity (number, level 1) takes Unit Price; Region Name (text) is
     // not paired with Order Date (date) but takes City, the text column;
     // Line Name (text) finds no text column left and goes; Order Date
     // gets a new frame.
     "City|Unit Price|Order Date / footer:"},
    {"moving between a list query and a crosstab follows the crosstab's columns",
     [](LayoutFollowsQuery& t) {
         std::vector<AtQCol*> listColumns;
         AtPowerQuery* pList = MakeQuery(t, {{"Regions", "Region Name"}, {"Order Lines", "Quantity"}}, 1, listColumns);
         AtFormFr* pForm = t.FormOver(pList, listColumns);
         std::vector<AtQCol*> inner;
         AtPowerQuery* pInner = MakeQuery(t, {{"Regions", "Region Name"}, {"Order Lines", "Quantity"}}, 1, inner);
         ReportQueryMediator crosstab;
         crosstab.SetQuery(pInner);
         QMedList rows, across;
         rows.AddQCol(inner[0]);
         CObList cells;
         ASSERT_TRUE(crosstab.MakeCrosstab(rows, across, cells));
         t.m_otherQueries.back() = crosstab.GetBoundQuery();
         ASSERT_TRUE(crosstab.IsXtabQuery());
         ReportQueryMediator oldMediator;
         oldMediator.SetQuery(pList);
         ReportColumnRemap none;
         EXPECT_TRUE(pForm->MoveToQuery(crosstab, oldMediator, none));
         // The form owns the crosstab now, the list query is the caller's.
         t.m_otherQueries.back() = pList;
         EXPECT_TRUE(pForm->GetQueryMediator()->IsXtabQuery());
         ExpectOnlyColumnsOf(*pForm, crosstab);
     },
     nullptr},
    {"conditions are associated with the group of the lowest level shown",
     [](LayoutFollowsQuery& t) {
         AtQCol* pOrder = t.AddColumn(*t.m_pQuery, "Orders", "Order Id");
         t.Group(*t.m_pQuery, t.m_pLine);
         t.Group(*t.m_pQuery, pOrder);
         ASSERT_EQ(t.m_pLine->GetLevel(), 2);
         ASSERT_EQ(pOrder->GetLevel(), 3);
         // A hidden column of the condition, placed nowhere yet.
         AtQCol* pCondition = t.AddColumn(*t.m_pQuery, "Order Lines", "Quantity");
         pCondition->ResetPlacements();
         BOOL bReport = FALSE;
         ASSERT_EQ(pCondition->GetPlacementLevel(bReport, FALSE), 3);
         auto* pObject = new TwoColumnObject;
         pObject->shown = {pOrder, t.m_pLine};
         pObject->AddConditionalFormat(new ResolvedCondition(pCondition));
         t.m_pList->GetFooterObject()->AddChild(pObject, SIZE{0, 0});
         pObject->SetGroupAssociation(FALSE, ReportQColMediator());
         EXPECT_EQ(pCondition->GetPlacementLevel(bReport, FALSE), 2);
         EXPECT_FALSE(bReport);
     },
     nullptr},
    {"the binding check of an object without a query of its own touches nothing",
     [](LayoutFollowsQuery& t) {
         const int nUses = t.m_pLine->GetUseCount();
         const BOOL bPrepared = t.m_pQuery->IsPrepared();
         EXPECT_TRUE(t.Body(1)->ValidateQueryBinding(nullptr));
         EXPECT_EQ(t.m_pLine->GetUseCount(), nUses);
         EXPECT_EQ(t.m_pQuery->IsPrepared(), bPrepared);
         // The list's own check prepares its query and records the columns'
         // placements again: each column body once.
         EXPECT_TRUE(t.m_pList->ValidateQueryBinding(nullptr));
         EXPECT_EQ(t.m_pLine->GetUseCount(), 1);
     },
     "Region Name|Line Name|Quantity / footer:"},
    {"pivoting keeps both grouping columns at the kept level and the added at the added level",
     [](LayoutFollowsQuery& t) {
         std::vector<AtQCol*> c;
         AtPowerQuery* pQuery = MakeQuery(t,
                                          {{"Regions", "Region Name"},
                                           {"Product Lines", "Line Name"},
                                           {"Order Lines", "Quantity"},
                                           {"Products", "Discontinued"},
                                           {"Order Lines", "Line No"}},
                                          2, c);
         AtFormFr* pForm = t.FormOver(pQuery, c);
         CObList added, items;
         added.AddTail(c[3]);
         added.AddTail(c[4]);
         items.AddTail(c[2]);
         pForm->InsertQueryColumns(added, &items, nullptr, 7, 3, FALSE);
         ReportQueryMediator& mediator = *pForm->GetQueryMediator();
         ASSERT_TRUE(mediator.IsXtabQuery());
         CObList& specs = mediator.GetCellSpecs();
         ASSERT_FALSE(specs.IsEmpty());
         for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;) {
             auto* pSpec = static_cast<DetailSpec*>(specs.GetNext(pos));
             EXPECT_EQ(pSpec->GetLevels(), (std::vector<BYTE>{3, 3, 7, 7}));
         }
         ExpectOnlyColumnsOf(*pForm, mediator);

         // Pivoting the crosstab's inner query again: every grouped inner
         // column but the one added stays, at the kept level.
         ReportQueryMediator inner = mediator.GetInnerQueryMediator();
         QMedList grouped;
         inner.GetGroupedColumns(grouped);
         std::vector<BYTE> levels;
         for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr; grouped.GetNext(pos))
             if (*grouped.MediatorAt(pos) != ReportQColMediator(c[4])) levels.push_back(5);
         levels.push_back(9);
         CObList again;
         again.AddTail(c[4]);
         pForm->InsertQueryColumns(again, nullptr, nullptr, 9, 5, TRUE);
         ASSERT_TRUE(mediator.IsXtabQuery());
         ASSERT_FALSE(mediator.GetCellSpecs().IsEmpty());
         for (POSITION pos = mediator.GetCellSpecs().GetHeadPosition(); pos != nullptr;)
             EXPECT_EQ(static_cast<DetailSpec*>(mediator.GetCellSpecs().GetNext(pos))->GetLevels(), levels);
         ExpectOnlyColumnsOf(*pForm, mediator);
     },
     nullptr},
};

AtPowerQuery* MakeQuery(LayoutFollowsQuery& t, const std::vector<std::pair<const char*, const char*>>& items,
                        size_t nGrouped, std::vector<AtQCol*>& columns) {
    auto* pQuery = new AtPowerQuery;
    pQuery->SetOptionB(1);
    t.m_otherQueries.push_back(pQuery);
    for (const auto& [lpszFolder, lpszItem] : items) columns.push_back(t.AddColumn(*pQuery, lpszFolder, lpszItem));
    for (size_t i = 0; i < nGrouped && i < columns.size(); ++i) t.Group(*pQuery, columns[i]);
    return pQuery;
}

TEST_P(LayoutFollowsQuery, EachEditOfTheQueryIsFollowed) {
    for (const QueryEditCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new report.
        DropReport();
        BuildReport();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(Layout(), "Region Name|Line Name|Quantity / footer:");
        c.edit(*this);
        if (HasFatalFailure()) continue;
        if (c.layout != nullptr) {
            EXPECT_EQ(Layout(), c.layout);
        }
    }
}

// Remapped to another query column by column, the list shows the new
// query's values in every column, and a condition of a mapped column takes
// the new column's name while one of a column outside the query goes.
TEST_P(LayoutFollowsQuery, ARemappedListShowsTheValuesOfTheNewQuery) {
    std::vector<AtQCol*> c;
    AtPowerQuery* pNew =
        MakeQuery(*this, {{"Customers", "City"}, {"Customers", "Company Name"}, {"Order Lines", "Quantity"}}, 1, c);
    // Conditions found for a column (as checking the report finds them).
    auto resolvedFor = [this](AtQCol* pColumn) {
        auto* pFormat = new AtCondFormat(pColumn->GetExpression()->GetName(), "Bold");
        AtCond holder(pColumn);
        CObList holders;
        holders.AddTail(&holder);
        pFormat->IsValidFor(holders, Mediator());
        EXPECT_EQ(pFormat->GetConditionColumn(), pColumn);
        return pFormat;
    };
    Body(1)->AddConditionalFormat(resolvedFor(m_pLine));
    Body(2)->AddConditionalFormat(resolvedFor(c[2]));
    ReportQColMediator region(m_pRegion), line(m_pLine), quantity(m_pQuantity);
    ReportQColMediator city(c[0]), company(c[1]), pieces(c[2]);
    ReportColumnRemap map{{&region, &city}, {&line, &company}, {&quantity, &pieces}};
    ReportColumnFanOut fanOut = OneEach(map);
    m_pList->RemapColumnsForQuery(fanOut, 0);
    EXPECT_EQ(Layout(), "City|Company Name|Quantity / footer:");
    ASSERT_EQ(m_pList->GetColumnCount(), 3);
    ASSERT_EQ(Body(1)->GetConditionalFormats().GetCount(), 1);
    EXPECT_EQ(dynamic_cast<IReportConditionalFormat*>(Body(1)->GetConditionalFormats().GetHead())->GetConditionName(),
              c[1]->GetExpression()->GetName());
    EXPECT_TRUE(Body(2)->GetConditionalFormats().IsEmpty());

    ReportQueryMediator newMediator;
    newMediator.SetQuery(pNew);
    m_pList->GetQueryMediator()->TakeQueryOf(newMediator);
    m_otherQueries.erase(std::find(m_otherQueries.begin(), m_otherQueries.end(), pNew));
    m_otherQueries.push_back(m_pQuery);
    ASSERT_TRUE(pNew->Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(*pNew));
    const EngineRows rows = AllRows(*pNew);
    ASSERT_FALSE(rows.empty());
    for (DWORD r = 0; r < rows.size(); r += std::max<DWORD>(1, static_cast<DWORD>(rows.size() / 17))) {
        SCOPED_TRACE(r);
        for (int n = 0; n < 3; ++n) {
            CString text;
            Body(n)->BuildText(text, r, nullptr);
            EXPECT_EQ(std::string(text.GetString()), rows[r][static_cast<size_t>(n)]) << n;
        }
    }
}

// Remapped to another query, the objects of the list's footer object and
// group footer give way to copies that show the new columns at their
// places: a copy aligned under a list column follows it to the column that
// replaced it, one aligned under anything else loses its alignment, one
// whose column the map does not hold stays as it was; the group footer
// groups by the new column and carries its name.
TEST_P(LayoutFollowsQuery, TheListsBandsFollowTheRemap) {
    std::vector<AtQCol*> c;
    MakeQuery(*this, {{"Customers", "City"}, {"Customers", "Company Name"}, {"Order Lines", "Quantity"}}, 1, c);
    AtQCol* pUnmapped = AddColumn(*m_pQuery, "Orders", "Order Id");
    auto aligned = [](AtTextFr* pText, int nHorizontal, AtRepObj* pUnder) {
        AtAlign align;
        align.Set(nHorizontal, ALIGN_REF_OBJECT, pUnder, 0, 0);
        pText->SetAlign(align);
        return pText;
    };
    AtFormFr* pFooter = m_pList->GetFooterObject();
    pFooter->AddChild(aligned(TextFor(m_pQuantity), ALIGN_HORZ_RIGHT, Body(2)), SIZE{777, 30});
    pFooter->AddChild(aligned(TextFor(m_pLine), ALIGN_HORZ_CENTRE, m_pList), SIZE{100, 60});
    AtTextFr* pKept = TextFor(pUnmapped);
    pFooter->AddChild(pKept, SIZE{5, 90});
    ASSERT_TRUE(m_pList->AddGroupFrame(ReportQColMediator(m_pRegion), FALSE));
    AtFormFr* pGroup = m_pList->FindGroupFrameFor(ReportQColMediator(m_pRegion), FALSE);
    ASSERT_NE(pGroup, nullptr);
    pGroup->SetName("Region Name Footer");
    pGroup->AddChild(TextFor(m_pRegion), SIZE{0, 0});
    pGroup->AddChild(aligned(TextFor(m_pQuantity), ALIGN_HORZ_RIGHT, Body(2)), SIZE{600, 0});

    ReportQColMediator region(m_pRegion), line(m_pLine), quantity(m_pQuantity);
    ReportQColMediator city(c[0]), company(c[1]), pieces(c[2]);
    ReportColumnRemap map{{&region, &city}, {&line, &company}, {&quantity, &pieces}};
    ReportColumnFanOut fanOut = OneEach(map);
    m_pList->RemapColumnsForQuery(fanOut, 0);

    EXPECT_EQ(Layout(), "City|Company Name|Quantity / footer: Order Id Quantity Company Name");
    struct Placed {
        AtQCol* pColumn;  // the first it shows
        SIZE offset;
        int nReference;
        AtRepObj* pUnder;
    };
    auto placed = [](AtFormFr& frame) {
        std::vector<Placed> out;
        for (POSITION pos = frame.GetEntries().GetHeadPosition(); pos != nullptr;) {
            auto* pEntry = static_cast<AtFormObj*>(frame.GetEntries().GetNext(pos));
            const AtAlign& align = pEntry->GetObject()->GetAlign();
            QMedList columns;
            pEntry->GetObject()->CollectColumnMediators(columns, FALSE, 0);
            AtQCol* pColumn = columns.IsEmpty() ? nullptr : columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
            out.push_back(Placed{pColumn, pEntry->GetOffset(), align.GetHorizontalReference(),
                                 dynamic_cast<AtRepObj*>(align.GetReferenceObject())});
        }
        return out;
    };
    const std::vector<Placed> footer = placed(*pFooter);
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_EQ(pFooter->GetEntries().GetHead(), pFooter->FindEntry(pKept));
    EXPECT_EQ(footer[0].pColumn, pUnmapped);
    EXPECT_EQ(footer[1].pColumn, c[2]);
    EXPECT_EQ(footer[2].pColumn, c[1]);
    EXPECT_EQ(footer[1].offset.cx, 777);
    EXPECT_EQ(footer[1].offset.cy, 30);  // placed by its column
    EXPECT_EQ(footer[1].nReference, ALIGN_REF_OBJECT);
    EXPECT_EQ(footer[1].pUnder, Body(2));
    EXPECT_EQ(footer[2].offset.cx, 100);
    EXPECT_EQ(footer[2].offset.cy, SnapToLayoutGrid(60));
    EXPECT_EQ(footer[2].nReference, ALIGN_REF_NONE);

    ASSERT_EQ(m_pList->GetGroupFooters().GetCount(), 1);
    auto* pNewGroup = static_cast<AtFormFr*>(m_pList->GetGroupFooters().GetHead());
    EXPECT_TRUE(pNewGroup->GetOwnGroupMediator() == city);
    EXPECT_EQ(std::string(pNewGroup->GetName().GetString()), "City Footer");
    const std::vector<Placed> group = placed(*pNewGroup);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0].pColumn, c[0]);
    EXPECT_EQ(group[1].pColumn, c[2]);
    EXPECT_EQ(group[1].offset.cx, 600);
    EXPECT_EQ(group[1].pUnder, Body(2));
}

INSTANTIATE_TEST_SUITE_P(Engines, LayoutFollowsQuery, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

// A template applied to a report: the template's report takes the
// report's query and shows it in the template's layout. Its grouped column
// pairs with the report's grouped column, its other column with the first
// of the same type, and the report's column left over gets a frame of its
// own in the template's list; the template's page header and margins stay.
// The rows the list shows are the query's, on both engines.
class TemplateApplied : public EngineQueryTest {};

TEST_P(TemplateApplied, TheTemplatesLayoutShowsTheReportsQuery) {
    auto textFor = [](AtQCol* pColumn) { return new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE); };
    auto listOver = [&](AtRepFr& report, const std::vector<AtQCol*>& columns) {
        auto* pList = new AtListFr(SIZE{2000, 300});
        report.GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        report.SetDataFrame(pList);
        CObList bodies;
        for (AtQCol* p : columns) bodies.AddTail(textFor(p));
        EXPECT_TRUE(pList->InsertObjects(bodies, TRUE));
        return pList;
    };
    auto pTemplate = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    auto& templateQuery = *static_cast<AtPowerQuery*>(pTemplate->GetQueryMediator()->GetBoundQuery());
    AtQCol* pCity = AddColumn(templateQuery, "Customers", "City");
    AtQCol* pCompany = AddColumn(templateQuery, "Customers", "Company Name");
    Group(templateQuery, pCity);
    AtListFr* pList = listOver(*pTemplate, {pCity, pCompany});
    ASSERT_TRUE(pList->AddGroupFrame(ReportQColMediator(pCity), TRUE));
    pList->FindGroupFrameFor(ReportQColMediator(pCity), TRUE)->AddChild(textFor(pCity), SIZE{0, 0});
    auto* pTitle = new AtTextFr(SIZE{800, 60}, CString("Template title"));
    pTemplate->GetHeaderFrame()->AddChild(pTitle, SIZE{0, 0});
    pTemplate->SetMargins(RECT{11, 12, 13, 14});
    pTemplate->RebuildNameIndex();

    auto pCurrent = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    auto& query = *static_cast<AtPowerQuery*>(pCurrent->GetQueryMediator()->GetBoundQuery());
    query.SetOptionB(1);
    AtQCol* pRegion = AddColumn(query, "Regions", "Region Name");
    AtQCol* pLine = AddColumn(query, "Product Lines", "Line Name");
    AtQCol* pQuantity = AddColumn(query, "Order Lines", "Quantity");
    Group(query, pRegion);
    listOver(*pCurrent, {pRegion, pLine, pQuantity});

    ASSERT_TRUE(pTemplate->ApplyTemplateFrom(*pCurrent));
    pCurrent->ReleaseContent();
    EXPECT_EQ(pCurrent->GetBodyFrame()->GetChildCount(), 0);
    EXPECT_EQ(pCurrent->GetQueryMediator()->GetBoundQuery(), nullptr);
    pCurrent.reset();

    EXPECT_EQ(pTemplate->GetQueryMediator()->GetBoundQuery(), &query);
    std::string layout;
    for (int c = 0; c < pList->GetColumnCount(); ++c)
        layout += (c > 0 ? "|" : "") + LayoutFollowsQuery::Shown(*pList->GetColumnAt(c)->GetBody());
    EXPECT_EQ(layout, "Region Name|Line Name|Quantity");
    ASSERT_EQ(pList->GetGroupHeaders().GetCount(), 1);
    auto* pGroup = static_cast<AtFormFr*>(pList->GetGroupHeaders().GetHead());
    EXPECT_TRUE(pGroup->GetOwnGroupMediator() == ReportQColMediator(pRegion));
    EXPECT_EQ(LayoutFollowsQuery::Shown(*pGroup), "Region Name");
    EXPECT_EQ(pTemplate->GetHeaderFrame()->GetChildCount(), 1);
    EXPECT_EQ(pTemplate->GetMargin(MARGIN_LEFT), 11);

    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows rows = AllRows(query);
    ASSERT_FALSE(rows.empty());
    for (DWORD r = 0; r < rows.size(); r += std::max<DWORD>(1, static_cast<DWORD>(rows.size() / 13))) {
        SCOPED_TRACE(r);
        for (int n = 0; n < 3; ++n) {
            CString text;
            static_cast<AtTextFr*>(pList->GetColumnAt(n)->GetBody())->BuildText(text, r, nullptr);
            EXPECT_EQ(std::string(text.GetString()), rows[r][static_cast<size_t>(n)]) << n;
        }
    }
}

// A report whose query has a placeholder (a City column the template
// stands for) and a plain column, both shown in the body's list, the
// placeholder also in the page header.
struct PlaceholderReport {
    std::unique_ptr<AtRepFr> pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
    AtPowerQuery* pQuery = nullptr;
    AtQCol* pPlaceholder = nullptr;
    AtListFr* pList = nullptr;
    AtTextFr* pHeaderText = nullptr;

    static AtTextFr* TextFor(AtQCol* pColumn) { return new AtTextFr(SIZE{400, 40}, ReportQColMediator(pColumn), FALSE); }

    using AddItem = std::function<AtQCol*(AtPowerQuery&, const char* lpszFolder, const char* lpszItem)>;

    explicit PlaceholderReport(const AddItem& add) {
        pQuery = static_cast<AtPowerQuery*>(pReport->GetQueryMediator()->GetBoundQuery());
        pQuery->SetOptionB(1);
        pPlaceholder = add(*pQuery, "Customers", "City");
        AtQCol* pLine = add(*pQuery, "Product Lines", "Line Name");
        pList = new AtListFr(SIZE{2000, 300});
        pReport->GetBodyFrame()->AddChild(pList, SIZE{0, 0});
        pReport->SetDataFrame(pList);
        CObList bodies;
        for (AtQCol* p : {pPlaceholder, pLine}) bodies.AddTail(TextFor(p));
        EXPECT_TRUE(pList->InsertObjects(bodies, TRUE));
        pHeaderText = TextFor(pPlaceholder);
        pReport->GetHeaderFrame()->AddChild(pHeaderText, SIZE{30, 20});
        pReport->RebuildNameIndex();
    }

    // A column over a catalog item, patterned on the template's column.
    static std::unique_ptr<AtQCol> ColumnOf(CatFile& catalog, const char* lpszFolder, const char* lpszItem,
                                            AtQCol* pTemplate) {
        auto* pExpr = new AtExpr(new AtQCatRef(FindSampleItem(catalog, lpszFolder, lpszItem)), nullptr, lpszItem, 0);
        pExpr->Parse();
        auto pColumn = std::make_unique<AtQCol>(pExpr);
        pColumn->SetTemplateColumn(pTemplate);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    }

    std::vector<AtTextFr*> HeaderTexts() const {
        std::vector<AtTextFr*> texts;
        for (POSITION pos = pReport->GetHeaderFrame()->GetEntries().GetHeadPosition(); pos != nullptr;)
            texts.push_back(dynamic_cast<AtTextFr*>(
                static_cast<AtFormObj*>(pReport->GetHeaderFrame()->GetEntries().GetNext(pos))->GetObject()));
        return texts;
    }
};

// A placeholder of the report's query bound to a column of the catalog:
// the bound column joins the query, at its end, and the objects of the
// placeholder in the page header and the body give way to copies over it,
// named in the report; a column patterned on nothing changes nothing. The
// copies show the bound column's values.
TEST_P(TemplateApplied, APlaceholdersObjectsInEveryPartShowItsBoundColumn) {
    PlaceholderReport report([this](AtPowerQuery& q, const char* f, const char* i) { return AddColumn(q, f, i); });
    AtPowerQuery& query = *report.pQuery;
    std::unique_ptr<AtQCol> pBound = PlaceholderReport::ColumnOf(m_catalog, "Regions", "Region Name", report.pPlaceholder);
    std::unique_ptr<AtQCol> pLoose = PlaceholderReport::ColumnOf(m_catalog, "Orders", "Order Id", nullptr);
    CObList columns;
    columns.AddTail(pLoose.get());
    columns.AddTail(pBound.get());
    report.pReport->RebindToColumns(columns);
    AtQCol* pRegion = pBound.release();  // the query's from here
    ASSERT_EQ(query.GetColumnCount(), 3);
    EXPECT_EQ(query.GetColumnList().GetTail(), pRegion);
    EXPECT_EQ(pRegion->GetQuery(), &query);
    const std::vector<AtTextFr*> header = report.HeaderTexts();
    ASSERT_EQ(header.size(), 1u);
    AtTextFr* pCopy = header[0];
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, report.pHeaderText);
    EXPECT_EQ(LayoutFollowsQuery::Shown(*pCopy), "Region Name");
    EXPECT_EQ(static_cast<AtFormObj*>(report.pReport->GetHeaderFrame()->GetEntries().GetHead())->GetOffset().cx, 30);
    EXPECT_EQ(report.pReport->FindByName(pCopy->GetName()), pCopy);
    ASSERT_EQ(report.pList->GetColumnCount(), 2);
    EXPECT_EQ(LayoutFollowsQuery::Shown(*report.pList->GetColumnAt(0)->GetBody()), "Region Name");

    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows rows = AllRows(query);
    ASSERT_FALSE(rows.empty());
    for (DWORD r = 0; r < rows.size(); r += std::max<DWORD>(1, static_cast<DWORD>(rows.size() / 11))) {
        SCOPED_TRACE(r);
        CString text;
        pCopy->BuildText(text, r, nullptr);
        EXPECT_EQ(std::string(text.GetString()), rows[r][2]);
        static_cast<AtTextFr*>(report.pList->GetColumnAt(0)->GetBody())->BuildText(text, r, nullptr);
        EXPECT_EQ(std::string(text.GetString()), rows[r][2]);
    }
}

// A placeholder that takes several columns: each of its objects is shown
// once for each bound column, in their order: the list gets a column per
// bound column where the placeholder's stood, titled after the old one, and
// the page header's text is copied for each, stacked below the first at
// the old place. The columns stay where the caller put them in the query.
TEST_P(TemplateApplied, APlaceholderBoundToSeveralColumnsShowsEachOfThemWhereItStood) {
    PlaceholderReport report([this](AtPowerQuery& q, const char* f, const char* i) { return AddColumn(q, f, i); });
    AtPowerQuery& query = *report.pQuery;
    std::unique_ptr<AtQCol> pFirst = PlaceholderReport::ColumnOf(m_catalog, "Regions", "Region Name", report.pPlaceholder);
    std::unique_ptr<AtQCol> pSecond =
        PlaceholderReport::ColumnOf(m_catalog, "Customers", "Company Name", report.pPlaceholder);
    AtQCol* pRegion = pFirst.get();
    AtQCol* pCompany = pSecond.get();
    for (AtQCol* p : {pRegion, pCompany}) query.AddColumn(p, -1, FALSE, FALSE);
    pFirst.release();
    pSecond.release();
    CObList twice;
    twice.AddTail(pRegion);
    twice.AddTail(pCompany);
    report.pReport->RebindToColumns(twice);

    EXPECT_EQ(query.GetColumnCount(), 4);
    ASSERT_EQ(report.pList->GetColumnCount(), 3);
    std::string layout;
    for (int c = 0; c < report.pList->GetColumnCount(); ++c)
        layout += (c > 0 ? "|" : "") + LayoutFollowsQuery::Shown(*report.pList->GetColumnAt(c)->GetBody());
    EXPECT_EQ(layout, "Region Name|Company Name|Line Name");
    const std::vector<AtTextFr*> header = report.HeaderTexts();
    ASSERT_EQ(header.size(), 2u);
    ASSERT_TRUE(header[0] != nullptr && header[1] != nullptr);
    EXPECT_EQ(LayoutFollowsQuery::Shown(*header[0]), "Region Name");
    EXPECT_EQ(LayoutFollowsQuery::Shown(*header[1]), "Company Name");
    auto offsetOf = [&](int n) {
        return static_cast<AtFormObj*>(report.pReport->GetHeaderFrame()->GetEntries().GetAt(
                   report.pReport->GetHeaderFrame()->GetEntries().FindIndex(n)))
            ->GetOffset();
    };
    EXPECT_EQ(offsetOf(0).cx, 30);
    EXPECT_EQ(offsetOf(0).cy, 20);
    EXPECT_EQ(offsetOf(1).cx, 30);
    EXPECT_GE(offsetOf(1).cy, 20 + header[0]->GetHeight());
    EXPECT_NE(header[0]->GetName(), header[1]->GetName());
    for (AtTextFr* pText : header) EXPECT_EQ(report.pReport->FindByName(pText->GetName()), pText);

    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows rows = AllRows(query);
    ASSERT_FALSE(rows.empty());
    for (DWORD r = 0; r < rows.size(); r += std::max<DWORD>(1, static_cast<DWORD>(rows.size() / 11))) {
        SCOPED_TRACE(r);
        for (int n = 0; n < 2; ++n) {
            CString text;
            static_cast<AtTextFr*>(report.pList->GetColumnAt(n)->GetBody())->BuildText(text, r, nullptr);
            EXPECT_EQ(std::string(text.GetString()), rows[r][static_cast<size_t>(2 + n)]) << n;
            header[static_cast<size_t>(n)]->BuildText(text, r, nullptr);
            EXPECT_EQ(std::string(text.GetString()), rows[r][static_cast<size_t>(2 + n)]) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TemplateApplied, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
