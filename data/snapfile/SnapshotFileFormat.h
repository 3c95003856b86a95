// The local snapshot file: a compound file with a snapshot header stream and
// a snapshot data stream (their names are fixed texts of the resource). All
// numbers are little-endian.
//
// Header stream: format version (4 bytes), the header text (112 bytes,
// zero-terminated, zero-filled), and from version 15106 the layout-only flag
// (2 bytes: 1 when the file holds the column layout of a report but no rows).
//
// Data stream: the size of the column part (the offset of the first row
// minus 4), the version, the row count (0 unless the writer was asked to
// fill it in), a 16-bit length and the file name the file was written under
// (name and extension), the column count, the row width, one 22-byte record
// per column followed by the column's name, then the rows, each the row
// width long, up to the end of the stream.
//
// Column record: SQL type (1 for the long types 17 and 18), width of the
// value in a row, precision, scale (2 bytes each), a 4-byte 1, the nullable
// flag, the 16-bit length of the name. A row holds each column's value in
// its width, followed by one null-indicator byte (1 = null) for a nullable
// column.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

namespace SnapshotFile {
constexpr DWORD kVersion = 15106;     // written
constexpr DWORD kOldVersion = 15105;  // still read; no layout-only flag
constexpr UINT kHeaderTextField = 112;
constexpr UINT kHeaderRecordSize = 116;  // version and text field
constexpr UINT kColumnRecordSize = 22;
// The stored type of the long types and the width they get in a row.
constexpr DWORD kLongTypeStored = 1;
constexpr DWORD kLongWidthUnlimited = 256;
constexpr DWORD kLongWidthMaximum = 32000;

inline BOOL IsReadableVersion(DWORD dwVersion) { return dwVersion == kVersion || dwVersion == kOldVersion; }
}  // namespace SnapshotFile

// The names of the two streams.
CString GetSnapshotHeaderStreamName();
CString GetSnapshotDataStreamName();

// One column as the data stream describes it.
struct SnapshotColumnEntry {
    DWORD dwSqlType = 0;  // as stored
    DWORD dwWidth = 0;
    WORD wPrecision = 0;
    WORD wScale = 0;
    DWORD dwAlwaysOne = 1;
    DWORD dwNullable = 0;
    CString name;

    BOOL IsNullable() const { return dwNullable != 0; }
    // Bytes of the column in a row: the value and its null indicator.
    DWORD GetCellBytes() const { return dwWidth + (dwNullable != 0 ? 1 : 0); }
};

using SnapshotColumnList = std::vector<SnapshotColumnEntry>;

// The row width of the columns (the sum of their cell bytes); 0 when it
// would pass 32 bits.
DWORD ComputeSnapshotRowWidth(const SnapshotColumnList& columns);
