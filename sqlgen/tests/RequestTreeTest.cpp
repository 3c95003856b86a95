// The request tree beyond the FROM list: handles, release of whole trees,
// replacement in active holders only, the controllers' walk, shallow and
// deep copies, and damaged stored trees.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArchiveMode.h"
#include "AssocList.h"
#include "Cloning.h"
#include "CRqtSpecTable.h"
#include "SqlTestSupport.h"
#include "ZelArchiveTestSupport.h"

using namespace sqltest;

namespace {

CRqtSpecOpaque* Opaque(const char* lpszText) {
    auto* p = new CRqtSpecOpaque;
    p->SetText(lpszText);
    return p;
}

// Counts the nodes it is given; descends the way the pipeline's
// controllers do (children first).
class CountingController : public CRqtTransformationController {
public:
    CountingController() : CRqtTransformationController(0) {}
    CRqtTransformer* CreateTransformer(TransformationCandidate&) override { return nullptr; }
    void Analyze(CRqtSpecNode* pNode, TransformationContext* pContext) override {
        pNode->VisitChildren(*this, pContext);
        seen.push_back(pNode);
    }
    std::vector<CRqtSpecNode*> seen;
};

TEST(RequestTreeTest, HandlesHoldRootsAndReleaseWhatOnlyTheyHold) {
    CRqtHandle keeper;
    auto* pShared = Opaque("shared");
    keeper.AddChild(pShared);
    {
        CRqtHandle root;
        auto* pComposite = new CRqtHandle;  // a handle inside a tree is never released by it
        root.AddChild(pComposite);
        root.AddChild(pShared);
        root.AddChild(Opaque("own"));
        pComposite->AddChild(Opaque("inner"));
        root.RemoveChild(pComposite);
        EXPECT_EQ(Text(*pComposite), "inner");  // still alive
        delete pComposite;
    }
    // The root went with what only it held; the shared node survives.
    ASSERT_EQ(pShared->GetParentLinks().size(), 1u);
    EXPECT_EQ(Text(keeper), "shared");

    PtrRqtNode single;
    EXPECT_EQ(single.GetChildCount(), 1);
    CRqtSpecNode* pHeld = single.SetNode(Opaque("a")).GetNode();
    EXPECT_EQ(pHeld, single.GetChild(0));
    single.SetNode(Opaque("b"));
    EXPECT_EQ(Text(single), "b");
    CompositePtrRqt collected;
    collected.AddChild(pShared);
    // Both are stored as plain handles.
    std::unique_ptr<CObject> read(zeltest::LoadObject<CObject>(zeltest::StoreObject(&single)));
    EXPECT_EQ(read->GetRuntimeClass(), RUNTIME_CLASS(CRqtHandle));
    EXPECT_EQ(collected.GetRuntimeClass(), RUNTIME_CLASS(CRqtHandle));
}

TEST(RequestTreeTest, ReplacementReachesActiveHoldersOnly) {
    CRqtHandle active;
    CRqtHandle outer;
    auto* pInactive = new CRqtSpecJoin;
    outer.AddChild(pInactive);
    outer.SetActive(FALSE);  // a composite inside an inactive one counts as inactive
    auto* pNode = Opaque("old");
    active.AddChild(pNode);
    pInactive->AddChild(pNode);
    EXPECT_FALSE(pInactive->IsActive());
    CRqtSpecComposite::ReplaceInParents(pNode, Opaque("new"), nullptr);
    EXPECT_EQ(Text(active), "new");
    EXPECT_EQ(pInactive->GetChild(0), pNode);

    // With the wrapping replacement excluded, every other holder takes it
    // and the node stays held by the wrapper.
    CRqtHandle first;
    CRqtHandle second;
    auto* pLeaf = Opaque("x");
    first.AddChild(pLeaf);
    second.AddChild(pLeaf);
    auto* pWrapper = new CRqtSpecJoin;
    pWrapper->AddChild(pLeaf);
    CRqtSpecComposite::ReplaceInParents(pLeaf, pWrapper, pWrapper);
    EXPECT_EQ(first.GetChild(0), pWrapper);
    EXPECT_EQ(second.GetChild(0), pWrapper);
    ASSERT_EQ(pLeaf->GetParentLinks().size(), 1u);
    EXPECT_EQ(pLeaf->GetParentLinks()[0].pComposite, pWrapper);
}

TEST(RequestTreeTest, ControllersWalkStatementsButNotIntoExpressions) {
    CRqtHandle root;
    auto* pComposite = new CRqtSpecJoin;
    root.AddChild(pComposite);
    auto* pOpaque = Opaque("t");
    pComposite->AddChild(pOpaque);
    CExpr* pCondition = MakeComparison(63, Col("a"), Col("b"));
    pComposite->AddChild(pCondition);
    CountingController controller;
    root.VisitChildren(controller, nullptr);
    EXPECT_EQ(controller.seen, (std::vector<CRqtSpecNode*>{pOpaque, pCondition, pComposite}));
}

TEST(RequestTreeTest, ShallowCopiesKeepSlotsAndFlagEmpty) {
    CRqtHandle original;
    original.AddChild(Opaque("a"));
    original.AddChild(nullptr);
    original.AddChild(Opaque("c"));
    original.SetActive(FALSE);
    std::unique_ptr<CRqtHandle> copy(CloneAs(&original, ZEL_ARCHIVE_SQL_EXPR_COPY));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetChildCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(copy->GetChild(i), nullptr);
    EXPECT_FALSE(copy->GetActiveFlag());

    // A deep copy keeps nodes that are shared inside the copied tree shared.
    CRqtHandle tree;
    auto* pShared = Opaque("s");
    tree.AddChild(pShared);
    tree.AddChild(pShared);
    std::unique_ptr<CRqtHandle> deep(CloneAs(&tree, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetChild(0), deep->GetChild(1));
    EXPECT_NE(deep->GetChild(0), pShared);
    EXPECT_EQ(deep->GetChild(0)->GetParentLinks().size(), 2u);
}

// A composite whose stored form is forged: the child count and children
// it writes are the test's.
class ForgedComposite : public CRqtSpecComposite {
    DECLARE_SERIAL(ForgedComposite)
public:
    void Serialize(MFCArchive& ar) override {
        if (!ar.IsStoring()) {
            CRqtSpecComposite::Serialize(ar);
            return;
        }
        ZelObject::Serialize(ar);
        ar.WriteCount(nCount);
        for (const CObject* pChild : children) ar.WriteObject(pChild);
        if (children.size() == nCount) ar.WriteUInt16(1);
    }
    DWORD_PTR nCount = 0;
    std::vector<const CObject*> children;
};
IMPLEMENT_SERIAL(ForgedComposite, CRqtSpecComposite, 0)

void ExpectRefused(const ForgedComposite& forged, int nCause) {
    const zeltest::Bytes bytes = zeltest::StoreObject(&forged);
    try {
        std::unique_ptr<CObject> read(zeltest::LoadObject<CObject>(bytes));
        ADD_FAILURE() << "a damaged tree was read";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, nCause);
    }
}

TEST(RequestTreeTest, DamagedStoredTreesAreRefused) {
    // A child that is not a request node.
    ForgedComposite wrongClass;
    ConsCell cell;
    wrongClass.nCount = 1;
    wrongClass.children = {&cell};
    ExpectRefused(wrongClass, CArchiveException::badClass);

    // A count the remaining bytes cannot hold.
    ForgedComposite tooMany;
    tooMany.nCount = 1000000;
    ExpectRefused(tooMany, CArchiveException::endOfFile);

    // A composite that holds itself, and two that hold each other.
    ForgedComposite self;
    self.nCount = 1;
    self.children = {&self};
    ExpectRefused(self, CArchiveException::badClass);
    ForgedComposite a;
    ForgedComposite b;
    a.nCount = 1;
    a.children = {&b};
    b.nCount = 2;
    b.children = {Opaque("kept"), &a};
    ExpectRefused(a, CArchiveException::badClass);
    delete static_cast<const CRqtSpecOpaque*>(b.children[0]);
}

}  // namespace
