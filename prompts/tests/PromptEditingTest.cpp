// Editing prompts through the manager: new, edit with a change of kind,
// delete, the definition records and the cascade of report pick lists.
#include "AtCatalogPickListPrompt.h"
#include "AtNode.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"
#include "PromptOwnerDoubles.h"
#include "PromptTestSupport.h"

using namespace prompttest;

namespace {

// The doubles are fixture members, so they are built before a test body runs and outlive the
// manager that the body creates on its stack and points at m_query. A test scripts a dialog by
// assigning a lambda to m_definition or m_management before it calls the manager; the lambda's
// return value plays the button that was pressed.
class PromptEditingTest : public PromptTest {
protected:
    TestServices m_services;
    TestDialogs m_dialogs;
    TestQuery m_query;
};

TEST_F(PromptEditingTest, NewCatalogPromptIsNamedWithABackslash) {
    AtNode tree;
    PromptManager manager(&tree);
    // The lambda edits the manager's own record in place, so what it writes to d is what the new
    // prompt is built from.
    m_dialogs.m_definition = [](PromptManager&, PromptDefinition& d, BOOL isNew) {
        EXPECT_TRUE(isNew);
        EXPECT_EQ(d.dataType, 3);  // the first value type the mask allows
        d.name = "Region";
        return IDOK;
    };
    EXPECT_TRUE(manager.NewPrompt());
    ASSERT_EQ(manager.GetPromptHolders().GetCount(), 1);
    AtPrompt* made = manager.GetPromptHolders().GetHead()->Get();
    EXPECT_EQ(made->GetName(), "\\Region");
    EXPECT_EQ(made->GetMessage(), "Region");  // an empty message becomes the name
    EXPECT_EQ(PromptKindOf(made), PromptKind::TypeIn);
    // The record lives no longer than the dialog: after NewPrompt returns, the manager holds none.
    EXPECT_EQ(manager.GetDefinition(), nullptr);
}

TEST_F(PromptEditingTest, ChangingTheKindReplacesThePromptUntilCancelled) {
    m_query.AddPrompt(TypeIn("Region"));
    AtPrompt* original = m_query.m_prompts.GetHead()->Get();
    PromptManager manager(&m_query);
    m_dialogs.m_definition = [](PromptManager& m, PromptDefinition& d, BOOL) {
        d.sourceReport = "/r/s.zmr";
        d.useColumnName = "Code";
        d.useColumnNumber = 1;
        d.displayColumnName = "Code";
        // The change of kind is applied from inside the open definition dialog, before that dialog
        // returns its IDOK.
        m.ApplyDefinition(PromptKind::ReportPickList, FALSE);  // the dialog's kind change
        return IDOK;
    };
    // This runs inside EditPrompts. The swapped state has to be checked here, because the cancel
    // at the end takes it back before EditPrompts returns.
    m_dialogs.m_management = [&](PromptManager& m, int) {
        m.SetCurrentPrompt("Region");
        EXPECT_TRUE(m.EditPrompt(TRUE));
        AtPrompt* now = m.GetPromptHolders().GetHead()->Get();
        EXPECT_NE(now, original);
        EXPECT_EQ(PromptKindOf(now), PromptKind::ReportPickList);
        // The replaced prompt is kept in the removed list and the exchange maps it to its
        // successor, so the same object can come back on cancel.
        EXPECT_EQ(m.GetRemovedPrompts().GetHead()->Get(), original);
        EXPECT_EQ(m.GetExchange().FindReplacement(original), now);
        return IDCANCEL;
    };
    manager.EditPrompts();
    // Cancel restores the very same object, not an equal copy, and the query is not told of any
    // replacement.
    EXPECT_EQ(manager.GetPromptHolders().GetHead()->Get(), original);
    EXPECT_EQ(m_query.m_replacedWith, 0);
}

TEST_F(PromptEditingTest, CommittingAKindChangeRepointsTheQuery) {
    m_query.AddPrompt(TypeIn("Region"));
    PromptManager manager(&m_query);
    m_dialogs.m_definition = [](PromptManager& m, PromptDefinition&, BOOL) {
        m.ApplyDefinition(PromptKind::FilePickList, FALSE);
        return IDOK;
    };
    m_dialogs.m_management = [](PromptManager& m, int) {
        m.SetCurrentPrompt("Region");
        m.EditPrompt(TRUE);
        return IDOK;
    };
    // The counterpart of the cancelled case: with IDOK the replacement reaches the query, whose
    // own list then holds the file pick list.
    EXPECT_TRUE(manager.EditPrompts());
    EXPECT_EQ(m_query.m_replacedWith, 1);
    EXPECT_EQ(PromptKindOf(m_query.m_prompts.GetHead()->Get()), PromptKind::FilePickList);
}

TEST_F(PromptEditingTest, AUsedPromptKeepsItsTypeAnUnusedOneMayTakeAny) {
    AtPromptHolder used(TypeIn("Used", 4));
    m_query.AddPrompt(used.Get());
    m_query.AddPrompt(TypeIn("Unused", 4));
    // The expression refers to the same prompt object that was added to the query, and that
    // reference is what makes the prompt count as used. "Unused" stands in the list but in no
    // expression.
    m_query.m_detail = m_query.Own(ExprOf("f", {used.Get()}));
    PromptManager manager(&m_query);
    m_dialogs.m_definition = [](PromptManager&, PromptDefinition&, BOOL) { return IDCANCEL; };
    manager.SetCurrentPrompt("Used");
    // The mask has one bit for each data type, at the position of the type's number. A used prompt
    // of type 4 gets 1 << 4 = 16, so no other type can be chosen for it.
    EXPECT_EQ(manager.GetTypeMask(), 1 << 4);
    manager.EditPrompt(TRUE);
    EXPECT_EQ(m_dialogs.m_lastMask, 1 << 4);
    manager.SetCurrentPrompt("Unused");
    manager.EditPrompt(FALSE);
    // Nothing depends on the type of the unused prompt, so the dialog is offered the whole set of
    // value types. The FALSE passed to EditPrompt is what opens it read-only.
    EXPECT_EQ(m_dialogs.m_lastMask, kValuePromptTypes);
    EXPECT_TRUE(m_dialogs.m_lastReadOnly);
    // Deleting is refused while an expression still refers to the prompt.
    EXPECT_FALSE(manager.DeletePrompt("Used"));
    EXPECT_TRUE(manager.DeletePrompt("Unused"));
    EXPECT_EQ(Names(manager.GetPromptHolders()), "Used;");
}

TEST_F(PromptEditingTest, DefinitionRecordsFillWhatIsLeftEmpty) {
    // The display column is passed as "", 0 and 0, so it falls back to the use column: name
    // "Code", number 3, type 2. The empty message falls back to the name "R".
    PromptDefinition r = PromptDefinition::ForReportPickList("R", 2, "/r/s.zmr", "Code", 3, "", 0, 0, "", TRUE, TRUE);
    EXPECT_EQ(r.displayColumnName, "Code");
    EXPECT_EQ(r.displayColumnNumber, 3);
    EXPECT_EQ(r.displayDataType, 2);
    EXPECT_EQ(r.message, "R");
    PromptDefinition date = PromptDefinition::ForTypeIn("D", 4, "m", "");
    EXPECT_EQ(date.defaultValue.GetLength(), 10);  // today, as yyyy-mm-dd
    EXPECT_TRUE(IsValidPromptValueText(date.defaultValue, 4));
    // An empty default is filled by type: type 2 gets "0", type 3 stays empty. A default that was
    // given, such as "12", is left alone.
    EXPECT_EQ(PromptDefinition::ForTypeIn("N", 2, "m", "").defaultValue, "0");
    EXPECT_EQ(PromptDefinition::ForTypeIn("C", 3, "m", "").defaultValue, "");
    EXPECT_EQ(PromptDefinition::ForTypeIn("K", 2, "m", "12").defaultValue, "12");
    // The same fallback for catalog items: an empty display name and a null display id both take
    // the values of the use item.
    PromptDefinition c = PromptDefinition::ForCatalogPickList("C", 3, "Use", CatListID(CTime(1), 2), "", CatListID(),
                                                              "", FALSE, TRUE);
    EXPECT_EQ(c.catalogDisplayName, "Use");
    EXPECT_EQ(c.catalogDisplayId, CatListID(CTime(1), 2));
}

TEST_F(PromptEditingTest, ChecksOfTheDefinitionDialog) {
    m_query.AddPrompt(TypeIn("Taken"));
    PromptManager manager(&m_query);
    manager.SetDefinition(std::make_unique<PromptDefinition>());
    // A fresh record has no name yet, which is enough to fail even the type-in kind. The same
    // check passes further down once a name is set.
    EXPECT_FALSE(manager.CheckKindFields(PromptKind::TypeIn, TRUE));
    manager.GetDefinition()->name = "taken";
    EXPECT_FALSE(manager.IsNameOfOtherPrompt(TRUE));  // names are compared exactly
    manager.GetDefinition()->name = "Taken";
    EXPECT_TRUE(manager.IsNameOfOtherPrompt(TRUE));
    // With FALSE the prompt being edited already exists, so finding its own selected name in the
    // list is no clash.
    manager.SetSelectedName("Taken");
    EXPECT_FALSE(manager.IsNameOfOtherPrompt(FALSE));
    EXPECT_TRUE(manager.CheckKindFields(PromptKind::TypeIn, TRUE));
    // The record has a name by now but no file and no source report, so the kinds that read from
    // one are still refused.
    EXPECT_FALSE(manager.CheckKindFields(PromptKind::FilePickList, TRUE));
    EXPECT_FALSE(manager.CheckKindFields(PromptKind::ReportPickList, TRUE));
    manager.GetDefinition()->dataType = 2;
    manager.GetDefinition()->defaultValue = "1.5";
    EXPECT_TRUE(manager.HasValidDefault());
    manager.GetDefinition()->defaultValue = "1.5x";
    EXPECT_FALSE(manager.HasValidDefault());
    manager.GetDefinition()->dataType = 4;
    manager.GetDefinition()->defaultValue = "2021-02-30x";
    EXPECT_TRUE(manager.HasValidDefault());  // only numbers and texts are checked here
    // This check covers the other types too and turns down the malformed date that HasValidDefault
    // lets through.
    EXPECT_FALSE(manager.IsValidDefault());
    // Blanks around a number are accepted, but an empty text is not a number.
    EXPECT_TRUE(IsValidPromptValueText(" 12 ", 2));
    EXPECT_FALSE(IsValidPromptValueText("", 2));
    EXPECT_TRUE(IsValidPromptValueText("12:30:00", 5));
    EXPECT_FALSE(IsValidPromptValueText("25:00:00", 5));
}

TEST_F(PromptEditingTest, CascadeListsTheSourcesDepthFirstAndEndsOnALoop) {
    TestReport& active = m_services.AddReport("/r/active.zmr");
    m_services.m_active = &active;
    TestReport& r1 = m_services.AddReport("/r/r1.zmr");
    TestReport& r2 = m_services.AddReport("/r/r2.zmr");
    // The sources form a ring: A reads r1, whose B reads r2, whose Loop reads r1 again. E comes
    // after B in r1, which shows whether the walk returns to finish a report.
    r1.m_query->AddPrompt(ReportPick("B", "/r/r2.zmr"));
    r1.m_query->AddPrompt(TypeIn("E"));
    r2.m_query->AddPrompt(TypeIn("D"));
    r2.m_query->AddPrompt(ReportPick("Loop", "/r/r1.zmr"));
    m_query.AddPrompt(ReportPick("A", "/r/r1.zmr"));
    PromptManager manager(&m_query);
    manager.SetCurrentPrompt("A");
    EXPECT_TRUE(manager.EditCascade());
    CString listed;
    for (const auto& e : manager.GetCascadeList()) {
        CString entry;
        // Each entry is written as name(index,parentIndex), so one string checks the order and the
        // tree together.
        entry.Format("%s(%d,%d);", static_cast<const char*>(e->name), e->index, e->parentIndex);
        listed += entry;
    }
    // A is the root with parent -1. D and Loop stand under B (1), and E comes last but has parent
    // 0 because B's whole branch is listed before it. Loop is listed without entries below it, as
    // its report r1 is already open on the path.
    EXPECT_EQ(listed, "A(0,-1);B(1,0);D(2,1);Loop(3,1);E(4,0);");
    EXPECT_EQ(manager.GetCascadeKind(1), PromptKind::ReportPickList);
    ASSERT_NE(manager.FindCascadeDefinition(2), nullptr);
    EXPECT_EQ(manager.FindCascadeDefinition(2)->name, "D");
    // Entries of the cascade belong to other reports, so they can be looked at but not changed.
    EXPECT_TRUE(manager.EditCascadeEntry(2));
    EXPECT_TRUE(m_dialogs.m_lastReadOnly);
}

TEST_F(PromptEditingTest, KindChoicesFollowTheReport) {
    TestReport& active = m_services.AddReport("/r/active.zmr");
    m_services.m_active = &active;
    PromptManager manager(&m_query);
    EXPECT_EQ(manager.GetKindChoices().size(), 4u);
    // The flags add up: a detached report loses one of the four kinds, and with the query flag set
    // as well a second one goes, leaving two.
    active.m_detached = TRUE;
    EXPECT_EQ(manager.GetKindChoices().size(), 3u);
    active.m_queryFlag = TRUE;
    EXPECT_EQ(manager.GetKindChoices().size(), 2u);
}

}  // namespace
