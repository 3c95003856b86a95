// A framework file over one stream of a compound file, so that archives can
// read and write catalog streams.
//
// The file holds one reference to the stream and releases it on Close (and
// on destruction). Storage errors throw CFileException with the cause
// `generic` and the HRESULT as the operating-system error.
#pragma once

#include "CFile.h"
#include "StorageInterfaces.h"

class CatStreamFile : public CFile {
public:
    // Takes over one reference of pStream (not AddRef'ed again).
    explicit CatStreamFile(IStream* pStream, LPCTSTR lpszName = nullptr);
    ~CatStreamFile() override;

    IStream* GetStream() const { return m_pStream; }

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;
    void LockRange(ULONGLONG, ULONGLONG) override;
    void UnlockRange(ULONGLONG, ULONGLONG) override;

private:
    [[noreturn]] void ThrowStorage(HRESULT hr) const;
    IStream* m_pStream;
};

// Throws CFileException (cause generic) for a failed storage call.
[[noreturn]] void CatThrowStorageError(HRESULT hr, LPCTSTR lpszName = nullptr);
