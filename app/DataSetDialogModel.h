// The data-set dialog without its window: a report file chosen in the
// program's open dialog and one column of that report's query, which become
// the definition of a data-set prompt. The window (an open dialog with a
// column box) tells the model what the user does and shows what it answers.
//
// The model works on the prompt held by a prompt token: in place for a
// token it is given, else on a new token that it owns until the caller
// takes it (DetachToken).
#pragma once

#include "CString.h"
#include "wintypes.h"
#include "DataSetColumns.h"

#include <vector>

class AtDataSetPrompt;
class AtExprDataSetToken;
class AtExprPromptToken;

class DataSetDialogModel {
public:
    // Edits the data-set prompt of the token in place (the token stays the
    // caller's); the prompt's current column is selected once its report is
    // reported.
    DataSetDialogModel(WORD wTypeMask, AtExprPromptToken& token);
    // Converts a data-set token of older builds: a new prompt built from it,
    // on a new token; its column is selected as above.
    DataSetDialogModel(WORD wTypeMask, const AtExprDataSetToken& old);
    // A new data set: a new prompt for the type mask, on a new token.
    explicit DataSetDialogModel(WORD wTypeMask);
    ~DataSetDialogModel();
    DataSetDialogModel(const DataSetDialogModel&) = delete;
    DataSetDialogModel& operator=(const DataSetDialogModel&) = delete;

    // The file name the dialog starts with (the prompt's report), and the
    // folder (the default report folder for a new data set, else empty).
    CString GetInitialFileName() const;
    CString GetInitialFolder() const;

    // The file name changed: the columns go, and the file is checked.
    void OnFileNameChanged(const CString& path);
    // The folder changed: the file name and the columns go.
    void OnFolderChanged();
    // The column box took the focus: the report's columns, when none are
    // listed yet and the file is a report or a snapshot.
    void OnColumnsFocus();
    // The user chose the entry at nIndex of the column box.
    void ChooseColumn(int nIndex);
    // OK: 0 when the dialog may close, else the message to show (a report
    // without a chosen column); the dialog then stays.
    UINT Accept(const CString& path);

    const std::vector<DataSetColumnEntry>& GetColumns() const { return m_columns; }
    // The chosen entry (-1 when none).
    int GetSelection() const { return m_nSelection; }
    // The file name field (emptied by a folder change).
    const CString& GetFileName() const { return m_fileName; }
    AtDataSetPrompt& GetPrompt() const { return *m_pPrompt; }
    // The token; with bRelease the caller owns it from now on.
    AtExprPromptToken* DetachToken(BOOL bRelease);

    // A report file: its name ends in the report extension (any case).
    static BOOL IsReportFileName(const CString& path);

private:
    // The checks of a file name (see the .cpp); TRUE for a report.
    BOOL CheckFile(const CString& path);
    void LoadColumns();
    void ClearColumns();

    AtExprPromptToken* m_pToken = nullptr;
    AtDataSetPrompt* m_pPrompt = nullptr;  // held by the token
    BOOL m_bOwnsToken = FALSE;
    BOOL m_bNewDataSet = FALSE;
    WORD m_wTypeMask = 0;
    BOOL m_bRestoreSelection = FALSE;
    CString m_path;
    CString m_fileName;
    std::vector<DataSetColumnEntry> m_columns;
    int m_nSelection = -1;
};
