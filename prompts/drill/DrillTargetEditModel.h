// What the dialogs that add or change one drill-through target of a column
// decide: the target file, the check list of the columns whose values go to
// it, the validation of the file and the marks of columns it cannot take.
// The windowed program shows the model (template 1001) and hands the user's
// actions to it; the customizing dialog (DrillCustomizeModel) runs it.
//
// Names are compared without regard to case throughout.
#pragma once

#include "CString.h"
#include "CatListID.h"
#include "CollLists.h"
#include "DrillTargetChecks.h"
#include "wintypes.h"

#include <vector>

class DrillBrowseModel;
class DrillDownPath;
class ReportColumn;

// A drillable query column of a report, as the target dialogs show it. The
// report view fills these from its query columns.
struct DrillColumnChoice {
    CString name;            // the query column's name
    int dataType = 0;        // its data type
    CatListID catalogId;     // the catalog id of its expression; null without one
    int levelMode = 0;       // effective level mode: 0 detail, 1 grouped, 2 associated
    bool singleReference = false;  // its expression is a single value reference

    // A new link for the column (the caller owns it): id, name, type, flag.
    ReportColumn* MakeReportColumn(int nDrillColumnFlag = 0) const;
};

// The dialogs the target models open. The windowed program shows them
// modally; each returns once the user is done.
class IDrillTargetDialogs {
public:
    virtual ~IDrillTargetDialogs() = default;
    // The browse dialog; the paths accepted are in the model's chosen list.
    virtual void RunBrowse(DrillBrowseModel& browse) = 0;
};

// Target validation, the same for adding and changing; it may replace the
// text by the path where a moved target was found. Messages: 61696 for an
// extension that is neither the report nor the query-definition one, 35518
// for a missing folder, 32860 for a missing file or a report built on
// another catalog. TRUE when the target is valid.
BOOL ValidateDrillTarget(IDrillTargetEnvironment& env, CString& rText);

class DrillTargetEditModel {
public:
    enum Mode { addTarget, editTarget };
    enum OkResult { stays, endedOk, endedCancel };

    // columnTargets: the column's list of targets (DrillDownPath, one
    // reference each), replaced only on OK. editedPath: the target being
    // changed (editTarget only).
    DrillTargetEditModel(Mode mode, IDrillTargetEnvironment& env, const CString& title,
                         const std::vector<DrillColumnChoice>& columns, CObList& columnTargets,
                         const CString& columnName, const CString& editedPath = CString());
    ~DrillTargetEditModel();
    DrillTargetEditModel(const DrillTargetEditModel&) = delete;
    DrillTargetEditModel& operator=(const DrillTargetEditModel&) = delete;

    // The dialog's start: the target text and the check list.
    void Initialize();

    // The check list: one entry per column, in list order.
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const CString& GetEntryText(int nIndex) const { return m_columns[static_cast<size_t>(nIndex)].name; }
    BOOL IsChecked(int nIndex) const { return m_entries[static_cast<size_t>(nIndex)].checked; }
    void SetChecked(int nIndex, BOOL bChecked) { m_entries[static_cast<size_t>(nIndex)].checked = bChecked; }
    // The column's availability mark: set (drawn grey) when the target
    // cannot take it.
    BOOL IsMarked(int nIndex) const { return m_entries[static_cast<size_t>(nIndex)].marked; }
    int GetDrillColumnIndex() const { return m_nDrillColumn; }

    const CString& GetTargetText() const { return m_target; }
    void SetTargetText(const CString& text) { m_target = text; }
    Mode GetMode() const { return m_mode; }
    const CString& GetColumnName() const { return m_columnName; }
    // The two explanations of the dialog (messages 33898 and 33899 with the
    // title inserted).
    CString GetFirstExplanation() const;
    CString GetSecondExplanation() const;

    // The browse button: the last path chosen becomes the target text; a
    // changed target then gets its marks again.
    void Browse(IDrillTargetDialogs& dialogs);
    // Validates the target and, when valid, recomputes the marks (a failed
    // validation leaves them as they are).
    void UpdateAvailabilityMarks();
    // OK (see the class comment of the dialog in DrillCustomizeModel.h).
    OkResult OnOk();

private:
    struct Entry {
        BOOL checked = FALSE;
        BOOL marked = FALSE;
    };
    void FillCheckList();
    void MakeLinkedColumns(CObList& rLinks) const;
    void FreeWorkingList();

    Mode m_mode;
    IDrillTargetEnvironment& m_env;
    CString m_title;
    const std::vector<DrillColumnChoice>& m_columns;
    CObList& m_columnTargets;
    CString m_columnName;
    CString m_editedPath;
    CObList m_working;  // DrillDownPath copies, one reference each
    std::vector<Entry> m_entries;
    int m_nDrillColumn = -1;
    CString m_target;
    CString m_startFolder;  // what the target text showed at the start of adding
};

// Releases the DrillDownPath elements of a list and empties it.
void ReleaseDrillPaths(CObList& paths);
