/*
 * Lets prompts stand in expressions as tokens, giving their texts and, on request, the SQL node of
 * their value. A plain token holds its prompt directly. A catalog reference stores an item's id
 * and path, and its Bind looks the prompt up when it is first needed, keeping it in m_holder. The
 * shared text helpers read m_holder without binding, so the reference calls Bind before using
 * them. ReleasePrompt empties the holder again, after which the next use repeats the lookup.
 */
#include "AtExprPromptToken.h"

#include "AtDataSetPrompt.h"
#include "AtExpr.h"
#include "AtNode.h"
#include "AtParameterPrompt.h"
#include "AtPickListPrompt.h"
#include "BuildGates.h"
#include "ExprStrings.h"
#include "ExprTokenIds.h"
#include "ExprTokenTable.h"
#include "ArchiveMode.h"
#include "MFCArchive.h"
#include "ParameterMarkers.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "BuildNumbers.h"
#include "PromptCatalog.h"
#include "PromptServices.h"
#include "PromptStrings.h"

IMPLEMENT_SERIAL(AtExprPromptToken, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprTokenCatalogPromptRef, AtExprPromptToken, 0)

namespace {

CString Quoted(const CString& text) { return "\"" + text + "\""; }

CString DataSetName() {
    CString name;
    LoadExprString(kExprDataSetWord, name);
    return name;
}

// Reads a holder object into target: target holds the prompt the record
// names; a holder that the record made goes again (the token keeps a holder
// of its own), and the archive forgets it.
void ReadHolderInto(MFCArchive& ar, AtPromptHolder& target) {
    BOOL created = FALSE;
    auto* read = static_cast<AtPromptHolder*>(ar.ReadSharedObject(RUNTIME_CLASS(AtPromptHolder), created));
    target.Set(read != nullptr ? read->Get() : nullptr);
    // Only a holder made by this very read is deleted; one the archive already knew has another
    // owner. The archive must forget the object first, or a later back reference in the stream
    // would lead to freed memory.
    if (read != nullptr && created) {
        ar.ForgetObject(read);
        delete read;
    }
}

}  // namespace

// ---------------------------------------------------------------- prompt token

AtExprPromptToken::AtExprPromptToken() : AtExprToken(ExprTokenRowOf(TokId::Prompt)) {}

AtExprPromptToken::AtExprPromptToken(AtPrompt* prompt) : AtExprPromptToken() { m_holder.Set(prompt); }

AtExprPromptToken::AtExprPromptToken(const AtPromptHolder& holder) : AtExprPromptToken() {
    m_holder.Set(holder.Get());
}

AtExprPromptToken::AtExprPromptToken(const AtExprPromptToken* other) : AtExprPromptToken() {
    if (other != nullptr) m_holder.Set(other->GetHeldPrompt());
}

// Bind comes first, so a prompt that is looked up late is in the holder before it is read. The
// result can still be null.
AtPrompt* AtExprPromptToken::GetHeldPrompt() const {
    Bind();
    return m_holder.Get();
}

int AtExprPromptToken::GetDataType() const {
    const AtPrompt* prompt = GetHeldPrompt();
    return prompt != nullptr ? prompt->GetDataType() : 0;
}

BOOL AtExprPromptToken::IsDataSetPrompt() const {
    const AtPrompt* prompt = GetHeldPrompt();
    return prompt != nullptr && prompt->IsDataSetPrompt();
}

BOOL AtExprPromptToken::IsPickListPrompt() const {
    const AtPrompt* prompt = GetHeldPrompt();
    return prompt != nullptr && prompt->IsPickList();
}

// Gives the value when there is a context and the prompt has one, otherwise the name. A number
// prompt Year holding 5 reads " 5 " in the first case and " ?Year? " in the second; a parameter
// prompt's name stands without question marks.
BOOL AtExprPromptToken::PromptText(CString& text, const void* context) const {
    const AtPrompt* prompt = m_holder.Get();
    if (prompt == nullptr) return AtExprToken::GetText(text, context);
    if (context != nullptr && prompt->HasValue()) {
        const AtPickListPrompt* pick = prompt->AsPickList();
        // Tested before the number case, so the values of a multi-select number prompt are quoted
        // as well. A and B give " "A" , "B"  ", with two blanks at the end.
        if (prompt->IsMultiSelect() && pick != nullptr) {
            const CStringArray& values = pick->GetSelectedValues();
            text = " ";
            for (INT_PTR i = 0; i < values.GetSize(); ++i) {
                if (i > 0) text += " , ";
                text += Quoted(values[i]);
            }
            text += "  ";
        } else if (prompt->GetDataType() == PromptType::Number) {
            text = " " + prompt->GetValueText() + " ";
        } else if (prompt->IsDataSetPrompt()) {
            text = " " + DataSetName() + " ";
        } else {
            text = " " + Quoted(prompt->GetValueText()) + " ";
        }
        return TRUE;
    }
    if (prompt->IsParameterPrompt()) {
        text = " " + prompt->GetName() + " ";
    } else if (prompt->IsDataSetPrompt()) {
        text = " " + DataSetName() + " ";
    } else {
        text = " ?" + prompt->GetName() + "? ";
    }
    return TRUE;
}

// Unlike PromptText, this ignores the value and puts a parameter prompt's name between question
// marks too. A data set shows its definition, since its name is merely a generated one.
void AtExprPromptToken::PromptDisplayText(CString& text) const {
    const AtPrompt* prompt = m_holder.Get();
    if (prompt == nullptr) {
        text.Empty();
    } else if (prompt->IsDataSetPrompt()) {
        text = "[" + prompt->GetDefinitionTextV1() + "]";
    } else {
        text = "?" + prompt->GetName() + "?";
    }
}

// The same choice as in PromptDisplayText, but a data set is written in the newer definition form,
// between markers loaded from the string table.
void AtExprPromptToken::PromptDefinitionText(CString& text) const {
    const AtPrompt* prompt = m_holder.Get();
    if (prompt == nullptr) {
        text.Empty();
    } else if (prompt->IsDataSetPrompt()) {
        text = LoadPromptString(IDS_EXPR_PROMPT_MARKER) + prompt->GetDefinitionText() +
               LoadPromptString(IDS_EXPR_CLOSING_MARKER);
    } else {
        text = "?" + prompt->GetName() + "?";
    }
}

BOOL AtExprPromptToken::GetText(CString& text, const void* context) const { return PromptText(text, context); }
void AtExprPromptToken::GetDisplayText(CString& text) const { PromptDisplayText(text); }
void AtExprPromptToken::GetDefinitionText(CString& text) const { PromptDefinitionText(text); }

void AtExprPromptToken::GetPromptReferenceText(CString& text, BOOL definition) const {
    const AtPrompt* prompt = GetHeldPrompt();
    if (prompt == nullptr) {
        text.Empty();
        return;
    }
    text = definition ? prompt->GetDefinitionText() : prompt->GetDefinitionTextV1();
}

CExpr* AtExprPromptToken::BuildRequestNode(CObArray&, WORD) {
    AtPrompt* prompt = GetHeldPrompt();
    if (prompt == nullptr) return nullptr;
    // The setting lies on the prompt, not on the token, so it is written before each build;
    // another token holding the same prompt may have left it different.
    prompt->SetTimeStampDate(!m_dateLiteral);
    if (prompt->IsDataSetPrompt()) {
        // Recorded before CreateValueExpr, because the prompt dialog later restores this number to
        // evaluate the data set from the same starting point.
        static_cast<AtDataSetPrompt*>(prompt)->SetMarkerNumber(GetParameterMarkerCounter());
    }
    return prompt->CreateValueExpr();
}

// Compares name, message and type, not the current value. A token without a prompt equals nothing,
// not even itself.
BOOL AtExprPromptToken::IsEqual(const AtExprToken& other) const {
    if (other.GetId() != GetId()) return FALSE;
    const auto* token = dynamic_cast<const AtExprPromptToken*>(&other);
    const AtPrompt* mine = GetHeldPrompt();
    const AtPrompt* theirs = token != nullptr ? token->GetHeldPrompt() : nullptr;
    if (mine == nullptr || theirs == nullptr) return FALSE;
    return mine->GetName() == theirs->GetName() && mine->GetMessage() == theirs->GetMessage() &&
           mine->GetDataType() == theirs->GetDataType();
}

void AtExprPromptToken::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(&m_holder);
    } else {
        // Files of every build hold one holder object here.
        ReadHolderInto(ar, m_holder);
    }
}

void AtExprPromptToken::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    SerializeValue(ar);
}

IExprPromptHolder* AtExprPromptToken::GetPromptHolder() const {
    Bind();
    return &m_holder;
}

// Takes only the prompt out of the given holder, which stays the caller's. A null holder, or a
// prompt that is not an AtPrompt, leaves the token without one.
void AtExprPromptToken::SetPromptHolder(IExprPromptHolder* holder) {
    AtPromptHolder given(holder != nullptr ? dynamic_cast<AtPrompt*>(holder->GetPrompt()) : nullptr);
    SetHolder(given);
}

AtPromptHolder& AtExprPromptToken::GetHolder() {
    Bind();
    return m_holder;
}

void AtExprPromptToken::SetHolder(const AtPromptHolder& holder) { m_holder.Set(holder.Get()); }

// ---------------------------------------------------------------- catalog prompt reference

AtExprTokenCatalogPromptRef::AtExprTokenCatalogPromptRef() {
    // The base constructor has set the token up as an ordinary prompt. The id of its own keeps
    // AtExprPromptToken::IsEqual from matching a plain token with a reference to the same prompt.
    m_id = TokId::CatalogPromptRef;
    m_helpStringId = IDS_HELP_CATALOG_PROMPT_REF;
}

// Only the id is known here; FindItem fills in the path once it finds the item.
AtExprTokenCatalogPromptRef::AtExprTokenCatalogPromptRef(const AtNode* item) : AtExprTokenCatalogPromptRef() {
    if (item != nullptr) m_catalogId = item->GetID();
}

AtExprTokenCatalogPromptRef::AtExprTokenCatalogPromptRef(const AtExprPromptToken& token)
    : AtExprTokenCatalogPromptRef() {
    m_holder.Set(token.GetHeldPrompt());
    TakeItemOfPrompt();
}

AtExprTokenCatalogPromptRef::AtExprTokenCatalogPromptRef(const AtPromptHolder& holder)
    : AtExprTokenCatalogPromptRef() {
    m_holder.Set(holder.Get());
    TakeItemOfPrompt();
}

// Works out the id and path from the prompt already in the holder. When the prompt resolves to no
// item, the null id is also written back to the prompt, so the two agree.
void AtExprTokenCatalogPromptRef::TakeItemOfPrompt() {
    AtPrompt* prompt = m_holder.Get();
    if (prompt == nullptr) return;
    AtExpr* item = nullptr;
    prompt->ResolveCatalogReference(item);
    m_catalogId = item != nullptr ? item->GetID() : CatListID();
    if (item != nullptr) m_catalogPath = CatalogPathOf(item);
    prompt->SetCatalogId(m_catalogId);
}

// Id and path repair each other. A renamed item is found by its id and its new path is kept; an
// item re-created at the old path is found by that path and its new id taken over. This happens in
// a const method, so even asking for a text can change both fields.
AtExpr* AtExprTokenCatalogPromptRef::FindItem() const {
    AtNode* folders = GetPromptCatalogFolders();
    if (folders == nullptr) return nullptr;
    if (!m_catalogId.IsNull()) {
        auto* expr = DYNAMIC_DOWNCAST(AtExpr, folders->FindByID(m_catalogId));
        if (expr != nullptr && expr->IsSingleBackslashPrompt()) {
            m_catalogPath = CatalogPathOf(expr);
            return expr;
        }
        // The id still leads to an expression, but not to one that can serve as a prompt. The path
        // is not tried then; it is only for an id that finds no expression.
        if (expr != nullptr) return nullptr;
    }
    AtExpr* byPath = FindCatalogExpression(m_catalogPath);
    if (byPath != nullptr && byPath->IsSingleBackslashPrompt()) {
        m_catalogId = byPath->GetID();
        return byPath;
    }
    return nullptr;
}

// Does nothing once a prompt is held. While a catalog is in use only the catalog is asked, even if
// the item is gone; the local name counts only when there is none. A failed lookup leaves the
// holder empty, so the next call tries again.
void AtExprTokenCatalogPromptRef::Bind() const {
    if (m_holder.Get() != nullptr) return;
    auto* self = const_cast<AtExprTokenCatalogPromptRef*>(this);
    if (GetPromptCatalogFolders() != nullptr) {
        AtExpr* item = FindItem();
        if (item == nullptr) return;
        // Taking the first token relies on FindItem returning only items that pass
        // IsSingleBackslashPrompt.
        IExprPromptHolder* holder = item->GetTokenList()[0]->GetPromptHolder();
        auto* prompt = holder != nullptr ? dynamic_cast<AtPrompt*>(holder->GetPrompt()) : nullptr;
        // Goes through SetHolder instead of filling m_holder directly, so that the prompt also
        // receives the catalog id.
        self->SetHolder(AtPromptHolder(prompt));
        return;
    }
    if (!m_localName.IsEmpty()) self->SetHolder(AtPromptHolder(GetPromptServices().FindActiveReportPrompt(m_localName)));
}

int AtExprTokenCatalogPromptRef::GetDataType() const { return AtExprPromptToken::GetDataType(); }

// A reference that finds no prompt still gives a text, with the stored path in place of the name,
// so the user can see which item is missing.
BOOL AtExprTokenCatalogPromptRef::GetText(CString& text, const void* context) const {
    Bind();
    if (m_holder.Get() != nullptr) return PromptText(text, context);
    text = " " + LoadPromptString(IDS_PROMPT_LOST_CATALOG_PROMPT) + " ?" + m_catalogPath + "? ";
    return TRUE;
}

void AtExprTokenCatalogPromptRef::GetDisplayText(CString& text) const {
    Bind();
    if (m_holder.Get() == nullptr) {
        text = "[" + LoadPromptString(IDS_PROMPT_LOST_CATALOG_PROMPT) + " " + m_catalogPath + "]";
        return;
    }
    // A prompt can be held while its item cannot be found, for instance when it was bound by its
    // local name without a catalog. It then shows its own text; otherwise an item at path City
    // reads "[\City]".
    if (const AtExpr* item = FindItem()) {
        text = "[\\" + CatalogPathOf(item) + "]";
    } else {
        PromptDisplayText(text);
    }
}

// Has the same three cases as GetDisplayText, but writes the item's qualified name instead of its
// path and sets it between markers.
void AtExprTokenCatalogPromptRef::GetDefinitionText(CString& text) const {
    Bind();
    if (m_holder.Get() == nullptr) {
        text = LoadPromptString(IDS_PROMPT_LOST_CATALOG_ITEM_MARKER) + LoadPromptString(IDS_PROMPT_LOST_CATALOG_PROMPT) +
               " " + m_catalogPath + LoadPromptString(IDS_EXPR_CLOSING_MARKER);
        return;
    }
    if (const AtExpr* item = FindItem()) {
        text = LoadPromptString(IDS_PROMPT_CATALOG_ITEM_MARKER) + CatalogQualifiedNameOf(item) +
               LoadPromptString(IDS_EXPR_CLOSING_MARKER);
    } else {
        PromptDefinitionText(text);
    }
}

CExpr* AtExprTokenCatalogPromptRef::BuildRequestNode(CObArray& operands, WORD flags) {
    Bind();
    if (m_holder.Get() == nullptr) return nullptr;
    return AtExprPromptToken::BuildRequestNode(operands, flags);
}

// The catalog id alone decides, so neither side needs to be bound and differing paths do not
// matter.
BOOL AtExprTokenCatalogPromptRef::IsEqual(const AtExprToken& other) const {
    const auto* ref = dynamic_cast<const AtExprTokenCatalogPromptRef*>(&other);
    return ref != nullptr && other.GetId() == GetId() && m_catalogId == ref->m_catalogId;
}

void AtExprTokenCatalogPromptRef::SerializeValue(MFCArchive& ar) {
    const int mode = GetArchiveMode();
    // A range test, so it depends on the numeric order of the archive modes. In these modes the
    // prompt travels with the record and need not be looked up again; writing and reading must run
    // in the same mode to agree on the layout.
    const BOOL withHolder = mode >= ZEL_ARCHIVE_UNDO && mode <= ZEL_ARCHIVE_DEEP_COPY;
    if (ar.IsStoring()) {
        m_catalogId.Write(ar);
        ar.WriteString(m_catalogPath);
        ar.WriteString(m_localName);
        if (withHolder) ar.WriteObject(&m_holder);
        return;
    }
    m_catalogId.Read(ar);
    // Emptied before the build checks, because older records end early and would otherwise leave
    // the previous path and name in place.
    m_catalogPath.Empty();
    m_localName.Empty();
    // The layout grew in steps: the oldest records hold the id alone, the next ones the id and the
    // local name, later ones the id and the path.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_CATALOG_REF_LOCAL_NAME)) return;
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_CATALOG_REF_PATH)) {
        ar.ReadString(m_localName);
        return;
    }
    ar.ReadString(m_catalogPath);
    // After the path, the local name is absent only from builds in the range that starts at
    // WITHOUT_LOCAL_NAME and ends before LOCAL_NAME_AGAIN. Reading it there would swallow the data
    // that follows.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_CATALOG_REF_WITHOUT_LOCAL_NAME) ||
        !IsFileBuildOlderThan(ar, ZEL_BUILD_CATALOG_REF_LOCAL_NAME_AGAIN)) {
        ar.ReadString(m_localName);
    }
    if (withHolder) ReadHolderInto(ar, m_holder);
}

void AtExprTokenCatalogPromptRef::Serialize(MFCArchive& ar) {
    // Calls AtExprToken directly: AtExprPromptToken::Serialize calls SerializeValue itself, so
    // going through it would put the value into the record twice.
    AtExprToken::Serialize(ar);
    SerializeValue(ar);
}

IExprPromptHolder* AtExprTokenCatalogPromptRef::GetPromptHolder() const {
    Bind();
    return &m_holder;
}

AtPromptHolder& AtExprTokenCatalogPromptRef::GetHolder() {
    Bind();
    return m_holder;
}

// Keeps the prompt's catalog id in step with this reference, whichever way the prompt came in.
void AtExprTokenCatalogPromptRef::SetHolder(const AtPromptHolder& holder) {
    m_holder.Set(holder.Get());
    if (AtPrompt* prompt = m_holder.Get()) prompt->SetCatalogId(m_catalogId);
}

void AtExprTokenCatalogPromptRef::RebindPrompt(const AtPromptHolder& holder) { SetHolder(holder); }

// A local name is accepted without a catalog lookup. Otherwise a missing item gives FALSE whether
// or not an error is recorded; quiet only suppresses the entry in the list.
BOOL AtExprTokenCatalogPromptRef::CheckCatalogReference(CObList* errors, BOOL quiet) {
    if (!m_localName.IsEmpty() || FindItem() != nullptr) return TRUE;
    if (!quiet && errors != nullptr) {
        AddErrorIfNew(*errors, new LostCatalogReferenceErr(GetPromptServices().GetCurrentQueryId(), this,
                                                           m_catalogPath));
    }
    return FALSE;
}

void AtExprTokenCatalogPromptRef::ReleasePrompt(BOOL keepName) {
    // Binds first, so that the name can be kept even if the prompt was never used before. If none
    // is found, the earlier local name stays. The holder is emptied last, because the name is read
    // from its prompt.
    if (keepName == 1) {
        Bind();
        if (const AtPrompt* prompt = m_holder.Get()) m_localName = prompt->GetName();
    } else {
        m_localName.Empty();
    }
    m_holder.Reset();
}
