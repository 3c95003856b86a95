/*
 * Offers the standard document summary properties (title, author, revision, dates, counts,
 * thumbnail) over a single section that the constructor creates and fills with defaults. Simple
 * values go straight to the typed CHeaderInfoStream helpers under their id. Edit time combines a
 * stored total with the time since m_editStart, so the order of StartEditTimeCount and
 * AddCountToEditTime matters. The thumbnail bypasses the helpers: a bitmap is measured from its
 * own header, packed into a counted clipboard block and set directly on the section.
 */
#include "CSummaryInfo.h"

#include "CProperty.h"
#include "CPropertySection.h"
#include "CPropertySet.h"
#include "CTime.h"
#include "ComBase.h"
#include "PropertySetCodec.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

// Ids of the standard summary information set. Other programs read the same numbers, so they are
// fixed.
enum : DWORD {
    PIDSI_CODEPAGE = 1,
    PIDSI_TITLE = 2,
    PIDSI_SUBJECT = 3,
    PIDSI_AUTHOR = 4,
    PIDSI_KEYWORDS = 5,
    PIDSI_COMMENTS = 6,
    PIDSI_TEMPLATE = 7,
    PIDSI_LASTAUTHOR = 8,
    PIDSI_REVNUMBER = 9,
    PIDSI_EDITTIME = 10,
    PIDSI_LASTPRINTED = 11,
    PIDSI_CREATE_DTM = 12,
    PIDSI_LASTSAVE_DTM = 13,
    PIDSI_PAGECOUNT = 14,
    PIDSI_WORDCOUNT = 15,
    PIDSI_CHARCOUNT = 16,
    PIDSI_THUMBNAIL = 17,
    PIDSI_APPNAME = 18,
    PIDSI_SECURITY = 19,
};

// 100-ns units per minute.
constexpr ULONGLONG kUnitsPerMinute = 600000000ull;
// The Windows clipboard format of a device-independent bitmap.
constexpr DWORD kClipboardDib = 8;

FILETIME Now() {
    FILETIME now{};
    CoFileTimeNow(&now);
    return now;
}

// Copies the bytes because the offset need not be aligned for a DWORD.
DWORD DwordAt(const std::uint8_t* p, std::size_t offset) {
    DWORD v;
    std::memcpy(&v, p + offset, 4);
    return v;
}

}  // namespace

CSummaryInfo::CSummaryInfo() : CHeaderInfoStream(metafold::FMTID_SummaryInformation) {
    m_pSection = GetPropertySet()->AddSection(metafold::FMTID_SummaryInformation);
    m_editStart = Now();
    // A zero time stands for "not yet happened": DateText turns it into an empty text, and as an
    // edit time it is a total of zero.
    FILETIME never{};
    SetWord(PIDSI_CODEPAGE, AnsiCodePage(), nullptr, m_pSection);
    SetString(PIDSI_TITLE, "", nullptr, m_pSection);
    SetString(PIDSI_SUBJECT, "", nullptr, m_pSection);
    SetString(PIDSI_KEYWORDS, "", nullptr, m_pSection);
    SetString(PIDSI_COMMENTS, "", nullptr, m_pSection);
    // The first IncrRevNum turns this into "1".
    SetString(PIDSI_REVNUMBER, "0", nullptr, m_pSection);
    SetFileTime(PIDSI_EDITTIME, &never, nullptr, m_pSection);
    SetFileTime(PIDSI_LASTPRINTED, &never, nullptr, m_pSection);
    SetFileTime(PIDSI_LASTSAVE_DTM, &never, nullptr, m_pSection);
    SetFileTime(PIDSI_CREATE_DTM, &never, nullptr, m_pSection);
    SetString(PIDSI_APPNAME, "", nullptr, m_pSection);
    SetDWord(PIDSI_SECURITY, 0, nullptr, m_pSection);
}

BOOL CSummaryInfo::WriteToStorage(IStorage* storage) { return CHeaderInfoStream::WriteToStorage(storage, m_pSection, FALSE); }
BOOL CSummaryInfo::ReadFromStorage(IStorage* storage) { return CHeaderInfoStream::ReadFromStorage(storage, m_pSection, FALSE); }
BOOL CSummaryInfo::ReadFromStorage(const char* path) { return CHeaderInfoStream::ReadFromStorage(path, m_pSection, FALSE); }

BOOL CSummaryInfo::SetTitle(const char* text) { return SetString(PIDSI_TITLE, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetSubject(const char* text) { return SetString(PIDSI_SUBJECT, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetAuthor(const char* text) { return SetString(PIDSI_AUTHOR, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetKeywords(const char* text) { return SetString(PIDSI_KEYWORDS, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetComments(const char* text) { return SetString(PIDSI_COMMENTS, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetTemplate(const char* text) { return SetString(PIDSI_TEMPLATE, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetLastAuthor(const char* text) { return SetString(PIDSI_LASTAUTHOR, text, nullptr, m_pSection); }
BOOL CSummaryInfo::SetAppname(const char* text) { return SetString(PIDSI_APPNAME, text, nullptr, m_pSection); }
const char* CSummaryInfo::GetTitle() { return GetString(PIDSI_TITLE, nullptr, m_pSection); }
const char* CSummaryInfo::GetSubject() { return GetString(PIDSI_SUBJECT, nullptr, m_pSection); }
const char* CSummaryInfo::GetAuthor() { return GetString(PIDSI_AUTHOR, nullptr, m_pSection); }
const char* CSummaryInfo::GetKeywords() { return GetString(PIDSI_KEYWORDS, nullptr, m_pSection); }
const char* CSummaryInfo::GetComments() { return GetString(PIDSI_COMMENTS, nullptr, m_pSection); }
const char* CSummaryInfo::GetTemplate() { return GetString(PIDSI_TEMPLATE, nullptr, m_pSection); }
const char* CSummaryInfo::GetLastAuthor() { return GetString(PIDSI_LASTAUTHOR, nullptr, m_pSection); }
const char* CSummaryInfo::GetAppname() { return GetString(PIDSI_APPNAME, nullptr, m_pSection); }
const char* CSummaryInfo::GetRevNum() { return GetString(PIDSI_REVNUMBER, nullptr, m_pSection); }

BOOL CSummaryInfo::IncrRevNum() {
    // Decimal digits at the start, taken modulo 2^32 like a 32-bit counter.
    DWORD revision = 0;
    // Stops at the first character that is not a digit: "12a" counts as 12 and becomes "13", and a
    // missing or empty text becomes "1". "4294967295" wraps round to "0".
    if (const char* text = GetRevNum())
        for (const char* p = text; *p >= '0' && *p <= '9'; ++p) revision = revision * 10 + static_cast<DWORD>(*p - '0');
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%" PRIu32, static_cast<std::uint32_t>(revision + 1));
    return SetString(PIDSI_REVNUMBER, buffer, nullptr, m_pSection);
}

void CSummaryInfo::StartEditTimeCount() { m_editStart = Now(); }

// The property holds a duration in 100-ns units in FILETIME form, not a date. A missing one counts
// as zero.
ULONGLONG CSummaryInfo::StoredEditTime() {
    const FILETIME* stored = GetFileTime(PIDSI_EDITTIME, nullptr, m_pSection);
    return stored ? ZelFileTimeToULL(*stored) : 0;
}

ULONGLONG CSummaryInfo::RunningEditTime() {
    // A clock set back since the start counts as no time.
    const ULONGLONG now = ZelFileTimeToULL(Now());
    const ULONGLONG start = ZelFileTimeToULL(m_editStart);
    return now > start ? now - start : 0;
}

// m_editStart is left as it was. Until StartEditTimeCount is called again, GetEditTime or a second
// call here counts the same stretch once more on top of the stored total.
BOOL CSummaryInfo::AddCountToEditTime() {
    FILETIME total = ZelULLToFileTime(StoredEditTime() + RunningEditTime());
    return SetFileTime(PIDSI_EDITTIME, &total, nullptr, m_pSection);
}

DWORD CSummaryInfo::GetEditTime() {
    const ULONGLONG total = StoredEditTime() + RunningEditTime();
    // Whole minutes, rounded down: 90 seconds are 900000000 units and give 1.
    return static_cast<DWORD>(total / kUnitsPerMinute);
}

BOOL CSummaryInfo::RecordNow(DWORD id) {
    FILETIME now = Now();
    return SetFileTime(id, &now, nullptr, m_pSection);
}

BOOL CSummaryInfo::RecordPrintDate() { return RecordNow(PIDSI_LASTPRINTED); }
BOOL CSummaryInfo::RecordCreateDate() { return RecordNow(PIDSI_CREATE_DTM); }
BOOL CSummaryInfo::RecordSaveDate() { return RecordNow(PIDSI_LASTSAVE_DTM); }

// Formats a stored time in the local time zone. A missing property, a time with either half zero,
// or one that cannot be converted gives an empty text.
CString CSummaryInfo::DateText(DWORD id) {
    const FILETIME* stored = GetFileTime(id, nullptr, m_pSection);
    if (stored == nullptr || stored->dwLowDateTime == 0 || stored->dwHighDateTime == 0) return CString();
    const time_t t = ZelFileTimeToTimeT(*stored);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return CString();
    char buffer[128];
    // strftime returns 0 when the text does not fit, which also ends as an empty text.
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%A, %B %d, %Y %X", &local);
    try {
        return CString(buffer, static_cast<int>(n));
    } catch (...) {
        return CString();
    }
}

CString CSummaryInfo::GetLastPrintDate() { return DateText(PIDSI_LASTPRINTED); }
CString CSummaryInfo::GetCreateDate() { return DateText(PIDSI_CREATE_DTM); }
CString CSummaryInfo::GetLastSaveDate() { return DateText(PIDSI_LASTSAVE_DTM); }

BOOL CSummaryInfo::SetNumPages(DWORD count) { return SetDWord(PIDSI_PAGECOUNT, count, nullptr, m_pSection); }
BOOL CSummaryInfo::SetNumWords(DWORD count) { return SetDWord(PIDSI_WORDCOUNT, count, nullptr, m_pSection); }
BOOL CSummaryInfo::SetNumChars(DWORD count) { return SetDWord(PIDSI_CHARCOUNT, count, nullptr, m_pSection); }
DWORD CSummaryInfo::GetNumPages() { return GetDWord(PIDSI_PAGECOUNT, nullptr, m_pSection); }
DWORD CSummaryInfo::GetNumWords() { return GetDWord(PIDSI_WORDCOUNT, nullptr, m_pSection); }
DWORD CSummaryInfo::GetNumChars() { return GetDWord(PIDSI_CHARCOUNT, nullptr, m_pSection); }
BOOL CSummaryInfo::SetSecurity(DWORD level) { return SetDWord(PIDSI_SECURITY, level, nullptr, m_pSection); }
DWORD CSummaryInfo::GetSecurity() { return GetDWord(PIDSI_SECURITY, nullptr, m_pSection); }

// Takes a packed bitmap: header, colour table and pixels in one run of memory. No length is
// passed, so the sizes come from the header alone and the caller must provide that many readable
// bytes. The memory must be writable too, as the image size may be filled in.
BOOL CSummaryInfo::SetThumbnail(void* dib) {
    if (dib == nullptr || m_pSection == nullptr) return FALSE;
    auto* bitmap = static_cast<std::uint8_t*>(dib);
    const DWORD headerSize = DwordAt(bitmap, 0);
    // A 12-byte core header, or an info header of 40 bytes or more (the later
    // header versions begin with the same 40 bytes).
    const bool core = headerSize == 12;
    if (!core && headerSize < 40) return FALSE;

    // 64 bits wide, so that negating the smallest 32-bit height still fits.
    std::int64_t width = 0, height = 0;
    DWORD bitCount = 0, compression = 0, colorsUsed = 0, sizeImage = 0;
    // The core header has 16-bit width and height and no compression, image size or colour count,
    // so those stay zero.
    if (core) {
        WORD w, h, bits;
        std::memcpy(&w, bitmap + 4, 2);
        std::memcpy(&h, bitmap + 6, 2);
        std::memcpy(&bits, bitmap + 10, 2);
        width = w, height = h, bitCount = bits;
    } else {
        LONG w, h;
        WORD bits;
        std::memcpy(&w, bitmap + 4, 4);
        std::memcpy(&h, bitmap + 8, 4);
        std::memcpy(&bits, bitmap + 14, 2);
        width = w, height = h, bitCount = bits;
        compression = DwordAt(bitmap, 16);
        sizeImage = DwordAt(bitmap, 20);
        colorsUsed = DwordAt(bitmap, 32);
    }
    // A top-down bitmap has a negative height; its rows take the same room.
    if (height < 0) height = -height;
    if (width < 0) return FALSE;

    // A colour count in the header wins; otherwise a palette bitmap has the full table for its
    // depth. Deeper bitmaps without a count have no table.
    std::uint64_t colors = 0;
    if (!core && colorsUsed != 0) colors = colorsUsed;
    else if (bitCount == 1) colors = 2;
    else if (bitCount == 4) colors = 16;
    else if (bitCount == 8) colors = 256;
    // Core headers are followed by 3-byte entries, the others by 4-byte ones.
    const std::uint64_t tableBytes = colors * (core ? 3 : 4);

    std::uint64_t imageBytes = 0;
    // The length of compressed rows does not follow from the width, so the header's own size is
    // taken.
    if (!core && (compression == 1 || compression == 2)) {
        imageBytes = sizeImage;
    } else {
        // Rows are padded to 4 bytes. At 8 bits and width 10 a row is 80 bits, (80 + 31) / 32 = 3
        // words, so 12 bytes; 10 rows take 120.
        imageBytes = ((std::uint64_t(bitCount) * std::uint64_t(width) + 31) / 32) * 4 * std::uint64_t(height);
        if (imageBytes > std::numeric_limits<DWORD>::max()) return FALSE;
        if (!core) {
            const DWORD stored = static_cast<DWORD>(imageBytes);
            // Writes the computed size into the caller's header, so that the stored copy carries
            // it as well.
            std::memcpy(bitmap + 20, &stored, 4);
        }
    }

    // For that 10 by 10 bitmap with a 40-byte header and 256 colours: 40 + 1024 + 120 = 1184
    // bytes.
    const std::uint64_t bitmapSize = headerSize + tableBytes + imageBytes;
    // Leaves room for the 8 bytes in front of the bitmap and for the count, which must fit in 32
    // bits.
    if (bitmapSize > std::numeric_limits<DWORD>::max() - 16) return FALSE;
    auto* block = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(bitmapSize) + 8));
    if (block == nullptr) return FALSE;
    // The count covers the format word but not itself: 1184 + 4 = 1188 in a block of 1192 bytes.
    const DWORD counted = static_cast<DWORD>(bitmapSize) + 4;
    std::memcpy(block, &counted, 4);
    std::memcpy(block + 4, &kClipboardDib, 4);
    std::memcpy(block + 8, bitmap, static_cast<std::size_t>(bitmapSize));
    const BOOL result = m_pSection->Set(PIDSI_THUMBNAIL, block, VT_CF);
    std::free(block);
    return result;
}

// Returns a copy of the bitmap without the count and format words, which the caller must release
// with free. NULL means no thumbnail, a malformed block or no memory; *pnBytes is written only on
// success.
void* CSummaryInfo::GetThumbnail(DWORD* pnBytes) {
    if (m_pSection == nullptr) return nullptr;
    CProperty* property = m_pSection->GetProperty(PIDSI_THUMBNAIL);
    if (property == nullptr || property->GetType() != VT_CF) return nullptr;
    const auto* raw = static_cast<const std::uint8_t*>(property->GetRawValue());
    if (raw == nullptr || property->GetSize() < 8) return nullptr;
    // The count covers the clipboard format and the bitmap; the block holds
    // the count and those bytes.
    const DWORD n = DwordAt(raw, 0);
    // Rejects a count that leaves no room for the format word or reaches beyond the block, so that
    // n - 4 cannot wrap and the copy stays inside. The sum is taken in 64 bits because n may be
    // close to the 32-bit limit.
    if (n < 4 || std::uint64_t{n} + 4 > property->GetSize()) return nullptr;
    // Asks for at least one byte, since calloc may return null for a size of zero and an empty
    // bitmap would then look like a failure.
    void* copy = std::calloc(n - 4 == 0 ? 1 : n - 4, 1);
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, raw + 8, n - 4);
    if (pnBytes != nullptr) *pnBytes = n - 4;
    return copy;
}
