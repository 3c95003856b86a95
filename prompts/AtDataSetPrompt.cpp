/*
 * Turns one column of another report's query into a sub-query value, with this prompt's answers
 * handed on to that report's prompts. The definition (report, column, type) lives in m_token, the
 * answers in m_values and m_valueText. The two value setters go through ClearValue, which also
 * drops the token's kept sub-query, because that text was built from the old answers.
 * CreateValueExpr fetches the answers through GetValues and leaves it to the token to reuse or
 * build the sub-query.
 */
#include "AtDataSetPrompt.h"

#include <sys/time.h>

#include <memory>

#include "AtPickListPrompt.h"
#include "AtPromptHolder.h"
#include "AtPromptVisitor.h"
#include "AtQuery.h"
#include "DataSetSubqueries.h"
#include "PromptErrors.h"
#include "PromptQueryServices.h"
#include "PromptServices.h"
#include "MFCArchive.h"
#include "PromptStrings.h"
#include "StringUtils.h"

IMPLEMENT_SERIAL(AtDataSetPrompt, AtPrompt, 0)

CString MakeDataSetPromptName() {
    static CString s_last;
    static unsigned s_repeat = 0;
    timeval now{};
    gettimeofday(&now, nullptr);
    CString name;
    name.Format("%ld.%u", static_cast<long>(now.tv_sec), static_cast<unsigned>(now.tv_usec / 1000));
    // Two calls within one millisecond give the same base name. s_last keeps the name without its
    // suffix, so at 100 s and 5000 µs three calls yield "100.5", "100.5_1" and "100.5_2"; the
    // counter restarts once the base name changes.
    if (name == s_last) {
        CString unique;
        unique.Format("%s_%u", static_cast<const char*>(name), ++s_repeat);
        return unique;
    }
    s_last = name;
    s_repeat = 0;
    return name;
}

AtDataSetPrompt::AtDataSetPrompt() { SetName(MakeDataSetPromptName()); }

AtDataSetPrompt::AtDataSetPrompt(int dataType) : AtDataSetPrompt() { SetDataType(dataType); }

// Only the definition is taken over: the copy starts with no answers and no kept sub-query, and
// builds its own when first asked.
AtDataSetPrompt::AtDataSetPrompt(const AtDataSetPrompt& other) : AtPrompt(other) {
    m_token.CopyDefinition(other.m_token);
}

AtDataSetPrompt::AtDataSetPrompt(const AtExprDataSetToken& token) : AtDataSetPrompt() {
    m_token.CopyDefinition(token);
}

AtDataSetPrompt& AtDataSetPrompt::operator=(const AtDataSetPrompt& other) {
    if (&other == this) return *this;
    AtPrompt::operator=(other);
    m_token.CopyDefinition(other.m_token);
    return *this;
}

// GetDataType answers from the token, so setting the type on the base part alone would not be seen
// by callers.
void AtDataSetPrompt::SetDataType(int dataType) {
    AtPrompt::SetDataType(dataType);
    m_token.SetDataType(dataType);
}

// Within the same report, a match on either the column name or the number is enough: "City" at 3
// equals "City" at 5, and also "Town" at 3.
BOOL AtDataSetPrompt::IsEqual(const AtPrompt* other) const {
    const auto* d = other != nullptr ? DYNAMIC_DOWNCAST(AtDataSetPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    if (d == nullptr || !StringsMatch(GetReportPath(), d->GetReportPath(), TRUE)) return FALSE;
    return StringsMatch(GetColumnName(), d->GetColumnName(), TRUE) || GetColumnNumber() == d->GetColumnNumber();
}

BOOL AtDataSetPrompt::IsIncompatible(const AtPrompt* other) const {
    return !IsEqual(other) || AtPrompt::IsIncompatible(other);
}

CString AtDataSetPrompt::GetDefinitionTextV1() const {
    CString number;
    number.Format("%d", GetColumnNumber());
    return AtPrompt::GetDefinitionTextV1() + ",6," + QuoteText(GetReportPath()) + ",[" + GetColumnName() + "]," +
           number;
}

CString AtDataSetPrompt::GetDefinitionText() const {
    CString number;
    number.Format("%d", GetColumnNumber());
    return AtPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_DATA_SET) + "," +
           QuoteText(GetReportPath()) + "," + DataTypeWord(GetDataType()) + "," + QuoteText(GetColumnName()) + "," +
           number;
}

// Text is present only after SetValueText; SetValues leaves it empty even when it stores answers.
CString AtDataSetPrompt::GetValueText() const {
    TakeOverLinkedValue();
    return m_valueText;
}

void AtDataSetPrompt::SetValueText(const CString& text) {
    ClearValue();
    m_valueText = text;
    m_values.Add(text);
}

// A multi-select pick list and another data set hand over their whole list of answers; other
// prompts give their single value text. A missing source, or this prompt itself, leaves the
// present answers alone.
void AtDataSetPrompt::CopyValueFrom(const AtPromptHolder& source) {
    AtPrompt* from = SourceOf(source);
    if (from == nullptr || from == this) return;
    const AtPickListPrompt* pick = from->AsPickList();
    if (pick != nullptr && pick->IsMultiSelect()) {
        SetValues(pick->GetSelectedValues());
    } else if (from->IsDataSetPrompt()) {
        SetValues(static_cast<AtDataSetPrompt*>(from)->GetValues());
    } else {
        SetValueText(from->GetValueText());
    }
}

void AtDataSetPrompt::ClearValue() {
    m_valueText.Empty();
    m_values.RemoveAll();
    m_token.ClearCachedSubquery();
}

// A named report counts as a value even with no answers, since a sub-query can be requested
// without them.
BOOL AtDataSetPrompt::HasValue() const {
    if (HasLinkedPrompt()) return LinkedHasValue();
    return !GetReportPath().IsEmpty();
}

CExpr* AtDataSetPrompt::CreateValueExpr() { return m_token.BuildSubquery(GetValues()); }

int AtDataSetPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitDataSet(*this); }
int AtDataSetPrompt::Accept(AtPromptTask& task) { return task.VisitDataSet(*this); }

const CStringArray& AtDataSetPrompt::GetValues() const {
    TakeOverLinkedValue();
    return m_values;
}

BOOL AtDataSetPrompt::LoadFromReport(CStringList* answers, POSITION* position) {
    if (!LocateDataSetReport(m_token)) return FALSE;
    std::unique_ptr<IPromptReport> report = GetPromptServices().OpenReport(GetReportPath());
    if (report == nullptr) return FALSE;
    // With no answers left the report still counts as loaded, and the values already held stay as
    // they are.
    if (answers == nullptr || position == nullptr || *position == nullptr) return TRUE;
    CStringArray values;
    // Walks a copy of the position, so collecting the values uses up nothing. With A, B, C and the
    // position at B, the values become B and C, while the caller's position still stands at B for
    // the report's own prompts.
    for (POSITION rest = *position; rest != nullptr;) values.Add(answers->GetNext(rest));
    SetValues(values);
    AtQuery* query = QueryOfReport(report.get());
    if (query == nullptr) return TRUE;
    // Takes the caller's list off the query on the way out, also when an exception passes through.
    // Being declared after report, it is destroyed first, while the report still exists.
    struct Detach {
        AtQuery& query;
        ~Detach() { query.AttachPromptAnswers(nullptr, nullptr); }
    } detach{*query};
    query->AttachPromptAnswers(answers, position);
    try {
        query->AskPrompts(TRUE, TRUE, GetReportPath());
    } catch (const PromptAnswerError&) {
        // Answers the list does not hold are asked for when the data set
        // is built.
    }
    return TRUE;
}

void AtDataSetPrompt::SetValues(const CStringArray& values) {
    // Handing back the array that GetValues returned changes nothing, so the value text and the
    // kept sub-query survive too.
    if (&values == &m_values) return;
    CStringArray copy;
    copy.Copy(values);
    ClearValue();
    m_values.Copy(copy);
}

void AtDataSetPrompt::Serialize(MFCArchive& ar) {
    AtPrompt::Serialize(ar);
    m_token.Serialize(ar);
}
