#include "NamedTree.h"
#include "ParamList.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One title entry: a title text, and optionally a column mediator.
struct Title : INamedTreeTitleEntry {
    std::string title;
    bool mediator = true;
    DWORD flags = 1;
    std::string column;
    bool bound = true;
    int role = 0;

    CString GetTitleText() const override { return CString(title); }
    BOOL HasColumnMediator() const override { return mediator; }
    DWORD GetMediatorFlags() const override { return flags; }
    CString GetMediatorColumnText() const override { return CString(column); }
    BOOL IsMediatorBound() const override { return bound; }
    int GetFormatRole() const override { return role; }
};

Title Bound(const std::string& text) {
    Title t;
    t.column = text;
    return t;
}

// The tree as text: name(children...) with the root unnamed.
std::string Shape(const NamedTreeNode* node) {
    std::string out = node->GetName().Str();
    if (node->GetChildCount() == 0) return out;
    out += "(";
    bool first = true;
    for (POSITION pos = node->GetChildren().GetHeadPosition(); pos != nullptr;) {
        auto* child = static_cast<const NamedTreeNode*>(node->GetChildren().GetNext(pos));
        EXPECT_EQ(child->GetParent(), node);
        if (!first) out += " ";
        out += Shape(child);
        first = false;
    }
    return out + ")";
}

std::string Build(const std::vector<Title>& titles) {
    std::vector<const INamedTreeTitleEntry*> entries;
    for (const Title& t : titles) entries.push_back(&t);
    std::unique_ptr<NamedTreeNode> root(NamedTreeBuilder().BuildTree(entries));
    EXPECT_TRUE(root);
    EXPECT_TRUE(root->GetName().IsEmpty());
    return Shape(root.get());
}

TEST(NamedTreeTest, Shapes) {
    const std::string sep = ZelGetString(IDS_TITLE_SEPARATORS);
    ASSERT_FALSE(sep.empty());
    const char s = sep[0];
    auto t = [&](std::string text) {
        for (char& c : text)
            if (c == '|') c = s;
        return Bound(text);
    };
    EXPECT_EQ(Build({}), "");
    EXPECT_EQ(Build({t("Sales|East"), t("Sales|West")}), "(Sales(East West))");
    EXPECT_EQ(Build({t("Sales|East"), t("Costs|East"), t("Sales|West")}), "(Sales(East) Costs(East) Sales(West))");
    EXPECT_EQ(Build({t("Total"), t("Total")}), "(Total Total)");
    EXPECT_EQ(Build({t("|||")}), "");  // no tokens: nothing on the split path
    // A later title hangs its further tokens below an earlier title's last
    // node while that node is the last child on its path.
    EXPECT_EQ(Build({t("Sales"), t("Sales|East")}), "(Sales(East))");
    EXPECT_EQ(Build({t("Sales|East"), t("Sales|East|North")}), "(Sales(East(North)))");
    EXPECT_EQ(Build({t("Sales|East"), t("Sales|East")}), "(Sales(East East))");  // the last token is always new

    Title unbound = t("Sales|East");
    unbound.bound = false;
    unbound.title = "Sales" + sep + "East";
    EXPECT_EQ(Build({unbound}), "(Sales" + sep + "East)");

    // Without mediator flags the entry's own title text is split when the
    // object has a crosstab role.
    Title roleOnly;
    roleOnly.flags = 0;
    roleOnly.role = 2;
    roleOnly.column = "ignored";
    roleOnly.title = "A" + sep + "B";
    EXPECT_EQ(Build({roleOnly}), "(A(B))");
    roleOnly.role = 0;
    EXPECT_EQ(Build({roleOnly}), "(A" + sep + "B)");

    Title noMediator;
    noMediator.mediator = false;
    noMediator.title = "Plain";
    EXPECT_EQ(Build({noMediator}), "(Plain)");
}

TEST(NamedTreeTest, FindChildLooksAtTheLastChildOnly) {
    NamedTreeNode root;
    NamedTreeNode* a = root.FindOrAddChild("a", FALSE);
    NamedTreeNode* b = root.FindOrAddChild("b", FALSE);
    EXPECT_EQ(root.FindChild("b"), b);
    EXPECT_EQ(root.FindChild("a"), nullptr);
    EXPECT_EQ(root.FindChild("B"), nullptr);
    EXPECT_NE(root.FindOrAddChild("a", FALSE), a);
    EXPECT_EQ(root.GetChildCount(), 3);
    NamedTreeNode empty;
    EXPECT_EQ(empty.FindChild(""), nullptr);
}

// Counts the elements a list deletes.
struct Counted : CObject {
    explicit Counted(int* counter) : m_counter(counter) {}
    ~Counted() override { ++*m_counter; }
    int* m_counter;
};

TEST(ParamListTest, OwnsItsElementsAndSkipsNulls) {
    int deleted = 0;
    {
        CParamList list;
        list.AddTail(new Counted(&deleted));
        list.AddTail(nullptr);
        list.AddTail(new Counted(&deleted));
        list.RemoveListAll();
        EXPECT_EQ(deleted, 2);
        EXPECT_TRUE(list.IsEmpty());
        list.AddTail(new Counted(&deleted));
    }
    EXPECT_EQ(deleted, 3);  // the destructor deletes what is left
}

}  // namespace
