// A file that gathers small writes in a fixed buffer inside the object and
// hands them to the operating system in blocks of 64 KiB. The delimited
// export writes every field, delimiter and line end on its own; this turns
// them into few system calls.
//
// The buffered bytes belong at the file's current position: every operation
// that looks at the position, the length or the contents (Seek, GetPosition,
// GetLength, SetLength, Read, Flush, Close) writes them first.
#pragma once

#include "CFile.h"

#include <cstring>

class CWriteBuffer : public CObject {
public:
    static constexpr UINT kCapacity = 64 * 1024;

    CWriteBuffer() = default;
    ~CWriteBuffer() override = default;

    BOOL HasRoom(UINT nCount) const { return m_nCapacity - m_nLength >= nCount; }
    // Copies the bytes after the held ones; 0 (and nothing copied) without room.
    BOOL Append(const void* lpBuf, UINT nCount);
    // The same for a caller that checked HasRoom: inline, for the small
    // writes of every field.
    void AppendChecked(const void* lpBuf, UINT nCount) {
        std::memcpy(m_data + m_nLength, lpBuf, nCount);
        m_nLength += nCount;
    }
    void Clear() { m_nLength = 0; }
    // Drops the first nCount held bytes (those a partial flush wrote).
    void Consume(UINT nCount);
    UINT GetLength() const { return m_nLength; }
    const BYTE* GetData() const { return m_data; }

private:
    UINT m_nCapacity = kCapacity;
    UINT m_nLength = 0;
    BYTE m_data[kCapacity];
};

class CBufferedFile : public CFile {
    DECLARE_DYNAMIC(CBufferedFile)
public:
    CBufferedFile() = default;
    explicit CBufferedFile(int hFile) : CFile(hFile) {}
    CBufferedFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile(lpszFileName, nOpenFlags) {}
    // Writes what is still buffered when it can; an owner that wants to know
    // of a failure calls Close first.
    ~CBufferedFile() override;

    // Writes the held bytes. After a failure the buffer keeps exactly the
    // bytes that did not reach the file, so a later flush neither loses nor
    // repeats any, and the file error is raised.
    void FlushBuffer();

    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Flush() override;
    // Always ends closed with an empty buffer; a failure to write the held
    // bytes or to close is raised after that.
    void Close() override;
    // Closes at once and drops the held bytes.
    void Abort() override;
    // Byte-range locking is not offered: both succeed without effect.
    void LockRange(ULONGLONG, ULONGLONG) override {}
    void UnlockRange(ULONGLONG, ULONGLONG) override {}
    BOOL GetStatus(CFileStatus& rStatus);

    // A second object on a duplicate of the same open file, with an empty
    // buffer; the bytes held here are neither written nor copied.
    CBufferedFile* Duplicate() const;

    UINT GetBufferedLength() const { return m_buffer.GetLength(); }
    // Takes the bytes into the buffer when the file is open and they fit,
    // without a call; false (nothing taken) otherwise, for Write to do.
    bool TryHold(const void* lpBuf, UINT nCount) {
        if (m_hFile == hFileNull || !m_buffer.HasRoom(nCount)) return false;
        m_buffer.AppendChecked(lpBuf, nCount);
        return true;
    }

private:
    // FlushBuffer for the const operations; the held bytes are not part of
    // the object's observable value.
    void FlushHeld() const { const_cast<CBufferedFile*>(this)->FlushBuffer(); }

    CWriteBuffer m_buffer;
    // Bytes written since the system was last asked to start writing the
    // file out.
    ULONGLONG m_nSinceWriteOut = 0;
};
