/*
 * Turns the group level of a report query column into list entries and the chosen entry back into
 * calls on the query. OnExpressionChanged settles the state, level number and level name, then
 * builds the entries from them; OnLevelChanged reads an entry number back into state and level,
 * and Apply acts on these after it has set the expression. The first OnExpressionChanged reads the
 * column, later ones carry the held state over. It has to run before Apply, since the starting
 * values (state 0, no summary) make Apply ungroup a column whose list is used.
 */
#include "dialogs/query/model/DataDefinitionLevels.h"

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

constexpr int kStateDetail = 0;
constexpr int kStateAssociated = 1;
constexpr int kStateReport = 2;
constexpr int kStateNamedLevel = 3;
constexpr int kStateAutomatic = 4;

// The column's grouping kinds and association modes as AtQCol keeps them.
constexpr int kGroupingGrouped = 1;
constexpr int kAssociationNamed = 2;
constexpr int kAssociationReport = 3;

// The string resource marks the argument's place with %1, which AfxFormatString1 fills in.
CString TextWith(UINT nId, const CString& argument) {
    CString text;
    AfxFormatString1(text, nId, argument);
    return text;
}

}  // namespace

// m_bUsed is true only with a non-null m_pQuery, which lets FillEntries and ApplyLevel use the
// pointer without a test of their own. A null pQuery and a query of another class both end as null
// after the cast.
DataDefinitionLevels::DataDefinitionLevels(AtQCol& column, AtQuery* pQuery)
    : m_column(column), m_pQuery(dynamic_cast<AtPowerQuery*>(pQuery)) {
    // A crosstab has no list levels; its columns keep their cells' levels.
    m_bUsed = m_pQuery != nullptr && !m_pQuery->IsXtabQuery() &&
              column.GetGroupingKind() != kGroupingGrouped && !column.IsDetailColumn();
}

bool DataDefinitionLevels::GroupingSwitchOn() const { return m_pQuery != nullptr && m_pQuery->IsAutoAssociationOn(); }

bool DataDefinitionLevels::OnExpressionChanged(bool bSummary) {
    if (!m_bUsed) return false;
    const bool bGrouping = GroupingSwitchOn();
    const bool bChanged = bSummary != m_bSummary;
    // The list of a column that stays plain with the switch off takes nothing from the expression,
    // so it is kept together with the user's choice.
    if (m_bFilled && !bChanged && !bSummary && !bGrouping) return false;
    // The state comes first, because FillEntries reads the summary flag, the level name and the
    // state.
    SettleState(bSummary, bGrouping);
    FillEntries(bGrouping);
    m_bFilled = true;
    return true;
}

void DataDefinitionLevels::SettleState(bool bSummary, bool bGrouping) {
    if (!m_bFilled) {
        m_bSummary = bSummary;
        if (bSummary) {
            if (m_column.GetAssociationMode() == kAssociationNamed || m_column.GetEffectiveLevelMode() == 0) {
                m_nState = kStateNamedLevel;
                m_nLevel = m_column.GetLevel();
                m_column.GetLevelName(m_levelName, FALSE);
            } else if (m_column.GetAssociationMode() == kAssociationReport) {
                m_nState = kStateReport;
            } else {
                m_column.GetLevelName(m_levelName, TRUE);
                m_nLevel = m_column.GetLevel();
                // Level 0 is no group level, so the summary gets state 0, which FillEntries shows
                // as the report entry.
                m_nState = m_nLevel != 0 ? kStateAssociated : kStateDetail;
            }
        } else if (bGrouping) {
            m_nState = kStateAutomatic;
            if (m_column.GetGroupingKind() != 0) m_column.GetLevelName(m_levelName, FALSE);
        } else if (m_column.GetGroupingKind() != 0) {
            m_nState = kStateAssociated;
            m_nLevel = m_column.GetLevel();
        } else {
            m_nState = kStateDetail;
        }
        return;
    }
    if (bSummary != m_bSummary) {
        m_bSummary = bSummary;
        if (!bSummary) {
            if (bGrouping) {
                if (m_nState == kStateNamedLevel) m_levelName.Empty();
                m_nState = kStateAutomatic;
            } else if (m_nState == kStateDetail || m_nState == kStateReport) {
                m_nState = kStateDetail;
            } else if (m_nState == kStateNamedLevel) {
                // m_nLevel is kept: a summary named at level 2 becomes a plain column associated
                // with level 2.
                m_nState = kStateAssociated;
                m_levelName.Empty();
            }
        } else if (!(m_nState == kStateAssociated && !bGrouping)) {
            // Only an association with the switch off survives the change to a summary; the rest
            // gets state 2, which selects entry 0.
            m_nState = kStateReport;
        }
        return;
    }
    // The kind is unchanged but the expression is new, so the name is dropped and the natural or
    // automatic entry shows its text without a level.
    if (bSummary || bGrouping) m_levelName.Empty();
}

void DataDefinitionLevels::FillEntries(bool bGrouping) {
    m_entries.clear();
    if (m_bSummary) {
        m_entries.push_back(m_levelName.IsEmpty() ? CString(ZelGetString(IDS_DATADEF_LEVEL_NATURAL))
                                                  : TextWith(IDS_DATADEF_LEVEL_NATURAL_AT, m_levelName));
        m_entries.push_back(ZelGetString(IDS_QCOL_LEVEL_REPORT));
    } else {
        m_entries.push_back(ZelGetString(IDS_DATADEF_LEVEL_DETAIL));
        if (bGrouping)
            m_entries.push_back(m_levelName.IsEmpty() ? CString(ZelGetString(IDS_DATADEF_LEVEL_AUTOMATIC))
                                                      : TextWith(IDS_DATADEF_LEVEL_AUTOMATIC_AT, m_levelName));
    }
    std::vector<AtQCol*> levels;
    m_pQuery->GetGroupColumnsByLevel(levels);
    // A null group column still takes an empty entry, so the ones behind it keep their distance to
    // the level numbers.
    for (AtQCol* pGroup : levels) m_entries.push_back(pGroup != nullptr ? pGroup->GetName() : CString());

    if (m_bSummary) {
        // Two entries stand before the levels, so level 2 is entry 3. States 2 and 3 share entry
        // 0.
        m_nSelection = m_nState == kStateAssociated ? m_nLevel + 1 : m_nState == kStateDetail ? 1 : 0;
    } else {
        // One entry stands before the levels, or two with the automatic one: level 2 is entry 2
        // with the switch off and entry 3 with it on.
        m_nSelection = m_nState == kStateAssociated ? m_nLevel + (bGrouping ? 1 : 0)
                       : m_nState == kStateAutomatic ? 1
                                                     : 0;
    }
    // A level that the query no longer has shows no entry of its own.
    if (m_nSelection >= static_cast<int>(m_entries.size())) m_nSelection = 0;
}

void DataDefinitionLevels::OnLevelChanged(int nEntry) {
    if (!m_bUsed || nEntry == m_nSelection || nEntry < 0 || nEntry >= static_cast<int>(m_entries.size())) return;
    m_nSelection = nEntry;
    if (m_bSummary) {
        if (nEntry == 0) {
            m_nState = m_levelName.IsEmpty() ? kStateReport : kStateNamedLevel;
        } else if (nEntry == 1) {
            m_nState = kStateDetail;
        } else {
            m_nState = kStateAssociated;
            // Undoes the offset of FillEntries: entry 3 gives level 2.
            m_nLevel = nEntry - 1;
        }
        return;
    }
    // The switch has to stand as it did in FillEntries, since it decides whether entry 1 is the
    // automatic entry or level 1.
    const bool bGrouping = GroupingSwitchOn();
    if (nEntry == 0) {
        m_nState = kStateDetail;
    } else if (bGrouping && nEntry == 1) {
        m_nState = kStateAutomatic;
    } else {
        m_nState = kStateAssociated;
        m_nLevel = bGrouping ? nEntry - 1 : nEntry;
    }
}

void DataDefinitionLevels::Apply(std::unique_ptr<AtExpr> pExpression, BOOL bAggregateOption) {
    if (pExpression) {
        pExpression->UpdateKind();
        pExpression->SetAggregateOption(bAggregateOption);
        // release() gives the expression up to the column, so kind and option are set before it. A
        // null expression leaves the column's own in place.
        m_column.SetExpression(pExpression.release(), TRUE);
    }
    if (m_bUsed) ApplyLevel();
}

void DataDefinitionLevels::ApplyLevel() {
    bool bAssociate = false;
    if (m_bSummary) {
        // A summary for the whole report is an association with level 0; states 2 and 3 are none
        // and end in UngroupColumn.
        bAssociate = m_nState == kStateDetail || m_nState == kStateAssociated;
        if (m_nState == kStateDetail) m_nLevel = 0;
    } else {
        bAssociate = m_nState == kStateAssociated;
        if (m_nState == kStateDetail || m_nState == kStateAutomatic) m_nLevel = 0;
    }
    // States 0 and 1 fix the column's place, so the automatic association ends before the column
    // is filed; states 2, 3 and 4 leave it on.
    if (GroupingSwitchOn() && (m_nState == kStateDetail || m_nState == kStateAssociated))
        m_pQuery->SetAutoAssociation(FALSE);
    if (bAssociate)
        m_pQuery->AssociateColumn(&m_column, static_cast<BYTE>(m_nLevel));
    else
        m_pQuery->UngroupColumn(&m_column, TRUE);
}
