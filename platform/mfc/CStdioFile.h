// CStdioFile: a CFile that also reads and writes lines of text. Lines end
// with "\n" when written (no "\r\n" translation on this system); reading
// accepts "\n" and "\r\n".
#pragma once

#include "CFile.h"

#include <string>

class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile(lpszFileName, nOpenFlags) {}

    // The next line without its end; FALSE at the end of the file when
    // nothing was left to read.
    BOOL ReadString(CString& rString);
    // Up to nMax - 1 bytes of the next line, including its "\n"; null at
    // the end of the file.
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    void WriteString(LPCTSTR lpsz);

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Close() override;
    void Abort() override;

private:
    // Read-ahead for the line readers; given back before writes and seeks.
    void DropReadAhead();
    int NextByte();  // -1 at the end
    std::string m_ahead;
    size_t m_aheadPos = 0;
};
