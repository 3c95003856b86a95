/*
 * Implements the shared behaviour of every prompt kind: its definition fields, their archive form
 * and text forms, and the choice of SQL node for an answer. A kind asks for a marker first, and
 * only when none is due turns its value text into a typed literal. Answers themselves live in the
 * derived kinds, so this code reaches them through virtual calls. A prompt linked to another
 * refreshes its answer by copying from it, with one flag per object stopping rings of links from
 * recursing. Archive reading branches on the build that wrote the file, and the fields must be
 * read in exactly the order they were written.
 */
#include "AtPrompt.h"

#include "AtExpr.h"
#include "AtPromptHolder.h"
#include "AtPromptVisitor.h"
#include "ArchiveMode.h"
#include "BuildGates.h"
#include "MFCArchive.h"
#include "ParameterMarkers.h"
#include "BuildNumbers.h"
#include "PromptCatalog.h"
#include "PromptLiterals.h"
#include "CExprPromptMarker.h"
#include "PromptValueExpr.h"
#include "NotBuilt.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "TextUtils.h"

#include "AtDataSetPrompt.h"
#include "AtParameterPrompt.h"
#include "AtPickListPrompt.h"

IMPLEMENT_DYNAMIC(AtPrompt, ZelObject)

namespace {

struct ParameterDefaults {
    WORD type;
    int length;
};

// The parameter type and length that SetDataType gives a prompt whose
// parameter type is 0.
ParameterDefaults ParameterForType(int dataType) {
    // Indexed directly by the PromptType number, so the row order must follow those constants:
    // type 2 (Number) gives {5, 4}, type 8 (LongText) gives {1, 65535}. There is no bounds check
    // here; the caller must rule out numbers outside 0 to 8.
    static constexpr ParameterDefaults kTable[] = {
        {1, 256}, {4, 2}, {5, 4}, {1, 256}, {12, 4}, {13, 4}, {14, 8}, {15, 4}, {1, 65535},
    };
    return kTable[dataType];
}

// What files written before prompts stored their parameter type hold
// instead: derived from the data type (a table of its own).
ParameterDefaults ParameterOfOldFile(int dataType) {
    // Kept apart from the table above because the two disagree: LongText yields {18, 4096} here
    // but {1, 65535} there. Merging them would change how old files load. Types not listed,
    // Boolean among them, get parameter type 0.
    switch (dataType) {
        case PromptType::Number: return {5, 4};
        case PromptType::String: return {1, 256};
        case PromptType::Date: return {12, 4};
        case PromptType::Time: return {13, 4};
        case PromptType::DateTime: return {14, 4};
        case PromptType::Interval: return {15, 4};
        case PromptType::LongText: return {18, 4096};
        default: return {0, 0};
    }
}

// Supplies the precision for files that predate the stored field. The numbers belong to the
// reading of old files, so changing one alters prompts already saved.
SHORT PrecisionOfOldFile(int dataType) {
    switch (dataType) {
        case PromptType::Number: return 9;
        case PromptType::String: return 0;
        case PromptType::Date: return 8;
        case PromptType::Time: return 6;
        case PromptType::DateTime: return 14;
        case PromptType::Interval: return 9;
        default: return 1;
    }
}

void AppendField(CString& text, const CString& field) {
    text += ",";
    text += field;
}

CString Decimal(int n) {
    CString text;
    text.Format("%d", n);
    return text;
}

}  // namespace

AtPrompt::AtPrompt() = default;

AtPrompt::AtPrompt(const AtPrompt& other)
    : ZelObject(other),
      CNotifier(other),
      IExprPrompt(other),
      m_name(other.m_name),
      m_multiSelect(other.m_multiSelect),
      m_dataType(other.m_dataType),
      m_parameterType(other.m_parameterType),
      m_parameterLength(other.m_parameterLength),
      m_neverAsked(other.m_neverAsked),
      m_catalogId(other.m_catalogId),
      m_timeStampDate(other.m_timeStampDate),
      m_emptyAnswer(other.m_emptyAnswer),
      m_superseded(other.m_superseded),
      m_valueMarkerMode(other.m_valueMarkerMode),
      m_answeredByFilter(other.m_answeredByFilter),
      m_sourceTableName(other.m_sourceTableName) {}

AtPrompt& AtPrompt::operator=(const AtPrompt& other) {
    // Self-assignment returns before anything is touched, the linked prompt's holder included.
    if (&other == this) return *this;
    ZelObject::operator=(other);
    m_name = other.m_name;
    m_message = other.m_message;
    m_multiSelect = other.m_multiSelect;
    m_dataType = other.m_dataType;
    m_parameterType = other.m_parameterType;
    m_parameterLength = other.m_parameterLength;
    m_neverAsked = other.m_neverAsked;
    m_scale = other.m_scale;
    m_precision = other.m_precision;
    m_parameterFlag = other.m_parameterFlag;
    m_nullValue = other.m_nullValue;
    m_catalogId = other.m_catalogId;
    m_timeStampDate = other.m_timeStampDate;
    m_emptyAnswer = other.m_emptyAnswer;
    m_superseded = other.m_superseded;
    // Only the link is shared: both prompts then follow the same one. The take-over flag is not
    // assigned, since it describes a call in progress on this object alone.
    m_linked.Set(other.m_linked.Get());
    m_valueMarkerMode = other.m_valueMarkerMode;
    m_answeredByFilter = other.m_answeredByFilter;
    m_sourceTableName = other.m_sourceTableName;
    return *this;
}

AtPrompt::~AtPrompt() = default;

// Clears per-run state plus multi-select, which is also a stored definition field. Name, message,
// data type, parameter attributes and the link survive; a kind that holds an answer has to drop it
// in its own override.
void AtPrompt::ResetOptions() {
    m_multiSelect = FALSE;
    m_timeStampDate = FALSE;
    m_emptyAnswer = FALSE;
    m_superseded = FALSE;
    m_valueMarkerMode = FALSE;
    m_answeredByFilter = FALSE;
    m_nullValue = FALSE;
}

void AtPrompt::SetDataType(int dataType) {
    m_dataType = dataType;
    // An existing parameter type wins, so the derivation runs only after something has set it to
    // 0; a new prompt starts with 1. The range test protects the table lookup, and an out-of-range
    // data type is still stored.
    if (m_parameterType != 0 || dataType < 0 || dataType > PromptType::LongText) return;
    const ParameterDefaults p = ParameterForType(dataType);
    m_parameterType = p.type;
    m_parameterLength = p.length;
}

BOOL AtPrompt::IsEqual(const AtPrompt* other) const {
    if (other == nullptr) return FALSE;
    // Data types are compared through the virtual getter, so a kind that overrides it is judged by
    // the type it reports and not by the stored field.
    return StringsMatch(m_name, other->m_name, TRUE) && GetDataType() == other->GetDataType() &&
           StringsMatch(m_message, other->m_message, TRUE) && m_multiSelect == other->m_multiSelect;
}

BOOL AtPrompt::IsIncompatible(const AtPrompt* other) const {
    // A missing prompt counts as incompatible, matching the FALSE that IsEqual gives for it.
    if (other == nullptr) return TRUE;
    return GetDataType() != other->GetDataType() || m_multiSelect != other->m_multiSelect;
}

CString AtPrompt::GetDefinitionTextV1() const {
    CString text = "?";
    AppendField(text, QuoteText(m_name));
    AppendField(text, QuoteText(m_message));
    return text;
}

CString AtPrompt::GetDefinitionText() const {
    CString text = QuoteText(m_name);
    // Field order is part of the text form. Precision comes before scale here, whereas the archive
    // stores scale first.
    AppendField(text, QuoteText(m_message));
    AppendField(text, LoadPromptString(ParameterTypeWordId(m_parameterType)));
    AppendField(text, Decimal(m_parameterLength));
    AppendField(text, FlagWord(m_neverAsked));
    AppendField(text, Decimal(m_precision));
    AppendField(text, Decimal(m_scale));
    AppendField(text, FlagWord(m_parameterFlag != 0));
    return text;
}

int AtPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitPrompt(*this); }
int AtPrompt::Accept(AtPromptTask& task) { return task.VisitPrompt(*this); }

void AtPrompt::SetName(const char* name) {
    // Every rename passes this test, including those through SetShortName and SetPromptName, so
    // the placeholder name cannot be replaced by any of them.
    if (m_name == kPlaceholderName) return;
    m_name = name != nullptr ? name : "";
}

// For "Sales\Region" the last backslash is at 5, so the text from 6, "Region", is returned.
// Without a backslash the search gives -1, and adding 1 makes Mid start at 0 and return the whole
// name.
CString AtPrompt::GetShortName() const { return m_name.Mid(m_name.ReverseFind('\\') + 1); }

void AtPrompt::SetShortName(const char* text) {
    // The part up to and including the last backslash is kept. With no backslash Left(0) is empty,
    // so the new text becomes the whole name; null counts as empty text.
    SetName(m_name.Left(m_name.ReverseFind('\\') + 1) + CString(text != nullptr ? text : ""));
}

BOOL AtPrompt::IsCatalogReference() const { return m_name.Left(1) == "\\"; }

BOOL AtPrompt::ResolveCatalogReference(AtExpr*& expr) const {
    // The output is assigned on every path, so callers never see a stale pointer. The leading
    // backslash is dropped before the lookup: "\Folder\Item" is searched as "Folder\Item".
    expr = IsCatalogReference() ? FindCatalogExpression(m_name.Mid(1)) : nullptr;
    return expr != nullptr;
}

void AtPrompt::SetPrecision(int precision) {
    // A value outside the range is ignored without notice: after 18, setting 0 or 39 leaves 18.
    if (precision >= 1 && precision <= 38) m_precision = static_cast<SHORT>(precision);
}

// Also TRUE for classes derived from the named one. The runtime class needs the full class
// definition, hence the includes of the kinds in this base class's source.
BOOL AtPrompt::IsParameterPrompt() const { return IsKindOf(RUNTIME_CLASS(AtParameterPrompt)); }
BOOL AtPrompt::IsDataSetPrompt() const { return IsKindOf(RUNTIME_CLASS(AtDataSetPrompt)); }

CExpr* AtPrompt::CreateLiteral(int dataType, const CString& valueText) const {
    // Only dates react to the flag. The start-of-day text is appended before the literal is made,
    // so the type and the text change together.
    if (dataType == PromptType::Date && m_timeStampDate) {
        return MakeValueLiteral(PromptType::DateTime, valueText + LoadPromptString(IDS_PROMPT_START_OF_DAY));
    }
    return MakeValueLiteral(dataType, valueText);
}

CExpr* AtPrompt::CreateValueMarker() const {
    auto* marker = new CExprPromptValueMarker;
    marker->Set(m_name, GetDataType(), PromptValueKind::Pair);
    return marker;
}

CExpr* AtPrompt::CreateMarkerLiteral() {
    const AtPickListPrompt* pick = AsPickList();
    return CreateLiteral(GetDataType(), pick != nullptr ? pick->GetSelectedValue(0) : GetValueText());
}

// Types without a case here still reach SetValueText, with empty text, so their former value is
// replaced.
void AtPrompt::SetSampleValue() {
    if (IsParameterPrompt()) return;
    CString text;
    switch (GetDataType()) {
        case PromptType::Number: text = LoadPromptString(IDS_PROMPT_NUMBER_SAMPLE); break;
        case PromptType::String: text = "A"; break;
        case PromptType::Date: text = FormatCurrentTime(LoadPromptString(IDS_PROMPT_DATE_PATTERN)); break;
        case PromptType::Time: text = FormatCurrentTime(LoadPromptString(IDS_PROMPT_TIME_PATTERN)); break;
        case PromptType::DateTime: text = FormatCurrentTime(LoadPromptString(IDS_PROMPT_DATETIME_PATTERN)); break;
        case PromptType::Interval: text = FormatCurrentTime(LoadPromptString(IDS_PROMPT_INTERVAL_PATTERN)); break;
        default: break;
    }
    SetValueText(text);
}

CExpr* AtPrompt::CreateMarkerExpr(BOOL allowParameterMarker, BOOL& markerTaken) {
    markerTaken = FALSE;
    // A parameter prompt in the select list skips the bound marker but not the value marker below:
    // with value-marker mode on it still returns one.
    const BOOL valueInSelectList = IsParameterPrompt() && IsProjectionBuild();
    if (IsParameterMarkerMode() && allowParameterMarker && !valueInSelectList) {
        EnableNumberedMarkers();
        markerTaken = TRUE;
        return CreateParameterLiteral(m_name, this);
    }
    if (m_valueMarkerMode) {
        markerTaken = TRUE;
        return CreateValueMarker();
    }
    // Null with markerTaken FALSE tells the kind to build its own literal from the answer.
    return nullptr;
}

AtPrompt* AtPrompt::SourceOf(const AtPromptHolder& source) const {
    // An explicit source outranks the link; the link is only the fallback for an empty holder.
    return source.Get() != nullptr ? source.Get() : m_linked.Get();
}

void AtPrompt::TakeOverLinkedValue() const {
    // Returns without copying when there is no link, when the prompt is linked to itself, or when
    // a take-over is already under way further up the call stack.
    if (m_linked.Get() == nullptr || m_linked.Get() == this || m_takingOver) return;
    m_takingOver = TRUE;
    try {
        // The empty holder makes CopyValueFrom use the linked prompt. The cast lets const readers
        // refresh their copy first.
        const_cast<AtPrompt*>(this)->CopyValueFrom(AtPromptHolder());
    } catch (...) {
        // Without this reset, one failed copy would leave the flag set and the prompt would stop
        // following its link for good.
        m_takingOver = FALSE;
        throw;
    }
    m_takingOver = FALSE;
}

BOOL AtPrompt::LinkedHasValue() const {
    // Shares the flag with TakeOverLinkedValue, so the two also block each other. If A and B are
    // linked both ways and each asks the other, the second request to reach A answers FALSE
    // instead of recursing.
    if (m_linked.Get() == nullptr || m_linked.Get() == this || m_takingOver) return FALSE;
    m_takingOver = TRUE;
    BOOL answer = FALSE;
    try {
        answer = m_linked.Get()->HasValue();
    } catch (...) {
        m_takingOver = FALSE;
        throw;
    }
    m_takingOver = FALSE;
    return answer;
}

BOOL AtPrompt::ArchiveKeepsAnswers() {
    switch (GetArchiveMode()) {
        case ZEL_ARCHIVE_UNDO:
        case ZEL_ARCHIVE_COPY_SHARED_REFS:
        case ZEL_ARCHIVE_DEEP_COPY:
        case ZEL_ARCHIVE_TRANSFER:
        case ZEL_ARCHIVE_PROMPT_COPY: return TRUE;
        // Any mode not listed drops answers, so a new in-memory mode must be added above to carry
        // them.
        default: return FALSE;
    }
}

// These digits are a numbering of their own: Number is 2 and String 1, and from Date on each is
// one less than the PromptType constant, as with DateTime, 6, written "5". Other types give empty
// text.
CString AtPrompt::DataTypeDigit(int dataType) {
    switch (dataType) {
        case PromptType::Number: return "2";
        case PromptType::String: return "1";
        case PromptType::Date: return "3";
        case PromptType::Time: return "4";
        case PromptType::DateTime: return "5";
        case PromptType::Interval: return "6";
        default: return CString();
    }
}

CString AtPrompt::DataTypeWord(int dataType) {
    switch (dataType) {
        case PromptType::Number: return LoadPromptString(IDS_PROMPT_TYPE_NUMBER);
        case PromptType::String: return LoadPromptString(IDS_PROMPT_TYPE_STRING);
        case PromptType::Date: return LoadPromptString(IDS_PROMPT_TYPE_DATE);
        case PromptType::Time: return LoadPromptString(IDS_PROMPT_TYPE_TIME);
        case PromptType::DateTime: return LoadPromptString(IDS_PROMPT_TYPE_DATETIME);
        case PromptType::Interval: return LoadPromptString(IDS_PROMPT_TYPE_INTERVAL);
        default: return LoadPromptString(IDS_PROMPT_TYPE_OTHER);
    }
}

CString AtPrompt::FlagWord(BOOL flag) { return LoadPromptString(flag ? IDS_PROMPT_FLAG_SET : IDS_PROMPT_FLAG_CLEAR); }

void AtPrompt::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteString(m_message);
        ar.WriteBool(m_multiSelect);
        // Stored as 16 bits and sign-extended again on reading, so a negative type survives the
        // round trip. The length below is kept as an unsigned 16-bit value, which just holds the
        // 65535 of LongText.
        ar.WriteWord(static_cast<SHORT>(m_dataType));
        ar.WriteWord(m_parameterType);
        ar.WriteUInt16(static_cast<UINT>(m_parameterLength));
        ar.WriteBool(m_neverAsked);
        ar.WriteWord(m_scale);
        ar.WriteWord(m_precision);
        ar.WriteByte(m_parameterFlag);
        m_catalogId.Write(ar);
        return;
    }
    ar.ReadString(m_name);
    ar.ReadString(m_message);
    // Older builds wrote this flag as a word. Reading the wrong width would shift every later
    // field.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS)) {
        m_multiSelect = ar.ReadWord() != 0;
    } else {
        m_multiSelect = ar.ReadBool();
    }
    m_dataType = static_cast<SHORT>(ar.ReadWord());
    // The word must be consumed even though its value is dropped, or the parameter type would be
    // read from it.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PROMPT_CATALOG_ID)) ar.ReadWord();  // a spare word of older files
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PROMPT_PARAMETER_TYPE)) {
        // Relies on the data type having been read already, as does the precision fallback further
        // down.
        const ParameterDefaults p = ParameterOfOldFile(m_dataType);
        m_parameterType = p.type;
        m_parameterLength = p.length;
    } else {
        m_parameterType = ar.ReadWord();
        m_parameterLength = static_cast<int>(ar.ReadUInt16());
    }
    m_neverAsked = IsFileBuildOlderThan(ar, ZEL_BUILD_NEVER_ASKED) ? FALSE : ar.ReadBool();
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PROMPT_PARAMETER_PRECISION)) {
        m_scale = 0;
        m_precision = PrecisionOfOldFile(m_dataType);
        m_parameterFlag = 0;
    } else {
        m_scale = static_cast<SHORT>(ar.ReadWord());
        m_precision = static_cast<SHORT>(ar.ReadWord());
        m_parameterFlag = ar.ReadByte();
    }
    // The same build limit decides the spare word above and the identifier here: a file has one or
    // the other. Older files get a default identifier, which also clears one left from earlier use
    // of the object.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PROMPT_CATALOG_ID)) {
        m_catalogId = CatListID();
    } else {
        m_catalogId.Read(ar);
    }
}
