/*
 * Turns a selection in the metadata tree into report files. CollectGenerationItems reduces the
 * selection to tables or columns, and Generate then makes either one report per table or a single
 * report for the columns. Both ways ask once for a template and pass each table to GenerateOne,
 * which loads the template, builds the report, forms the file name and saves. The answer to a name
 * conflict is kept in the run, so an answer meant for all files also governs the later ones.
 */
#include "ReportGeneration.h"

#include <filesystem>

#include "CString.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace catdlg {

namespace {

bool IsSafeFileCharacter(unsigned char c) {
    // Control characters are refused, but bytes from 0x80 up pass, so the parts of a multi-byte
    // character are not replaced one by one.
    if (c < 0x20 || c == 0x7F) return false;
    switch (c) {
    case '/': case '\\': case '*': case '?': case ':': case '"': case '<': case '>': case '|':
        return false;
    default:
        return true;
    }
}

std::string FileSafeName(AtTable& table) {
    CString name;
    table.GetFileSafeName(name);
    return name.GetString();
}

std::string TableName(AtTable& table) {
    CString name;
    table.GetDisplayName(name);
    return name.GetString();
}

}  // namespace

GenerationItems CollectGenerationItems(const std::vector<MetaEntry>& selected) {
    GenerationItems result;
    if (selected.empty()) return result;
    // The first entry fixes the level, and the loop ends at the first entry of another level, even
    // if later ones would match again.
    const int nLevel = selected.front().level;
    for (const MetaEntry& entry : selected) {
        if (entry.level != nLevel) break;
        if (entry.pMeta == nullptr) continue;
        if (entry.kind == kMetaTable) {
            result.items.push_back(entry.pMeta);
        } else if (entry.kind == kMetaColumn) {
            result.items.push_back(entry.pMeta);
            // One column is enough to switch the whole result to a single report.
            result.singleReport = true;
        } else if (entry.kind >= kMetaDatabase && entry.kind <= kMetaQualifierLast) {
            // A database or qualifier stands for the tables below it, which are added one by one
            // in its place.
            CObList tables;
            entry.pMeta->CollectTables(tables);
            for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
                result.items.push_back(static_cast<AtMeta*>(tables.GetNext(pos)));
        }
    }
    return result;
}

std::string MakeReportFileName(const std::string& folder, const std::string& tableName) {
    std::string name;
    for (unsigned char c : tableName) name += IsSafeFileCharacter(c) ? static_cast<char>(c) : '_';
    // Nothing that reads as a hidden file, this folder or its parent.
    if (name.empty() || name.front() == '.' || name.find_first_not_of('.') == std::string::npos) return {};
    CString fileName((name + "." + ZelGetString(IDS_REPORT_EXTENSION)).c_str());
    // Only the file name is lowered, extension included; the folder keeps its case. Table
    // "Sales/EU" in folder "/Out" gives "/Out/sales_eu." followed by the extension.
    fileName.MakeLower();
    return (std::filesystem::path(folder) / fileName.GetString()).string();
}

SaveOutcome ReportGenerationRun::SaveGeneratedReport(std::string path) {
    const bool bForAll = m_nAnswer == kOverwriteAll || m_nAnswer == kSkipAll || m_nAnswer == kNewNameAll;
    const bool bExists = m_host.FileExists(path);
    // An answer for all files is left standing and suppresses the question. Any other answer is
    // replaced for each file, and a file without a conflict counts as overwrite, so an earlier
    // single skip does not affect it.
    if (!bForAll) m_nAnswer = bExists ? m_host.AskNameConflict(path) : kOverwrite;
    if (m_nAnswer == kCancelRun) m_bCancelled = true;
    if (bExists && (m_nAnswer == kNewName || m_nAnswer == kNewNameAll)) path = m_host.MakeUniqueFileName(path);
    // Skip-all passes over existing files only; a report whose name is still free is saved even
    // then.
    if (m_nAnswer == kSkip || m_nAnswer == kCancelRun || (m_nAnswer == kSkipAll && bExists)) return SaveOutcome::Skipped;
    return m_host.SaveReport(path) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

// The result says whether the run should go on, not whether a report was made; successes are
// counted in rDone alone.
bool ReportGenerationRun::GenerateOne(AtTable& table, const std::vector<AtMeta*>& columns,
                                      const std::string& templatePath, bool bMoreFollow, int& rDone) {
    const int nLoaded = m_host.LoadTemplate(templatePath);
    if (nLoaded == 0) {
        m_host.Message(IDS_GENERATE_NOT_A_TEMPLATE, MB_ICONSTOP, templatePath, "");
        return false;
    }
    // A negative result ends the run without a message from here, unlike 0, which is reported as a
    // file that is no template.
    if (nLoaded < 0) return false;
    const std::string tableName = TableName(table);
    if (!m_host.BuildReport(table, columns)) {
        // Only when more tables follow is there something to cancel, so the last table gets a
        // plain message.
        if (bMoreFollow)
            return m_host.Message(IDS_GENERATE_NO_COLUMNS_MORE, MB_ICONSTOP | MB_OKCANCEL, templatePath, tableName) != IDCANCEL;
        m_host.Message(IDS_GENERATE_NO_COLUMNS, MB_ICONSTOP, templatePath, tableName);
        return true;
    }
    const std::string path = MakeReportFileName(m_folder, FileSafeName(table));
    if (path.empty()) {
        m_host.Message(IDS_GENERATE_BAD_NAME, MB_ICONSTOP, tableName, "");
        return bMoreFollow;
    }
    switch (SaveGeneratedReport(path)) {
    case SaveOutcome::Saved:
        ++rDone;
        return true;
    case SaveOutcome::Skipped:
        // A skipped file lets the run continue; Cancel gives the same outcome, and the flag tells
        // the two apart.
        return !m_bCancelled;
    case SaveOutcome::Failed:
        // For the last report the question is not asked and the run simply ends.
        return bMoreFollow && m_host.Message(IDS_GENERATE_SAVE_FAILED_MORE, MB_ICONQUESTION | MB_YESNO, "", "") == IDYES;
    }
    return true;
}

int ReportGenerationRun::GenerateReportPerTable(const std::vector<AtMeta*>& tables) {
    std::string templatePath;
    const bool bOne = tables.size() == 1;
    const std::string insert = bOne ? TableName(*static_cast<AtTable*>(tables.front())) : std::string();
    if (!m_host.ChooseTemplate(bOne ? IDS_GENERATE_TEMPLATE_TITLE_ONE : IDS_GENERATE_TEMPLATE_TITLE, insert, templatePath))
        return 0;
    int nDone = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        auto* pTable = dynamic_cast<AtTable*>(tables[i]);
        // An entry that is no table is passed over but still counts in the total that Generate
        // compares with.
        if (pTable == nullptr) continue;
        if (!GenerateOne(*pTable, {}, templatePath, i + 1 < tables.size(), nDone)) break;
    }
    return nDone;
}

int ReportGenerationRun::GenerateColumnsReport(const std::vector<AtMeta*>& columns) {
    // Needs at least one column, which Generate ensures by returning early on an empty list. The
    // parent of the first column supplies the table for the whole report.
    auto* pTable = dynamic_cast<AtTable*>(columns.front()->GetParent());
    if (pTable == nullptr) return 0;
    std::string templatePath;
    if (!m_host.ChooseTemplate(IDS_GENERATE_TEMPLATE_TITLE_ONE, TableName(*pTable), templatePath)) return 0;
    int nDone = 0;
    GenerateOne(*pTable, columns, templatePath, false, nDone);
    return nDone;
}

int ReportGenerationRun::Generate(const GenerationItems& items) {
    if (items.items.empty()) return 0;
    // Clears what an earlier run left behind, so that its answer for all files does not decide
    // this one.
    m_nAnswer = -1;
    m_bCancelled = false;
    const int nTotal = items.singleReport ? 1 : static_cast<int>(items.items.size());
    const int nDone = items.singleReport ? GenerateColumnsReport(items.items) : GenerateReportPerTable(items.items);
    if (nDone > 0) {
        // With 5 tables and 3 saved reports the message for some is shown with "3" and "5"; with
        // none saved there is no closing message.
        if (nDone == nTotal)
            m_host.Message(nTotal == 1 ? IDS_GENERATE_DONE_ONE : IDS_GENERATE_DONE_MANY, MB_ICONINFORMATION, "", "");
        else
            m_host.Message(IDS_GENERATE_DONE_SOME, MB_ICONINFORMATION, std::to_string(nDone), std::to_string(nTotal));
    }
    return nDone;
}

}  // namespace catdlg
