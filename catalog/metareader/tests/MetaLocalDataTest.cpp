// Local-data databases: the reader lists the local result files of a folder
// (and the report files that carry a local table of this catalog), a
// definition of code QS is read as such a folder, and the validity check
// of a local table looks at its file.
#include "catalog/metareader/MetaDataReader.h"
#include "catalog/metareader/MetaMaintenance.h"
#include "catalog/metareader/MetaTreeNode.h"
#include "catalog/catfile/CatFileParts.h"
#include "Ordane.h"
#include "ZelService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include "ZelTestFolder.h"
#include "catalog/services/CatFileModelGlue.h"

namespace {

// Files whose name starts with "t" are local tables with the columns ID
// (type 5) and NAME (type 2); "r" reports are accepted; others are not
// local data.
class FakeLocalData : public IMetaLocalData {
public:
    static std::string FileOf(const char* path) { return std::filesystem::path(path).filename().string(); }
    BOOL IsLocalTableFile(const char* path) override { return FileOf(path)[0] == 't'; }
    BOOL IsAcceptedReportFile(const char* path) override { return FileOf(path)[0] == 'r'; }
    std::vector<Column> ReadLocalTableColumns(const char* path) override {
        if (!std::filesystem::exists(path)) return {};
        std::vector<Column> columns{{5, "ID"}};
        if (!lostName) columns.push_back({2, "NAME"});
        return columns;
    }
    bool lostName = false;
};

class LocalData : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        m_folder = m_temp.Path();
        std::filesystem::create_directories(m_folder / "tdir.zmb");
        for (const char* name : {"tsales.zmb", "other.zmb", "rreport.zmr", "xreport.zmr", "tnotes.txt"})
            std::ofstream(m_folder / name) << "x";
        m_previous = SetMetaLocalData(&m_local);
    }
    void TearDown() override {
        SetMetaLocalData(m_previous);
    }
    zeltest::TempFolder m_temp{"metareader-local"};
    std::filesystem::path m_folder;
    FakeLocalData m_local;
    IMetaLocalData* m_previous = nullptr;
    MetaSqlEnvironmentScope m_none{nullptr};
};

TEST_F(LocalData, ListsLocalTablesAndAcceptedReportsOfAFolder) {
    MetaDataReader reader;
    MetaRecordList* pTop = reader.ReadLocalFiles(m_folder.c_str(), TRUE);
    ASSERT_NE(pTop, nullptr);
    std::vector<std::string> shown;
    for (const auto& p : *pTop) {
        EXPECT_EQ(p->kind, META_KIND_TABLE);
        shown.emplace_back(MetaDataReader::DisplayNameOf(p.get()).GetString());
        EXPECT_STREQ(p->name, (m_folder / shown.back()).c_str()) << "named by the full path";
        ASSERT_TRUE(p->children);
        EXPECT_EQ(p->children->size(), 2u);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"rreport.zmr", "tsales.zmb"}));

    // A definition of local data is read as its folder.
    CDefnEntryManager& registry = CDefnEntryManager::Get();
    ASSERT_TRUE(registry.Initialize(FALSE, (m_folder / "defs.ini").c_str()));
    ASSERT_TRUE(registry.AddEntry(CDefnEntry("Hot", m_folder.c_str(), "", "QS", "")));
    MetaDataReader byName;
    byName.ReadDatabase("Hot");
    ASSERT_NE(byName.GetTopRecords(), nullptr);
    EXPECT_EQ(byName.GetTopRecords()->size(), 2u);
    EXPECT_FALSE(byName.GetTopRecords()->front()->children) << "columns come on demand";
    EXPECT_EQ(byName.ChildrenOf(byName.GetTopRecords()->front().get())->size(), 2u);
    registry.Initialize(FALSE, (m_folder / "unused.ini").c_str());
}

TEST_F(LocalData, ReadingAFolderWithoutLocalDataInstalledFailsLoudly) {
    ZelServiceScope<IMetaLocalData> none(nullptr);
    MetaDataReader reader;
    EXPECT_THROW(reader.ReadLocalFiles(m_folder.c_str(), TRUE), ZelNotBuiltException);
}

TEST_F(LocalData, ValidatingALocalTableLooksAtItsFile) {
    const std::string path = (m_folder / "tsales.zmb").string();
    MetaTree tree;
    MetaTreeNode* pFolder = tree.AddNewNode(m_folder.c_str(), META_KIND_LOCAL_FOLDER, 0, FALSE, nullptr, nullptr);
    MetaTreeNode* pTable = tree.AddNewNode(path.c_str(), META_KIND_TABLE, 0, FALSE, pFolder, nullptr);
    ASSERT_NE(pTable->GetChildren(), nullptr) << "a new local table reads its columns from the file";
    EXPECT_EQ(pTable->CountLiveChildren(), 2);

    EXPECT_TRUE(MetaTree::ValidateAll(tree.GetTopNodes()));
    EXPECT_EQ(pTable->GetValid(), 1u);
    // A file that lost a column: the answer stays TRUE, the table's mark 0.
    m_local.lostName = true;
    EXPECT_TRUE(pTable->Validate());
    EXPECT_EQ(pTable->GetValid(), 0u);
    EXPECT_EQ(pTable->GetChildren()->front()->GetValid(), 1u);
    // A file that is gone.
    std::filesystem::remove(path);
    EXPECT_FALSE(pTable->Validate());
    EXPECT_EQ(pTable->GetValid(), 0u);
}

TEST(DefinitionHook, TheCheckRunsAfterACatalogIsRead) {
    // One of the hooks the catalog's services give the catalog file.
    EXPECT_EQ(CatFileGetModelHooks().pfnCheckDatabaseDefinitions, &CheckDefinitionsAfterLoading);
    CatFileModelHooksScope keep(CatFileGetModelHooks());
    CatFileModelHooks none;
    CatFileSetModelHooks(none);
    InstallCatFileModelGlue();
    EXPECT_EQ(CatFileGetModelHooks().pfnCheckDatabaseDefinitions, &CheckDefinitionsAfterLoading);
}

}  // namespace
