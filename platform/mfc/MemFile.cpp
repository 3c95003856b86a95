// CMemFile: a growable byte buffer with the CFile interface.
#include "CFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// Keeps a file's content in one memory block and moves a position through it. Write and SetLength
// call GrowFile when the block is too small, while Read and Seek leave its size alone. Attach,
// Detach and Close reset the same buffer, size, position and ownership fields, so a closed object
// can be used again.
IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    Close();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    // A fixed buffer is the file's content; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

// The caller becomes the owner of the returned block. m_bAutoDelete goes back to TRUE so that a
// block grown afterwards is freed by Close.
BYTE* CMemFile::Detach() {
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
    return p;
}

void CMemFile::Close() {
    // An attached block has m_bAutoDelete FALSE and stays with whoever supplied it.
    if (m_lpBuffer != nullptr && m_bAutoDelete) std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = TRUE;
}

void CMemFile::GrowFile(size_t nNewSize) {
    if (nNewSize <= m_nBufferSize) return;
    if (m_nGrowBytes == 0) AfxThrowMemoryException();
    size_t grow = m_nGrowBytes;
    if (nNewSize > std::numeric_limits<size_t>::max() - grow) AfxThrowMemoryException();
    // Rounds up to a multiple of the step: with grow 1024, a request for 1025 bytes gives 2048.
    size_t newSize = ((nNewSize + grow - 1) / grow) * grow;
    // realloc accepts only null or a block from the malloc family, so an attached block that may
    // grow must come from there.
    BYTE* p = static_cast<BYTE*>(std::realloc(m_lpBuffer, newSize));
    if (p == nullptr) AfxThrowMemoryException();
    std::memset(p + m_nBufferSize, 0, newSize - m_nBufferSize);
    // Stored only after the null check, so a failed realloc leaves the old block and its size in
    // force.
    m_lpBuffer = p;
    m_nBufferSize = newSize;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom) {
    LONGLONG base = nFrom == begin ? 0
                  : nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                  : nFrom == end     ? static_cast<LONGLONG>(m_nFileSize)
                                     : -1;
    if (base < 0) AfxThrowInvalidArgException();
    if ((lOff < 0 && -lOff > base) || (lOff > 0 && lOff > std::numeric_limits<LONGLONG>::max() - base))
        AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
    // The position may lie beyond the end; the file gets longer only when something is written
    // there.
    m_nPosition = static_cast<size_t>(base + lOff);
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen) {
    if (dwNewLen > std::numeric_limits<size_t>::max() / 2) AfxThrowMemoryException();
    size_t n = static_cast<size_t>(dwNewLen);
    if (n > m_nBufferSize) GrowFile(n);
    if (n > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, n - m_nFileSize);
    m_nFileSize = n;
    if (m_nPosition > n) m_nPosition = n;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0 || m_nPosition >= m_nFileSize) return 0;
    size_t n = m_nFileSize - m_nPosition;
    if (n > nCount) n = nCount;
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    if (m_nPosition > std::numeric_limits<size_t>::max() / 2) AfxThrowMemoryException();
    // The check above keeps this sum from overflowing.
    size_t end = m_nPosition + nCount;
    if (end > m_nBufferSize) GrowFile(end);
    // Bytes between the old end and a position sought beyond it read as zero.
    if (m_nPosition > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
    if (end > m_nFileSize) m_nFileSize = end;
}
