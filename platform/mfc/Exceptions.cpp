// The framework's exception classes and their throw helpers.
#include "Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

// Turns failures into typed exceptions and exceptions into English text. On the throwing side, an
// errno value is mapped to a portable cause and kept beside it, together with the file name. On
// the catching side, GetErrorMessage picks a text by class or cause, fills in the name where there
// is one, and copies it into the caller's buffer through AfxCopyErrorMessage. GetErrorMessageText
// and ReportError wrap that buffer form for callers who want a CString.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

BOOL AfxCopyErrorMessage(const CString& text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
    // Set before the buffer is checked, so the help context is defined even when FALSE is
    // returned.
    if (pnHelpContext) *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    // One byte is kept for the terminator. With the 4-byte UTF-8 text "abé" and nMaxError 4, n
    // starts at 3, where the second byte of "é" lies; the loop steps back to 2 and "ab" is copied.
    size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), nMaxError - 1);
    // Shortened: never end inside a multi-byte character.
    if (n < static_cast<size_t>(text.GetLength()))
        while (n > 0 && (static_cast<unsigned char>(text.GetString()[n]) & 0xC0) == 0x80) --n;
    std::memcpy(lpszError, static_cast<LPCTSTR>(text), n);
    lpszError[n] = '\0';
    return TRUE;
}

namespace {

// "%1" in a message stands for the file name, or "an unnamed file".
CString WithFileName(const char* pattern, const CString& fileName) {
    CString text;
    // The pointer refers into fileName's own buffer, which stays alive through the formatting call
    // below.
    const char* name = fileName.IsEmpty() ? "an unnamed file" : static_cast<LPCTSTR>(fileName);
    AfxFormatStrings(text, pattern, &name, 1);
    return text;
}

}  // namespace

// The form for exceptions without a text: the buffer becomes an empty string and the result is
// FALSE.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext) *pnHelpContext = 0;
    if (lpszError && nMaxError) lpszError[0] = '\0';
    return FALSE;
}

// FALSE becomes an empty string, which ReportError takes as "no text". A message longer than 1023
// bytes is shortened.
CString CException::GetErrorMessageText() const {
    char buf[1024];
    if (!GetErrorMessage(buf, sizeof buf)) return CString();
    return CString(buf);
}

// Returns the text and displays nothing; the first argument is ignored. The exception's own text
// comes first, then the string resource nMessageID if it is not 0, then a fixed sentence, so the
// result is never empty.
CString CException::ReportError(UINT, UINT nMessageID) const {
    CString text = GetErrorMessageText();
    if (text.IsEmpty() && nMessageID != 0) text.LoadString(nMessageID);
    if (text.IsEmpty()) text = "No error message is available.";
    return text;
}

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return AfxCopyErrorMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return AfxCopyErrorMessage("An unsupported operation was attempted.", lpszError, nMaxError, pnHelpContext);
}

BOOL CInvalidArgException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return AfxCopyErrorMessage("An invalid argument was encountered.", lpszError, nMaxError, pnHelpContext);
}

BOOL CUserException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return CException::GetErrorMessage(lpszError, nMaxError, pnHelpContext);
}

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    // Indexed by cause, so the order must match the enumerators from none to endOfFile; a new
    // cause needs its text at the same position.
    static const char* const kTexts[] = {
        "No error occurred while accessing %1.",
        "An unexpected error occurred while accessing %1.",
        "%1 was not found.",
        "%1 contains an incorrect path.",
        "%1 could not be opened because there are too many open files.",
        "Access to %1 was denied.",
        "An incorrect file handle was associated with %1.",
        "%1 could not be removed because it is the current directory.",
        "%1 could not be created because the directory is full.",
        "Seek failed on %1.",
        "A hardware I/O error was reported while accessing %1.",
        "A sharing violation occurred while accessing %1.",
        "A locking violation occurred while accessing %1.",
        "Disk full while accessing %1.",
        "An attempt was made to access %1 past its end.",
    };
    // A cause outside the table is described as generic, which keeps the index in range; m_cause
    // itself is unchanged.
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : generic;
    return AfxCopyErrorMessage(WithFileName(kTexts[cause], m_strFileName), lpszError, nMaxError, pnHelpContext);
}

// Many errno values share one cause, so the mapping cannot be reversed; ThrowErrno therefore keeps
// the original number in the exception as well. Unlisted values become generic.
int CFileException::ErrnoToException(int nErrno) {
    switch (nErrno) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EEXIST: return accessDenied;
        case EBADF: return invalidFile;
        case EBUSY: return removeCurrentDir;
        case ESPIPE:
        case EINVAL: return badSeek;
        case EIO: return hardIO;
        // On Linux EAGAIN has the same value, so it is covered here and a separate case for it
        // would not compile.
        case EWOULDBLOCK: return sharingViolation;
        case EDEADLK:
        case ENOLCK: return lockViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return diskFull;
        default: return generic;
    }
}

// For example, EROFS gives cause accessDenied with EROFS kept as the OS error, and the message
// reads "Access to <name> was denied."
void CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName) {
    throw CFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

// OS error codes are treated as errno values here, so they take the same mapping.
void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    ThrowErrno(static_cast<int>(lOsError), lpszFileName);
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    // Follows the same rule as the file texts: the position is the cause, and badSchema must stay
    // the last one.
    static const char* const kTexts[] = {
        "No error occurred while reading or writing %1.",
        "An unexpected error occurred while reading or writing %1.",
        "An attempt was made to write to %1 while it was being read.",
        "An attempt was made to read %1 past its end.",
        "An attempt was made to read from %1 while it was being written.",
        "%1 has a bad format.",
        "%1 contains an unexpected object.",
        "%1 contains an object of an unsupported version.",
    };
    int cause = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : generic;
    return AfxCopyErrorMessage(WithFileName(kTexts[cause], m_strFileName), lpszError, nMaxError, pnHelpContext);
}

// These helpers throw by value, so a handler catches a reference and has nothing to delete; catch
// (CException*) would not match.
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowNotSupportedException() { throw CNotSupportedException(); }
void AfxThrowInvalidArgException() { throw CInvalidArgException(); }
void AfxThrowUserException() { throw CUserException(); }
// The cause is used as given and not derived from lOsError; ThrowErrno is the route that maps it.
void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw CFileException(cause, lOsError, lpszFileName);
}
void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) { throw CArchiveException(cause, lpszArchiveName); }
