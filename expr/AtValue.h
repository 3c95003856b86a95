// AtValue: a named value that an expression can refer to - an expression,
// a catalog column item, a meta-query column reference and the query-side
// references. It declares the protocol of virtual operations through which
// expressions, SQL generation, validation and re-binding treat all such
// values alike.
//
// It lives here, at the bottom of the expression library, because both
// sides stand on it: expressions are values and refer to values, and the
// catalog and query libraries (which depend on this one) derive their items
// and references from it. The queries that the expression code needs of
// those derived classes are virtual operations here (GetValueKind and the
// accessors after it), so this library never names a catalog or query
// class.
//
// The node part (name, flags, parent) is kept here until the shared tree
// node exists below this library; its stored form is then the node's.
#pragma once

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtExpr;
class AtQCol;
class AtQuery;
class CExpr;
class IExprMetaObject;
class CObList;
class CStringList;
class MFCArchive;
class ValueDependencyMap;

// What a value is, for the expression code that follows references.
enum class AtValueKind {
    Other,
    Expression,        // AtExpr
    QueryColumnRef,    // AtQRef: stands for a query column
    CatalogRef,        // AtQCatRef: query-side reference to a catalog value
    CatalogDataItem,   // AtDbCol: catalog column item
    ColumnRef,         // AtColumnRef: meta-query column
};

class AtValue : public ZelObject {
    DECLARE_DYNAMIC(AtValue)
public:
    AtValue() = default;
    AtValue(AtValue* parent, const char* name, DWORD flags);
    AtValue(const AtValue& other);
    ~AtValue() override = default;
    AtValue& operator=(const AtValue&) = delete;

    // Node part.
    const CString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }
    DWORD GetFlags() const { return m_flags; }
    void SetFlags(DWORD flags) { m_flags = flags; }
    AtValue* GetParent() const { return m_parent; }
    void SetParent(AtValue* parent) { m_parent = parent; }
    // The parent's path, a backslash, the name.
    CString GetPath() const;

    // Stored form: the node part, then the data type as a 16-bit word.
    void Serialize(MFCArchive& ar) override;

    virtual void UpdateValueDependencies(ValueDependencyMap* map) { (void)map; }
    virtual int GetDataType() const { return m_dataType; }
    void SetDataType(int type) { m_dataType = type; }
    virtual void CollectTables(CObList& list) { (void)list; }
    virtual void CollectColumns(CObList& list) { (void)list; }
    virtual void CollectCatalogReferences(CObList& list) { (void)list; }
    virtual void GetDisplayText(CString& text) const;
    virtual void GetDefinitionText(CString& text) const { GetDisplayText(text); }
    virtual BOOL ContainsAggregate() const = 0;
    virtual BOOL ContainsPercentage() const { return FALSE; }
    virtual BOOL IsSingleOperand() const = 0;
    virtual BOOL RebindToColumns(CObList* columns, AtQuery* query) = 0;
    virtual BOOL CanRebindTo(CObList* columns, CStringList* missingNames) = 0;
    virtual BOOL UsesDatabaseColumn() const = 0;
    virtual BOOL ContainsExtendedAggregate() const { return FALSE; }
    virtual BOOL CanBePushedDown() const = 0;
    virtual BOOL MatchesNullFlag(int flag) const = 0;
    virtual BOOL RefersToColumn(const AtQCol* column) const = 0;
    // A deep copy through an in-memory archive (catalog value copy mode).
    virtual AtValue* Clone() const;
    virtual void RefreshResolution() {}
    virtual void ForgetResolvedValue() = 0;
    virtual void PinResolvedValue(BOOL keep) = 0;
    virtual BOOL RefersToDescribedColumn() const = 0;
    virtual BOOL IsOrUses(const AtValue* value) const { return value == this; }
    virtual BOOL Validate(CObList* errors, BOOL quiet) = 0;
    virtual int TranslateValue(int value) const { return value; }
    virtual CExpr* BuildRequestExpr() = 0;

    // Queries of the derived kinds that the expression code follows.
    virtual AtValueKind GetValueKind() const { return AtValueKind::Other; }
    // The expression a reference leads to: a query column's expression, a
    // catalog reference's value when that is an expression, a meta-query
    // column's expression; null for others.
    virtual AtExpr* GetReferencedExpression() const { return nullptr; }
    // The query column of a query-column reference.
    virtual AtQCol* GetQueryColumn() const { return nullptr; }
    // The catalog value of a catalog reference.
    virtual AtValue* GetCatalogValue() const { return nullptr; }
    // Catalog data items: TRUE when other is a catalog data item with the
    // same column address.
    virtual BOOL HasSameColumnAddress(const AtValue& other) const { (void)other; return FALSE; }
    // Catalog data items: the metadata column they stand for, or null.
    virtual IExprMetaObject* GetMetaColumn() const { return nullptr; }
    // Meta-query column references at column level (not data columns).
    virtual BOOL IsColumnLevelReference() const { return FALSE; }
    // The first query column, other than excluded, a reference leads to,
    // and its stored flag word (query-column references).
    virtual DWORD GetQueryColumnFlagWord() const { return 0; }

    // The pre-check of every Validate: TRUE when there is something to do.
    static BOOL ShouldValidate(CObList* errors, BOOL quiet) { return errors != nullptr || quiet; }

private:
    CString m_name;
    DWORD m_flags = 0;
    AtValue* m_parent = nullptr;   // not owned
    int m_dataType = 0;
};
