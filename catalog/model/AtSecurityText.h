// The security text of a database definition (it may hold sign-on details).
// The program holds it in clear, for the database layer; a catalog file (and
// the clipboard) holds it sealed with the installation's site key (ZelSiteKey.h), as the logon
// values of the user classes are. Texts that older catalogs stored in clear
// are read as they are and sealed on the next save. A sealed text that the
// site key of this installation does not open stays as it was read and is
// written back unchanged. Nothing prints it.
#pragma once

#include "CString.h"

class MFCArchive;

class AtSecurityText {
public:
    AtSecurityText() = default;
    explicit AtSecurityText(const char* lpszText) : m_plain(lpszText != nullptr ? lpszText : "") {}

    const CString& Get() const { return m_plain; }
    void Set(const char* lpszText);
    // TRUE when the text was sealed with another site key (another
    // computer or user): Get answers nothing, and what the text asks for
    // at sign-on is not known. Saving keeps the sealed form.
    BOOL IsUnread() const { return m_plain.IsEmpty() && !m_unopened.IsEmpty(); }

    // One string: in a file or on the clipboard the sealed form (no site
    // key: an archive exception, nothing written in clear); in the copies
    // made inside the process the text. Either form is read in every mode.
    void Serialize(MFCArchive& ar);

private:
    CString m_plain;
    CString m_unopened;
};
