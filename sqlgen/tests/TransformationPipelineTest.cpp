// The transformation pipeline: the queue's order, the manager's controllers,
// the walk's order (inner selects queued first, transformed last), the lines
// of the SQL log, and the cleanup when a transformer throws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CTransformationMgr.h"
#include "Exceptions.h"
#include "TransformerTestSupport.h"
#include "CVerticalTransformer.h"
#include "XformClientServerAggr.h"

using namespace xtest;

namespace {

// Constructors add one and destructors take one away, so zero after a run shows that the pipeline
// has freed all it was given or had created.
int g_nLive = 0;  // controllers and transformers of this test alive

class MarkTransformer : public CRqtTransformer {
    // The class name recorded here is what the log prints after Transformation, so renaming the
    // class changes the texts the log test expects.
    DECLARE_DYNAMIC(MarkTransformer)
public:
    // The select and the vector are borrowed: the tree and the test must outlive the transformer.
    MarkTransformer(CRqtTransformationController* pController, WORD nPriority, CRqtSpecSelect* pSelect,
                    std::vector<std::string>* pRun, BOOL bThrow)
        : CRqtTransformer(pController, nPriority), m_pSelect(pSelect), m_pRun(pRun), m_bThrow(bThrow) {
        ++g_nLive;
    }
    ~MarkTransformer() override { --g_nLive; }
    void Transform() override {
        // Throwing comes first, so a failing transformer leaves neither the mark on the select nor
        // an entry in the list.
        if (m_bThrow) AfxThrowUserException();
        // The mark: the select gets DISTINCT, so the tree text changes.
        m_pSelect->SetDistinct(TRUE);
        // The name of the first column identifies the select: in NestedTree c1 is the inner one
        // and c2 the outer one.
        m_pRun->push_back(Text(*NameOf(m_pSelect->GetProjection()->GetColumn(0))));
    }

private:
    CRqtSpecSelect* m_pSelect;
    std::vector<std::string>* m_pRun;
    BOOL m_bThrow;
};
IMPLEMENT_DYNAMIC(MarkTransformer, CRqtTransformer)

// Queues one transformer per select, children first.
class MarkController : public CRqtTransformationController {
public:
    MarkController(WORD nPriority, std::vector<std::string>* pRun, BOOL bThrow = FALSE)
        : CRqtTransformationController(nPriority), m_pRun(pRun), m_bThrow(bThrow) {
        ++g_nLive;
    }
    ~MarkController() override { --g_nLive; }
    CRqtTransformer* CreateTransformer(TransformationCandidate& candidate) override {
        // The cast to a select is unchecked and relies on Analyze queuing no other kind of node.
        return new MarkTransformer(this, GetPriority(), static_cast<CRqtSpecSelect*>(candidate.pNode), m_pRun, m_bThrow);
    }
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override {
        // Visiting the children before looking at the node itself queues inner selects first, and
        // it also reaches selects that lie below nodes of other kinds.
        pNode->VisitChildren(*this, pContext);
        if (!pNode->IsKindOf(RUNTIME_CLASS(CRqtSpecSelect))) return;
        TransformationCandidate candidate(pNode, this);
        Queue(candidate, pContext);
    }
    void Reset() override { ++nResets; }
    void OnTransformed() override { ++nTransformed; }
    int nResets = 0;
    int nTransformed = 0;

private:
    std::vector<std::string>* m_pRun;
    BOOL m_bThrow;
};

// Queues nothing.
class IdleController : public CRqtTransformationController {
public:
    // The reset counter lives in the test, because the controller belongs to the manager and is
    // gone by the time the count is checked.
    explicit IdleController(int* pResets) : CRqtTransformationController(5), m_pResets(pResets) {}
    // Never needed here, as Analyze queues no candidate to build a transformer for.
    CRqtTransformer* CreateTransformer(TransformationCandidate&) override { return nullptr; }
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override { pNode->VisitChildren(*this, pContext); }
    void Reset() override { ++*m_pResets; }

private:
    int* m_pResets;
};

// outer(c2) over a derived table of inner(c1).
CRqtSpecSelect* NestedTree(CRqtHandle& root) {
    // The inner select must be built first: it takes c1, which the outer select then reads, while
    // the outer column itself becomes c2.
    CRqtSpecSelect* pInner = Select(Table("\"t\"", "T1"), {Col("T1.\"a\"")});
    auto* pOuter = new CRqtSpecSelect;
    root.AddChild(pOuter);
    pOuter->Init(FALSE);
    pOuter->GetFromList()->AddDerivedTable(pInner);
    BOOL bReused = FALSE;
    pOuter->AddColumn(Col("c1"), nullptr, TRUE, bReused);
    return pOuter;
}

class TransformationPipeline : public ::testing::Test {
protected:
    sqltest::TestRun run;
};

TEST_F(TransformationPipeline, TheQueueRunsLowestPriorityFirstAndTheLatestOfEqualsFirst) {
    std::vector<std::string> order;
    MarkController a(28, &order);
    MarkController b(3, &order);
    CRqtHandle root;
    CRqtSpecSelect* pSelect = Select(Table("\"t\"", "T1"), {Col("T1.\"a\"")});
    root.AddChild(pSelect);
    CPriorityList list;
    // The parameter is a non-const reference, which a plain temporary cannot bind to;
    // dereferencing the unique_ptr gives an lvalue. The candidate dies at the end of the
    // statement, which is fine because the transformer keeps just its node.
    auto* p28a = a.CreateTransformer(*std::make_unique<TransformationCandidate>(pSelect, &a));
    auto* p3 = b.CreateTransformer(*std::make_unique<TransformationCandidate>(pSelect, &b));
    auto* p28b = a.CreateTransformer(*std::make_unique<TransformationCandidate>(pSelect, &a));
    list.Add(p28a);
    list.Add(p3);
    list.Add(p28b);
    EXPECT_EQ(list.TakeFirst(), p3);
    // Added as 28, 3, 28, they come back as 3, then the later 28, then the earlier one. An empty
    // list answers nullptr.
    EXPECT_EQ(list.TakeFirst(), p28b);
    EXPECT_EQ(list.TakeFirst(), p28a);
    EXPECT_EQ(list.TakeFirst(), nullptr);
    // Taking an entry hands it to the caller, so the test has to delete all three.
    delete p3;
    delete p28a;
    delete p28b;
}

TEST_F(TransformationPipeline, InnerSelectsAreQueuedFirstAndTransformedLast) {
    CRqtHandle root;
    NestedTree(root);
    std::vector<std::string> order;
    auto* pController = new MarkController(10, &order);
    RunControllers(root, {pController});
    // Both transformers have priority 10, so the one queued last, the outer select's, runs first.
    // This is how queuing from the inside out gives a transformation from the outside in.
    EXPECT_EQ(order, (std::vector<std::string>{"c2", "c1"}));
    EXPECT_EQ(g_nLive, 0);
}

TEST_F(TransformationPipeline, AWalkThatQueuesNothingResetsItsController) {
    CRqtHandle root;
    NestedTree(root);
    int nResets = 0;
    RunControllers(root, {new IdleController(&nResets)});
    // One reset for the whole walk, not one per node visited.
    EXPECT_EQ(nResets, 1);
}

TEST_F(TransformationPipeline, TheLogShowsTheRawStatementAndOneLinePerControllerThatChangedSomething) {
    const std::string before = "SELECT T1.\"a\" AS c1\nFROM \"t\" T1\n";
    const std::string after = "SELECT DISTINCT T1.\"a\" AS c1\nFROM \"t\" T1\n";
    auto tree = [&](CRqtHandle& root) {
        // All blocks share the fixture's run, so the counter goes back to 1 to make the column c1
        // again, as both expected texts have it.
        run->SetColumnCounter(1);
        root.AddChild(Select(Table("\"t\"", "T1"), {Col("T1.\"a\"")}));
    };
    std::vector<std::string> order;
    int nResets = 0;
    {
        CRqtHandle root;
        tree(root);
        RecordingLog log(TRUE, TRUE);
        RunControllers(root, {new IdleController(&nResets), new MarkController(3, &order)}, &log);
        // The idle controller leaves no line. With raw SQL on, the changed statement follows the
        // line of the controller that changed it.
        EXPECT_EQ(log.written, std::string(kRawSqlLogHeader) + before + "\r\nTransformation: MarkTransformer\r\n" + after);
        EXPECT_EQ(log.closed, 1);
    }
    {
        CRqtHandle root;
        tree(root);
        RecordingLog log(FALSE, TRUE);
        RunControllers(root, {new MarkController(3, &order), new MarkController(9, &order)}, &log);
        // With raw SQL off, the lines come without header or statements. The second controller
        // gets its line although the select was already DISTINCT, so a line tells that a
        // transformer ran, not that the text differs.
        EXPECT_EQ(log.written, "\r\nTransformation: MarkTransformer\r\n\r\nTransformation: MarkTransformer\r\n");
    }
    {
        // Nothing found: the raw header and text only.
        CRqtHandle root;
        tree(root);
        RecordingLog log(TRUE, TRUE);
        RunControllers(root, {new IdleController(&nResets)}, &log);
        EXPECT_EQ(log.written, std::string(kRawSqlLogHeader) + before);
    }
}

TEST_F(TransformationPipeline, AThrowingTransformerLeavesNothingBehind) {
    CRqtHandle root;
    NestedTree(root);
    std::vector<std::string> order;
    RecordingLog log(TRUE, TRUE);
    // The nested tree gives the throwing controller two transformers, so one is still waiting when
    // the first one throws. That one has to be freed too, along with both controllers.
    EXPECT_THROW(RunControllers(root, {new MarkController(10, &order, TRUE), new MarkController(20, &order)}, &log),
                 CUserException);
    EXPECT_EQ(g_nLive, 0);
    // The log has to be closed on the way out of a failed run as well, and just once.
    EXPECT_EQ(log.closed, 1);
}

TEST_F(TransformationPipeline, TheClientServerControllerComesOnlyWhenAllowed) {
    auto count = [](BOOL bAllow, BOOL& rbHasClientServer) {
        CTransformationMgr manager;
        manager.AddControllers(bAllow, nullptr);
        rbHasClientServer = FALSE;
        // The list hands out untyped entries, so they are cast back to the controller base before
        // the dynamic cast can ask for the real class.
        for (POSITION pos = manager.GetHeadPosition(); pos != nullptr;)
            if (dynamic_cast<CRqtXCtlrClientServerAggr*>(static_cast<CRqtTransformationController*>(manager.GetNext(pos))))
                rbHasClientServer = TRUE;
        return manager.GetCount();
    };
    BOOL bWith = FALSE;
    BOOL bWithout = FALSE;
    const INT_PTR nWith = count(TRUE, bWith);
    const INT_PTR nWithout = count(FALSE, bWithout);
    EXPECT_TRUE(bWith);
    EXPECT_FALSE(bWithout);
    // The difference of exactly one shows that the switch adds this controller and leaves the
    // number of the others unchanged.
    EXPECT_EQ(nWith, nWithout + 1);
}

}  // namespace
