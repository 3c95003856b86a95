/*
 * Lists the elements of a compound file and makes damaged copies of one, on two levels. Element
 * damage goes through IStorage: the helpers reach the parent storage by WithParent, which commits
 * a substorage, while the root's commit is left to WriteDamagedCopy. Byte damage works on the
 * whole file held in a string, where DirectoryEntryOf finds the directory entry whose size field
 * is read or changed. WriteDamagedCopy copies the file first and then runs one of the two
 * callbacks on the copy.
 */
#include "DamagedCompoundFile.h"

#include "Storage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace zeltest {

namespace {

// Goes depth first and adds a storage before it opens it, so a storage that cannot be opened is
// still listed, just without children.
void Collect(IStorage& storage, const std::string& prefix, std::vector<CompoundElement>& out) {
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
        // The extra reference lets WithParent release whatever it gets; without it that release
        // would use up the root reference its caller holds.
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
    // Committing a substorage only hands its changes up to the root. The root itself is not
    // committed here, so its owner can still drop everything.
    if (bOk && pParent != &root) bOk = SUCCEEDED(pParent->Commit(STGC_DEFAULT));
    pParent->Release();
    return bOk;
}

}  // namespace

std::vector<CompoundElement> ListCompoundElements(const std::string& path) {
    std::vector<CompoundElement> elements;
    IStorage* pRoot = nullptr;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &pRoot)))
        return elements;
    Collect(*pRoot, "", elements);
    pRoot->Release();
    return elements;
}

bool RewriteCompoundStream(IStorage& root, const std::string& path, const std::function<void(std::string&)>& change) {
    return WithParent(root, path, [&](IStorage& parent, const std::string& name) {
        IStream* pStream = nullptr;
        if (FAILED(parent.OpenStream(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
            return false;
        std::string bytes;
        char buf[4096];
        ULONG nRead = 0;
        while (SUCCEEDED(pStream->Read(buf, sizeof buf, &nRead)) && nRead > 0) bytes.append(buf, nRead);
        change(bytes);
        LARGE_INTEGER zero{};
        ULARGE_INTEGER size{};
        size.QuadPart = bytes.size();
        // Reading left the position at the old end, and SetSize does not move it. Without the seek
        // the new bytes would land behind the old length. When change empties the text, the stream
        // is cut to zero and nothing is written.
        bool bOk = SUCCEEDED(pStream->SetSize(size)) && SUCCEEDED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr));
        ULONG nWritten = 0;
        if (bOk && !bytes.empty())
            bOk = SUCCEEDED(pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &nWritten));
        pStream->Release();
        return bOk;
    });
}

bool RemoveCompoundElement(IStorage& root, const std::string& path) {
    return WithParent(root, path, [](IStorage& parent, const std::string& name) {
        return SUCCEEDED(parent.DestroyElement(name.c_str()));
    });
}

bool ReplaceByStorage(IStorage& root, const std::string& path) {
    return WithParent(root, path, [](IStorage& parent, const std::string& name) {
        // Stopping here means a new storage is made only where an old element was really removed.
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

void FlipBytes(std::string& bytes, unsigned seed) {
    if (bytes.empty()) return;
    std::mt19937 random(seed);
    // Gives 1 to 8 flips. The XOR value lies in 1 to 255 and is never zero, so each flip alters
    // the byte it hits, though two flips may hit the same one. The standard fixes the output of
    // mt19937, so a seed repeats its damage anywhere.
    const int nFlips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < nFlips; ++i) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
}

namespace {

// Values from here up name no sector, which is why the loops below compare with >= and < rather
// than for equality.
constexpr unsigned long kEndOfChain = 0xFFFFFFFEu;
constexpr size_t kEntryBytes = 128;

// Reads four bytes, lowest first: 04 03 02 01 gives 0x01020304. A read that would pass the end
// answers kEndOfChain, so a truncated file ends a chain instead of reading outside the string.
unsigned long U32(const std::string& b, size_t at) {
    if (at + 4 > b.size()) return kEndOfChain;
    return static_cast<unsigned long>(static_cast<unsigned char>(b[at])) |
           static_cast<unsigned long>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<unsigned long>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<unsigned long>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Where the directory entry of the named stream starts in the bytes; 0 when
// there is none. Reads the header's first 109 sector-table sectors, which
// hold every sector of a small file.
size_t DirectoryEntryOf(const std::string& b, const std::string& name) {
    if (b.size() < 512) return 0;
    const unsigned nShift = static_cast<unsigned char>(b[30]) | static_cast<unsigned char>(b[31]) << 8;
    // The shift is bounded before it is used: 7 makes sectors of 128 bytes, just enough for one
    // directory entry, and 16 makes 65536.
    if (nShift < 7 || nShift > 16) return 0;
    const size_t nSector = size_t(1) << nShift;
    std::vector<unsigned long> fat;
    for (size_t i = 0; i < 109; ++i) {
        const unsigned long nFatSector = U32(b, 76 + 4 * i);
        if (nFatSector >= kEndOfChain) continue;
        // The header takes the place of one sector, hence the + 1: with a shift of 9, sector 3
        // starts at byte 2048. Each table sector adds nSector / 4 entries, even when it lies past
        // the end of the file, so that later entries keep their index.
        for (size_t j = 0; j < nSector / 4; ++j) fat.push_back(U32(b, (nFatSector + 1) * nSector + 4 * j));
    }
    size_t nSteps = 0;
    // Follows the directory's chain through the table. A damaged table may link a sector back to
    // an earlier one; the step count ends such a loop.
    for (unsigned long s = U32(b, 48); s < kEndOfChain && s < fat.size() && ++nSteps < 10000; s = fat[s]) {
        for (size_t at = (s + 1) * nSector; at + kEntryBytes <= (s + 2) * nSector && at + kEntryBytes <= b.size();
             at += kEntryBytes) {
            const size_t nNameBytes = static_cast<unsigned char>(b[at + 64]) | static_cast<unsigned char>(b[at + 65]) << 8;
            // The stored length counts two bytes per character and the terminator, so "Contents"
            // needs 2 * (8 + 1) = 18. The limit of 64 keeps the comparison inside the name field.
            if (b[at + 66] != 2 || nNameBytes != 2 * (name.size() + 1) || nNameBytes > 64) continue;  // a stream
            bool bSame = true;
            for (size_t c = 0; c < name.size() && bSame; ++c) bSame = b[at + 2 * c] == name[c] && b[at + 2 * c + 1] == 0;
            // Storages are not looked at: if two of them hold a stream of this name, the first
            // entry in the chain wins.
            if (bSame) return at;
        }
    }
    return 0;
}

}  // namespace

bool SetDirectoryStreamSize(std::string& bytes, const std::string& name, unsigned long size) {
    const size_t at = DirectoryEntryOf(bytes, name);
    if (at == 0) return false;
    // Stores the low 32 bits in the order U32 reads them: 0x1234 becomes 34 12 00 00.
    for (int i = 0; i < 4; ++i) bytes[at + 120 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    return true;
}

bool GetDirectoryStreamSize(const std::string& bytes, const std::string& name, unsigned long& size) {
    const size_t at = DirectoryEntryOf(bytes, name);
    if (at == 0) return false;
    size = U32(bytes, at + 120);
    return true;
}

// When both callbacks are set, elements wins and bytes is not run. After a failure the copy stays
// at to, so the result must be checked before the file is used.
bool WriteDamagedCopy(const std::string& from, const CompoundFileDamage& damage, const std::string& to) {
    std::error_code ec;
    if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec)) return false;
    if (!damage.elements) {
        std::string bytes;
        {
            // The inner block closes the reader before the same file is truncated for writing.
            std::ifstream in(to, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (bytes.empty() || !damage.bytes) return false;
        damage.bytes(bytes);
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing here brings a late write error into the result; the destructor would drop it
        // silently.
        return static_cast<bool>(out.flush());
    }
    IStorage* pRoot = nullptr;
    // In transacted mode nothing the callback does reaches the file before the root's Commit, so a
    // failed damage leaves a plain copy.
    if (FAILED(StgOpenStorage(to.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, nullptr, 0,
                              &pRoot)))
        return false;
    bool bOk = damage.elements(*pRoot);
    if (bOk) bOk = SUCCEEDED(pRoot->Commit(STGC_DEFAULT));
    pRoot->Release();
    return bOk;
}

}  // namespace zeltest
