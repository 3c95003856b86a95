// The typed-in SQL query: its statement as typed SQL pieces and prompt
// tokens, its stored form, and the opaque select it generates. Running it
// (preparing, describing its columns, reading output parameters) is in
// AtTypeInQueryRun.cpp.
#include "AtTypeInQuery.h"

#include <memory>

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprToken.h"
#include "AtQCol.h"
#include "BuildGates.h"
#include "CRqtSpecSelect.h"
#include "MFCArchive.h"
#include "QColList.h"
#include "QueryPromptList.h"
#include "QueryPromptRun.h"
#include "QuerySnapshotTable.h"
#include "QuerySqlText.h"
#include "SqlGenerationErrors.h"
#include "SqlText.h"
#include "StringUtils.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtTable.h"
#include "data/sql/SqlEnvironment.h"
#include "QueryCatalogSession.h"

IMPLEMENT_SERIAL(AtTypeInQuery, AtQuery, 0)

namespace {

// The text that starts the statement of a procedure call.
constexpr const char* kCallPrefix = "call ";

// The end of the quoted text that starts at nOpen (its closing quote), or
// the text's end when it is not closed.
int SkipQuoted(const CString& text, int nOpen) {
    const char quote = text[nOpen];
    const int nLength = text.GetLength();
    for (int i = nOpen + 1; i < nLength; ++i)
        if (text[i] == quote) return i;
    return nLength;
}

}  // namespace

AtTypeInQuery::AtTypeInQuery() : m_pSql(new AtExpr) {}

AtTypeInQuery::~AtTypeInQuery() { delete m_pSql; }

// ---- stored form ---------------------------------------------------------------------------------------

void AtTypeInQuery::Serialize(MFCArchive& ar) {
    AtQuery::Serialize(ar);
    if (GetArchiveMode() == ZEL_ARCHIVE_QUERY_CONVERSION) return;
    m_pSql->Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteUInt16(static_cast<UINT>(m_nUnwrappedText) & 0xFFFFu);
        ar.WriteBool(m_bProcedureCall != 0);
        return;
    }
    m_nUnwrappedText = IsReportBuildOlderThan(ar, ZEL_BUILD_UNWRAPPED_TEXT) ? 0 : static_cast<int>(ar.ReadUInt16());
    m_bProcedureCall = IsReportBuildOlderThan(ar, ZEL_BUILD_PROCEDURE_CALL) ? 0 : (ar.ReadBool() ? 1 : 0);
    // Typed SQL holds text pieces and prompt references only: anything else
    // would write itself into the statement unseen.
    for (AtExprToken* pToken : m_pSql->GetTokens()) {
        if (pToken == nullptr || (dynamic_cast<AtTypeInSqlToken*>(pToken) == nullptr && !pToken->IsPromptToken()))
            AfxThrowArchiveException(CArchiveException::badClass, nullptr);
    }
}

// ---- the statement -------------------------------------------------------------------------------------

void AtTypeInQuery::ClearSql() { m_pSql->ClearTokens(TRUE); }

const std::vector<AtExprToken*>& AtTypeInQuery::GetSqlTokens() const { return m_pSql->GetTokens(); }

void AtTypeInQuery::SetSqlText(const char* lpszText, BOOL bInvalidate) {
    if (bInvalidate) Invalidate(TRUE);
    ClearSql();
    const CString text(lpszText != nullptr ? lpszText : "");
    IQueryPromptRun& prompts = GetQueryPromptRun();
    if (!prompts.HasPrompts(*this)) {
        m_pSql->AddToken(new AtTypeInSqlToken(text));
        return;
    }
    int nFrom = 0;
    while (nFrom < text.GetLength()) {
        int nBegin = 0, nEnd = 0;
        AtExprToken* pPrompt = FindNextPromptReference(text, nFrom, nBegin, nEnd);
        if (pPrompt == nullptr) break;
        if (nBegin > nFrom) m_pSql->AddToken(new AtTypeInSqlToken(text.Mid(nFrom, nBegin - nFrom)));
        m_pSql->AddToken(pPrompt);
        nFrom = nEnd + 1;
    }
    if (nFrom < text.GetLength()) m_pSql->AddToken(new AtTypeInSqlToken(text.Mid(nFrom)));
}

AtExprToken* AtTypeInQuery::FindNextPromptReference(const CString& text, int nStart, int& rnBegin, int& rnEnd) {
    const int nLength = text.GetLength();
    for (int i = nStart < 0 ? 0 : nStart; i < nLength; ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            i = SkipQuoted(text, i);
            continue;
        }
        if (c != '?') continue;
        // The name runs to the next single "?"; "??" stands for one "?".
        CString name;
        int j = i + 1;
        BOOL bClosed = FALSE;
        while (j < nLength) {
            if (text[j] == '?') {
                if (j + 1 < nLength && text[j + 1] == '?') {
                    name += '?';
                    j += 2;
                    continue;
                }
                bClosed = TRUE;
                break;
            }
            name += text[j];
            ++j;
        }
        if (!bClosed || name.IsEmpty()) continue;
        if (AtExprToken* pToken = GetQueryPromptRun().MakePromptToken(*this, name)) {
            rnBegin = i;
            rnEnd = j;
            return pToken;
        }
        // Not a reference: scanning goes on after its opening "?".
    }
    return nullptr;
}

// ---- columns and records -------------------------------------------------------------------------------

void AtTypeInQuery::DetachColumns(CObList& list) {
    ForEachQCol(list, [](AtQCol* c) { c->SetQuery(nullptr); });
    list.RemoveAll();
}

void AtTypeInQuery::FixColumnList() {
    SetColumnListFixed(TRUE);
    DeleteColumnList(GetOwnColumns());
    DeleteColumnList(GetExtraColumns());
    ClearSql();
    if (IsProcedureCall()) m_pSql->AddToken(new AtTypeInSqlToken(kCallPrefix));
}

BOOL AtTypeInQuery::MatchesColumnRecord(const QueryColumnRecord& record) const {
    if (record.columnIds.empty()) return TRUE;
    if (!(record.queryId == GetQueryId())) return FALSE;
    for (const ObjectID& id : record.columnIds)
        if (FindColumnById(id) == nullptr) return FALSE;
    return TRUE;
}

BOOL AtTypeInQuery::AreMainColumns(const CObList& columns) const {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        if (GetOwnColumns().Find(columns.GetNext(pos)) == nullptr) return FALSE;
    return TRUE;
}

// ---- the query interface -------------------------------------------------------------------------------

void AtTypeInQuery::GetTables(CObList& list) {
    if ((UsesSnapshotSource() && (!IsRefreshNeeded() || IsResultsValid())) || HasRemoteSnapshot())
        if (CObject* pSnapshot = EnsureSnapshotTable()) AddUnique(list, pSnapshot);
}

void AtTypeInQuery::SetCatalogBinding(BOOL bBound) {
    if (GetCatalogBindingFlag() == (bBound != 0)) return;
    CatFile* pCatalog = GetCatalogSession().GetCatFile();
    if (pCatalog == nullptr || pCatalog->GetPart(CATFILE_PART_ROOT, CATFILE_LOAD_IF_MISSING) == nullptr) return;
    auto pin = [&](AtQCol* c) {
        if (c->GetExpression() != nullptr) c->GetExpression()->PinResolvedValue(bBound);
    };
    ForEachQCol(GetOwnColumns(), pin);
    ForEachQCol(GetExtraColumns(), pin);
    // The query whose rows the snapshot keeps is bound the same way.
    if (AtQuery* pSource = GetSnapshotSourceQuery()) pSource->SetCatalogBinding(bBound);
    SetCatalogBindingMember(bBound);
}

BOOL AtTypeInQuery::CollectPromptExpressions(CObList& list, BOOL bAdd) {
    if (GetDataSourceKind() == 1) return FALSE;
    if (!m_pSql->FindPromptTokens(nullptr, FALSE)) return FALSE;
    if (bAdd && list.Find(m_pSql) == nullptr) list.AddTail(m_pSql);
    return TRUE;
}

BOOL AtTypeInQuery::ResolveReferences(int& rnResult, BOOL) {
    rnResult = 0;
    return TRUE;
}

void AtTypeInQuery::ApplyDrillFilter(CObject* pDrillFilter) {
    GetQueryPromptServices().GiveDrillValuesToPrompts(*this, pDrillFilter);
    SetDrillFilter(pDrillFilter);
    Invalidate(TRUE);
}

// ---- SQL --------------------------------------------------------------------------------------------------

CRqtSpecAbstractSelect* AtTypeInQuery::BuildRequestTree(CRqtSpecZelGroupBy*, CObList*) {
    if (GetDataSourceKind() == 1) return BuildSnapshotReadSelect();
    CString text;
    for (AtExprToken* pToken : m_pSql->GetTokens()) {
        std::unique_ptr<CRqtSpecNode> pNode(pToken->BuildLeafRequestNode());
        // A prompt without an SQL form for its answer cannot be sent.
        if (pNode == nullptr) AfxThrowUserException();
        CString piece;
        pNode->GenerateSql(piece);
        text += piece;
        text += ' ';
    }
    const QueryCatalogSession& session = GetCatalogSession();
    SqlEnvironmentHandle env = session.GetSqlEnvironment();
    const BOOL bBraces =
        session.UsesServerDatabase() && !env.IsEmpty() && env->GetFeature56() && !IsUnwrappedText() && !IsProcedureCall();
    auto pSelect = std::make_unique<CRqtSpecOpaqueSelect>();
    pSelect->SetSql(text, bBraces);
    return pSelect.release();
}

CRqtSpecOpaqueSelect* AtTypeInQuery::BuildSnapshotReadSelect() {
    auto* pTable = dynamic_cast<AtTable*>(EnsureSnapshotTable());
    if (pTable == nullptr) throw CSqlGenerationError(CSqlGenerationError::nUnresolvedColumn, kSnapshotTableClassName);
    pTable->SetCorrelationNumber(1);
    // The rows were written by the typed statement: they are read as they
    // stand, each snapshot column under the name of the query column at its
    // place, so that describing the read gives the query its columns back.
    CString text = SqlText(IDS_SQL_SELECT);
    int nPosition = 0;
    for (POSITION pos = pTable->GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = dynamic_cast<AtColumn*>(pTable->GetChildList().GetNext(pos));
        if (pColumn == nullptr) continue;
        if (++nPosition > 1) {
            text += SqlText(IDS_SQL_LIST_COMMA);
            text += ' ';
        }
        pColumn->GetFullQualifiedName(text);
        text += SqlText(IDS_SQL_AS);
        text += ' ';
        const AtQCol* pQueryColumn = GetColumnAt(nPosition);
        // The name comes from the database's description of typed SQL: it
        // is quoted with its own quotes doubled, never pasted as it stands.
        text += QuoteText(pQueryColumn != nullptr ? pQueryColumn->GetName() : pColumn->GetName());
        text += ' ';
    }
    text += SqlText(IDS_SQL_CLAUSE_SEPARATOR);
    text += SqlText(IDS_SQL_FROM);
    pTable->GetFullQualifiedName(text);
    text += ' ';
    pTable->AppendCorrelationName(text);
    auto pSelect = std::make_unique<CRqtSpecOpaqueSelect>();
    pSelect->SetSql(text, FALSE);
    return pSelect.release();
}
