#include "DataSetSubqueries.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "catalog/model/AtMeta.h"
#include "FileLocation.h"
#include "InternalLink.h"
#include "PathUtils.h"
#include "PromptErrors.h"
#include "PromptManager.h"
#include "PromptOwners.h"
#include "PromptQueryServices.h"
#include "PromptServices.h"
#include "QueryReferenceScope.h"
#include "SqlGenerationRun.h"
#include "ZelAppContext.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/errors/QueryErrorFactories.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "QueryCatalogSession.h"

namespace {

// The error goes to the outermost query of the run; with none running it
// is not kept.
void RecordDataSetError(int code, const CString& text) {
    CObList* errors = GetOutermostErrorList();
    if (errors == nullptr) return;
    AddErrorIfNew(*errors, MakeSubQueryError(GetOutermostQuery()->GetQueryId(), code, text));
}

// A data set whose report is already being built into the statement leads
// back to itself: error 107 with the chain of reports.
// Reports are known in the chain by their canonical paths: one report
// under two spellings ("a/../r.rep", a link) is one report.
CString ChainName(const CString& path) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::string(path.Str()), ec);
    return ec ? path : CString(canonical.string().c_str());
}

// Data sets nested deeper than this are taken to lead back to themselves.
constexpr INT_PTR kMaxDataSetDepth = 32;

BOOL LeadsBackToItself(const CString& fileName) {
    if (!IsReportInChain(ChainName(fileName)) && GetReportNameChain().GetCount() < kMaxDataSetDepth) return FALSE;
    CString text;
    GetReferenceChainText(text);
    RecordDataSetError(QueryErrorCode::CircularReportReference, text);
    return TRUE;
}

BOOL IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void KeepOnlyColumns(AtQuery& query, AtQCol* first, AtQCol* second) {
    // What the filters and the kept columns say through a column that goes
    // they now say with its expression: the report's conditions hold, and
    // no reference is left to a deleted column.
    CObList others;
    query.GetReportColumns(others);
    for (POSITION pos = others.GetHeadPosition(); pos != nullptr;) {
        auto* other = static_cast<AtQCol*>(others.GetNext(pos));
        if (other == first || other == second) continue;
        query.InlineColumnReferences(other);
        query.RemoveColumn(other);
        delete other;
    }
}

CString PointSnapshotTableAt(const CString& sql, const CString& path) {
    const std::string text = sql.Str();
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (size_t at = lower.find("from", 1); at != std::string::npos; at = lower.find("from", at + 1)) {
        const size_t after = at + 4;
        if (after >= text.size() || !IsSpace(text[at - 1]) || !IsSpace(text[after])) continue;
        size_t place = after;
        while (place < text.size() && IsSpace(text[place])) ++place;
        if (text.compare(place, 4, "QSS.") != 0) continue;
        // The table is a quoted name: QSS."path", its inner quotes doubled.
        const size_t opening = place + 4;
        if (opening >= text.size() || text[opening] != '"') return sql;
        size_t closing = opening + 1;
        while (closing < text.size()) {
            if (text[closing] != '"') {
                ++closing;
            } else if (closing + 1 < text.size() && text[closing + 1] == '"') {
                closing += 2;
            } else {
                break;
            }
        }
        if (closing >= text.size()) return sql;
        return CString(text.substr(0, place + 4)) + AtMeta::QuoteIdentifier(path) + CString(text.substr(closing + 1));
    }
    return sql;
}

BOOL BuildDataSetSubqueryOfQuery(AtQuery& query, AtExprDataSetToken& token, BOOL bLocalSnapshot,
                                 DataSetSubqueryTexts& out) {
    auto* list = dynamic_cast<AtPowerQuery*>(&query);
    if (list == nullptr || query.IsXtabQuery()) {
        ZelMessageBoxById(IDS_PROMPT_SOURCE_NOT_LIST_QUERY, MB_OK | MB_ICONSTOP, token.GetFileName());
        return FALSE;
    }
    AtQCol* column =
        query.FindColumnNearestBefore(token.GetColumnName(), token.GetColumnPosition(), token.GetDataType());
    if (column == nullptr) {
        CObList* errors = GetOutermostErrorList();
        if (errors != nullptr) {
            const CString file = token.GetFileName();
            QueryExeError* error = MakeSubQueryError(GetOutermostQuery()->GetQueryId(),
                                                     QueryErrorCode::NestedReportItemMissing, token.GetColumnName(), &file);
            AddErrorUnlessDuplicate(*errors, error);
        }
        return FALSE;
    }
    // The query gives that one column, in no particular order.
    KeepOnlyColumns(query, column, nullptr);
    column->AssignNewId();
    list->SetOptionFlag(TRUE);
    query.ClearSortsAbove(0);

    CObList ownErrors;
    CObList* errors = GetOutermostErrorList();
    CString generated;
    const BOOL built = query.GenerateSql(generated, errors != nullptr ? errors : &ownErrors);
    DeleteErrorsOfClass(ownErrors, nullptr);
    if (!built) return FALSE;
    out.secondText = generated;
    out.sqlText = bLocalSnapshot ? PointSnapshotTableAt(generated, token.GetFileName()) : generated;
    return TRUE;
}

namespace {

// While it lives the opened report is in the chain of reports whose data
// sets are being built; its entry goes however the build ends.
class ChainEntry {
public:
    explicit ChainEntry(const CString& path) : m_path(path) { GetReportNameChain().AddTail(path); }
    ~ChainEntry() {
        CStringList& chain = GetReportNameChain();
        for (POSITION pos = chain.GetTailPosition(); pos != nullptr;) {
            const POSITION at = pos;
            if (chain.GetPrev(pos) == m_path) {
                chain.RemoveAt(at);
                return;
            }
        }
    }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;

private:
    CString m_path;
};

// The data set's answers reach the report's query only while it is asked.
class AttachedAnswers {
public:
    AttachedAnswers(AtQuery& query, const CStringArray& values) : m_query(query) {
        if (values.IsEmpty()) return;
        for (INT_PTR i = 0; i < values.GetSize(); ++i) m_answers.AddTail(values[i]);
        m_cursor = m_answers.GetHeadPosition();
        m_query.AttachPromptAnswers(&m_answers, &m_cursor);
    }
    ~AttachedAnswers() {
        if (!m_answers.IsEmpty()) m_query.AttachPromptAnswers(nullptr, nullptr);
    }
    AttachedAnswers(const AttachedAnswers&) = delete;
    AttachedAnswers& operator=(const AttachedAnswers&) = delete;

private:
    AtQuery& m_query;
    CStringList m_answers;
    POSITION m_cursor = nullptr;
};

// The sub-query is written with its answers as checked literals, not as
// markers: its text is kept and answered again in later statements, and
// the prompts behind markers would go with the report that is closed.
class LiteralAnswers {
public:
    LiteralAnswers() : m_run(GetCurrentSqlGenerationRun()) {
        if (m_run != nullptr) {
            m_bWas = m_run->GetParameterMarkerMode();
            m_run->SetParameterMarkerMode(FALSE);
        }
    }
    ~LiteralAnswers() {
        if (m_run != nullptr) m_run->SetParameterMarkerMode(m_bWas);
    }
    LiteralAnswers(const LiteralAnswers&) = delete;
    LiteralAnswers& operator=(const LiteralAnswers&) = delete;

private:
    SqlGenerationRun* m_run;
    BOOL m_bWas = FALSE;
};

BOOL RefuseDataSet(const AtExprDataSetToken& token) {
    ZelMessageBoxById(IDS_PROMPT_SOURCE_NOT_LIST_QUERY, MB_OK | MB_ICONSTOP, token.GetFileName());
    return FALSE;
}

// The report's prompts answered from the data set's values, the batch in
// progress, or automation's pending answers; FALSE when they could not be.
BOOL AnswerReportPrompts(AtQuery& query, const CStringArray& values) {
    AtQueryPromptOwner owner(query);
    PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
    IPromptServices& services = GetPromptServices();
    IPromptReport* batch = services.GetBatchReport();
    BatchedPromptValues* batched = batch != nullptr ? batch->GetBatchedPromptValues() : nullptr;
    if (batched != nullptr && batch->UsesBatchedValues()) {
        manager.ApplyBatchedValues(*batched);
    } else if (batch == nullptr) {
        // The report being run (not the source's own document) decides.
        ZelLinkDocument* document = GetReportDocumentOfRun(&query);
        if (document != nullptr && document->IsMadeThroughAutomation()) manager.SyncWithQuery();
    }
    AttachedAnswers attached(query, values);
    BOOL asked = FALSE;
    try {
        asked = query.AskPrompts(TRUE, TRUE, nullptr);
    } catch (const PromptAnswerError&) {
        asked = FALSE;
    }
    if (!asked) return FALSE;
    if (batched != nullptr) manager.CaptureBatchedValues(*batched);
    return TRUE;
}

// Steps of a build once the report's file is found: open it, answer its
// prompts, reduce its query to the column and generate its SQL.
BOOL BuildFromOpenedReport(AtExprDataSetToken& token, const CStringArray& values, DataSetSubqueryTexts& out) {
    // A report of another catalog would bring SQL over tables this catalog
    // does not describe.
    if (!IsSourceReportOfOpenCatalog(token.GetFileName())) return RefuseDataSet(token);
    std::unique_ptr<IPromptReport> report = GetPromptServices().OpenReport(token.GetFileName());
    if (report == nullptr) {
        RecordDataSetError(QueryErrorCode::NestedReportNotOpened, token.GetFileName());
        return FALSE;
    }
    ChainEntry entry(ChainName(report->GetPathName()));
    AtQuery* query = QueryOfReport(report.get());
    if (query == nullptr) return RefuseDataSet(token);
    // A crosstab's values are those of its underlying list query.
    if (query->IsXtabQuery()) {
        auto* crosstab = dynamic_cast<AtPowerQuery*>(query);
        query = crosstab != nullptr ? crosstab->GetInnerQuery() : nullptr;
        if (query == nullptr) return RefuseDataSet(token);
    }
    {
        AtQueryPromptOwner owner(*query);
        PromptManager manager(&owner, kAllPromptTypes, FALSE, FALSE);
        if (manager.CheckReportPickListSources(nullptr)) {
            CString chain;
            GetReferenceChainText(chain);
            RecordDataSetError(QueryErrorCode::PickListSourcesUnsatisfied, chain);
            return FALSE;
        }
    }
    if (!AnswerReportPrompts(*query, values)) return RefuseDataSet(token);
    LiteralAnswers literals;
    return BuildDataSetSubqueryOfQuery(*query, token, report->IsSnapshot() && !query->HasRemoteSnapshot(), out);
}

}  // namespace

BOOL LocateDataSetReport(AtExprDataSetToken& token) {
    // The report is looked for from where the report being run is (the one
    // whose query holds the data set); without one, from nowhere in
    // particular.
    FileLocation standalone;
    ZelLinkDocument* document = GetReportDocumentOfRun(GetCurrentResolvingQuery());
    FileLocation* location = document != nullptr ? &document->GetFileLocation() : &standalone;
    CString found;
    if (location->LocateFile(token.GetFileName(), found, ZEL_LOCATE_REPORT, GetCurrentCatalogSession().IsInteractive()) &&
        found != token.GetFileName()) {
        token.SetFileName(found);
    }
    return FileExistsAtPath(token.GetFileName());
}

BOOL ReportDataSetBuilder::BuildSubquery(AtExprDataSetToken& token, const CStringArray& values,
                                         DataSetSubqueryTexts& out) {
    if (LeadsBackToItself(token.GetFileName())) return FALSE;
    if (!LocateDataSetReport(token)) {
        RecordDataSetError(QueryErrorCode::NestedReportNotOpened, token.GetFileName());
        out = DataSetSubqueryTexts();
        return TRUE;
    }
    return BuildFromOpenedReport(token, values, out);
}
