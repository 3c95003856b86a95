/*
 * Implements the tokens of an expression that are neither operators nor functions: typed nulls,
 * value references, placeholders, break clauses and references to metadata objects. A token writes
 * itself as expression, display, definition or help text, compares itself with others, and builds
 * its SQL node when the expression is converted. Serialize stores the base token's fields and then
 * the token's own part, while SerializeValue handles that own part alone. What is read depends on
 * the archive mode and the file's build, so the storing and loading branches must change together.
 * Value references and tokens read from an archive are held by count, whereas nodes and metadata
 * objects passed as raw pointers are borrowed.
 */
#include "AtExprStructuralTokens.h"

#include "ArchiveMode.h"
#include "AtValue.h"
#include "BuildGates.h"
#include "CExprLiteral.h"
#include "CExprStructural.h"
#include "CollArrays.h"
#include "ExprStrings.h"
#include "ExprTokenIds.h"
#include "MFCArchive.h"
#include "ZelTextIds.h"

#include <vector>

// Classes declared with IMPLEMENT_DYNAMIC carry run-time type information only and cannot be
// created from an archive. The schema number is 0 throughout, so differences between file formats
// are told apart by the build checks in the serialize methods.
IMPLEMENT_SERIAL(AtExprNull, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprEOExpr, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprAtValue, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprPlaceHolder, AtExprToken, 0)
IMPLEMENT_SERIAL(AtExprArgumentPlaceHolder, AtExprToken, 0)
IMPLEMENT_DYNAMIC(AtExprBreakClauseToken, AtExprToken)
IMPLEMENT_SERIAL(AtExprBreakFor, AtExprBreakClauseToken, 0)
IMPLEMENT_DYNAMIC(AtExprAggrBreakOptionToken, AtExprToken)
IMPLEMENT_SERIAL(AtExprPrefilter, AtExprToken, 0)
IMPLEMENT_DYNAMIC(AtExprMetaToken, AtExprToken)

namespace {

// In-memory archive modes in which tokens pass raw pointers.
bool IsPointerMode(int mode) {
    return mode == ZEL_ARCHIVE_UNDO || mode == ZEL_ARCHIVE_COPY_SHARED_REFS || mode == ZEL_ARCHIVE_PROMPT_COPY;
}

}  // namespace

// ---------------------------------------------------------------- null

AtExprNull::AtExprNull(int type) : AtExprToken(ExprTokenRowOf(TokId::Null)) {
    m_dataType = type;
    m_resultTypes = MaskOfType(type);
}

CExpr* AtExprNull::BuildRequestNode(CObArray&, WORD) { return new CExprNullLiteral(m_dataType); }

// Both fields travel as 16-bit words, and the cast through SHORT restores the sign: a type of -1
// is stored as 65535 and read back as -1. For files from before these fields nothing is read, and
// the token keeps the type it was constructed with.
void AtExprNull::SerializeValue(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteWord(m_resultTypes);
        ar.WriteWord(static_cast<WORD>(m_dataType));
        return;
    }
    if (IsExprFileOlderThan(ar, ZEL_BUILD_REPORT_PLACEHOLDER_TYPES, ZEL_BUILD_PLACEHOLDER_TYPES)) return;
    m_resultTypes = ar.ReadWord();
    m_dataType = static_cast<SHORT>(ar.ReadWord());
}

// ---------------------------------------------------------------- end

AtExprEOExpr::AtExprEOExpr() : AtExprToken(ExprTokenRowOf(TokId::EOExpr)) {}

// ---------------------------------------------------------------- value reference

AtExprAtValue::AtExprAtValue() : AtExprToken(ExprTokenRowOf(TokId::AtValue)) {}

// The token takes over the caller's reference: the count is not raised here, yet the destructor
// releases it. A caller that goes on using the value needs a reference of its own.
AtExprAtValue::AtExprAtValue(AtValue* value) : AtExprAtValue() {
    m_value = value;
    if (m_value) {
        m_resultTypes = 0;
        AddTypeToMask(m_value->GetDataType(), m_resultTypes);
        m_dataType = m_value->GetDataType();
    }
}

AtExprAtValue::~AtExprAtValue() {
    if (m_value) m_value->Release();
}

size_t AtExprAtValue::GetMemorySize() const {
    return AtExprToken::GetMemorySize() + static_cast<size_t>(m_nameText.GetLength());
}

// The stored name text wins over the value's current name. The result is empty only if there is no
// stored text and the value is missing or has no name.
CString AtExprAtValue::ReferenceName() const {
    if (!m_nameText.IsEmpty()) return m_nameText;
    if (m_value) return m_value->GetName();
    return CString();
}

BOOL AtExprAtValue::GetText(CString& text, const void*) const {
    text.Empty();
    const CString name = ReferenceName();
    if (name.IsEmpty()) return TRUE;
    text = " " + name + " ";
    return TRUE;
}

void AtExprAtValue::GetDisplayText(CString& text) const {
    text.Empty();
    if (m_value) m_value->GetDisplayText(text);
}

void AtExprAtValue::GetDefinitionText(CString& text) const {
    text.Empty();
    if (m_value) m_value->GetDefinitionText(text);
}

void AtExprAtValue::GetHelpText(CString& text) const {
    text.Empty();
    if (!m_value) return;
    const AtValueKind kind = m_value->GetValueKind();
    const UINT message = (kind == AtValueKind::CatalogRef || kind == AtValueKind::CatalogDataItem)
                             ? ExprString::CatalogItemHelp
                             : ExprString::ValueHelp;
    CString format;
    LoadExprString(message, format);
    const CString name = ReferenceName();
    // The array points into the buffer of name, so name has to live until the formatting is done.
    const char* inserts[] = {name};
    AfxFormatStrings(text, format, inserts, 1);
}

// Without a value the null answer makes the converter give up the whole expression, as does a
// failed-conversion node coming from the value itself.
CExpr* AtExprAtValue::BuildRequestNode(CObArray&, WORD) {
    return m_value ? m_value->BuildRequestExpr() : nullptr;
}

// Two references to the same query column or catalog value are equal even when they hold different
// AtValue objects. For the other kinds the objects must be identical. Two tokens without a value
// are equal, and one with a value never equals one without.
BOOL AtExprAtValue::IsEqual(const AtExprToken& other) const {
    if (other.GetId() != GetId()) return FALSE;
    const AtValue* mine = m_value;
    const AtValue* theirs = other.GetReferencedValue();
    if (!mine || !theirs) return mine == theirs;
    switch (mine->GetValueKind()) {
        case AtValueKind::QueryColumnRef:
            return theirs->GetValueKind() == AtValueKind::QueryColumnRef &&
                   mine->GetQueryColumn() == theirs->GetQueryColumn();
        case AtValueKind::CatalogRef:
            return theirs->GetValueKind() == AtValueKind::CatalogRef &&
                   mine->GetCatalogValue() == theirs->GetCatalogValue();
        case AtValueKind::CatalogDataItem:
            return theirs->GetValueKind() == AtValueKind::CatalogDataItem && mine->HasSameColumnAddress(*theirs);
        default: return mine == theirs;
    }
}

void AtExprAtValue::SerializePayload(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(m_value);
        ar.WriteString(m_nameText);
        return;
    }
    // The token holds a counted reference: the value made for it, or one
    // shared with other tokens that name it, never an object that something
    // else owns alone or that contains the token.
    AtValue* value = ReadTypedCountedObject<AtValue>(ar);
    // The old value is released only after the new one was read, so an exception during reading
    // leaves the token with a valid reference.
    if (m_value) m_value->Release();
    m_value = value;
    // Files from before the name text leave it empty, and ReferenceName then falls back to the
    // value's own name.
    m_nameText.Empty();
    if (!IsFileBuildOlderThan(ar, ZEL_BUILD_VALUE_NAME_TEXT)) ar.ReadString(m_nameText);
}

void AtExprAtValue::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    SerializePayload(ar);
}

// The base fields are not part of this form, so the type and its mask are derived again from the
// value just read. A token without a value gets type 0.
void AtExprAtValue::SerializeValue(MFCArchive& ar) {
    SerializePayload(ar);
    if (ar.IsLoading()) {
        m_resultTypes = 0;
        const int type = m_value ? m_value->GetDataType() : 0;
        AddTypeToMask(type, m_resultTypes);
        SetDataType(type);
    }
}

// ---------------------------------------------------------------- editor placeholder

AtExprPlaceHolder::AtExprPlaceHolder() : AtExprToken(ExprTokenRowOf(TokId::PlaceHolder)) {}

AtExprPlaceHolder::AtExprPlaceHolder(const CString& name, const CString& help, const CObList* tokens, WORD number)
    : AtExprPlaceHolder() {
    m_nameText = name;
    m_helpText = help;
    m_number = number;
    // Only the pointers are copied, and the tokens still belong to the caller, who must keep them
    // alive as long as the placeholder uses them. Ownership begins only with tokens read from an
    // archive.
    if (tokens) m_boundTokens.AddTail(const_cast<CObList*>(tokens));
}

AtExprPlaceHolder::~AtExprPlaceHolder() { ReleaseReadTokens(); }

// Borrowed tokens are merely forgotten, while tokens from an archive give up their reference.
// Clearing the flag along with the list makes a second call harmless.
void AtExprPlaceHolder::ReleaseReadTokens() {
    if (m_ownsBoundTokens) {
        for (POSITION pos = m_boundTokens.GetHeadPosition(); pos;) {
            CObject* ob = m_boundTokens.GetNext(pos);
            if (auto* zel = dynamic_cast<ZelObject*>(ob))
                zel->Release();
            else
                delete ob;
        }
    }
    m_boundTokens.RemoveAll();
    m_ownsBoundTokens = false;
}

// The type is passed on to the bound tokens, including borrowed ones, so their other users see the
// change too.
void AtExprPlaceHolder::SetDataType(int type) {
    AtExprToken::SetDataType(type);
    for (POSITION pos = m_boundTokens.GetHeadPosition(); pos;) {
        CObject* ob = m_boundTokens.GetNext(pos);
        if (auto* token = dynamic_cast<AtExprToken*>(ob)) token->SetDataType(type);
    }
}

BOOL AtExprPlaceHolder::GetText(CString& text, const void*) const {
    text = " <" + m_nameText + "> ";
    return TRUE;
}

// The name alone decides. Help text, number and bound tokens may differ between equal
// placeholders.
BOOL AtExprPlaceHolder::IsEqual(const AtExprToken& other) const {
    if (other.GetId() != GetId()) return FALSE;
    const auto* holder = dynamic_cast<const AtExprPlaceHolder*>(&other);
    return holder && holder->m_nameText == m_nameText;
}

void AtExprPlaceHolder::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    if (ar.IsLoading()) {
        // Tokens held so far must go while the flag still describes them; with the flag set first,
        // borrowed tokens would be released. Setting it before the read means that tokens already
        // read are released even if reading fails halfway.
        ReleaseReadTokens();
        m_ownsBoundTokens = true;
    }
    // The bound tokens read are held by count (released with the
    // placeholder), never one that something else owns alone.
    SerializeCountedObList(ar, m_boundTokens, RUNTIME_CLASS(AtExprToken));
    if (ar.IsStoring()) {
        ar.WriteString(m_nameText);
        ar.WriteString(m_helpText);
        ar.Write(&m_number, 2);
    } else {
        ar.ReadString(m_nameText);
        ar.ReadString(m_helpText);
        ar.ReadExact(&m_number, 2);
        // Every bound token is a token (a null record is none).
        for (POSITION pos = m_boundTokens.GetHeadPosition(); pos;) {
            if (m_boundTokens.GetNext(pos) == nullptr)
                AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
    }
}

// ---------------------------------------------------------------- argument placeholder

AtExprArgumentPlaceHolder::AtExprArgumentPlaceHolder()
    : AtExprToken(ExprTokenRowOf(TokId::ArgumentPlaceHolder)) {}

BOOL AtExprArgumentPlaceHolder::GetText(CString& text, const void*) const {
    text.Empty();
    return TRUE;
}

void AtExprArgumentPlaceHolder::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    SerializeValue(ar);
}

void AtExprArgumentPlaceHolder::SerializeValue(MFCArchive& ar) {
    const bool pointerMode = IsPointerMode(GetArchiveMode());
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_argumentNumber));
        // A raw pointer means something only inside the running process, so it is written just in
        // the in-memory modes. In the other modes loading leaves m_boundNode as it is.
        if (pointerMode) ar.WriteRawPointer(m_boundNode);
    } else {
        m_argumentNumber = static_cast<SHORT>(ar.ReadWord());
        if (pointerMode) ar.ReadRawPointer(m_boundNode);
    }
}

// ---------------------------------------------------------------- for, prefilter

CExpr* AtExprArgumentPlaceHolder::BuildRequestNode(CObArray&, WORD) {
    // The bound node is copied because the tree takes over and later deletes what it is given. The
    // original stays available for further conversions. An unbound placeholder answers null, which
    // ends the conversion.
    return m_boundNode != nullptr ? m_boundNode->DeepCopy() : nullptr;
}

AtExprBreakFor::AtExprBreakFor() : AtExprBreakClauseToken(ExprTokenRowOf(TokId::BreakFor)) {}

// The nodes keep their order and also remain in the caller's array. The caller settles ownership
// afterwards through HandOver, which keeps the nodes that have gained a parent.
CExpr* AtExprBreakFor::BuildBreakList(CObArray& nodes) {
    auto* list = new CExprColList;
    list->SetOperandCount(static_cast<int>(nodes.GetSize()));
    for (INT_PTR i = 0; i < nodes.GetSize(); ++i) list->SetOperand(static_cast<int>(i), static_cast<CExpr*>(nodes.GetAt(i)));
    return list;
}

AtExprPrefilter::AtExprPrefilter() : AtExprToken(ExprTokenRowOf(TokId::Prefilter)) {}

// ---------------------------------------------------------------- metadata reference

IExprMetaObject* AtExprMetaToken::ResolveMetaObject() const {
    // The object is looked up on first use and then remembered. A lookup that finds nothing is not
    // remembered, so the next call tries again.
    if (!m_meta) m_meta = GetExprEnvironment().FindMetaObject(m_metaId);
    return m_meta;
}

namespace {

// The names from the outermost owner below the root down to the object.
std::vector<CString> MetaPath(const IExprMetaObject* object) {
    // The walk goes upwards from the object, so each name is inserted at the front. A column C
    // owned by a table T directly below the root gives T, C, and the root's own name is left out.
    std::vector<CString> names;
    for (const IExprMetaObject* o = object; o && !o->IsMetaRoot(); o = o->GetMetaParent())
        names.insert(names.begin(), o->GetMetaName());
    return names;
}

CString QuoteText(const CString& text) {
    CString quoted = text;
    // A quote inside the name is doubled so that it does not end the quoted text early: a"b
    // becomes "a""b".
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}

}  // namespace

BOOL AtExprMetaToken::GetText(CString& text, const void*) const {
    text.Empty();
    if (IExprMetaObject* meta = GetMetaObject()) text = " " + meta->GetMetaName() + " ";
    return TRUE;
}

void AtExprMetaToken::GetDisplayText(CString& text) const {
    text.Empty();
    IExprMetaObject* meta = GetMetaObject();
    if (!meta) return;
    CString path;
    bool first = true;
    for (CString name : MetaPath(meta)) {
        // Backslashes must be escaped before dots. The name a.b becomes a\.b, whereas in the
        // reverse order the backslash just added would be doubled as well. The escape keeps a dot
        // within a name distinct from the dots that separate the path's parts.
        name.Replace("\\", "\\\\");
        name.Replace(".", "\\.");
        if (!first) path += ".";
        path += name;
        first = false;
    }
    text = "[" + path + "]";
}

// Here each part of the path is quoted, so dots within names need no escape. The markers around
// the path come from the string resources.
void AtExprMetaToken::GetDefinitionText(CString& text) const {
    text.Empty();
    IExprMetaObject* meta = GetMetaObject();
    if (!meta) return;
    CString open, close;
    LoadExprString(IDS_EXPR_COLUMN_MARKER, open);
    LoadExprString(IDS_EXPR_CLOSING_MARKER, close);
    text = open;
    bool first = true;
    for (const CString& name : MetaPath(meta)) {
        if (!first) text += ".";
        text += QuoteText(name);
        first = false;
    }
    text += close;
}

void AtExprMetaToken::GetHelpText(CString& text) const {
    text.Empty();
    IExprMetaObject* meta = GetMetaObject();
    if (!meta) return;
    CString format;
    LoadExprString(ExprString::CatalogItemHelp, format);
    const CString name = meta->GetMetaName();
    const char* inserts[] = {name};
    AfxFormatStrings(text, format, inserts, 1);
}

void AtExprMetaToken::Serialize(MFCArchive& ar) {
    AtExprToken::Serialize(ar);
    // The qualified call bypasses a derived class's override, so exactly the metadata part is read
    // or written here and a derived class can add its own fields afterwards.
    AtExprMetaToken::SerializeValue(ar);
}

void AtExprMetaToken::SerializeValue(MFCArchive& ar) {
    const int mode = GetArchiveMode();
    // Undo is not among the pointer modes here, unlike in IsPointerMode: an undo archive carries
    // only the id, and the object is looked up again after loading.
    const bool pointerMode = mode == ZEL_ARCHIVE_COPY_SHARED_REFS || mode == ZEL_ARCHIVE_PROMPT_COPY;
    if (ar.IsStoring()) {
        ar.WriteDWord(m_metaId.high);
        ar.WriteDWord(m_metaId.low);
        if (pointerMode) ar.WriteRawPointer(m_meta);
        return;
    }
    if (pointerMode) {
        m_metaId.high = ar.ReadDWord();
        m_metaId.low = ar.ReadDWord();
        m_meta = static_cast<IExprMetaObject*>(ar.ReadRawPointer());
    } else if (IsFileBuildOlderThan(ar, ZEL_BUILD_CONTENTS_STORAGE)) {
        // Older files hold a reference to the object itself, and the id is taken from the object
        // found. If none is found, the id keeps its previous value.
        m_meta = GetExprEnvironment().ReadMetaObjectReference(ar);
        if (m_meta) m_metaId = m_meta->GetMetaId();
    } else {
        m_metaId.high = ar.ReadDWord();
        m_metaId.low = ar.ReadDWord();
        // Any object remembered for the previous id is dropped, so that ResolveMetaObject looks up
        // the new one on first use.
        m_meta = nullptr;
    }
}
