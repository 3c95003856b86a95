/*
 * Turns the flat flags of a RetrConditions into a two by three grid of check boxes and back. The
 * constructor derives the row and column flags, narrows them by the database's features and fills
 * the cells from them. ToggleCell then changes one cell and works out its row and column flag
 * anew, and Ok writes the flags, not the cells. Edits stay in the model until Ok succeeds.
 */
#include "RetrieveTablesModel.h"

#include "StringUtils.h"

namespace catdlg {

RetrieveTablesModel::RetrieveTablesModel(RetrConditions& conditions, const MetaDataFeatures& features)
    : m_conditions(conditions),
      m_bFilterOn(conditions.m_nConditionOn != 0),
      m_nMode(conditions.m_nMode),
      m_filter(conditions.m_pattern),
      m_bCase(conditions.m_nCaseSensitive != 0) {
    // The first row comes from m_nFlag2 and the second from m_nFlag1, so the order is crossed; Ok
    // writes them back the same way.
    m_owner[0] = conditions.m_nFlag2 != 0;
    m_owner[1] = conditions.m_nFlag1 != 0;
    m_kind[0] = conditions.m_nFlag8 != 0;
    m_kind[1] = conditions.m_nFlag16 != 0;
    m_kind[2] = conditions.m_nFlag32 != 0;
    for (auto& row : m_enabled)
        for (BOOL& b : row) b = TRUE;
    if (!features.bCode4) {
        m_owner[1] = FALSE;
        m_owner[0] = TRUE;
        for (auto& row : m_enabled)
            for (BOOL& b : row) b = FALSE;
    }
    if (!features.bCode3) {
        m_kind[1] = FALSE;
        m_enabled[0][1] = m_enabled[1][1] = FALSE;
    }
    if (!features.bSynonyms) {
        m_kind[2] = FALSE;
        m_enabled[0][2] = m_enabled[1][2] = FALSE;
        // With neither bCode3 nor bSynonyms the first kind is the one left, so it is switched on
        // and locked.
        if (!features.bCode3) {
            m_kind[0] = TRUE;
            m_enabled[0][0] = m_enabled[1][0] = FALSE;
        }
    }
    // Owners {1,0} with kinds {1,0,1} check cells (0,0) and (0,2) and leave the second row empty.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) m_checked[r][c] = m_owner[r] && m_kind[c];
}

void RetrieveTablesModel::ToggleCell(int nRow, int nColumn) {
    if (nRow < 0 || nRow >= kRows || nColumn < 0 || nColumn >= kColumns || !m_enabled[nRow][nColumn]) return;
    m_checked[nRow][nColumn] = !m_checked[nRow][nColumn];
    m_owner[nRow] = m_checked[nRow][0] || m_checked[nRow][1] || m_checked[nRow][2];
    m_kind[nColumn] = m_checked[0][nColumn] || m_checked[1][nColumn];
}

BOOL RetrieveTablesModel::IsOkEnabled() const {
    return (m_owner[0] || m_owner[1]) && (m_kind[0] || m_kind[1] || m_kind[2]);
}

BOOL RetrieveTablesModel::Ok() {
    if (!IsOkEnabled()) return FALSE;
    if (!m_bFilterOn) {
        m_conditions.m_nConditionOn = 0;
        m_conditions.m_pattern.Empty();
        m_conditions.m_nMode = 0;
    } else {
        m_conditions.m_nConditionOn = 1;
        // Leading white space and trailing blanks go; the rest is matched
        // as typed (the reader compares it, it never reaches SQL).
        int nStart = 0;
        while (nStart < m_filter.GetLength() && IsWhiteSpace(m_filter[nStart])) ++nStart;
        CString text = m_filter.Mid(nStart);
        while (!text.IsEmpty() && (text[text.GetLength() - 1] == ' ' || text[text.GetLength() - 1] == '\0'))
            text = text.Left(text.GetLength() - 1);
        m_conditions.m_pattern = text;
        m_conditions.m_nMode = m_nMode;
    }
    m_conditions.m_nFlag2 = m_owner[0] ? 1 : 0;
    m_conditions.m_nFlag1 = m_owner[1] ? 1 : 0;
    m_conditions.m_nFlag8 = m_kind[0] ? 1 : 0;
    m_conditions.m_nFlag16 = m_kind[1] ? 1 : 0;
    m_conditions.m_nFlag32 = m_kind[2] ? 1 : 0;
    m_conditions.m_nCaseSensitive = m_bCase ? 1 : 0;
    return TRUE;
}

}  // namespace catdlg
