// The query-side references of expressions: AtQRef stands for another
// column of the same query, AtQCatRef for a value of the catalog (a folder
// item, calculated item or condition), which it finds again by its catalog
// identifier or, failing that, by its path. Both forward most of the value
// protocol to their target. AtQRoot is the root of the small metadata tree
// of local tables that a list query owns.
#pragma once

#include "catalog/model/AtMeta.h"
#include "AtValue.h"
#include "CString.h"

class AtQCol;

class AtQRef : public AtValue {
    DECLARE_SERIAL(AtQRef)
public:
    AtQRef() = default;
    // Flags 0, no name, no parent; the column's data type and the catalog
    // identifier of its expression (the null identifier without one).
    explicit AtQRef(AtQCol* pColumn);
    AtQRef(const AtQRef&) = delete;

    AtQCol* GetColumn() const { return m_pColumn; }
    void SetColumn(AtQCol* pColumn) { m_pColumn = pColumn; }

    // In archive modes 2 and 10 the column's address; otherwise the column
    // as an object.
    void Serialize(MFCArchive& ar) override;
    // A copy refers to the same query column: the column stays the query's
    // (a copy of the column itself would belong to nothing).
    AtValue* Clone() const override;

    // ---- node protocol ----
    using AtValue::GetPath;
    void GetPath(CString& text) const override;
    AtNode* FindValueByID(const CatListID& id) override;
    void MakeIDUnique(IAtNodeIDSource* pSource) override;
    const CString& GetName() const override;
    const char* GetNameText() const override { return GetName(); }
    void CollectReferencing(CObList* pObjects, CObList* pResults) override;
    void Accept(NodeVisitor* pVisitor) override;

    // ---- value protocol ----
    int GetDataType() const override;
    void CollectTables(CObList& list) override;
    void CollectColumns(CObList& list) override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    BOOL ContainsAggregate() const override;
    BOOL IsSingleOperand() const override;
    BOOL RebindToColumns(CObList* pColumns, AtQuery* pQuery) override;
    BOOL CanRebindTo(CObList* pColumns, CStringList* pMissingNames) override;
    BOOL UsesDatabaseColumn() const override { return FALSE; }
    BOOL ContainsExtendedAggregate() const override;
    BOOL CanBePushedDown() const override;
    BOOL MatchesNullFlag(int nFlag) const override;
    BOOL RefersToColumn(const AtQCol* pColumn) const override;
    void RefreshResolution() override;
    void ForgetResolvedValue() override {}
    void PinResolvedValue(BOOL bKeep) override { (void)bKeep; }
    BOOL RefersToDescribedColumn() const override;
    BOOL IsOrUses(const AtValue* pValue) const override;
    BOOL Validate(CObList* pErrors, BOOL bQuiet) override { return ShouldValidate(pErrors, bQuiet); }
    int TranslateValue(int nValue) const override;
    CExpr* BuildRequestExpr() override;

    AtValueKind GetValueKind() const override { return AtValueKind::QueryColumnRef; }
    AtExpr* GetReferencedExpression() const override;
    AtQCol* GetQueryColumn() const override { return m_pColumn; }
    DWORD GetQueryColumnFlagWord() const override;

private:
    AtQCol* m_pColumn = nullptr;  // not owned
};

class AtQCatRef : public AtValue {
    DECLARE_SERIAL(AtQCatRef)
public:
    AtQCatRef() = default;
    // Stands for the report document's copy of the catalog value.
    explicit AtQCatRef(AtValue* pCatalogValue);
    AtQCatRef(const AtQCatRef&) = delete;
    ~AtQCatRef() override;

    // The override value when there is one; otherwise the resolved value,
    // resolving it first when none has been found yet. Null when the
    // catalog value is gone.
    AtValue* GetValue();
    AtValue* GetValue() const { return const_cast<AtQCatRef*>(this)->GetValue(); }
    // The path of the catalog value as it was last seen.
    const CString& GetStoredPath() const { return m_nameText; }
    AtValue* GetOverrideValue() const { return m_pOverride; }
    AtValue* GetResolvedValue() const { return m_pResolved; }

    void Serialize(MFCArchive& ar) override;

    // ---- node protocol ----
    using AtValue::GetPath;
    void GetPath(CString& text) const override;
    AtNode* FindValueByID(const CatListID& id) override;
    void MakeIDUnique(IAtNodeIDSource* pSource) override;
    void ResetID() override {}
    const CString& GetName() const override;
    const char* GetNameText() const override { return GetName(); }
    void CollectReferencing(CObList* pObjects, CObList* pResults) override;
    void Accept(NodeVisitor* pVisitor) override;

    // ---- value protocol ----
    void CollectTables(CObList& list) override;
    void CollectColumns(CObList& list) override;
    void CollectCatalogReferences(CObList& list) override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    BOOL ContainsAggregate() const override;
    BOOL ContainsPercentage() const override;
    BOOL IsSingleOperand() const override;
    BOOL RebindToColumns(CObList* pColumns, AtQuery* pQuery) override;
    BOOL CanRebindTo(CObList* pColumns, CStringList* pMissingNames) override;
    BOOL UsesDatabaseColumn() const override;
    BOOL ContainsExtendedAggregate() const override;
    BOOL CanBePushedDown() const override;
    BOOL MatchesNullFlag(int nFlag) const override;
    BOOL RefersToColumn(const AtQCol* pColumn) const override;
    void RefreshResolution() override;
    void ForgetResolvedValue() override { DropResolvedValue(); }
    void PinResolvedValue(BOOL bKeep) override;
    BOOL RefersToDescribedColumn() const override { return FALSE; }
    BOOL IsOrUses(const AtValue* pValue) const override;
    BOOL Validate(CObList* pErrors, BOOL bQuiet) override;
    int TranslateValue(int nValue) const override;
    CExpr* BuildRequestExpr() override;

    AtValueKind GetValueKind() const override { return AtValueKind::CatalogRef; }
    AtValue* GetCatalogValue() const override { return GetValue(); }
    AtExpr* GetReferencedExpression() const override;

    // ---- own operations ----
    // The target's data type; 0 without a target.
    int GetValueDataType() const;
    // Looks the value up again in the open catalog: by identifier (through
    // the catalog's ids map when the item was re-keyed), then by path. Null
    // when neither finds it.
    AtValue* Resolve();
    void SetResolvedValue(AtValue* pValue);
    // The pasted copy of a catalog value this reference carried is replaced
    // by the catalog's own object: no override any more.
    void DropOverrideValue();

private:
    void DropResolvedValue();
    // Holds a copy of the catalog value that came with a copy of this
    // reference (catalog value copies, clipboard data).
    void HoldCarriedValue(AtValue* pValue);

    AtValue* m_pResolved = nullptr;  // not owned, unless carried
    // The resolved value is a carried copy, held through its count: the
    // references read from one archive that carry the same copy share it.
    BOOL m_bCarried = FALSE;
    CString m_nameText;
    AtValue* m_pOverride = nullptr;  // owned
};

// The root of a list query's local tables.
class AtQRoot : public AtParent {
    DECLARE_SERIAL(AtQRoot)
public:
    AtQRoot() = default;
    void Serialize(MFCArchive& ar) override;
    // A private item written before the root (in the query's columns) wrote
    // a first copy of the root with its table: the tables read under that
    // copy come to this root (AtPowerQuery::Serialize).
    BOOL TakesChildrenReadUnderAnotherParent() const override { return TRUE; }
    LONG GetNextTableNumber() const { return m_nNextTableNumber; }
    void SetNextTableNumber(LONG n) { m_nNextTableNumber = n; }

private:
    LONG m_nNextTableNumber = 1;
};
