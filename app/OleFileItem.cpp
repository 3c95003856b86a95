#include "OleFileItem.h"

#include "ContainerItem.h"
#include "ZelService.h"

#include <gio/gio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr char kPresentationStream[] = "\002OlePres000";

int64_t ModifiedNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A plain picture when the desktop gives none: a grey square with a dark
// frame, 32 pixels a side, shown 2 cm wide.
DibBlockPtr PlainPicture(SIZE& rHimetric) {
    constexpr int kSide = 32;
    std::vector<BYTE> dib(40, 0);
    auto put32 = [&](size_t at, DWORD v) {
        for (int i = 0; i < 4; ++i) dib[at + i] = BYTE(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, kSide);
    put32(8, kSide);
    dib[12] = 1;
    dib[14] = 24;
    put32(20, kSide * kSide * 3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool bEdge = x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1;
            const BYTE v = bEdge ? 0x40 : 0xC0;
            dib.insert(dib.end(), {v, v, v});
        }
    rHimetric = SIZE{2000, 2000};
    return std::make_unique<DibBlock>(std::move(dib));
}

// The installed maker's picture; null when it gives none.
DibBlockPtr PictureOfFile(const std::string& path, const std::string& contentType, SIZE& rHimetric) {
    DibBlockPtr pPicture;
    if (OleFilePictureMaker* pMaker = ZelService<OleFilePictureMaker>::Find())
        pPicture = pMaker->MakePicture(path, contentType, rHimetric);
    if (pPicture != nullptr && CheckDib(*pPicture) != DibCheck::ok) pPicture.reset();
    return pPicture;
}

}  // namespace

OleItemPicturePtr PictureOfItemStorage(std::shared_ptr<const StorageSnapshot> pStorage) {
    auto pPicture = std::make_shared<OleItemPicture>(*ReadOleItemPicture(*pStorage));
    pPicture->pItemStorage = std::move(pStorage);
    return pPicture;
}

BOOL LoadFileForOleItem(const std::string& path, BOOL bLink, OleFileItem& rItem, std::string& rWhy,
                        size_t nMostBytes) {
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    struct stat st {};
    if (error || ::stat(absolute.c_str(), &st) != 0) {
        rWhy = "The file " + path + " cannot be read: " + std::strerror(errno) + ".";
        return FALSE;
    }
    if (!S_ISREG(st.st_mode)) {
        rWhy = "The file " + path + " is not a plain file.";
        return FALSE;
    }
    OleFileItem item;
    item.kind = bLink ? OleFileItem::Kind::linked : OleFileItem::Kind::embedded;
    item.fileName = absolute.filename().string();
    item.modifiedNs = ModifiedNs(st);
    item.size = uint64_t(st.st_size);
    // The first bytes tell the desktop the type where the name does not.
    std::vector<BYTE> head;
    if (!bLink) {
        if (item.size > nMostBytes) {
            rWhy = "The file " + path + " is too big to be embedded in a report; link it instead.";
            return FALSE;
        }
        std::ifstream in(absolute, std::ios::binary);
        item.bytes.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.good() && !in.eof()) {
            rWhy = "The file " + path + " cannot be read.";
            return FALSE;
        }
        item.size = item.bytes.size();
        head.assign(item.bytes.begin(), item.bytes.begin() + std::min<size_t>(item.bytes.size(), 4096));
    } else {
        item.linkPath = absolute.lexically_normal().string();
        std::ifstream in(absolute, std::ios::binary);
        head.resize(4096);
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        head.resize(size_t(in.gcount()));
    }
    gboolean bUncertain = FALSE;
    gchar* pType = g_content_type_guess(item.fileName.c_str(), head.data(), head.size(), &bUncertain);
    gchar* pMime = pType != nullptr ? g_content_type_get_mime_type(pType) : nullptr;
    item.contentType = pMime != nullptr ? pMime : "application/octet-stream";
    g_free(pMime);
    g_free(pType);
    if (!IsOleFileContentType(item.contentType) || item.contentType.size() > kOleFileItemMostTypeBytes)
        item.contentType = "application/octet-stream";
    rItem = std::move(item);
    return TRUE;
}

BOOL HasLinkedFileChanged(const OleFileItem& item) {
    if (item.kind != OleFileItem::Kind::linked) return FALSE;
    struct stat st {};
    if (::stat(item.linkPath.c_str(), &st) != 0) return FALSE;
    return ModifiedNs(st) != item.modifiedNs || uint64_t(st.st_size) != item.size;
}

BOOL PrepareOleFileItemForOpening(const OleFileItem& item, const std::string& folder, std::string& rPath,
                                  std::string& rWhy) {
    if (item.kind == OleFileItem::Kind::linked) {
        if (::access(item.linkPath.c_str(), R_OK) != 0) {
            rWhy = "The linked file " + item.linkPath + " cannot be found.";
            return FALSE;
        }
        rPath = item.linkPath;
        return TRUE;
    }
    // A folder of its own keeps the file's own name (which the handler
    // shows and chooses by) without meeting another file of that name.
    std::string pattern = (fs::path(folder) / "zelvorant-object-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        rWhy = "No folder could be made in " + folder + " for the object's file: " + std::strerror(errno) + ".";
        return FALSE;
    }
    const fs::path target = fs::path(pattern) / item.fileName;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool bWritten = fd >= 0;
    size_t nDone = 0;
    while (bWritten && nDone < item.bytes.size()) {
        const ssize_t n = ::write(fd, item.bytes.data() + nDone, item.bytes.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) bWritten = false;
        else nDone += size_t(n);
    }
    if (fd >= 0 && ::close(fd) != 0) bWritten = false;
    if (!bWritten) {
        rWhy = "The object's file " + target.string() + " could not be written.";
        return FALSE;
    }
    rPath = target.string();
    return TRUE;
}

std::string GetOleFileOpenFolder() {
    const char* pRuntime = std::getenv("XDG_RUNTIME_DIR");
    if (pRuntime != nullptr && *pRuntime == '/' && ::access(pRuntime, W_OK) == 0) return pRuntime;
    std::error_code error;
    const fs::path temp = fs::temp_directory_path(error);
    return error ? std::string("/tmp") : temp.string();
}

std::shared_ptr<StorageSnapshot> MakeOleFileItemStorage(const std::string& path, BOOL bLink, std::string& rWhy) {
    OleFileItem item;
    if (!LoadFileForOleItem(path, bLink, item, rWhy)) return nullptr;
    SIZE himetric{0, 0};
    DibBlockPtr pPicture = PictureOfFile(bLink ? item.linkPath : fs::absolute(path).string(), item.contentType, himetric);
    if (pPicture == nullptr) pPicture = PlainPicture(himetric);
    return BuildOleFileItemStorage(item, *pPicture, himetric);
}

namespace {

// The storage of the item now, with the picture of its file; without one
// (no maker for the type without windows), the picture the old storage had.
std::shared_ptr<StorageSnapshot> StorageWithPicture(const OleFileItem& now, const std::string& picturePath,
                                                    const StorageSnapshot& old, bool bNewPicture) {
    SIZE himetric{0, 0};
    const DibBlockPtr pPicture = bNewPicture ? PictureOfFile(picturePath, now.contentType, himetric) : nullptr;
    if (pPicture != nullptr) return BuildOleFileItemStorage(now, *pPicture, himetric);
    SIZE plainSize{0, 0};
    auto pStorage = BuildOleFileItemStorage(now, *PlainPicture(plainSize), plainSize);
    const std::vector<BYTE>* pOld = old.FindStream(kPresentationStream);
    for (StorageSnapshot::Element& element : pStorage->elements)
        if (element.name == kPresentationStream && pOld != nullptr) element.bytes = *pOld;
    return pStorage;
}

// The linked item the storage holds; false and a reason when it holds none.
bool ReadLinkedItem(const StorageSnapshot& storage, OleFileItem& rItem, std::string& rWhy) {
    if (ReadOleFileItem(storage, rItem) == OleFileItemRead::ok && rItem.kind == OleFileItem::Kind::linked) return true;
    rWhy = "The object is not linked to a file.";
    return false;
}

}  // namespace

std::shared_ptr<StorageSnapshot> RefreshLinkedOleFileItem(const StorageSnapshot& storage) {
    OleFileItem item;
    if (ReadOleFileItem(storage, item) != OleFileItemRead::ok || !HasLinkedFileChanged(item)) return nullptr;
    std::string why;
    return UpdateLinkedOleFileItem(storage, why);
}

BOOL IsLinkedOleFileItem(const StorageSnapshot& storage) {
    // An embedded item's data is never read for the question.
    if (storage.FindStream("ZelFileData") != nullptr) return FALSE;
    OleFileItem item;
    return ReadOleFileItem(storage, item) == OleFileItemRead::ok && item.kind == OleFileItem::Kind::linked;
}

std::shared_ptr<StorageSnapshot> UpdateLinkedOleFileItem(const StorageSnapshot& storage, std::string& rWhy) {
    OleFileItem item, now;
    if (!ReadLinkedItem(storage, item, rWhy) || !LoadFileForOleItem(item.linkPath, TRUE, now, rWhy)) return nullptr;
    return StorageWithPicture(now, now.linkPath, storage, true);
}

std::shared_ptr<StorageSnapshot> RelinkOleFileItem(const StorageSnapshot& storage, const std::string& path,
                                                   std::string& rWhy) {
    OleFileItem item;
    if (!ReadLinkedItem(storage, item, rWhy)) return nullptr;
    return MakeOleFileItemStorage(path, TRUE, rWhy);
}

std::shared_ptr<StorageSnapshot> EmbedLinkedOleFileItem(const StorageSnapshot& storage, std::string& rWhy) {
    OleFileItem item, now;
    if (!ReadLinkedItem(storage, item, rWhy) || !LoadFileForOleItem(item.linkPath, FALSE, now, rWhy)) return nullptr;
    // The link frozen: the picture stays as it was shown.
    return StorageWithPicture(now, item.linkPath, storage, false);
}
