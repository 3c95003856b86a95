// The request nodes of the FROM side: slots and the release rule, the
// text of table references and FROM lists, and their stored form.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CCondExpr.h"
#include "CFile.h"
#include "CRqtSpecTable.h"
#include "MFCArchive.h"
#include "SqlGenerationErrors.h"
#include "SqlText.h"
#include "ZelTextIds.h"

namespace {

// The helpers return raw nodes; a node placed in a parent's slot is held through its parent links
// and must not be deleted by the test.
CRqtSpecAtomicTable* Table(const char* text, const char* correlation, int weight) {
    auto* p = new CRqtSpecAtomicTable;
    p->Init(text, correlation, weight);
    return p;
}

CExpr* Column(const char* text) {
    auto* p = new CExprDbCol;
    p->InitText(text);
    return p;
}

// Kind 0 is a plain entry that uses only the left side, 1 a left, 2 a right and 3 a full outer
// join. The condition may be null for each of them.
CRqtSpecTableReference* Ref(int kind, CRqtSpecNode* left, CRqtSpecNode* condition, CRqtSpecNode* right) {
    auto* p = new CRqtSpecTableReference;
    p->SetJoin(kind, left, condition, right);
    return p;
}

std::string Text(CRqtSpecNode& node) {
    CString text;
    node.GenerateSql(text);
    return std::string(text);
}

std::string From(CRqtSpecJoin& join) {
    CString text;
    join.GenerateFromList(text);
    std::string s(text);
    // The separator is put together from the same text resources that the generator uses, then
    // shortened to " / ", so the expected strings do not depend on its exact spacing.
    const std::string separator = std::string(SqlText(IDS_SQL_LIST_COMMA)) + std::string(SqlText(IDS_SQL_CLAUSE_SEPARATOR)) +
                                  std::string(SqlText(IDS_SQL_FROM_CONTINUATION));
    for (size_t pos = s.find(separator); pos != std::string::npos; pos = s.find(separator)) s.replace(pos, separator.size(), " / ");
    return s;
}

TEST(FromListNodesTest, SlotsFollowTheReleaseRule) {
    auto* pShared = new CRqtSpecOpaque;
    CRqtHandle first;
    CRqtHandle second;
    first.AddChild(pShared);
    first.AddChild(pShared);
    second.AddChild(pShared);
    // Were the old child released before the new one is linked, setting the same node again could
    // drop a link that is still needed.
    first.SetChild(0, pShared);  // the same node again: no new link
    // Links are counted per slot, not per parent: two slots in the first handle and one in the
    // second make 3.
    EXPECT_EQ(pShared->GetParentLinks().size(), 3u);
    first.SetChild(0, nullptr);
    second.RemoveAllChildren();
    // Clearing slot 0 leaves 2 links and emptying the second handle leaves 1. The node may still
    // be read here because slot 1 of the first handle holds it.
    EXPECT_EQ(pShared->GetParentLinks().size(), 1u);

    // A, B, C; removing B moves C down with its link renumbered.
    CRqtHandle holder;
    auto* pA = new CRqtSpecOpaque;
    auto* pB = new CRqtSpecOpaque;
    auto* pC = new CRqtSpecOpaque;
    holder.AddChild(pA);
    holder.AddChild(pB);
    holder.AddChild(pC);
    holder.RemoveChildAt(1);
    ASSERT_EQ(holder.GetChildCount(), 2);
    EXPECT_EQ(holder.GetChild(1), pC);
    ASSERT_EQ(pC->GetParentLinks().size(), 1u);
    // The link stores the child's position in its parent; had it stayed at 2, later replacements
    // through the link would miss the slot.
    EXPECT_EQ(pC->GetParentLinks()[0].nIndex, 1);
    auto* pD = new CRqtSpecOpaque;
    pD->SetText("D");
    // The replacement finds the slots through the parent links of pC. A has no text, so the holder
    // then writes just D.
    CRqtSpecComposite::ReplaceInParents(pC, pD, nullptr);
    EXPECT_EQ(Text(holder), "D");
}

TEST(FromListNodesTest, TableReferencesWriteTheirJoins) {
    // The condition of a plain entry does not appear in its own text; it is written by
    // GenerateJoinConditions instead.
    std::unique_ptr<CRqtSpecTableReference> plain(Ref(0, Table("\"A\"", "T1", 1), Column("c"), nullptr));
    EXPECT_EQ(Text(*plain), "\"A\" T1");
    const std::string on = std::string(SqlText(IDS_SQL_ON));
    const std::string loj = std::string(SqlText(IDS_SQL_LEFT_OUTER_JOIN));
    // A right join is written as a left join with its sides swapped, so B comes first and A
    // second.
    std::unique_ptr<CRqtSpecTableReference> right(Ref(2, Table("A", "T1", 1), Column("c"), Table("B", "T2", 2)));
    EXPECT_EQ(Text(*right), "(B T2" + loj + "A T1" + on + "c)");
    // Without a condition the ON part is left out.
    std::unique_ptr<CRqtSpecTableReference> full(Ref(3, Table("A", "T1", 1), nullptr, Table("B", "T2", 2)));
    EXPECT_EQ(Text(*full), "(A T1" + std::string(SqlText(IDS_SQL_FULL_OUTER_JOIN)) + "B T2)");
    EXPECT_NE(std::string(SqlText(IDS_SQL_FULL_OUTER_JOIN)).find("full outer join"), std::string::npos);
    CRqtSpecAtomicTable bare;
    bare.InitWithCorrelation("\"X\"", nullptr, 0);
    EXPECT_EQ(Text(bare), "\"X\"");
}

TEST(FromListNodesTest, FromListOrdersEntriesByWeightJoinsLast) {
    CRqtSpecJoin join;
    // This entry is added first and its tables have weight 0, yet it is written last because it is
    // a join. Among the plain entries Q (1) precedes P and R (both 5), which keep the order in
    // which they were added.
    join.AddChild(Ref(1, Table("J", "T9", 0), nullptr, Table("K", "T8", 0)));
    join.AddChild(Ref(0, Table("P", "T1", 5), Column("p"), nullptr));
    join.AddChild(Ref(0, Table("Q", "T2", 1), nullptr, nullptr));
    join.AddChild(Ref(0, Table("R", "T3", 5), Column("r"), nullptr));
    EXPECT_EQ(From(join), "Q T2 / P T1 / R T3 / (J T9" + std::string(SqlText(IDS_SQL_LEFT_OUTER_JOIN)) + "K T8)");
    CString where;
    // Only P and R contribute: Q and the outer join have no condition, and no empty term is
    // written for them.
    join.GenerateJoinConditions(where);
    EXPECT_EQ(std::string(where), "(p)" + std::string(SqlText(IDS_SQL_JOIN_AND)) + "(r)");
    CRqtSpecAtomicTable q;
    q.Init("Q", "T2", 0);
    EXPECT_FALSE(join.IsOnPreservedSide(&q));
    CRqtSpecAtomicTable j;
    // The lookup gets a separate node, so it matches by content and not by address. An empty
    // correlation name still finds J T9, the left and therefore preserved side of the left outer
    // join.
    j.Init("J", "", 0);
    EXPECT_TRUE(join.IsOnPreservedSide(&j));
}

TEST(FromListNodesTest, ConditionsWriteComparisonsAndAnd) {
    std::unique_ptr<CExpr> condition(MakeAnd(MakeComparison(63, Column("a"), Column("b")),
                                             MakeComparison(68, Column("c"), Column("d"))));
    EXPECT_EQ(Text(*condition), "(a = b) and (c <> d)");
    EXPECT_EQ(MakeComparison(24, nullptr, nullptr), nullptr);
    // A column without text throws instead of writing an empty piece of SQL.
    CExprDbCol missing;
    EXPECT_THROW(Text(missing), CSqlGenerationError);
}

std::vector<BYTE> Store(CObject* pObject) {
    CMemFile file;
    {
        MFCArchive ar(&file, CArchive::store);
        ar.WriteObject(pObject);
        // The archive buffers its output, so it must be closed before the bytes are taken from the
        // file.
        ar.Close();
    }
    return std::vector<BYTE>(file.GetData(), file.GetData() + file.GetLength());
}

TEST(FromListNodesTest, FromListRoundTripsKeepingSharedNodes) {
    CRqtSpecJoin join;
    CRqtSpecTableReference* pLeft = Ref(0, Table("\"A\"", "T1", 3), Column("x"), nullptr);
    join.AddChild(Ref(1, pLeft, MakeComparison(63, Column("T1.a"), Column("T2.b")), Table("\"B\"", "T2", 4)));
    join.AddChild(Ref(0, pLeft, nullptr, nullptr));  // shared with the outer join above
    const std::vector<BYTE> stored = Store(&join);

    CMemFile file;
    file.Write(stored.data(), static_cast<UINT>(stored.size()));
    // Writing leaves the position at the end of the file; without the rewind the load would find
    // no data.
    file.SeekToBegin();
    std::unique_ptr<CRqtSpecJoin> pLoaded;
    {
        MFCArchive ar(&file, CArchive::load);
        pLoaded.reset(static_cast<CRqtSpecJoin*>(ar.ReadObject(RUNTIME_CLASS(CRqtSpecJoin))));
    }
    ASSERT_NE(pLoaded, nullptr);
    auto* pOuter = static_cast<CRqtSpecTableReference*>(pLoaded->GetChild(0));
    auto* pPlain = static_cast<CRqtSpecTableReference*>(pLoaded->GetChild(1));
    EXPECT_EQ(pOuter->GetJoinKind(), 1);
    // The pointers themselves are compared: a node stored under two parents must load as one
    // object with two links, not as two equal copies.
    EXPECT_EQ(pOuter->GetLeft(), pPlain->GetLeft());
    EXPECT_EQ(pPlain->GetLeft()->GetParentLinks().size(), 2u);
    // Table B was given weight 4 but loads with 0, so the weight does not survive storing. The
    // byte comparison at the end still holds, which shows that the weight is not part of the
    // stored form.
    EXPECT_EQ(static_cast<CRqtSpecAtomicTable*>(pOuter->GetRight())->GetWeight(), 0);
    EXPECT_EQ(Text(*pOuter), Text(*static_cast<CRqtSpecTableReference*>(join.GetChild(0))));
    EXPECT_EQ(Store(pLoaded.get()), stored);
}

}  // namespace
