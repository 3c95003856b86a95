// Writes the two streams of a local snapshot file.
//
// Nothing of an earlier snapshot is lost before the new one is complete: the
// new streams are written under temporary element names, and only Finish
// puts them in place of the old ones (and, for a file the writer opened
// itself, commits the file, which replaces it in one rename). Abandon, a
// failure and the destructor of an unfinished write remove the temporary
// elements and leave the file as it was; a file the writer had to create is
// deleted again.
//
// A storage given by the caller (a report being saved) is not committed:
// the caller commits it after the rest of its save.
#pragma once

#include "data/snapfile/SnapshotFileFormat.h"
#include "Storage.h"

class SnapshotFileWriter {
public:
    SnapshotFileWriter() = default;
    ~SnapshotFileWriter();
    SnapshotFileWriter(const SnapshotFileWriter&) = delete;
    SnapshotFileWriter& operator=(const SnapshotFileWriter&) = delete;

    // Opens the compound file at the (stored-form) path for writing,
    // creating it when it does not exist.
    HRESULT BeginFile(const CString& path);
    // Writes into the caller's storage (kept referenced until the end).
    HRESULT BeginStorage(IStorage* pStorage);

    // The header stream: version, the text cut to its field (never inside a
    // character) and the layout-only flag.
    HRESULT WriteHeaderStream(const CString& headerText, BOOL bLayoutOnly);
    // The data stream's column part; the stream stays open for the rows.
    HRESULT BeginDataStream(const CString& fileNameText, const SnapshotColumnList& columns);
    // Appends bytes of rows to the data stream.
    HRESULT WriteBytes(const void* pBytes, ULONG nCount);
    // The data stream as a copy of another file's (read to its end in
    // blocks of 4096 bytes).
    HRESULT CopyDataStream(IStream* pSource);
    // Drops the data stream begun so far and copies another's in its place.
    HRESULT ReplaceDataStream(IStream* pSource);

    // Puts the written streams in place (with the row count written into
    // its field when asked) and commits a file of its own. On failure the
    // write is abandoned.
    HRESULT Finish(BOOL bFillRowCount, DWORD dwRowCount);
    // Drops everything written since Begin.
    void Abandon();

    BOOL IsOpen() const { return m_pStorage != nullptr; }
    BOOL IsDataStreamOpen() const { return m_pData != nullptr; }
    DWORD GetRowWidth() const { return m_dwRowWidth; }

    // The temporary element name a stream is written under.
    static CString TemporaryElementName(const CString& name);

private:
    HRESULT CreateStream(const CString& name, IStream** ppStream);
    void Release();

    IStorage* m_pStorage = nullptr;
    IStream* m_pData = nullptr;
    BOOL m_bOwnFile = FALSE;
    BOOL m_bCreatedFile = FALSE;
    CString m_path;
    BOOL m_bHeaderWritten = FALSE;
    BOOL m_bDataWritten = FALSE;
    DWORD m_dwRowWidth = 0;
    DWORD m_dwRowCountPosition = 0;
};

// Copies the data stream of the source storage into the compound file at
// the path (created when missing) or into the given target storage, in
// blocks of 4096 bytes, with the same protection as the writer: the old data
// stream stays until the copy is complete. A target storage is not
// committed. The answer is the copy's result (a failed copy fails).
HRESULT CopySnapshotDataStream(IStorage* pSource, IStorage* pTarget, const CString& targetPath);
