// The folder-tree visitors: walk order and the stop flag, the permission and
// select-values caches for the active class (folder denials, denied columns
// of the class and its ancestors), the search for outside users of catalog
// prompts, removing their dependency entries, and the catalog file's
// refresh hooks.
#include "LogonTestSupport.h"

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "catalog/model/AtFolder.h"
#include "catalog/catfile/CatFileParts.h"
#include "ExprTokenIds.h"
#include "ExprPrompt.h"
#include "ExprTokenTable.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/testsupport/CatalogTestSupport.h"
#include "catalog/model/ValueDependencyMap.h"

#include <string>
#include <vector>

namespace {

// A catalog item whose expression is the column's item value, under the
// folder, with a fixed identifier.
AtExpr* MakeItem(AtFolder* pFolder, const char* name, AtColumn* pColumn, LONG nSerial) {
    auto* p = new AtExpr(new AtDbCol(pColumn, nullptr, name, 0, FALSE, FALSE, FALSE), nullptr, name, 0);
    pFolder->AddChild(p);
    p->SetID(CatListID(CTime(1000000), nSerial));
    return p;
}

// A prompt token holding a prompt named with a leading backslash: a
// catalog prompt.
class BackslashPrompt : public AtExprToken, public IExprPromptHolder, public IExprPrompt {
public:
    explicit BackslashPrompt(const char* name) : AtExprToken(ExprTokenRowOf(TokId::Prompt)), m_name(name) {}
    IExprPromptHolder* GetPromptHolder() const override { return const_cast<BackslashPrompt*>(this); }
    IExprPrompt* GetPrompt() const override { return const_cast<BackslashPrompt*>(this); }
    CString GetPromptName() const override { return m_name; }
    void SetPromptName(const CString& name) override { m_name = name; }
    int GetPromptDataType() const override { return 0; }
    CString GetValueText() const override { return CString(); }
    void SetValueText(const CString&) override {}

private:
    CString m_name;
};

AtExpr* MakePrompt(AtFolder* pFolder, const char* name, LONG nSerial) {
    auto* p = new AtExpr(AtExpr::KindCalculation);
    p->SetName(name);
    p->AddToken(new BackslashPrompt(name));
    pFolder->AddChild(p);
    p->SetID(CatListID(CTime(1000000), nSerial));
    return p;
}

AtFolder* AddFolder(AtFolder* pParent, const char* name, LONG nSerial) {
    auto* p = new AtFolder(nullptr, name, 0);
    pParent->AddChild(p);
    p->SetID(CatListID(CTime(1000000), nSerial));
    return p;
}

// Records the names it is handed and stops at one of them.
class RecordingVisitor : public NodeVisitor {
public:
    void VisitFolder(AtFolder* p) override { Note(p->GetName()); }
    void VisitExpression(AtExpr* p) override { Note(p->GetName()); }
    void VisitCatList(AtCatList*) override { Note("<list>"); }
    void Note(const CString& name) {
        names.push_back(name.GetString());
        if (name == stopAt) Stop();
    }
    std::vector<std::string> names;
    CString stopAt;
};

// root list
//   Sales            (10)  Orders item (11: ORDERS.ID), Price item (12: ORDERS.PRICE)
//     Deep           (13)  Customer item (14: CUSTOMERS.NAME)
//   Reports          (20)  Plain item (21: CUSTOMERS.ID)
class NodeVisitorsTest : public LogonTestBase {
protected:
    void SetUp() override {
        LogonTestBase::SetUp();
        m_pTree = std::make_unique<LogonSampleTree>(PathOf("sales.db"));
        m_pEnv = std::make_unique<MetaTreeEnvironment>(m_pTree->root.get());
        m_pEnvScope = std::make_unique<AtAdminEnvironmentScope>(m_pEnv.get());
        m_pCatalog = std::make_unique<TestCatalog>(ZEL_CURRENT_BUILD, m_pTree->root.get());
        m_pOpen = std::make_unique<OpenCatalogScope>(m_pCatalog.get());
        m_list.SetTimeStamp(CTime(1000000));
        sales = AddFolder(&m_list, "Sales", 10);
        orderItem = Item(sales, "Orders", m_pTree->orderId, 11);
        priceItem = Item(sales, "Price", m_pTree->price, 12);
        deep = AddFolder(sales, "Deep", 13);
        customerItem = Item(deep, "Customer", m_pTree->name, 14);
        reports = AddFolder(&m_list, "Reports", 20);
        plainItem = Item(reports, "Plain", m_pTree->customerId, 21);

        ASSERT_TRUE(m_admin.CreateDefaultProfiles(1));
        m_pClass = new AtUserProfile("Sales", nullptr);
        ASSERT_TRUE(m_admin.AddUserProfile(m_pClass, m_admin.GetCreatorProfile()));
        m_pChild = new AtUserProfile("Clerks", nullptr);
        ASSERT_TRUE(m_admin.AddUserProfile(m_pChild, m_pClass));
    }
    void TearDown() override {
        m_pOpen.reset();
        m_pEnvScope.reset();
        LogonTestBase::TearDown();
    }
    static AtExpr* Item(AtFolder* pFolder, const char* name, AtColumn* pColumn, LONG nSerial) {
        return MakeItem(pFolder, name, pColumn, nSerial);
    }
    static int P(AtNode* p) { return p->GetPermissionState(); }
    static int S(AtNode* p) { return p->GetSelectValuesState(); }
    void Permissions(AtUserProfile* pClass) {
        DeterminePermissionCacheAtNodeVisitor visitor(pClass);
        WalkNodeTree(&m_list, visitor);
    }

    std::unique_ptr<LogonSampleTree> m_pTree;
    std::unique_ptr<MetaTreeEnvironment> m_pEnv;
    std::unique_ptr<AtAdminEnvironmentScope> m_pEnvScope;
    std::unique_ptr<TestCatalog> m_pCatalog;
    std::unique_ptr<OpenCatalogScope> m_pOpen;
    AtCatList m_list;
    AtCatalogAdmin m_admin;
    AtUserProfile* m_pClass = nullptr;
    AtUserProfile* m_pChild = nullptr;
    AtFolder* sales = nullptr;
    AtFolder* deep = nullptr;
    AtFolder* reports = nullptr;
    AtExpr* orderItem = nullptr;
    AtExpr* priceItem = nullptr;
    AtExpr* customerItem = nullptr;
    AtExpr* plainItem = nullptr;
};

TEST_F(NodeVisitorsTest, WalkIsTopDownAndStopsHandingOutChildren) {
    RecordingVisitor all;
    WalkNodeTree(&m_list, all);
    EXPECT_EQ(all.names, (std::vector<std::string>{"<list>", "Sales", "Orders", "Price", "Deep", "Customer", "Reports",
                                                   "Plain"}));
    RecordingVisitor stopping;
    stopping.stopAt = "Price";
    WalkNodeTree(&m_list, stopping);
    EXPECT_TRUE(stopping.IsStopped());
    EXPECT_EQ(stopping.names, (std::vector<std::string>{"<list>", "Sales", "Orders", "Price"}));
    // A folder that stops still finishes its own entry, but hands out no child.
    RecordingVisitor atFolder;
    atFolder.stopAt = "Sales";
    WalkNodeTree(&m_list, atFolder);
    EXPECT_EQ(atFolder.names, (std::vector<std::string>{"<list>", "Sales"}));
}

TEST_F(NodeVisitorsTest, AfterLoadingNoCatalogItemKeepsTheAggregateOption) {
    for (AtExpr* p : {orderItem, customerItem, plainItem}) p->SetAggregateOption(TRUE);
    AtNodePostDeserializeVisitor visitor;
    WalkNodeTree(&m_list, visitor);
    for (AtExpr* p : {orderItem, priceItem, customerItem, plainItem}) EXPECT_FALSE(p->GetAggregateOption());
}

TEST_F(NodeVisitorsTest, DeniedFolderDeniesEverythingBelowIt) {
    m_pClass->SetNodePermitted(sales, FALSE);
    Permissions(m_pClass);
    EXPECT_EQ(P(&m_list), 1);
    for (AtNode* n : std::initializer_list<AtNode*>{sales, orderItem, priceItem, deep, customerItem})
        EXPECT_EQ(P(n), 2) << n->GetName().GetString();
    EXPECT_EQ(P(reports), 1);
    EXPECT_EQ(P(plainItem), 1);
    // The denial of the parent class holds for its child class too.
    Permissions(m_pChild);
    EXPECT_EQ(P(customerItem), 2);
    EXPECT_EQ(P(plainItem), 1);
    // Nothing listed: everything permitted.
    m_pClass->SetNodePermitted(sales, TRUE);
    Permissions(m_pChild);
    EXPECT_EQ(P(customerItem), 1);
    EXPECT_EQ(P(sales), 1);
}

TEST_F(NodeVisitorsTest, ValuesReachingDeniedColumnsAreDenied) {
    // A calculated item that reads a denied column is denied although the
    // item itself is not listed.
    m_pClass->SetMetaPermitted(m_pTree->price, FALSE);
    Permissions(m_pClass);
    EXPECT_EQ(P(priceItem), 2);
    EXPECT_EQ(P(orderItem), 1);
    EXPECT_EQ(P(sales), 1);
    // Denied through its table, and by an ancestor class.
    m_pClass->SetMetaPermitted(m_pTree->price, TRUE);
    m_pClass->SetMetaPermitted(m_pTree->customers, FALSE);
    Permissions(m_pChild);
    EXPECT_EQ(P(customerItem), 2);
    EXPECT_EQ(P(plainItem), 2);
    EXPECT_EQ(P(priceItem), 1);
    EXPECT_EQ(P(deep), 1);
}

TEST_F(NodeVisitorsTest, SelectValuesCacheFollowsItsOwnEntries) {
    m_pClass->SetCanSelectValues(deep, FALSE);
    m_pClass->SetMetaPermitted(m_pTree->orderId, FALSE);
    DetermineSelectValuesCacheAtNodeVisitor visitor(m_pChild);
    WalkNodeTree(&m_list, visitor);
    EXPECT_EQ(S(deep), 2);
    EXPECT_EQ(S(customerItem), 2);
    EXPECT_EQ(S(orderItem), 2);  // the denied column counts here too
    EXPECT_EQ(S(priceItem), 1);
    EXPECT_EQ(S(sales), 1);
    // The permission states were left alone.
    EXPECT_EQ(P(deep), 0);
}

TEST_F(NodeVisitorsTest, WithoutAnActiveClassNothingIsPermitted) {
    OpenCatalogScope none(nullptr);
    DeterminePermissionCacheAtNodeVisitor visitor;
    EXPECT_EQ(visitor.GetActiveProfile(), nullptr);
    WalkNodeTree(&m_list, visitor);
    EXPECT_EQ(P(sales), 2);
    EXPECT_EQ(P(plainItem), 2);
}

class PromptVisitorsTest : public NodeVisitorsTest {
protected:
    void SetUp() override {
        NodeVisitorsTest::SetUp();
        prompt = MakePrompt(sales, "\\Region", 30);
        ASSERT_TRUE(prompt->IsSingleBackslashPrompt());
        ASSERT_TRUE(m_map.AddDependency(orderItem->GetID(), prompt->GetID()));
    }
    BOOL FoundOutsideUsers(AtNode* pStart) {
        SearchExternallyReferencedItemsAtNodeVisitor visitor(&m_list, &m_map);
        WalkNodeTree(pStart, visitor);
        return visitor.IsFound();
    }
    ValueDependencyMap m_map;
    AtExpr* prompt = nullptr;
};

TEST_F(PromptVisitorsTest, PromptUsedOnlyInsideTheFolderIsNotFound) {
    EXPECT_FALSE(FoundOutsideUsers(sales));
    // Used by an item that uses the item that uses the prompt: still inside.
    ASSERT_TRUE(m_map.AddDependency(customerItem->GetID(), orderItem->GetID()));
    EXPECT_FALSE(FoundOutsideUsers(sales));
}

TEST_F(PromptVisitorsTest, PromptUsedOutsideTheFolderIsFound) {
    ASSERT_TRUE(m_map.AddDependency(plainItem->GetID(), prompt->GetID()));
    EXPECT_TRUE(FoundOutsideUsers(sales));
    EXPECT_FALSE(FoundOutsideUsers(reports));  // no prompt in there
    // Started at the prompt itself there is no search root: only users gone
    // from the tree count.
    EXPECT_FALSE(FoundOutsideUsers(prompt));
    ASSERT_TRUE(m_map.AddDependency(CatListID(CTime(1000000), 99), prompt->GetID()));
    EXPECT_TRUE(FoundOutsideUsers(prompt));
}

TEST_F(PromptVisitorsTest, RemovingReferencesDropsOnlyPromptEntries) {
    auto* region = MakePrompt(deep, "\\Area", 31);
    ASSERT_TRUE(m_map.AddDependency(region->GetID(), prompt->GetID()));
    ASSERT_TRUE(m_map.AddDependency(priceItem->GetID(), orderItem->GetID()));
    RemoveReferencesAtNodeVisitor visitor(&m_map);
    WalkNodeTree(deep, visitor);
    EXPECT_EQ(m_map.Lookup(region->GetID()), nullptr);
    EXPECT_NE(m_map.Lookup(orderItem->GetID()), nullptr);
    EXPECT_NE(m_map.Lookup(priceItem->GetID()), nullptr);
    // Items that are no prompts keep their entries.
    RemoveReferencesAtNodeVisitor all(&m_map);
    WalkNodeTree(&m_list, all);
    EXPECT_NE(m_map.Lookup(orderItem->GetID()), nullptr);
}

// Choosing a user class in an open catalog refreshes the caches through the
// catalog file's default hooks.
TEST_F(NodeVisitorsTest, ChoosingAClassRefreshesTheCatalogsCaches) {
    m_pEnvScope.reset();  // the environment over the catalog file in use

    CatFile file;
    ASSERT_TRUE(file.Create(CString(PathOf("sales.cat").c_str())));
    auto* admin = new AtCatalogAdmin;
    ASSERT_TRUE(admin->CreateDefaultProfiles(1));
    auto* cls = new AtUserProfile("Sales", "pw");
    ASSERT_TRUE(admin->AddUserProfile(cls, admin->GetCreatorProfile()));
    auto* list = new AtCatList;
    list->SetTimeStamp(CTime(1000000));
    AtFolder* denied = AddFolder(list, "Denied", 10);
    AtFolder* open = AddFolder(list, "Open", 11);
    cls->SetNodePermitted(denied, FALSE);
    file.SetCatalogAdmin(admin);
    file.SetRoot(m_pTree->root.release());
    file.SetCatList(list);
    file.SetValueDependencies(new ValueDependencyMap);
    OpenCatalogScope openScope(&file);

    ASSERT_TRUE(admin->SetActiveProfile("Sales", "pw"));
    EXPECT_EQ(denied->GetPermissionState(), 2);
    EXPECT_EQ(open->GetPermissionState(), 1);
    EXPECT_EQ(open->GetSelectValuesState(), 1);
    // The visitors read the catalog in use when constructed without a class.
    DeterminePermissionCacheAtNodeVisitor fromCatalog;
    EXPECT_EQ(fromCatalog.GetActiveProfile(), cls);
    ASSERT_TRUE(admin->SetActiveProfile(AtCatalogAdmin::CreatorName(), nullptr));
    EXPECT_EQ(denied->GetPermissionState(), 1);
    file.Close();
}

}  // namespace
