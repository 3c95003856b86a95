// Files of the framework: CFile over an operating-system file and CMemFile
// over bytes in memory.
//
// Paths are texts as the system stores them (Windows form allowed: drive
// letters, backslashes, UNC names); CFile maps them with ZelNativePath only
// when it touches the file system, and GetFilePath answers the text as given.
//
// Sharing: the share flags are honoured between every CFile of every process
// through advisory open-file-description locks on the file (an open whose
// access another open denies, or which denies an access another open holds,
// fails with CFileException::sharingViolation). Files opened by other means
// are not affected. shareCompat is treated as shareExclusive, as the
// framework does.
//
// Errors throw CFileException (by value) carrying the path as given; Open
// reports them through its optional exception argument instead.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CTime.h"
#include "Exceptions.h"

struct CFileStatus {
    CTime m_ctime;            // status change time
    CTime m_mtime;            // last modification
    CTime m_atime;            // last access
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;     // CFile::Attribute flags
    char m_szFullName[4096] = {};  // the path as given
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile();
    // Wraps an open descriptor; Close closes it, the destructor does not.
    explicit CFile(int hFile);
    // Opens or throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;  // closes without throwing
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the reason in *pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);  // new position; before 0 throws badSeek
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);

    // Fewer bytes than asked only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual void Close();   // throws on a failing close
    virtual void Abort();   // closes and ignores every error

    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    virtual CString GetFileName() const;   // last component, after '\' or '/'
    virtual CString GetFileTitle() const;  // the name without its extension
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }

    BOOL IsOpen() const { return m_hFile != hFileNull; }

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowErrno(int nErrno) const;
    CString m_strFileName;
    BOOL m_bCloseOnDelete = FALSE;

private:
    UINT m_nOpenFlags = 0;   // access and share flags of the open
    bool m_bCanRead = true;
    bool m_bCanWrite = true;
};

// A file in memory. The bytes either belong to the file (grown in steps of
// nGrowBytes, freed on Close) or are a caller's buffer (Attach, or the buffer
// constructor): a caller's buffer grows only when nGrowBytes is nonzero and
// is then reallocated with realloc, so it must come from malloc. Reading
// past the end returns fewer bytes; seeking past the end is allowed and a
// later write fills the gap with zeros.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the bytes to the caller (free with free()) and empties the file.
    BYTE* Detach();

    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;  // grows or shrinks; CMemoryException when it can not grow
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    void LockRange(ULONGLONG, ULONGLONG) override { AfxThrowNotSupportedException(); }
    void UnlockRange(ULONGLONG, ULONGLONG) override { AfxThrowNotSupportedException(); }

    // Read access to the bytes (valid until the next change).
    const BYTE* GetData() const { return m_lpBuffer; }

protected:
    void GrowFile(size_t nNewSize);
    UINT m_nGrowBytes;
    size_t m_nPosition = 0;
    size_t m_nBufferSize = 0;
    size_t m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = TRUE;
};
