// The prompt management dialog's model: the names it lists, the buttons
// its selection enables, and its commands through the prompt manager.
#include "PromptManagementList.h"
#include "PromptOwnerDoubles.h"
#include "PromptTestSupport.h"
#include "ZelTextIds.h"

using namespace prompttest;

namespace {

class PromptManagementListTest : public PromptTest {
protected:
    PromptManagementListTest() {
        m_query.AddPrompt(TypeIn("Used"));
        m_query.AddPrompt(TypeIn("Free"));
        m_query.AddPrompt(TypeIn("Free"));  // another prompt object of that name
        m_query.AddPrompt(TypeIn("\\Catalog\\Region"));
        m_query.m_detail = m_query.Own(ExprOf("Filter", {m_query.m_prompts.GetHead()->Get()}));
    }
    std::vector<CString> QueryNames() const {
        std::vector<CString> names;
        for (POSITION pos = m_query.m_prompts.GetHeadPosition(); pos != nullptr;)
            names.push_back(m_query.m_prompts.GetNext(pos)->Get()->GetName());
        return names;
    }

    TestServices m_services;
    TestDialogs m_dialogs;
    TestQuery m_query;
};

TEST_F(PromptManagementListTest, NamesOnceAndButtonsByTheSelectedPrompt) {
    PromptManager manager(&m_query);
    PromptManagementList list(manager, TRUE);
    EXPECT_EQ(list.GetNames(), (std::vector<CString>{"Used", "Free", "\\Catalog\\Region"}));
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_EQ(list.GetCaptionId(), IDS_PROMPT_MANAGE_CAPTION);

    PromptManagementButtons used = list.UpdateButtons();
    EXPECT_EQ(manager.GetSelectedName(), "Used");
    EXPECT_TRUE(used.edit);
    EXPECT_FALSE(used.remove);  // the filter uses it
    EXPECT_FALSE(used.usage.IsEmpty());
    EXPECT_FALSE(used.cascade);
    list.Select(1);
    EXPECT_TRUE(list.UpdateButtons().remove);
    list.Select(2);
    PromptManagementButtons reference = list.UpdateButtons();
    EXPECT_EQ(reference.editCaption, IDS_PROMPT_MANAGE_VIEW);
    EXPECT_FALSE(reference.remove);

    // Choosing a prompt: no deleting at all; without a selection no OK.
    PromptManagementList choosing(manager, FALSE);
    choosing.Select(1);
    PromptManagementButtons chosen = choosing.UpdateButtons();
    EXPECT_FALSE(chosen.remove);
    EXPECT_FALSE(chosen.removeShown);
    choosing.Select(-1);
    EXPECT_FALSE(choosing.UpdateButtons().ok);
    EXPECT_TRUE(list.UpdateButtons().ok);  // editing may always close with OK
}

TEST_F(PromptManagementListTest, DeletingEditingAndReordering) {
    PromptManager manager(&m_query);
    PromptManagementList list(manager, TRUE);
    // A used prompt stays; an unused one goes and the entry before it is
    // selected.
    EXPECT_FALSE(list.Delete());
    EXPECT_EQ(list.GetNames().size(), 3u);
    list.Select(1);
    EXPECT_TRUE(list.Delete());
    EXPECT_EQ(list.GetNames(), (std::vector<CString>{"Used", "\\Catalog\\Region"}));
    EXPECT_EQ(list.GetSelection(), 0);

    // Renaming through the definition dialog replaces the entry.
    m_dialogs.m_definition = [](PromptManager&, PromptDefinition& d, BOOL) {
        d.name = "Renamed";
        return IDOK;
    };
    EXPECT_TRUE(list.Edit());
    EXPECT_EQ(list.GetNames(), (std::vector<CString>{"\\Catalog\\Region", "Renamed"}));
    EXPECT_EQ(list.GetSelection(), 1);

    // A new prompt joins the list selected.
    m_dialogs.m_definition = [](PromptManager&, PromptDefinition& d, BOOL isNew) {
        EXPECT_TRUE(isNew);
        d.name = "Added";
        d.dataType = 3;
        return IDOK;
    };
    EXPECT_TRUE(list.New());
    EXPECT_EQ(list.GetNames().back(), "Added");
    EXPECT_EQ(list.GetSelection(), 2);

    // The third name dragged to the top; OK hands the order over.
    list.MoveName(2, 0);
    list.Accept();
    EXPECT_EQ(QueryNames().front(), "Added");
    EXPECT_EQ(QueryNames()[1], "\\Catalog\\Region");
}

TEST_F(PromptManagementListTest, ChoosingAmongNoPromptsStartsWithNew) {
    TestQuery empty;
    PromptManager manager(&empty);
    EXPECT_TRUE(PromptManagementList(manager, FALSE).StartsWithNew());
    EXPECT_FALSE(PromptManagementList(manager, TRUE).StartsWithNew());
}

}  // namespace
