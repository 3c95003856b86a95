/*
 * Puts prompt answers into the form they are bound in, or refuses them with an error.
 * CheckPromptAnswers picks the single answer or the selected values of a list; CheckAnswer sends
 * each through NormalizePromptAnswer and then tests for whole numbers and column length. The
 * prompt is written to once all its values have passed, so a refusal leaves it as it was.
 * PromptAnswerRefusal is the shorter way: it returns a message instead of filling an error list.
 */
#include "PromptAnswerCheck.h"

#include "AtPickListPrompt.h"
#include "AtPrompt.h"
#include "BrnTypes.h"
#include "CollArrays.h"
#include "ObjectID.h"
#include "PromptValueCheck.h"
#include "SqlValueGrammar.h"
#include "StringUtils.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"

namespace {

// An answer as a message shows it: at most this many bytes, cut at a
// character's start.
constexpr int kShownAnswerBytes = 100;

CString ShownAnswer(const CString& text) {
    if (text.GetLength() <= kShownAnswerBytes) return text;
    // UTF-8 continuation bytes have the bits 10xxxxxx, so the cut moves back to a start byte. If a
    // three-byte character fills bytes 99 to 101, text[100] is a continuation byte, cut becomes 99
    // and the whole character is left out.
    int cut = kShownAnswerBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.Left(cut) + "...";
}

UINT FormTextId(int dataType) {
    switch (dataType) {
        case PromptType::Number: return IDS_PROMPT_ANSWER_FORM_NUMBER;
        case PromptType::Date: return IDS_PROMPT_ANSWER_FORM_DATE;
        case PromptType::Time: return IDS_PROMPT_ANSWER_FORM_TIME;
        case PromptType::DateTime: return IDS_PROMPT_ANSWER_FORM_DATETIME;
        default: return IDS_PROMPT_ANSWER_FORM_INTERVAL;
    }
}

void AddRefusal(CObList& errors, const ObjectID& queryId, UINT nMessageId, const CString& first,
                const CString& second, const CString& third) {
    QueryExeError* pError = new BadSqlError(queryId, QueryErrorCode::PromptAnswerRefused, static_cast<int>(nMessageId));
    pError->AddArgument(first);
    pError->AddArgument(second);
    pError->AddArgument(third);
    AddErrorUnlessDuplicate(errors, pError);
}

// The refusal's message: its three inserts filled.
CString RefusalMessage(const CString& name, const CString& answer, UINT nFormId) {
    // ZelInsertTexts is given two texts here, so the third insert, the expected form, is put in by
    // hand below.
    std::string text = ZelInsertTexts(ZelGetString(IDS_PROMPT_ANSWER_NOT_OF_TYPE), name.GetString(),
                                      ShownAnswer(answer).GetString());
    const auto at = text.find("%3");
    if (at != std::string::npos) text.replace(at, 2, ZelGetString(nFormId));
    return CString(text.c_str());
}

// One answer text of the prompt, put into its bound form.
BOOL CheckAnswer(const AtPrompt& prompt, CString& text, BOOL bShownAsColumn, const ObjectID& queryId,
                 CObList& errors) {
    const int dataType = prompt.GetDataType();
    // The work is done on a copy: a refusal then shows the answer as it was given, and text keeps
    // its value for the caller.
    CString bound = text;
    if (!NormalizePromptAnswer(bound, dataType)) {
        AddRefusal(errors, queryId, IDS_PROMPT_ANSWER_NOT_OF_TYPE, prompt.GetName(), ShownAnswer(text),
                   ZelGetString(FormTextId(dataType)));
        return FALSE;
    }
    // The fraction is looked for in the normalized number, after blanks are trimmed and the SQL
    // number test has passed.
    if (TakesWholeNumbers(prompt) && HasFraction(bound)) {
        AddRefusal(errors, queryId, IDS_PROMPT_ANSWER_NOT_OF_TYPE, prompt.GetName(), ShownAnswer(text),
                   ZelGetString(IDS_PROMPT_ANSWER_FORM_WHOLE_NUMBER));
        return FALSE;
    }
    // A text column without a declared length holds this many bytes; a
    // longer answer would be shown cut.
    if (dataType == PromptType::String && bShownAsColumn && text.GetLength() > BRN_UNBOUNDED_TEXT_BYTES) {
        CString length, limit;
        length.Format("%d", text.GetLength());
        limit.Format("%d", BRN_UNBOUNDED_TEXT_BYTES);
        AddRefusal(errors, queryId, IDS_PROMPT_ANSWER_TOO_LONG, prompt.GetName(), length, limit);
        return FALSE;
    }
    text = bound;
    return TRUE;
}

}  // namespace

BOOL NormalizePromptAnswer(CString& text, int dataType) {
    // The range test relies on Number being the lowest and Interval the highest of the typed-in
    // types; a type outside it returns before any check.
    if (dataType < PromptType::Number || dataType > PromptType::Interval) return TRUE;
    CString checked = text;
    if (!CheckPromptValue(checked, dataType)) return FALSE;
    switch (dataType) {
        case PromptType::Number:
            checked = TrimWhiteSpace(checked);
            if (!IsSqlNumberText(checked)) return FALSE;
            break;
        case PromptType::Time:
        case PromptType::Interval:
            checked = TrimWhiteSpace(checked);
            break;
        case PromptType::DateTime: {
            // The engines that compare dates as texts need the two-digit
            // month and day of the date part too.
            const int blank = checked.Find(' ');
            // The first blank ends the date. With checked as "2024-3-5  10:00", blank is 8: the
            // date part "2024-3-5" goes through CheckPromptDate, and the time part loses its extra
            // blank, so a single one joins them.
            CString date = checked.Left(blank);
            CheckPromptDate(date);
            checked = date + " " + TrimWhiteSpace(checked.Mid(blank + 1));
            break;
        }
        default:
            break;
    }
    text = checked;
    return TRUE;
}

BOOL CheckPromptAnswers(AtPrompt& prompt, BOOL bShownAsColumn, const ObjectID& queryId, CObList& errors) {
    if (prompt.IsParameterPrompt() || prompt.IsDataSetPrompt() || prompt.IsNeverAsked() || prompt.IsNullValue() ||
        !prompt.HasValue()) {
        return TRUE;
    }
    AtPickListPrompt* pPick = prompt.AsPickList();
    if (pPick != nullptr && prompt.IsMultiSelect()) {
        CStringArray values;
        // Normalized values collect in this copy. For a number prompt with " 5 " and "abc"
        // selected, "5" is stored here, "abc" is refused, and the prompt still holds " 5 ".
        values.Copy(pPick->GetSelectedValues());
        BOOL bChanged = FALSE;
        for (INT_PTR i = 0; i < values.GetSize(); ++i) {
            CString value = values[i];
            if (!CheckAnswer(prompt, value, bShownAsColumn, queryId, errors)) return FALSE;
            if (value != values[i]) {
                values[i] = value;
                bChanged = TRUE;
            }
        }
        if (bChanged) pPick->SetSelectedValues(values);
        return TRUE;
    }
    const CString answer = prompt.GetValueText();
    CString value = answer;
    if (!CheckAnswer(prompt, value, bShownAsColumn, queryId, errors)) return FALSE;
    if (value != answer) prompt.SetValueText(value);
    return TRUE;
}

// An empty result does not promise that CheckPromptAnswers accepts the text: the SQL number test
// and the column length test are not run here.
CString PromptAnswerRefusal(const AtPrompt& prompt, const CString& text) {
    CString value = text;
    if (!CheckPromptValue(value, prompt.GetDataType()))
        return RefusalMessage(prompt.GetName(), text, FormTextId(prompt.GetDataType()));
    if (TakesWholeNumbers(prompt) && HasFraction(value))
        return RefusalMessage(prompt.GetName(), text, IDS_PROMPT_ANSWER_FORM_WHOLE_NUMBER);
    return CString();
}
