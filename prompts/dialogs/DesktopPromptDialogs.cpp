#include "DesktopPromptDialogs.h"

#include "NotBuilt.h"
#include "PromptDefinitionDialog.h"
#include "PromptManagementDialog.h"
#include "PromptManager.h"
#include "PromptQueryServices.h"
#include "RunPromptCells.h"
#include "RunPromptDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

int DesktopPromptDialogs::ShowManagementDialog(PromptManager& manager, int mode) {
    PromptManagementDialog dialog(m_parent(), manager, mode == 1);
    // Choosing among no prompts starts with defining one.
    if (dialog.StartsWithNew()) dialog.RunCommand(ID_PROMPT_MANAGE_NEW);
    if (m_runner.Run(dialog, "manage-prompts") != wxID_OK) return IDCANCEL;
    // A runner that answers OK without pressing it: OK's step runs here.
    if (!dialog.IsAccepted()) dialog.RunCommand(wxID_OK);
    return IDOK;
}

int DesktopPromptDialogs::ShowDefinitionDialog(PromptManager& manager, WORD typeMask, int kind,
                                               PromptDefinition& definition, AtNode* sourceBase, BOOL isNew,
                                               BOOL readOnly) {
    // A pick list of catalog items needs the catalog's items.
    if (kind == PromptKind::CatalogPickList && sourceBase == nullptr) {
        ZelMessageBoxById(IDS_PROMPT_DEF_NO_CATALOG, MB_ICONEXCLAMATION);
        return IDCANCEL;
    }
    PromptDefinitionDialog dialog(m_parent(), m_runner, manager, typeMask, kind, definition, isNew != FALSE,
                                  readOnly != FALSE);
    dialog.SetReportChooser(m_reportChooser);
    dialog.SetCatalogItemChooser(m_catalogChooser);
    if (m_runner.Run(dialog, "prompt-definition") != wxID_OK || dialog.IsReadOnly()) return IDCANCEL;
    // A runner that answers OK without pressing it: OK's checks run here.
    if (!dialog.IsAccepted() && !dialog.Accept()) return IDCANCEL;
    return IDOK;
}

int DesktopPromptDialogs::ShowCascadeDialog(PromptManager& manager) {
    PromptCascadeDialog dialog(m_parent(), manager);
    m_runner.Run(dialog, "cascade-prompts");
    // OK and Cancel alike end the cascade.
    manager.SetCascading(FALSE);
    return IDCANCEL;
}

int DesktopPromptDialogs::ShowDataSetFileDialog(PromptManager& manager, AtExprPromptToken& token) {
    if (!m_dataSetDialog) ZEL_NOT_BUILT();
    return m_dataSetDialog(manager, token);
}

int DesktopPromptDialogs::AskRunPrompts(AtQuery& query, const AtPromptHolder::List& prompts) {
    AtQueryPromptOwner owner(query);
    RunPromptCells cells(prompts, owner);
    // A pick list that could not load stops the run (its loader told why);
    // with no cell nothing needs the user.
    const int nPrepared = cells.PrepareCells();
    if (nPrepared < 0) return nPrepared;
    if (nPrepared > 0) return IDOK;
    RunPromptDialog dialog(m_parent(), cells);
    if (dialog.GetInput(cells.GetCells().size() - 1) == nullptr) {
        ZelMessageBoxById(IDS_PROMPT_DIALOG_CONTROLS_FAILED, MB_ICONSTOP);
        return IDCANCEL;
    }
    if (m_runner.Run(dialog, "run-prompts") != wxID_OK) return IDCANCEL;
    // A runner that answers OK without pressing it: the controls are read
    // as OK reads them.
    if (!dialog.IsCommitted() && !dialog.Commit()) return IDCANCEL;
    return IDOK;
}

DesktopPromptDialogsScope::DesktopPromptDialogsScope(IWxModalRunner& runner, std::function<wxWindow*()> parent)
    : m_dialogs(runner, std::move(parent)), m_pPrevious(SetPromptDialogs(&m_dialogs)) {}

DesktopPromptDialogsScope::~DesktopPromptDialogsScope() { SetPromptDialogs(m_pPrevious); }
