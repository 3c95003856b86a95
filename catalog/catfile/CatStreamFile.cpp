/*
 * Maps the framework's file calls onto one IStream, turning each failed HRESULT into a
 * CFileException that carries the stream's name. Every access first checks the pointer, so a file
 * built on null or already closed throws E_FAIL instead of crashing. Close, Abort and the
 * destructor share one release path.
 */
#include "CatStreamFile.h"

#include "Exceptions.h"

void CatThrowStorageError(HRESULT hr, LPCTSTR lpszName) {
    throw CFileException(CFileException::generic, static_cast<LONG>(hr), lpszName);
}

CatStreamFile::CatStreamFile(IStream* pStream, LPCTSTR lpszName) : m_pStream(pStream) {
    if (lpszName != nullptr) m_strFileName = lpszName;
}

CatStreamFile::~CatStreamFile() { Abort(); }

void CatStreamFile::ThrowStorage(HRESULT hr) const { CatThrowStorageError(hr, m_strFileName); }

ULONGLONG CatStreamFile::GetPosition() const {
    if (m_pStream == nullptr) ThrowStorage(E_FAIL);
    ULARGE_INTEGER pos{};
    LARGE_INTEGER zero{};
    const HRESULT hr = m_pStream->Seek(zero, STREAM_SEEK_CUR, &pos);
    if (FAILED(hr)) ThrowStorage(hr);
    return pos.QuadPart;
}

// nFrom is passed on unchanged, which works because the begin, current and end origins are 0, 1
// and 2 in both CFile and IStream. A failure here is reported as badSeek, not generic.
ULONGLONG CatStreamFile::Seek(LONGLONG lOff, UINT nFrom) {
    if (m_pStream == nullptr) ThrowStorage(E_FAIL);
    LARGE_INTEGER move{};
    move.QuadPart = lOff;
    ULARGE_INTEGER pos{};
    const HRESULT hr = m_pStream->Seek(move, nFrom, &pos);
    if (FAILED(hr)) throw CFileException(CFileException::badSeek, static_cast<LONG>(hr), m_strFileName);
    return pos.QuadPart;
}

ULONGLONG CatStreamFile::GetLength() const {
    if (m_pStream == nullptr) ThrowStorage(E_FAIL);
    STATSTG stat{};
    const HRESULT hr = m_pStream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) ThrowStorage(hr);
    return stat.cbSize.QuadPart;
}

void CatStreamFile::SetLength(ULONGLONG dwNewLen) {
    if (m_pStream == nullptr) ThrowStorage(E_FAIL);
    ULARGE_INTEGER size{};
    size.QuadPart = dwNewLen;
    const HRESULT hr = m_pStream->SetSize(size);
    if (FAILED(hr)) ThrowStorage(hr);
}

// Returns the count actually read, which may be less than nCount at the end of the stream.
UINT CatStreamFile::Read(void* lpBuf, UINT nCount) {
    if (m_pStream == nullptr) ThrowStorage(E_FAIL);
    if (nCount == 0) return 0;
    ULONG nRead = 0;
    const HRESULT hr = m_pStream->Read(lpBuf, nCount, &nRead);
    if (FAILED(hr)) ThrowStorage(hr);
    return nRead;
}

void CatStreamFile::Write(const void* lpBuf, UINT nCount) {
    if (m_pStream == nullptr) ThrowStorage(E_FAIL);
    if (nCount == 0) return;
    ULONG nWritten = 0;
    const HRESULT hr = m_pStream->Write(lpBuf, nCount, &nWritten);
    if (FAILED(hr)) ThrowStorage(hr);
    // A stream may accept fewer bytes and still report success, so a short write is raised as
    // diskFull.
    if (nWritten != nCount) throw CFileException(CFileException::diskFull, -1, m_strFileName);
}

void CatStreamFile::Close() { Abort(); }

void CatStreamFile::Abort() {
    if (m_pStream != nullptr) {
        m_pStream->Release();
        // Clearing the pointer lets Close be followed by the destructor without a second Release.
        m_pStream = nullptr;
    }
}

void CatStreamFile::LockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
void CatStreamFile::UnlockRange(ULONGLONG, ULONGLONG) { AfxThrowNotSupportedException(); }
