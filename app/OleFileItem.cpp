#include "OleFileItem.h"

#include "ContainerItem.h"
#include "ZelService.h"

#include <gio/gio.h>

#include <fcntl.h>
#include <sys/file.h>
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

// The octal escape ends after three digits, so the name is the byte 2 followed by "OlePres000".
// StorageWithPicture finds the stream by this exact name in the old storage and in the new one.
constexpr char kPresentationStream[] = "\002OlePres000";

// Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005. Loading
// and change detection both use this function, so the recorded and the current time compare
// exactly.
int64_t ModifiedNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// A plain picture when the desktop gives none: a grey square with a dark
// frame, 32 pixels a side, shown 2 cm wide.
DibBlockPtr PlainPicture(SIZE& rHimetric) {
    constexpr int kSide = 32;
    // A 40-byte header, then the pixels. One row is 32 * 3 = 96 bytes, already a multiple of 4 as
    // a DIB requires, so no padding is written; a side of 30 would give 90 bytes and need 2 more
    // per row. The pixels come to 3072 bytes, the whole block to 3112.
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
    // A picture that fails the check counts as none, so callers have one fallback path. rHimetric
    // may already have been set by the maker then and means nothing when null is returned.
    if (pPicture != nullptr && CheckDib(*pPicture) != DibCheck::ok) pPicture.reset();
    return pPicture;
}

}  // namespace

OleItemPicturePtr PictureOfItemStorage(std::shared_ptr<const StorageSnapshot> pStorage) {
    // The picture is copied before the storage is attached to it, so the one ReadOleItemPicture
    // returned is not altered. The storage is read here and moved only afterwards; pStorage must
    // not be null.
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
    // Everything is gathered in a local item and moved to rItem at the very end, so a failure on
    // the way leaves the caller's item as it was.
    OleFileItem item;
    item.kind = bLink ? OleFileItem::Kind::linked : OleFileItem::Kind::embedded;
    item.fileName = absolute.filename().string();
    item.modifiedNs = ModifiedNs(st);
    item.size = uint64_t(st.st_size);
    // The first bytes tell the desktop the type where the name does not.
    std::vector<BYTE> head;
    if (!bLink) {
        // Checked against the size from stat, before any byte is read into memory; a file of
        // exactly nMostBytes is still accepted.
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
        // The size becomes the count of bytes really read, so the description agrees with the data
        // stored beside it even if the file changed after the stat.
        item.size = item.bytes.size();
        head.assign(item.bytes.begin(), item.bytes.begin() + std::min<size_t>(item.bytes.size(), 4096));
    } else {
        // Normalized by its text alone: "/a/b/../c.png" is recorded as "/a/c.png".
        item.linkPath = absolute.lexically_normal().string();
        std::ifstream in(absolute, std::ios::binary);
        head.resize(4096);
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        // A file shorter than 4096 bytes ends the read early; gcount cuts the buffer to what
        // arrived, so the guess never sees the zero filling.
        head.resize(size_t(in.gcount()));
    }
    gboolean bUncertain = FALSE;
    gchar* pType = g_content_type_guess(item.fileName.c_str(), head.data(), head.size(), &bUncertain);
    gchar* pMime = pType != nullptr ? g_content_type_get_mime_type(pType) : nullptr;
    item.contentType = pMime != nullptr ? pMime : "application/octet-stream";
    g_free(pMime);
    g_free(pType);
    // The reader refuses a type text above the limit, so an overlong or malformed type is replaced
    // here by the general one rather than stored.
    if (!IsOleFileContentType(item.contentType) || item.contentType.size() > kOleFileItemMostTypeBytes)
        item.contentType = "application/octet-stream";
    rItem = std::move(item);
    return TRUE;
}

BOOL HasLinkedFileChanged(const OleFileItem& item) {
    if (item.kind != OleFileItem::Kind::linked) return FALSE;
    struct stat st {};
    if (::stat(item.linkPath.c_str(), &st) != 0) return FALSE;
    // Compared for inequality, not for newer: a file replaced by an older one of the same size
    // counts as changed too.
    return ModifiedNs(st) != item.modifiedNs || uint64_t(st.st_size) != item.size;
}

namespace {

constexpr char kCopiesFolder[] = "zelvorant-objects";
// MakeFolder gives finished folders this prefix and RemoveLeftOleFileCopies considers no others,
// which keeps it away from a "making-" folder.
constexpr char kReportFolderPrefix[] = "report-";
constexpr char kLockFile[] = ".lock";

// A folder of this user's own, made private when it is new; FALSE when the
// name is taken by a link, a file or another user's folder.
bool IsOwnFolder(const std::string& path) {
    struct stat st {};
    // lstat looks at the name itself, so a link fails the folder test even when it points to a
    // folder of this user.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

bool WriteNewFile(const fs::path& target, const std::vector<BYTE>& bytes) {
    // O_EXCL makes the call fail when the name exists, so no file is overwritten. An empty item
    // skips the loop and still leaves an empty file, which counts as written.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    bool bWritten = fd >= 0;
    size_t nDone = 0;
    while (bWritten && nDone < bytes.size()) {
        // write may take only part of the bytes; nDone carries on from there. An interrupted call
        // is repeated, and a close that fails also fails the whole write.
        const ssize_t n = ::write(fd, bytes.data() + nDone, bytes.size() - nDone);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) bWritten = false;
        else nDone += size_t(n);
    }
    if (fd >= 0 && ::close(fd) != 0) bWritten = false;
    return bWritten;
}

}  // namespace

std::string OleFileCopiesFolder(const std::string& baseFolder) { return (fs::path(baseFolder) / kCopiesFolder).string(); }

OleFileCopies::OleFileCopies(std::string baseFolder) : m_base(std::move(baseFolder)) {}

OleFileCopies::~OleFileCopies() { RemoveAll(); }

BOOL OleFileCopies::MakeFolder(std::string& rWhy) {
    if (!m_folder.empty()) return TRUE;
    const std::string own = OleFileCopiesFolder(m_base);
    // A folder that already exists is the usual case after the first report; whether it may be
    // used is decided by the ownership check that follows.
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        rWhy = "No folder could be made in " + m_base + " for the object's file: " + std::strerror(errno) + ".";
        return FALSE;
    }
    if (!IsOwnFolder(own)) {
        rWhy = "The folder " + own + " for the objects' files is not this user's own folder.";
        return FALSE;
    }
    // Made under another name and renamed once its lock is held: a start
    // that looks for folders left behind never meets one being made.
    std::string making = (fs::path(own) / "making-XXXXXX").string();
    if (::mkdtemp(making.data()) == nullptr) {
        rWhy = "No folder could be made in " + own + " for the object's file: " + std::strerror(errno) + ".";
        return FALSE;
    }
    const std::string lock = (fs::path(making) / kLockFile).string();
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // "making-" is 7 characters long, so "making-a1B2c3" becomes "report-a1B2c3" and keeps the
    // unique ending mkdtemp chose.
    const std::string folder = (fs::path(own) / kReportFolderPrefix).string() + fs::path(making).filename().string().substr(7);
    // The order matters: the lock must be held before the rename makes the folder visible to the
    // start-up removal. The lock belongs to the open descriptor, not to the path, so it survives
    // the rename.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(making.c_str(), folder.c_str()) != 0) {
        rWhy = "No folder could be made in " + own + " for the object's file: " + std::strerror(errno) + ".";
        if (fd >= 0) ::close(fd);
        std::error_code ignored;
        fs::remove_all(making, ignored);
        return FALSE;
    }
    // The descriptor stays open for as long as the folder is used; closing it, or the end of the
    // process, gives up the lock.
    m_nLock = fd;
    m_folder = folder;
    return TRUE;
}

BOOL OleFileCopies::PathToOpen(const std::shared_ptr<const StorageSnapshot>& pStorage, const OleFileItem& item,
                               std::string& rPath, std::string& rWhy) {
    if (item.kind == OleFileItem::Kind::linked) {
        if (::access(item.linkPath.c_str(), R_OK) != 0) {
            rWhy = "The linked file " + item.linkPath + " cannot be found.";
            return FALSE;
        }
        rPath = item.linkPath;
        return TRUE;
    }
    // The copies of items that are gone go with them; the item's own copy
    // is opened again while it is there.
    std::error_code ec;
    for (auto it = m_copies.begin(); it != m_copies.end();) {
        const std::shared_ptr<const StorageSnapshot> pKnown = it->pStorage.lock();
        // Kept are copies of other living items, and this item's own copy while its file is there.
        // Dropped are copies whose storage has gone, and this item's own if its file was removed,
        // which makes the code below write it anew.
        if (pKnown != nullptr && (pKnown != pStorage || fs::is_regular_file(fs::symlink_status(it->path, ec)))) {
            ++it;
            continue;
        }
        // The parent is the numbered folder made for this one copy, so no other item's file goes
        // with it.
        fs::remove_all(fs::path(it->path).parent_path(), ec);
        it = m_copies.erase(it);
    }
    // No expired entry is left after the sweep, so a null pStorage matches nothing here; such an
    // item is not recorded below either and gets a new copy at each call.
    for (const Copy& copy : m_copies)
        if (copy.pStorage.lock() == pStorage) {
            rPath = copy.path;
            return TRUE;
        }
    if (!MakeFolder(rWhy)) return FALSE;
    // A folder of its own keeps the file's own name (which the handler
    // shows and chooses by) without meeting another file of that name.
    const fs::path holder = fs::path(m_folder) / std::to_string(++m_nNext);
    if (::mkdir(holder.c_str(), 0700) != 0) {
        rWhy = "No folder could be made in " + m_folder + " for the object's file: " + std::strerror(errno) + ".";
        return FALSE;
    }
    const fs::path target = holder / item.fileName;
    if (!WriteNewFile(target, item.bytes)) {
        rWhy = "The object's file " + target.string() + " could not be written.";
        fs::remove_all(holder, ec);
        return FALSE;
    }
    if (pStorage != nullptr) m_copies.push_back({pStorage, target.string()});
    rPath = target.string();
    return TRUE;
}

void OleFileCopies::RemoveAll() {
    m_copies.clear();
    if (m_folder.empty()) return;
    std::error_code ignored;
    // Removed while the lock is still held, so a program starting meanwhile does not take the
    // folder for an abandoned one. Calling this again does nothing, and a later PathToOpen makes a
    // new folder.
    fs::remove_all(m_folder, ignored);
    m_folder.clear();
    if (m_nLock >= 0) ::close(m_nLock);
    m_nLock = -1;
}

void RemoveLeftOleFileCopies(const std::string& baseFolder) {
    const std::string own = OleFileCopiesFolder(baseFolder);
    if (!IsOwnFolder(own)) return;
    std::error_code ec;
    // Collected first and removed after the loop, so the directory does not change under the
    // iterator.
    std::vector<fs::path> left;
    for (fs::directory_iterator it(own, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, std::strlen(kReportFolderPrefix), kReportFolderPrefix) != 0 ||
            !IsOwnFolder(it->path().string()))
            continue;
        const int fd = ::open((it->path() / kLockFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st {};
        // A lock no running report holds: the report's run ended without
        // closing it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            left.push_back(it->path());
        ::close(fd);
    }
    // The test locks are released by now, but a folder found free stays free: MakeFolder locks
    // only a file it has newly created, before the folder gets its "report-" name.
    for (const fs::path& folder : left) fs::remove_all(folder, ec);
}

std::string GetOleFileOpenFolder() {
    const char* pRuntime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or unwritable runtime folder is passed over.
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
    // PlainPicture sets himetric itself, replacing whatever a failed maker left in it.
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
    // Building needs some picture, so the plain one stands in and its stream's bytes are then
    // replaced whole by the old ones. If the old storage has no such stream, the plain picture
    // stays.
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
    // The reason is dropped here: null covers an unchanged file, a missing one and a failed reload
    // alike, and the caller keeps the storage it has.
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
    // Type, name, time and size all come from the file as it is now; only the picture can fall
    // back to the old one.
    return StorageWithPicture(now, now.linkPath, storage, true);
}

std::shared_ptr<StorageSnapshot> RelinkOleFileItem(const StorageSnapshot& storage, const std::string& path,
                                                   std::string& rWhy) {
    OleFileItem item;
    if (!ReadLinkedItem(storage, item, rWhy)) return nullptr;
    // The old item is read only to make sure it is a link; nothing of it is carried over. Without
    // a picture from the maker, the new item gets the plain one, not the old file's.
    return MakeOleFileItemStorage(path, TRUE, rWhy);
}

std::shared_ptr<StorageSnapshot> EmbedLinkedOleFileItem(const StorageSnapshot& storage, std::string& rWhy) {
    OleFileItem item, now;
    // Loaded as an embedded file, so the default size limit of 256 MiB applies and the new item
    // has no link path.
    if (!ReadLinkedItem(storage, item, rWhy) || !LoadFileForOleItem(item.linkPath, FALSE, now, rWhy)) return nullptr;
    // The link frozen: the picture stays as it was shown.
    return StorageWithPicture(now, item.linkPath, storage, false);
}
