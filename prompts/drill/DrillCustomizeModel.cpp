/*
 * Edits a frame's drill targets on copies and hands them over in one step. The constructor fills
 * m_working with counted copies, and Initialize, which must run before the buttons, sorts them
 * under their columns in m_tree. The tree holds plain pointers, while m_working owns the
 * references, so a path has to leave the tree when it is released. Add and Edit lend one column's
 * paths to an editor and rebuild that column's entries from what comes back. OnOk moves the copies
 * into the frame's list; without it the destructor drops them.
 */
#include "DrillCustomizeModel.h"

#include "DrillDownPath.h"
#include "PathUtils.h"
#include "ReportColumn.h"

namespace {

BOOL SameText(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// A path without a drill column matches no name, so it gets no place in the tree and stays in
// m_working until OnOk appends it.
BOOL DrillsFrom(const DrillDownPath& path, const CString& columnName) {
    return path.GetDrillColumn() != nullptr && path.GetDrillColumn()->NameEquals(columnName);
}

}  // namespace

DrillCustomizeModel::DrillCustomizeModel(IDrillTargetEnvironment& env, const CString& title, CObList& framePaths,
                                         const std::vector<DrillColumnChoice>& columns,
                                         const CString& selectedColumn)
    : m_env(env), m_title(title), m_framePaths(framePaths), m_columns(columns), m_selectedColumn(selectedColumn) {
    for (POSITION pos = framePaths.GetHeadPosition(); pos != nullptr;) {
        // The copy is a separate path that shares its links with the original, so a new target
        // path set on it does not reach the frame. AddRef takes the reference m_working holds.
        auto* pCopy = new DrillDownPath(*static_cast<DrillDownPath*>(framePaths.GetNext(pos)));
        pCopy->AddRef();
        m_working.AddTail(pCopy);
    }
}

// After OnOk m_working is empty and nothing is released here; otherwise the copies go and the
// frame keeps its own paths.
DrillCustomizeModel::~DrillCustomizeModel() { ReleaseDrillPaths(m_working); }

int DrillCustomizeModel::ColumnImage(const DrillColumnChoice& column) const {
    // The level mode is tested before singleReference: a column with mode 1 shows the grouped
    // image even if it is no single reference.
    if (column.levelMode == 1) return groupedColumn;
    if (column.levelMode == 2) return associatedColumn;
    return column.singleReference ? plainColumn : calculatedColumn;
}

DrillCustomizeModel::TargetEntry DrillCustomizeModel::MakeTargetEntry(DrillDownPath* pPath) const {
    return TargetEntry{GetFileNamePart(pPath->GetTargetPath()),
                       pPath->IsQueryDefinition() ? queryDefinitionTarget : reportTarget, pPath};
}

void DrillCustomizeModel::Initialize() {
    m_tree.clear();
    for (const DrillColumnChoice& column : m_columns) m_tree.push_back(ColumnEntry{column.name, ColumnImage(column), {}});
    for (POSITION pos = m_working.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = static_cast<DrillDownPath*>(m_working.GetNext(pos));
        for (ColumnEntry& entry : m_tree) {
            if (DrillsFrom(*pPath, entry.text)) {
                entry.targets.push_back(MakeTargetEntry(pPath));
                // The first matching column takes the path, so it is shown once even if two
                // columns have equal names.
                break;
            }
        }
    }
    m_rootExpanded = !m_tree.empty();
    m_selection = Selection{};
    if (m_selectedColumn.IsEmpty()) {
        m_selection.root = true;
        return;
    }
    // If no column has the wanted name, the selection stays at -1 without the root, and CanAdd and
    // CanEdit both answer FALSE.
    for (size_t i = 0; i < m_tree.size(); ++i) {
        if (SameText(m_tree[i].text, m_selectedColumn)) {
            m_selection.column = static_cast<int>(i);
            return;
        }
    }
}

void DrillCustomizeModel::OnRootDoubleClick() {
    if (m_selection.root) m_rootExpanded = !m_rootExpanded;
}

void DrillCustomizeModel::TakeColumnPaths(const CString& columnName, CObList& rList) {
    for (POSITION pos = m_working.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on, so the element's own position is kept for RemoveAt, and the loop
        // goes on from a position that is still valid. The reference moves with the pointer,
        // without AddRef or Release.
        const POSITION at = pos;
        auto* pPath = static_cast<DrillDownPath*>(m_working.GetNext(pos));
        if (DrillsFrom(*pPath, columnName)) {
            m_working.RemoveAt(at);
            rList.AddTail(pPath);
        }
    }
}

void DrillCustomizeModel::GiveColumnPaths(int nColumn, CObList& list) {
    ColumnEntry& entry = m_tree[static_cast<size_t>(nColumn)];
    // The old entries may point to paths the editor has released, so they are thrown away without
    // being read.
    entry.targets.clear();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        entry.targets.push_back(MakeTargetEntry(static_cast<DrillDownPath*>(list.GetNext(pos))));
    if (!entry.targets.empty()) m_rootExpanded = TRUE;
    // The pointers are copied and then dropped from the list without a release, leaving one owner.
    // The column's paths end up last: A1, B1, A2 becomes B1, A1, A2 after column A was edited.
    m_working.AddTail(&list);
    list.RemoveAll();
}

void DrillCustomizeModel::Add(IDrillCustomizeDialogs& dialogs) {
    if (!CanAdd()) return;
    const int nColumn = m_selection.column;
    const CString name = m_tree[static_cast<size_t>(nColumn)].text;
    CObList paths;
    // From here until GiveColumnPaths the column's paths belong to this local list, and the tree
    // entries for them must not be used.
    TakeColumnPaths(name, paths);
    {
        DrillTargetEditModel editor(DrillTargetEditModel::addTarget, m_env, m_title, m_columns, paths, name);
        editor.Initialize();
        dialogs.RunTargetEditor(editor);
    }
    m_selection = Selection{nColumn, -1, false};
    GiveColumnPaths(nColumn, paths);
}

void DrillCustomizeModel::Edit(IDrillCustomizeDialogs& dialogs) {
    if (!CanEdit()) return;
    const int nColumn = m_selection.column;
    const ColumnEntry& entry = m_tree[static_cast<size_t>(nColumn)];
    const CString name = entry.text;
    // Copied as text, because the editor may release the path itself before the selection is
    // looked up again.
    const CString targetPath = entry.targets[static_cast<size_t>(m_selection.target)].path->GetTargetPath();
    CObList paths;
    TakeColumnPaths(name, paths);
    {
        DrillTargetEditModel editor(DrillTargetEditModel::editTarget, m_env, m_title, m_columns, paths, name,
                                    targetPath);
        editor.Initialize();
        dialogs.RunTargetEditor(editor);
    }
    GiveColumnPaths(nColumn, paths);
    const std::vector<TargetEntry>& targets = m_tree[static_cast<size_t>(nColumn)].targets;
    // The first target is the fallback when the edited one now has another path; with no targets
    // left, the column itself is selected.
    m_selection = Selection{nColumn, targets.empty() ? -1 : 0, false};
    for (size_t i = 0; i < targets.size(); ++i)
        if (SameText(targets[i].path->GetTargetPath(), targetPath)) m_selection.target = static_cast<int>(i);
}

void DrillCustomizeModel::Remove() {
    if (!CanRemove()) return;
    std::vector<TargetEntry>& targets = m_tree[static_cast<size_t>(m_selection.column)].targets;
    DrillDownPath* pPath = targets[static_cast<size_t>(m_selection.target)].path;
    targets.erase(targets.begin() + m_selection.target);
    // The reference is dropped only if m_working still held the path, and only after the tree
    // entry is gone.
    if (POSITION pos = m_working.Find(pPath)) {
        m_working.RemoveAt(pos);
        pPath->Release();
    }
    m_selection.target = -1;
}

BOOL DrillCustomizeModel::MoveTarget(int nColumn, int nFrom, int nTo) {
    if (nColumn < 0 || nColumn >= static_cast<int>(m_tree.size())) return FALSE;
    std::vector<TargetEntry>& targets = m_tree[static_cast<size_t>(nColumn)].targets;
    const int nCount = static_cast<int>(targets.size());
    if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount) return FALSE;
    const TargetEntry moved = targets[static_cast<size_t>(nFrom)];
    targets.erase(targets.begin() + nFrom);
    // nTo is the position in the finished list: in a, b, c a move from 0 to 2 leaves b, c after
    // the erase and gives b, c, a. The range check keeps nTo within the shortened list.
    targets.insert(targets.begin() + nTo, moved);
    return TRUE;
}

void DrillCustomizeModel::OnOk() {
    // The old paths can go first, since the working copies hold their own references on the shared
    // links. OnOk is meant to run once: it empties m_working, from which the frame's list is
    // refilled.
    ReleaseDrillPaths(m_framePaths);
    for (const ColumnEntry& column : m_tree) {
        for (const TargetEntry& target : column.targets) {
            if (POSITION pos = m_working.Find(target.path)) {
                m_working.RemoveAt(pos);
                m_framePaths.AddTail(target.path);
            }
        }
    }
    // What is left drills from a column that is not drillable now.
    m_framePaths.AddTail(&m_working);
    // Only the pointers are removed; their references now belong to the frame's list.
    m_working.RemoveAll();
}
