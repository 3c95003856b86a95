// The prompt dialogs of the desktop program (IPromptDialogs on the
// toolkit). Each runs through the program's modal runner by a name of its
// own, so that a test's runner answers it: "run-prompts" for the run-time
// prompt dialog (RunPromptDialog.h), "manage-prompts" and "cascade-prompts"
// for the management and cascade dialogs (PromptManagementDialog.h).
#pragma once

#include <functional>
#include <string>

#include "PromptDialogs.h"

class IWxModalRunner;
class wxWindow;

class DesktopPromptDialogs : public IPromptDialogs {
public:
    // parent() may answer null (no main window yet).
    DesktopPromptDialogs(IWxModalRunner& runner, std::function<wxWindow*()> parent)
        : m_runner(runner), m_parent(std::move(parent)) {}

    int ShowManagementDialog(PromptManager& manager, int mode) override;
    int ShowDefinitionDialog(PromptManager& manager, WORD typeMask, int kind, PromptDefinition& definition,
                             AtNode* sourceBase, BOOL isNew, BOOL readOnly) override;
    int ShowCascadeDialog(PromptManager& manager) override;
    int ShowDataSetFileDialog(PromptManager& manager, AtExprPromptToken& token) override;
    int AskRunPrompts(AtQuery& query, const AtPromptHolder::List& prompts) override;

    // The data-set dialog works on report documents, which the program's
    // windows above this layer hand in; without one it is not built.
    using DataSetDialog = std::function<int(PromptManager& manager, AtExprPromptToken& token)>;
    void SetDataSetDialog(DataSetDialog dialog) { m_dataSetDialog = std::move(dialog); }

    // The program's open-report dialog, which the prompt definition's
    // browse for its source report runs (true with the path chosen); the
    // program's windows above this layer hand it in. Without one the
    // common file dialog is shown, named "prompt-source-report".
    using ReportChooser = std::function<bool(wxWindow* pParent, std::string& rPath)>;
    void SetReportChooser(ReportChooser chooser) { m_reportChooser = std::move(chooser); }

    // The program's catalog item picker (dialogs/catalog/CatalogPickerDialog.h)
    // that a catalog pick list's value and display items are chosen in; the
    // program's windows above this layer hand it in.
    using CatalogItemChooser = std::function<AtNode*(wxWindow* pParent, AtNode* pFolders, WORD typeMask)>;
    void SetCatalogItemChooser(CatalogItemChooser chooser) { m_catalogChooser = std::move(chooser); }

private:
    IWxModalRunner& m_runner;
    std::function<wxWindow*()> m_parent;
    DataSetDialog m_dataSetDialog;
    ReportChooser m_reportChooser;
    CatalogItemChooser m_catalogChooser;
};

// Installs the program's prompt dialogs for the scope's life (the windows
// install them when the toolkit starts) and puts the previous ones back.
class DesktopPromptDialogsScope {
public:
    DesktopPromptDialogsScope(IWxModalRunner& runner, std::function<wxWindow*()> parent);
    ~DesktopPromptDialogsScope();
    DesktopPromptDialogsScope(const DesktopPromptDialogsScope&) = delete;
    DesktopPromptDialogsScope& operator=(const DesktopPromptDialogsScope&) = delete;
    DesktopPromptDialogs& Dialogs() { return m_dialogs; }

private:
    DesktopPromptDialogs m_dialogs;
    IPromptDialogs* m_pPrevious = nullptr;
};
