/*
 * Stands in an expression tree for a column: it holds a counted handle to the column and passes
 * most questions on to the column's expression. Without a column or expression the answers are
 * neutral: 0, FALSE, null or an empty text. Changes of the held handle go through HoldColumn,
 * which keeps the count right. What Serialize writes depends on the archive mode, and data read in
 * transfer mode is kept apart from the handle.
 */
#include "AtColumnRef.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "ExprColumnHandle.h"
#include "MFCArchive.h"

IMPLEMENT_SERIAL(AtColumnRef, AtValue, 0)

AtColumnRef::AtColumnRef() = default;

AtColumnRef::AtColumnRef(IExprColumnHandle* column, AtNode* parent, const char* name, DWORD flags)
    : AtValue(parent, name, flags) {
    HoldColumn(column);
    // The type is taken once, here; HoldColumn does not update it when the column changes later.
    if (column) SetDataType(column->GetColumnDataType());
}

AtColumnRef::~AtColumnRef() {
    HoldColumn(nullptr);
    if (m_storedExpression) m_storedExpression->Release();
}

// The new handle is referenced before the old one is released, so it survives even if the old one
// was all that kept it alive. Passing null just lets go, as the destructor does.
void AtColumnRef::HoldColumn(IExprColumnHandle* column) {
    if (column == m_column) return;
    if (column) column->AddHandleReference();
    IExprColumnHandle* previous = m_column;
    m_column = column;
    if (previous) previous->ReleaseHandleReference();
}

LONG AtColumnRef::GetColumnId() const { return m_column ? m_column->GetColumnId() : 0; }

BOOL AtColumnRef::GetDataColumnFlag() const { return m_column ? m_column->GetDataColumnFlag() : FALSE; }

AtExpr* AtColumnRef::GetReferencedExpression() const { return m_column ? m_column->GetColumnExpression() : nullptr; }

AtNode* AtColumnRef::FindValueByID(const CatListID&) { return nullptr; }

void AtColumnRef::Serialize(MFCArchive& ar) {
    AtValue::Serialize(ar);
    const int mode = GetArchiveMode();
    if (mode == ZEL_ARCHIVE_COPY_SHARED_REFS || mode == ZEL_ARCHIVE_PROMPT_COPY) {
        // Only the address is written and no reference is added, so the column must stay alive in
        // this process until the copy is read; the reader then takes its own reference.
        if (ar.IsStoring())
            ar.WriteRawPointer(m_column);
        else
            HoldColumn(static_cast<IExprColumnHandle*>(ar.ReadRawPointer()));
        return;
    }
    if (mode != ZEL_ARCHIVE_TRANSFER) return;
    if (ar.IsStoring()) {
        // Name, expression and type must be read back in this order. Without a column, the name
        // from an earlier read is written.
        ar.WriteString(m_column ? m_column->GetColumnName() : m_nameText);
        ar.WriteObject(m_storedExpression ? m_storedExpression : GetReferencedExpression());
        ar.WriteWord(static_cast<WORD>(GetDataType()));
        return;
    }
    ar.ReadString(m_nameText);
    AtExpr* expression = ReadTypedOwnedObject<AtExpr>(ar);
    if (m_storedExpression) m_storedExpression->Release();
    // The object read is already owned, so it is stored without adding a reference. The column
    // handle is untouched, so forwarded calls do not use this expression.
    m_storedExpression = expression;
    m_storedDataType = ar.ReadWord();
}

// ---------------------------------------------------------------- forwarded to the column's expression

void AtColumnRef::CollectTables(CObList& list) {
    if (AtExpr* expression = GetReferencedExpression()) expression->CollectTables(list);
}

void AtColumnRef::CollectColumns(CObList& list) {
    if (AtExpr* expression = GetReferencedExpression()) expression->CollectColumns(list);
}

void AtColumnRef::GetDisplayText(CString& text) const {
    text.Empty();
    if (AtExpr* expression = GetReferencedExpression()) expression->GetDisplayText(text);
}

void AtColumnRef::GetDefinitionText(CString& text) const {
    text.Empty();
    if (AtExpr* expression = GetReferencedExpression()) expression->GetDefinitionText(text);
}

BOOL AtColumnRef::ContainsAggregate() const {
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->ContainsAggregate();
}

BOOL AtColumnRef::IsSingleOperand() const {
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->IsSingleOperand();
}

BOOL AtColumnRef::ContainsExtendedAggregate() const {
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->ContainsExtendedAggregate();
}

BOOL AtColumnRef::CanBePushedDown() const {
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->CanBePushedDown();
}

BOOL AtColumnRef::MatchesNullFlag(int flag) const {
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->MatchesNullFlag(flag);
}

BOOL AtColumnRef::IsOrUses(const AtValue* value) const {
    if (value == this) return TRUE;
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->IsOrUses(value);
}

// A reference without an expression fails, and adds nothing to the errors.
BOOL AtColumnRef::Validate(CObList* errors, BOOL quiet) {
    AtExpr* expression = GetReferencedExpression();
    return expression && expression->Validate(errors, quiet);
}

void AtColumnRef::RefreshResolution() {
    if (AtExpr* expression = GetReferencedExpression()) expression->RefreshResolution();
}

void AtColumnRef::ForgetResolvedValue() {
    if (AtExpr* expression = GetReferencedExpression()) expression->ForgetResolvedValue();
}

BOOL AtColumnRef::RefersToDescribedColumn() const { return m_column && m_column->IsPlaceHolderColumn(); }

bool operator==(const AtColumnRef& a, const AtColumnRef& b) {
    // Both columns must exist: a missing one has id 0, so two unbound references would otherwise
    // compare equal.
    return a.GetColumn() && b.GetColumn() && a.GetColumnId() == b.GetColumnId();
}
