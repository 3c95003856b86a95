// Stand-ins for the objects the prompt manager works for: a query, a
// meta-query, report documents kept by path, and the host services and
// dialogs that reach them. Each keeps just what the manager reads and
// records what it is told.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AtExpr.h"
#include "AtExprPromptToken.h"
#include "FileLocation.h"
#include "PromptDialogs.h"
#include "PromptManager.h"
#include "PromptServices.h"

namespace prompttest {

// An expression of prompt tokens, each holding one of the prompts.
inline AtExpr* ExprOf(const char* name, std::initializer_list<AtPrompt*> prompts) {
    // The caller owns the result and has to hand it to one owner: TestQuery::Own, a filter slot of
    // TestMetaQuery or a smart pointer.
    auto* expr = new AtExpr(AtExpr::KindFilter);
    expr->SetName(name);
    // A prompt given twice gets two tokens, which lets tests check that callers drop duplicates.
    for (AtPrompt* p : prompts) expr->AddToken(new AtExprPromptToken(p));
    return expr;
}

// Tests set the public fields to shape the query and read the counters to see what the manager
// did. The filter, column and inner query pointers are borrowed; only expressions passed to Own
// are deleted here.
class TestQuery : public IPromptQuery {
public:
    explicit TestQuery(Kind kind = ListQuery) : m_kind(kind) {}
    ~TestQuery() override {
        for (AtExpr* e : m_owned) delete e;
    }

    Kind GetPromptQueryKind() const override { return m_kind; }
    const AtPromptHolder::List& GetPromptHolders() const override { return m_prompts; }
    void SetPromptHolders(const AtPromptHolder::List& list) override {
        m_prompts = list;
        // Counts calls, not changes: writing an equal list raises it as well.
        ++m_writes;
    }
    IPromptQuery* GetInnerQuery() const override { return m_inner; }
    AtExpr* GetDetailFilter() const override { return m_detail; }
    AtExpr* GetSummaryFilter() const override { return m_summary; }
    void GetColumnExpressions(std::vector<AtExpr*>& columns, std::vector<AtExpr*>& extra) const override {
        columns = m_columns;
        extra = m_extra;
    }
    // The result tells whether any expression holds a prompt token. With a null vector that is all
    // the caller gets; otherwise the expressions found are appended to what the vector already
    // holds.
    BOOL CollectPromptExpressions(std::vector<AtExpr*>* expressions) override {
        BOOL any = FALSE;
        for (AtExpr* e : All()) {
            if (!e->HasPromptToken()) continue;
            any = TRUE;
            if (expressions != nullptr) expressions->push_back(e);
        }
        return any;
    }
    // Adds to the caller's list and keeps what is in it. Prompts come in the order of All, each
    // object once, without parameter prompts and those answered by a filter. TRUE comes back even
    // if nothing was found.
    BOOL CollectPrompts(AtPromptHolder::List& prompts) override {
        for (AtExpr* e : All()) {
            std::vector<AtExprToken*> tokens;
            e->FindPromptTokens(&tokens, TRUE);
            for (AtExprToken* t : tokens) {
                AtPromptHolder h(dynamic_cast<AtPrompt*>(t->GetPrompt()));
                // The cast gives null for a token whose prompt is not an AtPrompt, so the empty
                // holder has to be ruled out before the other two tests use it.
                if (h.Get() == nullptr || h->IsParameterPrompt() || h->IsAnsweredByFilter()) continue;
                if (prompts.FindHolder(h) == nullptr) prompts.AddTail(h);
            }
        }
        return TRUE;
    }
    // Nothing is replaced; only the size of the exchange is kept. A 0 in m_replacedWith can thus
    // mean an empty exchange or no call at all.
    void ReplacePrompts(const PromptExchange& exchange) override { m_replacedWith = exchange.GetCount(); }
    BOOL AskPrompts(BOOL, BOOL, const char*) override {
        ++m_asks;
        return TRUE;
    }
    void Invalidate(BOOL) override { ++m_invalidations; }
    IPromptQueryColumn* FindColumnByObjectId(const ObjectID& id) override {
        // Only the random part of the ID is the key, so IDs that differ elsewhere find the same
        // column.
        auto it = m_columnsById.find(id.GetRandomPart());
        return it != m_columnsById.end() ? it->second : nullptr;
    }
    int GetParameterVariableCount() override { return m_parameterVariables; }
    void SetPrepared(BOOL prepared) override { m_prepared = prepared; }
    void GetColumnNamesAndTypes(std::vector<std::pair<CString, int>>& columns) const override {
        columns = m_columnNames;
    }
    // Entering and leaving move one counter up and down, so it is back at 0 when the calls are
    // balanced.
    void EnterReportReferenceScope() override { ++m_scopes; }
    void LeaveReportReferenceScope() override { --m_scopes; }

    // Owned expressions of the test.
    AtExpr* Own(AtExpr* e) {
        m_owned.push_back(e);
        return e;
    }
    // Goes past SetPromptHolders, so preparing a test does not raise m_writes.
    void AddPrompt(AtPrompt* p) {
        AtPromptHolder h(p);
        m_prompts.AddTail(h);
    }

    Kind m_kind;
    AtPromptHolder::List m_prompts;
    IPromptQuery* m_inner = nullptr;
    AtExpr* m_detail = nullptr;
    AtExpr* m_summary = nullptr;
    std::vector<AtExpr*> m_columns, m_extra;
    std::map<DWORD, IPromptQueryColumn*> m_columnsById;
    std::vector<std::pair<CString, int>> m_columnNames;
    int m_writes = 0, m_asks = 0, m_invalidations = 0, m_scopes = 0, m_parameterVariables = 0;
    INT_PTR m_replacedWith = 0;
    BOOL m_prepared = FALSE;

private:
    // The order is detail filter, summary filter, columns, extra columns, and it decides the order
    // in which prompts are collected. Unset filters are left out; the column vectors must not hold
    // null.
    std::vector<AtExpr*> All() const {
        std::vector<AtExpr*> all;
        for (AtExpr* e : {m_detail, m_summary}) {
            if (e != nullptr) all.push_back(e);
        }
        all.insert(all.end(), m_columns.begin(), m_columns.end());
        all.insert(all.end(), m_extra.begin(), m_extra.end());
        return all;
    }
    std::vector<AtExpr*> m_owned;
};

// Unlike TestQuery, it owns whatever stands in its filter slots, so an expression may stand in one
// slot only and have no other owner.
class TestMetaQuery : public IPromptMetaQuery {
public:
    ~TestMetaQuery() override {
        for (AtExpr* e : m_filters)
            if (e != nullptr) delete e;
    }
    Kind GetPromptMetaQueryKind() const override { return m_kind; }
    const AtPromptHolder::List& GetPromptHolders() const override { return m_prompts; }
    void SetPromptHolders(const AtPromptHolder::List& list) override {
        m_prompts = list;
        ++m_writes;
    }
    // The index is not checked and has to be 0 to 3; an unset slot gives null.
    AtExpr* GetFilter(int index) const override { return m_filters[index]; }
    int GetFilterPageState() const override { return m_pageState; }
    void GetColumnExpressions(std::vector<AtExpr*>& columns) const override { columns.clear(); }
    void RemapPrompts(const PromptExchange& exchange) override { m_remapped = exchange.GetCount(); }

    Kind m_kind = ListMetaQuery;
    AtPromptHolder::List m_prompts;
    AtExpr* m_filters[4] = {};
    int m_pageState = 0;
    int m_writes = 0;
    INT_PTR m_remapped = 0;
};

// A report document with a query (owned) and the answers automation left.
class TestReport : public IPromptReport {
public:
    explicit TestReport(const char* path) : m_path(path) { m_location.Set(path, path); }
    CString GetPathName() const override { return m_path; }
    FileLocation* GetFileLocation() override { return &m_location; }
    IPromptQuery* GetQuery() override { return m_query.get(); }
    // m_queries is apart from m_query: it stays empty until a test fills it, even though GetQuery
    // already returns a query.
    void GetQueries(std::vector<IPromptQuery*>& queries) override { queries = m_queries; }
    CString GetQueryName(const IPromptQuery*) override { return "Query 1"; }
    void SetModifiedFlag() override { m_modified = TRUE; }
    ZelLinkDocument* GetLinkDocument() override { return nullptr; }
    BOOL IsQueryFlagSet() override { return m_queryFlag; }
    BOOL IsDetachedFromCatalog() override { return m_detached; }
    CString GetPendingAnswerText() override { return m_pending; }
    void SetPendingAnswerText(const CString& text) override { m_pending = text; }
    BOOL AreAnswersPending() override { return m_answersPending; }
    void SetAnswersPending(BOOL pending) override { m_answersPending = pending; }
    BOOL AnswersEveryPrompt() override { return m_answerEvery; }
    void SetAnswerEveryPrompt(BOOL every) override { m_answerEvery = every; }

    CString m_path;
    FileLocation m_location;
    // Made with the report, so a test can add prompts to it right after AddReport.
    std::unique_ptr<TestQuery> m_query = std::make_unique<TestQuery>();
    std::vector<IPromptQuery*> m_queries;
    BOOL m_modified = FALSE, m_queryFlag = FALSE, m_detached = FALSE;
    CString m_pending;
    BOOL m_answersPending = FALSE, m_answerEvery = FALSE;
};

// A report opened by path: a view of a report kept by the services, so
// that "opening" it twice gives the same query.
class OpenedReport : public IPromptReport {
public:
    // Holds a reference only, so the view must not outlive the report kept by the services.
    explicit OpenedReport(TestReport& report) : m_report(report) {}
    CString GetPathName() const override { return m_report.GetPathName(); }
    FileLocation* GetFileLocation() override { return m_report.GetFileLocation(); }
    IPromptQuery* GetQuery() override { return m_report.GetQuery(); }
    void GetQueries(std::vector<IPromptQuery*>& q) override { m_report.GetQueries(q); }
    CString GetQueryName(const IPromptQuery* q) override { return m_report.GetQueryName(q); }
    // The view drops changes of state: neither the modified mark nor pending answers reach the
    // kept report. Its query is the real one, though, and changes to that last.
    void SetModifiedFlag() override {}
    ZelLinkDocument* GetLinkDocument() override { return nullptr; }
    BOOL IsQueryFlagSet() override { return FALSE; }
    BOOL IsDetachedFromCatalog() override { return FALSE; }
    CString GetPendingAnswerText() override { return CString(); }
    void SetPendingAnswerText(const CString&) override {}
    BOOL AreAnswersPending() override { return FALSE; }
    void SetAnswersPending(BOOL) override {}
    BOOL AnswersEveryPrompt() override { return FALSE; }
    void SetAnswerEveryPrompt(BOOL) override {}

private:
    TestReport& m_report;
};

// Report files by path, the active report among them, installed for the
// lifetime of the object.
class TestServices : public IPromptServices {
public:
    // Keeps the pointer that SetPromptServices returns for the destructor to put back, so nested
    // objects must end in reverse order. m_previous is declared last, which means the maps exist
    // before the object is registered.
    TestServices() : m_previous(SetPromptServices(this)) {}
    ~TestServices() override { SetPromptServices(m_previous); }

    // The tests' queries name no document: each belongs to m_active, the
    // report the test works in.
    IPromptReport* GetReportOf(ZelLinkDocument* document) override {
        return document == nullptr ? m_active : nullptr;
    }
    std::unique_ptr<IPromptReport> OpenReport(const CString& path) override {
        // Counts attempts, including those for a path without a report.
        ++m_opens;
        auto it = m_reports.find(path);
        if (it == m_reports.end()) return nullptr;
        return std::make_unique<OpenedReport>(*it->second);
    }
    PromptReportFileKind ReadReportHeader(const CString& path, CTime& stamp) override {
        stamp = CTime(1000);
        // A kind set by the test goes first, so a path can read as a template with a report behind
        // it, or as unsupported with none. The stamp is filled in either way.
        auto kind = m_kinds.find(path);
        if (kind != m_kinds.end()) return kind->second;
        return m_reports.count(path) != 0 ? PromptReportFileKind::Report : PromptReportFileKind::Unreadable;
    }
    BOOL IsCompatibleCatalogStamp(const CTime&) override { return TRUE; }

    TestReport& AddReport(const char* path) {
        auto report = std::make_unique<TestReport>(path);
        // The reference is taken before the pointer moves into the map and stays good, as the
        // report itself does not move. Adding the same path again deletes the earlier report and
        // ends references to it.
        TestReport& r = *report;
        m_reports[path] = std::move(report);
        return r;
    }

    std::map<CString, std::unique_ptr<TestReport>> m_reports;
    std::map<CString, PromptReportFileKind> m_kinds;
    IPromptReport* m_active = nullptr;
    int m_opens = 0;

private:
    IPromptServices* m_previous;
};

// Dialogs that answer by running a step of the test.
class TestDialogs : public IPromptDialogs {
public:
    TestDialogs() : m_previous(SetPromptDialogs(this)) {}
    ~TestDialogs() override { SetPromptDialogs(m_previous); }

    int ShowManagementDialog(PromptManager& m, int mode) override {
        ++m_opened;
        // Without a step the dialog counts as cancelled, so a test that expects none needs to set
        // nothing up.
        return m_management ? m_management(m, mode) : IDCANCEL;
    }
    int ShowDefinitionDialog(PromptManager& m, WORD mask, int kind, PromptDefinition& d, AtNode*, BOOL isNew,
                             BOOL readOnly) override {
        ++m_opened;
        // The step does not receive the mask, kind and read-only flag; they are stored before it
        // runs, so it can read them here too.
        m_lastMask = mask;
        m_lastKind = kind;
        m_lastReadOnly = readOnly;
        return m_definition ? m_definition(m, d, isNew) : IDCANCEL;
    }
    int ShowCascadeDialog(PromptManager&) override {
        ++m_opened;
        return IDOK;
    }
    int ShowDataSetFileDialog(PromptManager&, AtExprPromptToken&) override {
        ++m_opened;
        return IDCANCEL;
    }
    int AskRunPrompts(AtQuery&, const AtPromptHolder::List& prompts) override {
        ++m_opened;
        return m_runPrompts ? m_runPrompts(prompts) : IDCANCEL;
    }

    std::function<int(PromptManager&, int)> m_management;
    std::function<int(const AtPromptHolder::List&)> m_runPrompts;
    std::function<int(PromptManager&, PromptDefinition&, BOOL)> m_definition;
    // One count for all the dialogs together, raised before a step runs.
    int m_opened = 0;
    WORD m_lastMask = 0;
    int m_lastKind = 0;
    BOOL m_lastReadOnly = FALSE;

private:
    IPromptDialogs* m_previous;
};

}  // namespace prompttest
