// The text of the impact warning: what depends on tables or columns about
// to leave the catalog - the catalog items of the folder tree that refer to
// them, the number of user-class filter entries, and the joins that use
// them - as one read-only text of at most 32767 characters. A piece that
// would pass that length is left out, and so is everything after it.
#pragma once

#include "CString.h"
#include "catalog/facades/EditTablesFacade.h"

namespace catdlg {

constexpr int IMPACT_TEXT_LIMIT = 0x7FFF;

class ImpactWarningText {
public:
    explicit ImpactWarningText(const CatalogImpact& impact);

    const CString& GetText() const { return m_text; }
    // FALSE once a piece was refused for its length.
    BOOL IsComplete() const { return m_bAccepting; }

    // Appends when the piece fits (with one character to spare); otherwise
    // stops appending for good.
    void AppendText(const CString& piece);

private:
    void AppendLine(const CString& line) { AppendText(line + "\r\n"); }

    CString m_text;
    BOOL m_bAccepting = TRUE;
};

}  // namespace catdlg
