// Walks over layouts (child iterators, pre-order, breadth-first), the
// visitors' dispatch, and the frame operations that ask every child.
#include "layout/model/AtRect.h"
#include "layout/model/RepRemovePromptVisitor.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include "LayoutModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A leaf that records the child operations a frame passes to it.
class Probe : public AtRepObj {
public:
    explicit Probe(const char* lpszName, std::vector<std::string>* pLog = nullptr, BOOL bValid = TRUE)
        : m_pLog(pLog), m_bValid(bValid) {
        SetName(lpszName);
    }
    BiDirReportObjectIter* CreateChildIterator() override { return new NullBiDirReportObjectIter; }
    BOOL ValidateQueryBinding(void*) override {
        Log("validate");
        return m_bValid;
    }
    void SetColumnAssociation(int, int) override { Log("associate"); }
    void RemapReferencesDeep(ReportColumnRemap&) override { Log("remap"); }

private:
    void Log(const char* lpszWhat) {
        if (m_pLog) m_pLog->push_back(std::string(GetName().GetString()) + " " + lpszWhat);
    }
    std::vector<std::string>* m_pLog;
    BOOL m_bValid;
};

std::vector<std::string> Walk(ReportObjectIter& iter) {
    std::vector<std::string> names;
    for (iter.First(); !iter.IsDone(); iter.Next()) names.push_back(iter.CurrentItem()->GetName().GetString());
    return names;
}

// The fixture tree: a report frame holding a frame F (A, B) and a leaf T.
class LayoutTree : public ::testing::Test {
protected:
    void SetUp() override {
        report.SetName("R");
        pF = report.Add(new laytest::ListFrame);
        pF->SetName("F");
        pF->Add(new Probe("A"));
        pF->Add(new Probe("B"));
        report.Add(new Probe("T"));
    }
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    laytest::ListFrame* pF = nullptr;
};

TEST_F(LayoutTree, WalkOrders) {
    PreOrderReportObjectIter preOrder(&report);
    EXPECT_EQ(Walk(preOrder), (std::vector<std::string>{"R", "F", "A", "B", "T"}));
    BreadthFirstReportObjectIter breadthFirst(&report);
    EXPECT_EQ(Walk(breadthFirst), (std::vector<std::string>{"R", "F", "T", "A", "B"}));
    // A subtree.
    PreOrderReportObjectIter sub(pF);
    EXPECT_EQ(Walk(sub), (std::vector<std::string>{"F", "A", "B"}));
}

TEST_F(LayoutTree, ChildrenAddedBeforeTheirParentIsLeftAreSeen) {
    BreadthFirstReportObjectIter walk(&report);
    walk.First();
    walk.Next();  // R left: F and T queued
    pF->Add(new Probe("C"));
    std::vector<std::string> rest;
    for (; !walk.IsDone(); walk.Next()) rest.push_back(walk.CurrentItem()->GetName().GetString());
    EXPECT_EQ(rest, (std::vector<std::string>{"F", "T", "A", "B", "C"}));
}

TEST(ReportObjectIter, NullRootsLeavesAndProxies) {
    PreOrderReportObjectIter preOrder(nullptr);
    preOrder.First();
    EXPECT_TRUE(preOrder.IsDone());
    EXPECT_EQ(preOrder.CurrentItem(), nullptr);
    BreadthFirstReportObjectIter breadthFirst(nullptr);
    breadthFirst.First();
    EXPECT_TRUE(breadthFirst.IsDone());

    // A rectangle alone; a base object without a child iterator is a leaf.
    AtRect rect;
    rect.SetName("Rect");
    PreOrderReportObjectIter overRect(&rect);
    EXPECT_EQ(Walk(overRect), std::vector<std::string>{"Rect"});
    AtRepObj bare;
    bare.SetName("Bare");
    EXPECT_EQ(bare.CreateChildIterator(), nullptr);
    BreadthFirstReportObjectIter overBare(&bare);
    EXPECT_EQ(Walk(overBare), std::vector<std::string>{"Bare"});

    // The leaves' child iterators are done at once.
    AtLine line;
    AtColumnSpacer spacer;
    for (AtRepObj* p : std::vector<AtRepObj*>{&rect, &line, &spacer}) {
        BiDirReportObjectIterProxy children(p->CreateChildIterator());
        children.First();
        EXPECT_TRUE(children.IsDone());
        children.Last();
        EXPECT_TRUE(children.IsDone());
        EXPECT_EQ(children.CurrentItem(), nullptr);
    }
    ReportObjectIterProxy none(nullptr);
    none.First();
    none.Next();
    EXPECT_TRUE(none.IsDone());
    EXPECT_EQ(none.CurrentItem(), nullptr);
    BiDirReportObjectIterProxy noneBiDir(nullptr);
    noneBiDir.Last();
    noneBiDir.Previous();
    EXPECT_TRUE(noneBiDir.IsDone());
}

// A child entry of a form frame, or a column of a list frame: an object it
// holds.
class Entry : public ZelObject, public IFormChildEntry {
public:
    explicit Entry(AtRepObj* pObject) : m_pObject(pObject) {}
    AtRepObj* GetEntryObject() const override { return m_pObject; }

private:
    AtRepObj* m_pObject;
};

std::vector<std::string> Forward(BiDirReportObjectIter& iter) {
    std::vector<std::string> names;
    for (iter.First(); !iter.IsDone(); iter.Next()) names.push_back(iter.CurrentItem()->GetName().GetString());
    return names;
}
std::vector<std::string> Backward(BiDirReportObjectIter& iter) {
    std::vector<std::string> names;
    for (iter.Last(); !iter.IsDone(); iter.Previous()) names.push_back(iter.CurrentItem()->GetName().GetString());
    return names;
}

TEST(FrameChildIter, ListFrameChildOrder) {
    Probe c1("c1"), c2("c2"), h1("h1"), h2("h2"), f1("f1"), header("header"), footer("footer"), titles("titles");
    Entry e1(&c1), e2(&c2);
    CObList columns, headers, footers, none;
    columns.AddTail(&e1);
    columns.AddTail(&e2);
    headers.AddTail(&h1);
    headers.AddTail(&h2);
    footers.AddTail(&f1);
    BiDirAtListFrameListIter all(columns, headers, footers, &header, &footer, &titles);
    EXPECT_EQ(Forward(all), (std::vector<std::string>{"c1", "c2", "h1", "h2", "f1", "header", "footer", "titles"}));
    EXPECT_EQ(Backward(all), (std::vector<std::string>{"titles", "footer", "header", "f1", "h2", "h1", "c2", "c1"}));
    // Two columns and a title band only.
    BiDirAtListFrameListIter plain(columns, none, none, nullptr, nullptr, &titles);
    EXPECT_EQ(Forward(plain), (std::vector<std::string>{"c1", "c2", "titles"}));
    // The iterator keeps its copy when the frame changes.
    columns.RemoveAll();
    EXPECT_EQ(Forward(plain), (std::vector<std::string>{"c1", "c2", "titles"}));
}

TEST(FrameChildIter, FormFrameEntriesInOrder) {
    Probe a("a"), b("b");
    Entry ea(&a), eb(&b);
    CObList entries;
    entries.AddTail(&ea);
    entries.AddTail(&eb);
    BiDirAtFormFrameListIter iter(entries);
    EXPECT_EQ(Forward(iter), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Backward(iter), (std::vector<std::string>{"b", "a"}));
}

// ---- visitors ----

class Recorder : public ReportObjectVisitor {
public:
    void VisitLine(AtLine&) override { visits.push_back("line"); }
    void VisitRect(AtRect&) override { visits.push_back("rect"); }
    void VisitColumnSpacer(AtColumnSpacer&) override { visits.push_back("spacer"); }
    std::vector<std::string> visits;
};

TEST(ReportObjectVisitor, EachKindCallsItsOwnVisit) {
    AtRect rect;
    AtColumnSpacer spacer;
    AtLine line;
    AtFrame frame;
    AtRepObj bare;
    Recorder recorder;
    for (AtRepObj* p : std::vector<AtRepObj*>{&rect, &spacer, &line, &frame, &bare}) p->Accept(recorder);
    EXPECT_EQ(recorder.visits, (std::vector<std::string>{"rect", "spacer", "line"}));
}

TEST_F(LayoutTree, PromptRemovalWalksTheTree) {
    // No text frame in the tree: nothing to replace, for any list.
    CObList prompts;
    report.RemovePromptSegments(prompts);
    AtRect prompt;  // any object stands for a prompt here
    prompts.AddTail(&prompt);
    EXPECT_NO_THROW(report.RemovePromptSegments(prompts));
}

// ---- frame operations that ask every child ----

TEST(FrameChildOperations, EveryChildIsAskedInChildOrder) {
    laytest::FakeServices services;
    std::vector<std::string> log;
    laytest::ListFrame frame;
    frame.Add(new Probe("first", &log, FALSE));
    frame.Add(new Probe("second", &log, TRUE));
    frame.Add(new Probe("third", &log, TRUE));
    EXPECT_FALSE(frame.ValidateQueryBinding(nullptr));
    frame.SetColumnAssociation(1, 2);
    ReportColumnRemap map;
    frame.RemapReferencesDeep(map);
    EXPECT_EQ(log, (std::vector<std::string>{"first validate", "second validate", "third validate", "first associate",
                                             "second associate", "third associate", "first remap", "second remap",
                                             "third remap"}));
    // A frame without children answers its own check alone.
    laytest::ListFrame empty;
    EXPECT_TRUE(empty.ValidateQueryBinding(nullptr));
}

TEST(FrameChildOperations, RemappingWithFlagZeroChangesNothing) {
    laytest::FakeServices services;
    laytest::ListFrame frame;
    auto* pCondition = new laytest::FakeCondition("C", "S", TRUE);
    pCondition->remaps = FALSE;
    frame.AddConditionalFormat(pCondition);
    ReportColumnRemap map;
    frame.RemapReferences(map, FALSE);
    EXPECT_EQ(frame.GetConditionalFormats().GetCount(), 1);
    // The deep form remaps the frame too: the format that does not follow
    // is deleted.
    frame.RemapReferencesDeep(map);
    EXPECT_TRUE(frame.GetConditionalFormats().IsEmpty());
}

TEST(FrameChildOperations, OtherQueryFramesAndDataFrames) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    laytest::ListFrame* pInner = report.Add(new laytest::ListFrame);
    Probe* pLeaf = pInner->Add(new Probe("leaf"));
    report.GetQueryMediator()->CreatePowerQuery(FALSE);
    // Only the frame itself is bound.
    EXPECT_FALSE(report.HasOtherQueryFrame());
    EXPECT_EQ(pLeaf->GetDataFrame(), &report);
    EXPECT_EQ(pLeaf->FindQueryMediator(), report.GetQueryMediator());
    pInner->GetQueryMediator()->CreatePowerQuery(FALSE);
    EXPECT_TRUE(report.HasOtherQueryFrame());
    EXPECT_EQ(pLeaf->GetDataFrame(), pInner);
    // A bound object that is no frame has no data frame of its own.
    pLeaf->GetQueryMediator()->CreatePowerQuery(FALSE);
    EXPECT_EQ(pLeaf->GetDataFrame(), nullptr);
    EXPECT_EQ(pLeaf->GetReportFrame(), &report);
    EXPECT_TRUE(pLeaf->HasAncestor(&report));
    EXPECT_FALSE(report.HasAncestor(pInner));
}

}  // namespace

namespace {

// The mediators see the layout through the objects: the queries of the
// layout breadth first, by object name (the report frame's under the
// report's query name), and the query each object resolves.
TEST(ReportObjectMediators, TheMediatorsSeeTheLayoutThroughTheObjects) {
    laytest::FakeServices services;
    laytest::FakeReportFrame report;
    report.SetName("Report");
    laytest::ListFrame* pList = report.Add(new laytest::ListFrame);
    pList->SetName("List");
    laytest::ListFrame* pInner = pList->Add(new laytest::ListFrame);
    pInner->SetName("Inner");
    Probe* pLeaf = pInner->Add(new Probe("Leaf"));
    report.GetQueryMediator()->CreatePowerQuery(FALSE);
    pInner->GetQueryMediator()->CreatePowerQuery(FALSE);
    QueryNameList queries;
    ReportQueryMediator::CollectQueriesBelow(&report, queries);
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].second, report.GetQueryMediator()->GetBoundQuery());
    EXPECT_EQ(queries[1].first, CString("Inner"));
    EXPECT_EQ(queries[1].second, pInner->GetQueryMediator()->GetBoundQuery());
    EXPECT_TRUE(report.IsReportFrame());
    EXPECT_FALSE(pList->IsReportFrame());
    // A leaf resolves the nearest bound query up the tree.
    EXPECT_EQ(pLeaf->GetQueryOfMediator(), pInner->GetQueryMediator()->GetBoundQuery());
    EXPECT_EQ(pLeaf->GetReportFrameHost(), static_cast<IQueryMediatorHost*>(&report));
    // Binding to the query of another mediator hands that query to the own
    // mediator (which owns what it is bound to): the test takes it back.
    pLeaf->BindQueryOf(*report.GetQueryMediator());
    EXPECT_EQ(pLeaf->GetQueryMediator()->GetBoundQuery(), report.GetQueryMediator()->GetBoundQuery());
    pLeaf->GetQueryMediator()->SetQuery(nullptr);
}

}  // namespace
