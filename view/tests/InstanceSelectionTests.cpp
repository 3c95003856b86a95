// The view's selection: key ranges of one object as clicks and commands
// add and remove them, the records of several objects, and the selection
// over the page-test report's repeating cells (their instances on the page,
// the tracker that only instances of one parent get, the text of the
// selected rows).
#include "view/InstanceSelection.h"

#include "view/ReportView.h"

#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Pairs = std::vector<DWORD>;

TEST(InstanceRangeTest, KeysAndRangesJoinSplitAndStayInOrder) {
    struct Step {
        enum Op { kAdd, kRange, kRemove } op;
        DWORD a;
        DWORD b;
        Pairs expected;
    };
    // Starting from [5, 5].
    const std::vector<Step> steps = {
        {Step::kAdd, 7, 0, {5, 5, 7, 7}},
        // 6 extends [5, 5]; the pairs cover the same keys as [5, 7].
        {Step::kAdd, 6, 0, {5, 6, 7, 7}},
        {Step::kAdd, 8, 0, {5, 6, 7, 8}},
        {Step::kAdd, 2, 0, {2, 2, 5, 6, 7, 8}},
        {Step::kAdd, 4, 0, {2, 2, 4, 6, 7, 8}},
        // A key that closes a gap extends the range before it; the next
        // range stays apart (the pairs still cover the same keys).
        {Step::kAdd, 3, 0, {2, 3, 4, 6, 7, 8}},
        {Step::kAdd, 5, 0, {2, 3, 4, 6, 7, 8}},
        {Step::kRange, 20, 22, {2, 3, 4, 6, 7, 8, 20, 22}},
        // A range joins those it touches on both sides.
        {Step::kRange, 9, 19, {2, 3, 4, 6, 7, 22}},
        {Step::kRemove, 7, 0, {2, 3, 4, 6, 8, 22}},
        {Step::kRemove, 10, 0, {2, 3, 4, 6, 8, 9, 11, 22}},
        {Step::kRemove, 22, 0, {2, 3, 4, 6, 8, 9, 11, 21}},
        {Step::kRemove, 2, 0, {3, 3, 4, 6, 8, 9, 11, 21}},
        {Step::kRemove, 30, 0, {3, 3, 4, 6, 8, 9, 11, 21}},
    };
    InstanceRange range(nullptr, 5);
    for (const Step& step : steps) {
        if (step.op == Step::kAdd) range.AddKey(step.a);
        else if (step.op == Step::kRange) range.AddRange(step.a, step.b);
        else range.RemoveKey(step.a);
        EXPECT_EQ(range.Ranges(), step.expected) << "after " << step.op << " " << step.a;
    }
    // The examples of a fresh record: [1, 3] and [10, 12] stay apart until
    // [4, 9] joins them; 6 out of [5, 7] leaves two keys.
    InstanceRange apart(nullptr, 1, 3);
    apart.AddRange(10, 12);
    EXPECT_EQ(apart.Ranges(), (Pairs{1, 3, 10, 12}));
    apart.AddRange(4, 9);
    EXPECT_EQ(apart.Ranges(), (Pairs{1, 12}));
    InstanceRange split(nullptr, 5, 7);
    split.RemoveKey(6);
    EXPECT_EQ(split.Ranges(), (Pairs{5, 5, 7, 7}));
    // A record of every instance takes no keys.
    InstanceRange all(nullptr);
    all.AddKey(3);
    all.RemoveKey(3);
    EXPECT_FALSE(all.HasRanges());
    DWORD first = 0;
    DWORD last = 0;
    EXPECT_FALSE(all.GetBounds(first, last));
}

class SelectionOverPagesTest : public ::testing::Test {
protected:
    class Document : public IReportViewDocument {
    public:
        BOOL GetScreenMode() const override { return FALSE; }
        void SetScreenReport(BOOL) override {}
        BOOL RunReportQueries() override { return TRUE; }
        BOOL HasPendingQuery() const override { return FALSE; }
        BOOL IsLayoutEditAllowed() const override { return TRUE; }
        void SetModifiedFlag(BOOL) override {}
        void UpdateAllViews(int nHint) override { pView->OnUpdate(nHint); }
        ReportView* pView = nullptr;
    };
    class Host : public IReportViewHost {
    public:
        void InvalidateView() override {}
        void EnablePageButtons(bool) override {}
    };

    SelectionOverPagesTest() {
        InstallInstanceServices();
        insttest::PageReportOptions options;
        options.nRows = 30;
        
        m_pReport = std::make_unique<insttest::PageTestReport>(options);
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(m_pReport->report, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        m_document.pView = m_pView.get();
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_selection.SetView(m_pView.get());
    }
    ~SelectionOverPagesTest() override { m_pView.reset(); }

    InRepFr* Page() const { return m_pView->GetCurrentPageInstance(); }

    insttest::PlainLayoutServices m_services;
    Document m_document;
    Host m_host;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<insttest::PageTestReport> m_pReport;
    std::unique_ptr<ReportView> m_pView;
    InstanceSelection m_selection;
};

TEST_F(SelectionOverPagesTest, CoversTheInstancesOfThePageAndTracksOnlyOneParent) {
    ASSERT_NE(Page(), nullptr);
    AtFormFr* pCell = m_pReport->pCell;
    // Rows 0 to 2 of the 15 cells of the first page, and a key of the
    // second page, which stays selected but is not on this page.
    m_selection.SelectRange(pCell, 0, 2);
    m_selection.SelectInstance(pCell, 20);
    std::vector<InRepObj*> instances;
    ASSERT_TRUE(m_selection.CollectInstances(Page(), instances));
    ASSERT_EQ(instances.size(), 3u);
    DWORD first = 0;
    DWORD last = 0;
    EXPECT_TRUE(m_selection.GetRowSpan(first, last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 20u);
    // The cells share the body: a tracker around their union.
    const CRect clip = m_selection.UpdateTracker(Page());
    ASSERT_NE(m_selection.GetTracker(), nullptr);
    EXPECT_FALSE(clip.IsRectEmpty());
    EXPECT_EQ(m_selection.GetTracker()->Rect(), m_selection.GetUnionRect());
    EXPECT_EQ(m_selection.GetCommonFrame(), m_pReport->report.GetBodyFrame());
    // An adjustment grows the tracker; a change of the selection drops it.
    m_selection.AddToAdjustment(-5, 0, 5, 10);
    m_selection.UpdateTracker(Page());
    CRect grown = m_selection.GetUnionRect();
    grown.InflateRect(5, 0, 5, 10);
    EXPECT_EQ(m_selection.GetTracker()->Rect(), grown);
    m_selection.RemoveInstance(pCell, 1);
    EXPECT_EQ(m_selection.GetTracker(), nullptr);
    EXPECT_TRUE(m_selection.GetAdjustment().IsRectNull());

    // A cell and the header's box: two parents, a highlight but no tracker.
    AtFormFr& header = *m_pReport->report.GetHeaderFrame();
    CObList headerChildren;
    header.GetChildren(headerChildren);
    m_selection.SelectAllOf(static_cast<AtRepObj*>(headerChildren.GetHead()));
    instances.clear();
    EXPECT_TRUE(m_selection.CollectInstances(Page(), instances));
    m_selection.UpdateTracker(Page());
    EXPECT_EQ(m_selection.GetTracker(), nullptr);
    EXPECT_EQ(m_selection.GetCommonFrame(), nullptr);
    EXPECT_FALSE(m_selection.GetRowSpan(first, last));

    // Removing one instance of an object selected whole deselects it.
    m_selection.Clear();
    m_selection.SelectAllOf(pCell);
    m_selection.RemoveInstance(pCell, 4);
    EXPECT_TRUE(m_selection.IsEmpty());
}

TEST_F(SelectionOverPagesTest, WritesNothingAsTextWithoutTextFrames) {
    std::string text;
    EXPECT_FALSE(m_selection.WriteAsText(text));
    m_selection.SelectRange(m_pReport->pCell, 3, 5);
    EXPECT_FALSE(m_selection.WriteAsText(text));
    EXPECT_TRUE(text.empty());
}

}  // namespace
