// Report generation from the catalog without a window: from the tables (or
// the databases and qualifier levels above them, or some columns of one
// table) chosen in the metadata list, one report file per table in an
// output folder, made from one template. The name-conflict answer of a run
// holds for every later report when it was given "for all".
//
// The report documents belong to the application: loading the template,
// building a report from a table and saving it go through
// IReportGenerationHost, as do the questions and messages.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

class AtMeta;
class AtTable;

namespace catdlg {

// The kinds of the metadata list's entries.
enum MetaEntryKind : int {
    kMetaDatabase = 2,
    kMetaQualifierLast = 6,
    kMetaTable = 7,
    kMetaColumn = 8,
};

struct MetaEntry {
    int kind = 0;
    int level = 0;  // the entry's tree level
    AtMeta* pMeta = nullptr;
};

// What the run works on.
struct GenerationItems {
    std::vector<AtMeta*> items;  // tables, or columns of one table
    bool singleReport = false;   // columns were chosen
};

// The selected entries from the first one onwards up to the first on
// another tree level; tables as they are, columns (one report), and every
// table below a database or qualifier entry.
GenerationItems CollectGenerationItems(const std::vector<MetaEntry>& selected);

// The report file of a table in the folder: the table's file-safe name
// (alias, else name) in lower case with the report extension. Only the
// file's name is lower-cased, never the folder; every character that is no
// part of a plain file name (separators, wildcards, control characters)
// becomes an underscore, and a name of dots only or with a leading dot is
// refused (empty result).
std::string MakeReportFileName(const std::string& folder, const std::string& tableName);

// Name-conflict answers.
enum ConflictAnswer : int {
    kOverwrite = 0,
    kOverwriteAll = 1,
    kSkip = 2,
    kSkipAll = 3,
    kNewName = 4,
    kNewNameAll = 5,
    kCancelRun = 6,
};

enum class SaveOutcome { Saved = 0, Skipped = 1, Failed = 2 };

class IReportGenerationHost {
public:
    virtual ~IReportGenerationHost() = default;
    // The template the user chose on the File-New sheet (its title by text
    // id and insert); FALSE when cancelled.
    virtual bool ChooseTemplate(UINT nTitleId, const std::string& insert, std::string& rTemplatePath) = 0;
    // A new report document from the template: 1 ready, 0 the file is a
    // plain report, -1 it could not be prepared.
    virtual int LoadTemplate(const std::string& templatePath) = 0;
    // Builds the loaded report from the table (all its columns, or those
    // given); FALSE when it has no usable columns.
    virtual bool BuildReport(AtTable& table, const std::vector<AtMeta*>& columns) = 0;
    virtual bool SaveReport(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // A free name in the file's folder.
    virtual std::string MakeUniqueFileName(const std::string& path) = 0;
    virtual int AskNameConflict(const std::string& path) = 0;
    // Messages: IDOK/IDCANCEL or IDYES/IDNO.
    virtual int Message(UINT nTextId, UINT nStyle, const std::string& insert1, const std::string& insert2) = 0;
};

class ReportGenerationRun {
public:
    ReportGenerationRun(IReportGenerationHost& host, std::string folder) : m_host(host), m_folder(std::move(folder)) {}

    // One report per table, or one report over the chosen columns; then
    // the completion message. Answers the reports saved.
    int Generate(const GenerationItems& items);

    // Saving under a path, asking on an existing file unless an answer for
    // all was given.
    SaveOutcome SaveGeneratedReport(std::string path);
    int ConflictAnswerSoFar() const { return m_nAnswer; }

private:
    int GenerateReportPerTable(const std::vector<AtMeta*>& tables);
    int GenerateColumnsReport(const std::vector<AtMeta*>& columns);
    // FALSE ends the run.
    bool GenerateOne(AtTable& table, const std::vector<AtMeta*>& columns, const std::string& templatePath,
                     bool bMoreFollow, int& rDone);

    IReportGenerationHost& m_host;
    std::string m_folder;
    int m_nAnswer = -1;
    bool m_bCancelled = false;
};

}  // namespace catdlg
