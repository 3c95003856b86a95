/*
 * Decodes the header and data streams of a snapshot compound file from little-endian bytes.
 * Parsing goes through a cursor whose first failure makes its later reads fail too, so reads can
 * be chained and tested once. The column part of the data stream yields a layout, and that layout
 * turns a row number into a byte offset for row reads. The free functions open a file, answer one
 * question and let it go, while the reader class keeps stream and layout together between row
 * reads. Row reads need a layout that was taken from the same stream.
 */
#include "data/snapfile/SnapshotFileReader.h"

#include "TextUtils.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstring>

namespace {

// Reads a stream front to back, never past its size.
class StreamCursor {
public:
    explicit StreamCursor(IStream* pStream) : m_pStream(pStream) {
        STATSTG stat{};
        // STATFLAG_NONAME keeps Stat from allocating a name that would have to be freed here. A
        // null stream leaves the cursor failed, so callers need no null check of their own.
        m_bOk = pStream != nullptr && SUCCEEDED(pStream->Stat(&stat, STATFLAG_NONAME));
        m_nSize = m_bOk ? stat.cbSize.QuadPart : 0;
        if (m_bOk) {
            LARGE_INTEGER zero;
            zero.QuadPart = 0;
            // The stream may arrive at any position, while m_nPosition counts from 0, so both must
            // start at the beginning.
            m_bOk = SUCCEEDED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr));
        }
    }

    BOOL IsOk() const { return m_bOk; }
    ULONGLONG GetSize() const { return m_nSize; }
    ULONGLONG GetPosition() const { return m_nPosition; }
    // Cannot wrap below zero, because Bytes moves the position only after checking the count
    // against this value.
    ULONGLONG Remaining() const { return m_nSize - m_nPosition; }

    BOOL Bytes(void* pBuffer, ULONGLONG nCount) {
        // The count is compared with what remains instead of being added to the position, so a
        // huge count cannot overflow. Failure is sticky: m_bOk never returns to TRUE.
        if (!m_bOk || nCount > Remaining()) return m_bOk = FALSE;
        ULONG nRead = 0;
        if (nCount > 0 && (FAILED(m_pStream->Read(pBuffer, static_cast<ULONG>(nCount), &nRead)) || nRead != nCount))
            return m_bOk = FALSE;
        m_nPosition += nCount;
        return TRUE;
    }
    BOOL Word(WORD& w) {
        BYTE b[2];
        if (!Bytes(b, 2)) return FALSE;
        // Low byte first, whatever the host's byte order: the bytes 34 12 give 0x1234.
        w = static_cast<WORD>(b[0] | (b[1] << 8));
        return TRUE;
    }
    BOOL DWord(DWORD& dw) {
        BYTE b[4];
        if (!Bytes(b, 4)) return FALSE;
        // Each byte is widened to DWORD before its shift; as a promoted int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        dw = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) | (static_cast<DWORD>(b[2]) << 16) |
             (static_cast<DWORD>(b[3]) << 24);
        return TRUE;
    }
    BOOL Text(WORD wLength, CString& text) {
        // Tested before the vector is sized, so a false length costs no allocation.
        if (wLength > Remaining()) return m_bOk = FALSE;
        std::vector<char> bytes(wLength);
        if (!Bytes(bytes.data(), wLength)) return FALSE;
        text = CString(bytes.data(), static_cast<int>(wLength));
        return TRUE;
    }

private:
    IStream* m_pStream;
    ULONGLONG m_nSize = 0;
    ULONGLONG m_nPosition = 0;
    BOOL m_bOk = FALSE;
};

// Returns FALSE so that a caller can set the reason and leave in one statement.
BOOL Refuse(CString* pReason, const char* lpszWhy) {
    if (pReason != nullptr) *pReason = lpszWhy;
    return FALSE;
}

HRESULT OpenFileForReading(const CString& path, DWORD dwShare, IStorage** ppStorage) {
    *ppStorage = nullptr;
    const HRESULT hr = StgOpenStorage(path, nullptr, STGM_TRANSACTED | STGM_READ | dwShare, nullptr, 0, ppStorage);
    if (FAILED(hr)) *ppStorage = nullptr;
    return hr;
}

HRESULT OpenStreamForReading(IStorage* pStorage, const CString& name, IStream** ppStream) {
    *ppStream = nullptr;
    // Compound storage requires exclusive sharing for the streams opened inside it.
    const HRESULT hr = pStorage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, ppStream);
    if (FAILED(hr)) *ppStream = nullptr;
    return hr;
}

// Storage and stream held for one read.
struct OpenedStream {
    IStorage* pStorage = nullptr;
    IStream* pStream = nullptr;
    ~OpenedStream() {
        // The stream belongs to the storage, so it is released first. Either pointer may still be
        // null after a partial open.
        if (pStream != nullptr) pStream->Release();
        if (pStorage != nullptr) pStorage->Release();
    }
};

BOOL OpenDataStream(const CString& path, DWORD dwShare, OpenedStream& opened) {
    // If the stream is missing, the storage already opened stays in opened, whose destructor
    // releases it.
    return SUCCEEDED(OpenFileForReading(path, dwShare, &opened.pStorage)) &&
           SUCCEEDED(OpenStreamForReading(opened.pStorage, GetSnapshotDataStreamName(), &opened.pStream));
}

}  // namespace

BOOL ReadSnapshotHeader(IStream* pStream, SnapshotHeaderRecord& header) {
    // The caller's record is reset first, but a later failure can leave it partly filled, so it
    // counts only when the result is TRUE.
    header = SnapshotHeaderRecord();
    StreamCursor in(pStream);
    char field[SnapshotFile::kHeaderTextField];
    if (!in.DWord(header.dwVersion) || !in.Bytes(field, sizeof field)) return FALSE;
    if (!SnapshotFile::IsReadableVersion(header.dwVersion)) return FALSE;
    // A field without its terminator keeps what fits before one.
    char text[SnapshotFile::kHeaderTextField + 1];
    std::memcpy(text, field, sizeof field);
    text[sizeof field] = '\0';
    char cut[SnapshotFile::kHeaderTextField];
    CopyTextToField(cut, sizeof cut, text);
    header.headerText = cut;
    // The other readable version ends after the text field. A record of kVersion that lacks the
    // flag word is refused, not read as unflagged.
    if (header.dwVersion == SnapshotFile::kVersion) {
        WORD wFlag = 0;
        if (!in.Word(wFlag)) return FALSE;
        header.bHasLayoutFlag = TRUE;
        // Only bit 0 decides: a word of 3 means layout only, a word of 2 does not.
        header.bLayoutOnly = (wFlag & 1) != 0;
    }
    return TRUE;
}

BOOL ReadSnapshotDataLayout(IStream* pStream, SnapshotDataLayout& layout, CString* pReason) {
    layout = SnapshotDataLayout();
    StreamCursor in(pStream);
    if (!in.IsOk()) return Refuse(pReason, "the data stream cannot be read");
    DWORD dwPartSize = 0;
    WORD wNameLength = 0;
    if (!in.DWord(dwPartSize) || !in.DWord(layout.dwVersion)) return Refuse(pReason, "the data stream is cut short");
    if (!SnapshotFile::IsReadableVersion(layout.dwVersion)) return Refuse(pReason, "the data stream has an unknown version");
    if (!in.DWord(layout.dwRowCountField) || !in.Word(wNameLength) || !in.Text(wNameLength, layout.fileName))
        return Refuse(pReason, "the data stream's file name runs past its end");
    DWORD dwColumns = 0;
    if (!in.DWord(dwColumns) || !in.DWord(layout.dwRowWidth)) return Refuse(pReason, "the data stream is cut short");
    // Every column takes at least its record: a count the bytes cannot hold
    // is refused before anything is reserved for it.
    if (dwColumns > in.Remaining() / SnapshotFile::kColumnRecordSize)
        return Refuse(pReason, "the data stream counts more columns than it holds");
    layout.columns.reserve(dwColumns);
    for (DWORD c = 0; c < dwColumns; ++c) {
        SnapshotColumnEntry column;
        WORD wName = 0;
        if (!in.DWord(column.dwSqlType) || !in.DWord(column.dwWidth) || !in.Word(column.wPrecision) ||
            !in.Word(column.wScale) || !in.DWord(column.dwAlwaysOne) || !in.DWord(column.dwNullable) ||
            !in.Word(wName) || !in.Text(wName, column.name))
            return Refuse(pReason, "a column record runs past the data stream's end");
        layout.columns.push_back(column);
    }
    // The stored size leaves out its own 4 bytes. With an empty file name and no columns the
    // cursor stands at 22 and the field must hold 18. The sum is made in 64 bits so that a size
    // near 0xFFFFFFFF cannot wrap.
    if (static_cast<ULONGLONG>(dwPartSize) + 4 != in.GetPosition())
        return Refuse(pReason, "the size of the column part does not match its columns");
    if (ComputeSnapshotRowWidth(layout.columns) != layout.dwRowWidth || (layout.dwRowWidth == 0 && dwColumns != 0))
        return Refuse(pReason, "the row width does not match the columns");
    layout.nFirstRowOffset = in.GetPosition();
    const ULONGLONG nRowBytes = in.Remaining();
    // With a row width of 10 and 35 bytes left there are 3 rows and 5 trailing bytes. A width of 0
    // gives no rows and counts all the bytes as trailing. The row count field is not consulted.
    layout.nRowsPresent = layout.dwRowWidth != 0 ? nRowBytes / layout.dwRowWidth : 0;
    layout.nTrailingBytes = layout.dwRowWidth != 0 ? nRowBytes % layout.dwRowWidth : nRowBytes;
    return TRUE;
}

BOOL ReadSnapshotRow(IStream* pStream, const SnapshotDataLayout& layout, ULONGLONG nRow, std::vector<BYTE>& row) {
    if (pStream == nullptr || nRow >= layout.nRowsPresent) return FALSE;
    LARGE_INTEGER at;
    // The check against nRowsPresent keeps this offset inside the measured stream: with rows
    // starting at 60 and a width of 10, row 2 is read at 80.
    at.QuadPart = static_cast<LONGLONG>(layout.nFirstRowOffset + nRow * layout.dwRowWidth);
    if (FAILED(pStream->Seek(at, STREAM_SEEK_SET, nullptr))) return FALSE;
    row.resize(layout.dwRowWidth);
    ULONG nRead = 0;
    return SUCCEEDED(pStream->Read(row.data(), layout.dwRowWidth, &nRead)) && nRead == layout.dwRowWidth;
}

BOOL SnapshotFileHasValidDataStream(const CString& path) {
    OpenedStream opened;
    if (!OpenDataStream(path, STGM_SHARE_DENY_WRITE, opened)) return FALSE;
    StreamCursor in(opened.pStream);
    DWORD dwPartSize = 0;
    DWORD dwVersion = 0;
    // Looks at the first 8 bytes only, so TRUE does not promise that ReadSnapshotDataLayout will
    // accept the columns.
    return in.DWord(dwPartSize) && in.DWord(dwVersion) && SnapshotFile::IsReadableVersion(dwVersion);
}

BOOL SnapshotFileIsLayoutOnly(const CString& path) {
    IStorage* pStorage = nullptr;
    if (FAILED(OpenFileForReading(path, STGM_SHARE_DENY_NONE, &pStorage))) return FALSE;
    OpenedStream report;
    // Handing the storage over here gets it released on every return below. The report stream is
    // opened just to prove that it exists; its content is not read.
    report.pStorage = pStorage;
    if (FAILED(OpenStreamForReading(pStorage, ZelGetString(IDS_REPORT_HEADER_STREAM), &report.pStream))) return FALSE;
    IStream* pHeader = nullptr;
    if (FAILED(OpenStreamForReading(pStorage, GetSnapshotHeaderStreamName(), &pHeader))) return FALSE;
    SnapshotHeaderRecord header;
    const BOOL bRead = ReadSnapshotHeader(pHeader, header);
    pHeader->Release();
    return bRead && header.bHasLayoutFlag && header.bLayoutOnly;
}

BOOL ReadSnapshotColumnDescriptions(const CString& path, SnapshotColumnDescriptions& descriptions) {
    descriptions.clear();
    OpenedStream opened;
    if (!OpenDataStream(path, STGM_SHARE_DENY_WRITE, opened)) return FALSE;
    SnapshotDataLayout layout;
    if (!ReadSnapshotDataLayout(opened.pStream, layout)) return FALSE;
    for (const SnapshotColumnEntry& column : layout.columns) {
        // Unnamed columns are skipped, so an index into the list need not be the column's index in
        // the file. The cast brings back negative SQL types: 0xFFFFFFFF becomes -1.
        if (!column.name.IsEmpty()) descriptions.emplace_back(static_cast<int>(column.dwSqlType), column.name);
    }
    return TRUE;
}

// ---- SnapshotFileReader ------------------------------------------------------------------

BOOL SnapshotFileReader::Open(const CString& path, CString* pReason) {
    Close();
    if (FAILED(OpenFileForReading(path, STGM_SHARE_DENY_WRITE, &m_pStorage))) return Refuse(pReason, "the file cannot be opened");
    IStream* pStream = nullptr;
    if (FAILED(OpenStreamForReading(m_pStorage, GetSnapshotDataStreamName(), &pStream))) {
        Close();
        return Refuse(pReason, "the file holds no snapshot data");
    }
    // OpenStream takes its own reference when it succeeds, so the local one is released either
    // way. When it refuses the data, it has also closed m_pStorage.
    const BOOL bOpened = OpenStream(pStream, pReason);
    pStream->Release();
    return bOpened;
}

BOOL SnapshotFileReader::OpenStream(IStream* pStream, CString* pReason) {
    if (pStream == nullptr) return Refuse(pReason, "no data stream");
    // The layout is parsed straight into m_layout, overwriting the previous one, so a failure has
    // to close the reader completely.
    if (!ReadSnapshotDataLayout(pStream, m_layout, pReason)) {
        Close();
        return FALSE;
    }
    if (m_layout.nTrailingBytes != 0) {
        Close();
        return Refuse(pReason, "the last row of the data stream is cut short");
    }
    // The new reference is taken before the old one is dropped, in case both are the same stream.
    pStream->AddRef();
    if (m_pStream != nullptr) m_pStream->Release();
    m_pStream = pStream;
    return TRUE;
}

void SnapshotFileReader::Close() {
    if (m_pStream != nullptr) m_pStream->Release();
    if (m_pStorage != nullptr) m_pStorage->Release();
    m_pStream = nullptr;
    m_pStorage = nullptr;
    // The empty layout has no rows, so ReadRow fails until the next successful open.
    m_layout = SnapshotDataLayout();
}

BOOL SnapshotFileReader::ReadRow(ULONGLONG nRow, std::vector<BYTE>& row) const {
    return ReadSnapshotRow(m_pStream, m_layout, nRow, row);
}

BOOL SnapshotFileReader::ReadHeader(SnapshotHeaderRecord& header) const {
    // A reader opened over a bare stream has no storage to look for a header in.
    if (m_pStorage == nullptr) return FALSE;
    IStream* pHeader = nullptr;
    if (FAILED(OpenStreamForReading(m_pStorage, GetSnapshotHeaderStreamName(), &pHeader))) return FALSE;
    const BOOL bRead = ReadSnapshotHeader(pHeader, header);
    pHeader->Release();
    return bRead;
}
