#include "DataSourcePageModel.h"

#include "MetaQuery.h"
#include "MetaQueryParts.h"

namespace querydlg {

DataSourcePageModel::DataSourcePageModel(StructuredMetaQuery& metaQuery)
    : m_metaQuery(metaQuery), m_settings(metaQuery.GetDataSourceSettings()) {}

// The governor reading lists the modes within the governor's processing
// limit in the settings' restricted set; without a governed entry the set is
// empty and nothing restricts the choice.
bool DataSourcePageModel::IsModeAllowed(int nMode) const {
    if (nMode < 0 || nMode > 2) return false;
    return !m_settings.IsGoverned() || m_settings.IsRestricted(nMode);
}

bool DataSourcePageModel::IsChoiceEnabled() const { return m_settings.IsChoiceEnabled() != 0; }
bool DataSourcePageModel::IsNoteShown() const { return m_settings.IsGoverned() != 0; }
int DataSourcePageModel::GetMode() const { return static_cast<int>(m_settings.GetSelectedKind()); }

void DataSourcePageModel::OnMode(int nMode, bool bChecked) {
    m_metaQuery.SetModified(TRUE);
    if (bChecked && nMode >= 0 && nMode <= 2) {
        m_settings.SetSelectedKind(nMode);
        m_settings.IncrementChangeCount();
    }
}

CalculationPlacement PlacementOfButtons(bool bCells, bool bRows, bool bColumns) {
    if (bCells) return CalculationPlacement::Cells;
    if (bRows) return CalculationPlacement::Rows;
    if (bColumns) return CalculationPlacement::Columns;
    return CalculationPlacement::Cells;
}

}  // namespace querydlg
