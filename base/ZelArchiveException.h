// The program's own archive exception: an object graph can not be stored
// as it stands (for instance a query column without its query in a file
// archive). It carries the number of the message that tells the user why.
// Copy and save handlers catch it like any other framework exception
// (thrown by value, caught by reference).
#pragma once

#include "Exceptions.h"
#include "wintypes.h"
#include "ZelTextIds.h"

class ZelArchiveException : public CException {
    DECLARE_DYNAMIC(ZelArchiveException)
public:
    // "An object could not be stored because it is incomplete."
    static constexpr UINT nDefaultMessageId = IDS_ARCHIVE_OBJECT_INCOMPLETE;

    ZelArchiveException() = default;
    explicit ZelArchiveException(UINT nMessageId) : m_nMessageId(nMessageId) {}

    UINT GetMessageId() const { return m_nMessageId; }

    // The text of the message number, so that handlers which only know
    // CException still show the right message.
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    UINT m_nMessageId = nDefaultMessageId;
};
