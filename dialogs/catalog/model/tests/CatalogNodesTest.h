// The sample catalog as the catalog dialogs' model tests use it: the active
// user class's permissions as the logon leaves them, and nodes a test adds
// (permitted, freed again before the catalog).
#pragma once

#include "SampleQueryFixture.h"

#include <vector>

#include "AtExprConstantTokens.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/NodeVisitors.h"
#include "catalog/model/AtFolder.h"

class CatalogNodesTest : public sqlq::SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        RefreshFolderPermissionCache(m_catalog, Root(), *m_catalog.GetCatalogAdmin());
    }
    // The nodes a test added refer to the catalog's items: they go first.
    void TearDown() override {
        for (auto it = m_added.rbegin(); it != m_added.rend(); ++it) {
            static_cast<AtFolder*>((*it)->GetParent())->RemoveChild(*it);
            delete *it;
        }
        SampleQueryTest::TearDown();
    }
    template <class T>
    T* Added(T* pNode) {
        pNode->SetPermitted(TRUE);
        m_added.push_back(pNode);
        return pNode;
    }
    AtCatList& Root() { return *m_catalog.GetCatList(CATFILE_LOAD_IF_MISSING); }
    // A condition item "Credit Limit > 1000" named "Good Credit" in the folder.
    AtExpr* AddCondition(AtFolder& folder) {
        auto* pCondition = new AtExpr(AtExpr::KindCondition);
        pCondition->AddToken(sqlq::ItemToken(Item("Customers", "Credit Limit")));
        pCondition->AddToken(CreateExprToken(TokId::GreaterThan));
        pCondition->AddToken(new AtExprNumberConstant("1000"));
        pCondition->SetName("Good Credit");
        EXPECT_TRUE(pCondition->Parse());
        folder.AddChild(pCondition);
        return Added(pCondition);
    }
    std::vector<AtNode*> m_added;
};
