#include "CatFileTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Storage.h"
#include "ZelTextIds.h"

// The macro registers the class under its name, which lets an archive create the object when
// loading. The names must match the lpszClassName strings in SetUp.
IMPLEMENT_SERIAL(TestRoot, ZelObject, 1)
IMPLEMENT_SERIAL(TestMap, ZelObject, 1)
IMPLEMENT_SERIAL(TestCatList, ZelObject, 1)
IMPLEMENT_SERIAL(TestAdmin, ZelObject, 1)

void TestPart::Serialize(MFCArchive& ar) {
    // Both branches must handle the name and then the number, in that order. The other members are
    // not stored: they record what the application and the current catalog reported during the
    // call, with version 0 when there is no current catalog.
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteDWord(m_n);
        m_bSawSavingMark = GetZelApp()->IsSavingCatalog();
    } else {
        ar.ReadString(m_name);
        ar.ReadDWord(m_n);
        m_bSawLoadingMark = GetZelApp()->IsLoadingCatalog();
        CatFile* pFile = GetCurrentCatFile();
        m_pSawCatalog = pFile;
        m_wSawVersion = pFile != nullptr ? pFile->GetStoredVersion() : 0;
    }
}

// Any part other than root, map and folder list yields a TestAdmin. Value dependencies and the ids
// map are TestValueMap objects and are not made here.
TestPart* MakePart(CatFilePart part, const char* name, LONG n) {
    TestPart* p = nullptr;
    switch (part) {
        case CATFILE_PART_ROOT: p = new TestRoot; break;
        case CATFILE_PART_MAP: p = new TestMap; break;
        case CATFILE_PART_CATLIST: p = new TestCatList; break;
        default: p = new TestAdmin; break;
    }
    p->m_name = name;
    p->m_n = n;
    return p;
}

namespace {

void* CreateValueMap() { return new TestValueMap; }
void DestroyValueMap(void* p) { delete static_cast<TestValueMap*>(p); }

void StoreValueMap(MFCArchive& ar, void* part) {
    auto& map = *static_cast<TestValueMap*>(part);
    // The count goes first because the loader has no other end mark: {7, 8} is written as 2, 7, 8.
    ar.WriteDWord(static_cast<DWORD>(map.m_values.size()));
    for (DWORD v : map.m_values) ar.WriteDWord(v);
}

void LoadValueMap(MFCArchive& ar, void* part) {
    auto& map = *static_cast<TestValueMap*>(part);
    const DWORD n = ar.ReadDWord();
    map.m_values.clear();
    for (DWORD i = 0; i < n; ++i) map.m_values.push_back(ar.ReadDWord());
}

// The legacy form keeps a 4-byte filler before every value.
void LoadValueMapLegacy(MFCArchive& ar, void* part) {
    auto& map = *static_cast<TestValueMap*>(part);
    const DWORD n = ar.ReadDWord();
    map.m_values.clear();
    for (DWORD i = 0; i < n; ++i) {
        // The filler is read and dropped to keep the archive in step: 2, filler, 7, filler, 8
        // loads as {7, 8}.
        ar.ReadDWord();
        map.m_values.push_back(ar.ReadDWord());
    }
}

}  // namespace

std::vector<char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, not an error.
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteCompoundFile(const std::string& path, const std::vector<BYTE>& header,
                       const std::vector<std::pair<std::string, std::vector<BYTE>>>& streams) {
    IStorage* pRoot = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pRoot), S_OK);
    // An ASSERT inside this lambda leaves only the lambda, not the surrounding function. Empty
    // bytes still create the stream, with length zero.
    auto put = [](IStorage* pStorage, const std::string& name, const std::vector<BYTE>& bytes) {
        IStream* pStream = nullptr;
        ASSERT_EQ(pStorage->CreateStream(name.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, &pStream),
                  S_OK);
        ULONG n = 0;
        if (!bytes.empty()) {
            ASSERT_EQ(pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &n), S_OK);
        }
        pStream->Release();
    };
    put(pRoot, ZelGetString(IDS_CATFILE_HEADER_STREAM), header);
    for (const auto& [name, bytes] : streams) {
        // A name such as "A/B" means stream B inside storage A. Only the first slash splits, so
        // one level of nesting is supported.
        const size_t slash = name.find('/');
        if (slash == std::string::npos) {
            put(pRoot, name, bytes);
            continue;
        }
        IStorage* pSub = nullptr;
        const std::string storage = name.substr(0, slash);
        // Opening is tried first so that several streams can share one storage; it is created only
        // when the open fails.
        if (FAILED(pRoot->OpenStorage(storage.c_str(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
                                      &pSub))) {
            ASSERT_EQ(pRoot->CreateStorage(storage.c_str(), STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &pSub), S_OK);
        }
        put(pSub, name.substr(slash + 1), bytes);
        // The sub-storage is committed and released before the root, whose own commit comes last
        // and takes in the nested changes.
        pSub->Commit(STGC_DEFAULT);
        pSub->Release();
    }
    ASSERT_EQ(pRoot->Commit(STGC_DEFAULT), S_OK);
    pRoot->Release();
}

void CatFileTest::SetUp() {
    ASSERT_TRUE(m_temp.Ok());
    m_pScope = new ZelScopedMessagePresenter(&m_presenter);
    CatFilePartCodec codecs[CATFILE_PART_COUNT];
    codecs[CATFILE_PART_ROOT].lpszClassName = "TestRoot";
    codecs[CATFILE_PART_MAP].lpszClassName = "TestMap";
    codecs[CATFILE_PART_CATLIST].lpszClassName = "TestCatList";
    codecs[CATFILE_PART_ADMIN].lpszClassName = "TestAdmin";
    for (CatFilePart part : {CATFILE_PART_VALUEDEPS, CATFILE_PART_IDSMAP}) {
        codecs[part].pfnCreate = CreateValueMap;
        codecs[part].pfnDestroy = DestroyValueMap;
        codecs[part].pfnStore = StoreValueMap;
        codecs[part].pfnLoad = LoadValueMap;
        codecs[part].pfnLoadLegacy = LoadValueMapLegacy;
    }
    // CatFileSetPartCodec hands back the codec it replaces. All of them are kept because the
    // setting outlives a single CatFile and TearDown must restore it for other tests.
    for (int i = 0; i < CATFILE_PART_COUNT; ++i)
        m_previous[i] = CatFileSetPartCodec(static_cast<CatFilePart>(i), codecs[i]);
}

void CatFileTest::TearDown() {
    for (int i = 0; i < CATFILE_PART_COUNT; ++i) CatFileSetPartCodec(static_cast<CatFilePart>(i), m_previous[i]);
    delete m_pScope;
}

// The contents are fixed so that tests can rely on them: numbers 1 to 4 in the four objects, {7,
// 8} as dependencies and {9} as ids. The parts are handed to the file and not deleted here.
void CatFileTest::MakeCatalog(const std::string& path, const char* rootName) {
    CatFile file;
    ASSERT_TRUE(file.Create(path.c_str()));
    file.SetRoot(MakePart(CATFILE_PART_ROOT, rootName, 1));
    file.SetMap(MakePart(CATFILE_PART_MAP, "map", 2));
    file.SetCatList(MakePart(CATFILE_PART_CATLIST, "folders", 3));
    file.SetCatalogAdmin(MakePart(CATFILE_PART_ADMIN, "admin", 4));
    auto* pDeps = new TestValueMap;
    pDeps->m_values = {7, 8};
    file.SetValueDependencies(pDeps);
    auto* pIds = new TestValueMap;
    pIds->m_values = {9};
    file.SetIdsMap(pIds);
    file.SetNameSpace("SALES_NS");
    file.SetLocked(FALSE);
    ASSERT_TRUE(file.Save());
    file.Close();
}

BOOL CatFileTest::SawBox(UINT nStringId) const {
    const std::string text = ZelGetString(nStringId);
    // Box texts have their placeholders filled in, so only the fixed words before the first '%'
    // are compared, at most 20 characters. "Cannot save %s" would be searched as "Cannot save ".
    // Without a '%', find returns npos and the limit of 20 applies. The string therefore needs
    // distinctive words at its start.
    const std::string head = text.substr(0, std::min<size_t>(text.find('%'), 20));
    for (const auto& box : m_presenter.Boxes()) {
        if (box.text.find(head) != std::string::npos) return TRUE;
    }
    return FALSE;
}
