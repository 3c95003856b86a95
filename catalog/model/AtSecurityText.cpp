/*
 * Keeps a security text in one of two fields: m_plain when it is readable, m_unopened when its
 * sealed form could not be opened. Set and loading leave at most one of them filled, and storing
 * relies on that to choose what to write.
 */
#include "AtSecurityText.h"

#include <string>

#include "ArchiveMode.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ZelSecurityCodes.h"
#include "ZelSiteKey.h"

void AtSecurityText::Set(const char* lpszText) {
    // Setting a text, even an empty one, discards a sealed text that could not be opened, so the
    // next save no longer writes it back.
    m_plain = lpszText != nullptr ? lpszText : "";
    m_unopened.Empty();
}

void AtSecurityText::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        // Files and the clipboard (drag and drop, OLE data) leave the
        // process; the copies made inside it carry the text as it is.
        const int nMode = GetArchiveMode();
        const bool bLeavesProcess = nMode == ZEL_ARCHIVE_FILE || nMode == ZEL_ARCHIVE_TRANSFER;
        if (m_plain.IsEmpty() || !bLeavesProcess) {
            ar.WriteString(m_plain.IsEmpty() ? m_unopened : m_plain);
            return;
        }
        std::string sealed;
        if (ZelSealSecret(std::string(m_plain.GetString(), static_cast<size_t>(m_plain.GetLength())), sealed) !=
            ZEL_AS_OK)
            AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        ar.WriteString(CString(sealed.c_str()));
        return;
    }
    CString stored;
    ar.ReadString(stored);
    m_plain.Empty();
    m_unopened.Empty();
    const std::string text(stored.GetString(), static_cast<size_t>(stored.GetLength()));
    if (!ZelIsSealedSecretForm(text)) {
        m_plain = stored;  // an older catalog's clear form
        return;
    }
    std::string plain;
    if (ZelOpenSecret(text, plain) == ZEL_AS_OK)
        m_plain = CString(plain.data(), static_cast<int>(plain.size()));
    else
        m_unopened = stored;
}
