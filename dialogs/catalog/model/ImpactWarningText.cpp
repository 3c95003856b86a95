/*
 * Builds the whole warning in the constructor, as three headed parts for items, filters and joins
 * with a blank line between them. All text passes through AppendText, and once that refuses a
 * piece m_bAccepting stays FALSE, so later calls add nothing and the list loops end early.
 */
#include "ImpactWarningText.h"

#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "AtNode.h"
#include "catalog/joins/AtPath.h"

namespace catdlg {

void ImpactWarningText::AppendText(const CString& piece) {
    if (!m_bAccepting) return;
    // A piece goes in whole or not at all. With 32760 characters held, one of 6 fits (32760 + 6 +
    // 1 = 32767) and one of 7 is refused.
    if (m_text.GetLength() + piece.GetLength() + 1 > IMPACT_TEXT_LIMIT) {
        m_bAccepting = FALSE;
        return;
    }
    m_text += piece;
}

ImpactWarningText::ImpactWarningText(const CatalogImpact& impact) {
    const CString none = ZelGetString(IDS_IMPACT_NONE);
    AppendLine(ZelGetString(IDS_IMPACT_ITEMS));
    if (impact.items.IsEmpty()) AppendLine(none);
    for (POSITION pos = impact.items.GetHeadPosition(); pos != nullptr && m_bAccepting;)
        AppendLine(static_cast<const AtNode*>(impact.items.GetNext(pos))->GetName());
    if (!m_bAccepting) return;

    AppendText("\r\n");
    AppendLine(ZelGetString(IDS_IMPACT_FILTERS));
    // Filters are counted, not listed by name.
    const int nFilters = static_cast<int>(impact.filters.GetCount());
    if (nFilters == 0) {
        AppendLine(none);
    } else if (nFilters == 1) {
        AppendLine(ZelGetString(IDS_IMPACT_ONE_FILTER));
    } else {
        CString count;
        count.Format("%d", nFilters);
        CString line;
        AfxFormatString1(line, IDS_IMPACT_FILTER_COUNT, count);
        AppendLine(line);
    }

    AppendText("\r\n");
    AppendLine(ZelGetString(IDS_IMPACT_JOINS));
    if (impact.joins.IsEmpty()) AppendLine(none);
    for (POSITION pos = impact.joins.GetHeadPosition(); pos != nullptr && m_bAccepting;) {
        CString description;
        static_cast<AtPath*>(impact.joins.GetNext(pos))->GetDescription(description);
        AppendLine(description);
    }
}

}  // namespace catdlg
