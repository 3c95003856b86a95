/*
 * Edits an expression as a row of text spans, one for each expression token, with the editor's own
 * end token last. SetExpression copies the caller's expression into m_working, and LoadTokens
 * moves the copy's tokens into the spans, which own them while they are edited. An insertion or
 * deletion is followed by a parse, which sets m_valid, and by a refresh of the button and palette
 * states for the token at the caret. DetachExpression moves the tokens back into m_working and
 * hands it to the caller.
 */
#include "expreditor/model/ExprEdit.h"

#include "expreditor/model/EditorEnvironment.h"
#include "expreditor/model/ExprEditCommands.h"

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "CExprParser.h"
#include "CFunctionDefinitionHolder.h"
#include "ExprEnvironment.h"
#include "ExprParseMarks.h"
#include "ExprTokenIds.h"
#include "ExprTypes.h"
#include "ClipboardFormats.h"
#include "ZelClipboard.h"
#include "ZelMessageBox.h"
#include "expreditor/model/ExprClipboard.h"
#include "query/ExprPasteBinder.h"
#include "ZelService.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/model/TextChars.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"

#include <algorithm>

namespace {

// Every id from DateConst to IntervalConst counts as a constant here, and CommitTokens casts such
// tokens to AtExprConstantToken. An id added between the two must therefore belong to a constant
// token.
bool IsConstantId(int id) {
    return id == TokId::StringConst || id == TokId::NumberConst || (id >= TokId::DateConst && id <= TokId::IntervalConst);
}

// A placeholder that the token may take the place of.
bool IsPlaceholderFor(const AtExprToken* placeholder, const AtExprToken* token) {
    // The placeholder may be null, so callers can pass the caret's token unchecked; the new token
    // must not be null. A type mismatch gives false, and the new token then goes in before the
    // placeholder instead of taking its place.
    if (!placeholder || (placeholder->GetId() != TokId::PlaceHolder && placeholder->GetId() != TokId::ArgumentPlaceHolder))
        return false;
    return IsTypeInMask(token->GetDataType(), placeholder->GetResultTypes()) != 0;
}

bool IsComparisonId(int id) { return id >= TokId::Equal && id <= TokId::NotEqual; }

CString TextOf(const AtExprToken& token) {
    CString text;
    if (token.GetId() == TokId::EOExpr) {
        // The end token's texts are the editor's own (its end and guidance
        // messages), from the text resource.
        return " " + CString(ZelGetString(token.GetNameStringId())) + " ";
    }
    // A token without a text of its own gets one from the text resource, so that its span has
    // something to show and select.
    token.GetText(text, nullptr);
    if (text.IsEmpty()) text = ZelGetString(IDS_EXPR_EMPTY_TOKEN);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- data items

CString ExprDataItem::GetDisplayText(BOOL bareName) const {
    // A column Total of the group Sales reads Sales.Total, but just Total when a bare name is
    // asked for or the item is the query's own. An item without a column shows its stored text by
    // the same rule.
    CString name = column ? column->GetName() : text;
    if (!bareName && !own) name = group + "." + name;
    return name;
}

CString ExprDataItem::GetGroupText() const { return own ? CString(ZelGetString(IDS_EXPR_OWN_QUERY_ITEMS)) : group; }

std::vector<ExprDataItem> DataItemsFromQueries(const std::vector<std::pair<CString, AtQuery*>>& queries,
                                               const AtQuery* context, BOOL crosstabItemsOnly) {
    std::vector<ExprDataItem> items;
    // The crosstab mode needs both the flag and a crosstab context. The columns then come from the
    // context, while the group name still comes from the list entry.
    const bool crosstab = crosstabItemsOnly && context && context->IsXtabQuery();
    for (const auto& [name, query] : queries) {
        AtQuery* source = crosstab ? const_cast<AtQuery*>(context) : query;
        if (!source) continue;
        CObList& columns = source->GetColumnList();
        for (POSITION pos = columns.GetHeadPosition(); pos;) {
            auto* column = dynamic_cast<AtQCol*>(columns.GetNext(pos));
            if (!column || column->IsDescribedColumn()) continue;
            if (crosstab && (column->GetFlags() != 0 || column->GetLevel() == 0)) continue;
            ExprDataItem item;
            item.group = name;
            item.own = query == context;
            item.column = column;
            items.push_back(item);
        }
    }
    return items;
}

// ---------------------------------------------------------------- life

CExprEdit::CExprEdit() : CTokenEditView(FALSE), m_end(new AtExprEOExpr), m_palette(std::make_unique<TokenList>()) {
    m_end->SetNameStringId(IDS_EXPR_END_TEXT);
}

CExprEdit::~CExprEdit() {
    // The spans go first: they may still own tokens of the working
    // expression, never the end token.
    RemoveAllTokens();
    delete m_working;
    m_end->Release();
}

char CExprEdit::GetDecimalSeparator() const {
    // An environment may give a zero character for no separator. The point is used then, so the
    // callers have a usable character.
    const char separator = ResolveEditorEnvironment(m_context.environment).GetDecimalSeparator();
    return separator ? separator : '.';
}

CString CExprEdit::GetUserName() const { return ResolveEditorEnvironment(m_context.environment).GetCurrentUserName(); }

void CExprEdit::Init(IExprEditHost* host, const ExprEditContext& context, const AtExpr* expression, int kind,
                     BOOL emptyAllowed, std::vector<int> buttonCommands, UINT nameStringId) {
    // The members come first because the later steps read them: SetExpression needs the kind for a
    // new expression and the environment for the decimal separator, and the state update needs the
    // button commands. The palette is rebuilt before SetExpression so that the states land on the
    // nodes that stay in use.
    m_host = host;
    m_context = context;
    m_kind = kind;
    m_emptyAllowed = emptyAllowed;
    m_buttonCommands = std::move(buttonCommands);
    RebuildPalette();
    SetExpression(expression, nameStringId);
}

void CExprEdit::SetDataItems(std::vector<ExprDataItem> items) {
    m_dataItems = std::move(items);
    RebuildPalette();
    // The rebuilt palette has new nodes, whose states must be worked out for the token at the
    // caret.
    UpdateCommandStates();
}

void CExprEdit::RebuildPalette() {
    // m_singleLeaf points at a node of the palette that is about to be replaced, so it is cleared
    // with the other palette members before the old tree goes. The next UpdatePaletteStates finds
    // it again.
    m_constantsFolder = nullptr;
    m_rootConstants.clear();
    m_singleLeaf = nullptr;
    m_paletteSelection = nullptr;
    m_palette = std::make_unique<TokenList>();
    ++m_paletteGeneration;
    BuildTokenPalette(*this, *m_palette);
}

void CExprEdit::SetExpression(const AtExpr* expression, UINT nameStringId) {
    RemoveAllTokens();
    delete m_working;
    m_callers = expression;
    if (expression) {
        // The editor works on a copy, so the caller's expression is not changed by the edits;
        // m_callers just remembers which one it was.
        m_working = new AtExpr(*expression);
        m_defaultName = FALSE;
        m_name = m_working->GetName();
    } else {
        m_working = new AtExpr(m_kind);
        // While this flag is set, FollowNameFromText replaces the name with the start of the
        // expression's text. An expression that was handed in keeps the name it came with.
        m_defaultName = TRUE;
        m_name = nameStringId ? CString(ZelGetString(nameStringId)) : CString();
        m_working->SetName(m_name);
    }
    LoadTokens(*m_working);
    m_valid = ParseTokens(FALSE);
    UpdateCommandStates();
}

void CExprEdit::LoadTokens(AtExpr& expression) {
    RemoveAllTokens();
    // The list is taken before ClearTokens(FALSE), which lets the tokens go without releasing
    // them. From there the spans own them until CommitTokens, and m_working stays empty during the
    // edit.
    const std::vector<AtExprToken*> tokens = expression.GetTokens();
    expression.ClearTokens(FALSE);
    const char separator = GetDecimalSeparator();
    for (AtExprToken* token : tokens) {
        const CString text = TextOf(*token);
        AppendToken(CreateEditToken(token, separator), text);
    }
    auto end = std::make_unique<CExprEditToken>(m_end, FALSE);
    // The end token belongs to the editor, which releases it in its destructor. The span must not
    // own it, or RemoveAllTokens would release it as well and the next load would use a dead
    // token.
    end->ReleaseOwnership();
    end->SetDeletable(FALSE);
    AppendToken(std::move(end), TextOf(*m_end));
    // The caret starts on the end token, so the states computed next are those for adding at the
    // end, and an insertion goes in before it.
    SelectToken(*LastToken());
}

// Turns the text shown for a constant into the value it stores. Outer blanks go first, so that the
// quotes are found at the ends: a string shown as ' a' between blanks gives a with its inner blank
// kept. At most one quote is taken from each end, and quotes inside stay.
CString CExprEdit::StripConstantText(const CString& text, int tokenId, char decimalSeparator) {
    std::string value(text.GetString());
    const auto blank = [](char c) { return c == ' '; };
    while (!value.empty() && blank(value.front())) value.erase(value.begin());
    while (!value.empty() && blank(value.back())) value.pop_back();
    if (tokenId == TokId::StringConst) {
        if (!value.empty() && value.front() == '\'') value.erase(value.begin());
        if (!value.empty() && value.back() == '\'') value.pop_back();
    } else if (tokenId == TokId::NumberConst && decimalSeparator != '.' && decimalSeparator != '\0') {
        // The stored number uses a point whatever the user's separator is: with a comma, 1,5
        // becomes 1.5. Just the first separator is changed, so 1,5,2 becomes 1.5,2.
        const size_t at = value.find(decimalSeparator);
        if (at != std::string::npos) value[at] = '.';
    }
    return CString(value.c_str());
}

// Moves the tokens from the spans back into m_working in the order of the spans. It needs a
// working expression, which DetachExpression checks before the call.
void CExprEdit::CommitTokens() {
    const char separator = GetDecimalSeparator();
    for (const auto& span : m_tokens) {
        auto* edit = static_cast<CExprEditToken*>(span.get());
        AtExprToken* token = edit->GetExprToken();
        // A span that no longer owns its token was committed before or is the end span. Skipping
        // it keeps a repeated call from adding a token twice.
        if (!token || !edit->OwnsToken()) continue;
        // The span gives the token up before m_working takes it, so that one side alone will
        // release it.
        edit->ReleaseOwnership();
        if (token->GetId() == TokId::EOExpr) continue;
        // A constant is edited as text in its span, so the value is taken from the span's text and
        // not from what the token held before.
        if (IsConstantId(token->GetId()))
            static_cast<AtExprConstantToken*>(token)->SetValueText(
                StripConstantText(GetTokenText(*edit), token->GetId(), separator));
        m_working->AddToken(token);
    }
}

// Gives null when there is no working expression or it has no tokens. Otherwise the caller owns
// the result, and the editor has no working expression until the next SetExpression.
AtExpr* CExprEdit::DetachExpression() {
    if (!m_working) return nullptr;
    CommitTokens();
    if (m_working->IsEmpty()) return nullptr;
    // The name is kept in m_name during the edit, where FollowNameFromText may change it, and
    // reaches the expression here.
    m_working->SetName(m_name);
    m_working->Parse();
    AtExpr* detached = m_working;
    m_working = nullptr;
    // The spans stand for tokens that now belong to the caller.
    for (const auto& span : m_tokens) static_cast<CExprEditToken*>(span.get())->Reinit(nullptr);
    return detached;
}

// ---------------------------------------------------------------- parsing

std::vector<AtExprToken*> CExprEdit::GetExprTokens() const {
    std::vector<AtExprToken*> tokens;
    for (const auto& span : m_tokens)
        if (AtExprToken* token = static_cast<CExprEditToken*>(span.get())->GetExprToken()) tokens.push_back(token);
    return tokens;
}

int CExprEdit::ParseTokens(BOOL refreshEndHint, BOOL updateEndHint) {
    const std::vector<AtExprToken*> tokens = GetExprTokens();
    // The list is empty when no span has a token, as after DetachExpression, and that counts as
    // not valid. An expression with nothing entered still has its end token and does reach the
    // parser.
    if (tokens.empty()) return 0;
    CExprParser parser;
    int type = 0;
    int pushDown = 0;
    const BOOL valid = parser.Run(tokens, m_kind, &type, &pushDown, m_guided && m_kind == 2, FALSE);
    if (m_guided && updateEndHint) UpdateEndTokenHint(tokens, refreshEndHint);
    return valid;
}

// Chooses the guidance shown in the end span from the tokens just before it. The caret moves to
// the end span when the text is rewritten, so this must not run while the spans are half changed.
void CExprEdit::UpdateEndTokenHint(const std::vector<AtExprToken*>& tokens, BOOL refresh) {
    CToken* endSpan = LastToken();
    if (!endSpan || tokens.back() != m_end) return;
    UINT message = IDS_EXPR_END_TEXT;
    const size_t n = tokens.size();
    // The last token is the end token, so the one before it is at n - 2. The value -1 means that
    // nothing has been entered yet.
    const int before = n >= 2 ? tokens[n - 2]->GetId() : -1;
    if (before < 0) {
        message = IDS_EXPR_GUIDE_CHOOSE_ITEM;
    } else if (before == TokId::AtValue) {
        message = IDS_EXPR_GUIDE_CHOOSE_COMPARISON;
    } else if (IsComparisonId(before) || before == TokId::Between || before == TokId::LeftParen ||
               before == TokId::Comma) {
        message = IDS_EXPR_GUIDE_ENTER_VALUE;
    } else if (before == TokId::And && n >= 4) {
        // An And may join two conditions or the two bounds of a Between, and the tokens before it
        // tell which. With Equal, constant, And, end, n is 4 and tokens[0] is Equal, so a new item
        // is asked for. With Between in that place the second bound is asked for. The check for n
        // >= 4 keeps the index n - 4 in range.
        const int constant = tokens[n - 3]->GetId();
        const int first = tokens[n - 4]->GetId();
        if (IsConstantId(constant) && (IsComparisonId(first) || first == TokId::LeftParen))
            message = IDS_EXPR_GUIDE_CHOOSE_ITEM;
        else if (IsConstantId(constant) && first == TokId::Between)
            message = IDS_EXPR_GUIDE_ENTER_VALUE;
    }
    // An unchanged message leaves the text and the selection alone, unless the caller asks for a
    // rewrite.
    if (!refresh && m_end->GetNameStringId() == message) return;
    m_end->SetNameStringId(message);
    const CString text = TextOf(*m_end);
    SetSel(endSpan->GetStart(), GetTextLength());
    // Replacing the guidance is not an edit by the user, so the modified flag is put back to what
    // it was.
    const BOOL modified = m_modified;
    EditReplaceSel(ZelUtf8ToChars(std::string(text.GetString())));
    m_modified = modified;
    // The new message may be longer or shorter than the old one, so the span is measured again up
    // to the end of the text.
    endSpan->SetLength(GetTextLength() - endSpan->GetStart());
    SelectToken(*endSpan);
}

void CExprEdit::Reparse() {
    m_valid = ParseTokens(FALSE);
    UpdateCommandStates();
}

int CExprEdit::IsValid(BOOL show) {
    // A count of 1 means that the end span stands alone, so the expression is empty.
    if (m_emptyAllowed && GetTokenCount() == 1) return 1;
    if (m_valid || !show) return m_valid;
    // The caret goes to the first token with a parse error, to show the user where the entry
    // fails.
    for (const auto& span : m_tokens) {
        AtExprToken* token = static_cast<CExprEditToken*>(span.get())->GetExprToken();
        if (token && token->HasParseError()) {
            SelectToken(*span);
            break;
        }
    }
    // This call sets a hint of its own for the token at the caret, so the message about the
    // invalid expression has to come after it.
    UpdateCommandStates();
    SetHint(ZelGetString(IDS_EXPR_EDITOR_INVALID));
    return 0;
}

// ---------------------------------------------------------------- inserting

CExprEditToken* CExprEdit::EditTokenAt(int index) const {
    // An index outside the row gives null, so callers need not check the count first.
    if (index < 0 || index >= GetTokenCount()) return nullptr;
    return static_cast<CExprEditToken*>(m_tokens[static_cast<size_t>(index)].get());
}

CExprEditToken* CExprEdit::GetEndEditToken() const { return static_cast<CExprEditToken*>(LastToken()); }

CExprEditToken* CExprEdit::FindPlaceholder() const {
    for (const auto& span : m_tokens) {
        AtExprToken* token = static_cast<CExprEditToken*>(span.get())->GetExprToken();
        if (token && (token->GetId() == TokId::PlaceHolder || token->GetId() == TokId::ArgumentPlaceHolder))
            return static_cast<CExprEditToken*>(span.get());
    }
    return nullptr;
}

BOOL CExprEdit::SelectFirstPlaceholder() {
    CExprEditToken* placeholder = FindPlaceholder();
    if (!placeholder) return FALSE;
    SelectToken(*placeholder);
    return TRUE;
}

void CExprEdit::SelectEndToken() {
    if (CToken* end = LastToken()) SelectToken(*end);
}

// Takes the token over and puts it before the caret's token, or in place of that token when it is
// a fitting placeholder.
void CExprEdit::InsertToken(AtExprToken* token) {
    if (!token) return;
    auto* anchor = static_cast<CExprEditToken*>(GetCurrentToken());
    AtExprToken* anchorToken = anchor ? anchor->GetExprToken() : nullptr;
    const bool replace = IsPlaceholderFor(anchorToken, token);
    const CString text = TextOf(*token);
    std::unique_ptr<CExprEditToken> span = CreateEditToken(token, GetDecimalSeparator());
    CExprEditToken* inserted = span.get();
    InsertTokenBefore(std::move(span), text, anchor);
    // The placeholder marks the place for the insertion, so it can go only after the new span is
    // in.
    if (replace) DeleteToken(anchor);
    // The caret goes first into the new token if that can be edited, then to the first placeholder
    // left anywhere in the row. Failing both, it returns to the old anchor; a replaced anchor is
    // already deleted and must not be touched, so the end token is selected then.
    if (!inserted->EnterEdit(*this) && !SelectFirstPlaceholder()) {
        if (replace || !anchor)
            SelectEndToken();
        else
            SelectToken(*anchor);
    }
    AfterInsertion();
}

void CExprEdit::InsertTokens(std::vector<AtExprToken*> tokens) {
    // Null entries are dropped first, because the loop below dereferences each token and
    // tokens.front() decides about the placeholder.
    tokens.erase(std::remove(tokens.begin(), tokens.end(), nullptr), tokens.end());
    if (tokens.empty()) return;
    auto* anchor = static_cast<CExprEditToken*>(GetCurrentToken());
    AtExprToken* anchorToken = anchor ? anchor->GetExprToken() : nullptr;
    // Just the first token's type is compared with the placeholder. If it fits, the whole group
    // takes the placeholder's place.
    const bool replace = IsPlaceholderFor(anchorToken, tokens.front());
    const char separator = GetDecimalSeparator();
    for (AtExprToken* token : tokens) {
        const CString text = TextOf(*token);
        // Each token goes in before the same anchor, which keeps their order: a, b, c before x
        // gives a, b, c, x.
        InsertTokenBefore(CreateEditToken(token, separator), text, anchor);
    }
    if (replace) DeleteToken(anchor);
    if (!SelectFirstPlaceholder()) {
        if (replace || !anchor)
            SelectEndToken();
        else
            SelectToken(*anchor);
    }
    AfterInsertion();
}

void CExprEdit::ReplaceToken(const AtExprToken* old, AtExprToken* token) {
    for (const auto& span : m_tokens)
        if (static_cast<CExprEditToken*>(span.get())->GetExprToken() == old) {
            SelectToken(*span);
            // ReplaceSelection changes m_tokens, so the loop must end here; its iterator may no
            // longer be valid.
            ReplaceSelection(token);
            return;
        }
    // The token was handed over even if the old one is not found, so it is released here and not
    // left to the caller.
    if (token) token->Release();
}

void CExprEdit::ReplaceSelection(AtExprToken* token) {
    if (!token) return;
    const CString text = TextOf(*token);
    InsertTokenAtCaret(CreateEditToken(token, GetDecimalSeparator()), text);
    m_valid = ParseTokens(FALSE);
    UpdateCommandStates();
    AutoInsertSingleChoice();
    if (m_host) m_host->OnExpressionChanged();
}

// The order matters: the states depend on what the parse noted in the tokens, and
// AutoInsertSingleChoice needs both the parse errors and the single leaf found during the state
// update. The host is told last, when the name is up to date too.
void CExprEdit::AfterInsertion() {
    m_valid = ParseTokens(FALSE);
    UpdateCommandStates();
    AutoInsertSingleChoice();
    FollowNameFromText();
    if (m_host) m_host->OnExpressionChanged();
}

namespace {
// The longest name a new expression takes from its text.
constexpr size_t kFollowedNameLength = 31;
}  // namespace

void CExprEdit::FollowNameFromText() {
    if (!m_defaultName) return;
    // The expression's own text: what precedes the end marker's span (its
    // hint is the editor's, never part of a name), its first line, at most
    // kFollowedNameLength characters.
    std::u32string text = GetText();
    // The owner is compared through AtExprToken first, because a plain cast of the derived pointer
    // to void* could give a different address.
    if (const CToken* pEnd = LastToken(); pEnd != nullptr && pEnd->GetOwner() == static_cast<void*>(static_cast<AtExprToken*>(m_end)))
        text.resize(std::min<size_t>(text.size(), static_cast<size_t>(std::max(pEnd->GetStart(), 0))));
    // Without a line break, find gives npos and the limit of 31 applies. The cut is made on whole
    // characters before the conversion to UTF-8, so it cannot split the bytes of one. Trimming
    // comes afterwards, so the name may be shorter than the limit.
    std::u32string line = text.substr(0, std::min(text.find(U'\n'), kFollowedNameLength));
    CString name(ZelCharsToUtf8(line).c_str());
    name.Trim();
    m_name = name;
}

// ---------------------------------------------------------------- states

AtExprToken* CExprEdit::GetCurrentAnnotation(DWORD* w1, DWORD* w2, WORD* mask) const {
    // Without a token at the caret the results are zero and the return value is null. Each output
    // pointer may be null if the caller does not need it.
    DWORD a = 0, b = 0;
    WORD c = 0;
    auto* span = static_cast<CExprEditToken*>(GetCurrentToken());
    AtExprToken* token = span ? span->GetExprToken() : nullptr;
    if (token) token->GetAnnotationBits(&a, &b, &c);
    if (w1) *w1 = a;
    if (w2) *w2 = b;
    if (mask) *mask = c;
    return token;
}

BOOL CExprEdit::IsCommandEnabledAtCaret(int command) const {
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    const AtExprToken* token = GetCurrentAnnotation(&w1, &w2, &mask);
    return IsCommandEnabled(nullptr, command, 0, token, w1, w2, mask);
}

BOOL CExprEdit::IsButtonEnabled(int command) const {
    // A command whose state was never computed counts as disabled.
    const auto it = m_buttonStates.find(command);
    return it != m_buttonStates.end() && it->second;
}

void CExprEdit::UpdateCommandStates() {
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    const AtExprToken* token = GetCurrentAnnotation(&w1, &w2, &mask);
    for (int command : m_buttonCommands) m_buttonStates[command] = IsCommandEnabled(nullptr, command, 0, token, w1, w2, mask);
    UpdatePaletteStates();
    CString help;
    if (token) token->GetHelpText(help);
    if (token && !help.IsEmpty())
        SetHint(help);
    else
        SetHint(ZelGetString(IDS_EXPR_DEFAULT_HINT));
}

void CExprEdit::UpdatePaletteStates() {
    // UpdateFolderStates gathers these two across the whole recursion, so they are reset once here
    // and not within it.
    m_singleLeafFound = FALSE;
    m_singleLeaf = nullptr;
    DWORD w1 = 0, w2 = 0;
    WORD mask = 0;
    const AtExprToken* token = GetCurrentAnnotation(&w1, &w2, &mask);
    UpdateFolderStates(*m_palette, token, w1, w2, mask);
    if (!m_constantsFolder) return;
    // A single constant that fits is offered directly at the root, and the folder is disabled.
    // With none or several, the root entries are disabled and the folder keeps the state the walk
    // gave it. If only a date constant fits, the count is 1 and the root entries keep their
    // states.
    int enabled = 0;
    for (const auto& child : m_constantsFolder->GetChildren()) enabled += child->IsEnabled() ? 1 : 0;
    if (enabled == 1)
        m_constantsFolder->SetEnabled(FALSE);
    else
        for (TokNode* node : m_rootConstants) node->SetEnabled(FALSE);
}

// Sets the state of each node below the folder, which is itself enabled if at least one child is.
// The loop does not stop at the first enabled child, since the others need their states and the
// search for a single leaf has to see all of them.
BOOL CExprEdit::UpdateFolderStates(TokFolder& folder, const AtExprToken* token, DWORD w1, DWORD w2, WORD mask) {
    BOOL any = FALSE;
    for (const auto& child : folder.GetChildren()) {
        BOOL enabled = FALSE;
        if (child->IsFolder()) {
            enabled = UpdateFolderStates(static_cast<TokFolder&>(*child), token, w1, w2, mask);
        } else {
            const auto& leaf = static_cast<const TokToken&>(*child);
            const auto* function = dynamic_cast<const TokFunction*>(&leaf);
            // The value -1 stands for a leaf that is no function, so it matches neither class
            // below.
            const int functionKind = function ? function->GetDefinition()->GetKind() : -1;
            // Where operands go to the database, functions of the program
            // (class 0) are not offered; where a local function stands, the
            // database's own (class 1) are not.
            if ((function && (w2 & ParseContext::DatabaseOnly) && functionKind == 0) ||
                (function && (w2 & ParseContext::LocalFunction) && functionKind == 1))
                enabled = FALSE;
            else
                enabled = IsCommandEnabled(&leaf, leaf.GetCommandId(), leaf.GetTypeMask(), token, w1, w2, mask);
            if (enabled) {
                // The first enabled leaf is the single choice until a second one shows.
                m_singleLeaf = m_singleLeafFound ? nullptr : &leaf;
                // The flag stays set after m_singleLeaf has gone back to null, so a third enabled
                // leaf cannot pass for the only one.
                m_singleLeafFound = TRUE;
            }
        }
        child->SetEnabled(enabled);
        any = any || enabled;
    }
    folder.SetEnabled(any);
    return any;
}

void CExprEdit::AutoInsertSingleChoice() {
    if (!m_singleLeaf || !m_singleLeaf->GetAutoInsert()) return;
    for (const auto& span : m_tokens) {
        AtExprToken* token = static_cast<CExprEditToken*>(span.get())->GetExprToken();
        if (!token || !token->HasParseError()) continue;
        // The choice is posted and not run at once, because the caller is still finishing its own
        // insertion. It is posted only if the caret is on the first faulty token; later errors are
        // not looked at.
        if (span.get() == GetCurrentToken()) Post(m_singleLeaf->GetCommandId(), m_singleLeaf->GetCommandData());
        return;
    }
}

void CExprEdit::Post(int command, const void* data) {
    m_posted.emplace_back(command, data);
    if (m_host) m_host->PostCommand();
}

void CExprEdit::RunPostedCommands() {
    while (!m_posted.empty()) {
        // The entry is copied and removed before it runs, since the command may post further ones.
        // The loop runs those in the same call.
        const auto [command, data] = m_posted.front();
        m_posted.pop_front();
        OnCommand(command, data);
    }
}

void CExprEdit::SetHint(const CString& text) {
    m_hint = text;
    if (m_host) m_host->ShowHint(text);
}

void CExprEdit::ShowCommandHint(int command) {
    if (command == 0) {
        SetHint(ZelGetString(IDS_EXPR_DEFAULT_HINT));
    } else if (command >= ExprCmd::FirstDataItem && command <= ExprCmd::LastDataItem) {
        const size_t index = static_cast<size_t>(command - ExprCmd::FirstDataItem);
        CString text;
        // An index beyond the current data items leaves the hint empty.
        if (index < m_dataItems.size())
            text.Format(ZelGetString(IDS_EXPR_DATA_ITEM_HINT), m_dataItems[index].GetDisplayText(FALSE).GetString());
        SetHint(text);
    } else {
        // For the other commands, the command number is also the id of the hint text.
        SetHint(ZelGetString(static_cast<UINT>(command)));
    }
}

BOOL CExprEdit::CanCopySelection() const {
    const std::vector<CToken*> inside = GetTokensInSelection();
    // Two selected tokens include at least one besides the end token. A single one must not be the
    // end token, which has nothing to copy.
    return inside.size() >= 2 || (inside.size() == 1 && inside.front() != LastToken());
}

BOOL CExprEdit::CanPaste() const {
    IZelClipboard* clipboard = ZelService<IZelClipboard>::Find();
    if (!clipboard) return FALSE;
    // Copied tokens can be pasted whatever the caret is on, while for plain text CanPasteText
    // decides.
    if (clipboard->IsFormatAvailable(ExpressionClipboardFormat())) return TRUE;
    return CanPasteText(clipboard->IsFormatAvailable(CF_TEXT));
}

CString CExprEdit::GetSelectionText() const {
    CString text;
    // The end token's text is the editor's guidance, so it is left out.
    for (CToken* span : GetTokensInSelection())
        if (span != LastToken()) text += GetTokenText(*span);
    text.Trim();
    return text;
}

BOOL CExprEdit::CopySelection() {
    if (!CanCopySelection()) return FALSE;
    IZelClipboard* clipboard = ZelService<IZelClipboard>::Find();
    if (!clipboard || !clipboard->CanOpen()) return FALSE;
    ClipboardData data;
    data.SetText(std::string(GetSelectionText().GetString()));
    // The tokens themselves travel too, so that a paste gets them whole.
    AtExpr copy(m_kind);
    std::vector<AtExprToken*> tokens;
    for (CToken* span : GetTokensInSelection())
        if (span != LastToken())
            if (const AtExprToken* token = static_cast<CExprEditToken*>(span)->GetExprToken()) tokens.push_back(const_cast<AtExprToken*>(token));
    // The temporary expression gets copies, because the spans still own the selected tokens and it
    // destroys its own when the function ends.
    copy.AppendTokenCopies(tokens);
    data.Set(ExpressionClipboardFormat(), StoreExpressionBytes(copy));
    return clipboard->Put(data);
}

void CExprEdit::ClearSelection() {
    DeleteSelection();
    m_valid = ParseTokens(FALSE);
    IsValid(TRUE);
    UpdateCommandStates();
    if (m_host) m_host->OnExpressionChanged();
}

BOOL CExprEdit::CutSelection() {
    // Nothing is deleted unless the copy reached the clipboard, so a failed cut loses no tokens.
    if (!CopySelection()) return FALSE;
    ClearSelection();
    return TRUE;
}

// FALSE means that no tokens could be read, and PasteFromClipboard then tries the text. Once
// tokens were loaded the result is TRUE even if they could not be bound, so their text is not
// pasted instead.
BOOL CExprEdit::PasteTokensFromClipboard(IZelClipboard& clipboard) {
    const UINT format = ExpressionClipboardFormat();
    if (!clipboard.IsFormatAvailable(format)) return FALSE;
    ClipboardData::Bytes bytes;
    if (!clipboard.Take(format, bytes)) return FALSE;
    std::unique_ptr<AtExpr> pasted = LoadExpressionBytes(bytes);
    if (!pasted || pasted->IsEmpty()) return FALSE;
    std::vector<AtExprToken*> tokens = pasted->GetTokens();
    pasted->ClearTokens(FALSE);  // the tokens are the paste's now
    std::vector<AtExprToken*> removed;
    // Binding fits the tokens to this expression's kind, name and query, and moves those it takes
    // out into removed, which is freed below.
    const BOOL bound = RebindPastedTokens(tokens, m_kind, m_name, GetExprTokens(), m_context.query, nullptr, removed);
    std::vector<AtQCol*> carried;
    // The columns are collected while the tokens still lead to them. They are deleted after the
    // tokens are released, so that no token is left with a deleted column.
    CollectCarriedColumns(removed, carried);
    if (bound) {
        InsertTokens(tokens);
    } else {
        // When binding fails, the pasted tokens are not inserted either, so their columns join the
        // list and they are released here.
        CollectCarriedColumns(tokens, carried);
        for (AtExprToken* token : tokens) token->Release();
        ZelMessageBeep(16);
    }
    for (AtExprToken* token : removed) token->Release();
    for (AtQCol* column : carried) delete column;
    m_valid = ParseTokens(FALSE);
    UpdateCommandStates();
    if (m_host) m_host->OnExpressionChanged();
    return TRUE;
}

BOOL CExprEdit::PasteFromClipboard() {
    IZelClipboard* clipboard = ZelService<IZelClipboard>::Find();
    if (!clipboard) return FALSE;
    // Copied tokens come in whole; without them a text goes into the
    // editable token at the caret.
    if (PasteTokensFromClipboard(*clipboard)) return TRUE;
    if (!clipboard->IsFormatAvailable(CF_TEXT)) return FALSE;
    ClipboardData::Bytes bytes;
    if (!clipboard->Take(CF_TEXT, bytes)) return FALSE;
    ClipboardData data;
    // The bytes go through a ClipboardData so that GetText turns them into a string.
    data.Set(CF_TEXT, std::move(bytes));
    if (!PasteText(CString(data.GetText().c_str()))) return FALSE;
    m_valid = ParseTokens(FALSE);
    UpdateCommandStates();
    if (m_host) m_host->OnExpressionChanged();
    return TRUE;
}

BOOL CExprEdit::HasAggregateWithoutFor() const {
    int aggregates = 0;
    int forClauses = 0;
    for (const AtExprToken* token : GetExprTokens()) {
        if (token->IsAggregate()) ++aggregates;
        if (token->GetId() == TokId::BreakFor) ++forClauses;
    }
    // The counts are compared without pairing the tokens: two aggregates and one for clause give 2
    // > 1, so one aggregate has none.
    return aggregates > forClauses;
}

BOOL CExprEdit::IsSinglePromptExpression() const {
    // The count of 2 means one token and the end token. With a report document the answer is FALSE
    // whatever the expression holds.
    if (m_context.hasReportDocument || GetTokenCount() != 2) return FALSE;
    const AtExprToken* first = EditTokenAt(0)->GetExprToken();
    return first && first->GetId() == TokId::Prompt;
}

// ---------------------------------------------------------------- input

void CExprEdit::OnTokensChanged(BOOL reparse) {
    if (!m_working && !m_end) return;
    // The spans may be half-way through a change here: the end token's
    // guidance is brought up to date once the change is complete.
    if (reparse) m_valid = ParseTokens(FALSE, FALSE);
    UpdateCommandStates();
}

BOOL CExprEdit::AnnotateToken(CToken&) { return TRUE; }

void CExprEdit::OnEditorKey(TokenEditKey key, BOOL enter) {
    CToken* before = GetCurrentToken();
    // This is noted before the key is handled, because OnKeyDown may delete the token that before
    // points at.
    const BOOL editable = before && before->IsEditable();
    if (enter) {
        if (editable) {
            // Enter leaves an editable token for the first placeholder, or else for the token just
            // after it. On a token that is not editable, Enter does nothing.
            if (!SelectFirstPlaceholder())
                if (CToken* next = TokenAt(before->GetEnd() + 1)) SelectToken(*next);
            UpdateCommandStates();
        }
    } else {
        OnKeyDown(key);
        // Deleting can change what stands before the end token or the end span's own text, so the
        // guidance is rewritten even if the message stays the same.
        if (m_guided && (key == TokenEditKey::Backspace || key == TokenEditKey::Delete)) ParseTokens(TRUE);
    }
    // Keys in an editable token may change its text without an insertion, so the name, the host
    // and the modified flag are brought up to date here.
    if (editable) {
        FollowNameFromText();
        if (m_host) m_host->OnExpressionChanged();
        m_modified = TRUE;
    }
}
