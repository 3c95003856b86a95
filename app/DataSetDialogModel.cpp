// The data-set dialog's rules, headless.
#include "DataSetDialogModel.h"

#include "AtDataSetPrompt.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "ReportOpen.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cctype>
#include <string>

DataSetDialogModel::DataSetDialogModel(WORD wTypeMask, AtExprPromptToken& token) : m_wTypeMask(wTypeMask) {
    m_pPrompt = dynamic_cast<AtDataSetPrompt*>(token.GetHolder().Get());
    if (m_pPrompt != nullptr) {
        m_pToken = &token;
        m_bRestoreSelection = TRUE;
    } else {
        // A token of another prompt is left alone: the dialog makes a data
        // set of its own.
        m_pPrompt = new AtDataSetPrompt();
        m_pToken = new AtExprPromptToken(m_pPrompt);
        m_bOwnsToken = TRUE;
        m_bNewDataSet = TRUE;
    }
    m_path = m_pPrompt->GetReportPath();
}

DataSetDialogModel::DataSetDialogModel(WORD wTypeMask, const AtExprDataSetToken& old)
    : m_pPrompt(new AtDataSetPrompt(old)), m_bOwnsToken(TRUE), m_wTypeMask(wTypeMask), m_bRestoreSelection(TRUE) {
    m_pToken = new AtExprPromptToken(m_pPrompt);
    m_path = m_pPrompt->GetReportPath();
}

DataSetDialogModel::DataSetDialogModel(WORD wTypeMask)
    : m_pPrompt(new AtDataSetPrompt()), m_bOwnsToken(TRUE), m_bNewDataSet(TRUE), m_wTypeMask(wTypeMask) {
    m_pToken = new AtExprPromptToken(m_pPrompt);
}

DataSetDialogModel::~DataSetDialogModel() {
    if (m_bOwnsToken) delete m_pToken;
}

CString DataSetDialogModel::GetInitialFileName() const { return m_bNewDataSet ? CString() : m_path; }

CString DataSetDialogModel::GetInitialFolder() const { return m_bNewDataSet ? PrefGetReportDirectory() : CString(); }

BOOL DataSetDialogModel::IsReportFileName(const CString& path) {
    const std::string name(path.GetString());
    const std::string extension = std::string(".") + ZelGetString(IDS_REPORT_EXTENSION);
    if (name.size() <= extension.size()) return FALSE;
    for (size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - extension.size() + i])) !=
            std::tolower(static_cast<unsigned char>(extension[i])))
            return FALSE;
    return TRUE;
}

BOOL DataSetDialogModel::CheckFile(const CString& path) {
    // Shortcuts are the file system's links here: the path already leads to
    // the file they name.
    if (!IsReportFileName(path)) return FALSE;
    // A data set being edited that has no column yet has nothing to choose
    // again: its first report is taken as any later one (it was dropped,
    // and the columns of the report never listed).
    if (!m_bRestoreSelection || m_pPrompt->GetColumnNumber() == 0) {
        m_path = path;
        m_pPrompt->SetReportPath(path);
    } else {
        // Editing a data set: its column is chosen again once its report is
        // listed.
        LoadColumns();
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].name == m_pPrompt->GetColumnName()) {
                m_nSelection = static_cast<int>(i);
                break;
            }
    }
    m_bRestoreSelection = FALSE;
    return TRUE;
}

void DataSetDialogModel::OnFileNameChanged(const CString& path) {
    m_fileName = path;
    ClearColumns();
    CheckFile(path);
}

void DataSetDialogModel::OnFolderChanged() {
    m_fileName.Empty();
    ClearColumns();
}

void DataSetDialogModel::OnColumnsFocus() {
    if (m_path.IsEmpty() || !m_columns.empty()) return;
    const int nKind = GetReportFileKind(m_path);
    if (nKind != REPORT_FILE_KIND_PLAIN && nKind != REPORT_FILE_KIND_SNAPSHOT) return;
    LoadColumns();
}

void DataSetDialogModel::LoadColumns() {
    ClearColumns();
    // A report that does not open, or a typed-in SQL report, lists none.
    ListDataSetColumns(m_path, m_wTypeMask, m_columns);
}

void DataSetDialogModel::ClearColumns() {
    m_columns.clear();
    m_nSelection = -1;
}

void DataSetDialogModel::ChooseColumn(int nIndex) {
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= m_columns.size()) return;
    m_nSelection = nIndex;
    const DataSetColumnEntry& entry = m_columns[static_cast<size_t>(nIndex)];
    m_pPrompt->SetColumnName(entry.name);
    m_pPrompt->SetColumnNumber(entry.number);
    m_pPrompt->SetDataType(entry.dataType);
}

UINT DataSetDialogModel::Accept(const CString& path) {
    m_fileName = path;
    // A file that is no report is the open dialog's to refuse or accept.
    if (!CheckFile(path)) return 0;
    if (m_columns.empty() || m_nSelection < 0) return IDS_DATASET_CHOOSE_COLUMN;
    return 0;
}

AtExprPromptToken* DataSetDialogModel::DetachToken(BOOL bRelease) {
    if (bRelease) m_bOwnsToken = FALSE;
    return m_pToken;
}
