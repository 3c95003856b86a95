// Joins of the catalog's tables.
//
// AtPath is one join between two tables of the metadata tree: the two
// tables' identifiers (with weak caches of the tables, filled lazily from
// the metadata root of the catalog in use), the join condition as an
// expression of column references and comparison operators (owned), a join
// type and two numbers that queries' join pages keep. The catalog's join
// map (AtMap) owns the catalog's joins.
//
// JoinList and AtJoin are the editable form of a simple join condition:
// the list of column comparisons that the joins dialog shows, read from a
// join's expression and written back into it.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "MetaListID.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtColumn;
class AtExpr;
class AtTable;
class CExpr;
class MFCArchive;

// Join types, as seen from a join's first table.
enum AtJoinType : int {
    AT_JOIN_INNER = 0,
    AT_JOIN_OUTER_1 = 1,  // one-sided outer join, first direction
    AT_JOIN_OUTER_2 = 2,  // one-sided outer join, second direction
    AT_JOIN_FULL_OUTER = 3,
};

class AtPath : public ZelObject {
    DECLARE_SERIAL(AtPath)
public:
    AtPath() = default;
    // The tables' identifiers, both tables cached; no condition.
    AtPath(AtTable* pFirst, AtTable* pSecond);
    AtPath(const AtPath&) = delete;
    // Deletes the target's condition and copies everything else; the source
    // must have no condition (the target gets its own afterwards).
    AtPath& operator=(const AtPath& source);
    // Deletes the condition and tells the automation layer the join is gone.
    ~AtPath() override;

    // Ids (two DWORDs each; 8 raw bytes each in archive mode 2), the
    // condition as an object, type, query-edited mark and option (16 bits
    // each). Older files: tables as objects before build 15360; no mark and
    // option before build 15930.
    void Serialize(MFCArchive& ar) override;

    // The cached table, else the one with the stored id in the metadata
    // root of the catalog in use (then cached); null when not found.
    AtTable* GetFirstTable();
    AtTable* GetSecondTable();
    // The second table when pTable's id is the first id, else the first.
    AtTable* GetOtherTable(const AtTable* pTable);
    const MetaListID& GetFirstID() const { return m_firstID; }
    const MetaListID& GetSecondID() const { return m_secondID; }

    AtExpr* GetExpression() const { return m_pExpression; }
    // Deletes the old condition and takes pExpression (null allowed).
    void SetExpression(AtExpr* pExpression);
    // A condition with at least one token.
    BOOL HasJoinExpression() const;
    // Only valid with a condition.
    void SetExpressionParsed(BOOL bParsed);
    // Appends "left op right" (AND-ed to an existing condition); operators
    // other than 18 to 23 append no operator token.
    void AddComparison(AtColumn* pLeft, AtColumn* pRight, int nOperator);

    int GetJoinType() const { return m_nJoinType; }
    void SetJoinType(int nType) { m_nJoinType = nType; }
    // The type as seen from pTable: 1 and 2 exchange when pTable is not the
    // first table; 0 and 3 as they are.
    int GetJoinTypeFor(const AtTable* pTable) const;
    int GetQueryEdited() const { return m_nQueryEdited; }
    void SetQueryEdited(BOOL bEdited) { m_nQueryEdited = bEdited ? 1 : 0; }
    int GetJoinOption() const { return m_nJoinOption; }
    void SetJoinOption(int nOption) { m_nJoinOption = nOption; }

    // The ids are (A, B) or (B, A).
    BOOL ConnectsTables(const AtTable* pA, const AtTable* pB) const;
    BOOL InvolvesTable(const AtTable* pTable) const;
    // Cached tables and ids equal pairwise, directly or crosswise.
    BOOL IsSameJoin(const AtPath* pOther) const;
    // TRUE with a condition that passes its validity check run quietly.
    BOOL IsUsable();

    // The condition's plain text; empty without one.
    void GetExpressionText(CString& text) const;
    // The condition as an SQL node (the caller owns it); null without one.
    // A condition that does not convert is an error (CSqlGenerationError),
    // never a join without its condition.
    CExpr* BuildRequestExpr() const;
    // Message IDS_JOIN_DESCRIPTION with the two tables' names.
    void GetDescription(CString& text);

    // Forgets the cached tables (metadata objects were replaced).
    void ResetTableCache() { m_pFirstTable = m_pSecondTable = nullptr; }

private:
    AtTable* ResolveTable(const MetaListID& id);

    MetaListID m_firstID;
    MetaListID m_secondID;
    AtTable* m_pFirstTable = nullptr;   // weak
    AtTable* m_pSecondTable = nullptr;  // weak
    AtExpr* m_pExpression = nullptr;    // owned
    int m_nJoinType = AT_JOIN_INNER;
    int m_nQueryEdited = 0;
    int m_nJoinOption = 0;
};

// One column comparison of a simple join condition (columns not owned).
class AtJoin : public ZelObject {
public:
    AtJoin(AtColumn* pLeft, AtColumn* pRight, int nOperator)
        : m_pLeft(pLeft), m_nOperator(nOperator), m_pRight(pRight) {}

    AtColumn* GetLeftColumn() const { return m_pLeft; }
    AtColumn* GetRightColumn() const { return m_pRight; }
    int GetOperator() const { return m_nOperator; }
    // The reversed comparison (> and <, >= and <= exchange); any other id
    // is its own reverse.
    static int GetReversedOperator(int nOperator);
    int GetReversedOperator() const { return GetReversedOperator(m_nOperator); }
    // The operator's text (of the reversed operator with bReversed); empty
    // for ids other than 18 to 23.
    void GetOperatorText(CString& text, BOOL bReversed) const;

private:
    AtColumn* m_pLeft;
    int m_nOperator;
    AtColumn* m_pRight;
};

// The comparisons of one join's condition; owns its AtJoin elements.
class JoinList : public CObList {
public:
    JoinList() : CObList(10) {}
    // The comparisons of pPath's condition between pTable and the path's
    // other table; not editable when the condition is anything else.
    JoinList(AtTable* pTable, AtPath* pPath);
    JoinList(const JoinList&) = delete;
    JoinList& operator=(const JoinList&) = delete;
    ~JoinList() override;

    BOOL IsEditable() const { return m_bEditable; }
    AtJoin* AddJoin(AtColumn* pLeft, AtColumn* pRight, int nOperator);
    // Unlinks the join; the caller deletes it.
    void RemoveJoin(AtJoin* pJoin);
    // Replaces pPath's condition by the list's comparisons (none for an
    // empty list); nothing when the list is not editable.
    void WriteTo(AtPath* pPath) const;

private:
    BOOL m_bEditable = TRUE;
};
