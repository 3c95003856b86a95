/*
 * Turns a file item into a storage and back. BuildOleFileItemStorage writes a description stream
 * through Writer, adds the file's own bytes for an embedded item and ends with a picture stream;
 * ReadOleFileItem finds the description by name and takes it apart through Reader. Both must keep
 * the same field order: magic, kind, type, name, link path, modification time, size. The reader
 * fills a local item and hands it over after the last check, so a refused storage leaves the
 * caller's item untouched.
 */
#include "OleFileItem.h"

#include <glib.h>

#include <cstring>

// The stored form of the items this program makes of files (see
// OleFileItem.h): the description's reader, which refuses what it does not
// take whole, and the writer of a new item's storage. Kept apart from the
// desktop's side (types, thumbnails, opening) so that the reader is fuzzed
// alone.

namespace {

constexpr char kDescriptionStream[] = "ZelFileItem";
constexpr char kDataStream[] = "ZelFileData";
constexpr char kPresentationStream[] = "\002OlePres000";
constexpr BYTE kMagic[4] = {'Z', 'F', 'I', '1'};
constexpr DWORD kFormatDib = 8;

// {5A454C46-4F4C-4549-8001-46494C454954}: this program's file items.
constexpr CLSID kOleFileItemClass = {0x5A454C46, 0x4F4C, 0x4549, {0x80, 0x01, 0x46, 0x49, 0x4C, 0x45, 0x49, 0x54}};

// Appends fields without padding, lowest byte first whatever the machine's byte order, so
// 0x12345678 is stored as 78 56 34 12.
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

// Each read checks what is left before it touches a byte and returns false when that falls short.
// Since m_pos never passes the end, the size minus m_pos cannot wrap.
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
    // The length comes from the stream, so it is held against the field's limit and the bytes left
    // before anything is copied. When the text itself is refused, s has already been overwritten.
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
    // "image/svg+xml" passes; "text/", "/plain" and "a/b/c" fail, and so does "text/plain;
    // charset=utf-8", since neither the semicolon nor the blank is in the set.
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

}  // namespace

bool IsOleFileContentType(const std::string& type) { return IsContentType(type); }

// A storage without the description stream is not a file item at all; one that has the stream but
// breaks a rule is damaged.
OleFileItemRead ReadOleFileItem(const StorageSnapshot& storage, OleFileItem& rItem) {
    const std::vector<BYTE>* pDescription = storage.FindStream(kDescriptionStream);
    if (pDescription == nullptr) return OleFileItemRead::notFileItem;
    Reader in(*pDescription);
    OleFileItem item;
    DWORD dwKind = 0;
    uint64_t modified = 0;
    // The order of the reads is the stored format, and the first failure stops the chain. With
    // "text/plain", "a.txt" and no link path the description is 4 + 4 + 14 + 9 + 4 + 8 + 8 = 51
    // bytes; a single byte more fails at AtEnd.
    if (!in.Magic() || !in.U32(dwKind) || !in.Text(item.contentType, kOleFileItemMostTypeBytes) ||
        !in.Text(item.fileName, kOleFileItemMostNameBytes) || !in.Text(item.linkPath, kOleFileItemMostNameBytes) ||
        !in.U64(modified) || !in.U64(item.size) || !in.AtEnd())
        return OleFileItemRead::damaged;
    item.modifiedNs = int64_t(modified);
    if (!IsContentType(item.contentType) || !IsBareFileName(item.fileName)) return OleFileItemRead::damaged;
    if (dwKind == DWORD(OleFileItem::Kind::embedded)) {
        item.kind = OleFileItem::Kind::embedded;
        const std::vector<BYTE>* pData = storage.FindStream(kDataStream);
        // An embedded item must have no link path, and its data stream must be exactly as long as
        // the description says.
        if (!item.linkPath.empty() || pData == nullptr || pData->size() != item.size) return OleFileItemRead::damaged;
        item.bytes = *pData;
    } else if (dwKind == DWORD(OleFileItem::Kind::linked)) {
        item.kind = OleFileItem::Kind::linked;
        // A linked item needs no data stream, but its path must be absolute.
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
    // Dropped for an embedded item, because the reader refuses one with a link path.
    w.Text(item.kind == OleFileItem::Kind::linked ? item.linkPath : std::string());
    w.U64(uint64_t(item.modifiedNs));
    // For an embedded item this is the count of the bytes really stored, not item.size, so that
    // the reader's comparison with the data stream holds.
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

