// Saving: refusals, the warning before a newer file is overwritten, a save
// that fails half-way, the upgrade check.
#include "CatFileTestSupport.h"

#include "StorageTestHooks.h"
#include "ZelSmallDisk.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelTextIds.h"

#include <filesystem>

namespace {

// Rewrites the header's format version (and writer text) of a saved file.
void StampVersion(const std::string& path, WORD wVersion, const char* writer) {
    // Opening with FALSE skips the header check, which lets this helper work on whatever version
    // the file carries.
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, FALSE), CATFILE_OPEN_OK);
    // The header is read before it is changed, so the fields not touched here keep their stored
    // values when the whole header is written back.
    ASSERT_TRUE(file.ReadHeader());
    file.GetHeader().SetVersion(wVersion);
    file.GetHeader().SetVersionText(writer);
    IStream* pStream = nullptr;
    // STGM_CREATE replaces the stream of the same name, so no tail of the old header can remain
    // behind the new one.
    ASSERT_EQ(file.GetStorage()->CreateStream(ZelGetString(IDS_CATFILE_HEADER_STREAM),
                                              STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, &pStream),
              S_OK);
    file.GetHeader().Write(pStream);
    pStream->Release();
    // Without summary streams the header's versions are the file's.
    file.GetStorage()->DestroyElement("\005SummaryInformation");
    file.GetStorage()->DestroyElement("\005DocumentSummaryInformation");
    IEnumSTATSTG* pEnum = nullptr;
    // The names are collected first and the elements destroyed after the enumerator is released,
    // so the storage is not changed while it is being walked. The leading '\005' is how compound
    // files mark property set streams.
    std::vector<std::string> own;
    ASSERT_EQ(file.GetStorage()->EnumElements(0, nullptr, 0, &pEnum), S_OK);
    STATSTG stat{};
    while (pEnum->Next(1, &stat, nullptr) == S_OK) {
        if (stat.pwcsName[0] == '\005') own.push_back(stat.pwcsName);
        // The enumerator allocates the name and the caller must free it; push_back has already
        // made its own copy.
        CoTaskMemFree(stat.pwcsName);
    }
    pEnum->Release();
    for (const std::string& name : own) file.GetStorage()->DestroyElement(name.c_str());
    ASSERT_EQ(file.GetStorage()->Commit(STGC_DEFAULT), S_OK);
}

TEST_F(CatFileTest, AFailedCommitLeavesTheFileAndKeepsTheCatalogEditable) {
    const std::string path = PathOf("commit.cat");
    MakeCatalog(path);
    const std::vector<char> before = FileBytes(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    // The root is loaded here, so the next line can dereference the result of a CATFILE_LOAD_NEVER
    // call.
    ASSERT_NE(file.GetRoot<CObject>(), nullptr);
    file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER)->m_name = "changed";
    // Taken after loading and before the failing save, to show that the failure leaves the
    // modification time as it was.
    const CTime modified = file.GetModificationTime();

    // The hook makes each commit report a full medium. It has to be cleared before the retry
    // further down, or that save would fail in the same way.
    ZelStorageSetCommitHook([](const std::string&) { return STG_E_MEDIUMFULL; });
    EXPECT_FALSE(file.Save());
    ZelStorageSetCommitHook(nullptr);
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(SawBox(IDS_CATFILE_CANNOT_SAVE));
    // Still open for writing, with the edit in memory and marked unsaved.
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetOpenMode(), CATFILE_MODE_EDIT);
    EXPECT_TRUE(file.IsModified());
    EXPECT_EQ(file.GetModificationTime(), modified);
    EXPECT_EQ(file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER)->m_name, "changed");

    // The retry succeeds.
    ASSERT_TRUE(file.Save());
    file.Close();
    CatFile again;
    ASSERT_EQ(again.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(again.GetRoot<TestRoot>()->m_name, "changed");
}

// A disk too small for the saved catalog: the save fails with its message
// and the old file stays whole, byte for byte, with nothing else left beside
// it; the catalog stays open with its edit.
TEST_F(CatFileTest, ASaveOnAFullDiskFailsAndKeepsTheOldFileWhole) {
    // Where the small disk cannot be set up, the test is skipped with the reason instead of
    // failing.
    zeltest::SmallDisk disk("catdisk", 16);
    if (!disk.Ok()) GTEST_SKIP() << disk.Why();
    const std::string path = disk.File("full.cat");
    MakeCatalog(path);
    const std::vector<char> before = FileBytes(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    ASSERT_NE(file.GetRoot<CObject>(), nullptr);
    // The name grows to 64 * 1024 = 65536 characters, which is what makes the new catalog too
    // large for the disk.
    file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER)->m_name = CString(std::string(64 * 1024, 'x').c_str());
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(SawBox(IDS_CATFILE_CANNOT_SAVE));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.IsModified());
    // Closing comes before the comparison, so the checks on bytes and folder also cover whatever
    // Close does with the unsaved edit.
    file.Close();
    EXPECT_EQ(FileBytes(path), before);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Path())) left.push_back(entry.path().filename());
    // Exactly one entry is expected, so the unspecified order of directory_iterator does not
    // matter.
    EXPECT_EQ(left, std::vector<std::string>{"full.cat"});
}

TEST_F(CatFileTest, AStreamThatCannotBeWrittenFailsTheSaveCleanly) {
    const std::string path = PathOf("stream.cat");
    MakeCatalog(path);
    const std::vector<char> before = FileBytes(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    ASSERT_NE(file.GetRoot<CObject>(), nullptr);
    // A map whose class cannot be stored makes the map stream fail.
    class Unstorable : public CObject {};
    file.SetMap(new Unstorable);
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(SawBox(IDS_CATFILE_CANNOT_SAVE));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.GetOpenMode(), CATFILE_MODE_EDIT);
    // 15972 is also the version a successful save leaves in the header, so the failed one must not
    // have disturbed it.
    EXPECT_EQ(file.GetVersion(), 15972);
}

// A catalog opened for shared read refuses to save with a plain FALSE. Unlike the failures above,
// which show the cannot-save message, this refusal must raise no box.
TEST_F(CatFileTest, RefusedSavesWriteNothing) {
    const std::string path = PathOf("refused.cat");
    MakeCatalog(path);
    const std::vector<char> before = FileBytes(path);
    {
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        ASSERT_NE(file.GetRoot<CObject>(), nullptr);
        EXPECT_FALSE(file.Save());
    }
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(CatFileTest, ANewerFileIsOverwrittenOnlyAfterTheWarning) {
    const std::string path = PathOf("newer.cat");
    MakeCatalog(path);
    StampVersion(path, 15980, "7.1.2.3");
    const std::vector<char> before = FileBytes(path);
    // IDCANCEL has to come first. It leaves the file at 15980, so the second pass meets the
    // warning again; IDOK rewrites it as 15972, after which there would be no newer file to warn
    // about.
    for (int answer : {IDCANCEL, IDOK}) {
        m_presenter.Clear();
        m_presenter.Answer(answer);
        CatFile file;
        // Without the header check the newer file opens (as the application
        // does for the upgrade question).
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, FALSE), CATFILE_OPEN_OK);
        // Open was told not to check the header, so header and contents are read explicitly before
        // there is anything to save.
        ASSERT_TRUE(file.ReadHeader());
        ASSERT_TRUE(file.ReadContents());
        const BOOL bSaved = file.Save();
        const auto boxes = m_presenter.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(path), std::string::npos);
        EXPECT_NE(boxes[0].text.find("7.1.2.3"), std::string::npos);
        // The mask drops the icon and default button bits, so only the set of buttons is compared.
        EXPECT_EQ(boxes[0].style & MB_TYPEMASK, MB_OKCANCEL);
        file.Close();
        if (answer == IDCANCEL) {
            EXPECT_FALSE(bSaved);
            EXPECT_EQ(FileBytes(path), before);
        } else {
            EXPECT_TRUE(bSaved);
            CatFileHeader header;
            ASSERT_TRUE(CatFile::ReadHeaderFromFile(path.c_str(), header));
            EXPECT_EQ(header.GetVersion(), 15972);
        }
    }
}

// There is no Save call: the description must reach the disk through SetDescription and Close
// alone. A text of 150 characters comes back as its first 99.
TEST_F(CatFileTest, DescriptionChangesRewriteTheHeader) {
    const std::string path = PathOf("description.cat");
    MakeCatalog(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    file.SetDescription(std::string(150, 'q').c_str());
    file.Close();
    CString description;
    ASSERT_TRUE(CatFile::ReadDescriptionFromFile(path.c_str(), description));
    EXPECT_EQ(description, CString(std::string(99, 'q')));
}

TEST_F(CatFileTest, UpgradeCheck) {
    const std::string path = PathOf("upgrade.cat");
    MakeCatalog(path);
    StampVersion(path, 15900, "5.9.0.0");
    CatFile current;
    ASSERT_EQ(current.Open(PathOf("upgrade.cat").c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    // Only the header in memory is raised to 15972; the file keeps 15900 for the second half of
    // the test.
    current.GetHeader().SetVersion(15972);
    // 7 is neither TRUE nor FALSE, so finding it unchanged proves that CheckUpgrade did not write
    // to its output for a current catalog.
    BOOL bUpgrade = 7;
    EXPECT_EQ(current.CheckUpgrade(bUpgrade, TRUE), 0);
    EXPECT_EQ(bUpgrade, 7);
    current.Close();

    CatFile older;
    ASSERT_EQ(older.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    bUpgrade = FALSE;
    // The stored 15900 is older and nothing permits the upgrade yet, so the result is 1 and the
    // flag stays FALSE, even with the caller's consent.
    EXPECT_EQ(older.CheckUpgrade(bUpgrade, TRUE), 1);
    EXPECT_FALSE(bUpgrade);
    // The administration's say (master catalog, creator logged on) needs the
    // caller's consent.
    CatFileModelHooks hooks;
    hooks.pfnAdminAllowsUpgrade = [](CatFile&, CObject&) -> BOOL { return TRUE; };
    CatFileModelHooksScope scope(hooks);
    // The hook takes the administration object by reference, so that part is loaded before the
    // check is repeated.
    ASSERT_NE(older.GetCatalogAdmin<CObject>(), nullptr);
    EXPECT_EQ(older.CheckUpgrade(bUpgrade, FALSE), 1);
    EXPECT_EQ(older.CheckUpgrade(bUpgrade, TRUE), 0);
    EXPECT_TRUE(bUpgrade);
    // The automatic-upgrade preference alone is enough.
    CatFileModelHooksScope none(CatFileModelHooks{});
    const CString ini = PrefGetIniFileForSection(IDS_SECTION_OPTIONS);
    ASSERT_TRUE(ZelProfileWrite(ini.GetString(), ZelGetString(IDS_SECTION_OPTIONS),
                                ZelGetString(IDS_KEY_AUTO_UPGRADE), std::string("1")));
    bUpgrade = FALSE;
    EXPECT_EQ(older.CheckUpgrade(bUpgrade, FALSE), 0);
    EXPECT_TRUE(bUpgrade);
}

}  // namespace
