// A whole catalog model built in code (a database with tables and columns,
// a join with its condition, one folder of column items per table and a
// calculated item) is saved, opened again and compared: names, identifiers,
// paths and column addresses are the same, the calculated item is a member
// of its folder, and the join condition names its columns again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/catfile/CatFile.h"
#include "ExprTokenIds.h"
#include "catalog/model/ValueDependencyMap.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTestFolder.h"

namespace {

std::string IdText(const MetaListID& id) {
    CString text;
    id.Format(text);
    return std::string(text);
}

std::string IdText(const CatListID& id) {
    return std::to_string(id.GetTime().GetTime()) + "/" + std::to_string(id.GetSerial());
}

// One line per metadata node, depth first: class, name, full name, id.
void DescribeMeta(const AtMeta& node, std::vector<std::string>& lines) {
    CString full;
    node.GetFullQualifiedName(full);
    lines.push_back(std::string(node.GetRuntimeClass()->m_lpszClassName) + " " + std::string(node.GetName()) + " [" +
                    std::string(full) + "] " + IdText(node.GetID()));
    if (const auto* pParent = dynamic_cast<const AtParent*>(&node)) {
        for (POSITION pos = pParent->GetChildList().GetHeadPosition(); pos != nullptr;)
            DescribeMeta(*static_cast<const AtMeta*>(pParent->GetChildList().GetNext(pos)), lines);
    }
}

// One line per folder-tree node, depth first: class, path, id, and for
// column items the column address and the column it resolves to.
void DescribeNode(AtNode& node, std::vector<std::string>& lines) {
    CString path;
    node.GetPath(path);
    std::string line = std::string(node.GetRuntimeClass()->m_lpszClassName) + " [" + std::string(path) + "] " +
                       IdText(node.GetID());
    auto* pExpr = dynamic_cast<AtExpr*>(&node);
    // A column item is an expression holding one AtDbCol.
    if (auto* pItem = pExpr != nullptr ? dynamic_cast<AtDbCol*>(pExpr->GetSingleReferencedValue()) : nullptr) {
        const AtColumnMetadataAddress& address = pItem->GetAddress();
        line += " @" + std::string(address.GetDatabaseName()) + "." + std::string(address.GetSchemaName()) + "." +
                std::string(address.GetTableName()) + "." + std::string(address.GetColumnName()) + " " +
                IdText(address.GetID());
        AtColumn* pColumn = pItem->GetMetaColumn();
        line += pColumn != nullptr ? " -> " + IdText(pColumn->GetID()) : " -> (lost)";
    }
    if (pExpr != nullptr) {
        CString text;
        pExpr->GetDisplayText(text);
        line += " = " + std::string(text);
    }
    lines.push_back(line);
    if (auto* pFolder = dynamic_cast<AtFolder*>(&node)) {
        for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;)
            DescribeNode(*static_cast<AtNode*>(pFolder->GetChildren().GetNext(pos)), lines);
    }
}

std::string JoinText(AtMap& map) {
    std::string text;
    for (POSITION pos = map.GetJoins().GetHeadPosition(); pos != nullptr;) {
        auto* pJoin = static_cast<AtPath*>(map.GetJoins().GetNext(pos));
        CString condition;
        if (pJoin->GetExpression() != nullptr) pJoin->GetExpression()->GetDisplayText(condition);
        text += std::string(condition) + ";";
    }
    return text;
}


class CatalogModelRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_temp.Ok()); }
    zeltest::TempFolder m_temp{"catalog-model"};
    const std::string m_folder = m_temp.Path();
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_scope{&m_presenter};
    // No user: re-opening checks the database definition, which this
    // computer does not have, and must not ask.
    InteractiveScope m_batch{FALSE};
};

struct Described {
    std::vector<std::string> meta;
    std::vector<std::string> folders;
    std::string joins;
};

Described Describe(CatFile& file) {
    Described d;
    if (AtRoot* pRoot = file.GetRoot(CATFILE_LOAD_IF_MISSING)) DescribeMeta(*pRoot, d.meta);
    if (AtCatList* pList = file.GetCatList(CATFILE_LOAD_IF_MISSING)) DescribeNode(*pList, d.folders);
    if (AtMap* pMap = file.GetMap(CATFILE_LOAD_IF_MISSING)) d.joins = JoinText(*pMap);
    return d;
}

TEST_F(CatalogModelRoundTripTest, ModelBuiltInCodeSurvivesSaveAndReopen) {
    const char* kSecurity = "UID=scott;PWD=Whole-File-Secret";
    const std::string path = m_folder + "/model.cat";
    Described before;
    CatListID calculatedId;
    {
        CatFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        OpenCatalogScope inUse(&file);
        auto* pRoot = new AtRoot;
        file.SetRoot(pRoot);
        // The security text carries sign-on details: the file holds it sealed.
        auto* pDb = new AtDBase("SALESDB", "phys", "host", "SL", kSecurity, pRoot);
        auto* pSchema = new AtTblParent("SALES", pDb, AT_LEVEL_SCHEMA);
        auto* pOrders = new AtDbTable("ORDERS", pSchema);
        auto* pOrderCustomer = new AtColumn("CUSTOMER_ID", pOrders, 4);
        auto* pPrice = new AtColumn("PRICE", pOrders, 7);
        auto* pCustomers = new AtDbTable("CUSTOMERS", pSchema);
        auto* pCustomerId = new AtColumn("CUSTOMER_ID", pCustomers, 4);
        new AtColumn("NAME", pCustomers, 1);
        pCustomerId->SetKey(TRUE);

        auto* pMap = new AtMap;
        file.SetMap(pMap);
        AtPath* pJoin = pMap->NewJoin(pOrders, pCustomers);
        pJoin->AddComparison(pOrderCustomer, pCustomerId, TokId::Equal);
        pJoin->SetExpressionParsed(TRUE);

        auto* pList = new AtCatList;
        pList->SetTimeStamp(file.GetCreateTime());
        file.SetCatList(pList);
        file.SetIdsMap(new CIdsMap<CString, CString>);
        AtFolder* pOrdersFolder = pList->AddTableFolder(pOrders, nullptr, nullptr, "");
        ASSERT_NE(pOrdersFolder, nullptr);
        ASSERT_NE(pList->AddTableFolder(pCustomers, nullptr, nullptr, ""), nullptr);
        // A calculated item: PRICE * 2, in the folder of its table.
        auto* pCalculated = new AtExpr(pPrice, pOrdersFolder, "Double price", 0);
        pCalculated->AddToken(CreateExprToken(TokId::Multiply));
        AtExprToken* pTwo = CreateExprTokenFromValue(TokId::NumberConst, ExprTokenValue());
        ASSERT_NE(dynamic_cast<AtExprConstantToken*>(pTwo), nullptr);
        static_cast<AtExprConstantToken*>(pTwo)->SetValueText("2");
        pCalculated->AddToken(pTwo);
        ASSERT_TRUE(pCalculated->Parse());
        calculatedId = pCalculated->GetID();
        // Parts asked for before they were set (adding the folders asks for
        // the administration) were not read from the new file: reading would
        // have replaced the model built so far.
        EXPECT_EQ(file.GetRoot(CATFILE_LOAD_IF_MISSING), pRoot);
        EXPECT_EQ(file.GetCatList(CATFILE_LOAD_IF_MISSING), pList);
        file.SetCatalogAdmin(new AtCatalogAdmin);
        file.SetValueDependencies(new ValueDependencyMap);
        before = Describe(file);
        ASSERT_TRUE(file.Save());
    }
    // The model as built: the calculated item is a member of its table's
    // folder, the join condition names both columns.
    std::string calculatedLine;
    for (const std::string& line : before.folders)
        if (line.find("Double price") != std::string::npos) calculatedLine = line;
    EXPECT_EQ(calculatedLine.rfind("AtExpr [\\Orders\\Double price]", 0), 0u) << calculatedLine;
    EXPECT_NE(calculatedLine.find("= [SALESDB.SALES.ORDERS.PRICE] *  2 "), std::string::npos) << calculatedLine;
    EXPECT_EQ(before.joins, "[SALESDB.SALES.ORDERS.CUSTOMER_ID] = [SALESDB.SALES.CUSTOMERS.CUSTOMER_ID];");

    std::ifstream saved(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Whole-File-Secret"), std::string::npos);

    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    OpenCatalogScope inUse(&file);
    const Described after = Describe(file);
    ASSERT_NE(file.GetRoot(CATFILE_LOAD_NEVER), nullptr);
    const CObList& databases = file.GetRoot(CATFILE_LOAD_NEVER)->GetChildList();
    ASSERT_FALSE(databases.IsEmpty());
    auto* pDbBack = dynamic_cast<AtDBase*>(databases.GetHead());
    ASSERT_NE(pDbBack, nullptr);
    EXPECT_STREQ(pDbBack->GetSecurity(), kSecurity);
    EXPECT_EQ(after.meta, before.meta);
    EXPECT_EQ(after.folders, before.folders);
    EXPECT_EQ(after.joins, before.joins);
    for (const std::string& line : after.folders) EXPECT_EQ(line.find("(lost)"), std::string::npos) << line;

    // The calculated item read back is a real member of its folder.
    AtCatList* pList = file.GetCatList(CATFILE_LOAD_NEVER);
    ASSERT_NE(pList, nullptr);
    AtNode* pFound = pList->FindByID(calculatedId);
    ASSERT_NE(pFound, nullptr);
    auto* pCalculated = dynamic_cast<AtExpr*>(pFound);
    ASSERT_NE(pCalculated, nullptr);
    auto* pFolder = dynamic_cast<AtFolder*>(pCalculated->GetParent());
    ASSERT_NE(pFolder, nullptr);
    EXPECT_NE(pFolder->GetChildren().Find(pCalculated), nullptr);
    EXPECT_EQ(pList->FindByName("\\Orders\\Double price"), pFound);
    EXPECT_EQ(pCalculated->GetRootCatList(), pList);
    EXPECT_TRUE(m_presenter.Boxes().empty()) << m_presenter.Boxes()[0].text;
}

}  // namespace
