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
// A value is a tree node (AtNode: name, flags, parent, catalog-list id)
// with a data type; its stored form is the node's followed by the type.
#pragma once

#include "AtNode.h"
#include "CString.h"
#include "CatListID.h"
#include "wintypes.h"

class AtExpr;
class AtQCol;
class AtQuery;
class CExpr;
class IExprColumnHandle;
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

// A report document being loaded that can tell its catalog-list
// identifier. Values read from the oldest reports (build 15113 and before)
// stored only a serial, which is combined with this identifier's time. The
// report document implements it beside IZelLoadingReport.
class IZelReportCatalogListId {
public:
    virtual ~IZelReportCatalogListId() = default;
    virtual CatListID GetCatalogListId() const = 0;
};

class AtValue : public AtNode {
    DECLARE_DYNAMIC(AtValue)
public:
    AtValue() = default;
    // With a parent, the node joins the parent's children (AtNode) and its
    // identifier is made unique within the root catalog list above it.
    AtValue(AtNode* parent, const char* name, DWORD flags);
    AtValue(const AtValue& other);
    ~AtValue() override = default;
    AtValue& operator=(const AtValue&) = delete;

    // The node's path as a returned text (AtNode::GetPath fills a text).
    using AtNode::GetPath;
    CString GetPath() const;

    // The value with the identifier: this node when it matches.
    AtNode* FindValueByID(const CatListID& id) override { return AtNode::FindByID(id); }

    // Stored form: the node part, then the data type as a 16-bit word;
    // values read from reports of build 15126 and older then carry the
    // catalog-list identifier that their node part lacks.
    void Serialize(MFCArchive& ar) override;

    void UpdateValueDependencies(ValueDependencyMap* map) override { (void)map; }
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
    // Meta-query column references: the column they hold, or null.
    virtual IExprColumnHandle* GetColumnHandle() const { return nullptr; }

    // The pre-check of every Validate: TRUE when there is something to do.
    static BOOL ShouldValidate(CObList* errors, BOOL quiet) { return errors != nullptr || quiet; }

private:
    int m_dataType = 0;
};
