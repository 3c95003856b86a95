/*
 * Holds the state behind the dialog that adds or changes one drill target, and writes the result
 * back only when OK succeeds. The constructor copies the column's paths into a working list, and
 * Initialize then sets the target text and the check list, so it must run before the user acts.
 * Browsing and OK both pass the target through ValidateDrillTarget, which shows its own messages.
 * OnOk adds the new path to the working list and swaps that list into the caller's, while leaving
 * the dialog any other way just drops the copies.
 */
#include "DrillTargetEditModel.h"

#include "DrillBrowseModel.h"
#include "DrillDownPath.h"
#include "PathUtils.h"
#include "ReportColumn.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {


BOOL SameText(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

BOOL EndsWithSeparator(const CString& text) {
    return !text.IsEmpty() && (text.Right(1) == "\\" || text.Right(1) == "/");
}

}  // namespace

ReportColumn* DrillColumnChoice::MakeReportColumn(int nDrillColumnFlag) const {
    return new ReportColumn(catalogId, name, dataType, nDrillColumnFlag);
}

void ReleaseDrillPaths(CObList& paths) {
    while (!paths.IsEmpty()) static_cast<DrillDownPath*>(paths.RemoveHead())->Release();
}

// May replace rText by a located path and still return FALSE at a later test. Callers here
// therefore pass a copy and take it over only after TRUE.
BOOL ValidateDrillTarget(IDrillTargetEnvironment& env, CString& rText) {
    // A text of one or two characters is too short to compare and is left to the folder and file
    // tests below.
    if (rText.GetLength() > 2) {
        const CString last = rText.Right(3);
        if (!SameText(last, GetReportExtension()) && !SameText(last, GetQueryDefinitionExtension())) {
            ZelMessageBoxById(IDS_DRILL_NOT_A_TARGET, MB_OK | MB_ICONERROR, rText);
            return FALSE;
        }
    }
    const CString activePath = env.GetActiveReportPath();
    // Locating works relative to the active report, so without one the text is tested exactly as
    // entered.
    if (!rText.IsEmpty() && !activePath.IsEmpty()) {
        CString found;
        if (env.LocateReportFile(activePath, rText, found)) rText = found;
    }
    const CString folder = GetDirectoryPart(rText);
    if (!DirectoryExists(folder)) {
        ZelMessageBoxById(IDS_FOLDER_MISSING, MB_OK | MB_ICONERROR, folder);
        return FALSE;
    }
    if (!FileExistsAtPath(rText)) {
        ZelMessageBoxById(IDS_FILE_NOT_WRITABLE, MB_OK | MB_ICONERROR, rText);
        return FALSE;
    }
    // A report, template or snapshot must belong to the open catalog,
    // unless it is a snapshot; any other file (a query definition) is taken.
    ReportHeader header;
    const int nKind = env.ReadReportHeader(rText, header);
    if (nKind != 0 && nKind != 1 && nKind != 2) return TRUE;
    if (header.snapshotFlag != 0 || env.IsCompatibleCatalogStamp(header.catalogTime)) return TRUE;
    ZelMessageBoxById(IDS_FILE_NOT_WRITABLE, MB_OK | MB_ICONERROR, rText);
    return FALSE;
}

DrillTargetEditModel::DrillTargetEditModel(Mode mode, IDrillTargetEnvironment& env, const CString& title,
                                           const std::vector<DrillColumnChoice>& columns, CObList& columnTargets,
                                           const CString& columnName, const CString& editedPath)
    : m_mode(mode),
      m_env(env),
      m_title(title),
      m_columns(columns),
      m_columnTargets(columnTargets),
      m_columnName(columnName),
      m_editedPath(editedPath),
      m_entries(columns.size()) {
    for (POSITION pos = columnTargets.GetHeadPosition(); pos != nullptr;) {
        auto* pPath = static_cast<DrillDownPath*>(columnTargets.GetNext(pos));
        // The edited target is left out of the copy, so the path OnOk adds replaces it even when
        // the user has picked a different file.
        if (m_mode == editTarget && SameText(pPath->GetTargetPath(), m_editedPath)) continue;
        auto* pCopy = new DrillDownPath(*pPath);
        // This is the list's one reference to the copy, which ReleaseDrillPaths later gives back.
        pCopy->AddRef();
        m_working.AddTail(pCopy);
    }
}

// After a successful OK the working list is already empty, so this frees copies only when the
// dialog ended otherwise.
DrillTargetEditModel::~DrillTargetEditModel() { FreeWorkingList(); }

void DrillTargetEditModel::FreeWorkingList() { ReleaseDrillPaths(m_working); }

CString DrillTargetEditModel::GetFirstExplanation() const {
    return CString(ZelInsertTexts(ZelGetString(IDS_DRILL_TARGET_EXPLANATION), m_title).c_str());
}

CString DrillTargetEditModel::GetSecondExplanation() const {
    return CString(ZelInsertTexts(ZelGetString(IDS_DRILL_COLUMNS_EXPLANATION), m_title).c_str());
}

void DrillTargetEditModel::Initialize() {
    if (m_mode == addTarget) {
        if (m_env.GetReportFolder().IsEmpty()) m_env.SetReportFolder(m_env.GetActiveReportDirectory());
        m_target = m_env.GetReportFolder();
        // OnOk compares the text with this to see whether the user has chosen anything yet.
        m_startFolder = m_target;
    } else {
        m_target = m_editedPath;
    }
    FillCheckList();
    // Adding starts with a folder, not a file, so validating at this point would only bring up an
    // error message. The marks wait until there is a target.
    if (m_mode == editTarget) UpdateAvailabilityMarks();
}

void DrillTargetEditModel::FillCheckList() {
    m_entries.assign(m_columns.size(), Entry{});
    m_nDrillColumn = -1;
    if (m_mode == addTarget) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            // If several columns share the name, the first becomes the drill column and later ones
            // do not replace it.
            if (m_nDrillColumn < 0 && SameText(m_columns[i].name, m_columnName)) {
                m_entries[i].checked = TRUE;
                m_nDrillColumn = static_cast<int>(i);
            }
        }
        // The grouped columns go with the drill column by default.
        if (m_nDrillColumn >= 0)
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].levelMode == 1) m_entries[i].checked = TRUE;
        return;
    }
    const DrillDownPath* pEdited = nullptr;
    // Searches the caller's list, because the constructor left the edited path out of the working
    // copy.
    for (POSITION pos = m_columnTargets.GetHeadPosition(); pos != nullptr && pEdited == nullptr;) {
        auto* pPath = static_cast<DrillDownPath*>(m_columnTargets.GetNext(pos));
        if (SameText(pPath->GetTargetPath(), m_editedPath)) pEdited = pPath;
    }
    if (pEdited == nullptr) return;
    // Ticks follow the links stored in the path, not the level mode used when adding. A stored
    // link whose name fits no present column ticks nothing, and so is absent from the path OnOk
    // builds.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_nDrillColumn < 0 && SameText(m_columns[i].name, m_columnName)) m_nDrillColumn = static_cast<int>(i);
        const CObList& linked = pEdited->GetLinkedColumns();
        for (POSITION pos = linked.GetHeadPosition(); pos != nullptr;)
            if (static_cast<ReportColumn*>(linked.GetNext(pos))->NameEquals(m_columns[i].name))
                m_entries[i].checked = TRUE;
    }
}

// Makes new links for the ticked columns, which the caller must release or hand on. With columns 0
// and 2 ticked and 2 as the drill column, the list gets two links with the flags 0 and 1.
void DrillTargetEditModel::MakeLinkedColumns(CObList& rLinks) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_entries[i].checked)
            rLinks.AddTail(m_columns[i].MakeReportColumn(static_cast<int>(i) == m_nDrillColumn ? 1 : 0));
}

void DrillTargetEditModel::Browse(IDrillTargetDialogs& dialogs) {
    CObList links;
    MakeLinkedColumns(links);
    CStringList chosen;
    {
        // The inner block ends the browse model before the links it was given are released.
        DrillBrowseModel browse(m_env, chosen, links, TRUE);
        dialogs.RunBrowse(browse);
    }
    ReleaseReportColumns(links);
    // Each path overwrites the one before, so the last stays; with nothing chosen the target text
    // is unchanged.
    for (POSITION pos = chosen.GetHeadPosition(); pos != nullptr;) m_target = chosen.GetNext(pos);
    if (m_mode == editTarget) UpdateAvailabilityMarks();
}

void DrillTargetEditModel::UpdateAvailabilityMarks() {
    CString text = m_target;
    if (!ValidateDrillTarget(m_env, text)) return;
    m_target = text;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Each column is tried alone in a list of its own, so a refusal can be pinned to that
        // column. For a report target this reads the file's columns once per entry.
        CObList one;
        one.AddTail(m_columns[i].MakeReportColumn());
        m_entries[i].marked = TargetAcceptsColumns(m_env, m_target, one) ? FALSE : TRUE;
        ReleaseReportColumns(one);
    }
}

// Nothing in the caller's list changes before the last steps, so each earlier return leaves the
// targets as they were. The result "stays" keeps the dialog open for correction.
DrillTargetEditModel::OkResult DrillTargetEditModel::OnOk() {
    // Adding ends without a target while the text still names the folder
    // it started with.
    if (m_mode == addTarget && (EndsWithSeparator(m_target) || (m_target == m_startFolder && !m_target.IsEmpty())))
        return endedCancel;

    CString text = m_target;
    if (!ValidateDrillTarget(m_env, text)) return stays;
    if (!SameText(text, m_target)) {
        m_target = text;  // a moved target was found: shown for a second OK
        return stays;
    }
    m_target = text;
    // SetTargetText does not refresh the marks, so they may still belong to an earlier target when
    // OK is pressed.
    UpdateAvailabilityMarks();
    // Asks once, however many ticked columns are marked. If the user agrees, those columns are
    // still linked.
    for (const Entry& e : m_entries) {
        if (e.marked && e.checked) {
            if (ZelMessageBoxById(IDS_DRILL_ASK_UNTAKEN_COLUMNS, MB_OKCANCEL | MB_ICONINFORMATION) == IDCANCEL) return stays;
            break;
        }
    }
    // No column bears the drill column's name, and -1 must not reach the index into m_columns
    // below.
    if (m_nDrillColumn < 0) return stays;

    CObList links;
    MakeLinkedColumns(links);
    // One path per target file and column.
    for (POSITION pos = m_working.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the removal, so the loop never continues from a deleted
        // node.
        const POSITION at = pos;
        auto* pPath = static_cast<DrillDownPath*>(m_working.GetNext(pos));
        if (SameText(pPath->GetTargetPath(), m_target)) {
            m_working.RemoveAt(at);
            pPath->Release();
        }
    }
    auto* pNew = new DrillDownPath;
    pNew->AddRef();
    pNew->SetTargetPath(m_target);
    pNew->SetLinkedColumns(links);
    // The drill column gets a link of its own, so it is set even when its box is not ticked.
    pNew->SetDrillColumn(m_columns[static_cast<size_t>(m_nDrillColumn)].MakeReportColumn());
    m_working.AddTail(pNew);
    // The path took its references; the list's own go.
    links.RemoveAll();

    // The old paths are released first, then the pointers move over. RemoveAll empties the working
    // list without releasing, since the references now belong to the caller's list; otherwise the
    // destructor would release them a second time.
    ReleaseDrillPaths(m_columnTargets);
    m_columnTargets.AddTail(&m_working);
    m_working.RemoveAll();
    return endedOk;
}
