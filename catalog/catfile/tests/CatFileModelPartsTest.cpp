// A catalog made of the library's own model classes (metadata root, join
// map, folder tree, administration, value dependencies, ids map) is written
// and read back through the default codecs.
#include "CatFileTestSupport.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/model/ValueDependencyMap.h"

#include <filesystem>

namespace {

// Each test gets a fresh temporary folder and a recording presenter, so message boxes raised
// during the run can be read back as data. No codec is replaced here, so the parts pass through
// the library's defaults.
class CatFileModelPartsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_temp.Ok()); }
    // The order of these members matters. m_folder reads m_temp and m_scope takes the address of
    // m_presenter, so the source must be built first in both pairs. Destruction runs in reverse,
    // which ends the scope while the presenter still exists.
    zeltest::TempFolder m_temp{"catfile-model"};
    std::string m_folder = m_temp.Path();
    ZelRecordingPresenter m_presenter;
    ZelScopedMessagePresenter m_scope{&m_presenter};
};

TEST_F(CatFileModelPartsTest, ModelPartsRoundTrip) {
    const std::string path = m_folder + "/model.cat";
    // Both ids share the time 1000 and differ in the second number, so the lookup below has to
    // tell 5 from 2.
    const CatListID dependent(CTime(1000), 5), referenced(CTime(1000), 2);
    {
        CatFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        file.SetRoot(new AtRoot);
        file.SetMap(new AtMap);
        auto* pList = new AtCatList;
        new AtFolder(pList, "Sales", 0);  // joins its parent
        file.SetCatList(pList);
        file.SetCatalogAdmin(new AtCatalogAdmin);
        auto* pDeps = new ValueDependencyMap;
        ASSERT_TRUE(pDeps->AddDependency(dependent, referenced));
        file.SetValueDependencies(pDeps);
        auto* pIds = new CIdsMap<CString, CString>;
        pIds->Insert("OLD-ID", "NEW-ID");
        file.SetIdsMap(pIds);
        ASSERT_TRUE(file.Save());
    }
    // A second CatFile reads the saved file, after the writing one has been destroyed with its
    // block.
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    // This call comes first because the later getters pass CATFILE_LOAD_NEVER and rely on the
    // parts being in memory already.
    ASSERT_NE(file.GetRoot(), nullptr) << (m_presenter.Boxes().empty() ? "" : m_presenter.Boxes()[0].text);
    AtCatList* pList = file.GetCatList(CATFILE_LOAD_NEVER);
    ASSERT_NE(pList, nullptr);
    EXPECT_NE(pList->FindByName("Sales"), nullptr);
    // The test sets no time stamp on the list, so the equality must come from the library.
    EXPECT_EQ(pList->GetTimeStamp(), file.GetCreateTime());
    EXPECT_NE(file.GetCatalogAdmin(CATFILE_LOAD_NEVER), nullptr);
    EXPECT_NE(file.GetMap(CATFILE_LOAD_NEVER), nullptr);
    ValueDependencyMap* pDeps = file.GetValueDependencies(CATFILE_LOAD_NEVER);
    ASSERT_NE(pDeps, nullptr);
    ASSERT_NE(pDeps->Lookup(dependent), nullptr);
    EXPECT_EQ(pDeps->Lookup(dependent)->count(referenced), 1u);
    CIdsMap<CString, CString>* pIds = file.GetIdsMap(CATFILE_LOAD_NEVER);
    ASSERT_NE(pIds, nullptr);
    CString value;
    EXPECT_TRUE(pIds->Lookup("OLD-ID", value));
    EXPECT_EQ(value, "NEW-ID");
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

}  // namespace
