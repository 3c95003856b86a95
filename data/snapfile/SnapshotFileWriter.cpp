/*
 * Builds snapshot streams under temporary names in a compound file or in a caller's storage, then
 * swaps them in for the old ones. A write starts with BeginFile or BeginStorage, goes on with the
 * header stream and a data stream in either order, and ends in Finish or Abandon. The written
 * flags tell those two which temporary elements exist, and the ownership flags decide between
 * commit or revert of an own file and plain clean-up in a caller's storage. A data stream is
 * either composed from columns and row bytes or copied whole from another stream.
 */
#include "data/snapfile/SnapshotFileWriter.h"

#include "PathUtils.h"
#include "TextUtils.h"

#include "NativePath.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// In transacted mode changes stay out of the file until Commit, which is what lets Abandon undo
// them with Revert.
constexpr DWORD kOpenForWrite = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr ULONG kCopyBlock = 4096;

void PutWord(std::vector<BYTE>& out, WORD w) {
    // Low byte first, the order in which the reader's cursor puts words together.
    out.push_back(static_cast<BYTE>(w & 0xFF));
    out.push_back(static_cast<BYTE>(w >> 8));
}

void PutDWord(std::vector<BYTE>& out, DWORD dw) {
    // 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>((dw >> (8 * i)) & 0xFF));
}

// The text cut to at most nMax bytes, never inside a character.
CString CutText(const CString& text, size_t nMax) {
    if (static_cast<size_t>(text.GetLength()) <= nMax) return text;
    // One byte more than nMax, for the terminator that CopyTextToField needs.
    std::vector<char> field(nMax + 1);
    CopyTextToField(field.data(), field.size(), text);
    return CString(field.data());
}

HRESULT WriteAll(IStream* pStream, const void* pBytes, ULONG nCount) {
    ULONG nWritten = 0;
    const HRESULT hr = pStream->Write(pBytes, nCount, &nWritten);
    if (FAILED(hr)) return hr;
    // A write that succeeds but stores fewer bytes is turned into an error, so callers need to
    // check only the result.
    return nWritten == nCount ? S_OK : STG_E_WRITEFAULT;
}

HRESULT SeekTo(IStream* pStream, ULONGLONG nPosition) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(nPosition);
    return pStream->Seek(at, STREAM_SEEK_SET, nullptr);
}

HRESULT SeekToEnd(IStream* pStream, ULONGLONG* pnEnd) {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER end;
    const HRESULT hr = pStream->Seek(zero, STREAM_SEEK_END, &end);
    if (SUCCEEDED(hr) && pnEnd != nullptr) *pnEnd = end.QuadPart;
    return hr;
}

// Leaves the stream positioned just after the patched value, so anything appended next would need
// a seek to the end first.
HRESULT PatchDWord(IStream* pStream, ULONGLONG nPosition, DWORD dwValue) {
    std::vector<BYTE> bytes;
    PutDWord(bytes, dwValue);
    HRESULT hr = SeekTo(pStream, nPosition);
    if (SUCCEEDED(hr)) hr = WriteAll(pStream, bytes.data(), static_cast<ULONG>(bytes.size()));
    return hr;
}

// Destroys the element when it is there.
void DestroyIfPresent(IStorage* pStorage, const CString& name) { (void)pStorage->DestroyElement(name); }

// The temporary element takes the old element's place.
HRESULT PutInPlace(IStorage* pStorage, const CString& name) {
    const CString temporary = SnapshotFileWriter::TemporaryElementName(name);
    const HRESULT hr = pStorage->DestroyElement(name);
    // A missing old element is normal on a first save. Any other failure stops before the rename,
    // which needs the name to be free.
    if (FAILED(hr) && hr != STG_E_FILENOTFOUND) return hr;
    return pStorage->RenameElement(temporary, name);
}

// Opens the compound file at the path for writing, creating it when it does
// not exist (or is no compound file).
HRESULT OpenForWrite(const CString& path, IStorage** ppStorage, BOOL& rbCreated) {
    rbCreated = FALSE;
    HRESULT hr = StgOpenStorage(path, nullptr, kOpenForWrite, nullptr, 0, ppStorage);
    if (hr == STG_E_FILENOTFOUND || hr == STG_E_FILEALREADYEXISTS) {
        // StgOpenStorage reports STG_E_FILEALREADYEXISTS for a file that exists but is no compound
        // file. Such a file is replaced, yet not reported as created, so Abandon will not delete
        // it.
        const BOOL bExisted = hr == STG_E_FILEALREADYEXISTS;
        hr = StgCreateDocfile(path, kOpenForWrite | STGM_CREATE, 0, ppStorage);
        rbCreated = SUCCEEDED(hr) && !bExisted;
    }
    if (FAILED(hr)) *ppStorage = nullptr;
    return hr;
}

void DeleteFileAt(const CString& path) { (void)std::remove(ZelNativePath(path.Str()).c_str()); }

}  // namespace

CString SnapshotFileWriter::TemporaryElementName(const CString& name) { return "~" + name; }

// After a successful Finish the storage pointer is null, and this does nothing.
SnapshotFileWriter::~SnapshotFileWriter() { Abandon(); }

HRESULT SnapshotFileWriter::BeginFile(const CString& path) {
    // An unfinished earlier write is dropped before the new one starts, even if the open below
    // then fails.
    Abandon();
    IStorage* pStorage = nullptr;
    BOOL bCreated = FALSE;
    const HRESULT hr = OpenForWrite(path, &pStorage, bCreated);
    if (FAILED(hr)) return hr;
    m_pStorage = pStorage;
    m_bOwnFile = TRUE;
    m_bCreatedFile = bCreated;
    m_path = path;
    return S_OK;
}

HRESULT SnapshotFileWriter::BeginStorage(IStorage* pStorage) {
    Abandon();
    if (pStorage == nullptr) return STG_E_INVALIDPOINTER;
    // This reference balances the one Release gives back, so the caller keeps its own.
    pStorage->AddRef();
    m_pStorage = pStorage;
    m_bOwnFile = FALSE;
    m_bCreatedFile = FALSE;
    m_path.Empty();
    return S_OK;
}

HRESULT SnapshotFileWriter::CreateStream(const CString& name, IStream** ppStream) {
    const CString temporary = TemporaryElementName(name);
    // Clears a temporary element left by an earlier attempt, including the one ReplaceDataStream
    // has just let go of.
    DestroyIfPresent(m_pStorage, temporary);
    return m_pStorage->CreateStream(temporary, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, ppStream);
}

HRESULT SnapshotFileWriter::WriteHeaderStream(const CString& headerText, BOOL bLayoutOnly) {
    if (m_pStorage == nullptr) return E_UNEXPECTED;
    IStream* pStream = nullptr;
    HRESULT hr = CreateStream(GetSnapshotHeaderStreamName(), &pStream);
    if (FAILED(hr)) return hr;
    std::vector<BYTE> record;
    PutDWord(record, SnapshotFile::kVersion);
    char field[SnapshotFile::kHeaderTextField];
    CopyTextToField(field, sizeof field, headerText);
    record.insert(record.end(), field, field + sizeof field);
    PutWord(record, bLayoutOnly ? 1 : 0);
    hr = WriteAll(pStream, record.data(), static_cast<ULONG>(record.size()));
    // Closed at once, because Finish renames this element and it must not be open then.
    pStream->Release();
    if (SUCCEEDED(hr)) m_bHeaderWritten = TRUE;
    return hr;
}

HRESULT SnapshotFileWriter::BeginDataStream(const CString& fileNameText, const SnapshotColumnList& columns) {
    // One data stream at a time: a second begin is refused while the first is open.
    if (m_pStorage == nullptr || m_pData != nullptr) return E_UNEXPECTED;
    const DWORD dwRowWidth = ComputeSnapshotRowWidth(columns);
    // The reader refuses columns with a row width of 0, so such a stream is not started.
    if (dwRowWidth == 0 && !columns.empty()) return STG_E_INVALIDPARAMETER;
    HRESULT hr = CreateStream(GetSnapshotDataStreamName(), &m_pData);
    if (FAILED(hr)) {
        m_pData = nullptr;
        return hr;
    }
    // Set as soon as the element exists, so that Abandon removes it from a caller's storage even
    // if writing the column part fails.
    m_bDataWritten = TRUE;
    std::vector<BYTE> part;
    PutDWord(part, 0);  // the size of the column part, patched below
    PutDWord(part, SnapshotFile::kVersion);
    // This is 8, after the size and version fields. Finish patches the row count here, and until
    // then the field holds 0.
    m_dwRowCountPosition = static_cast<DWORD>(part.size());
    PutDWord(part, 0);
    // The length is stored in a WORD, so names are cut to 65535 bytes; a longer one would wrap its
    // length and misplace every field after it.
    const CString fileName = CutText(fileNameText, 0xFFFF);
    PutWord(part, static_cast<WORD>(fileName.GetLength()));
    part.insert(part.end(), fileName.View().begin(), fileName.View().end());
    PutDWord(part, static_cast<DWORD>(columns.size()));
    PutDWord(part, dwRowWidth);
    for (const SnapshotColumnEntry& column : columns) {
        const CString name = CutText(column.name, 0xFFFF);
        PutDWord(part, column.dwSqlType);
        PutDWord(part, column.dwWidth);
        PutWord(part, column.wPrecision);
        PutWord(part, column.wScale);
        PutDWord(part, column.dwAlwaysOne);
        PutDWord(part, column.dwNullable);
        PutWord(part, static_cast<WORD>(name.GetLength()));
        part.insert(part.end(), name.View().begin(), name.View().end());
    }
    if (part.size() - 4 > 0xFFFFFFFFu) return STG_E_INVALIDPARAMETER;
    // The size field does not count itself: with the file name "abc" and no columns the part is 25
    // bytes long and 21 is stored. The reader checks this sum.
    const DWORD dwPartSize = static_cast<DWORD>(part.size() - 4);
    std::memcpy(part.data(), &dwPartSize, sizeof dwPartSize);
    hr = WriteAll(m_pData, part.data(), static_cast<ULONG>(part.size()));
    if (SUCCEEDED(hr)) m_dwRowWidth = dwRowWidth;
    return hr;
}

HRESULT SnapshotFileWriter::WriteBytes(const void* pBytes, ULONG nCount) {
    if (m_pData == nullptr) return E_UNEXPECTED;
    // The bytes need not be whole rows per call, but the total must come to whole rows, or
    // SnapshotFileReader refuses the stream for its trailing bytes.
    return WriteAll(m_pData, pBytes, nCount);
}

HRESULT SnapshotFileWriter::Finish(BOOL bFillRowCount, DWORD dwRowCount) {
    if (m_pStorage == nullptr) return E_UNEXPECTED;
    HRESULT hr = S_OK;
    if (m_pData != nullptr) {
        if (bFillRowCount) hr = PatchDWord(m_pData, m_dwRowCountPosition, dwRowCount);
        if (SUCCEEDED(hr)) hr = SeekToEnd(m_pData, nullptr);
        // Released before PutInPlace, since an element cannot be renamed while it is open.
        m_pData->Release();
        m_pData = nullptr;
    }
    // A stream that was not written in this round is not touched, so the storage keeps its old
    // one.
    if (SUCCEEDED(hr) && m_bHeaderWritten) hr = PutInPlace(m_pStorage, GetSnapshotHeaderStreamName());
    if (SUCCEEDED(hr) && m_bDataWritten) hr = PutInPlace(m_pStorage, GetSnapshotDataStreamName());
    // Both swaps reach an own file in this single commit; if it fails, Abandon reverts them
    // together.
    if (SUCCEEDED(hr) && m_bOwnFile) hr = m_pStorage->Commit(STGC_DEFAULT);
    if (FAILED(hr)) {
        Abandon();
        return hr;
    }
    // Release does not reset these two flags, so they are cleared here; otherwise the next write
    // would try to place streams it never wrote.
    m_bHeaderWritten = m_bDataWritten = FALSE;
    Release();
    return S_OK;
}

void SnapshotFileWriter::Abandon() {
    if (m_pData != nullptr) {
        m_pData->Release();
        m_pData = nullptr;
    }
    if (m_pStorage == nullptr) return;
    // Revert is kept to an own file: on a caller's storage it would also throw away the caller's
    // uncommitted changes.
    if (m_bOwnFile) {
        (void)m_pStorage->Revert();
    } else {
        // The caller's storage keeps its own elements; only what this write
        // added goes.
        if (m_bHeaderWritten) DestroyIfPresent(m_pStorage, TemporaryElementName(GetSnapshotHeaderStreamName()));
        if (m_bDataWritten) DestroyIfPresent(m_pStorage, TemporaryElementName(GetSnapshotDataStreamName()));
    }
    // The decision and the path are saved first because Release clears both. The file is deleted
    // only after Release has let go of the storage that holds it open.
    const BOOL bDelete = m_bOwnFile && m_bCreatedFile;
    const CString path = m_path;
    m_bHeaderWritten = m_bDataWritten = FALSE;
    Release();
    if (bDelete) DeleteFileAt(path);
}

void SnapshotFileWriter::Release() {
    if (m_pStorage != nullptr) m_pStorage->Release();
    m_pStorage = nullptr;
    m_bOwnFile = m_bCreatedFile = FALSE;
    m_path.Empty();
    m_dwRowWidth = 0;
    m_dwRowCountPosition = 0;
}

HRESULT SnapshotFileWriter::CopyDataStream(IStream* pSource) {
    // Copying starts at the source's current position, with no rewind, and the content is not
    // checked.
    if (m_pStorage == nullptr || m_pData != nullptr || pSource == nullptr) return E_UNEXPECTED;
    HRESULT hr = CreateStream(GetSnapshotDataStreamName(), &m_pData);
    if (FAILED(hr)) {
        m_pData = nullptr;
        return hr;
    }
    m_bDataWritten = TRUE;
    std::vector<BYTE> block(kCopyBlock);
    for (;;) {
        ULONG nRead = 0;
        hr = pSource->Read(block.data(), kCopyBlock, &nRead);
        // On failure the partial stream stays open. The caller must then either Abandon the write
        // or start the data again with ReplaceDataStream.
        if (FAILED(hr)) return hr;
        if (nRead > 0) {
            hr = WriteAll(m_pData, block.data(), nRead);
            if (FAILED(hr)) return hr;
        }
        // A short block marks the end: 10000 bytes arrive as 4096, 4096 and 1808. A length of
        // exactly 8192 takes a third read that returns 0.
        if (nRead < kCopyBlock) return S_OK;
    }
}

HRESULT SnapshotFileWriter::ReplaceDataStream(IStream* pSource) {
    // Closing the stream lets CreateStream destroy the old temporary element and reuse its name. A
    // header already written is not affected.
    if (m_pData != nullptr) {
        m_pData->Release();
        m_pData = nullptr;
    }
    return CopyDataStream(pSource);
}

HRESULT CopySnapshotDataStream(IStorage* pSource, IStorage* pTarget, const CString& targetPath) {
    if (pSource == nullptr) return STG_E_INVALIDPOINTER;
    IStream* pFrom = nullptr;
    // The source is opened before the writer begins, so a source without a data stream leaves the
    // target untouched.
    HRESULT hr = pSource->OpenStream(GetSnapshotDataStreamName(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pFrom);
    if (FAILED(hr)) return hr;
    SnapshotFileWriter writer;
    // A given target storage wins, and targetPath is then ignored.
    hr = pTarget != nullptr ? writer.BeginStorage(pTarget) : writer.BeginFile(targetPath);
    if (SUCCEEDED(hr)) hr = writer.CopyDataStream(pFrom);
    pFrom->Release();
    // FALSE keeps the row count field as it was copied. Finish abandons the write itself on
    // failure, so no Abandon is needed on this path.
    if (SUCCEEDED(hr)) return writer.Finish(FALSE, 0);
    writer.Abandon();
    return hr;
}
