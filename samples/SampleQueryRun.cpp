// The main job's query run: the catalog written by the first part opened
// again, the query built and answered, run on the sample database through
// the program's SQL environment, and its rows printed, written and checked.
#include "SampleQuery.h"

#include "SampleDatabase.h"
#include "SampleSteps.h"

#include "AtPowerQuery.h"
#include "ZelAppContext.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "catalog/metareader/ConnectInfo.h"
#include "data/errors/QueryExeError.h"
#include "data/sql/SqlEnvironment.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Joins the query's error list into one text, with "; " between entries: two errors read "error
// 12: first text; error 15: second text". A failed run that left no error in the list still gets a
// reason, so the caller's message is not blank.
std::string ErrorsOf(AtQuery& query) {
    std::string text;
    CObList& errors = query.GetErrorList();
    for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
        const auto* pError = static_cast<const QueryExeError*>(errors.GetNext(pos));
        if (!text.empty()) text += "; ";
        text += "error " + std::to_string(pError->GetCodeValue()) + ": " +
                static_cast<const char*>(pError->MessageText());
    }
    return text.empty() ? std::string("the run failed") : text;
}

}  // namespace

// Wraps the path in a SQLite SampleDatabase and goes through the other overload, so both ways of
// opening share the same steps and failure texts.
bool SampleQuerySession::Open(const std::string& catalogPath, const std::string& databasePath, std::string& step,
                              std::string& why) {
    return Open(catalogPath, SqliteSampleDatabase(databasePath), step, why);
}

// step is set before each stage starts, so after FALSE it names the stage that failed and why
// holds its reason. The order matters: the database definition is read from the catalog, which
// must be open and loaded first.
bool SampleQuerySession::Open(const std::string& catalogPath, const SampleDatabase& database, std::string& step,
                              std::string& why) {
    step = "Opening the catalog";
    if (m_catalog.Open(catalogPath.c_str(), CATFILE_MODE_SHARED_READ, TRUE) != CATFILE_OPEN_OK) {
        why = m_catalog.GetOpenFailureText().GetString();
        return false;
    }
    // Held as a member and not as a local, so the scope lasts beyond Open, through Build and Run.
    // It is declared after m_catalog and therefore destroyed before the catalog it points to.
    m_inUse = std::make_unique<OpenCatalogScope>(&m_catalog);
    AtCatalogAdmin* pAdmin = m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    if (m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING) == nullptr || pAdmin == nullptr) {
        why = "its contents could not be read";
        return false;
    }
    // The creator of a new catalog has no password.
    if (!pAdmin->HasActiveProfile()) pAdmin->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");

    step = "Attaching the database";
    const AtDBase* pDatabase = m_catalog.GetRoot()->GetDatabase();
    if (pDatabase == nullptr) {
        why = "the catalog describes no database";
        return false;
    }
    // The handle is kept in the session, and it is tested for empty before the first call through
    // it.
    m_env = GetSqlEnvironment();
    if (m_env.IsEmpty()) {
        why = "the SQL environment could not be made";
        return false;
    }
    int nCode = 0;
    // The definition mixes two sources: the database's name comes from the catalog, while its
    // physical place, type code and security come from the caller's SampleDatabase. The password
    // is not part of it and goes to Connect as an argument of its own.
    const ConnectInfo definition(pDatabase->GetName(), database.physical.c_str(), "LOCAL", database.code.c_str(),
                                 database.Security().c_str());
    if (!m_env->Connect(nullptr, definition, nullptr, database.password.c_str(), &nCode)) {
        why = SampleConnectFailure(database, nCode);
        return false;
    }
    // Reached when Connect has succeeded; a refused connection returns above without marking the
    // environment as attached.
    m_env->SetDatabaseAttached(TRUE);
    return true;
}

// The prompts belong to the built query, so building must come before answering. Needs a session
// whose Open returned TRUE, since the query is made from the open catalog's items.
bool SampleQuerySession::Build(const std::vector<std::string>& answers, std::string& step, std::string& why) {
    step = "Building the query";
    if (!BuildRevenueQuery(m_catalog, m_query, why)) return false;
    step = "Answering the prompts";
    return AnswerSampleQuery(m_query, answers, why);
}

bool SampleQuerySession::BuildOrderLines(std::string& step, std::string& why) {
    step = "Building the query";
    return BuildOrderLinesQuery(m_catalog, m_query, why);
}

bool SampleQuerySession::BuildRevenueList(std::string& step, std::string& why) {
    step = "Building the query";
    return BuildRevenueListQuery(m_catalog, m_query, why);
}

// Invalidates the query before executing it, so the same session can be run several times without
// building the query again. why is written on failure alone and keeps its old text when the run
// succeeds.
bool SampleQuerySession::Run(std::string& why) {
    m_query.Invalidate(FALSE);
    if (m_query.Execute(FALSE, TRUE)) return true;
    why = ErrorsOf(m_query);
    return false;
}

// Each failing stage reports itself through SampleStepError and returns the result as filled so
// far. ok stays false on those returns, but the other fields may already be set: when the check
// against plain SQL fails, table and tsvPath still hold the fetched rows and the written file.
SampleQueryResult RunSampleQuery(const std::string& catalogPath, const SampleDatabase& database,
                                 const std::string& outputFolder, const std::vector<std::string>& answers,
                                 std::ostream& log) {
    SampleQueryResult result;
    SampleQuerySession session;
    std::string step, why;
    if (!session.Open(catalogPath, database, step, why)) {
        SampleStepError(step, why);
        return result;
    }
    if (!session.Build(answers, step, why)) {
        SampleStepError(step, why);
        return result;
    }
    std::string answered;
    // The separator goes in front of each answer but the first, so two answers read "a, b" and an
    // empty list gives an empty text.
    for (const std::string& answer : answers) answered += (answered.empty() ? "" : ", ") + answer;
    log << "  Built the query: revenue by region and product line, with the prompt \"" << SAMPLE_YEAR_PROMPT
        << "\"\n";
    log << "  Answered the prompts: " << answered << "\n";
    if (!session.Run(why)) {
        SampleStepError("Running the query", why);
        return result;
    }
    result.table = FetchedTable(session.GetQuery());
    log << "  Ran the query: " << result.table.rows.size() << " rows\n\n";
    PrintTable(result.table, log);
    log << "\n";

    const std::string tsvPath = (std::filesystem::path(outputFolder) / SAMPLE_QUERY_FILE).string();
    if (!WriteTsv(result.table, tsvPath)) {
        SampleStepError("Writing the rows", "the file " + tsvPath + " could not be written");
        return result;
    }
    // A second test after WriteTsv reported success: the file itself is looked at before its path
    // is put into the result.
    if (!SampleOutputWritten(tsvPath, why)) {
        SampleStepError("Writing the rows", why);
        return result;
    }
    // Made absolute and tidied, so the path stays valid if the working folder changes later:
    // "out/./day" loses its "./" and gains the current folder in front.
    result.tsvPath = std::filesystem::absolute(tsvPath).lexically_normal().string();
    log << "  Wrote the rows\n";

    // The check: the same rows from a plain statement over the same file.
    const int nYear = answers.empty() ? 0 : std::atoi(answers.front().c_str());
    SampleTable plain;
    if (!PlainRevenueRows(database, nYear, plain, why)) {
        SampleStepError("Checking the rows", why);
        return result;
    }
    // The rows are compared without the column names. The sums come from two separate
    // calculations, which is why SameRows allows a small relative difference in numbers.
    if (!SameRows(result.table.rows, plain.rows, why)) {
        SampleStepError("Checking the rows against plain SQL", "they differ: " + why);
        return result;
    }
    log << "  Checked the rows against plain SQL: the same " << plain.rows.size() << " rows\n";
    result.ok = true;
    return result;
}
