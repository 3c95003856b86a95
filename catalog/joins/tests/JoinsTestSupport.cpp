/*
 * Builds a metadata tree and a join map for the join tests, and turns join results into short
 * texts that a test can compare. JoinsCatalog makes the root, database and map first; tables are
 * then added under the database, and joins look those tables up by name, so a table has to be
 * added before it is joined. The Describe functions read the groups and lone tables of a JoinPath.
 * FromText and WhereText run a node's own generators, while Sql fills expected patterns from the
 * same text resources, so both sides of a comparison follow one wording.
 */
#include "JoinsTestSupport.h"

#include "AtExprReferenceTokens.h"
#include "AtExprOperatorTokens.h"
#include "CCondExpr.h"
#include "CRqtSpecTable.h"
#include "Exceptions.h"
#include "catalog/joins/JoinPath.h"
#include "catalog/joins/JoinTree.h"
#include "SqlText.h"
#include "ZelTextIds.h"

namespace {

// Each search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty, because an empty text is found
// at every position.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::string Name(const AtTable* pTable) { return pTable != nullptr ? std::string(pTable->GetName()) : "?"; }

}  // namespace

// m_app is declared before m_appScope, so it is already constructed when the scope takes its
// address, and it outlives the scope on destruction.
JoinsCatalog::JoinsCatalog() : TestCatalog(ZEL_CURRENT_BUILD, new AtRoot), m_appScope(&m_app) {
    m_pDatabase = new AtDBase("Sales", "sales", "", "DB", "", m_pRoot);
    m_pMap = new AtMap;
    m_app.SetOpenCatalog(this);
}

// The joins in the map were made with tables of the tree, so the map goes before the root. m_app
// is still alive in this body, since members are destroyed after it, and can be told that no
// catalog is open.
JoinsCatalog::~JoinsCatalog() {
    delete m_pMap;
    delete m_pRoot;
    m_app.SetOpenCatalog(nullptr);
}

// The markers are stripped from a copy of each name, the trailing one first, so both may be
// combined: "$Name*" becomes a text key column "Name", "ID*" a numeric key "ID", and "Qty" a plain
// number.
AtDbTable* JoinsCatalog::AddTable(const char* lpszName, int nWeight, const std::vector<std::string>& columns) {
    auto* pTable = new AtDbTable(lpszName, m_pDatabase);
    pTable->SetWeight(nWeight);
    for (std::string column : columns) {
        WORD wType = 4;  // number
        BOOL bKey = FALSE;
        if (!column.empty() && column.back() == '*') {
            bKey = TRUE;
            column.pop_back();
        }
        if (!column.empty() && column.front() == '$') {
            wType = 1;  // text
            column.erase(0, 1);
        }
        auto* pColumn = new AtColumn(column.c_str(), pTable, wType);
        pColumn->SetKey(bKey);
    }
    return pTable;
}

// Collects the tables of the tree anew on each call, so tables added since the last call are
// found. The first table with the name wins; null means that none has it.
AtDbTable* JoinsCatalog::Table(const char* lpszName) const {
    CObList tables;
    m_pRoot->CollectTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;) {
        auto* pTable = dynamic_cast<AtDbTable*>(tables.GetNext(pos));
        if (pTable != nullptr && pTable->GetName() == lpszName) return pTable;
    }
    return nullptr;
}

// Null when the table is unknown, when it has no such child, or when the child found is not a
// column.
AtColumn* JoinsCatalog::Column(const char* lpszTable, const char* lpszColumn) const {
    AtDbTable* pTable = Table(lpszTable);
    return pTable != nullptr ? dynamic_cast<AtColumn*>(pTable->FindChild(lpszColumn)) : nullptr;
}

// The names are not checked here: an unknown table or column is passed on as null, so tests add
// both tables and their columns first. The condition is built directly from column objects and
// then marked as parsed, with no expression text involved.
AtPath* JoinsCatalog::Join(const char* a, const char* b, int nType, const char* ca, const char* cb) {
    AtPath* pPath = m_pMap->NewJoin(Table(a), Table(b));
    pPath->AddComparison(Column(a, ca), Column(b, cb), 18);
    pPath->SetExpressionParsed(TRUE);
    pPath->SetJoinType(nType);
    return pPath;
}

AtPath* JoinsCatalog::BareJoin(const char* a, const char* b) { return m_pMap->NewJoin(Table(a), Table(b)); }

namespace {
// An equality that parses like any other but cannot build its SQL node.
class UnbuildableEqual : public AtExprOperatorEqual {
public:
    // The null answer is the failure that BrokenJoin needs; everything else is inherited from the
    // normal equality.
    CExpr* BuildRequestNode(CObArray&, WORD) override { return nullptr; }
};
}  // namespace

// Puts the tokens together by hand as column, operator, column, because AddComparison, as used in
// Join, offers no place for a special operator token. Both tables need a column "ID".
AtPath* JoinsCatalog::BrokenJoin(const char* a, const char* b) {
    AtPath* pPath = m_pMap->NewJoin(Table(a), Table(b));
    auto* pExpression = new AtExpr(AtExpr::KindJoin);
    pExpression->AddToken(new AtExprAtColumnMeta(Column(a, "ID")));
    pExpression->AddToken(new UnbuildableEqual);
    pExpression->AddToken(new AtExprAtColumnMeta(Column(b, "ID")));
    pPath->SetExpression(pExpression);
    pPath->SetExpressionParsed(TRUE);
    return pPath;
}

// Keeps the order and any duplicates of the names. A name the catalog doesn't have adds a null
// entry instead of being skipped.
TableList::TableList(const JoinsCatalog& catalog, const std::vector<const char*>& names) {
    for (const char* lpszName : names) m_list.AddTail(catalog.Table(lpszName));
}

// Two groups, the first with links A to B and B to C, the second with D to E, read "A-B B-C |
// D-E". A node without a table shows as "?". The order is that of the lists, so expectations
// depend on it.
std::string DescribeGroups(const JoinPath& path) {
    std::string text;
    CObList groups;
    path.GetGroups(groups);
    for (POSITION pos = groups.GetHeadPosition(); pos != nullptr;) {
        auto* pGroup = static_cast<JoinGroup*>(groups.GetNext(pos));
        if (!text.empty()) text += " | ";
        std::string links;
        for (POSITION posL = pGroup->GetLinks().GetHeadPosition(); posL != nullptr;) {
            auto* pLink = static_cast<TreeLink*>(pGroup->GetLinks().GetNext(posL));
            if (!links.empty()) links += " ";
            links += Name(pLink->GetFromNode()->GetTable()) + "-" + Name(pLink->GetToNode()->GetTable());
        }
        text += links;
    }
    return text;
}

std::string DescribeLoneTables(const JoinPath& path) {
    std::string text;
    for (POSITION pos = path.GetLoneTables().GetHeadPosition(); pos != nullptr;) {
        if (!text.empty()) text += " ";
        // The const_cast is there only to call GetNext, which moves pos on and leaves the list as
        // it is.
        text += Name(static_cast<AtTable*>(const_cast<CObList&>(path.GetLoneTables()).GetNext(pos)));
    }
    return text;
}

std::string FromText(CRqtSpecJoin& join) {
    CString text;
    join.GenerateFromList(text);
    // Put together from the text resources, in the order comma, clause separator, continuation.
    // Only this exact sequence becomes " / "; a comma elsewhere in the FROM text stays.
    const std::string separator = std::string(SqlText(IDS_SQL_LIST_COMMA)) +
                                  std::string(SqlText(IDS_SQL_CLAUSE_SEPARATOR)) +
                                  std::string(SqlText(IDS_SQL_FROM_CONTINUATION));
    return ReplaceAll(std::string(text), separator, " / ");
}

std::string WhereText(CRqtSpecJoin& join) {
    CString text;
    join.GenerateJoinConditions(text);
    return std::string(text);
}

// The placeholders are replaced one after the other, and text outside them is kept exactly, so
// blanks in the pattern count in the comparison.
std::string Sql(const std::string& pattern) {
    std::string text = ReplaceAll(pattern, "{LOJ}", std::string(SqlText(IDS_SQL_LEFT_OUTER_JOIN)));
    text = ReplaceAll(text, "{FOJ}", std::string(SqlText(IDS_SQL_FULL_OUTER_JOIN)));
    text = ReplaceAll(text, "{ON}", std::string(SqlText(IDS_SQL_ON)));
    return ReplaceAll(text, "{AND}", std::string(SqlText(IDS_SQL_JOIN_AND)));
}
