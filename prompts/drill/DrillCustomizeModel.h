// What the dialog that customises a report frame's drill-through targets
// decides (template 1002): a tree of the report's drillable columns, each
// with the target files it drills to, where the user adds, changes, removes
// and reorders targets. All work happens on copies of the frame's targets;
// the frame's list changes only on OK.
//
// Adding and changing a target run DrillTargetEditModel through the
// windowed program (IDrillCustomizeDialogs). Names are compared without
// regard to case.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "DrillTargetEditModel.h"
#include "wintypes.h"

#include <vector>

class DrillDownPath;

// The target dialogs that the customizing dialog opens.
class IDrillCustomizeDialogs : public IDrillTargetDialogs {
public:
    // Shows the add or change dialog of the model until it ends (its OnOk
    // answered endedOk or endedCancel, or the user cancelled).
    virtual void RunTargetEditor(DrillTargetEditModel& editor) = 0;
};

class DrillCustomizeModel {
public:
    // Images of the tree's entries.
    enum Image {
        rootCollapsed = 0,
        rootExpanded = 1,
        plainColumn = 2,
        groupedColumn = 3,
        associatedColumn = 4,
        calculatedColumn = 5,
        reportTarget = 6,
        queryDefinitionTarget = 7,
    };

    struct TargetEntry {
        CString text;  // the file name and extension of the target
        int image = reportTarget;
        DrillDownPath* path = nullptr;  // the working path it shows
    };
    struct ColumnEntry {
        CString text;  // the column's name
        int image = plainColumn;
        std::vector<TargetEntry> targets;
    };
    // What is selected: nothing, the root, a column, or a target of it.
    struct Selection {
        int column = -1;  // -1: the root or nothing
        int target = -1;  // -1: the column itself
        bool root = false;
    };

    // framePaths: the frame's list of DrillDownPath (one reference each);
    // columns: the frame's drillable query columns.
    DrillCustomizeModel(IDrillTargetEnvironment& env, const CString& title, CObList& framePaths,
                        const std::vector<DrillColumnChoice>& columns, const CString& selectedColumn);
    ~DrillCustomizeModel();
    DrillCustomizeModel(const DrillCustomizeModel&) = delete;
    DrillCustomizeModel& operator=(const DrillCustomizeModel&) = delete;

    // Fills the tree and selects the root, or the column named at
    // construction.
    void Initialize();

    const std::vector<ColumnEntry>& GetColumnEntries() const { return m_tree; }
    BOOL IsRootExpanded() const { return m_rootExpanded; }
    int GetRootImage() const { return m_rootExpanded ? rootExpanded : rootCollapsed; }
    const Selection& GetSelection() const { return m_selection; }
    void Select(const Selection& selection) { m_selection = selection; }

    // Buttons: add with a column selected, change and remove with a target;
    // targets can be dragged among their column's targets.
    BOOL CanAdd() const { return m_selection.column >= 0 && m_selection.target < 0; }
    BOOL CanEdit() const { return m_selection.column >= 0 && m_selection.target >= 0; }
    BOOL CanRemove() const { return CanEdit(); }
    BOOL CanDrag() const { return CanEdit(); }

    // A double click on the root opens or closes it.
    void OnRootDoubleClick();
    // The buttons.
    void Add(IDrillCustomizeDialogs& dialogs);
    void Edit(IDrillCustomizeDialogs& dialogs);
    void Remove();
    // A target dropped among the targets of its column: from position
    // nFrom to nTo. FALSE when either is not a target of the column.
    BOOL MoveTarget(int nColumn, int nFrom, int nTo);

    // OK: the frame's targets are replaced by the working ones, grouped by
    // column in column order and, within a column, in tree order. Targets
    // whose drill column is not among the drillable columns now are kept
    // behind them (they are not the user's to lose here).
    void OnOk();

private:
    int ColumnImage(const DrillColumnChoice& column) const;
    TargetEntry MakeTargetEntry(DrillDownPath* pPath) const;
    // Moves the working paths of the column into the list, in order.
    void TakeColumnPaths(const CString& columnName, CObList& rList);
    // The column's entries made anew from the list, which then joins the
    // working list.
    void GiveColumnPaths(int nColumn, CObList& list);

    IDrillTargetEnvironment& m_env;
    CString m_title;
    CObList& m_framePaths;
    const std::vector<DrillColumnChoice>& m_columns;
    CString m_selectedColumn;
    CObList m_working;  // DrillDownPath copies, one reference each
    std::vector<ColumnEntry> m_tree;
    BOOL m_rootExpanded = FALSE;
    Selection m_selection;
};
