// Prompt holders and lists: counting, the name searches, the stored forms
// that share prompts, and the visitors and collections of prompt kinds.
#include "AtCatalogPickListPrompt.h"
#include "AtDataSetPrompt.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtPromptHolder.h"
#include "AtPromptVisitor.h"
#include "AtTypeInPrompt.h"
#include "PromptTestSupport.h"

using namespace prompttest;

namespace {

class PromptHolderTest : public PromptTest {};

// Returns its argument so that a new prompt can be named and put into a holder in one expression.
AtPrompt* Named(AtPrompt* prompt, const char* name) {
    prompt->SetName(name);
    return prompt;
}

TEST_F(PromptHolderTest, PromptLivesWhileAHolderHoldsIt) {
    auto* prompt = new AtTypeInPrompt;
    auto* first = new AtPromptHolder(prompt);
    // Copying a holder shares the prompt and adds a reference: two holders, count 2.
    auto* second = new AtPromptHolder(*first);
    EXPECT_EQ(prompt->GetRefCount(), 2u);
    // Setting the prompt a holder already has must leave the count balanced. One release too many
    // would destroy the prompt early, one too few would leak it.
    first->Set(prompt);
    EXPECT_EQ(prompt->GetRefCount(), 2u);
    delete first;
    EXPECT_EQ(prompt->GetRefCount(), 1u);
    AtPromptHolder::List list;
    // AddTail copies the holder, so the count returns to 1, not 0, when second is deleted below.
    list.AddTail(*second);
    delete second;  // the list holds a holder of its own
    EXPECT_EQ(prompt->GetRefCount(), 1u);
    EXPECT_EQ(list.GetHead()->Get(), prompt);
}

TEST_F(PromptHolderTest, NameSearchesDifferInCase) {
    AtPromptHolder region(Named(new AtTypeInPrompt, "Region"));
    AtPromptHolder::List list;
    list.AddTail(region);
    // The list search compares case exactly, while MatchesName on a single holder ignores case.
    // The two can't be swapped for each other.
    EXPECT_EQ(list.FindByName("region"), nullptr);
    EXPECT_NE(list.FindByName("Region"), nullptr);
    EXPECT_TRUE(region.MatchesName("REGION"));
    EXPECT_FALSE(AtPromptHolder().MatchesName("Region"));
    EXPECT_EQ(list.FindHolder(region), list.GetHeadPosition());
    // An empty holder is not found and, as above, matches no name.
    EXPECT_EQ(list.FindHolder(AtPromptHolder()), nullptr);
}

TEST_F(PromptHolderTest, ListStoredInOneArchiveSharesItsPrompts) {
    AtPromptHolder a(Named(new AtTypeInPrompt, "A")), b(Named(new AtParameterPrompt, "B"));
    AtPromptHolder::List first, second;
    first.AddTail(a);
    first.AddTail(b);
    second.AddTail(b);
    // Both lists go through the same archive, which is what lets B come back as one object held by
    // both. In two separate archives the link between the lists would be lost.
    const Bytes bytes = zeltest::StoreBytes([&](MFCArchive& ar) {
        first.Serialize(ar);
        second.Serialize(ar);
    });
    AtPromptHolder::List readFirst, readSecond;
    zeltest::LoadBytes(bytes, [&](MFCArchive& ar) {
        readFirst.Serialize(ar);
        readSecond.Serialize(ar);
    });
    EXPECT_EQ(Names(readFirst), "A;B;");
    ASSERT_EQ(readSecond.GetCount(), 1);
    AtPrompt* shared = readSecond.GetHead()->Get();
    EXPECT_EQ(shared, readFirst.GetTail()->Get());
    // Loading makes new prompts; sharing holds among the loaded lists, not with the originals.
    EXPECT_NE(shared, b.Get());
    EXPECT_EQ(shared->GetRefCount(), 2u);  // one per list, nothing left over
}

TEST_F(PromptHolderTest, RawLinkCopiesShareThePromptOthersCopyIt) {
    AtPromptHolder source(Named(new AtTypeInPrompt, "A"));
    // In this mode the new holder refers to the source's own prompt. The deep copy below makes a
    // prompt of its own, with equal contents and a single reference.
    Owned<AtPromptHolder> shared(CopyInMode(&source, ZEL_ARCHIVE_PROMPT_COPY));
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->Get(), source.Get());
    Owned<AtPromptHolder> copied(CopyInMode(&source, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->Get(), source.Get());
    EXPECT_EQ(copied->Get()->GetName(), "A");
    EXPECT_EQ(copied->Get()->GetRefCount(), 1u);
}

TEST_F(PromptHolderTest, HolderOfAFileHoldsThePromptRecord) {
    AtPromptHolder empty;
    const Bytes bytes = StoreInMode(&empty, ZEL_ARCHIVE_FILE);
    // An empty holder is stored as its class record and a zero word. The bytes are compared whole,
    // so a change to this layout fails here.
    EXPECT_EQ(bytes, Cat({ClassRecord("AtPromptHolder", 0), Word(0)}));
}

// Records which kind operation a prompt reached.
class KindNames : public V_PromptVisitor {
public:
    // There is no override for the file pick list itself, so its visit has to fall back to this
    // more general one; a type-in prompt falls back further, to VisitPrompt.
    int VisitPickList(AtPickListPrompt&) override {
        m_text += "pick;";
        return 1;
    }
    int VisitPrompt(AtPrompt&) override {
        m_text += "prompt;";
        return 1;
    }
    CString m_text;
};

TEST_F(PromptHolderTest, VisitorsFallBackToTheMoreGeneralKind) {
    AtPromptHolder::List list;
    AtPromptHolder file(new AtFilePickListPrompt), typeIn(new AtTypeInPrompt), empty;
    list.AddTail(file);
    list.AddTail(typeIn);
    list.AddTail(empty);
    KindNames names;
    // Both visits answer 1 and so does the walk. The empty holder adds nothing to the text.
    EXPECT_EQ(list.AcceptAll(names), 1);
    EXPECT_EQ(names.m_text, "pick;prompt;");
}

// Answers from a script, to see which answer AcceptAll keeps.
class ScriptedTask : public V_PromptTask {
public:
    explicit ScriptedTask(std::vector<int> answers) : m_answers(std::move(answers)) {}
    // Uses up one answer per visit. A visit beyond the script makes at() throw, so the test fails
    // instead of reading past the end.
    int VisitPrompt(AtPrompt&) override { return m_answers.at(m_next++); }
    // Also tells the tests how many prompts were visited.
    size_t m_next = 0;
    std::vector<int> m_answers;
};

TEST_F(PromptHolderTest, AcceptAllKeepsTheFirstOtherAnswerAndStopsOnANegative) {
    AtPromptHolder::List list;
    for (int i = 0; i < 3; ++i) {
        // The holder ends with each turn of the loop; the copy in the list keeps the prompt alive.
        AtPromptHolder h(new AtTypeInPrompt);
        list.AddTail(h);
    }
    // An answer of 1 counts as neutral. 5 is the first other answer and is kept, but the walk goes
    // on through 7, so three prompts are visited.
    ScriptedTask keeps({1, 5, 7});
    EXPECT_EQ(list.AcceptAll(keeps), 5);
    EXPECT_EQ(keeps.m_next, 3u);
    // The -2 wins over the earlier 0 and ends the walk at once, so 9 is not read and the count of
    // visits is 2.
    ScriptedTask stops({0, -2, 9});
    EXPECT_EQ(list.AcceptAll(stops), -2);
    EXPECT_EQ(stops.m_next, 2u);
}

TEST_F(PromptHolderTest, CollectionsGatherTheirKinds) {
    AtPromptHolder parameter(Named(new AtParameterPrompt, "P")), typeIn(Named(new AtTypeInPrompt, "T")),
        catalog(Named(new AtCatalogPickListPrompt, "C")), file(Named(new AtFilePickListPrompt, "F")),
        dataSet(Named(new AtDataSetPrompt, "D")), empty;
    AtPromptHolder::List list;
    for (AtPromptHolder* h : {&parameter, &typeIn, &catalog, &file, &dataSet}) list.AddTail(*h);

    // A collection keeps what it has gathered from one walk to the next, so each kind is tested
    // with a collection of its own.
    auto gather = [&](AtPromptCollection& collection) {
        list.AcceptAll(collection);
        AtPromptHolder::List out;
        collection.GetPrompts(out);
        return Names(out);
    };
    V_LivePromptCollection live;
    // Every kind but the parameter prompt counts as live, in list order.
    EXPECT_EQ(gather(live), "T;C;F;D;");
    V_PickListPromptCollection picks;
    // A data set prompt can hold several values but is not a pick list, so D is missing here.
    EXPECT_EQ(gather(picks), "C;F;");
    V_ParameterPromptCollection parameters;
    EXPECT_EQ(gather(parameters), "P;");
    V_DataSetPromptCollection sets;
    EXPECT_EQ(gather(sets), "D;");
    V_PromptCollection all;
    EXPECT_EQ(gather(all), "P;T;C;F;D;");
    // Visited directly, an empty holder joins the all-kinds collection only.
    all.VisitHolder(empty);
    AtPromptHolder::List out;
    all.GetPrompts(out);
    // The five prompts gathered before are still there, and Names shows the empty holder as "-".
    EXPECT_EQ(Names(out), "P;T;C;F;D;-;");
    EXPECT_EQ(live.VisitHolder(empty), 1);
    // A copy refers to the same prompts.
    V_LivePromptCollection copy(live);
    AtPromptHolder::List copied;
    copy.GetPrompts(copied);
    // P is not a live prompt, so T is the head. Comparing pointers shows that the prompt itself
    // was not copied.
    EXPECT_EQ(copied.GetHead()->Get(), typeIn.Get());
}

}  // namespace
