// The prompt dialogs as the prompt manager opens them. The dialogs come
// with the windowed program, which installs them; they edit the manager's
// models (its definition record, cascade list and lists) and answer IDOK or
// IDCANCEL. Without installed dialogs, opening one fails loudly.
#pragma once

#include "AtPromptHolder.h"
#include "ZelMessageBox.h"
#include "wintypes.h"

class AtExprPromptToken;
class AtNode;
class AtQuery;
class PromptDefinition;
class PromptManager;

class IPromptDialogs {
public:
    virtual ~IPromptDialogs() = default;
    // The management dialog: mode 0 chooses a prompt (the manager's
    // selected name), mode 1 edits the list.
    virtual int ShowManagementDialog(PromptManager& manager, int mode) = 0;
    // The definition dialog over the manager's definition record; readOnly
    // when changes are not allowed or a cascade is shown.
    virtual int ShowDefinitionDialog(PromptManager& manager, WORD typeMask, int kind, PromptDefinition& definition,
                                     AtNode* sourceBase, BOOL isNew, BOOL readOnly) = 0;
    // The cascade dialog over the manager's cascade list.
    virtual int ShowCascadeDialog(PromptManager& manager) = 0;
    // The data-set file dialog: picks the source report and column of the
    // token's data-set prompt.
    virtual int ShowDataSetFileDialog(PromptManager& manager, AtExprPromptToken& token) = 0;
    // The run-time prompt dialog over the prompts to ask of the query: its
    // cells prepare first; a negative answer (a cell could not prepare)
    // stops the run; IDOK when no cell needs the user or the user confirmed
    // (each cell has written its prompt's answer), IDCANCEL otherwise.
    virtual int AskRunPrompts(AtQuery& query, const AtPromptHolder::List& prompts) = 0;
};

// The installed dialogs; raises the not-built error when none are installed.
IPromptDialogs& GetPromptDialogs();
// Installs them (not owned; null removes them); answers the previous ones.
IPromptDialogs* SetPromptDialogs(IPromptDialogs* dialogs);
