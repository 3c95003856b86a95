// Prompt values: answered conditions on a named item, from a drill-through
// filter's text or from the clicked row of a source report. A value says
// that the item equals a value (pair), lies between two values (range), is
// null or blank (NB) or is NULL. It finds its column in a target query by
// catalog id or by name and becomes a condition whose values stand as prompt
// markers until the final filter is resolved (CExprPromptMarker.h).
//
// Values are outside input: resolved, they become literal nodes that check
// them against the grammar of their column's type.
#pragma once

#include "CString.h"
#include "CatListID.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtQCol;
class CExpr;
class CObList;
class MFCArchive;

namespace PromptValueKind {
constexpr int Pair = 0;
constexpr int Range = 1;
constexpr int NullOrBlank = 2;
constexpr int Null = 3;
}  // namespace PromptValueKind

class PromptValueExpr : public ZelObject {
    DECLARE_DYNAMIC(PromptValueExpr)
public:
    PromptValueExpr() = default;
    PromptValueExpr(int kind, const char* itemName, AtQCol* column);

    // The value's text ("Qty = ( 1, 9 )", "Region is NB").
    virtual void GetText(CString& text) const = 0;
    // A new condition on the value's column among columns (the caller owns
    // it), or null when no column matches; the marker that stands first for
    // the value is appended to markers (which does not own it).
    virtual CExpr* BuildCondition(CObList& markers, const CObList& columns) = 0;
    // Same kind and same texts (case-sensitive).
    virtual BOOL IsSameValue(const PromptValueExpr& other) const;

    // Matches by catalog id when both ids are set and equal, else by name
    // (blanks around both ignored, letter case too).
    BOOL MatchesColumn(const AtQCol* column) const;
    // The value's column (found once among columns, never a column of a
    // typed-in SQL query, and kept): a new SQL node of it and its data type;
    // null and 0 when none matches.
    AtQCol* FindColumn(const CObList& columns, CExpr*& columnExpr, int& dataType);
    // Wraps the column node in the database's trim function where the
    // database pads text and the node can be evaluated there; mode 0 left
    // alone, 1 trimmed, 2 trimmed and null or blank is only a null test.
    void ApplyTrim(CExpr*& columnExpr, CString& databaseCode, int& mode) const;

    const CString& GetItemName() const { return m_itemName; }
    AtQCol* GetColumn() const { return m_column; }
    int GetKind() const { return m_kind; }
    BOOL IsUsed() const { return m_used != 0; }
    void SetUsed(BOOL used) { m_used = used ? 1 : 0; }
    const CatListID& GetCatalogId() const { return m_catalogId; }
    // Copies the id; nothing for null.
    void SetCatalogId(const CatListID* id);

    using ZelObject::Serialize;
    // Item name, the column as an object record, kind and used mark (16
    // bits each), the catalog id.
    void Serialize(MFCArchive& ar) override;

private:
    CString m_itemName;
    AtQCol* m_column = nullptr;  // not owned
    int m_kind = PromptValueKind::Pair;
    int m_used = 0;
    CatListID m_catalogId;
};

class PromptValuePair : public PromptValueExpr {
    DECLARE_SERIAL(PromptValuePair)
public:
    PromptValuePair() = default;
    PromptValuePair(const char* itemName, const char* value, BOOL trim, AtQCol* column);
    void GetText(CString& text) const override;
    // column = marker (trimmed first when asked).
    CExpr* BuildCondition(CObList& markers, const CObList& columns) override;
    BOOL IsSameValue(const PromptValueExpr& other) const override;
    const CString& GetValue() const { return m_value; }
    BOOL IsTrimmed() const { return m_trim != 0; }
    void Serialize(MFCArchive& ar) override;

private:
    CString m_value;
    int m_trim = 0;
};

class PromptValueRange : public PromptValueExpr {
    DECLARE_SERIAL(PromptValueRange)
public:
    PromptValueRange() = default;
    PromptValueRange(const char* itemName, const char* start, const char* end, AtQCol* column);
    void GetText(CString& text) const override;
    // start marker <= column and column <= end marker.
    CExpr* BuildCondition(CObList& markers, const CObList& columns) override;
    BOOL IsSameValue(const PromptValueExpr& other) const override;
    const CString& GetStart() const { return m_start; }
    const CString& GetEnd() const { return m_end; }
    void Serialize(MFCArchive& ar) override;

private:
    CString m_start;
    CString m_end;
};

class PromptValueNB : public PromptValueExpr {
    DECLARE_SERIAL(PromptValueNB)
public:
    PromptValueNB() : PromptValueExpr(PromptValueKind::NullOrBlank, "", nullptr) {}
    PromptValueNB(const char* itemName, AtQCol* column) : PromptValueExpr(PromptValueKind::NullOrBlank, itemName, column) {}
    void GetText(CString& text) const override;
    // column IS NULL, or blank; none on a summary column.
    CExpr* BuildCondition(CObList& markers, const CObList& columns) override;
};

class PromptValueNULL : public PromptValueExpr {
    DECLARE_SERIAL(PromptValueNULL)
public:
    PromptValueNULL() : PromptValueExpr(PromptValueKind::Null, "", nullptr) {}
    PromptValueNULL(const char* itemName, AtQCol* column) : PromptValueExpr(PromptValueKind::Null, itemName, column) {}
    void GetText(CString& text) const override;
    // column IS NULL; none on a summary column.
    CExpr* BuildCondition(CObList& markers, const CObList& columns) override;
};
