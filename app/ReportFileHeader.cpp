// The header record of a report file, byte by byte with its build gates.
#include "ReportFileHeader.h"

#include "BuildNumbers.h"
#include "Exceptions.h"

#include <algorithm>
#include <cstring>

namespace {

// Build from which each optional field exists.
constexpr WORD BUILD_START_MACRO = 15109;
constexpr WORD BUILD_WIZARD_WORD = 15873;  // an ignored word until 15889
constexpr WORD BUILD_WIZARD_FLAG = 15889;

// Appends little-endian values and texts.
class HeaderWriter {
public:
    // Every value passes through here and lands at the end, so the order of the calls is the
    // layout of the record.
    void Bytes(const void* p, size_t n) {
        const BYTE* pb = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), pb, pb + n);
    }
    // Splits by shifting, so the low byte comes first whatever the host's byte order: 15972
    // (0x3E64) is stored as 64 3E.
    void Word(WORD w) {
        const BYTE b[2] = {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)};
        Bytes(b, 2);
    }
    void Dword(DWORD dw) {
        Word(static_cast<WORD>(dw & 0xFFFF));
        Word(static_cast<WORD>(dw >> 16));
    }
    void LongText(const CString& s) {
        Dword(static_cast<DWORD>(s.GetLength()));
        Bytes(s.GetString(), static_cast<size_t>(s.GetLength()));
    }
    // The limit is 0x7FFF and not 0xFFFF because the reader takes the length as signed: 0x8000
    // would come back as -32768 and the header would be refused.
    void ShortText(const CString& s) {
        // A link path longer than a 16-bit length can say cannot be stored.
        if (s.GetLength() > 0x7FFF) AfxThrowFileException(CFileException::generic);
        Word(static_cast<WORD>(s.GetLength()));
        Bytes(s.GetString(), static_cast<size_t>(s.GetLength()));
    }
    std::vector<BYTE> Take() { return std::move(m_bytes); }

private:
    std::vector<BYTE> m_bytes;
};

// Reads little-endian values and texts; a record that ends inside a field
// throws CFileException endOfFile.
class HeaderReader {
public:
    // Borrows the buffer without copying it; the caller keeps it alive as long as the reader.
    HeaderReader(const BYTE* p, size_t n) : m_p(p), m_n(n) {}
    void Bytes(void* pOut, size_t n) {
        // m_pos stays at or below m_n, so the subtraction cannot wrap, whereas m_pos + n could for
        // a huge n. With 10 bytes, m_pos 8 and n 4, 4 > 2 throws and nothing is consumed.
        if (n > m_n - m_pos) AfxThrowFileException(CFileException::endOfFile);
        std::memcpy(pOut, m_p + m_pos, n);
        m_pos += n;
    }
    WORD Word() {
        BYTE b[2];
        Bytes(b, 2);
        return static_cast<WORD>(b[0] | (b[1] << 8));
    }
    DWORD Dword() {
        // The low word is read in a statement of its own: the operands of | have no fixed order of
        // evaluation, and two reads in one expression could swap the halves.
        const DWORD lo = Word();
        return lo | (static_cast<DWORD>(Word()) << 16);
    }
    CString Text(size_t n) {
        // Tested before the text is built, so a damaged length such as 0xFFFFFFFF throws instead
        // of asking for that much memory.
        if (n > m_n - m_pos) AfxThrowFileException(CFileException::endOfFile);
        CString s(reinterpret_cast<const char*>(m_p + m_pos), static_cast<int>(n));
        m_pos += n;
        return s;
    }
    CString LongText() { return Text(Dword()); }
    // FALSE for a negative length: the link is unreadable.
    BOOL ShortText(CString& s) {
        const SHORT nLength = static_cast<SHORT>(Word());
        if (nLength < 0) return FALSE;
        s = Text(static_cast<size_t>(nLength));
        return TRUE;
    }

private:
    const BYTE* m_p;
    size_t m_n;
    size_t m_pos = 0;
};

// Cut to 16 bits on writing, sign-extended on reading.
WORD Low16(LONG n) { return static_cast<WORD>(static_cast<DWORD>(n) & 0xFFFF); }
// With Low16, coordinates from -32768 to 32767 survive a round trip: -8 is written as 0xFFF8 and
// read as -8, but 40000 is written as 0x9C40 and read as -25536.
LONG Signed16(WORD w) { return static_cast<SHORT>(w); }

}  // namespace

ReportFileHeader::ReportFileHeader()
    : wVersion(ZEL_CURRENT_BUILD),
      wTemplate(0),
      wSnapshot(0),
      wScreenReport(1),
      dwCatalogStamp(0),
      rcWindow{0, 0, 0, 0},
      wWindowState(0),
      wWizardIncompatible(0) {
    std::memset(m_szVersionText, 0, sizeof m_szVersionText);
    // The default reserved block is all zero bytes.
    std::memset(reserved, 0, sizeof reserved);
}

CString ReportFileHeader::GetVersionText() const {
    // Without a NUL the search ends at the array's end, so a text that fills all 12 bytes comes
    // back whole.
    const char* pEnd = std::find(m_szVersionText, m_szVersionText + nVersionTextSize, '\0');
    return CString(m_szVersionText, static_cast<int>(pEnd - m_szVersionText));
}

void ReportFileHeader::SetVersionText(const char* lpszText) {
    // Cleared first, so a shorter text leaves no tail of a longer one; ToBytes writes and
    // operator== compares all 12 bytes. A null text leaves the field empty.
    std::memset(m_szVersionText, 0, sizeof m_szVersionText);
    if (lpszText != nullptr) std::memcpy(m_szVersionText, lpszText, std::min(std::strlen(lpszText), nVersionTextSize));
}

std::vector<BYTE> ReportFileHeader::ToBytes() const {
    // The record has no field tags, so this order must match ReadReportHeader step for step. With
    // all texts empty it comes to 566 bytes: 50 of fields and lengths, then the 516 reserved.
    HeaderWriter w;
    w.Bytes(m_szVersionText, nVersionTextSize);
    w.Word(wVersion);
    w.Word(wTemplate);
    w.Word(wSnapshot);
    w.Word(wScreenReport);
    w.LongText(strCatalogName);
    w.ShortText(strLinkBase);
    w.ShortText(strLinkTarget);
    w.ShortText(strLinkRelative);
    w.Dword(dwCatalogStamp);
    w.Word(Low16(rcWindow.left));
    w.Word(Low16(rcWindow.top));
    w.Word(Low16(rcWindow.right));
    w.Word(Low16(rcWindow.bottom));
    w.Word(wWindowState);
    w.LongText(strStartMacro);
    w.Word(wWizardIncompatible);
    w.Bytes(reserved, nReservedSize);
    return w.Take();
}

bool operator==(const ReportFileHeader& a, const ReportFileHeader& b) {
    // The rectangle is compared at full width, so a header with a coordinate beyond 16 bits
    // differs from the one read back from its own bytes.
    return std::memcmp(a.m_szVersionText, b.m_szVersionText, ReportFileHeader::nVersionTextSize) == 0 &&
           a.wVersion == b.wVersion && a.wTemplate == b.wTemplate && a.wSnapshot == b.wSnapshot &&
           a.wScreenReport == b.wScreenReport && a.strCatalogName == b.strCatalogName &&
           a.strLinkBase == b.strLinkBase && a.strLinkTarget == b.strLinkTarget &&
           a.strLinkRelative == b.strLinkRelative && a.dwCatalogStamp == b.dwCatalogStamp &&
           a.rcWindow.left == b.rcWindow.left && a.rcWindow.top == b.rcWindow.top &&
           a.rcWindow.right == b.rcWindow.right && a.rcWindow.bottom == b.rcWindow.bottom &&
           a.wWindowState == b.wWindowState && a.strStartMacro == b.strStartMacro &&
           a.wWizardIncompatible == b.wWizardIncompatible &&
           std::memcmp(a.reserved, b.reserved, ReportFileHeader::nReservedSize) == 0;
}

void WriteReportHeader(CFile& file, const ReportFileHeader& header) {
    // The whole record is built before the first write, so a link path too long for ShortText
    // throws while the file is still untouched.
    const std::vector<BYTE> bytes = header.ToBytes();
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

int ReadReportHeader(const BYTE* pBytes, size_t nSize, ReportFileHeader& header) {
    HeaderReader r(pBytes, nSize);
    // Read into a copy: the caller's header changes only by whole steps.
    ReportFileHeader read = header;
    r.Bytes(read.m_szVersionText, ReportFileHeader::nVersionTextSize);
    read.wVersion = r.Word();
    read.wTemplate = r.Word();
    read.wSnapshot = r.Word();
    read.wScreenReport = r.Word();
    // Tested before the first field of variable length, as the layout beyond is known for accepted
    // builds alone. The copy then holds the new first 20 bytes over the caller's other values, and
    // the caller can show the refused version text.
    if (!ReportFileHeader::IsAcceptedVersion(read.wVersion)) {
        header = read;
        return REPORT_KIND_REFUSED;
    }
    read.strCatalogName = r.LongText();
    if (!r.ShortText(read.strLinkBase) || !r.ShortText(read.strLinkTarget) || !r.ShortText(read.strLinkRelative))
        return REPORT_KIND_REFUSED;
    read.dwCatalogStamp = r.Dword();
    read.rcWindow.left = Signed16(r.Word());
    read.rcWindow.top = Signed16(r.Word());
    read.rcWindow.right = Signed16(r.Word());
    read.rcWindow.bottom = Signed16(r.Word());
    read.wWindowState = r.Word();
    if (read.wVersion >= BUILD_START_MACRO) read.strStartMacro = r.LongText();
    // Zeroed first, so that a build without the flag does not keep the caller's value. Build 15500
    // takes no bytes here, 15880 takes two and drops them, 15900 stores them; a skipped word would
    // shift the reserved block by two bytes.
    read.wWizardIncompatible = 0;
    if (read.wVersion >= BUILD_WIZARD_FLAG)
        read.wWizardIncompatible = r.Word();
    else if (read.wVersion >= BUILD_WIZARD_WORD)
        r.Word();
    if (read.wVersion >= ZEL_BUILD_HEADER_RESERVED)
        r.Bytes(read.reserved, ReportFileHeader::nReservedSize);
    else
        std::memset(read.reserved, 0, ReportFileHeader::nReservedSize);
    // The one assignment after a full read: an exception thrown above has left the caller's header
    // as it was.
    header = read;
    if (header.wTemplate != 0) return REPORT_KIND_TEMPLATE;
    if (header.wSnapshot != 0) return REPORT_KIND_SNAPSHOT;
    return REPORT_KIND_PLAIN;
}

int ReadReportHeader(CFile& file, ReportFileHeader& header) {
    // Takes everything from here to the end of the stream, so the file's position ends at the
    // stream's end and not behind the record.
    const ULONGLONG nPosition = file.GetPosition();
    const ULONGLONG nLength = file.GetLength();
    // Compared before subtracting, as the unsigned difference would wrap for a position behind the
    // end. An empty buffer then throws endOfFile at the first field.
    std::vector<BYTE> bytes(nLength > nPosition ? static_cast<size_t>(nLength - nPosition) : 0);
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        AfxThrowFileException(CFileException::endOfFile);
    return ReadReportHeader(bytes.data(), bytes.size(), header);
}
