// The expression editor's commands: the one rule that says whether a
// command fits the caret (read from the parse annotation of the token at
// the caret), and what each command inserts.
#include "expreditor/model/ExprEditCommands.h"

#include "expreditor/model/ExprEdit.h"

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "AtExprTokenFactory.h"
#include "AtValue.h"
#include "CFunctionDefinitionHolder.h"
#include "ExprTokenIds.h"
#include "ExprTypes.h"
#include "ZelMessageBox.h"
#include "TextUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/model/TextChars.h"
#include "prompts/AtExprPromptToken.h"
#include "prompts/AtDataSetPrompt.h"
#include "prompts/AtPrompt.h"
#include "prompts/PromptDialogs.h"
#include "prompts/PromptManager.h"
#include "prompts/PromptQueryServices.h"
#include "query/AtQCol.h"
#include "query/AtQRef.h"
#include "query/AtQuery.h"

namespace ExprCmd {

// IsCommandEnabled and OnCommand both branch on this list. A command named here is enabled by its
// palette entry's type mask and inserted from the TokSummary passed as its data; one left out goes
// on to the later rules of both methods.
bool IsSummaryCommand(int command) {
    switch (command) {
    case MovingSum: case 40124: case 40125: case 40126: case 40127: case 40128: case 40133: case 40139:
    case 40140: case 40141: case 40142: case 40143: case 40144: case 40145: case 40146: case 40157:
    case 40159: case 40160: case 40165: case 40592: case 40619: return true;
    default: return false;
    }
}

// The result is at once the data type tested against the caret's type mask, the index into
// InsertConstant's title and description tables and the argument of MakeConstant, so the numbers
// must stay in step in all of these. 0 means the command is no constant, and callers use it as
// false.
int ConstantTypeOfCommand(int command) {
    switch (command) {
    case StringConst: return 3;
    case NumberConst: return 2;
    case DateConst: return 4;
    case TimeConst: return 5;
    case DateTimeConst: return 6;
    case IntervalConst: return 7;
    default: return 0;
    }
}

// OnCommand asks this after its other rules, so 0 makes it report the command as unknown. Being
// listed here says nothing about enabling: Plus, Any, All, Lookup, Report, UserId and Prefilter
// have this simple insertion but rules of their own in IsCommandEnabled.
int SingleTokenIdOfCommand(int command) {
    switch (command) {
    case And: return TokId::And;
    case Or: return TokId::Or;
    case NotEqual: return TokId::NotEqual;
    case LessThan: return TokId::LessThan;
    case LessEqual: return TokId::LessEqual;
    case GreaterThan: return TokId::GreaterThan;
    case GreaterEqual: return TokId::GreaterEqual;
    case Minus: return TokId::Minus;
    case Multiply: return TokId::Multiply;
    case Not: return TokId::Not;
    case LeftParen: return TokId::LeftParen;
    case Comma: return TokId::Comma;
    case RightParen: return TokId::RightParen;
    case Plus: return TokId::Plus;
    case If: return TokId::If;
    case Then: return TokId::Then;
    case Else: return TokId::Else;
    case Map: return TokId::Map;
    case In: return TokId::In;
    case Between: return TokId::Between;
    case Any: return TokId::Any;
    case Null: return TokId::Null;
    case BreakFor: return TokId::BreakFor;
    case IsMissing: return TokId::IsMissing;
    case IsNotMissing: return TokId::IsNotMissing;
    case StartsWith: return TokId::StartsWith;
    case Contains: return TokId::Contains;
    case Like: return TokId::Like;
    case Distinct: return TokId::Distinct;
    case Divide: return TokId::Divide;
    case Lookup: return TokId::Lookup;
    case Default: return TokId::Default;
    case All: return TokId::All;
    case Exists: return TokId::Exists;
    case Report: return TokId::Report;
    case UserId: return TokId::UserID;
    case Rows: return TokId::Rows;
    case Prefilter: return TokId::Prefilter;
    case Equal: return TokId::Equal;
    default: return 0;
    }
}

}  // namespace ExprCmd

namespace {

// Bits count from 0 at the low end: Bit(0x10, 4) is true. The shifted one is unsigned because
// Exists uses bit 31.
constexpr bool Bit(DWORD word, int n) { return (word & (1u << n)) != 0; }

// The first word's bit that enables each single-token command (-1: the
// command has a rule of its own).
int EnablingBitOf(int command) {
    using namespace ExprCmd;
    switch (command) {
    case And: return 10;
    case Or: return 11;
    case NotEqual: case LessThan: case LessEqual: case GreaterThan: case GreaterEqual: case Equal:
    case IsMissing: case IsNotMissing: return 4;
    case Minus: return 2;
    case Multiply: return 3;
    case Not: return 12;
    case LeftParen: return 6;
    case Comma: return 8;
    case RightParen: return 7;
    // Bit 0 is a real answer here, which is why "no bit" is -1 and the caller compares with >= 0
    // instead of testing for non-zero.
    case If: return 0;
    case Then: return 21;
    case Else: return 22;
    case Map: return 9;
    case Null: return 29;
    case BreakFor: return 27;
    case Distinct: return 28;
    case Divide: return 26;
    case Default: return 24;
    case Exists: return 31;
    case Rows: return 25;
    default: return -1;
    }
}

// The predicate commands that a second-word bit enables besides the
// comparisons' first-word bit 4.
int SecondWordBitOf(int command) {
    using namespace ExprCmd;
    // With the first word 0 and the second 0x200 (bit 9), Between is enabled while In and Like are
    // not. Once bit 4 of the first word is set, all five are enabled whatever the second word
    // holds.
    switch (command) {
    case In: return 8;
    case Between: return 9;
    case StartsWith: return 12;
    case Contains: return 11;
    case Like: return 10;
    default: return -1;
    }
}

// PickColumnValues uses this to ask whether a column's data type has a constant form at all; 0
// means it has none. The types accepted must match those that MakeConstant can build.
int ConstantTokenIdOfType(int type) {
    switch (type) {
    case 3: return TokId::StringConst;
    case 2: return TokId::NumberConst;
    case 4: return TokId::DateConst;
    case 5: return TokId::TimeConst;
    case 6: return TokId::DateTimeConst;
    case 7: return TokId::IntervalConst;
    default: return 0;
    }
}

// Creates a new token that the caller must pass on or release. Types outside 2 to 7 give null, so
// callers settle the type first: InsertConstant takes it from the command, PickColumnValues falls
// back to 3.
AtExprToken* MakeConstant(int type, const CString& value) {
    switch (type) {
    case 3: return new AtExprStringConstant(value);
    case 2: return new AtExprNumberConstant(value);
    case 4: return new AtExprDateConstant(value);
    case 5: return new AtExprTimeConstant(value);
    case 6: return new AtExprDateTimeConstant(value);
    case 7: return new AtExprIntervalConstant(value);
    default: return nullptr;
    }
}

// Gives the value that the token's annotation refers to, or null when there is no token or no
// object. The cast is unchecked, so it holds only while the parse stores an AtValue there.
const AtValue* ComparedValueOf(const AtExprToken* token) {
    return token ? static_cast<const AtValue*>(token->GetAnnotationObject()) : nullptr;
}

}  // namespace

// Decides from its arguments and the editor's state. The words and the mask must come from the
// same caret annotation. Commands with their own families (data items, summaries, constants) are
// settled first, then those with a single enabling bit, then the predicates, and the switch takes
// the rest. A command unknown to all of them is disabled.
BOOL CExprEdit::IsCommandEnabled(const TokNode* entry, int command, WORD entryMask, const AtExprToken* caretToken,
                                 DWORD w1, DWORD w2, WORD mask) const {
    using namespace ExprCmd;
    // This bit opens the value and reference positions as the ordinary bits do, but it also
    // narrows what fits: only function kinds 1 to 3 unless bit 23 of the first word is set, and
    // only columns whose expression can be pushed down.
    const bool operandForDatabase = Bit(w2, 7);
    const bool valueMayFollow = Bit(w1, 16) || operandForDatabase;
    const bool referenceMayFollow = Bit(w1, 15) || Bit(w1, 30) || operandForDatabase;
    AtQuery* query = m_context.query;

    // Data item commands are a range whose offset is the index into m_dataItems: FirstDataItem + 3
    // asks about the fourth item. SetDataItems therefore changes what a given command number
    // means.
    if (command >= FirstDataItem && command <= LastDataItem)
        return IsDataItemEnabled(command - FirstDataItem, w1, w2, mask);
    // One common type is enough: an entry mask of 0x06 fits a caret mask of 0x04, but not 0x08.
    // Kind 2 takes no summaries whatever the caret allows, and IsDataItemEnabled applies the same
    // ban to columns that summarize.
    if (IsSummaryCommand(command)) return m_kind != 2 && Bit(w1, 23) && (entryMask & mask) != 0;
    if (const int type = ConstantTypeOfCommand(command)) return valueMayFollow && IsTypeInMask(type, mask);
    const int bit = EnablingBitOf(command);
    if (bit >= 0) return Bit(w1, bit);
    if (const int second = SecondWordBitOf(command); second >= 0) return Bit(w1, 4) || Bit(w2, second);

    switch (command) {
    // The caret plays no part here: Insert only needs a leaf selected in the palette, whose own
    // command is what then gets posted.
    case Insert: {
        const TokNode* selected = m_paletteSelection;
        return selected != nullptr && !selected->IsFolder();
    }
    // The end-of-expression token is counted too, so a count of 1 is an empty expression with
    // nothing to clear.
    case ClearAll: return GetTokenCount() > 1;
    case Plus: return Bit(w1, 1) || Bit(w1, 13);
    case Any: case All: return Bit(w2, 0);
    case DataSet: return Bit(w2, 1);
    case Report: return Bit(w2, 6);
    case Prefilter: return Bit(w2, 13) && (m_kind == 5 || m_kind == 6);
    case Lookup: return Bit(w1, 23) && (entryMask & mask) != 0;
    case DatabaseColumn: return referenceMayFollow;
    // The result types come from the palette entry's definition, so without a TokFunction entry
    // the answer is FALSE. A function must first share a type with the caret's mask. Then bit 23
    // admits any kind, while a database operand alone admits kinds 1 to 3: kind 4 is refused there
    // even when its type fits.
    case Function: {
        const auto* function = dynamic_cast<const TokFunction*>(entry);
        if (!function) return FALSE;
        const WORD fits = FunctionResultMask(*function->GetDefinition()) & mask;
        if (fits == 0) return FALSE;
        if (Bit(w1, 23)) return TRUE;
        const int kind = function->GetDefinition()->GetKind();
        return operandForDatabase && kind >= 1 && kind <= 3;
    }
    case UserId: return valueMayFollow && IsTypeInMask(3, mask) && !GetUserName().IsEmpty();
    case CatalogItems:
        if (!referenceMayFollow || !m_context.hasCatalog) return FALSE;
        // Without a query the catalog stays available; with one, its column list must not be
        // fixed. Prompts are stricter and need a query, because ChoosePrompt builds the prompt
        // owner from it.
        return !query || !query->IsColumnListFixed();
    case Prompt: {
        if (!m_context.hasReportDocument || !valueMayFollow) return FALSE;
        if (!query || query->IsColumnListFixed()) return FALSE;
        const AtValue* compared = ComparedValueOf(caretToken);
        // No compared value is fine for a prompt; only a compared value of data type 8 rules it
        // out. PickValues differs, as it cannot work without a value to pick from.
        return !(compared && compared->GetDataType() == 8);
    }
    case PickValues: {
        if (!Bit(w2, 14)) return FALSE;
        const AtValue* compared = ComparedValueOf(caretToken);
        if (!compared || compared->ContainsAggregate() || compared->GetDataType() == 8) return FALSE;
        if (!m_context.databaseAttached) return FALSE;
        if (query && (query->IsXtabQuery() || query->HasRemoteSnapshot())) return FALSE;
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL CExprEdit::IsDataItemEnabled(int index, DWORD w1, DWORD w2, WORD mask) const {
    if (index < 0 || static_cast<size_t>(index) >= m_dataItems.size()) return FALSE;
    // Bit 15 of the second word counts here but not in referenceMayFollow, so there are carets
    // where query items are offered while catalog items and database columns are not.
    if (!(Bit(w1, 15) || Bit(w1, 30) || Bit(w2, 7) || Bit(w2, 15))) return FALSE;
    const ExprDataItem& item = m_dataItems[static_cast<size_t>(index)];
    if (!item.column && item.makeColumnRef) return IsColumnRefItemEnabled(item, w2, mask);
    if (!item.column) return FALSE;
    const AtExpr* expression = item.column->GetExpression();
    // An item that refers to the expression being edited would refer to itself.
    if (expression && m_callers && (expression == m_callers || expression->IsOrUses(m_callers))) return FALSE;
    if (m_kind == 2 && item.column->IsSummary()) return FALSE;
    if (!IsTypeInMask(item.column->GetDataType(), mask)) return FALSE;
    // A column without an expression passes this test; only an expression that cannot be pushed
    // down excludes it from a database operand.
    if (Bit(w2, 7) && expression && !expression->CanBePushedDown()) return FALSE;
    return TRUE;
}

BOOL CExprEdit::IsColumnRefItemEnabled(const ExprDataItem& item, DWORD w2, WORD mask) const {
    // The reference answers for its column: its expression, type and
    // whether it sums.
    AtValue* ref = item.makeColumnRef();
    if (!ref) return FALSE;
    // The reference was created only for this question and must be released again. That is why the
    // tests clear a flag instead of returning: an early return would skip the Release below.
    BOOL enabled = TRUE;
    if (m_callers && ref->IsOrUses(m_callers)) enabled = FALSE;
    if (m_kind == 2 && ref->ContainsAggregate()) enabled = FALSE;
    if (!IsTypeInMask(ref->GetDataType(), mask)) enabled = FALSE;
    if (Bit(w2, 7) && !ref->CanBePushedDown()) enabled = FALSE;
    ref->Release();
    return enabled;
}

// Runs a command without asking whether it fits, so callers check IsCommandEnabled first. TRUE
// means the command was recognised, not that something was inserted: a cancelled dialog or missing
// data also gives TRUE. The data pointer is cast unchecked and must be a TokSummary for summary
// commands and a CFunctionDefinitionHolder for Function.
BOOL CExprEdit::OnCommand(int command, const void* data) {
    using namespace ExprCmd;
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    const AtExprToken* caret = GetCurrentAnnotation(&w1, &w2, &mask);
    if (command >= FirstDataItem && command <= LastDataItem) {
        InsertDataItem(command - FirstDataItem);
        return TRUE;
    }
    if (IsSummaryCommand(command)) {
        if (const auto* summary = static_cast<const TokSummary*>(data)) InsertTemplate(summary->CopyTemplate());
        return TRUE;
    }
    if (ConstantTypeOfCommand(command)) {
        InsertConstant(command);
        return TRUE;
    }
    switch (command) {
    case Insert:
        if (m_paletteSelection && !m_paletteSelection->IsFolder()) {
            const auto* leaf = static_cast<const TokToken*>(m_paletteSelection);
            // The leaf's command is queued rather than run from here, so it starts only after this
            // command has ended, when RunPostedCommands takes it up.
            Post(leaf->GetCommandId(), leaf->GetCommandData());
        }
        return TRUE;
    case ClearAll: ClearExpression(); return TRUE;
    case PickValues: PickColumnValues(); return TRUE;
    case Function:
        if (const auto* definition = static_cast<const CFunctionDefinitionHolder*>(data)) {
            CObList call;
            // The list is emptied from its head, which keeps the call's tokens in order while
            // moving them into the vector that InsertTemplate takes over.
            definition->CopyCallTokens(call);
            std::vector<AtExprToken*> tokens;
            while (!call.IsEmpty()) tokens.push_back(static_cast<AtExprToken*>(call.RemoveHead()));
            InsertTemplate(std::move(tokens));
        }
        return TRUE;
    // ChoosePrompt gives null when no prompt was chosen, and that goes straight on, so InsertToken
    // has to accept null. The same holds for ChooseDataSet and the database column chooser.
    case Prompt: InsertToken(ChoosePrompt(mask)); return TRUE;
    case DataSet: InsertToken(ChooseDataSet(mask)); return TRUE;
    case DatabaseColumn:
        if (m_host) InsertToken(m_host->ChooseDatabaseColumn());
        return TRUE;
    case CatalogItems:
        if (m_host) {
            std::vector<AtExprToken*> tokens = m_host->ChooseCatalogItem(mask);
            if (tokens.size() == 1)
                InsertToken(tokens.front());
            else
                InsertTokens(std::move(tokens));
        }
        return TRUE;
    default: break;
    }
    (void)caret;
    if (const int id = SingleTokenIdOfCommand(command)) {
        InsertToken(CreateExprToken(id));
        return TRUE;
    }
    return FALSE;
}

// Unguided, the constant comes in at once with a default text or the current time. Guided, the
// host asks for the value first, and cancelling leaves the expression as it was.
void CExprEdit::InsertConstant(int command) {
    const int type = ExprCmd::ConstantTypeOfCommand(command);
    if (!m_guided) {
        CString value;
        switch (type) {
        case 3: value = ZelGetString(IDS_EXPR_DEFAULT_STRING); break;
        case 2: value = ZelGetString(IDS_EXPR_DEFAULT_NUMBER); break;
        case 4: value = FormatCurrentTime(ZelGetString(IDS_SQL_TODAY_FORMAT)); break;
        case 5: value = FormatCurrentTime(ZelGetString(IDS_EXPR_TIME_FORMAT)); break;
        case 6: value = FormatCurrentTime(ZelGetString(IDS_EXPR_DATETIME_FORMAT)); break;
        case 7: value = ZelGetString(IDS_EXPR_DEFAULT_INTERVAL); break;
        default: return;
        }
        InsertToken(MakeConstant(type, value));
        return;
    }
    if (!m_host) return;
    // Indexed by constant type, so the first two slots are fillers and type 4 finds the date
    // title. In the description table number and string are 0 as well, which gives the host an
    // empty description.
    static constexpr UINT kTitles[8] = {0, 0, IDS_EXPR_VALUE_TITLE_NUMBER, IDS_EXPR_VALUE_TITLE_STRING,
                                        IDS_EXPR_VALUE_TITLE_DATE, IDS_EXPR_VALUE_TITLE_TIME,
                                        IDS_EXPR_VALUE_TITLE_DATETIME, IDS_EXPR_VALUE_TITLE_INTERVAL};
    static constexpr UINT kDescriptions[8] = {0, 0, 0, 0, IDS_EXPR_VALUE_DESC_DATE, IDS_EXPR_VALUE_DESC_TIME,
                                              IDS_EXPR_VALUE_DESC_DATETIME, IDS_EXPR_VALUE_DESC_INTERVAL};
    const AtValue* compared = ComparedValueOf(GetCurrentAnnotation(nullptr, nullptr, nullptr));
    // The dialog is titled with the name of the value being compared, where the caret has one; the
    // general title for the type is the fallback.
    CString title = compared ? compared->GetName() : CString();
    if (title.IsEmpty()) title = ZelGetString(kTitles[type]);
    const CString description = kDescriptions[type] ? CString(ZelGetString(kDescriptions[type])) : CString();
    const std::optional<CString> value = m_host->AskConstantValue(type, title, description);
    if (!value) return;
    InsertToken(MakeConstant(type, *value));
    // The caret moves to the end so that the next choice continues the expression. Command states
    // depend on the caret, so they are refreshed after the move.
    SelectEndToken();
    UpdateCommandStates();
}

void CExprEdit::InsertTemplate(std::vector<AtExprToken*> tokens) {
    // With a single token in the expression, a fitting token takes the
    // template's first placeholder: Sum on an item sums that item.
    if (GetTokenCount() == 2) {
        // Only the first placeholder is considered; the loop ends there whether or not the token
        // fits. If the expression holds one number item and that placeholder accepts numbers, the
        // item takes its place. If the types do not match, the template is inserted unchanged.
        for (AtExprToken*& slot : tokens) {
            if (!slot || slot->GetId() != TokId::PlaceHolder) continue;
            CExprEditToken* first = EditTokenAt(0);
            AtExprToken* existing = first ? first->GetExprToken() : nullptr;
            if (existing && first->OwnsToken() && IsTypeInMask(existing->GetDataType(), slot->GetResultTypes())) {
                // The span must give up its token before it is deleted, because the token lives on
                // in the template. The slot is a reference into the vector, so the assignment puts
                // the token where the released placeholder was.
                first->ReleaseOwnership();
                DeleteToken(first);
                slot->Release();
                slot = existing;
            }
            break;
        }
    }
    InsertTokens(std::move(tokens));
}

// Three kinds of item end in different tokens: a column without a query column yet uses the
// reference its maker creates, an own column gets a new query reference, and another query's
// column becomes a parameter prompt. That last way needs both a report document and a query,
// otherwise nothing is inserted.
void CExprEdit::InsertDataItem(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_dataItems.size()) return;
    const ExprDataItem& item = m_dataItems[static_cast<size_t>(index)];
    if (!item.column && item.makeColumnRef) {
        if (AtValue* ref = item.makeColumnRef()) InsertToken(new AtExprAtValue(ref));
        return;
    }
    if (!item.column) return;
    if (item.own) {
        InsertToken(new AtExprAtValue(new AtQRef(item.column)));
        return;
    }
    // An item of another query of the report comes in as the parameter
    // prompt of that column, named after its query and itself; inserting it
    // again reuses the prompt.
    if (!m_context.hasReportDocument || !m_context.query) return;
    WORD mask = 0;
    GetCurrentAnnotation(nullptr, nullptr, &mask);
    AtQueryPromptOwner owner(*m_context.query);
    // An empty type mask would leave the manager no type to offer, so 0 is widened to all prompt
    // types. The other prompt methods do the same.
    PromptManager manager(&owner, mask ? mask : kAllPromptTypes);
    const AtPromptHolder holder = manager.ParameterPromptForColumn(item.GetDisplayText(FALSE).GetString(),
                                                                   item.column->GetObjectID(),
                                                                   item.column->GetDataType());
    if (holder.GetPrompt()) InsertToken(new AtExprPromptToken(holder));
}

void CExprEdit::PickColumnValues() {
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    const AtExprToken* caret = GetCurrentAnnotation(&w1, &w2, &mask);
    const AtValue* value = ComparedValueOf(caret);
    // A value also proves that the caret token exists, since ComparedValueOf gives null for a null
    // token; the calls on caret below rely on this.
    if (!value || !m_host) return;
    const int count = caret->GetValueCount();
    const int separator = caret->GetSeparatorId();
    CString title;
    CString label;
    if (count == 1) {
        title.Format(ZelGetString(IDS_EXPR_PICK_ONE_VALUE), value->GetName().GetString());
    } else if (count == 2) {
        title.Format(ZelGetString(IDS_EXPR_PICK_TWO_VALUES), value->GetName().GetString());
        label = ZelGetString(IDS_EXPR_PICK_TWO_LABEL);
    } else {
        title.Format(ZelGetString(IDS_EXPR_PICK_VALUES), value->GetName().GetString());
        label = ZelGetString(IDS_EXPR_PICK_LIST_LABEL);
    }
    const std::optional<std::vector<CString>> picked = m_host->PickColumnValues(*value, title, label, count);
    if (!picked || picked->empty()) return;
    int type = value->GetDataType();
    // A column type with no constant form, that is any outside 2 to 7, has its picked values
    // written as string constants.
    if (!ConstantTokenIdOfType(type)) type = 3;
    std::vector<AtExprToken*> tokens;
    // Separators go between values only: picks a, b, c with a comma as separator give a , b , c.
    // The separator comes from the caret's annotation, so the same loop serves a pair and a list.
    for (size_t i = 0; i < picked->size(); ++i) {
        if (i > 0) tokens.push_back(CreateExprToken(separator));
        tokens.push_back(MakeConstant(type, (*picked)[i]));
    }
    // In guided mode a list is closed here, even if only one value was picked, as the test is on
    // the count the caret asks for. One or two values get no parenthesis.
    if (m_guided && count > 2) tokens.push_back(CreateExprToken(TokId::RightParen));
    InsertTokens(std::move(tokens));
}

void CExprEdit::ClearExpression() {
    if (m_tokens.empty()) return;
    if (m_guided) {
        CToken* endSpan = LastToken();
        // The guide text is set on the end token and also written into its span, so that token and
        // visible text agree. The span's length is then measured from the new text: a start of 12
        // and a text length of 30 give 18.
        m_end->SetNameStringId(IDS_EXPR_GUIDE_CHOOSE_ITEM);
        const CString text = " " + CString(ZelGetString(IDS_EXPR_GUIDE_CHOOSE_ITEM)) + " ";
        SetSel(endSpan->GetStart(), GetTextLength());
        EditReplaceSel(ZelUtf8ToChars(std::string(text.GetString())));
        endSpan->SetLength(GetTextLength() - endSpan->GetStart());
    }
    SetSel(0, GetTextLength());
    Clear();
    if (m_host) m_host->OnExpressionChanged();
}

void CExprEdit::OnEditorDblClk() {
    // A token that is already selected is left alone. Otherwise the one at the selection start is
    // selected, and the command states must follow the new selection.
    if (!GetSelectedToken()) {
        if (CToken* at = TokenAt(m_selStart)) SelectToken(*at);
        UpdateCommandStates();
    }
    auto* span = static_cast<CExprEditToken*>(GetCurrentToken());
    auto* promptToken = span ? dynamic_cast<AtExprPromptToken*>(span->GetExprToken()) : nullptr;
    if (!promptToken || !promptToken->IsPromptToken()) return;
    AtPrompt* prompt = promptToken->GetHeldPrompt();
    if (!prompt || prompt->IsParameterPrompt()) return;
    if (!m_context.hasReportDocument || !m_context.query) return;
    WORD mask = 0;
    GetCurrentAnnotation(nullptr, nullptr, &mask);
    AtQueryPromptOwner owner(*m_context.query);
    PromptManager manager(&owner, prompt, mask ? mask : kAllPromptTypes);
    // A catalog prompt is shown, never changed from a report.
    const BOOL allowChanges = prompt->GetName().Left(1) != "\\";
    if (!manager.EditPrompt(allowChanges) || !allowChanges) return;
    const AtPromptHolder edited = manager.GetSelectedPrompt();
    std::vector<const AtExprToken*> referring;
    for (AtExprToken* token : GetExprTokens()) {
        auto* other = dynamic_cast<AtExprPromptToken*>(token);
        // Prompts are matched by identity, not by name, so another prompt with an equal name stays
        // untouched. The tokens are gathered before any is replaced, so each comparison is made
        // while they still hold the old prompt.
        if (other && other->GetId() == TokId::Prompt && other->GetHeldPrompt() == prompt) referring.push_back(other);
    }
    for (const AtExprToken* old : referring) ReplaceToken(old, new AtExprPromptToken(edited));
    owner.Invalidate(TRUE);
}

AtExprToken* CExprEdit::ChoosePrompt(WORD typeMask) {
    // The prompt manager bound to the edited query lets the user choose or
    // define one; a catalog prompt comes in as a reference to it.
    if (!m_context.query) return nullptr;
    AtQueryPromptOwner owner(*m_context.query);
    PromptManager manager(&owner, typeMask ? typeMask : kAllPromptTypes);
    const AtPromptHolder holder = manager.ManagePrompts();
    const AtPrompt* prompt = holder.GetPrompt();
    if (!prompt) return nullptr;
    // A leading backslash in the name marks a catalog prompt, the same test that makes
    // OnEditorDblClk open one without allowing changes.
    if (prompt->GetName().Left(1) == "\\") return new AtExprTokenCatalogPromptRef(holder);
    return new AtExprPromptToken(holder);
}

AtExprToken* CExprEdit::ChooseDataSet(WORD typeMask) {
    // The data-set dialog fills a new data-set prompt: the source report and
    // the column whose values the expression compares with.
    const AtPromptHolder holder(new AtDataSetPrompt(TypeOfMask(typeMask)));
    // The token exists before the dialog because the dialog fills it in. On OK it passes to the
    // caller; on any other result it is released here and null is returned.
    auto* token = new AtExprPromptToken(holder);
    // Declared before the manager so that it is destroyed after it, as the manager is given a
    // plain pointer to this owner. Without a query there is no owner, and the manager is built
    // without one.
    std::unique_ptr<AtQueryPromptOwner> owner;
    if (m_context.query) owner = std::make_unique<AtQueryPromptOwner>(*m_context.query);
    std::unique_ptr<PromptManager> manager = owner ? std::make_unique<PromptManager>(owner.get(), typeMask ? typeMask : kAllPromptTypes)
                                                   : std::make_unique<PromptManager>();
    if (GetPromptDialogs().ShowDataSetFileDialog(*manager, *token) == IDOK) return token;
    token->Release();
    return nullptr;
}
