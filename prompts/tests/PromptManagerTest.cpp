// The prompt manager: its list, names and usage texts, report sources that
// lead back, the management dialog's copies, order and re-binding.
#include "AtCatalogPickListPrompt.h"
#include "AtNode.h"
#include "AtParameterPrompt.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptOwnerDoubles.h"
#include "PromptStrings.h"
#include "PromptTestSupport.h"

using namespace prompttest;

namespace {

// The services and dialogs register themselves when the fixture is built and put the former ones
// back when it goes, so no test sees the reports or dialog steps of another.
class PromptManagerTest : public PromptTest {
protected:
    TestServices m_services;
    TestDialogs m_dialogs;
    TestQuery m_query;
};

// Over a query, the manager knows a prompt by its object, not its name: the second add of region
// returns 0 and writes nothing, while other, also called Region, is taken. An empty holder is
// refused with 0.
TEST_F(PromptManagerTest, AddsEachPromptObjectOnceAndWritesBack) {
    AtPromptHolder region(TypeIn("Region")), other(TypeIn("Region"));
    PromptManager manager(&m_query);
    EXPECT_EQ(manager.AddPrompt(region), 1);
    EXPECT_EQ(m_query.m_writes, 1);
    EXPECT_EQ(manager.AddPrompt(region), 0);
    EXPECT_EQ(m_query.m_writes, 1);
    EXPECT_EQ(manager.AddPrompt(other), 1);  // the same name, another object
    EXPECT_EQ(Names(m_query.m_prompts), "Region;Region;");
    EXPECT_EQ(manager.AddPrompt(AtPromptHolder()), 0);

    AtNode tree;
    // Over a catalog node the same holder is taken twice: both calls return 1 and the list holds
    // two entries.
    PromptManager catalogBound(&tree);
    EXPECT_EQ(catalogBound.AddPrompt(region), 1);
    EXPECT_EQ(catalogBound.AddPrompt(region), 1);
    EXPECT_EQ(catalogBound.GetPromptHolders().GetCount(), 2);
}

// Lookup minds case, so region finds nothing. Region is taken and becomes Region_1; once Region_1
// is listed too, the same call gives Region_2.
TEST_F(PromptManagerTest, FindsNamesExactlyAndMakesThemUnique) {
    m_query.AddPrompt(TypeIn("Region"));
    PromptManager manager(&m_query);
    EXPECT_EQ(manager.FindPrompt("region").Get(), nullptr);
    EXPECT_NE(manager.FindPrompt("Region").Get(), nullptr);
    CString name = "Region";
    manager.MakeUniqueName(name);
    EXPECT_EQ(name, "Region_1");
    AtPromptHolder one(TypeIn("Region_1"));
    manager.AddPrompt(one);
    name = "Region";
    manager.MakeUniqueName(name);
    EXPECT_EQ(name, "Region_2");
}

TEST_F(PromptManagerTest, UsageNamesEveryPlaceOnce) {
    AtPromptHolder p(TypeIn("P"));
    m_query.AddPrompt(p.Get());
    m_query.m_detail = m_query.Own(ExprOf("filter", {p.Get()}));
    // Column A holds P twice to show that a place is named once, and C holds no prompt and must
    // not appear. The detail filter's line comes before those of the columns.
    m_query.m_columns = {m_query.Own(ExprOf("A", {p.Get(), p.Get()})), m_query.Own(ExprOf("B", {p.Get()})),
                         m_query.Own(ExprOf("C", {}))};
    PromptManager manager(&m_query);
    CString usage;
    manager.GetPromptUsage("P", usage);
    const CString detail = LoadPromptString(IDS_PROMPT_USED_IN_DETAIL_FILTER);
    const CString column = LoadPromptString(IDS_PROMPT_USED_IN_QUERY_COLUMN);
    EXPECT_EQ(usage, detail + "\r\n" + column + ": A\r\n" + column + ": B\r\n");
    CString none;
    manager.GetPromptUsage("Q", none);
    EXPECT_EQ(none, "");
}

// The one column holds T, not Id, yet Id counts as used because the query is typed SQL.
// RemoveUnusedPrompts therefore keeps this parameter prompt, while the list query of the next test
// loses its own.
TEST_F(PromptManagerTest, TypedSqlUsesEveryPromptSoParametersStay) {
    TestQuery sql(IPromptQuery::TypeInQuery);
    auto* parameter = new AtParameterPrompt;
    parameter->SetName("Id");
    AtPromptHolder unused(TypeIn("T"));
    sql.AddPrompt(parameter);
    sql.m_columns = {sql.Own(ExprOf("sql", {unused.Get()}))};
    PromptManager manager(&sql);
    CString usage;
    manager.GetPromptUsage("Id", usage);
    EXPECT_EQ(usage, LoadPromptString(IDS_PROMPT_USED_IN_TYPED_SQL));
    manager.RemoveUnusedPrompts();
    EXPECT_EQ(Names(sql.m_prompts), "Id;");
}

// None of the three prompts occurs in an expression. Kept stays all the same: being unused is no
// ground for removing an ordinary prompt.
TEST_F(PromptManagerTest, RemovesSupersededAndUnusedParameterPrompts) {
    auto* parameter = new AtParameterPrompt;
    parameter->SetName("Id");
    AtPrompt* superseded = TypeIn("Old");
    superseded->SetSuperseded(TRUE);
    m_query.AddPrompt(parameter);
    m_query.AddPrompt(superseded);
    m_query.AddPrompt(TypeIn("Kept"));
    PromptManager manager(&m_query);
    manager.RemoveUnusedPrompts();
    EXPECT_EQ(Names(m_query.m_prompts), "Kept;");
}

TEST_F(PromptManagerTest, MetaQueryWithoutListedPromptsTakesThoseOfItsDetailFilter) {
    TestMetaQuery meta;
    AtPromptHolder a(TypeIn("A")), b(TypeIn("B"));
    // Building a manager is enough to fill the empty list of the meta-query from this filter. The
    // filter belongs to meta, which deletes it.
    meta.m_filters[0] = ExprOf("f", {a.Get(), b.Get(), a.Get()});
    PromptManager manager(&meta);
    EXPECT_EQ(Names(meta.m_prompts), "A;B;");  // each prompt once
    PromptManager again(&meta);
    EXPECT_EQ(Names(again.GetPromptHolders()), "A;B;");
}

TEST_F(PromptManagerTest, ReportSourcesThatLeadBackAreCircular) {
    TestReport& active = m_services.AddReport("/r/active.zmr");
    m_services.m_active = &active;
    // A pick list whose source is the active report itself (whose query,
    // read from its file, holds that pick list).
    active.m_query->AddPrompt(ReportPick("Self", "/r/active.zmr"));
    {
        PromptManager manager(active.m_query.get());
        EXPECT_TRUE(manager.CheckReportPickListSources("/r/active.zmr"));
    }
    // A source whose own pick list names the active report.
    TestQuery second;
    TestReport& source = m_services.AddReport("/r/source.zmr");
    source.m_query->AddPrompt(ReportPick("Back", "/r/active.zmr"));
    second.AddPrompt(ReportPick("Via", "/r/source.zmr"));
    {
        PromptManager manager(&second);
        EXPECT_TRUE(manager.CheckReportPickListSources(nullptr));
    }
    // A ring of sources that avoids the active report ends too.
    TestReport& b = m_services.AddReport("/r/b.zmr");
    TestReport& c = m_services.AddReport("/r/c.zmr");
    b.m_query->AddPrompt(ReportPick("ToC", "/r/c.zmr"));
    c.m_query->AddPrompt(ReportPick("ToB", "/r/b.zmr"));
    TestQuery ring;
    // The walk goes to b.zmr, on to c.zmr and back to b.zmr. It never meets the active report, so
    // the repeated source has to end it, and that counts as circular too.
    ring.AddPrompt(ReportPick("ToB", "/r/b.zmr"));
    {
        PromptManager manager(&ring);
        EXPECT_TRUE(manager.CheckReportPickListSources(nullptr));
    }
    // A plain source, a template and a report of an unsupported build.
    m_services.AddReport("/r/plain.zmr");
    m_services.AddReport("/r/template.zmr");
    // The kind set here wins over the report added under the same path. old.zmr has a kind but no
    // report, and missing.zmr has neither, so it reads as Unreadable; only plain.zmr gives 1.
    m_services.m_kinds["/r/template.zmr"] = PromptReportFileKind::Template;
    m_services.m_kinds["/r/old.zmr"] = PromptReportFileKind::Unsupported;
    PromptManager manager(&m_query);
    EXPECT_EQ(manager.CheckReportSource("/r/plain.zmr", nullptr), 1);
    EXPECT_EQ(manager.CheckReportSource("/r/template.zmr", nullptr), 0);
    EXPECT_EQ(manager.CheckReportSource("/r/old.zmr", nullptr), 0);
    EXPECT_EQ(manager.CheckReportSource("/r/missing.zmr", nullptr), 0);
}

TEST_F(PromptManagerTest, ManagementDialogIsNotOpenedWithoutDialogs) {
    m_query.AddPrompt(TypeIn("A"));
    PromptManager manager(&m_query);
    manager.SetDialogsAllowed(FALSE);
    EXPECT_EQ(manager.ManagePrompts().Get(), nullptr);
    // The double counts a dialog before it answers, so 0 means that none was reached, not that one
    // was cancelled.
    EXPECT_EQ(m_dialogs.m_opened, 0);
}

TEST_F(PromptManagerTest, CancellingTheManagementDialogRestoresPromptsAndOrder) {
    m_query.AddPrompt(TypeIn("A"));
    m_query.AddPrompt(TypeIn("B"));
    AtPrompt* a = m_query.m_prompts.GetHead()->Get();
    a->SetMessage("original");
    PromptManager manager(&m_query);
    // The step edits the live prompt through a, so cancelling has to put the old message and type
    // back into that same object. EditPrompts opens the dialog in mode 1, ManagePrompts in mode 0.
    m_dialogs.m_management = [&](PromptManager& m, int mode) {
        EXPECT_EQ(mode, 1);
        a->SetMessage("edited");
        a->SetDataType(2);
        CStringList order;
        order.AddTail("B");
        order.AddTail("A");
        m.ApplyPromptOrder(order, FALSE);
        return IDCANCEL;
    };
    EXPECT_FALSE(manager.EditPrompts());
    EXPECT_EQ(a->GetMessage(), "original");
    EXPECT_EQ(a->GetDataType(), 3);
    EXPECT_EQ(Names(manager.GetPromptHolders()), "A;B;");
}

TEST_F(PromptManagerTest, ChoosingAPromptCommitsAndAnswersIt) {
    m_query.AddPrompt(TypeIn("A"));
    PromptManager manager(&m_query);
    // The dialog hands its choice back by name: after IDOK, ManagePrompts returns the prompt whose
    // name was selected.
    m_dialogs.m_management = [](PromptManager& m, int mode) {
        EXPECT_EQ(mode, 0);
        m.SetSelectedName("A");
        return IDOK;
    };
    AtPromptHolder chosen = manager.ManagePrompts();
    ASSERT_NE(chosen.Get(), nullptr);
    EXPECT_EQ(chosen->GetName(), "A");
}

TEST_F(PromptManagerTest, OrderWithMissingNamesKeepsTheRestInTheirOrder) {
    for (const char* n : {"A", "B", "C", "D"}) m_query.AddPrompt(TypeIn(n));
    PromptManager manager(&m_query);
    // C and A come first as ordered, gone matches no prompt and is passed over, and B and D follow
    // as they stood: A B C D becomes C A B D.
    CStringList order;
    order.AddTail("C");
    order.AddTail("gone");
    order.AddTail("A");
    EXPECT_TRUE(manager.ApplyPromptOrder(order, TRUE));
    EXPECT_EQ(Names(manager.GetPromptHolders()), "C;A;B;D;");
    EXPECT_EQ(Names(m_query.m_prompts), "C;A;B;D;");
    // An order the list already has returns FALSE, so the result tells whether anything moved.
    CStringList same;
    for (const char* n : {"C", "A", "B", "D"}) same.AddTail(n);
    EXPECT_FALSE(manager.ApplyPromptOrder(same, FALSE));
}

TEST_F(PromptManagerTest, ParameterPromptOfAColumnIsMadeOnce) {
    PromptManager manager(&m_query);
    const ObjectID column(1, CTime(100), 7);
    AtPromptHolder first = manager.ParameterPromptForColumn("Id", column, 2);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_TRUE(first->IsParameterPrompt());
    EXPECT_EQ(first->GetDataType(), 2);
    AtPromptHolder again = manager.ParameterPromptForColumn("Id", column, 2);
    EXPECT_EQ(again.Get(), first.Get());
    // This ID differs from the first only in its last part, yet it is another column: a new prompt
    // is made, and as Id is taken it becomes Id_1.
    AtPromptHolder other = manager.ParameterPromptForColumn("Id", ObjectID(1, CTime(100), 8), 3);
    EXPECT_EQ(other->GetName(), "Id_1");
    EXPECT_EQ(Names(m_query.m_prompts), "Id;Id_1;");
}

TEST_F(PromptManagerTest, DroppedTokensRebindToEqualPromptsOrKeepTheirOwn) {
    AtPromptHolder listed(TypeIn("Region"));
    m_query.AddPrompt(listed.Get());
    PromptManager manager(&m_query);
    // equal matches the listed prompt, so its token switches to listed and equal is marked
    // superseded. differs has the same name but type 2, so its token keeps it, renamed Region_1.
    // fresh has an unused name and is added unchanged.
    AtPromptHolder equal(TypeIn("Region")), differs(TypeIn("Region", 2)), fresh(TypeIn("Year", 2));
    std::unique_ptr<AtExpr> expr(ExprOf("dropped", {equal.Get(), differs.Get(), fresh.Get()}));
    manager.RebindDroppedPromptTokens(expr.get());
    auto promptOf = [&](int i) { return dynamic_cast<AtPrompt*>(expr->GetTokenList()[i]->GetPrompt()); };
    EXPECT_EQ(promptOf(0), listed.Get());
    EXPECT_TRUE(equal->IsSuperseded());
    EXPECT_EQ(promptOf(1), differs.Get());
    EXPECT_EQ(differs->GetName(), "Region_1");
    EXPECT_EQ(promptOf(2), fresh.Get());
    // The second Region is equal: re-binding lists it although no token uses it now, and only
    // RemoveUnusedPrompts takes it out.
    EXPECT_EQ(Names(manager.GetPromptHolders()), "Region;Region;Region_1;Year;");
    manager.RemoveUnusedPrompts();  // the superseded copy goes
    EXPECT_EQ(Names(manager.GetPromptHolders()), "Region;Region_1;Year;");
}

}  // namespace
