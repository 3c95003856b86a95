// The catalog folders editor on the toolkit (dialogs/catalog/model/
// FoldersEditor.h): the folder tree with several items selected, the Cut,
// Copy, Paste and Undo buttons, New folder, Properties, New condition, New
// calculation, New prompt item and Generate folder, OK and Cancel. Run by
// the name "catalog-folders" through the program's modal runner; its name
// box runs as "catalog-folders-name", its folder-source choice as
// "catalog-folders-source". Conditions and calculations are edited in the
// expression editor the caller hands in, and a folder from a report reads
// the report through the caller's opener (both sit above this folder).
#pragma once

#include <functional>

#include "dialogs/catalog/model/FoldersEditor.h"

class AtExpr;
class IWxModalRunner;
class wxWindow;

// The named expression editor: a new expression of the kind (3 condition,
// 5 calculation) for a null existing one, else an edited copy; null on
// Cancel. The caller owns the answer.
using FoldersExpressionEditor = std::function<AtExpr*(wxWindow* pParent, const AtExpr* pExisting, int nKind)>;

// The report open dialog over pParent, and the chosen report opened: as
// IFoldersEditorUi::OpenFolderReport.
using FoldersReportOpener = std::function<catdlg::FolderReportOutcome(wxWindow* pParent, catdlg::FolderReportQuery& rQuery)>;

// TRUE when OK saved the catalog in use.
bool RunFoldersEditor(wxWindow* pParent, IWxModalRunner& runner, FoldersExpressionEditor editExpression,
                      FoldersReportOpener openReport = {});

// Control ids, for the tests that answer the dialog.
enum FoldersEditorControlId {
    kFoldersTreeId = 10677,
    kFoldersCutId = 10678,
    kFoldersCopyId = 10679,
    kFoldersPasteId = 10680,
    kFoldersUndoId = 10681,
    kFoldersNewFolderId = 10682,
    kFoldersPropertiesId = 10683,
    kFoldersNewConditionId = 10684,
    kFoldersNewCalculationId = 10685,
    kFoldersGenerateId = 10686,
    kFoldersNewPromptId = 11042,
};
