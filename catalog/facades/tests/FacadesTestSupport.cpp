/*
 * Creates a catalog file in the test's own folder, fills it with sample metadata and saves it, and
 * finds the sample's tables and columns by exact name. A failed lookup gives null rather than a
 * test failure, so callers check before use. In reference searches, a calculated item asks the
 * column item it uses, which looks for its own column among the given objects. SetUp and TearDown
 * clear the remembered profile, which would otherwise carry over from one test to the next.
 */
#include "FacadesTestSupport.h"

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "catalog/model/CIdsMap.h"

#include <filesystem>
#include <stdlib.h>

TestColumnItem::TestColumnItem(AtDbCol* pValue, const char* lpszName) : AtNode(nullptr, lpszName, 0), m_pValue(pValue) {}

TestColumnItem::~TestColumnItem() { delete m_pValue; }

// Matches by pointer, and only the column itself: a list holding just the column's table finds
// nothing, so the caller must add the table's columns.
void TestColumnItem::CollectReferencing(CObList* pObjects, CObList* pResults) {
    AtColumn* pColumn = m_pValue != nullptr ? m_pValue->GetMetaColumn() : nullptr;
    if (pColumn != nullptr && pObjects->Find(pColumn) != nullptr) pResults->AddTail(this);
}

void TestCalcItem::CollectReferencing(CObList* pObjects, CObList* pResults) {
    // A separate list keeps the used item out of pResults; it reports itself when it is asked
    // directly, and would otherwise appear twice.
    CObList found;
    if (m_pUses != nullptr) m_pUses->CollectReferencing(pObjects, &found);
    if (!found.IsEmpty()) pResults->AddTail(this);
}

AtNode* MakeTestColumnItem(AtDbCol* pValue, const char* lpszName) { return new TestColumnItem(pValue, lpszName); }

// One matching column token is enough. Tokens of other kinds fail the cast and are skipped, and a
// null expression refers to nothing.
BOOL FilterEnvironment::ExprRefersTo(AtExpr* pExpr, CObList* pObjects) {
    if (pExpr == nullptr || pObjects == nullptr) return FALSE;
    for (AtExprToken* pToken : pExpr->GetTokenList()) {
        auto* pMeta = dynamic_cast<AtExprAtColumnMeta*>(pToken);
        CObject* pColumn = pMeta != nullptr ? dynamic_cast<CObject*>(pMeta->GetMetaObject()) : nullptr;
        if (pColumn != nullptr && pObjects->Find(pColumn) != nullptr) return TRUE;
    }
    return FALSE;
}

// Tests compare child lists in this creation order, so moving a table here breaks their expected
// results.
AtRoot* MakeSampleRoot() {
    auto* pRoot = new AtRoot;
    auto* pDb = new AtDBase("SALESDB", "phys", "host", "DB", "sec", pRoot);
    auto* pOrders = new AtDbTable("ORDERS", pDb);
    new AtColumn("ID", pOrders, 4);
    new AtColumn("CUSTID", pOrders, 4);
    new AtColumn("ITEMID", pOrders, 4);
    auto* pCustomers = new AtDbTable("CUSTOMERS", pDb);
    new AtColumn("ID", pCustomers, 4);
    new AtColumn("NAME", pCustomers, 1);
    auto* pItems = new AtDbTable("ITEMS", pDb);
    new AtColumn("ID", pItems, 4);
    new AtColumn("LABEL", pItems, 1);
    return pRoot;
}

SampleMeta FindSample(AtRoot* pRoot) {
    SampleMeta s;
    s.root = pRoot;
    s.db = pRoot != nullptr ? pRoot->GetDatabase() : nullptr;
    if (s.db == nullptr) return s;
    // Looks only at direct children of the database, so it finds nothing once a qualifier level
    // holds the tables.
    auto table = [&](const char* name) -> AtDbTable* {
        CObList& children = s.db->GetChildList();
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
            auto* pTable = dynamic_cast<AtDbTable*>(children.GetNext(pos));
            if (pTable != nullptr && pTable->GetName().Compare(name) == 0) return pTable;
        }
        return nullptr;
    };
    s.orders = table("ORDERS");
    s.customers = table("CUSTOMERS");
    s.items = table("ITEMS");
    return s;
}

AtColumn* ColumnOf(AtTable* pTable, const char* lpszName) {
    if (pTable == nullptr) return nullptr;
    CObList& columns = pTable->GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtColumn*>(columns.GetNext(pos));
        if (pColumn->GetName().Compare(lpszName) == 0) return pColumn;
    }
    return nullptr;
}

void FacadeTest::SetUp() {
    ASSERT_TRUE(m_temp.Ok());
    m_folder = m_temp.Path();
    AtCatalogAdmin::ForgetRememberedProfile();
}

void FacadeTest::TearDown() {
    // The context must let go of the CatFile, which may belong to a derived fixture and so be
    // destroyed before m_app.
    m_app.SetOpenCatalog(nullptr);
    AtCatalogAdmin::ForgetRememberedProfile();
}

void FacadeTest::LogOnCreator(CatFile& file) {
    AtCatalogAdmin* pAdmin = file.GetCatalogAdmin();
    ASSERT_NE(pAdmin, nullptr);
    ASSERT_TRUE(pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
}

void FacadeTest::MakeCatalog(CatFile& file, const std::string& path, std::initializer_list<const char*> folders) {
    ASSERT_TRUE(file.Create(path.c_str()));
    UseCatalog(&file);
    file.SetRoot(MakeSampleRoot());
    file.SetMap(new AtMap);
    auto* pList = new AtCatList;
    pList->SetTimeStamp(file.GetCreateTime());
    for (const char* name : folders) pList->AddChild(new AtFolder(nullptr, name, 0));
    file.SetCatList(pList);
    auto* pAdmin = new AtCatalogAdmin;
    ASSERT_TRUE(pAdmin->CreateDefaultProfiles(1));
    file.SetCatalogAdmin(pAdmin);
    file.SetValueDependencies(new ValueDependencyMap);
    file.SetIdsMap(new CIdsMap<CString, CString>);
    // Needs the administration attached to the file and its default profiles created, so it comes
    // after both.
    LogOnCreator(file);
    ASSERT_TRUE(file.Save()) << (m_presenter.Boxes().empty() ? "" : m_presenter.Boxes()[0].text);
}
