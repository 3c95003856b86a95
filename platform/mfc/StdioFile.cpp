// CStdioFile: line reading and writing over CFile.
#include "CStdioFile.h"

#include <algorithm>
#include <cstring>

// Takes lines byte by byte from a block of up to 4096 bytes read ahead through CFile. While part
// of it is unread, CFile's position is further on than the caller's, and GetPosition subtracts the
// difference. Seek and Write call DropReadAhead first to bring the two together, and Read uses up
// the block before asking CFile for more.
IMPLEMENT_DYNAMIC(CStdioFile, CFile)

void CStdioFile::DropReadAhead() {
    size_t left = m_ahead.size() - m_aheadPos;
    m_ahead.clear();
    m_aheadPos = 0;
    // After 4096 bytes were fetched and 10 used, this moves back 4086.
    if (left) CFile::Seek(-static_cast<LONGLONG>(left), current);
}

int CStdioFile::NextByte() {
    if (m_aheadPos == m_ahead.size()) {
        m_ahead.resize(4096);
        UINT got = CFile::Read(m_ahead.data(), static_cast<UINT>(m_ahead.size()));
        m_ahead.resize(got);
        m_aheadPos = 0;
        if (got == 0) return -1;
    }
    // The unsigned cast keeps byte 0xFF apart from the -1 that marks the end.
    return static_cast<unsigned char>(m_ahead[m_aheadPos++]);
}

BOOL CStdioFile::ReadString(CString& rString) {
    std::string line;
    int c = NextByte();
    // Only the end of the file gives FALSE; an empty line gives TRUE and an empty string.
    if (c < 0) {
        rString.Empty();
        return FALSE;
    }
    while (c >= 0 && c != '\n') {
        line += static_cast<char>(c);
        c = NextByte();
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rString = CString(line);
    return TRUE;
}

// Keeps the newline, and counts the terminator in nMax: with nMax 5, at most four bytes are read.
LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax) {
    if (lpsz == nullptr || nMax == 0) return nullptr;
    UINT n = 0;
    while (n + 1 < nMax) {
        int c = NextByte();
        if (c < 0) break;
        lpsz[n++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    lpsz[n] = '\0';
    return n ? lpsz : nullptr;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (lpsz) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_ahead.size() - m_aheadPos); }

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    DropReadAhead();
    return CFile::Seek(lOff, nFrom);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    char* out = static_cast<char*>(lpBuf);
    size_t fromAhead = std::min<size_t>(nCount, m_ahead.size() - m_aheadPos);
    if (fromAhead) {
        std::memcpy(out, m_ahead.data() + m_aheadPos, fromAhead);
        m_aheadPos += fromAhead;
    }
    return static_cast<UINT>(fromAhead) + CFile::Read(out + fromAhead, nCount - static_cast<UINT>(fromAhead));
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    DropReadAhead();
    CFile::Write(lpBuf, nCount);
}

void CStdioFile::Close() {
    m_ahead.clear();
    m_aheadPos = 0;
    CFile::Close();
}

void CStdioFile::Abort() {
    m_ahead.clear();
    m_aheadPos = 0;
    CFile::Abort();
}
