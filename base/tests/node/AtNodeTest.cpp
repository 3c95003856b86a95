// The catalog tree node: paths, quoted names, flags, states, re-keying and
// its stored form under the report build gate.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArchiveMode.h"
#include "AtNode.h"
#include "NodeTestSupport.h"

namespace {

// A minimal folder: owns its children and, as a root, hands out serials.
class TestFolder : public AtNode, public IAtNodeIDSource {
public:
    // A node given a parent here ends up in that parent's m_children: the base constructor is
    // handed pParent, and the path test finds one child in the root after plain construction. A
    // node built this way must therefore come from new, because the folder deletes it.
    TestFolder(AtNode* pParent, const char* lpszName, BOOL bRoot = FALSE)
        : AtNode(pParent, lpszName, 0), m_bRoot(bRoot) {}
    // Deleting a folder deletes its folders in turn, so a test frees the whole tree by letting its
    // root go out of scope.
    ~TestFolder() override {
        for (AtNode* p : m_children) delete p;
    }
    // Only the pointer is stored. The child may still be under construction when this runs, so
    // nothing may be called on it here.
    void AppendChildKeepingID(AtNode* pChild) override { m_children.push_back(pChild); }
    // An empty root text ends the climb to the parents, so "A" below the root becomes "\A" and "x"
    // below that "\A\x", with no name for the root itself.
    void GetPath(CString& text) const override {
        if (m_bRoot) text.Empty(); else AtNode::GetPath(text);
    }
    void GetQualifiedName(CString& text) const override {
        if (m_bRoot) text.Empty(); else AtNode::GetQualifiedName(text);
    }
    // Looks at the folder itself first and then depth first through the children in the order they
    // were added. When two nodes hold the same identifier, the one met first is the answer.
    AtNode* FindByID(const CatListID& id) override {
        if (AtNode* p = AtNode::FindByID(id)) return p;
        for (AtNode* c : m_children) if (AtNode* p = c->FindByID(id)) return p;
        return nullptr;
    }
    // The time is fixed at 500 and the serials run 1, 2, 3, so a test can tell from the serial how
    // many identifiers were handed out.
    CatListID NewID() override { return CatListID(CTime(500), m_nNext++); }
    // Only the root offers itself as a source. An inner folder answers null, which is why a search
    // from a leaf has to arrive at the root.
    IAtNodeIDSource* AsIDSource() override { return m_bRoot ? this : nullptr; }

    std::vector<AtNode*> m_children;
    BOOL m_bRoot;
    DWORD m_nNext = 1;
};

// Uses a tree of root, folder and leaf, so that both the separator between names and the silent
// root show up in the texts.
TEST(AtNodeTest, PathsAndQualifiedNamesFromTheRoot) {
    TestFolder root(nullptr, "", TRUE);
    auto* a = new TestFolder(&root, "A");
    auto* x = new AtNode(a, "x", 0);
    CString text;
    a->GetPath(text);
    EXPECT_STREQ(text, "\\A");
    a->GetQualifiedName(text);
    EXPECT_STREQ(text, "\"A\"");
    x->GetPath(text);
    EXPECT_STREQ(text, "\\A\\x");
    x->GetQualifiedName(text);
    EXPECT_STREQ(text, "\"A\".\"x\"");
    ASSERT_EQ(root.m_children.size(), 1u);
    EXPECT_EQ(x->GetParent(), a);
    EXPECT_TRUE(x->IsDescendantOf(&root));
    EXPECT_TRUE(x->IsDescendantOf(a));
    // Descent is strict: a node does not count as its own descendant.
    EXPECT_FALSE(x->IsDescendantOf(x));
    EXPECT_FALSE(a->IsDescendantOf(x));
    EXPECT_EQ(x->GetRootIDSource(), static_cast<IAtNodeIDSource*>(&root));
    EXPECT_EQ(x->GetRootCatList(), nullptr);  // not a catalog's list
}

// The name Say "hi" holds two quotes. Each one is doubled and one more is put around the whole,
// which gives "Say ""hi""".
TEST(AtNodeTest, QuotedNamesDoubleTheirQuotes) {
    TestFolder root(nullptr, "", TRUE);
    auto* a = new TestFolder(&root, "Say \"hi\"");
    CString text;
    a->GetQualifiedName(text);
    EXPECT_STREQ(text, "\"Say \"\"hi\"\"\"");
}

TEST(AtNodeTest, FindByNameIsCaseSensitiveAndFiltersByClass) {
    AtNode node(nullptr, "Sales", 0);
    EXPECT_EQ(node.FindByName("Sales"), &node);
    EXPECT_EQ(node.FindByName("sales"), nullptr);
    EXPECT_EQ(node.FindByName("Sales", RUNTIME_CLASS(AtNode)), &node);
    // The filter accepts a base class as well as the node's exact class.
    EXPECT_EQ(node.FindByName("Sales", RUNTIME_CLASS(ZelObject)), &node);
    EXPECT_EQ(node.FindByName(nullptr), nullptr);
}

TEST(AtNodeTest, FlagOperations) {
    AtNode node(nullptr, "n", 0x0002);
    // Toggling works on the mask as a whole, not bit by bit. With 0x0002 set, the mask 0x0006 is
    // partly present, so both bits are cleared and the answer is FALSE; an exclusive or would have
    // left 0x0004. With neither bit set, both are set and the answer is TRUE.
    EXPECT_FALSE(node.ToggleFlags(0x0006));
    EXPECT_EQ(node.GetFlags(), 0);
    EXPECT_TRUE(node.ToggleFlags(0x0006));
    EXPECT_EQ(node.GetFlags(), 0x0006);
    // The second argument TRUE removes the bits and FALSE adds them: 0x0006 less 0x0004 is 0x0002,
    // and adding 0x0010 gives 0x0012.
    node.ModifyFlags(0x0004, TRUE);
    EXPECT_EQ(node.GetFlags(), 0x0002);
    node.ModifyFlags(0x0010, FALSE);
    EXPECT_EQ(node.GetFlags(), 0x0012);
    EXPECT_TRUE(node.HasFlag(0x0010));
    EXPECT_FALSE(node.HasFlag(0x0001));

    TestFolder master(nullptr, "m");
    // The child's own flags stay 0x0100; the bit 0x0002 in its effective flags comes from the
    // parent's mark.
    master.SetFlags(AT_NODE_FROM_MASTER);
    auto* child = new AtNode(&master, "c", 0x0100);
    EXPECT_EQ(child->GetEffectiveFlags(), 0x0102);
}

TEST(AtNodeTest, AccessStates) {
    AtNode node;
    EXPECT_FALSE(node.IsPermitted());
    EXPECT_FALSE(node.CanSelectValues());
    // The state is normalised and not stored as given: 4 becomes 1, and a refusal by FALSE is kept
    // as 2 and not as 0.
    node.SetPermitted(4);
    EXPECT_EQ(node.GetPermissionState(), 1);
    EXPECT_TRUE(node.IsPermitted());
    node.SetCanSelectValues(FALSE);
    EXPECT_EQ(node.GetSelectValuesState(), 2);
    EXPECT_EQ(node.GetContentMark(), 1);
    // A copy keeps everything, identifier and states included.
    node.SetID(CatListID(CTime(3), 4));
    // Moved from 1 to 0 so that the copy's 0 below can be seen to come from the source node.
    node.SetContentMark(0);
    AtNode copy(node);
    EXPECT_TRUE(copy.GetID() == node.GetID());
    EXPECT_EQ(copy.GetPermissionState(), 1);
    EXPECT_EQ(copy.GetSelectValuesState(), 2);
    EXPECT_EQ(copy.GetContentMark(), 0);
    // The reference count belongs to the object and not to its content, so a new copy starts at 0.
    EXPECT_EQ(copy.GetRefCount(), 0u);
}

TEST(AtNodeTest, MakeIDUniqueKeepsAnOwnIdentifierAndReplacesClashes) {
    TestFolder root(nullptr, "", TRUE);
    auto* a = new AtNode(&root, "a", 0);
    auto* b = new AtNode(&root, "b", 0);

    a->MakeIDUnique(nullptr);  // no strategy: nothing
    EXPECT_TRUE(a->GetID().IsNull());
    a->MakeIDUnique(&root);  // null id: always a new one
    EXPECT_EQ(a->GetID().GetSerial(), 1u);
    a->MakeIDUnique(&root);  // held only by itself: unchanged
    EXPECT_EQ(a->GetID().GetSerial(), 1u);
    // Both nodes now hold serial 1. Re-keying b draws the next serial from the root, 2, and this
    // also shows that the unchanged call on a used none up.
    b->SetID(a->GetID());  // held by another node: re-keyed
    b->MakeIDUnique(&root);
    EXPECT_EQ(b->GetID().GetSerial(), 2u);
    // Changing the time leaves the serial alone, so the identifier keeps its 2.
    b->SetIDTime(CTime(9));
    EXPECT_EQ(b->GetID().GetTime().GetTime(), 9);
    EXPECT_EQ(b->GetID().GetSerial(), 2u);
    b->ResetID();
    EXPECT_TRUE(b->GetID().IsNull());
}

TEST(AtNodeTest, StoredFormInFileAndCopyModes) {
    AtNode parent(nullptr, "p", 0);
    AtNode node(nullptr, "Name", 0x0102);
    node.SetParent(&parent);
    node.SetID(CatListID(CTime(0x11223344), 7));
    // The order is the flags as a word, the name, then the time and the serial of the identifier
    // as two double words.
    const Bytes fileForm = Cat({Word(0x0102), Str("Name"), DWord(0x11223344), DWord(7)});

    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { node.Serialize(ar); }), fileForm);
    AtNode back;
    EXPECT_EQ(LoadBytes(fileForm, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(back.GetFlags(), 0x0102);
    EXPECT_STREQ(back.GetName(), "Name");
    // The file form holds no parent, so a node loaded from it stands alone until someone links it.
    EXPECT_EQ(back.GetParent(), nullptr);
    EXPECT_TRUE(back.GetID() == node.GetID());
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { back.Serialize(ar); }), fileForm);

    // Modes 2 and 4 carry the parent as a raw pointer; others do not.
    for (int mode : {2, 4}) {
        ArchiveModeScope scope(mode);
        Bytes bytes = StoreBytes([&](MFCArchive& ar) { node.Serialize(ar); });
        // The extra bytes are the pointer itself. Such bytes mean something only within this
        // process and while the parent lives, so they must not reach a file.
        EXPECT_EQ(bytes.size(), fileForm.size() + sizeof(void*));
        AtNode copy;
        EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { copy.Serialize(ar); }), 0u);
        EXPECT_EQ(copy.GetParent(), &parent);
    }
    for (int mode : {1, 3, 6}) {
        ArchiveModeScope scope(mode);
        EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { node.Serialize(ar); }), fileForm);
    }
}

TEST(AtNodeTest, ReportsBefore15127HoldNoIdentifier) {
    const Bytes oldForm = Cat({Word(0x0001), Str("Old")});
    TestReport report(15126);
    zeltest::ReportBeingRead scope(&report);
    AtNode node;
    // The node starts with an identifier so that the null one afterwards proves that loading
    // cleared it, and not merely that none was read.
    node.SetID(CatListID(CTime(1), 1));
    // No unread bytes and no failure means that the load stopped after the name. Trying for the
    // eight identifier bytes would run past the end.
    EXPECT_EQ(LoadBytes(oldForm, [&](MFCArchive& ar) { node.Serialize(ar); }), 0u);
    EXPECT_STREQ(node.GetName(), "Old");
    EXPECT_TRUE(node.GetID().IsNull());

    TestReport newer(15127);
    // This scope opens inside the first one, and the newer report is the one that counts while
    // both live.
    zeltest::ReportBeingRead scope2(&newer);
    // The same old bytes with time 5 and serial 6 behind them, so the two loads differ only in the
    // identifier and the build.
    const Bytes newForm = Cat({oldForm, DWord(5), DWord(6)});
    EXPECT_EQ(LoadBytes(newForm, [&](MFCArchive& ar) { node.Serialize(ar); }), 0u);
    EXPECT_EQ(node.GetID().GetSerial(), 6u);
}

TEST(AtNodeTest, CopiesWhileAnOldReportLoadsKeepTheIdentifier) {
    // The report gate describes files only: a copy made during the load of an
    // old report writes the identifier and must read it back.
    TestReport report(15100);
    zeltest::ReportBeingRead loading(&report);
    AtNode node(nullptr, "Copied", 0);
    node.SetID(CatListID(CTime(9), 4));
    // The copy mode has to be in force for both the store and the load. If only one side applied
    // the report gate, the identifier would be left unread or be looked for where none was
    // written.
    ArchiveModeScope copying(3);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { node.Serialize(ar); });
    AtNode copy;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { copy.Serialize(ar); }), 0u);
    EXPECT_TRUE(copy.GetID() == node.GetID());
}

}  // namespace
