/*
 * Implements the base behaviour that concrete expression tokens inherit: their type masks, texts,
 * archiving and parse marks. A constructor fixes the token's shape, either from single arguments
 * or from a row of the token table, and Serialize later writes or replaces that same state. Parse
 * marks live in a separate record that exists only between ResetAnnotation and FreeAnnotation, so
 * the parser has to call ResetAnnotation before its marks can stick. The prompt queries go through
 * the virtual GetPromptHolder, so a derived class that supplies a holder gets the others working
 * as well.
 */
#include "AtExprToken.h"

#include "CExpr.h"
#include "CollArrays.h"
#include "ExprPrompt.h"
#include "ExprStrings.h"
#include "MFCArchive.h"

IMPLEMENT_DYNAMIC(AtExprToken, ZelObject)

AtExprToken::AtExprToken(int id, int argCount, int operandPosition, int precedence, UINT nameStringId,
                         UINT helpStringId)
    : m_id(id), m_precedence(precedence), m_argTypes(static_cast<size_t>(argCount > 0 ? argCount : 0), 0),
      m_operandPosition(operandPosition), m_nameStringId(nameStringId), m_helpStringId(helpStringId) {}

// Delegating first gives m_argTypes its argCount zero entries, which SetArgType needs because it
// drops a mask without a slot. At most three masks come from the row, so with an argCount of 4 the
// last argument keeps mask 0.
AtExprToken::AtExprToken(const ExprTokenRow& row)
    : AtExprToken(row.id, row.argCount, row.operandPosition, row.precedence, row.nameStringId,
                  row.helpStringId) {
    for (int i = 0; i < row.argCount && i < 3; ++i) SetArgType(row.argMasks[i], i);
    SetResultTypes(row.resultMask);
    m_dataType = row.dataType;
}

AtExprToken::~AtExprToken() = default;

WORD AtExprToken::GetArgType(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_argTypes.size()) return 0;
    return m_argTypes[static_cast<size_t>(index)];
}

void AtExprToken::SetArgType(WORD mask, int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_argTypes.size()) return;
    m_argTypes[static_cast<size_t>(index)] = mask;
}

// The blanks keep neighbouring tokens apart when texts are joined. An empty name still yields two
// blanks, so the result is not an empty string.
void AtExprToken::LoadNameText(CString& text, UINT stringId) {
    CString name;
    LoadExprString(stringId, name);
    text = " ";
    text += name;
    text += " ";
}

BOOL AtExprToken::GetText(CString& text, const void*) const {
    LoadNameText(text, m_nameStringId);
    return TRUE;
}

// Both forms go through the virtual GetText, so overriding that one method changes them too.
void AtExprToken::GetDisplayText(CString& text) const { GetText(text, nullptr); }
void AtExprToken::GetDefinitionText(CString& text) const { GetText(text, nullptr); }

void AtExprToken::GetHelpText(CString& text) const {
    if (!LoadExprString(m_helpStringId, text)) text.Empty();
}

// Works because a CExpr is also a CRqtSpecNode. A token that keeps the base BuildRequestNode gets
// null here.
CRqtSpecNode* AtExprToken::BuildLeafRequestNode() {
    CObArray none;
    return BuildRequestNode(none, 0);
}

void AtExprToken::SerializeValue(MFCArchive&) {}

// Reading must follow the order of writing exactly, since the fields carry no tags. The parse
// annotation is not archived.
void AtExprToken::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_argTypes.size());
        for (WORD mask : m_argTypes) ar.WriteWord(mask);
        ar.WriteWord(static_cast<WORD>(m_precedence));
        ar.WriteWord(static_cast<WORD>(m_operandPosition));
        ar.WriteWord(static_cast<WORD>(m_id));
        ar.WriteWord(static_cast<WORD>(m_nameStringId));
        ar.WriteWord(static_cast<WORD>(m_helpStringId));
        ar.WriteWord(m_resultTypes);
        ar.WriteWord(static_cast<WORD>(m_dataType));
    } else {
        const DWORD_PTR count = ar.ReadCount();
        // Checked before the vector is sized from the count that was read; 3 masks need 6 bytes.
        ar.CheckBytesLeft(static_cast<ULONGLONG>(count) * 2);
        std::vector<WORD> masks(count);
        for (WORD& mask : masks) mask = ar.ReadWord();
        m_argTypes.swap(masks);
        // Going through SHORT restores the sign: -1 is written as 0xFFFF and read back as -1. The
        // string ids stay unsigned.
        m_precedence = static_cast<SHORT>(ar.ReadWord());
        m_operandPosition = static_cast<SHORT>(ar.ReadWord());
        m_id = static_cast<SHORT>(ar.ReadWord());
        m_nameStringId = ar.ReadWord();
        m_helpStringId = ar.ReadWord();
        m_resultTypes = ar.ReadWord();
        m_dataType = static_cast<SHORT>(ar.ReadWord());
    }
}

void AtExprToken::ResetAnnotation() { m_annotation = std::make_unique<ParseAnnotation>(); }
void AtExprToken::FreeAnnotation() { m_annotation.reset(); }

void AtExprToken::GetAnnotationBits(DWORD* w1, DWORD* w2, WORD* w3) const {
    const ParseAnnotation none;
    const ParseAnnotation& a = m_annotation ? *m_annotation : none;
    if (w1) *w1 = a.flags1;
    if (w2) *w2 = a.flags2;
    if (w3) *w3 = a.flags3;
}

void AtExprToken::SetAnnotationBits(DWORD b1, DWORD b2, WORD b3) {
    if (!m_annotation) return;
    m_annotation->flags1 |= b1;
    m_annotation->flags2 |= b2;
    m_annotation->flags3 = static_cast<WORD>(m_annotation->flags3 | b3);
}

// The complement of a WORD is computed as int, hence the cast back.
void AtExprToken::ClearAnnotationBits(DWORD b1, DWORD b2, WORD b3) {
    if (!m_annotation) return;
    m_annotation->flags1 &= ~b1;
    m_annotation->flags2 &= ~b2;
    m_annotation->flags3 = static_cast<WORD>(m_annotation->flags3 & ~b3);
}

BOOL AtExprToken::HasParseError() const {
    return m_annotation && (m_annotation->flags1 & ParseBit::AnyError) != 0;
}

void AtExprToken::SetAnnotationObject(void* object) {
    if (m_annotation) m_annotation->object = object;
}
void* AtExprToken::GetAnnotationObject() const { return m_annotation ? m_annotation->object : nullptr; }

// Zero and negative counts are ignored, so the count stays at 1 or more.
void AtExprToken::SetValueCount(int n) {
    if (m_annotation && n > 0) m_annotation->valueCount = n;
}
int AtExprToken::GetValueCount() const { return m_annotation ? m_annotation->valueCount : 1; }

void AtExprToken::SetSeparatorId(int id) {
    if (m_annotation) m_annotation->separatorId = id;
}
// Must match the initial separatorId of ParseAnnotation, so that a token without a record answers
// like a fresh one.
int AtExprToken::GetSeparatorId() const { return m_annotation ? m_annotation->separatorId : 114; }

AtExprToken* ReadExprTokenObject(MFCArchive& ar) { return ReadTypedObject<AtExprToken>(ar); }

IExprPrompt* AtExprToken::GetPrompt() const {
    IExprPromptHolder* holder = GetPromptHolder();
    return holder ? holder->GetPrompt() : nullptr;
}

const void* AtExprToken::GetPromptObject() const { return GetPrompt(); }

// An empty name gives an empty Left(1) and so FALSE.
BOOL AtExprToken::IsBackslashPrompt() const {
    const IExprPrompt* prompt = GetPrompt();
    return prompt && prompt->GetPromptName().Left(1) == "\\";
}

CString AtExprToken::GetPromptName() const {
    const IExprPrompt* prompt = GetPrompt();
    return prompt ? prompt->GetPromptName() : CString();
}
