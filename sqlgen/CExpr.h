// CExpr: the abstract base of the SQL expression tree (column references,
// literals, functions, arithmetic, aggregates, conditions, structural
// nodes). A CExpr is a composite request node whose operands are its
// children at fixed indexes, so parent links, release and the writing of
// children come from CRqtSpecComposite: a tree is freed by deleting (or
// releasing) its root.
//
// Nodes are built in two steps: the default constructor (also used when a
// stored tree is read) and the class's Init, which sets the kind word and
// the operands. Analysis operations never change the node they are called
// on; every operation that answers a node answers a new node owned by the
// caller, unless it says otherwise.
#pragma once

#include "CRqtSpecNode.h"
#include "NotBuilt.h"

class CExpr;
class CExprColList;

// What SQL generation needs of a query column (the query model implements
// it): the column a node was built for decides group levels, and a
// deferred node stands for a column until the column's own node is needed.
class ISqlQueryColumn {
public:
    virtual ~ISqlQueryColumn() = default;
    // The column's cached SQL node (built once, chains of deferred nodes
    // followed, the column as its source column); not owned; null when the
    // column has none.
    virtual CExpr* GetCachedSqlExpression() = 0;
    // TRUE when other is the same query column by identifier.
    virtual BOOL HasSameIdentifier(const ISqlQueryColumn& other) const = 0;
    // TRUE when a copy of pCloneSource copies this column too (the column
    // itself, its query or a frame of its query): a node copied with it
    // then refers to the copy by object reference; otherwise a copy keeps
    // pointing at this column.
    virtual BOOL IsCopiedWith(const CObject* pCloneSource) const = 0;

    // ---- the level analysis of aggregates ----
    // The group level of the column (0 to 255).
    virtual int GetSqlGroupLevel() const { ZEL_NOT_BUILT(); }
    // The column's flag byte.
    virtual BYTE GetSqlFlags() const { ZEL_NOT_BUILT(); }
    // 0 none, 1 grouped, 2 associated.
    virtual int GetSqlGroupingKind() const { ZEL_NOT_BUILT(); }
    // The effective level mode (2 associated also for a mode-0 column at
    // level 0 that aggregates).
    virtual int GetSqlEffectiveLevelMode() const { ZEL_NOT_BUILT(); }
    virtual BOOL IsSqlSummary() const { ZEL_NOT_BUILT(); }
    virtual BOOL HasSqlKindZeroUses() const { ZEL_NOT_BUILT(); }
    // The column's expression holds an aggregate.
    virtual BOOL SqlHoldsAggregate() const { ZEL_NOT_BUILT(); }
    // The query that owns the column's levels (compared by identity only).
    virtual const void* GetSqlQueryIdentity() const { ZEL_NOT_BUILT(); }
    // Appends new SQL nodes of the query's grouped columns of levels 1 to
    // nLevel, in level order (the caller owns them).
    virtual void BuildSqlGroupExpressions(int nLevel, CObList& list) {
        (void)nLevel;
        (void)list;
        ZEL_NOT_BUILT();
    }
    // Appends new SQL nodes of the query's grouped columns up to the
    // column's level, without the column itself and those it excludes.
    virtual void CollectSqlGroupExpressions(CObList& list, int nArgument) {
        (void)list;
        (void)nArgument;
        ZEL_NOT_BUILT();
    }
};

class CExpr : public CRqtSpecComposite {
    DECLARE_DYNAMIC(CExpr)
public:
    CExpr() = default;

    // The composite part; kind word (16 bits); operand count (16 bits); the
    // first and second flags (16 bits each); the source column; the
    // aggregate flag (16 bits, files of build 15161 and later). Files hold
    // the source column as an object reference (nothing in files older than
    // build 15164); in-memory copies hold a 16-bit form word and then the
    // reference (the column is copied too) or the column's address. Reading
    // refuses an operand count that differs from the child count and a
    // source column that is not a query column.
    void Serialize(MFCArchive& ar) override;
    // Controllers of the pipeline never walk into expressions.
    void VisitChildren(CRqtTransformationController& controller, TransformationContext* pContext) override {
        AnalyzeForGrouping(controller, pContext);
    }

    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }
    int GetOperandCount() const { return m_nOperandCount; }
    // The operand count and the matching number of child slots.
    void SetOperandCount(int nCount);
    // Operand nIndex, or null (an empty slot, an index out of range, or a
    // child that is not an expression).
    CExpr* GetOperand(int nIndex) const;
    void SetOperand(int nIndex, CExpr* pOperand) { SetChild(nIndex, pOperand); }
    // Appends operand nIndex's SQL text (nothing for an empty slot).
    void WriteOperandSql(int nIndex, CString& text) const {
        if (CExpr* pOperand = GetOperand(nIndex)) pOperand->GenerateSql(text);
    }

    // Set the kind word, the operand count and the operands (taken over).
    void InitUnary(int nKind, CExpr* a);
    void InitBinary(int nKind, CExpr* a, CExpr* b);
    void InitTernary(int nKind, CExpr* a, CExpr* b, CExpr* c);

    // The query column the node was built for (not owned).
    CObject* GetSourceColumn() const { return m_pSourceColumn; }
    void SetSourceColumn(CObject* pColumn) { m_pSourceColumn = pColumn; }
    // The source column as a query column, or null.
    ISqlQueryColumn* GetSourceQueryColumn() const;
    BOOL GetFirstFlag() const { return m_bFirstFlag; }
    void SetFirstFlag(BOOL b) { m_bFirstFlag = b ? TRUE : FALSE; }
    BOOL GetSecondFlag() const { return m_bSecondFlag; }
    void SetSecondFlag(BOOL b) { m_bSecondFlag = b ? TRUE : FALSE; }
    BOOL GetAggregateFlag() const { return m_bAggregate; }
    void SetAggregateFlag(BOOL b) { m_bAggregate = b ? TRUE : FALSE; }

    // ---- the expression operations (base behaviour) ----
    // A transformation controller does not descend into value expressions.
    virtual void AnalyzeForGrouping(CRqtTransformationController& controller, TransformationContext* pContext) {
        (void)controller;
        (void)pContext;
    }
    // Lets each operand rewrite itself in place; answers the operand count.
    virtual int RewriteOperands();
    // A constant node: a deep copy. Otherwise a bare copy over the
    // operands' rewritten copies; FALSE (and a null out node, nothing left
    // behind) when one of them fails.
    virtual BOOL BuildRewrittenCopy(CExpr*& rpCopy) const;
    virtual BOOL IsPredicate() const { return FALSE; }
    virtual BOOL IsScalarValue() const { return TRUE; }
    // Same operand count and kind word and, slot by slot, both operands null
    // or both equivalent (IsEquivalentExpr).
    virtual BOOL IsEquivalent(const CExpr* pOther) const;
    // FALSE without operands; else every non-null operand is constant.
    virtual BOOL IsConstant() const;
    virtual BOOL IsColumnReference() const { return FALSE; }
    virtual BOOL IsNegativeConstant() const { return FALSE; }
    virtual BOOL IsPlainAggregate() const { return FALSE; }
    // With at least one non-null operand: the aggregate flag is set or an
    // operand contains an aggregate.
    virtual BOOL ContainsAggregate() const;
    virtual BOOL IsAtomicPredicate() const { return TRUE; }
    // A bare copy over the operands' CloneWith of the same FROM entries.
    virtual CExpr* CloneWith(const CObList& entries) const;
    virtual CExpr* RemoveNot() const { return nullptr; }
    virtual CExpr* Negate() const { return nullptr; }
    virtual CExpr* ToConjunctiveForm() const { return nullptr; }
    virtual CExpr* SimplifyConjunction() const { return ToConjunctiveForm(); }
    virtual BOOL NeedsDistribution() const { return FALSE; }
    virtual BOOL IsConjunction() const { return FALSE; }
    // Append deep copies of the node's conjuncts / disjuncts to the list
    // (the caller owns them). A value used as a condition (a boolean column
    // or literal) counts as one atomic conjunct and disjunct.
    virtual void CollectConjuncts(CObList& list) const;
    virtual void CollectDisjuncts(CObList& list) const;
    virtual BOOL IsDisjunction() const { return FALSE; }
    virtual BOOL IsAndNode() const { return FALSE; }
    // The column that orders like this node (a node of this tree, not a
    // copy) and, in rnOutDirection, the direction that results from
    // nDirection; null when there is none.
    virtual const CExpr* FindOrderingColumn(int nDirection, int& rnOutDirection) const {
        (void)nDirection;
        (void)rnOutDirection;
        return nullptr;
    }
    virtual BOOL ContainsPromptMarker(int nKind) const;
    // A bare copy over the operands' results; null (nothing left behind)
    // when one of them answers null.
    virtual CExpr* ResolvePromptMarkers(int nKind) const;
    // Adds the metadata tables the node reads (objects the column resolver
    // answers, each once); answers the operand count.
    virtual int CollectColumns(CObList& list) const;
    // A bare copy over the operands' Clone (null stays null).
    virtual CExpr* Clone() const;
    // The data-type number of the node's value as the conditional forms
    // judge it: the common type of the operands (the first non-zero one; 0
    // when two differ or there are none). Subclasses answer for themselves.
    virtual int GetSqlDataType() const;

    // Aggregates set their prefilter flag; other nodes have none.
    virtual void SetOwnPrefilterFlag(BOOL bFlag) { (void)bFlag; }

    // ---- copies ----
    // The node with copies of all its operands (shared nodes inside stay
    // shared); throws CArchiveException when the copy fails.
    CExpr* DeepCopy() const;
    // The node's own members and operand count, every operand slot empty;
    // throws CArchiveException when the copy fails.
    CExpr* BareCopy() const;

private:
    int m_nKind = 0;
    WORD m_nOperandCount = 0;
    BOOL m_bFirstFlag = FALSE;
    BOOL m_bSecondFlag = FALSE;
    CObject* m_pSourceColumn = nullptr;  // not owned
    BOOL m_bAggregate = FALSE;
};

// ---- free functions over trees ---------------------------------------------

// A deferred b changes places with a; each side that is a parenthesis with
// an operand stands for that operand (one level); then a's IsEquivalent(b).
// Two nulls are equivalent; a null and a node are not.
BOOL IsEquivalentExpr(const CExpr* a, const CExpr* b);
// When pNode is equivalent to pTarget: a deep copy of pReplacement (the
// caller puts it in pNode's place). Otherwise every operand is replaced in
// place and pNode itself is answered.
CExpr* ReplaceEquivalent(CExpr* pNode, const CExpr* pTarget, const CExpr* pReplacement);
// The sum over every node of 0 + 1 + ... + (n - 1) for n operand slots.
int TreeSize(const CExpr* pNode);
// Clears the source column of the node and of every node below it.
void ClearSourceColumn(CExpr* pNode);
// Sets the prefilter flag of every aggregate in the tree, looking into the
// operands of every node, aggregates included.
void SetPrefilterFlag(CExpr* pNode, BOOL bFlag);
// The SQL data type of a node (CExpr::GetSqlDataType); 0 for null.
int SqlDataTypeOf(const CExpr* pNode);
// The shorter list (the first when equal) has each item equivalent to the
// item at the same index of the other.
BOOL ListsPrefixEquivalent(const CExpr* pListA, const CExpr* pListB);
// TRUE when an operand of the list node is equivalent to pNode; its index is
// then marked in pMarks (may be null; grown as needed).
BOOL FindEquivalentItem(const CExpr* pList, const CExpr* pNode, std::vector<BOOL>* pMarks);

// Holds a node made by an operation until it is handed on: the node is
// deleted when the holder goes unless Release took it (or something else
// holds it by then).
class CExprHolder {
public:
    explicit CExprHolder(CExpr* pNode = nullptr) : m_pNode(pNode) {}
    ~CExprHolder() { Reset(nullptr); }
    CExprHolder(const CExprHolder&) = delete;
    CExprHolder& operator=(const CExprHolder&) = delete;
    CExpr* Get() const { return m_pNode; }
    CExpr* operator->() const { return m_pNode; }
    explicit operator bool() const { return m_pNode != nullptr; }
    CExpr* Release() {
        CExpr* pNode = m_pNode;
        m_pNode = nullptr;
        return pNode;
    }
    void Reset(CExpr* pNode);

private:
    CExpr* m_pNode;
};
