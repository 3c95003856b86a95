#include "BufferedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CBufferedFile, CFile)

BOOL CWriteBuffer::Append(const void* lpBuf, UINT nCount) {
    if (!HasRoom(nCount)) return FALSE;
    if (nCount > 0) std::memcpy(m_data + m_nLength, lpBuf, nCount);
    m_nLength += nCount;
    return TRUE;
}

void CWriteBuffer::Consume(UINT nCount) {
    if (nCount >= m_nLength) {
        m_nLength = 0;
        return;
    }
    std::memmove(m_data, m_data + nCount, m_nLength - nCount);
    m_nLength -= nCount;
}

CBufferedFile::~CBufferedFile() {
    if (m_hFile == hFileNull) return;
    try {
        FlushBuffer();
    } catch (const CException&) {
        // Nobody is left to tell; the base destructor releases the handle.
    }
}

void CBufferedFile::FlushBuffer() {
    if (m_buffer.GetLength() == 0) return;
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    // Written here rather than through CFile::Write, which does not say how
    // much of a failed write reached the file.
    while (m_buffer.GetLength() > 0) {
        ssize_t n = ::write(m_hFile, m_buffer.GetData(), m_buffer.GetLength());
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno);
        }
        if (n == 0) AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        m_buffer.Consume(static_cast<UINT>(n));
        m_nSinceWriteOut += static_cast<ULONGLONG>(n);
    }
    // The file goes out to the disk while it grows, not all at its end: the
    // export is moved over the previous file when it is complete, and the
    // file system then places every block still held in memory inside that
    // move, which a large export would wait for. Only a hint: its failure
    // changes nothing.
    constexpr ULONGLONG kWriteOutEvery = 8u << 20;
    if (m_nSinceWriteOut >= kWriteOutEvery) {
        m_nSinceWriteOut = 0;
        (void)::sync_file_range(m_hFile, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
}

void CBufferedFile::Write(const void* lpBuf, UINT nCount) {
    if (!m_buffer.HasRoom(nCount)) FlushBuffer();
    if (m_buffer.HasRoom(nCount)) {
        m_buffer.Append(lpBuf, nCount);
        return;
    }
    CFile::Write(lpBuf, nCount);
}

ULONGLONG CBufferedFile::Seek(LONGLONG lOff, UINT nFrom) {
    FlushBuffer();
    return CFile::Seek(lOff, nFrom);
}

ULONGLONG CBufferedFile::GetPosition() const {
    FlushHeld();
    return CFile::GetPosition();
}

ULONGLONG CBufferedFile::GetLength() const {
    FlushHeld();
    return CFile::GetLength();
}

void CBufferedFile::SetLength(ULONGLONG dwNewLen) {
    FlushBuffer();
    CFile::SetLength(dwNewLen);
}

UINT CBufferedFile::Read(void* lpBuf, UINT nCount) {
    FlushBuffer();
    return CFile::Read(lpBuf, nCount);
}

void CBufferedFile::Flush() {
    FlushBuffer();
    CFile::Flush();
}

void CBufferedFile::Close() {
    if (m_hFile == hFileNull) {
        m_buffer.Clear();
        return;
    }
    bool failed = false;
    CFileException failure;
    try {
        FlushBuffer();
    } catch (const CFileException& e) {
        failed = true;
        failure = e;
    }
    m_buffer.Clear();
    try {
        CFile::Close();
    } catch (const CFileException& e) {
        if (!failed) {
            failed = true;
            failure = e;
        }
    }
    if (failed) throw failure;
}

void CBufferedFile::Abort() {
    m_buffer.Clear();
    CFile::Abort();
}

BOOL CBufferedFile::GetStatus(CFileStatus& rStatus) {
    FlushBuffer();
    return CFile::GetStatus(rStatus);
}

CBufferedFile* CBufferedFile::Duplicate() const {
    if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, EBADF, m_strFileName);
    int fd = ::dup(m_hFile);
    if (fd < 0) CFileException::ThrowErrno(errno, m_strFileName);
    auto* copy = new CBufferedFile(fd);
    copy->m_strFileName = m_strFileName;
    copy->m_bCloseOnDelete = m_bCloseOnDelete;
    return copy;
}
