// The header record of a report file: a raw byte record (not an archive) in
// its own stream, read before anything else of the file.
//
// Layout, little-endian, no padding ("text" is code-page bytes without a
// terminator):
//      0  12  writer version text (NUL-padded; no NUL when it fills all 12)
//     12   2  version (build number of the format)
//     14   2  template flag
//     16   2  snapshot flag
//     18   2  screen-report flag
//     20   4  catalog name length n, then n bytes of text
//      .   .  catalog link: base, target and relative path, each a signed
//             16-bit length and that many bytes
//      .   4  catalog stamp (the catalog's 32-bit creation time)
//      .   8  window rectangle: left, top, right, bottom as 16-bit values
//      .   2  window state
//      .   4  start macro length m, then m bytes of text     (from 15109)
//      .   2  wizard-incompatible flag                       (from 15889;
//             15873 to 15888 hold an ignored word there)
//      . 516  reserved block, carried as opaque bytes         (from 15173)
//
// Files from 15135 to 15972 are read; 15136 to 15971 count as older builds.
#pragma once

#include "CFile.h"
#include "CString.h"
#include "Geometry.h"
#include "wintypes.h"

#include <cstddef>
#include <vector>

// What ReadReportHeader answers.
enum ReportFileKind {
    REPORT_KIND_PLAIN = 0,
    REPORT_KIND_TEMPLATE = 1,
    REPORT_KIND_SNAPSHOT = 2,
    REPORT_KIND_REFUSED = 3,
};

class ReportFileHeader {
public:
    static constexpr size_t nVersionTextSize = 12;
    static constexpr size_t nReservedSize = 516;
    // The version word and the three flags end here; a refused version
    // stops the read at this offset.
    static constexpr size_t nFixedPartSize = 20;
    static constexpr WORD wOldestAccepted = 15135;
    static constexpr WORD wNewestAccepted = 15972;

    // The header of a new document: empty version text, version 15972, a
    // screen report without catalog, template or start macro, the default
    // reserved block.
    ReportFileHeader();

    static BOOL IsAcceptedVersion(WORD wVersion) {
        return wVersion >= wOldestAccepted && wVersion <= wNewestAccepted;
    }
    // Accepted, but written by an older build (stamped or opened as a copy).
    static BOOL IsOlderVersion(WORD wVersion) {
        return wVersion > wOldestAccepted && wVersion < wNewestAccepted;
    }

    // The version text as stored (up to 12 bytes, no terminator needed).
    CString GetVersionText() const;
    // Cut to 12 bytes.
    void SetVersionText(const char* lpszText);

    WORD wVersion;
    WORD wTemplate;
    WORD wSnapshot;
    WORD wScreenReport;
    CString strCatalogName;
    CString strLinkBase;
    CString strLinkTarget;
    CString strLinkRelative;
    DWORD dwCatalogStamp;
    // Held at full width; the file keeps the low 16 bits of each.
    RECT rcWindow;
    WORD wWindowState;
    CString strStartMacro;
    WORD wWizardIncompatible;
    BYTE reserved[nReservedSize];

    // The record as the current layout writes it (every field, whatever
    // wVersion says).
    std::vector<BYTE> ToBytes() const;

    friend bool operator==(const ReportFileHeader& a, const ReportFileHeader& b);
    friend int ReadReportHeader(const BYTE* pBytes, size_t nSize, ReportFileHeader& header);

private:
    char m_szVersionText[nVersionTextSize];
};

// Writes the record at the file's position; the file's exceptions pass on.
void WriteReportHeader(CFile& file, const ReportFileHeader& header);

// Reads the record from the file's position into header and answers its
// kind: REPORT_KIND_REFUSED for a version outside 15135..15972 (the first 20
// bytes are then taken, the rest of header keeps its values) or a catalog
// link string of negative length (header unchanged); else template, then
// snapshot, then plain. A record that ends inside a field throws
// CFileException endOfFile and leaves header unchanged.
int ReadReportHeader(CFile& file, ReportFileHeader& header);
// The same over bytes in memory.
int ReadReportHeader(const BYTE* pBytes, size_t nSize, ReportFileHeader& header);
