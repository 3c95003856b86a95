// What the drill-through browse dialog decides: the open-report file dialog
// in which the user picks the target of a drill-through (a report or a
// query-definition file), with two switches that narrow its list to
// reports of the open catalog and to reports that take the drill columns.
// The windowed program's file dialog shows it and reports its events here.
//
// The switches and the file type outlive the dialog in preferences 37128,
// 37129 and 37137; the folder of an accepted target becomes the
// application's report folder.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "DrillTargetChecks.h"
#include "wintypes.h"

class DrillBrowseModel {
public:
    // chosen: the paths accepted are appended to it; drillColumns: the
    // ReportColumn links a target report must offer (not owned).
    DrillBrowseModel(IDrillTargetEnvironment& env, CStringList& chosen, const CObList& drillColumns,
                     BOOL bWithQueryDefinitions);
    // Stores the two switches and the file type into their preferences.
    ~DrillBrowseModel();
    DrillBrowseModel(const DrillBrowseModel&) = delete;
    DrillBrowseModel& operator=(const DrillBrowseModel&) = delete;

    // The folder the dialog starts in: the application's report folder,
    // which first becomes the active report's folder when it is empty.
    const CString& GetInitialFolder() const { return m_initialFolder; }
    // The file-type filter ("|"-separated name and pattern pairs) and the
    // 1-based index of the type shown first.
    const CString& GetFilter() const { return m_filter; }
    int GetFilterIndex() const { return m_filterIndex; }

    BOOL IsCatalogOnly() const { return m_catalogOnly; }
    BOOL IsMatchingColumnsOnly() const { return m_matchingOnly; }
    BOOL IsCatalogBoxEnabled() const { return m_catalogBoxEnabled; }
    BOOL IsMatchingBoxEnabled() const { return m_matchingBoxEnabled; }
    // Whether the dialog removes the reports of other catalogs from its list.
    BOOL IsCatalogFiltering() const { return m_catalogFiltering; }
    const CString& GetFileType() const { return m_fileType; }
    const CString& GetSelection() const { return m_selection; }

    // The dialog's initialisation: the catalog-only handling runs once;
    // query-definition files as the file type disable both boxes. The
    // dialog then reads its folder.
    void Initialize();
    // A click on a box (its new state). Clearing catalog-only sets
    // matching-columns-only; the matching box stays enabled only while both
    // are set. The dialog then reads its folder again.
    void SetCatalogOnly(BOOL bChecked);
    void SetMatchingColumnsOnly(BOOL bChecked);
    // Another file type was selected (its text).
    void SetFileType(const CString& fileType);

    // What the dialog does when it changes folder (or reads it again): hide
    // the reports of other catalogs, or re-read the folder with the pattern
    // of the file type ("*." and three characters). Then it asks
    // KeepsEntry for every entry.
    struct FolderStep {
        BOOL hideForeignReports = FALSE;
        CString pattern;  // empty: no re-reading
    };
    FolderStep OnFolderChange();
    // With matching-columns-only: FALSE for a report entry whose report
    // does not take the drill columns. TRUE for every other entry.
    BOOL KeepsEntry(const CString& folder, const CString& name);
    // The selection moved to a path (empty: none).
    void OnSelectionChange(const CString& path);
    // The user accepted a path: a report or query-definition file is
    // appended to the chosen targets, its folder becomes the application's
    // report folder and TRUE is answered. Any other file is refused with
    // message 61696 (the path inserted) and the dialog stays: FALSE.
    BOOL Accept(const CString& path);

private:
    void UpdateBoxes();
    BOOL IsQueryDefinitionType() const;

    IDrillTargetEnvironment& m_env;
    CStringList& m_chosen;
    const CObList& m_drillColumns;
    CString m_initialFolder;
    CString m_filter;
    int m_filterIndex = 1;
    CString m_fileType;
    CString m_selection;
    BOOL m_catalogOnly = FALSE;
    BOOL m_matchingOnly = FALSE;
    BOOL m_refreshed = FALSE;
    BOOL m_catalogFiltering = TRUE;
    BOOL m_catalogBoxEnabled = TRUE;
    BOOL m_matchingBoxEnabled = TRUE;
};

// The preferences of the browse dialog.
BOOL PrefGetDrillCatalogOnly();
void PrefSetDrillCatalogOnly(BOOL bValue);
BOOL PrefGetDrillMatchingColumns();
void PrefSetDrillMatchingColumns(BOOL bValue);
CString PrefGetDrillFileType();
void PrefSetDrillFileType(const CString& fileType);
