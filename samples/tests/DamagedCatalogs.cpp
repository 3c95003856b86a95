/*
 * Lists ways to damage a catalog, derived from the elements found in a given file, and writes
 * copies with one damage applied. Each case carries a name, an edit and whether opening the result
 * must fail. MakeDamagedCatalogs only prepares the edits; they are handed on later by
 * WriteDamagedCatalog, one case at a time. Most edits work on the opened root storage, while the
 * last group changes the raw bytes of the file.
 */
#include "DamagedCatalogs.h"

#include "Storage.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "catalog/catfile/CatFileHeader.h"
#include "platform/storage/testsupport/DamagedCompoundFile.h"

#include <set>

namespace {

using zeltest::CompoundElement;
using zeltest::FlipBytes;
using zeltest::RemoveCompoundElement;
using zeltest::ReplaceByStorage;
using zeltest::ReplaceByStream;
using zeltest::RewriteCompoundStream;

std::string Name(UINT nId) { return ZelGetString(nId); }

// Reads the header and writes it back with another version, so the other values stay those of the
// sample and the version is what is tested.
bool SetHeaderVersion(IStorage& root, WORD wVersion) {
    const std::string name = Name(IDS_CATFILE_HEADER_STREAM);
    IStream* pStream = nullptr;
    // Streams inside a compound file must be opened with exclusive sharing.
    if (FAILED(root.OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStream))) return false;
    bool bOk = false;
    try {
        CatFileHeader header;
        if (header.Read(pStream)) {
            header.SetVersion(wVersion);
            // Reading moved the stream's position past the header; without the seek the changed
            // header would land behind the old one.
            LARGE_INTEGER zero{};
            pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
            header.Write(pStream);
            bOk = true;
        }
    } catch (...) {
        // A throw counts as a failed edit, and catching it here lets the Release below run on
        // every path.
        bOk = false;
    }
    pStream->Release();
    return bOk;
}

}  // namespace

std::vector<DamagedCatalog> MakeDamagedCatalogs(const std::string& path) {
    const std::vector<CompoundElement> elements = zeltest::ListCompoundElements(path);
    // A file whose elements cannot be listed gives no cases at all, so a caller should check the
    // count.
    if (elements.empty()) return {};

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
    for (const CompoundElement& e : elements) {
        // The edits run after this loop and its elements are gone, so they capture the path by
        // value.
        const std::string p = e.path;
        const bool bRequired = required.count(p) != 0;
        // False does not promise a full read, it only leaves both outcomes open. The ids map is an
        // example: zeroed it may read as empty, but cut to half it must fail.
        const bool bZeroesFail = bRequired && ownForm.count(p) == 0;
        // A storage has no bytes of its own to zero, cut or flip, so it gets two cases where a
        // stream gets eight.
        if (e.isStorage) {
            cases.push_back({p + " removed", [p](IStorage& r) { return RemoveCompoundElement(r, p); }, bRequired});
            cases.push_back({p + " replaced by a stream", [p](IStorage& r) { return ReplaceByStream(r, p); },
                             bRequired});
            continue;
        }
        cases.push_back({p + " zeroed",
                         [p](IStorage& r) { return RewriteCompoundStream(r, p, [](std::string& b) { b.assign(b.size(), '\0'); }); },
                         bZeroesFail});
        cases.push_back({p + " cut to half",
                         [p](IStorage& r) { return RewriteCompoundStream(r, p, [](std::string& b) { b.resize(b.size() / 2); }); },
                         bRequired});
        cases.push_back({p + " emptied", [p](IStorage& r) { return RewriteCompoundStream(r, p, [](std::string& b) { b.clear(); }); },
                         bRequired});
        cases.push_back({p + " removed", [p](IStorage& r) { return RemoveCompoundElement(r, p); }, bRequired});
        cases.push_back({p + " replaced by a storage", [p](IStorage& r) { return ReplaceByStorage(r, p); }, bRequired});
        // Flipped bytes may hit a value that still reads, so even a required stream is not marked
        // as having to fail.
        for (unsigned seed : {1u, 2u, 3u}) {
            cases.push_back({p + " flipped (seed " + std::to_string(seed) + ")",
                             [p, seed](IStorage& r) {
                                 return RewriteCompoundStream(r, p, [seed](std::string& b) { FlipBytes(b, seed); });
                             },
                             false});
        }
    }
    // Versions below the oldest read, the last of the single-stream layout,
    // the first of the storage layout, before the later streams, and newer.
    for (WORD wVersion : {0, 15115, 15359, 15360, 15886, 15935, 15973, 0xFFFF}) {
        // Refused are 0, 15115, 15359, 15973 and 0xFFFF; 15360, 15886 and 15935 may open. 15359
        // lies within the range but belongs to the single-stream layout, while the sample keeps
        // its parts in a storage.
        const bool bRefused = wVersion < 15116 || wVersion > 15972 || wVersion == 15359;
        cases.push_back({"header version " + std::to_string(wVersion),
                         [wVersion](IStorage& r) { return SetHeaderVersion(r, wVersion); }, bRefused});
    }
    // The file itself: its header, sector tables and directory as well as
    // the streams' sectors.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // These edits take the whole file as a string, since flips in the sector tables cannot be
        // made through the storage interface.
        cases.push_back(DamagedCatalog::OfBytes("file flipped (seed " + std::to_string(seed) + ")",
                                                [seed](std::string& b) { FlipBytes(b, seed); }));
    }
    return cases;
}

bool WriteDamagedCatalog(const std::string& from, const DamagedCatalog& damage, const std::string& to) {
    // Both kinds of edit are passed along, so callers need not tell them apart. Whether the open
    // must fail is not passed: the caller checks that on the copy.
    return zeltest::WriteDamagedCopy(from, zeltest::CompoundFileDamage{damage.name, damage.damage, damage.damageBytes}, to);
}
