#include "DamagedCatalogs.h"

#include "Storage.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "catalog/catfile/CatFileHeader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace {

// An element of the catalog by its path ("Contents/MetaDataRoot").
struct Element {
    std::string path;
    bool isStorage = false;
};

std::string Name(UINT nId) { return ZelGetString(nId); }

void Collect(IStorage& storage, const std::string& prefix, std::vector<Element>& out) {
    IEnumSTATSTG* pEnum = nullptr;
    if (FAILED(storage.EnumElements(0, nullptr, 0, &pEnum)) || pEnum == nullptr) return;
    STATSTG stat{};
    ULONG nFetched = 0;
    while (pEnum->Next(1, &stat, &nFetched) == S_OK && nFetched == 1) {
        const std::string name = stat.pwcsName != nullptr ? stat.pwcsName : "";
        CoTaskMemFree(stat.pwcsName);
        const bool isStorage = stat.type == STGTY_STORAGE;
        out.push_back({prefix + name, isStorage});
        if (isStorage) {
            IStorage* pSub = nullptr;
            if (SUCCEEDED(storage.OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                              &pSub)) &&
                pSub != nullptr) {
                Collect(*pSub, prefix + name + "/", out);
                pSub->Release();
            }
        }
    }
    pEnum->Release();
}

// The storage that holds the element at path and its name there. The parent
// is released by the caller (when it is not the root).
IStorage* ParentOf(IStorage& root, const std::string& path, std::string& name) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) {
        name = path;
        root.AddRef();
        return &root;
    }
    name = path.substr(slash + 1);
    IStorage* pSub = nullptr;
    if (FAILED(root.OpenStorage(path.substr(0, slash).c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                nullptr, 0, &pSub)))
        return nullptr;
    return pSub;
}

// Runs fn over the parent storage of path, committing it when fn succeeds.
bool WithParent(IStorage& root, const std::string& path, const std::function<bool(IStorage&, const std::string&)>& fn) {
    std::string name;
    IStorage* pParent = ParentOf(root, path, name);
    if (pParent == nullptr) return false;
    bool bOk = fn(*pParent, name);
    if (bOk && pParent != &root) bOk = SUCCEEDED(pParent->Commit(STGC_DEFAULT));
    pParent->Release();
    return bOk;
}

// Rewrites the bytes of a stream through fn.
bool RewriteStream(IStorage& root, const std::string& path, const std::function<void(std::string&)>& fn) {
    return WithParent(root, path, [&](IStorage& parent, const std::string& name) {
        IStream* pStream = nullptr;
        if (FAILED(parent.OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
            return false;
        std::string bytes;
        char buf[4096];
        ULONG nRead = 0;
        while (SUCCEEDED(pStream->Read(buf, sizeof buf, &nRead)) && nRead > 0) bytes.append(buf, nRead);
        fn(bytes);
        LARGE_INTEGER zero{};
        ULARGE_INTEGER size{};
        size.QuadPart = bytes.size();
        bool bOk = SUCCEEDED(pStream->SetSize(size)) && SUCCEEDED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr));
        ULONG nWritten = 0;
        if (bOk && !bytes.empty())
            bOk = SUCCEEDED(pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &nWritten));
        pStream->Release();
        return bOk;
    });
}

bool Remove(IStorage& root, const std::string& path) {
    return WithParent(root, path, [](IStorage& parent, const std::string& name) {
        return SUCCEEDED(parent.DestroyElement(name.c_str()));
    });
}

bool ReplaceByStorage(IStorage& root, const std::string& path) {
    return WithParent(root, path, [](IStorage& parent, const std::string& name) {
        if (FAILED(parent.DestroyElement(name.c_str()))) return false;
        IStorage* pNew = nullptr;
        if (FAILED(parent.CreateStorage(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                        &pNew)))
            return false;
        pNew->Release();
        return true;
    });
}

bool ReplaceByStream(IStorage& root, const std::string& path) {
    return WithParent(root, path, [](IStorage& parent, const std::string& name) {
        if (FAILED(parent.DestroyElement(name.c_str()))) return false;
        IStream* pNew = nullptr;
        if (FAILED(parent.CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                       &pNew)))
            return false;
        const char bytes[16] = {};
        ULONG n = 0;
        const bool bOk = SUCCEEDED(pNew->Write(bytes, sizeof bytes, &n));
        pNew->Release();
        return bOk;
    });
}

bool SetHeaderVersion(IStorage& root, WORD wVersion) {
    const std::string path = Name(IDS_CATFILE_HEADER_STREAM);
    return WithParent(root, path, [&](IStorage& parent, const std::string& name) {
        IStream* pStream = nullptr;
        if (FAILED(parent.OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
            return false;
        bool bOk = false;
        try {
            CatFileHeader header;
            if (header.Read(pStream)) {
                header.SetVersion(wVersion);
                LARGE_INTEGER zero{};
                pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
                header.Write(pStream);
                bOk = true;
            }
        } catch (...) {
            bOk = false;
        }
        pStream->Release();
        return bOk;
    });
}

// One to eight bytes changed at places the seed picks.
void FlipBytes(std::string& b, unsigned seed) {
    if (b.empty()) return;
    std::mt19937 random(seed);
    const int nFlips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < nFlips; ++i) b[random() % b.size()] ^= static_cast<char>(1 + random() % 255);
}

}  // namespace

std::vector<DamagedCatalog> MakeDamagedCatalogs(const std::string& path) {
    std::vector<Element> elements;
    IStorage* pRoot = nullptr;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pRoot)))
        return {};
    Collect(*pRoot, "", elements);
    pRoot->Release();

    const std::string contents = Name(IDS_CATFILE_CONTENTS_STORAGE);
    // The parts a catalog cannot be read without.
    const std::set<std::string> required = {
        Name(IDS_CATFILE_HEADER_STREAM), contents,
        contents + "/" + Name(IDS_CATFILE_ROOT_STREAM), contents + "/" + Name(IDS_CATFILE_MAP_STREAM),
        contents + "/" + Name(IDS_CATFILE_CATLIST_STREAM), contents + "/" + Name(IDS_CATFILE_ADMIN_STREAM),
        contents + "/" + Name(IDS_CATFILE_VALUEDEPS_STREAM), contents + "/" + Name(IDS_CATFILE_IDSMAP_STREAM)};

    // Maps in their own form: all zeroes read as an empty map.
    const std::set<std::string> ownForm = {contents + "/" + Name(IDS_CATFILE_VALUEDEPS_STREAM),
                                           contents + "/" + Name(IDS_CATFILE_IDSMAP_STREAM)};

    std::vector<DamagedCatalog> cases;
    for (const Element& e : elements) {
        const std::string p = e.path;
        const bool bRequired = required.count(p) != 0;
        const bool bZeroesFail = bRequired && ownForm.count(p) == 0;
        if (e.isStorage) {
            cases.push_back({p + " removed", [p](IStorage& r) { return Remove(r, p); }, bRequired});
            cases.push_back({p + " replaced by a stream", [p](IStorage& r) { return ReplaceByStream(r, p); },
                             bRequired});
            continue;
        }
        cases.push_back({p + " zeroed",
                         [p](IStorage& r) { return RewriteStream(r, p, [](std::string& b) { b.assign(b.size(), '\0'); }); },
                         bZeroesFail});
        cases.push_back({p + " cut to half",
                         [p](IStorage& r) { return RewriteStream(r, p, [](std::string& b) { b.resize(b.size() / 2); }); },
                         bRequired});
        cases.push_back({p + " emptied", [p](IStorage& r) { return RewriteStream(r, p, [](std::string& b) { b.clear(); }); },
                         bRequired});
        cases.push_back({p + " removed", [p](IStorage& r) { return Remove(r, p); }, bRequired});
        cases.push_back({p + " replaced by a storage", [p](IStorage& r) { return ReplaceByStorage(r, p); }, bRequired});
        for (unsigned seed : {1u, 2u, 3u}) {
            cases.push_back({p + " flipped (seed " + std::to_string(seed) + ")",
                             [p, seed](IStorage& r) {
                                 return RewriteStream(r, p, [seed](std::string& b) { FlipBytes(b, seed); });
                             },
                             false});
        }
    }
    // Versions below the oldest read, the last of the single-stream layout,
    // the first of the storage layout, before the later streams, and newer.
    for (WORD wVersion : {0, 15115, 15359, 15360, 15886, 15935, 15973, 0xFFFF}) {
        const bool bRefused = wVersion < 15116 || wVersion > 15972 || wVersion == 15359;
        cases.push_back({"header version " + std::to_string(wVersion),
                         [wVersion](IStorage& r) { return SetHeaderVersion(r, wVersion); }, bRefused});
    }
    // The file itself: its header, sector tables and directory as well as
    // the streams' sectors.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        cases.push_back(DamagedCatalog::OfBytes("file flipped (seed " + std::to_string(seed) + ")",
                                                [seed](std::string& b) { FlipBytes(b, seed); }));
    }
    return cases;
}

bool WriteDamagedCatalog(const std::string& from, const DamagedCatalog& damage, const std::string& to) {
    std::error_code ec;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec)) return false;
    if (!damage.damage) {
        std::string bytes;
        {
            std::ifstream in(to, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (bytes.empty() || !damage.damageBytes) return false;
        damage.damageBytes(bytes);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << bytes;
        return static_cast<bool>(out.flush());
    }
    IStorage* pRoot = nullptr;
    if (FAILED(StgOpenStorage(to.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, nullptr, 0,
                              &pRoot)))
        return false;
    bool bOk = damage.damage(*pRoot);
    if (bOk) bOk = SUCCEEDED(pRoot->Commit(STGC_DEFAULT));
    pRoot->Release();
    return bOk;
}
