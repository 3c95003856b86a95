#include "QueryValueFetchSource.h"

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtValue.h"
#include "ArchiveMode.h"
#include "Cloning.h"
#include "CollLists.h"
#include "data/values/SqlValueToText.h"
#include "layout/format/DisplayValueFormat.h"
#include "query/snapshot/SnapshotQueryRows.h"
#include "data/sql/SqlEnvironment.h"
#include "QueryCatalogSession.h"

namespace {

// Expression data types a pick list can show: number, character, date,
// time, date and time, interval (a large value cannot be listed).
bool IsListableDataType(int nDataType) { return nDataType >= 2 && nDataType <= 7; }

// The builder option of a query made for a list of values.
constexpr DWORD kValueListBuilderOption = 1;

// The display format (the preferences' default for the data type) or the
// SQL-literal format of the type.
std::unique_ptr<ISqlValueFormat> MakeValueFormat(int nDataType, bool bSqlLiteral) {
    return std::make_unique<DisplayValueFormat>(bSqlLiteral ? MakeSqlLiteralValueFormat(nDataType)
                                                            : MakeDefaultDisplayFormat(nDataType));
}

BOOL IsDatabaseOrHotFileAttached(const AtQuery& query) {
    const SqlEnvironmentHandle environment = query.GetCatalogSession().GetSqlEnvironment();
    if (environment.IsEmpty() || !environment->IsUsable()) return FALSE;
    return environment->IsDatabaseAttached() || environment->IsHotFileAttached();
}

class QueryValueFetchSource : public IValueFetchSource {
public:
    explicit QueryValueFetchSource(const AtValue& value) {
        if (const auto* pReference = dynamic_cast<const AtQRef*>(&value)) {
            MakeColumnQuery(*pReference);
        } else {
            MakeValueQuery(value);
        }
        if (m_pColumn == nullptr) {
            if (m_failure.IsEmpty()) m_failure = "the value could not be copied into a query of its own";
        } else if (!IsListableDataType(m_pColumn->GetDataType())) {
            m_failure.Format("values of data type %d cannot be listed", m_pColumn->GetDataType());
        } else if (!IsDatabaseOrHotFileAttached(*m_pQuery)) {
            m_failure = "no database or hot file is attached";
        } else {
            m_bSetUp = TRUE;
            m_pQuery->KeepSnapshotFile();
        }
    }

    BOOL Run() override {
        if (!m_bSetUp) return FALSE;
        const int nDataType = m_pColumn->GetDataType();
        m_pDisplayFormat = MakeValueFormat(nDataType, false);
        m_pLiteralFormat = MakeValueFormat(nDataType, true);
        const BOOL bRun = SnapshotQueryRows::Execute(*m_pQuery, nullptr, FALSE);
        if (!bRun && GetErrorList().IsEmpty()) m_failure = "the query run failed without an error";
        return bRun;
    }
    BOOL FetchFirstRow() override {
        return SnapshotQueryRows::GetFetchedRowCount(*m_pQuery) > 0 || SnapshotQueryRows::FetchFirstRow(*m_pQuery);
    }
    BOOL FetchNextRow(DWORD dwRow) override { return SnapshotQueryRows::FetchNextRow(*m_pQuery, dwRow, FALSE); }
    BOOL IsNull(DWORD dwRow) override { return m_pColumn->IsNull(dwRow); }
    void GetTexts(DWORD dwRow, CString& display, CString& sqlLiteral) override {
        m_pColumn->GetValueText(dwRow, display, *m_pDisplayFormat);
        m_pColumn->GetValueText(dwRow, sqlLiteral, *m_pLiteralFormat);
    }
    CObList& GetErrorList() override { return m_pQuery->GetErrorList(); }
    void Release() override { m_pQuery->InvalidateResults(FALSE); }
    CString GetFailureReason() const override { return m_failure; }

private:
    // The column's query, copied and reduced to the one column.
    void MakeColumnQuery(const AtQRef& reference) {
        const AtQCol* pReferenced = reference.GetColumn();
        AtQuery* pOwner = pReferenced != nullptr ? pReferenced->GetQuery() : nullptr;
        if (pOwner != nullptr && pOwner->IsXtabQuery()) {
            const auto* pCrosstab = dynamic_cast<const AtPowerQuery*>(pOwner);
            pOwner = pCrosstab != nullptr ? pCrosstab->GetInnerQuery() : nullptr;
            // A column of the crosstab's own (a row edge) stands for the
            // inner column it was made from.
            if (pOwner != nullptr && pOwner->GetColumnIndex(pReferenced) == 0 &&
                pReferenced->GetAssociatedColumn() != nullptr)
                pReferenced = pReferenced->GetAssociatedColumn();
        }
        const int nPosition = pOwner != nullptr ? pOwner->GetColumnIndex(pReferenced) : 0;
        // A deep copy: the copy's columns own copies of their expressions;
        // it is made for the catalog of its query, and runs against it.
        if (pOwner != nullptr) {
            const CatalogSessionScope session(pOwner->GetCatalogSession());
            m_pQuery.reset(dynamic_cast<AtPowerQuery*>(Clone(pOwner, ZEL_ARCHIVE_DEEP_COPY)));
        }
        if (m_pQuery == nullptr) {
            m_failure = pOwner == nullptr ? "the column belongs to no query" : "the column's query could not be copied";
            m_pQuery = std::make_unique<AtPowerQuery>();
            return;
        }
        if (pOwner->HasOwnCatalogSession()) m_pQuery->SetCatalogSession(&pOwner->GetCatalogSession());
        m_pQuery->TruncateGroupLevels(0);
        m_pQuery->ClearSortsAbove(0);
        m_pQuery->SetDetailFilterDisabled(TRUE);
        m_pQuery->SetSummaryFilterDisabled(TRUE);
        m_pColumn = m_pQuery->GetColumnAt(nPosition);
        if (m_pColumn == nullptr) {
            m_failure = "the column is not among the columns of its query";
            return;
        }
        CObList others;
        m_pQuery->GetReportColumns(others);
        for (POSITION pos = others.GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(others.GetNext(pos));
            if (pColumn == m_pColumn) continue;
            m_pQuery->RemoveColumn(pColumn);
            delete pColumn;
        }
        SetValueListOptions();
    }

    // A new list query of a copy of the value.
    void MakeValueQuery(const AtValue& value) {
        m_pQuery = std::make_unique<AtPowerQuery>();
        auto* pCopy = dynamic_cast<AtValue*>(Clone(&value, ZEL_ARCHIVE_DEEP_COPY));
        if (pCopy == nullptr) return;
        auto* pExpr = new AtExpr(AtExpr::KindSingleValue);
        pExpr->AddToken(new AtExprAtValue(pCopy));
        // The parse gives the expression its data type.
        pExpr->Parse();
        m_pColumn = new AtQCol(pExpr);
        m_pQuery->AddColumn(m_pColumn, -1, FALSE, TRUE);
        SetValueListOptions();
    }

    void SetValueListOptions() {
        // A list exists to fetch: the copy retrieves its rows even when the
        // query it was made from does not retrieve on a run.
        m_pQuery->SetOptionB(1);
        m_pQuery->SetDistinct(TRUE);
        m_pQuery->SetBuilderOption(kValueListBuilderOption);
    }

    std::unique_ptr<AtPowerQuery> m_pQuery;
    AtQCol* m_pColumn = nullptr;  // the value column, owned by the query
    BOOL m_bSetUp = FALSE;
    CString m_failure;  // why the set-up or the run failed without an error
    std::unique_ptr<ISqlValueFormat> m_pDisplayFormat;
    std::unique_ptr<ISqlValueFormat> m_pLiteralFormat;
};

}  // namespace

std::unique_ptr<IValueFetchSource> MakeQueryValueFetchSource(const AtValue& value) {
    return std::make_unique<QueryValueFetchSource>(value);
}
