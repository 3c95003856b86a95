/*
 * Keeps an expression as an ordered vector of owned tokens and answers questions about it by
 * scanning that vector. Constructors and rewrites fill the vector, and those that end in Parse
 * write the data type, push-down flag and parsed flag back into the expression. Edits that stop
 * short of Parse leave m_parsed FALSE for the caller to settle. Questions about value-reference
 * tokens are passed on to the referenced value, so nested expressions answer recursively.
 * Serialize stores token ids with their payloads, and CloneExprToken copies single tokens through
 * an archive in memory.
 */
#include "AtExpr.h"

#include "ArchiveMode.h"
#include "AtExprAggregateTokens.h"
#include "AtExprConstantTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "BuildGates.h"
#include "CExprParser.h"
#include "CFile.h"
#include "ExprEnvironment.h"
#include "ExprPrompt.h"
#include "ExprStrings.h"
#include "ExprTokenIds.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelTextIds.h"

#include <algorithm>

IMPLEMENT_SERIAL(AtExpr, AtValue, 0)

AtExprToken* CloneExprToken(const AtExprToken& token) {
    try {
        // Both scopes span the write and the read, so the two halves of the copy run under the
        // same modes.
        ArchiveModeScope mode(ZEL_ARCHIVE_COPY_SHARED_REFS);
        MetaRefModeScope link(2);
        CMemFile file;
        {
            MFCArchive out(&file, CArchive::store);
            out.WriteObject(&token);
            // Closing flushes the archive's buffer into the memory file, so it has to happen
            // before the file is rewound and read.
            out.Close();
        }
        file.SeekToBegin();
        MFCArchive in(&file, CArchive::load);
        AtExprToken* copy = ReadTypedObject<AtExprToken>(in);
        in.Close();
        return copy;
    } catch (CException&) {
        // An archive failure becomes null, which AddToken and the copy constructor skip;
        // exceptions of other types pass on to the caller.
        return nullptr;
    }
}

// ---------------------------------------------------------------- construction

AtExpr::AtExpr() = default;
AtExpr::AtExpr(int kind) : m_kind(kind) {}

// The kind is set in the initializer list, ahead of Parse, because parsing fails while it is still
// KindNone.
AtExpr::AtExpr(IExprMetaObject* column, AtNode* parent, const char* name, DWORD flags)
    : AtValue(parent, name, flags), m_kind(KindSingleValue) {
    AddToken(new AtExprAtColumnMeta(column));
    Parse();
}

AtExpr::AtExpr(AtValue* value, AtNode* parent, const char* name, DWORD flags)
    : AtValue(parent, name, flags), m_kind(KindSingleValue) {
    AddToken(new AtExprAtValue(value));
    Parse();
}

AtExpr::AtExpr(IExprPromptHolder* holder, AtNode* parent, const char* name, DWORD flags)
    : AtValue(parent, name, flags) {
    IExprPrompt* prompt = holder ? holder->GetPrompt() : nullptr;
    // The factory answers null for an id without a class. The kind is assigned only after the last
    // early return, so a failed construction keeps KindNone and an empty list.
    AtExprToken* token = prompt ? CreateExprToken(TokId::Prompt) : nullptr;
    if (!token) return;
    token->SetPromptHolder(holder);
    // The token has not reached the list yet, so the destructor would not free it; it is released
    // here when it took no prompt from the holder.
    if (!token->GetPrompt()) {
        token->Release();
        return;
    }
    m_kind = KindCalculation;
    // Parse starts from the current data type, so the prompt's type has to be in place before it
    // runs.
    SetDataType(prompt->GetPromptDataType());
    AddToken(token);
    Parse();
}

AtExpr::AtExpr(AtExprToken* function, AtValue* value) : m_kind(KindCalculation) {
    AddToken(function);
    AddToken(new AtExprLeftParenthesis);
    AddToken(new AtExprAtValue(value));
    AddToken(new AtExprRightParenthesis);
    Parse();
}

// With forColumns holding c1 and c2 the list becomes aggregate ( column ) for c1 , c2, eight
// tokens. A null forColumns leaves the for part out, while an empty one still adds the for token.
AtExpr::AtExpr(AtExprToken* aggregate, AtQCol* column, const std::vector<AtQCol*>* forColumns)
    : m_kind(KindCalculation) {
    IExprEnvironment& env = GetExprEnvironment();
    AddToken(aggregate);
    AddToken(new AtExprLeftParenthesis);
    AddToken(new AtExprAtValue(env.CreateQueryColumnReference(column)));
    AddToken(new AtExprRightParenthesis);
    if (forColumns) {
        AddToken(new AtExprBreakFor);
        bool first = true;
        for (AtQCol* c : *forColumns) {
            if (!first) AddToken(new AtExprComma);
            AddToken(new AtExprAtValue(env.CreateQueryColumnReference(c)));
            first = false;
        }
    }
    Parse();
}

// Tokens are cloned because each list releases its own. The parse results are copied along with
// them, so no new parse runs. The aggregate option passes on here but not through an archive,
// since Serialize does not write it.
AtExpr::AtExpr(const AtExpr& other)
    : AtValue(other), m_parsed(other.m_parsed), m_pushDown(other.m_pushDown), m_kind(other.m_kind),
      m_prefilter(other.m_prefilter), m_aggregateOption(other.m_aggregateOption) {
    for (AtExprToken* token : other.m_tokens)
        if (AtExprToken* copy = CloneExprToken(*token)) m_tokens.push_back(copy);
}

// The tokens go first; the environment then gets the pointer while the object is still an AtExpr,
// but one with an empty list.
AtExpr::~AtExpr() {
    DeleteTokens();
    GetExprEnvironment().OnExpressionDestroyed(this);
}

void AtExpr::DeleteTokens() {
    // Gives up the list's reference to each token; clearing the vector afterwards makes a second
    // call harmless.
    for (AtExprToken* token : m_tokens) token->Release();
    m_tokens.clear();
}

AtExpr* AtExpr::CreateNullExpression(int type, const char* name) {
    auto* expr = new AtExpr(KindCalculation);
    expr->SetName(name);
    expr->AddToken(new AtExprNull(type));
    expr->Parse();
    return expr;
}

AtExpr* AtExpr::CreateRunningSumExpression(AtValue* reference, const CString& columnName) {
    // Tested before any token is made, so a null reference allocates nothing.
    if (!reference) return nullptr;
    AtExprToken* tokens[] = {CreateExprToken(TokId::RSum), CreateExprToken(TokId::LeftParen),
                             new AtExprAtValue(reference), CreateExprToken(TokId::RightParen),
                             CreateExprToken(TokId::BreakFor), CreateExprToken(TokId::Report)};
    auto* expr = new AtExpr(KindCalculation);
    // AddToken takes over each token and skips a null one from the factory.
    for (AtExprToken* token : tokens) expr->AddToken(token);
    CString name;
    // The name is the loaded text followed by the column name in parentheses: a column named Sales
    // gives the text, a space and (Sales).
    LoadExprString(ExprString::RunningSumName, name);
    name += " (";
    name += columnName;
    name += ")";
    expr->SetName(name);
    expr->Parse();
    return expr;
}

// ---------------------------------------------------------------- token list

void AtExpr::AddToken(AtExprToken* token) {
    // Skipping null lets callers pass in the results of CloneExprToken and CreateExprToken
    // untested. Otherwise the caller's reference passes to the list.
    if (!token) return;
    m_tokens.push_back(token);
    m_parsed = FALSE;
}

void AtExpr::ClearTokens(BOOL deleteTokens) {
    m_parsed = FALSE;
    // With deleteTokens FALSE the pointers are forgotten without a Release, so somebody else must
    // have taken the tokens over already.
    if (deleteTokens)
        DeleteTokens();
    else
        m_tokens.clear();
}

void AtExpr::AppendTokenCopies(const std::vector<AtExprToken*>& tokens) {
    for (AtExprToken* token : tokens) AddToken(CloneExprToken(*token));
}

void AtExpr::AppendTokensOf(const AtExpr& other) { AppendTokenCopies(other.m_tokens); }

void AtExpr::AppendAnd(AtExpr* other) {
    // Appending an expression to itself is refused because the loop below would grow the vector it
    // is walking.
    if (!other || other == this) return;
    // Joining a = 1 with b = 2 gives 3 + 1 + 3 = 7 tokens. No parentheses are added, so an or on
    // either side has to be wrapped beforehand to keep its grouping. The caller parses afterwards.
    AddToken(new AtExprOperatorAnd);
    for (AtExprToken* token : other->m_tokens) AddToken(token);
    // The tokens now belong to this list, so other's vector is cleared without releasing them.
    other->m_tokens.clear();
    other->m_parsed = FALSE;
}

// Takes over token and wraps a + b as token ( a + b ), going from three tokens to six. The answer
// is TRUE whatever the parse yields; IsParsed tells whether the new form parsed.
BOOL AtExpr::WrapWith(AtExprToken* token) {
    m_parsed = FALSE;
    std::vector<AtExprToken*> tokens;
    tokens.reserve(m_tokens.size() + 3);
    tokens.push_back(token);
    tokens.push_back(new AtExprLeftParenthesis);
    tokens.insert(tokens.end(), m_tokens.begin(), m_tokens.end());
    tokens.push_back(new AtExprRightParenthesis);
    // After the swap the local vector holds the old pointers and dies without releasing them,
    // which is right because the new list holds the same tokens.
    m_tokens.swap(tokens);
    Parse();
    return TRUE;
}

void AtExpr::ToConditionFlag() {
    // The result is a number and no longer a condition, and the kind must say so before Parse
    // runs.
    m_kind = KindCalculation;
    m_parsed = FALSE;
    std::vector<AtExprToken*> tokens;
    tokens.push_back(new AtExprConditionalIf);
    tokens.push_back(new AtExprLeftParenthesis);
    tokens.insert(tokens.end(), m_tokens.begin(), m_tokens.end());
    tokens.push_back(new AtExprRightParenthesis);
    tokens.push_back(new AtExprConditionalThen);
    tokens.push_back(new AtExprLeftParenthesis);
    tokens.push_back(new AtExprNumberConstant("1"));
    tokens.push_back(new AtExprRightParenthesis);
    tokens.push_back(new AtExprConditionalElse);
    tokens.push_back(new AtExprLeftParenthesis);
    tokens.push_back(new AtExprNumberConstant("0"));
    tokens.push_back(new AtExprRightParenthesis);
    m_tokens.swap(tokens);
    Parse();
}

BOOL AtExpr::FromConditionFlag() {
    // Only the exact shape that ToConditionFlag builds is taken apart.
    static constexpr int kTail[] = {TokId::RightParen, TokId::Then,        TokId::LeftParen,
                                    TokId::NumberConst, TokId::RightParen, TokId::Else,
                                    TokId::LeftParen,  TokId::NumberConst, TokId::RightParen};
    const size_t n = m_tokens.size();
    // The frame is 2 tokens in front and 9 behind, so 12 is the smallest list that still has a
    // condition token between them.
    if (n < 12 || m_tokens[0]->GetId() != TokId::If || m_tokens[1]->GetId() != TokId::LeftParen) return FALSE;
    // Compares the last nine tokens by id. With 14 tokens the tail starts at index 5 and the
    // condition fills indexes 2 to 4. Nothing has been changed up to here, so a mismatch can
    // simply return.
    for (size_t i = 0; i < 9; ++i)
        if (m_tokens[n - 9 + i]->GetId() != kTail[i]) return FALSE;
    // ToConditionFlag keeps no record of the former kind, so the result is KindCondition even if
    // the expression began as a filter or a join.
    m_kind = KindCondition;
    m_parsed = FALSE;
    for (size_t i = 0; i < 2; ++i) m_tokens[i]->Release();
    for (size_t i = n - 9; i < n; ++i) m_tokens[i]->Release();
    // The tail is erased before the front, because removing the two leading tokens first would
    // shift the index n - 9.
    m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(n - 9), m_tokens.end());
    m_tokens.erase(m_tokens.begin(), m_tokens.begin() + 2);
    Parse();
    return TRUE;
}

// ---------------------------------------------------------------- parse state

BOOL AtExpr::Parse() {
    CExprParser parser;
    // The current type goes in as the starting value and the parser may replace it. Type and
    // push-down flag are stored after a failed parse too, so check the parsed flag before relying
    // on them.
    int type = GetDataType();
    int pushDown = 0;
    m_parsed = parser.ParseExpr(*this, &type, &pushDown, FALSE);
    SetDataType(type);
    m_pushDown = pushDown != 0;
    return m_parsed;
}

void AtExpr::UpdateKind() {
    // Only calculation and single value swap with each other; joins, filters and conditions keep
    // their kind. A lone reference becomes KindSingleValue, and once more tokens follow it the
    // next call turns it back into KindCalculation.
    if (m_kind == KindCalculation || m_kind == KindSingleValue)
        m_kind = IsSingleValueReference() ? KindSingleValue : KindCalculation;
}

// ---------------------------------------------------------------- shape queries

BOOL AtExpr::IsSingleValueReference() const {
    return m_tokens.size() == 1 &&
           (m_tokens[0]->GetId() == TokId::AtValue || m_tokens[0]->GetId() == TokId::ColumnMeta);
}

AtValue* AtExpr::GetSingleReferencedValue() const {
    // Stricter than IsSingleValueReference, which also accepts a column-metadata token: that one
    // answers TRUE there but gives null here.
    if (m_tokens.size() != 1 || m_tokens[0]->GetId() != TokId::AtValue) return nullptr;
    return m_tokens[0]->GetReferencedValue();
}

IExprMetaObject* AtExpr::GetSingleDatabaseColumn() const {
    AtValue* value = GetSingleReferencedValue();
    // Each pass follows one link, for example from a query column to its expression's single
    // reference, then from a catalog reference to its catalog value. The depth limit ends a
    // circular chain with null.
    for (int depth = 0; value && depth < kMaxExprReferenceDepth; ++depth) {
        switch (value->GetValueKind()) {
            case AtValueKind::CatalogDataItem: return value->GetMetaColumn();
            case AtValueKind::Expression: value = static_cast<AtExpr*>(value)->GetSingleReferencedValue(); break;
            case AtValueKind::QueryColumnRef: {
                AtExpr* e = value->GetReferencedExpression();
                value = e ? e->GetSingleReferencedValue() : nullptr;
                break;
            }
            case AtValueKind::CatalogRef: value = value->GetCatalogValue(); break;
            default: return nullptr;
        }
    }
    return nullptr;
}

void AtExpr::CollectBaseColumns(std::vector<AtValue*>& list) const { CollectBaseColumns(list, 0); }

void AtExpr::CollectBaseColumns(std::vector<AtValue*>& list, int depth) const {
    // Ends circular references that the comparison with this does not catch, such as two
    // expressions that refer to each other.
    if (depth > kMaxExprReferenceDepth) return;
    for (AtExprToken* token : m_tokens) {
        AtValue* value = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (!value) continue;
        const AtValueKind kind = value->GetValueKind();
        // A catalog reference is listed itself and not followed to the value behind it. The same
        // list travels through the recursion, so the duplicate test also covers what nested
        // expressions and the caller added.
        if (kind == AtValueKind::CatalogDataItem || kind == AtValueKind::CatalogRef) {
            if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
        } else if (kind == AtValueKind::Expression) {
            if (value != this) static_cast<AtExpr*>(value)->CollectBaseColumns(list, depth + 1);
        } else if (AtExpr* e = value->GetReferencedExpression()) {
            if (e != this) e->CollectBaseColumns(list, depth + 1);
        }
    }
}

BOOL AtExpr::IsSingleTypedNull() const {
    // A null token of data type 0 is untyped and does not count.
    return m_tokens.size() == 1 && m_tokens[0]->GetId() == TokId::Null && m_tokens[0]->GetDataType() != 0;
}

BOOL AtExpr::IsSingleBackslashPrompt() const {
    return m_tokens.size() == 1 && m_tokens[0]->GetId() == TokId::Prompt && m_tokens[0]->IsBackslashPrompt();
}

BOOL AtExpr::HasPromptToken() const {
    return std::any_of(m_tokens.begin(), m_tokens.end(), [](AtExprToken* t) { return t->IsPromptToken(); });
}

BOOL AtExpr::HasColumnReference() const {
    // Looks at this list's direct references; a column reference inside a referenced expression is
    // not found.
    for (AtExprToken* t : m_tokens)
        if (AtValue* v = t->GetReferencedValue(); v && v->GetValueKind() == AtValueKind::ColumnRef) return TRUE;
    return FALSE;
}

// ---------------------------------------------------------------- texts

void AtExpr::BuildText(CString& text, const void* context) const {
    // Pieces are appended, so text already in the string stays in front of them.
    for (AtExprToken* token : m_tokens) {
        CString piece;
        token->GetText(piece, context);
        text += piece;
    }
}

void AtExpr::GetDisplayText(CString& text) const {
    // A lone backslash prompt replaces the caller's text with its reference in brackets, while the
    // loop below appends to it.
    if (IsSingleBackslashPrompt()) {
        CString reference;
        m_tokens[0]->GetPromptReferenceText(reference, FALSE);
        text = "[" + reference + "]";
        return;
    }
    for (AtExprToken* token : m_tokens) {
        CString piece;
        token->GetDisplayText(piece);
        text += piece;
    }
}

void AtExpr::GetDefinitionText(CString& text) const {
    // Follows the same split as the display text, but puts loaded markers around the reference and
    // asks for it with TRUE instead of FALSE.
    if (IsSingleBackslashPrompt()) {
        CString open, close, reference;
        LoadExprString(IDS_EXPR_PROMPT_MARKER, open);
        LoadExprString(IDS_EXPR_CLOSING_MARKER, close);
        m_tokens[0]->GetPromptReferenceText(reference, TRUE);
        text = open + reference + close;
        return;
    }
    for (AtExprToken* token : m_tokens) {
        CString piece;
        token->GetDefinitionText(piece);
        text += piece;
    }
}

// ---------------------------------------------------------------- stored form

void AtExpr::Serialize(MFCArchive& ar) {
    AtValue::Serialize(ar);
    if (ar.IsStoring()) {
        // The count is written as a word and read back as a signed one: 32768 tokens would return
        // as -32768. The test comes before this class writes its first field.
        if (m_tokens.size() > static_cast<size_t>(kMaxStoredTokens))
            AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
        ar.WriteBool(m_parsed);
        ar.WriteWord(static_cast<WORD>(m_kind));
        ar.WriteWord(static_cast<WORD>(m_tokens.size()));
        for (AtExprToken* token : m_tokens) {
            // The id goes first because the reader needs it to create the right token class before
            // that token can read its payload.
            ar.WriteWord(static_cast<WORD>(token->GetId()));
            if (token->GetId() == TokId::PlaceHolder)
                ar.WriteObject(token);
            else
                token->SerializeValue(ar);
        }
        ar.WriteBool(m_pushDown);
        ar.WriteBool(m_prefilter);
        return;
    }

    // Files from older builds hold each flag as a word. Every flag below goes through readFlag,
    // since a wrong width would shift all later reads.
    const bool wordFlags = IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS);
    auto readFlag = [&ar, wordFlags]() -> BOOL { return wordFlags ? ar.ReadWord() != 0 : ar.ReadBool(); };
    // Loading replaces the old content, so tokens from an earlier use of the object are released
    // first.
    DeleteTokens();
    m_parsed = readFlag();
    m_kind = static_cast<SHORT>(ar.ReadWord());
    const int count = static_cast<SHORT>(ar.ReadWord());
    // The sign matters here: a stored word of 65535 reads as -1 and is refused.
    if (count < 0) AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // Every stored token takes at least its id word.
    ar.CheckBytesLeft(static_cast<ULONGLONG>(count) * 2);
    IExprEnvironment& env = GetExprEnvironment();
    for (int i = 0; i < count; ++i) {
        const int id = static_cast<SHORT>(ar.ReadWord());
        AtExprToken* token = nullptr;
        if (id == TokId::PlaceHolder) {
            // Each token belongs to one list: the list owns the placeholder
            // alone, and a stream that names it again (here or anywhere)
            // is refused.
            token = ReadTypedOwnedObject<AtExprPlaceHolder>(ar);
            if (!token) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        } else {
            token = CreateExprToken(id);
            // An id without a class: the payload that follows cannot be read.
            if (!token) AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
            // The token is not in the list yet, so a failing read has to release it here. Tokens
            // already in the list are left to the destructor.
            try {
                token->SerializeValue(ar);
            } catch (...) {
                token->Release();
                throw;
            }
        }
        // A value that the stream names twice (shared by two references)
        // comes back once, and each token that names it holds a reference
        // of its own (the token's read counts it).
        token = env.ReplaceReadToken(token, ar);
        // The environment may answer null to drop a token, so the list can end up shorter than the
        // stored count.
        if (!token) continue;
        m_tokens.push_back(token);
    }
    // Older files have no push-down flag to read, and their expressions count as able to be pushed
    // down.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PUSH_DOWN))
        m_pushDown = TRUE;
    else
        m_pushDown = readFlag();
    // Without a stored flag the kind decides: KindFilter, 2, gives TRUE, and KindNone, 0, gives
    // FALSE.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_PREFILTER))
        m_prefilter = (m_kind & 7) != 0;
    else
        m_prefilter = readFlag();
}

// ---------------------------------------------------------------- value protocol

namespace {
// Calls f in token order for each value reference that has a value, and twice for a value that two
// tokens share. The walk cannot be stopped early, so callers looking for one hit skip further
// questions with any || instead.
template <class F>
void ForEachReference(const std::vector<AtExprToken*>& tokens, F f) {
    for (AtExprToken* token : tokens)
        if (token->GetId() == TokId::AtValue)
            if (AtValue* value = token->GetReferencedValue()) f(value);
}

// The catalog metadata column of a column-metadata token; null for other
// tokens.
IExprMetaObject* MetaColumnOf(const AtExprToken* token) {
    if (token->GetId() != TokId::ColumnMeta) return nullptr;
    const auto* meta = dynamic_cast<const AtExprMetaToken*>(token);
    return meta ? meta->GetMetaObject() : nullptr;
}

// Metadata objects as the objects that lists of columns and tables hold.
CObject* AsListObject(IExprMetaObject* meta) { return dynamic_cast<CObject*>(meta); }
}  // namespace

void AtExpr::CollectTables(CObList& list) {
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() == TokId::AtValue) {
            if (AtValue* v = token->GetReferencedValue()) v->CollectTables(list);
        } else if (IExprMetaObject* column = MetaColumnOf(token)) {
            // A metadata column stands for its parent table, which is added once however many
            // columns share it.
            CObject* table = AsListObject(column->GetMetaParent());
            if (table && !list.Find(table)) list.AddTail(table);
        }
    }
}

// ---------------------------------------------------------------- node protocol

void AtExpr::UpdatePromptPath() {
    if (!IsSingleBackslashPrompt()) return;
    IExprPrompt* prompt = m_tokens[0]->GetPrompt();
    // The unnamed marker has to survive, so a prompt carrying it does not receive the path.
    if (prompt->GetPromptName() == kExprUnnamedPromptName) return;
    CString path;
    GetPath(path);
    prompt->SetPromptName(path);
}

void AtExpr::UpdatePromptName() {
    if (!IsSingleBackslashPrompt()) return;
    IExprPrompt* prompt = m_tokens[0]->GetPrompt();
    // Keeps everything up to the last backslash and replaces the rest: \Sales\Old in an expression
    // named New becomes \Sales\New.
    const CString name = prompt->GetPromptName();
    // A backslash-named prompt always has one, at its start at least.
    prompt->SetPromptName(name.Left(name.ReverseFind('\\') + 1) + GetName());
}

void AtExpr::CollectReferencing(CObList* objects, CObList* results) {
    // Testing results first keeps the expression from being added twice when several callers share
    // the list.
    if (!objects || !results || results->Find(this)) return;
    for (AtExprToken* token : m_tokens) {
        bool reads = false;
        // A token that is no column-metadata token gives null, and the cast of null stays null, so
        // control passes on to the value-reference case.
        if (CObject* column = AsListObject(MetaColumnOf(token))) {
            reads = objects->Find(column) != nullptr;
        } else if (token->GetId() == TokId::AtValue) {
            if (AtValue* v = token->GetReferencedValue()) {
                // A fresh list for each token keeps columns of earlier tokens out of the test; the
                // walk stops at the first match.
                CObList columns;
                v->CollectColumns(columns);
                for (POSITION pos = columns.GetHeadPosition(); pos && !reads;)
                    reads = objects->Find(columns.GetNext(pos)) != nullptr;
            }
        }
        if (reads) {
            results->AddTail(this);
            return;
        }
    }
}

void AtExpr::Accept(NodeVisitor* visitor) {
    if (visitor) GetExprEnvironment().VisitExpression(visitor, this);
}

void AtExpr::UpdateValueDependencies(ValueDependencyMap* map) {
    if (!map) return;
    IExprEnvironment& env = GetExprEnvironment();
    // The old entries go first, so a prompt the expression no longer uses disappears from the map
    // even when no new one is added.
    env.RemoveValueDependencies(map, GetID());
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() != TokId::CatalogPromptRef) continue;
        if (IExprPrompt* prompt = token->GetPrompt()) env.AddValueDependency(map, GetID(), prompt->GetCatalogID());
    }
}

void AtExpr::CollectColumns(CObList& list) {
    // Column-metadata tokens add nothing here, which is why CollectReferencing tests them itself.
    ForEachReference(m_tokens, [&list](AtValue* v) { v->CollectColumns(list); });
}

void AtExpr::CollectCatalogReferences(CObList& list) {
    ForEachReference(m_tokens, [&list](AtValue* v) { v->CollectCatalogReferences(list); });
}

BOOL AtExpr::ContainsAggregate() const {
    for (AtExprToken* token : m_tokens) {
        // A value reference is judged by the value behind it, so an aggregate inside a referenced
        // expression counts as well.
        if (token->GetId() == TokId::AtValue) {
            if (AtValue* v = token->GetReferencedValue(); v && v->ContainsAggregate()) return TRUE;
        } else if (token->IsAggregate()) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL AtExpr::ContainsPercentage() const {
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() == TokId::Percentage) return TRUE;
        if (token->GetId() == TokId::AtValue)
            if (AtValue* v = token->GetReferencedValue(); v && v->ContainsPercentage()) return TRUE;
    }
    return FALSE;
}

BOOL AtExpr::IsSingleOperand() const {
    if (m_tokens.size() != 1) return FALSE;
    AtExprToken* token = m_tokens[0];
    const int id = token->GetId();
    // The range test relies on the ids from StringConst to IntervalConst belonging to constants
    // without a gap; a constant id outside it would not count as an operand.
    if ((id >= TokId::StringConst && id <= TokId::IntervalConst) || token->IsPromptToken()) return TRUE;
    if (id == TokId::AtValue)
        if (AtValue* v = token->GetReferencedValue()) return v->IsSingleOperand();
    return FALSE;
}

BOOL AtExpr::RebindToColumns(CObList* columns, AtQuery* query) {
    BOOL all = TRUE;
    for (AtExprToken* token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (v == nullptr) continue;
        // The call stands before && so that every reference is rebound even after one has failed.
        all = v->RebindToColumns(columns, query) && all;
        // The token takes the type of what it refers to now, which the next
        // parse reads (a token read from a file before its column knew its
        // type holds none).
        if (const int type = v->GetDataType(); type != 0 && type != token->GetDataType()) {
            WORD mask = 0;
            AddTypeToMask(type, mask);
            token->SetResultTypes(mask);
            token->SetDataType(type);
        }
    }
    return all;
}

BOOL AtExpr::CanRebindTo(CObList* columns, CStringList* missingNames) {
    BOOL all = TRUE;
    // Again the call comes first, so missingNames can gather names from all references and not
    // just the first that fails.
    ForEachReference(m_tokens, [&](AtValue* v) { all = v->CanRebindTo(columns, missingNames) && all; });
    return all;
}

BOOL AtExpr::UsesDatabaseColumn() const {
    BOOL any = FALSE;
    ForEachReference(m_tokens, [&](AtValue* v) { any = any || v->UsesDatabaseColumn(); });
    return any;
}

BOOL AtExpr::ContainsExtendedAggregate() const {
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() == TokId::AtValue) {
            if (AtValue* v = token->GetReferencedValue(); v && v->ContainsExtendedAggregate()) return TRUE;
        } else if (token->IsExtendedAggregate()) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL AtExpr::MatchesNullFlag(int flag) const {
    BOOL any = FALSE;
    ForEachReference(m_tokens, [&](AtValue* v) { any = any || v->MatchesNullFlag(flag); });
    if (any) return TRUE;
    // A nonzero flag also accepts a typed null among this list's own tokens. A lone typed null
    // thus answers TRUE for flag 1 and FALSE for flag 0.
    if (flag)
        for (AtExprToken* token : m_tokens)
            if (token->GetId() == TokId::Null && token->GetDataType() != 0) return TRUE;
    return FALSE;
}

BOOL AtExpr::RefersToColumn(const AtQCol* column) const {
    BOOL any = FALSE;
    ForEachReference(m_tokens, [&](AtValue* v) { any = any || v->RefersToColumn(column); });
    return any;
}

void AtExpr::RefreshResolution() {
    ForEachReference(m_tokens, [](AtValue* v) { v->RefreshResolution(); });
}

void AtExpr::ForgetResolvedValue() {
    ForEachReference(m_tokens, [](AtValue* v) { v->ForgetResolvedValue(); });
}

void AtExpr::PinResolvedValue(BOOL keep) {
    for (AtExprToken* token : m_tokens) {
        // References pass the request on to their value, while user functions and catalog prompt
        // references are detached at the token itself.
        if (token->GetId() == TokId::AtValue) {
            if (AtValue* v = token->GetReferencedValue()) v->PinResolvedValue(keep);
        } else if (token->GetId() == TokId::UserFunction || token->GetId() == TokId::CatalogPromptRef) {
            token->DetachFromCatalog(keep);
        }
    }
}

BOOL AtExpr::RefersToDescribedColumn() const {
    BOOL any = FALSE;
    ForEachReference(m_tokens, [&](AtValue* v) { any = any || v->RefersToDescribedColumn(); });
    return any;
}

BOOL AtExpr::IsOrUses(const AtValue* value) const {
    // Values are compared by address, so an equal copy of this expression does not count as the
    // same one.
    if (value == this) return TRUE;
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() != TokId::AtValue) continue;
        AtValue* v = token->GetReferencedValue();
        if (v && (v == value || v->IsOrUses(value))) return TRUE;
    }
    return FALSE;
}

BOOL AtExpr::HasRankOrPercentile() const {
    // Tests this list's own tokens; a rank inside a referenced expression is not reported.
    return std::any_of(m_tokens.begin(), m_tokens.end(), [](AtExprToken* t) {
        return t->GetId() == TokId::Rank || t->GetId() == TokId::Percentile;
    });
}

BOOL AtExpr::HasQuantileAggregate() const {
    return std::any_of(m_tokens.begin(), m_tokens.end(), [](AtExprToken* t) {
        const int id = t->GetId();
        return id == TokId::Rank || id == TokId::Percentile || id == TokId::Tertile || id == TokId::NTile;
    });
}

BOOL AtExpr::ReplaceValues(const std::map<AtValue*, AtValue*>& map) {
    BOOL unchanged = TRUE;
    for (AtExprToken*& token : m_tokens) {
        if (token->GetId() != TokId::AtValue) continue;
        AtValue* value = token->GetReferencedValue();
        if (!value) continue;
        const AtValueKind kind = value->GetValueKind();
        if (kind == AtValueKind::CatalogDataItem || kind == AtValueKind::CatalogRef) {
            auto it = map.find(value);
            // A value that the map lacks, or maps to null, keeps its old token.
            if (it == map.end() || !it->second) continue;
            // The new token shares the new value: it takes a reference of
            // its own.
            it->second->AddRef();
            AtExprToken* replacement = new AtExprAtValue(it->second);
            // The new reference was counted before this release, so an entry that maps a value to
            // itself cannot lose the value in between.
            token->Release();
            token = replacement;
            unchanged = FALSE;
            m_parsed = FALSE;
        } else if (AtExpr* inner = value->GetReferencedExpression()) {
            // The nested expression is changed in place, so everyone sharing it sees the new
            // values. Its answer is dropped: neither this result nor this parsed flag reflects
            // changes made further down.
            if (inner != this) inner->ReplaceValues(map);
        } else if (kind == AtValueKind::Expression) {
            auto* expr = static_cast<AtExpr*>(value);
            if (expr != this) expr->ReplaceValues(map);
        }
    }
    return unchanged;
}
