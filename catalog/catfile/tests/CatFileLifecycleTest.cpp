// Creating, opening, loading and closing catalogs; files of older layouts;
// refusals; the running-object table; the file as a foreign reader sees it.
#include "CatFileTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "RunningObjectTable.h"
#include "Storage.h"
#include "ZelTextIds.h"
#include "BuildNumbers.h"

namespace {

// A TestPart's members: the CString form (short) and the number.
std::vector<BYTE> Members(const char* name, DWORD n) { return Cat({Str(name), DWord(n)}); }

// Builds a header as a given version stored it, by cutting the full record after the last field
// that version knew: 126 bytes without reserved bytes, 642 without the lock mark, 643 without the
// namespace. Newer versions keep the whole record.
std::vector<BYTE> HeaderBytes(WORD wVersion, const char* versionText = "5.0.1.1") {
    CatFileHeader h;
    h.Clear();
    h.SetVersionText(versionText);
    h.SetVersion(wVersion);
    h.SetDescription("old catalog");
    h.SetCreateTime(CTime(900000000));
    std::vector<BYTE> b = h.ToBytes(CatFileHeader::GetNameSpaceSeed());
    if (wVersion < ZEL_BUILD_HEADER_RESERVED) b.resize(126);
    else if (wVersion < ZEL_BUILD_HEADER_LOCK_MARK) b.resize(642);
    else if (wVersion < ZEL_BUILD_HEADER_NAMESPACE) b.resize(643);
    return b;
}

// Follows one catalog from disk through opening, loading, reloading and closing. The header is
// read separately beforehand, so the opened catalog has something independent to be compared with.
TEST_F(CatFileTest, ASavedCatalogReopensWithTheSameHeaderAndParts) {
    const std::string path = PathOf("sales.cat");
    MakeCatalog(path);
    CatFileHeader written;
    ASSERT_TRUE(CatFile::ReadHeaderFromFile(path.c_str(), written));

    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(file.GetVersion(), 15972);
    EXPECT_EQ(file.GetNameSpace(), "SALES_NS");
    // The header field holds 11 characters and a terminator, so the application's version text is
    // compared after the same cut.
    EXPECT_STREQ(file.GetHeader().GetVersionText(), GetZelApp()->GetVersionText().Left(11).GetString());
    EXPECT_NE(file.GetCreateTime().GetTime(), 0);
    EXPECT_EQ(file.GetCreateTime(), written.GetCreateTime());
    EXPECT_EQ(file.GetModificationTime(), written.GetModificationTime());

    // Mode 0 loads nothing; mode 1 loads all six; mode 2 reloads them.
    EXPECT_EQ(file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER), nullptr);
    TestRoot* pRoot = file.GetRoot<TestRoot>(CATFILE_LOAD_IF_MISSING);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->m_name, "root");
    // The part notes these values while it is being read. The checks after them show that the
    // loading mark and the current catalog are cleared again once the read is over.
    EXPECT_TRUE(pRoot->m_bSawLoadingMark);
    EXPECT_EQ(pRoot->m_pSawCatalog, &file);
    EXPECT_EQ(pRoot->m_wSawVersion, 15972);
    EXPECT_FALSE(GetZelApp()->IsLoadingCatalog());
    EXPECT_EQ(GetCurrentCatFile(), nullptr);
    // The request for the root has loaded every part, so these calls use the mode that loads
    // nothing. They are dereferenced directly and rely on the objects being there.
    EXPECT_EQ(file.GetMap<TestMap>(CATFILE_LOAD_NEVER)->m_n, 2);
    EXPECT_EQ(file.GetCatList<TestCatList>(CATFILE_LOAD_NEVER)->m_name, "folders");
    EXPECT_EQ(file.GetCatalogAdmin<TestAdmin>(CATFILE_LOAD_NEVER)->m_n, 4);
    EXPECT_EQ(file.GetValueDependencies<TestValueMap>(CATFILE_LOAD_NEVER)->m_values, (std::vector<DWORD>{7, 8}));
    EXPECT_EQ(file.GetIdsMap<TestValueMap>(CATFILE_LOAD_NEVER)->m_values, (std::vector<DWORD>{9}));
    EXPECT_FALSE(file.IsModified());
    // The name is changed on the object itself, past the setters. Reloading discards the change
    // because the parts are read from the file again.
    file.GetCatList<TestCatList>(CATFILE_LOAD_NEVER)->m_name = "edited";
    EXPECT_EQ(file.GetCatList<TestCatList>(CATFILE_LOAD_RELOAD)->m_name, "folders");

    // The open catalog is what the build gates see when nothing is read.
    GetZelApp()->SetOpenCatalog(&file);
    EXPECT_EQ(GetCurrentCatFile(), &file);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // After Close there is no storage to load from, so even the loading mode answers null and
    // shows no message box.
    EXPECT_EQ(file.GetCatList<CObject>(CATFILE_LOAD_IF_MISSING), nullptr);
    EXPECT_EQ(file.GetCatalogAdmin<CObject>(CATFILE_LOAD_IF_MISSING), nullptr);
    // The application holds a plain pointer to a local object, so it is cleared before that object
    // goes out of scope.
    GetZelApp()->SetOpenCatalog(nullptr);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

// A folder tree whose reading asks the catalog for its parts, as model
// objects do while they are read.
class AskingCatList : public TestPart {
    // Gives the class the run-time information by which an archive creates the object from the
    // class name in the stream.
    DECLARE_SERIAL(AskingCatList)
public:
    // Reads the inherited members first, then asks the catalog for other parts in the middle of
    // its own read. The answers are only recorded here, and the test checks them once loading is
    // complete.
    void Serialize(MFCArchive& ar) override {
        TestPart::Serialize(ar);
        if (ar.IsStoring()) return;
        // While parts are being read this returns the catalog that is reading, even though the
        // test has not set an open catalog in the application.
        CatFile* pFile = GetCurrentCatFile();
        // Asking for a reload is the hardest case: obeying it would start a second read inside the
        // first and replace objects still in use.
        m_pSawRoot = pFile->GetPart(CATFILE_PART_ROOT, CATFILE_LOAD_RELOAD);
        m_pSawAdmin = pFile->GetPart(CATFILE_PART_ADMIN, CATFILE_LOAD_IF_MISSING);
        m_bInnerRead = pFile->ReadContents();
    }
    CObject* m_pSawRoot = nullptr;
    CObject* m_pSawAdmin = nullptr;
    // Starts as TRUE so that the expected FALSE proves that the inner ReadContents was called and
    // refused.
    BOOL m_bInnerRead = TRUE;
};
IMPLEMENT_SERIAL(AskingCatList, ZelObject, 1)

TEST_F(CatFileTest, AGetterInsideTheReadAnswersWhatIsLoadedAndReadsNothing) {
    const std::string path = PathOf("asking.cat");
    {
        CatFile file;
        // The two value maps are not set in this catalog, and Save is still expected to succeed.
        ASSERT_TRUE(file.Create(path.c_str()));
        file.SetRoot(MakePart(CATFILE_PART_ROOT, "r", 1));
        file.SetMap(MakePart(CATFILE_PART_MAP, "m", 2));
        auto* pList = new AskingCatList;
        pList->m_name = "c";
        file.SetCatList(pList);
        file.SetCatalogAdmin(MakePart(CATFILE_PART_ADMIN, "a", 4));
        ASSERT_TRUE(file.Save());
    }
    // The folder tree is now expected as AskingCatList. The scope object has to be alive when
    // GetRoot triggers the read further down.
    CatFilePartCodec codec;
    codec.lpszClassName = "AskingCatList";
    CatFilePartCodecScope asking(CATFILE_PART_CATLIST, codec);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    CObject* pRoot = file.GetRoot<CObject>();
    ASSERT_NE(pRoot, nullptr);
    auto* pList = file.GetCatList<AskingCatList>(CATFILE_LOAD_NEVER);
    ASSERT_NE(pList, nullptr);
    // The root read before the folder tree is what the inner getters saw; the
    // administration, read after it, was not there yet and was not read.
    EXPECT_EQ(pList->m_pSawRoot, pRoot);
    // Parts are read in the order root, map, folder tree, administration. At the time of the
    // question the administration was still missing, and the check below shows that the outer read
    // delivered it afterwards.
    EXPECT_EQ(pList->m_pSawAdmin, nullptr);
    EXPECT_FALSE(pList->m_bInnerRead);
    EXPECT_NE(file.GetCatalogAdmin<CObject>(CATFILE_LOAD_NEVER), nullptr);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

// A stream that holds no object where a tree belongs is a damaged catalog:
// the read fails, the catalog closes and the user is told.
TEST_F(CatFileTest, ATreeThatReadsAsNoObjectFailsTheRead) {
    // The root, map and folder tree are valid and only the administration is bad, so the test also
    // shows that parts read successfully before the failure are not handed out.
    const std::string path = PathOf("nulladmin.cat");
    const std::string contents = ZelGetString(IDS_CATFILE_CONTENTS_STORAGE);
    // Writes an object as an archive stores a class for the first time: the new-class tag 0xFFFF,
    // the schema number, the length of the class name, the name, then the members.
    auto tree = [](const char* cls, const char* name, DWORD n) {
        return Cat({Word(0xFFFF), Word(1), Word(static_cast<WORD>(std::strlen(cls))), Text(cls), Str(name), DWord(n)});
    };
    // The administration stream holds the word 0, which is the archive's tag for a null object. It
    // reads without an archive error, so the catalog itself has to reject it. The two value maps
    // hold a count of 0 and are valid.
    WriteCompoundFile(path, HeaderBytes(15972),
                      {{contents + "/" + ZelGetString(IDS_CATFILE_ROOT_STREAM), tree("TestRoot", "r", 1)},
                       {contents + "/" + ZelGetString(IDS_CATFILE_MAP_STREAM), tree("TestMap", "m", 2)},
                       {contents + "/" + ZelGetString(IDS_CATFILE_CATLIST_STREAM), tree("TestCatList", "c", 3)},
                       {contents + "/" + ZelGetString(IDS_CATFILE_ADMIN_STREAM), Word(0)},
                       {contents + "/" + ZelGetString(IDS_CATFILE_VALUEDEPS_STREAM), DWord(0)},
                       {contents + "/" + ZelGetString(IDS_CATFILE_IDSMAP_STREAM), DWord(0)}});
    const std::vector<char> before = FileBytes(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    // The open succeeds because the header is intact. The damage surfaces at the first request for
    // a part, which closes the catalog.
    EXPECT_EQ(file.GetRoot<CObject>(), nullptr);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(SawBox(IDS_CATFILE_CANNOT_READ));
    EXPECT_EQ(FileBytes(path), before);
}

// The open names why it failed; a pipe or a device is refused before it is
// opened (opening a pipe would wait for a writer).
TEST_F(CatFileTest, AFailedOpenNamesItsReason) {
    // No process ever writes to this pipe, so an open that did not check the file type first would
    // hang the test.
    const std::string fifo = PathOf("pipe.cat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = PathOf("text.cat");
    std::FILE* f = std::fopen(text.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a compound file", f);
    std::fclose(f);
    const std::string good = PathOf("good.cat");
    MakeCatalog(good);
    const std::string newer = PathOf("newer.cat");
    // The version is one above the 15972 that this build writes, the smallest step that must be
    // refused.
    WriteCompoundFile(newer, HeaderBytes(15973), {});
    const std::string noHeader = PathOf("noheader.cat");
    // A valid compound file with an unrelated stream and no header stream counts as damaged,
    // unlike the text file, which is not a compound file at all.
    WriteCompoundFile(noHeader, {}, {{"Other", {1, 2, 3}}});
    struct Case {
        std::string path;
        CatFileOpenFailure failure;
    } cases[] = {
        {PathOf("none.cat"), CATFILE_FAILURE_MISSING}, {m_folder, CATFILE_FAILURE_NOT_A_FILE},
        {fifo, CATFILE_FAILURE_NOT_A_FILE},            {"/dev/null", CATFILE_FAILURE_NOT_A_FILE},
        {text, CATFILE_FAILURE_NOT_A_CATALOG},         {newer, CATFILE_FAILURE_VERSION},
        {noHeader, CATFILE_FAILURE_DAMAGED},           {good, CATFILE_FAILURE_NONE},
    };
    for (const Case& c : cases) {
        CatFile file;
        const int rc = file.Open(c.path.c_str(), CATFILE_MODE_SHARED_READ, TRUE);
        // The return code and the failure reason are set separately, so this checks that they
        // agree on whether the open succeeded.
        EXPECT_EQ(rc == CATFILE_OPEN_OK, c.failure == CATFILE_FAILURE_NONE) << c.path;
        EXPECT_EQ(file.GetOpenFailure(), c.failure) << c.path;
        if (c.failure != CATFILE_FAILURE_NONE) {
            // The message must name the path, so that the user can tell which file was meant.
            EXPECT_NE(std::string(file.GetOpenFailureText()).find(c.path), std::string::npos) << c.path;
        }
    }
    if (geteuid() != 0) {  // the superuser reads whatever the rights say
        // With all permissions removed the file still exists and is a regular file, so the reason
        // must be the missing permission and not a missing file.
        ASSERT_EQ(chmod(good.c_str(), 0), 0);
        CatFile file;
        EXPECT_EQ(file.Open(good.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_CANNOT_OPEN);
        EXPECT_EQ(file.GetOpenFailure(), CATFILE_FAILURE_NO_PERMISSION);
        chmod(good.c_str(), 0600);
    }
}

// The catalog takes over the parts handed to its setters. The test keeps a pointer to the root and
// uses it after Save, which is valid only because saving neither replaces nor deletes the parts.
TEST_F(CatFileTest, SavingSetsTheSavingMarkAndKeepsPartsOwned) {
    const std::string path = PathOf("mark.cat");
    CatFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    TestPart* pRoot = MakePart(CATFILE_PART_ROOT, "r", 1);
    file.SetRoot(pRoot);
    file.SetMap(MakePart(CATFILE_PART_MAP, "m", 2));
    file.SetCatList(MakePart(CATFILE_PART_CATLIST, "c", 3));
    file.SetCatalogAdmin(MakePart(CATFILE_PART_ADMIN, "a", 4));
    EXPECT_TRUE(file.IsModified());
    ASSERT_TRUE(file.Save());
    EXPECT_TRUE(pRoot->m_bSawSavingMark);
    // The mark the root saw during its writing must be gone after Save, or later work would be
    // taken for part of a save.
    EXPECT_FALSE(GetZelApp()->IsSavingCatalog());
    EXPECT_FALSE(file.IsModified());
    EXPECT_EQ(file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER), pRoot);
}

// These catalogs keep root, folder tree and administration one after another in a single stream
// and have no map. The two versions differ in the width of the class tag, so reading with the
// wrong width would misplace everything after it.
TEST_F(CatFileTest, OlderSingleStreamCatalogsAreReadAndUpgradedOnSave) {
    // 15117: the framework's 16-bit tags; 15200: the 32-bit tags of those builds.
    const std::vector<BYTE> current = Cat({Word(0xFFFF), Word(1), Word(8), Text("TestRoot"), Members("r17", 1),
                                           Word(0xFFFF), Word(1), Word(11), Text("TestCatList"), Members("c17", 2),
                                           Word(0xFFFF), Word(1), Word(9), Text("TestAdmin"), Members("a17", 3)});
    // The same three objects with the new-class tag as 32 bits; schema and name length stay 16
    // bits wide.
    const std::vector<BYTE> old = Cat({DWord(0xFFFFFFFFu), Word(1), Word(8), Text("TestRoot"), Members("r20", 1),
                                       DWord(0xFFFFFFFFu), Word(1), Word(11), Text("TestCatList"), Members("c20", 2),
                                       DWord(0xFFFFFFFFu), Word(1), Word(9), Text("TestAdmin"), Members("a20", 3)});
    struct Case {
        WORD version;
        const std::vector<BYTE>* stream;
        const char* root;
    } cases[] = {{15117, &current, "r17"}, {15200, &old, "r20"}};
    for (const Case& c : cases) {
        const std::string path = PathOf(("old" + std::to_string(c.version) + ".cat").c_str());
        WriteCompoundFile(path, HeaderBytes(c.version), {{ZelGetString(IDS_CATFILE_SINGLE_STREAM), *c.stream}});
        {
            CatFile file;
            ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK) << c.version;
            EXPECT_FALSE(file.IsLocked());
            // A header that ends before the lock mark and the namespace must read as unlocked and
            // without a namespace.
            EXPECT_EQ(file.GetNameSpace(), "");
            TestRoot* pRoot = file.GetRoot<TestRoot>();
            ASSERT_NE(pRoot, nullptr) << c.version;
            EXPECT_EQ(pRoot->m_name, c.root);
            // The part sees the version of the file being read, not the current one, so model
            // objects can choose their own old layouts by it.
            EXPECT_EQ(pRoot->m_wSawVersion, c.version);
            EXPECT_EQ(file.GetCatalogAdmin<TestAdmin>(CATFILE_LOAD_NEVER)->m_n, 3);
            // The old stream contains no map, so none is made up. The test adds one before saving
            // to show that the upgraded file can hold it.
            EXPECT_EQ(file.GetMap<CObject>(CATFILE_LOAD_NEVER), nullptr);
            file.SetMap(MakePart(CATFILE_PART_MAP, "new map", 5));
            ASSERT_TRUE(file.Save());
        }
        // Saved in the current layout, without the single stream.
        CatFile file;
        // The first catalog has gone out of scope and released the file by now, so this check
        // reads what was really stored.
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        EXPECT_EQ(file.GetVersion(), 15972);
        EXPECT_EQ(file.GetRoot<TestRoot>()->m_name, c.root);
        EXPECT_EQ(file.GetMap<TestMap>(CATFILE_LOAD_NEVER)->m_name, "new map");
        // The pointer stays null because the open is expected to fail. A stream left behind would
        // hold outdated copies of the parts.
        IStream* pStream = nullptr;
        EXPECT_EQ(file.GetStorage()->OpenStream(ZelGetString(IDS_CATFILE_SINGLE_STREAM), nullptr,
                                                STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream),
                  STG_E_FILENOTFOUND);
    }
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

// Which streams are read, and in which layout, depends on the header. The file's version decides
// whether the value dependencies and the ids map are expected, and for 15887 the writer's version
// text also decides how the dependencies are laid out.
TEST_F(CatFileTest, StreamsAreReadAsTheirVersionGatesSay) {
    const std::string contents = ZelGetString(IDS_CATFILE_CONTENTS_STORAGE);
    auto tree = [](const char* cls, const char* name, DWORD n) {
        return Cat({ClassRecord(cls, 1), Members(name, n)});
    };
    // Builds the contents with the two optional streams included only on request, so that a file
    // contains just what its version would have stored.
    auto streams = [&](BOOL bDeps, BOOL bIds, const std::vector<BYTE>& deps) {
        std::vector<std::pair<std::string, std::vector<BYTE>>> s = {
            {contents + "/" + ZelGetString(IDS_CATFILE_ROOT_STREAM), tree("TestRoot", "r", 1)},
            {contents + "/" + ZelGetString(IDS_CATFILE_MAP_STREAM), tree("TestMap", "m", 2)},
            {contents + "/" + ZelGetString(IDS_CATFILE_CATLIST_STREAM), tree("TestCatList", "c", 3)},
            {contents + "/" + ZelGetString(IDS_CATFILE_ADMIN_STREAM), tree("TestAdmin", "a", 4)}};
        if (bDeps) s.push_back({contents + "/" + ZelGetString(IDS_CATFILE_VALUEDEPS_STREAM), deps});
        if (bIds) s.push_back({contents + "/" + ZelGetString(IDS_CATFILE_IDSMAP_STREAM), Cat({DWord(1), DWord(42)})});
        return s;
    };
    const std::vector<BYTE> currentDeps = Cat({DWord(1), DWord(77)});
    // The older layout has an extra value in front of each entry. Here the count 1 is followed by
    // 0xEEEEEEEE and then 77; reading it as the current layout would give 0xEEEEEEEE, so the
    // expected 77 proves that the extra value was skipped.
    const std::vector<BYTE> legacyDeps = Cat({DWord(1), DWord(0xEEEEEEEE), DWord(77)});
    struct Case {
        WORD version;
        const char* writer;
        BOOL bDeps, bIds;
        const std::vector<BYTE>* deps;
        std::vector<DWORD> expectDeps, expectIds;
    } cases[] = {
        {15400, "5.0.1.1", FALSE, FALSE, &currentDeps, {}, {}},
        {15887, "5.0.213.44", TRUE, FALSE, &legacyDeps, {77}, {}},
        {15887, "5.0.213.47", TRUE, FALSE, &currentDeps, {77}, {}},
        {15936, "5.0.300.1", TRUE, TRUE, &currentDeps, {77}, {42}},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The files are numbered because version 15887 occurs twice and would otherwise give the
        // same name.
        const std::string path = PathOf(("gate" + std::to_string(i++) + ".cat").c_str());
        WriteCompoundFile(path, HeaderBytes(c.version, c.writer), streams(c.bDeps, c.bIds, *c.deps));
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        ASSERT_NE(file.GetRoot<CObject>(), nullptr) << c.version << " " << c.writer;
        // For the first case the stream is absent, yet the map object is dereferenced: a catalog
        // without the stream gets an empty map, not a null pointer.
        EXPECT_EQ(file.GetValueDependencies<TestValueMap>(0)->m_values, c.expectDeps) << c.writer;
        EXPECT_EQ(file.GetIdsMap<TestValueMap>(0)->m_values, c.expectIds) << c.writer;
    }
}

// Each refused file is opened for editing with compaction forced, the setting in which a careless
// close would be most likely to rewrite it. The bytes before and after must match exactly.
TEST_F(CatFileTest, BadFilesAreRefusedAndLeftUnchanged) {
    const std::string good = PathOf("good.cat");
    MakeCatalog(good);
    struct Case {
        const char* name;
        std::vector<BYTE> header;  // empty: no header stream written by hand
        int expected;
    };
    const std::string notCompound = PathOf("plain.cat");
    WriteFileBytes(notCompound, std::vector<char>(2000, 'x'));
    const std::string newer = PathOf("newer.cat");
    WriteCompoundFile(newer, HeaderBytes(15980), {});
    const std::string older = PathOf("older.cat");
    // This version lies just below 15117, which another test here opens successfully.
    WriteCompoundFile(older, HeaderBytes(15115), {});
    const std::string damaged = PathOf("damaged.cat");
    std::vector<BYTE> cut = HeaderBytes(15972);
    // Cutting at 400 bytes ends the record inside the reserved bytes, while the version at offset
    // 12 is still readable and current. The refusal must therefore come from the length.
    cut.resize(400);
    WriteCompoundFile(damaged, cut, {});
    const std::string noHeader = PathOf("noheader.cat");
    {
        IStorage* pRoot = nullptr;
        ASSERT_EQ(StgCreateDocfile(noHeader.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pRoot), S_OK);
        // The commit makes this a well-formed compound file with no streams, so it passes as a
        // storage and fails only for its missing header.
        pRoot->Commit(STGC_DEFAULT);
        pRoot->Release();
    }
    const std::pair<std::string, int> refusals[] = {
        {notCompound, CATFILE_OPEN_CANNOT_OPEN}, {PathOf("missing.cat"), CATFILE_OPEN_CANNOT_OPEN},
        {newer, CATFILE_OPEN_BAD_VERSION},       {older, CATFILE_OPEN_BAD_VERSION},
        {damaged, CATFILE_OPEN_BAD_HEADER},      {noHeader, CATFILE_OPEN_BAD_HEADER}};
    for (const auto& [path, expected] : refusals) {
        const std::vector<char> before = FileBytes(path);
        CatFile file;
        file.SetCompactionForced(1);  // even then nothing is rewritten
        EXPECT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), expected) << path;
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(FileBytes(path), before) << path;
    }

    // Contents that cannot be read: message IDS_CATFILE_CANNOT_READ, closed, file unchanged.
    const std::string badContents = PathOf("badcontents.cat");
    // Starts from a valid catalog and damages one stream, so that the header check passes and the
    // error appears only when the contents are read.
    MakeCatalog(badContents);
    {
        IStorage* pRoot = nullptr;
        // The root is opened transacted, so the change below reaches the file only through the
        // final commit on it.
        ASSERT_EQ(StgOpenStorage(badContents.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                 nullptr, 0, &pRoot),
                  S_OK);
        IStorage* pContents = nullptr;
        ASSERT_EQ(pRoot->OpenStorage(ZelGetString(IDS_CATFILE_CONTENTS_STORAGE), nullptr,
                                     STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, &pContents),
                  S_OK);
        IStream* pStream = nullptr;
        // STGM_CREATE replaces the existing folder tree stream, so none of its old bytes remain
        // behind the new ones.
        ASSERT_EQ(pContents->CreateStream(ZelGetString(IDS_CATFILE_CATLIST_STREAM),
                                          STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, &pStream),
                  S_OK);
        // Looks like the start of an object: new-class tag, schema 1 and a name length of 0x40.
        // That promises 64 characters while one follows, so the read runs past the end of the
        // stream.
        const BYTE garbage[] = {0xFF, 0xFF, 0x01, 0x00, 0x40, 0x00, 'Z'};
        pStream->Write(garbage, sizeof garbage, nullptr);
        pStream->Release();
        // The inner storage is committed and released before the root, whose commit then puts the
        // whole change into the file.
        pContents->Commit(STGC_DEFAULT);
        pContents->Release();
        ASSERT_EQ(pRoot->Commit(STGC_DEFAULT), S_OK);
        pRoot->Release();
    }
    // Taken after the damage was done, so the comparison at the end shows what opening and the
    // failed read did to the file.
    const std::vector<char> before = FileBytes(badContents);
    CatFile file;
    file.SetCompactionForced(1);
    ASSERT_EQ(file.Open(badContents.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(file.GetRoot<CObject>(), nullptr);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_TRUE(SawBox(IDS_CATFILE_CANNOT_READ));
    // The failed read leaves no parts behind, neither those read before the error nor those after
    // it.
    EXPECT_EQ(file.GetCatalogAdmin<CObject>(CATFILE_LOAD_NEVER), nullptr);
    EXPECT_EQ(FileBytes(badContents), before);
}

// Two catalogs share one file here: the first holds it for editing, the second has to make do with
// reading.
TEST_F(CatFileTest, OpenModesFallBackAndReopenSwitches) {
    const std::string path = PathOf("modes.cat");
    MakeCatalog(path);
    CatFile editor;
    ASSERT_EQ(editor.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(editor.GetOpenMode(), CATFILE_MODE_EDIT);
    // Asking for the mode already in use succeeds and keeps the catalog open.
    EXPECT_TRUE(editor.Reopen(TRUE));
    // A second editor falls back to shared reading.
    CatFile reader;
    // The fallback still reports OPEN_OK, so a caller that wants to edit must ask IsOpenedReadOnly
    // afterwards. Save then refuses instead of writing.
    ASSERT_EQ(reader.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    EXPECT_TRUE(reader.IsOpenedReadOnly());
    EXPECT_TRUE(reader.IsReadOnly());
    EXPECT_FALSE(reader.Save());
    // Gives up editing without closing the object; the file stays open for reading.
    EXPECT_TRUE(editor.Reopen(FALSE));
    EXPECT_TRUE(editor.IsOpenedReadOnly());

    EXPECT_FALSE(editor.IsOtherCatalog(path.c_str()));
    std::filesystem::copy_file(path, PathOf("copy.cat"));
    // A byte-for-byte copy under another path is not another catalog, so the path alone does not
    // decide. A file that cannot be found counts as another one.
    EXPECT_FALSE(editor.IsOtherCatalog(PathOf("copy.cat").c_str()));
    EXPECT_TRUE(editor.IsOtherCatalog(PathOf("missing.cat").c_str()));
    // A missing file gives a lock mark of 0, the same answer as an unlocked catalog, and no
    // exception.
    EXPECT_EQ(CatFile::ReadLockMark(PathOf("missing.cat").c_str()), 0);
    CString description;
    EXPECT_TRUE(CatFile::ReadDescriptionFromFile(path.c_str(), description));
}

// Registration is switched on by a static setting that is set before the open. The cookie is
// nonzero while the catalog is in the table and 0 once Close has revoked it.
TEST_F(CatFileTest, OpenCatalogsRegisterInTheRunningObjectTable) {
    const std::string path = PathOf("rot.cat");
    MakeCatalog(path);
    CatFile::SetUsesRunningObjectTable(TRUE);
    IRunningObjectTable* pTable = nullptr;
    ASSERT_EQ(GetRunningObjectTable(0, &pTable), S_OK);
    // The name under which other programs find the catalog is derived from its path, so it can be
    // computed before the file is opened.
    const CString name = CatFile::RunningObjectName(path.c_str());
    {
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        EXPECT_NE(file.GetRegistrationCookie(), 0u);
        EXPECT_EQ(pTable->IsRunning(name.GetString()), S_OK);
        file.Close();
        EXPECT_EQ(file.GetRegistrationCookie(), 0u);
        // S_FALSE is a success code, so the result is compared exactly; SUCCEEDED would not tell
        // the two answers apart.
        EXPECT_EQ(pTable->IsRunning(name.GetString()), S_FALSE);
    }
    pTable->Release();
    // The setting is static and would otherwise carry over into tests that run later in the same
    // process.
    CatFile::SetUsesRunningObjectTable(FALSE);
}

// Lists the file with an independent reader, so that an error made alike by this storage's writer
// and reader cannot hide. Where Python or olefile is not installed the test is skipped and does
// not fail.
TEST_F(CatFileTest, AForeignReaderSeesTheLayout) {
    if (!std::filesystem::exists("/usr/bin/python3") ||
        std::system("/usr/bin/python3 -c 'import olefile' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-olefile is not installed";
    const std::string path = PathOf("foreign.cat");
    MakeCatalog(path);
    const std::string out = PathOf("listing.txt");
    const std::string command = std::string("/usr/bin/python3 ") + CATFILE_TEST_DIR + "/list_compound.py '" + path +
                                "' > '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<char> bytes = FileBytes(out);
    const std::string listing(bytes.begin(), bytes.end());
    const std::string contents = ZelGetString(IDS_CATFILE_CONTENTS_STORAGE);
    // The newline in the search text makes the match end with the name, so a longer name with the
    // same beginning does not count.
    EXPECT_NE(listing.find(std::string("stream ") + ZelGetString(IDS_CATFILE_HEADER_STREAM) + "\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("storage " + contents + "\n"), std::string::npos) << listing;
    for (UINT id : {IDS_CATFILE_ROOT_STREAM, IDS_CATFILE_MAP_STREAM, IDS_CATFILE_CATLIST_STREAM,
                    IDS_CATFILE_ADMIN_STREAM, IDS_CATFILE_IDSMAP_STREAM, IDS_CATFILE_VALUEDEPS_STREAM})
        EXPECT_NE(listing.find("stream " + contents + "/" + ZelGetString(id) + "\n"), std::string::npos) << listing;
    // The names of the two property set streams begin with the control character 5, which the
    // listing shows as an escape. The doubled backslash therefore searches for that written form.
    EXPECT_NE(listing.find("stream \\x05SummaryInformation\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("stream \\x05DocumentSummaryInformation\n"), std::string::npos) << listing;
}

}  // namespace

namespace {

// The setters differ in two ways: whether they mark the catalog modified, and whether they delete
// the part they replace. The parts are loaded first so that there is something to replace.
TEST_F(CatFileTest, PartSettersFollowTheirOwnershipRules) {
    const std::string path = PathOf("setters.cat");
    MakeCatalog(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    ASSERT_NE(file.GetRoot<CObject>(), nullptr);
    // A new join map does not mark the catalog modified.
    file.SetMap(MakePart(CATFILE_PART_MAP, "other map", 9));
    EXPECT_FALSE(file.IsModified());
    // The ids map that is replaced stays with whoever set it.
    TestValueMap* pOld = file.GetIdsMap<TestValueMap>(CATFILE_LOAD_NEVER);
    // The new map passes to the catalog and is not deleted here, while the replaced one becomes
    // the test's to delete. Omitting that delete would leak it.
    auto* pNew = new TestValueMap;
    file.SetIdsMap(pNew);
    EXPECT_TRUE(file.IsModified());
    EXPECT_EQ(pOld->m_values, (std::vector<DWORD>{9}));  // still alive
    delete pOld;
    // Setting the part it holds keeps it.
    TestRoot* pRoot = file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER);
    // A setter that deleted the old part without comparing pointers would leave the catalog with a
    // deleted object; reading the name afterwards would reveal that.
    file.SetRoot(pRoot);
    EXPECT_EQ(file.GetRoot<TestRoot>(CATFILE_LOAD_NEVER)->m_name, "root");
}

// The namespace shrinks from the eight characters of SALES_NS to one, so the record goes from 655
// to 648 bytes. Writing over the old stream without setting its size would leave seven stale bytes
// at the end.
TEST_F(CatFileTest, AShorterHeaderLeavesNoTailOfTheLongerOne) {
    const std::string path = PathOf("shrink.cat");
    MakeCatalog(path);
    CatFile file;
    ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    ASSERT_NE(file.GetRoot<CObject>(), nullptr);
    file.SetNameSpace("N");
    ASSERT_TRUE(file.Save());
    IStream* pStream = nullptr;
    ASSERT_EQ(file.GetStorage()->OpenStream(ZelGetString(IDS_CATFILE_HEADER_STREAM), nullptr,
                                            STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream),
              S_OK);
    STATSTG stat{};
    // The size is taken from the stream itself, because reading the header back would not notice
    // surplus bytes after the namespace.
    ASSERT_EQ(pStream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 647u + 1u);
    // The test's own reference to the stream is given back before the catalog closes the storage
    // it belongs to.
    pStream->Release();
    file.Close();
    CatFile again;
    ASSERT_EQ(again.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    EXPECT_EQ(again.GetNameSpace(), "N");
}

// The catalog's lifetime is governed by its reference count here, so it must come from new and is
// not deleted by the test.
TEST_F(CatFileTest, AnAutomationCatalogGoesWithItsLastReference) {
    const std::string path = PathOf("automation.cat");
    MakeCatalog(path);
    CatFile::SetUsesRunningObjectTable(TRUE);
    auto* pFile = new CatFile;
    pFile->SetDeleteOnFinalRelease(TRUE);
    ASSERT_EQ(pFile->Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    IUnknown* pClient = pFile->GetIDispatch();
    // The test takes a reference of its own, in the role of an outside client. It keeps the object
    // alive through Close, when the table's reference goes away.
    pClient->AddRef();
    // Closing revokes the table's reference without deleting the catalog.
    pFile->Close();
    // The object may still be asked after Close because the client's reference is outstanding.
    // After the final Release below, pFile must not be used any more.
    EXPECT_FALSE(pFile->IsOpen());
    CatFile::SetUsesRunningObjectTable(FALSE);
    // The client's release is the last one: the catalog deletes itself
    // (the sanitizer checks that this happens exactly once).
    EXPECT_EQ(pClient->Release(), 0u);
}

}  // namespace
