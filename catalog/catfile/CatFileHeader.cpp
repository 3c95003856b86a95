/*
 * Turns the catalog header record into little-endian bytes and back, working in memory and
 * touching the stream only at the edges. Write builds the record with ToBytes and passes it on in
 * one call; Read gathers the stream's bytes and gives them to FromBytes, where the stored version
 * decides after which field parsing stops. Both fetch the seed setting at the time of the call, so
 * saving and loading a namespace need the same value there.
 */
#include "CatFileHeader.h"

#include "CatStreamFile.h"
#include "TextUtils.h"
#include "Vexil.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "BuildNumbers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Low byte first by shifting, so the stored order does not depend on the machine: 0x3E42 becomes
// 42 3E.
void PutWord(std::vector<BYTE>& out, WORD w) {
    out.push_back(static_cast<BYTE>(w & 0xFF));
    out.push_back(static_cast<BYTE>(w >> 8));
}

void PutDWord(std::vector<BYTE>& out, DWORD dw) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>((dw >> (8 * i)) & 0xFF));
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit. The caller makes sure that four bytes are there.
DWORD GetDWord(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

// Times are kept as 32-bit seconds, as the file has always held them.
DWORD TimeToStored(CTime t) { return static_cast<DWORD>(static_cast<std::uint64_t>(t.GetTime()) & 0xFFFFFFFFu); }
CTime StoredToTime(DWORD dw) { return CTime(static_cast<time_t>(dw)); }

}  // namespace

void CatFileHeader::Reset() {
    // The whole array is zeroed, not just its first character, because ToBytes stores and
    // operator== compares the full width.
    std::memset(m_szVersionText, 0, sizeof m_szVersionText);
    std::memset(m_szDescription, 0, sizeof m_szDescription);
    m_wVersion = 0;
    m_createTime = CTime();
    m_modificationTime = CTime();
    m_updateTime = CTime();
}

void CatFileHeader::Clear() {
    Reset();
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_bLockMark = 0;
    m_strNameSpace.Empty();
}

void CatFileHeader::SetVersionText(const char* lpszText) { CopyTextToField(m_szVersionText, nVersionTextSize, lpszText); }

void CatFileHeader::SetDescription(const char* lpszText) { CopyTextToField(m_szDescription, nDescriptionSize, lpszText); }

// All fields go out whatever m_wVersion holds, yet FromBytes stops by that number. The version
// must therefore be set first, as CatFile::WriteHeader does; with one below
// ZEL_BUILD_HEADER_RESERVED, a reader would ignore everything after byte 126.
std::vector<BYTE> CatFileHeader::ToBytes(DWORD dwSeed) const {
    std::vector<BYTE> out;
    out.reserve(nNameSpaceLengthOffset + 4 + static_cast<size_t>(m_strNameSpace.GetLength()));
    out.insert(out.end(), m_szVersionText, m_szVersionText + nVersionTextSize);
    PutWord(out, m_wVersion);
    out.insert(out.end(), m_szDescription, m_szDescription + nDescriptionSize);
    PutDWord(out, TimeToStored(m_createTime));
    PutDWord(out, TimeToStored(m_modificationTime));
    PutDWord(out, TimeToStored(m_updateTime));
    out.insert(out.end(), m_reserved, m_reserved + nReservedSize);
    out.push_back(m_bLockMark);
    // The namespace is scrambled in a copy; the text held here stays plain.
    std::vector<BYTE> scrambled(m_strNameSpace.GetString(), m_strNameSpace.GetString() + m_strNameSpace.GetLength());
    VexilContext context;
    deInitialize(dwSeed, &context);
    deTranslate(&context, VEXIL_SCRAMBLE, scrambled.data(), static_cast<DWORD>(scrambled.size()));
    // The length counts no terminator, so an empty namespace is stored as four zero bytes with
    // nothing behind them.
    PutDWord(out, static_cast<DWORD>(scrambled.size()));
    out.insert(out.end(), scrambled.begin(), scrambled.end());
    return out;
}

BOOL CatFileHeader::FromBytes(const BYTE* pBytes, size_t nSize, DWORD dwSeed, BOOL bRestoreNameSpace) {
    if (pBytes == nullptr && nSize != 0) return FALSE;
    // This one test covers the unchecked reads down to the update time: 12 + 2 + 100 + 12 = 126. A
    // shorter record is refused before any field changes.
    if (nSize < nFixedPartSize) return FALSE;
    size_t pos = 0;
    // Fixed-width texts are terminated even when the stored bytes are not.
    std::memcpy(m_szVersionText, pBytes, nVersionTextSize);
    m_szVersionText[nVersionTextSize - 1] = '\0';
    pos += nVersionTextSize;
    m_wVersion = static_cast<WORD>(pBytes[pos] | (pBytes[pos + 1] << 8));
    pos += 2;
    std::memcpy(m_szDescription, pBytes + pos, nDescriptionSize);
    m_szDescription[nDescriptionSize - 1] = '\0';
    pos += nDescriptionSize;
    m_createTime = StoredToTime(GetDWord(pBytes + pos));
    m_modificationTime = StoredToTime(GetDWord(pBytes + pos + 4));
    m_updateTime = StoredToTime(GetDWord(pBytes + pos + 8));
    pos += 12;

    // What older builds did not write reads as zero, unlocked and empty.
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_bLockMark = 0;
    m_strNameSpace.Empty();

    // An older version ends here as a complete record, even if more bytes follow. From here on,
    // each field is tested against the bytes left; pos never passes nSize, so the unsigned
    // subtraction cannot wrap.
    if (m_wVersion < ZEL_BUILD_HEADER_RESERVED) return TRUE;
    if (nSize - pos < nReservedSize) return FALSE;
    std::memcpy(m_reserved, pBytes + pos, nReservedSize);
    pos += nReservedSize;

    if (m_wVersion < ZEL_BUILD_HEADER_LOCK_MARK) return TRUE;
    if (nSize - pos < 1) return FALSE;
    m_bLockMark = pBytes[pos++];

    if (m_wVersion < ZEL_BUILD_HEADER_NAMESPACE) return TRUE;
    if (nSize - pos < 4) return FALSE;
    // In a record of 650 bytes, three remain after offset 647, so a length of 4 is refused before
    // anything is allocated for it.
    const DWORD nLength = GetDWord(pBytes + pos);
    pos += 4;
    // The length is believed only as far as the bytes present hold it.
    if (nLength > nSize - pos) return FALSE;
    std::vector<BYTE> text(pBytes + pos, pBytes + pos + nLength);
    // Versions between the two namespace gates hold plain text, which restoring would garble.
    if (bRestoreNameSpace && m_wVersion >= ZEL_BUILD_SCRAMBLED_HEADER) {
        VexilContext context;
        deInitialize(dwSeed, &context);
        deTranslate(&context, VEXIL_RESTORE, text.data(), static_cast<DWORD>(text.size()));
    }
    // The text ends at its first NUL.
    size_t nText = 0;
    while (nText < text.size() && text[nText] != 0) ++nText;
    m_strNameSpace = CString(reinterpret_cast<const char*>(text.data()), static_cast<int>(nText));
    return TRUE;
}

void CatFileHeader::Write(IStream* pStream) const {
    if (pStream == nullptr) CatThrowStorageError(E_POINTER);
    const std::vector<BYTE> bytes = ToBytes(GetNameSpaceSeed());
    ULONG nWritten = 0;
    const HRESULT hr = pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &nWritten);
    if (FAILED(hr)) CatThrowStorageError(hr);
    // A stream may report success and still take fewer bytes; that counts as a full disk.
    if (nWritten != bytes.size()) throw CFileException(CFileException::diskFull);
}

BOOL CatFileHeader::Read(IStream* pStream, BOOL bRestoreNameSpace) {
    if (pStream == nullptr) CatThrowStorageError(E_POINTER);
    // A header is small: read what the stream holds (bounded), then parse.
    constexpr size_t nMaxHeader = 1u << 20;
    std::vector<BYTE> bytes;
    BYTE chunk[4096];
    // Reading starts at the stream's current position and ends at a read of zero bytes, not at a
    // short one.
    for (;;) {
        ULONG nRead = 0;
        const HRESULT hr = pStream->Read(chunk, sizeof chunk, &nRead);
        if (FAILED(hr)) CatThrowStorageError(hr);
        if (nRead == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + nRead);
        if (bytes.size() > nMaxHeader) return FALSE;
    }
    return FromBytes(bytes.data(), bytes.size(), GetNameSpaceSeed(), bRestoreNameSpace);
}

DWORD CatFileHeader::GetNameSpaceSeed() {
    CString text;
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(IDS_KEY_NAMESPACE_SEED),
                          ZelGetString(IDS_DEFAULT_NAMESPACE_SEED), PrefGetIniFileForSection(IDS_SECTION_OPTIONS));
    const char* p = text.GetString();
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it, so an earlier error would otherwise
    // look like a bad setting.
    errno = 0;
    // Base 0 lets the prefix choose: 0x10 is 16, 010 is 8 and 10 is ten. Text after the digits is
    // ignored, while -1 wraps to a value above 32 bits and takes the fallback.
    const unsigned long long value = std::strtoull(p, &end, 0);
    if (end == p || errno != 0 || value > 0xFFFFFFFFull) {
        // An unreadable setting falls back to the default text.
        return static_cast<DWORD>(std::strtoull(ZelGetString(IDS_DEFAULT_NAMESPACE_SEED), nullptr, 0));
    }
    return static_cast<DWORD>(value);
}

// Texts are compared over their full width, so bytes behind the NUL count too.
bool operator==(const CatFileHeader& a, const CatFileHeader& b) {
    return std::memcmp(a.m_szVersionText, b.m_szVersionText, sizeof a.m_szVersionText) == 0 &&
           a.m_wVersion == b.m_wVersion &&
           std::memcmp(a.m_szDescription, b.m_szDescription, sizeof a.m_szDescription) == 0 &&
           a.m_createTime == b.m_createTime && a.m_modificationTime == b.m_modificationTime &&
           a.m_updateTime == b.m_updateTime && std::memcmp(a.m_reserved, b.m_reserved, sizeof a.m_reserved) == 0 &&
           a.m_bLockMark == b.m_bLockMark && a.m_strNameSpace == b.m_strNameSpace;
}
