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

constexpr char kDescriptionStream[] = "ZelFileItem";
constexpr char kDataStream[] = "ZelFileData";
constexpr char kPresentationStream[] = "\002OlePres000";
constexpr BYTE kMagic[4] = {'Z', 'F', 'I', '1'};
constexpr DWORD kFormatDib = 8;

// {5A454C46-4F4C-4549-8001-46494C454954}: this program's file items.
constexpr CLSID kOleFileItemClass = {0x5A454C46, 0x4F4C, 0x4549, {0x80, 0x01, 0x46, 0x49, 0x4C, 0x45, 0x49, 0x54}};

class Writer {
public:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U32(DWORD v) {
        for (int i = 0; i < 4; ++i) out.push_back(BYTE(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(BYTE(v >> (8 * i)));
    }
    void Text(const std::string& s) {
        U32(DWORD(s.size()));
        Bytes(s.data(), s.size());
    }
    std::vector<BYTE> out;
};

class Reader {
public:
    explicit Reader(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    bool U32(DWORD& v) {
        if (m_bytes.size() - m_pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= DWORD(m_bytes[m_pos + i]) << (8 * i);
        m_pos += 4;
        return true;
    }
    bool U64(uint64_t& v) {
        if (m_bytes.size() - m_pos < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(m_bytes[m_pos + i]) << (8 * i);
        m_pos += 8;
        return true;
    }
    bool Text(std::string& s, size_t nMost) {
        DWORD n = 0;
        if (!U32(n) || n > nMost || m_bytes.size() - m_pos < n) return false;
        s.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n;
        // Texts are whole UTF-8 without NUL characters.
        return s.find('\0') == std::string::npos && g_utf8_validate(s.data(), gssize(s.size()), nullptr);
    }
    bool Magic() {
        if (m_bytes.size() < sizeof kMagic || std::memcmp(m_bytes.data(), kMagic, sizeof kMagic) != 0) return false;
        m_pos = sizeof kMagic;
        return true;
    }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    const std::vector<BYTE>& m_bytes;
    size_t m_pos = 0;
};

// "type/subtype" of the characters a media type name may hold.
bool IsContentType(const std::string& type) {
    const size_t slash = type.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == type.size()) return false;
    for (size_t i = 0; i < type.size(); ++i) {
        const char c = type[i];
        if (i == slash) continue;
        if (!(g_ascii_isalnum(c) || std::strchr("!#$&-^_.+", c) != nullptr)) return false;
    }
    return type.find('/', slash + 1) == std::string::npos;
}

// A bare file name: no folder part, not "." or "..".
bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

int64_t ModifiedNs(const struct stat& st) {
    return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::vector<BYTE> PresentationOf(const DibBlock& picture, SIZE himetric) {
    Writer w;
    w.U32(0xFFFFFFFFu);
    w.U32(kFormatDib);
    w.U32(4);  // no target device
    w.U32(1);  // the content aspect
    w.U32(0xFFFFFFFFu);
    w.U32(2);
    w.U32(0);
    w.U32(DWORD(himetric.cx));
    w.U32(DWORD(himetric.cy));
    w.U32(DWORD(picture.GetSize()));
    w.Bytes(picture.GetData(), picture.GetSize());
    return w.out;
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

OleFileItemRead ReadOleFileItem(const StorageSnapshot& storage, OleFileItem& rItem) {
    const std::vector<BYTE>* pDescription = storage.FindStream(kDescriptionStream);
    if (pDescription == nullptr) return OleFileItemRead::notFileItem;
    Reader in(*pDescription);
    OleFileItem item;
    DWORD dwKind = 0;
    uint64_t modified = 0;
    if (!in.Magic() || !in.U32(dwKind) || !in.Text(item.contentType, kOleFileItemMostTypeBytes) ||
        !in.Text(item.fileName, kOleFileItemMostNameBytes) || !in.Text(item.linkPath, kOleFileItemMostNameBytes) ||
        !in.U64(modified) || !in.U64(item.size) || !in.AtEnd())
        return OleFileItemRead::damaged;
    item.modifiedNs = int64_t(modified);
    if (!IsContentType(item.contentType) || !IsBareFileName(item.fileName)) return OleFileItemRead::damaged;
    if (dwKind == DWORD(OleFileItem::Kind::embedded)) {
        item.kind = OleFileItem::Kind::embedded;
        const std::vector<BYTE>* pData = storage.FindStream(kDataStream);
        if (!item.linkPath.empty() || pData == nullptr || pData->size() != item.size) return OleFileItemRead::damaged;
        item.bytes = *pData;
    } else if (dwKind == DWORD(OleFileItem::Kind::linked)) {
        item.kind = OleFileItem::Kind::linked;
        if (item.linkPath.empty() || item.linkPath.front() != '/') return OleFileItemRead::damaged;
    } else {
        return OleFileItemRead::damaged;
    }
    rItem = std::move(item);
    return OleFileItemRead::ok;
}

std::shared_ptr<StorageSnapshot> BuildOleFileItemStorage(const OleFileItem& item, const DibBlock& picture,
                                                         SIZE himetric) {
    auto pStorage = std::make_shared<StorageSnapshot>();
    pStorage->clsid = kOleFileItemClass;
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.U32(DWORD(item.kind));
    w.Text(item.contentType);
    w.Text(item.fileName);
    w.Text(item.kind == OleFileItem::Kind::linked ? item.linkPath : std::string());
    w.U64(uint64_t(item.modifiedNs));
    w.U64(item.kind == OleFileItem::Kind::embedded ? item.bytes.size() : item.size);
    auto add = [&](const char* lpszName, std::vector<BYTE> bytes) {
        StorageSnapshot::Element element;
        element.name = lpszName;
        element.bytes = std::move(bytes);
        pStorage->elements.push_back(std::move(element));
    };
    add(kDescriptionStream, std::move(w.out));
    if (item.kind == OleFileItem::Kind::embedded) add(kDataStream, item.bytes);
    add(kPresentationStream, PresentationOf(picture, himetric));
    return pStorage;
}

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
    if (!IsContentType(item.contentType) || item.contentType.size() > kOleFileItemMostTypeBytes)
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

std::shared_ptr<StorageSnapshot> RefreshLinkedOleFileItem(const StorageSnapshot& storage) {
    OleFileItem item;
    if (ReadOleFileItem(storage, item) != OleFileItemRead::ok || !HasLinkedFileChanged(item)) return nullptr;
    OleFileItem now;
    std::string why;
    if (!LoadFileForOleItem(item.linkPath, TRUE, now, why)) return nullptr;
    SIZE himetric{0, 0};
    const DibBlockPtr pPicture = PictureOfFile(now.linkPath, now.contentType, himetric);
    if (pPicture != nullptr) return BuildOleFileItemStorage(now, *pPicture, himetric);
    // No new picture (no maker for the type without windows): the item
    // keeps the picture it had and records the file as it is now.
    SIZE plainSize{0, 0};
    auto pStorage = BuildOleFileItemStorage(now, *PlainPicture(plainSize), plainSize);
    const std::vector<BYTE>* pOld = storage.FindStream(kPresentationStream);
    for (StorageSnapshot::Element& element : pStorage->elements)
        if (element.name == kPresentationStream && pOld != nullptr) element.bytes = *pOld;
    return pStorage;
}
