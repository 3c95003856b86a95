// The query sheet's data-source page without windows: which of three
// data-source modes a structured meta-query's query is processed in, as far
// as the meta-query's data-source settings allow, and the question the
// crosstab page asks after a new calculation: does it become a cell, a row
// or a column.
#pragma once

#include "wintypes.h"

class StructuredMetaQuery;
class DataSourceSettings;

namespace querydlg {

// Control numbers of the data-source page.
namespace DataSourceControl {
constexpr int Mode0 = 11367;  // modes 0, 1, 2 on buttons 11367 + mode
constexpr int Mode1 = 11368;
constexpr int Mode2 = 11369;
constexpr int Note = 11370;   // shown when the governor restricts the choice
constexpr int Choice = 11371;
}  // namespace DataSourceControl

class DataSourcePageModel {
public:
    explicit DataSourcePageModel(StructuredMetaQuery& metaQuery);

    // The governed settings allow the modes the governor leaves; ungoverned
    // ones every mode.
    bool IsModeAllowed(int nMode) const;
    bool IsChoiceEnabled() const;
    bool IsNoteShown() const;
    int GetMode() const;
    // A click on a mode's button (checked: whether the button is checked
    // after the click): marks the meta-query modified, and a checked
    // button's mode becomes the mode. A mode the settings do not allow
    // keeps its button disabled, so only the page's own start shows it.
    void OnMode(int nMode, bool bChecked);

private:
    StructuredMetaQuery& m_metaQuery;
    DataSourceSettings& m_settings;
};

// Where a new calculation of a crosstab goes.
enum class CalculationPlacement { Cells = 1, Rows = 2, Columns = 3 };

// The placement dialog's radio buttons.
namespace PlacementControl {
constexpr int Columns = 11365;
constexpr int Rows = 11364;
constexpr int Cells = 11366;
}  // namespace PlacementControl

// The first checked button in the order cells, rows, columns; the cells
// when none is.
CalculationPlacement PlacementOfButtons(bool bCells, bool bRows, bool bColumns);

}  // namespace querydlg
