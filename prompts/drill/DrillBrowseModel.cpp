/*
 * Holds the state behind a file picker for drill targets and answers what its list shows. The
 * constructor loads two switches and the file type from preferences and builds the filter string;
 * the destructor writes the three values back, so they carry over to the next model. Initialize
 * has to follow construction, because only then does UpdateBoxes work out which boxes are enabled.
 * A folder read asks OnFolderChange for a step and KeepsEntry about single entries, and Accept
 * ends the round by extending the caller's list and moving the report folder, from which a later
 * model starts.
 */
#include "DrillBrowseModel.h"

#include "PathUtils.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cstdlib>

namespace {

// A preference that is missing reads as "0" and so as FALSE; text that does not start with a
// number does too, since atoi gives 0 for it.
BOOL ReadFlag(UINT nKey) {
    return std::atoi(PrefReadNumbered(IDS_SECTION_DRILL_THROUGH, nKey, "0")) != 0 ? TRUE : FALSE;
}
void WriteFlag(UINT nKey, BOOL bValue) { PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, nKey, bValue ? "1" : "0"); }

// The number of name and pattern pairs of a "|"-separated filter.
int CountFilterPairs(const CString& filter) {
    // Counts bars, not names, so it is right only while each pair ends with its own bar:
    // "A|*.a|B|*.b|" has four bars and gives 2.
    int nBars = 0;
    for (char c : filter.View()) nBars += c == '|' ? 1 : 0;
    return nBars / 2;
}

}  // namespace

BOOL PrefGetDrillCatalogOnly() { return ReadFlag(IDS_KEY_DRILL_CATALOG_ONLY); }
void PrefSetDrillCatalogOnly(BOOL bValue) { WriteFlag(IDS_KEY_DRILL_CATALOG_ONLY, bValue); }
BOOL PrefGetDrillMatchingColumns() { return ReadFlag(IDS_KEY_DRILL_MATCHING_COLUMNS); }
void PrefSetDrillMatchingColumns(BOOL bValue) { WriteFlag(IDS_KEY_DRILL_MATCHING_COLUMNS, bValue); }
CString PrefGetDrillFileType() { return PrefReadNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_FILE_TYPE, ""); }
void PrefSetDrillFileType(const CString& fileType) {
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_FILE_TYPE, fileType);
}

DrillBrowseModel::DrillBrowseModel(IDrillTargetEnvironment& env, CStringList& chosen, const CObList& drillColumns,
                                   BOOL bWithQueryDefinitions)
    : m_env(env), m_chosen(chosen), m_drillColumns(drillColumns) {
    m_catalogOnly = PrefGetDrillCatalogOnly();
    m_matchingOnly = PrefGetDrillMatchingColumns();
    m_fileType = PrefGetDrillFileType();

    if (m_env.GetReportFolder().IsEmpty()) m_env.SetReportFolder(m_env.GetActiveReportDirectory());
    // A copy taken now: the folder that Accept sets later does not change where this dialog
    // started.
    m_initialFolder = m_env.GetReportFolder();

    // The report types, then the query-definition type; every pair ends
    // with "|" and the whole with one more.
    m_filter = ZelGetString(IDS_FILTER_REPORTS);
    while (!m_filter.IsEmpty() && m_filter.Right(1) == "|") m_filter = m_filter.Left(m_filter.GetLength() - 1);
    // The loop cut all trailing bars, so exactly one goes back and CountFilterPairs finds two per
    // pair. An empty filter gets none and counts as 0 pairs.
    if (!m_filter.IsEmpty()) m_filter += "|";
    const CString queryType = ZelGetString(IDS_DRILL_QUERY_DEFINITION_TYPE);
    if (bWithQueryDefinitions && !queryType.IsEmpty()) {
        // The index is 1-based and must be taken before the new pair is appended: with two report
        // types the count is 2 and the query type becomes number 3.
        const int nQueryIndex = CountFilterPairs(m_filter) + 1;
        m_filter += queryType + "|*." + GetQueryDefinitionExtension() + "|";
        if (m_fileType == queryType) m_filterIndex = nQueryIndex;
    }
    m_filter += "|";

    m_catalogFiltering = TRUE;
    m_refreshed = FALSE;
    if (m_catalogOnly) m_matchingOnly = TRUE;
}

// Runs whether or not a path was accepted, so switches changed in a cancelled dialog are kept as
// well.
DrillBrowseModel::~DrillBrowseModel() {
    PrefSetDrillCatalogOnly(m_catalogOnly);
    PrefSetDrillMatchingColumns(m_matchingOnly);
    PrefSetDrillFileType(m_fileType);
}

BOOL DrillBrowseModel::IsQueryDefinitionType() const {
    return !m_fileType.IsEmpty() && m_fileType == CString(ZelGetString(IDS_DRILL_QUERY_DEFINITION_TYPE));
}

// Changes only the enabled states, not the switches, so leaving the query-definition type brings
// the boxes back with their former values.
void DrillBrowseModel::UpdateBoxes() {
    if (IsQueryDefinitionType()) {
        m_catalogBoxEnabled = FALSE;
        m_matchingBoxEnabled = FALSE;
        return;
    }
    m_catalogBoxEnabled = TRUE;
    m_matchingBoxEnabled = m_catalogOnly;
}

void DrillBrowseModel::Initialize() { SetCatalogOnly(m_catalogOnly); }

void DrillBrowseModel::SetCatalogOnly(BOOL bChecked) {
    m_catalogOnly = bChecked ? TRUE : FALSE;
    if (!m_catalogOnly) m_matchingOnly = TRUE;
    UpdateBoxes();
}

void DrillBrowseModel::SetMatchingColumnsOnly(BOOL bChecked) { m_matchingOnly = bChecked ? TRUE : FALSE; }

void DrillBrowseModel::SetFileType(const CString& fileType) {
    // Must be stored before UpdateBoxes, which reads it to recognise the query-definition type.
    m_fileType = fileType;
    UpdateBoxes();
}

DrillBrowseModel::FolderStep DrillBrowseModel::OnFolderChange() {
    FolderStep step;
    m_catalogFiltering = m_catalogOnly;
    // With catalog-only on, successive calls alternate: the first gives a pattern and sets
    // m_refreshed, the second hides foreign reports and clears it, the third gives a pattern
    // again. With it off, once m_refreshed is set the step comes back empty.
    if (m_catalogOnly && m_refreshed) {
        step.hideForeignReports = TRUE;
        m_refreshed = FALSE;
    } else if (!m_refreshed) {
        const int nDot = m_fileType.Find('.');
        // Takes three characters after the first dot of the type's text: "Reports (*.abc)" gives
        // "*.abc". A text without a dot leaves the pattern empty.
        if (nDot >= 0) step.pattern = "*." + m_fileType.Mid(nDot + 1, 3);
        m_refreshed = TRUE;
    }
    m_selection.Empty();
    return step;
}

BOOL DrillBrowseModel::KeepsEntry(const CString& folder, const CString& name) {
    if (!m_matchingOnly) return TRUE;
    CString path;
    CombinePath(folder, name, path);
    // Only report files are checked against the drill columns; folders and query-definition files
    // pass here and stay in the list.
    if (!HasExtension(path, GetReportExtension())) return TRUE;
    return TargetAcceptsColumns(m_env, path, m_drillColumns);
}

void DrillBrowseModel::OnSelectionChange(const CString& path) {
    // An empty path leaves the last selection standing; OnFolderChange and Accept are what clear
    // it.
    if (!path.IsEmpty()) m_selection = path;
}

BOOL DrillBrowseModel::Accept(const CString& path) {
    if (!HasExtension(path, GetReportExtension()) && !HasExtension(path, GetQueryDefinitionExtension())) {
        ZelMessageBoxById(IDS_DRILL_NOT_A_TARGET, MB_OK | MB_ICONERROR, path);
        return FALSE;
    }
    m_chosen.AddTail(path);
    m_selection.Empty();
    CString folder = GetDirectoryPart(path);
    while (folder.GetLength() > 1 && (folder.Right(1) == "\\" || folder.Right(1) == "/"))
        folder = folder.Left(folder.GetLength() - 1);
    m_env.SetReportFolder(folder);
    return TRUE;
}
