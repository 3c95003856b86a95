// Reads local snapshot files (see SnapshotFileFormat.h). A snapshot file is
// outside input: every size, count and length is checked against the bytes
// that are present before anything is allocated or read, a header text
// without its terminator is cut to its field at a character boundary, and a
// file that does not hold together is refused as a whole.
#pragma once

#include "data/snapfile/SnapshotFileFormat.h"
#include "Storage.h"

#include <utility>
#include <vector>

struct SnapshotHeaderRecord {
    DWORD dwVersion = 0;
    CString headerText;
    BOOL bHasLayoutFlag = FALSE;  // version 15106
    BOOL bLayoutOnly = FALSE;
};

struct SnapshotDataLayout {
    DWORD dwVersion = 0;
    DWORD dwRowCountField = 0;  // 0 unless the writer filled it in
    CString fileName;
    SnapshotColumnList columns;
    DWORD dwRowWidth = 0;
    ULONGLONG nFirstRowOffset = 0;
    // Whole rows between the first row and the end of the stream.
    ULONGLONG nRowsPresent = 0;
    // Bytes after the last whole row (0 in a sound file).
    ULONGLONG nTrailingBytes = 0;
};

// The header stream's record; FALSE when it is cut short or of another
// version.
BOOL ReadSnapshotHeader(IStream* pStream, SnapshotHeaderRecord& header);

// The column part of a data stream (read from its start). FALSE, with a
// reason when asked, when the version is unknown, a length or count runs
// past the stream, the column part's size does not match its contents, or
// the row width is not the sum of the columns' cells.
BOOL ReadSnapshotDataLayout(IStream* pStream, SnapshotDataLayout& layout, CString* pReason = nullptr);

// The bytes of one row (0-based) into row. FALSE beyond the rows present or
// on a read error.
BOOL ReadSnapshotRow(IStream* pStream, const SnapshotDataLayout& layout, ULONGLONG nRow, std::vector<BYTE>& row);

// The file at the path (stored form) has a data stream of a readable
// version.
BOOL SnapshotFileHasValidDataStream(const CString& path);
// The file is a report (it has the report header stream) whose snapshot
// header says it holds the column layout only. A header of version 15105
// never does.
BOOL SnapshotFileIsLayoutOnly(const CString& path);
// The (SQL type, name) pair of every named column of the file's data
// stream; FALSE, with the list empty, when the file cannot be read.
using SnapshotColumnDescriptions = std::vector<std::pair<int, CString>>;
BOOL ReadSnapshotColumnDescriptions(const CString& path, SnapshotColumnDescriptions& descriptions);

// A snapshot file opened for reading its rows (tests, tools).
class SnapshotFileReader {
public:
    SnapshotFileReader() = default;
    ~SnapshotFileReader() { Close(); }
    SnapshotFileReader(const SnapshotFileReader&) = delete;
    SnapshotFileReader& operator=(const SnapshotFileReader&) = delete;

    // Opens the file and reads its column part; a data stream with bytes
    // after its last whole row is refused too.
    BOOL Open(const CString& path, CString* pReason = nullptr);
    // The same over a data stream the caller holds (referenced meanwhile).
    BOOL OpenStream(IStream* pStream, CString* pReason = nullptr);
    void Close();

    const SnapshotDataLayout& GetLayout() const { return m_layout; }
    BOOL ReadRow(ULONGLONG nRow, std::vector<BYTE>& row) const;
    // The header stream of the file opened with Open; FALSE without one.
    BOOL ReadHeader(SnapshotHeaderRecord& header) const;

private:
    IStorage* m_pStorage = nullptr;
    IStream* m_pStream = nullptr;
    SnapshotDataLayout m_layout;
};
