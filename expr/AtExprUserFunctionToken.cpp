/*
 * Represents a call of a defined function by name and turns it into SQL from the definition's own
 * tokens. The queries go through GetDefinition, which answers the bound definition or binds again,
 * so even a plain question can replace the pointer and the type groups. During a type check,
 * fixing one argument's type narrows the masks of its group and can decide the result type. For
 * SQL, BuildRequestNode passes the template and the argument counts to ExpandDefinitionTemplate,
 * then clones the chosen tokens, binds the argument nodes to the placeholders, parses and
 * converts.
 */
#include "AtExprUserFunctionToken.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "BuildGates.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "CFunctionDefinitionHolder.h"
#include "Cloning.h"
#include "ExprEnvironment.h"
#include "ExprTokenIds.h"
#include "FunctionTables.h"
#include "CExpr.h"
#include "MFCArchive.h"

IMPLEMENT_SERIAL(AtExprUserFunctionToken, AtExprFunctionToken, 0)

// ---------------------------------------------------------------- type groups

CExtendedFunction::CExtendedFunction(const CFunctionDefinitionHolder& definition) {
    CWordArray positions;
    for (int g = 0; g < definition.GetSameTypeGroupCount(); ++g) {
        // Mask 0 means the group is still open; SetGroupType closes it.
        m_groupTypes.Add(0);
        definition.GetSameTypeGroup(g, positions);
        for (INT_PTR i = 0; i < positions.GetSize(); ++i) m_entries.push_back({positions[i], g});
        // Stays -1 when the result belongs to no group, and GetResultType then uses the
        // definition's own result type.
        if (g == definition.GetResultTypeGroup()) m_resultGroup = g;
    }
}

int CExtendedFunction::FindGroup(int position) const {
    for (const Entry& entry : m_entries)
        if (entry.position == position) return entry.group;
    return -1;
}

void CExtendedFunction::SetGroupType(int type, int group) {
    // The mask with 15 keeps the bit inside the 16-bit word: type 3 gives 8, and type 17 gives 2,
    // the same as type 1.
    if (group >= 0 && group < m_groupTypes.GetSize()) m_groupTypes[group] = static_cast<WORD>(1u << (type & 15));
}

WORD CExtendedFunction::GetGroupType(int group) const {
    if (group < 0 || group >= m_groupTypes.GetSize()) return 0;
    return static_cast<WORD>(m_groupTypes[group]);
}

// ---------------------------------------------------------------- construction and binding

AtExprUserFunctionToken::AtExprUserFunctionToken() : AtExprFunctionToken(ExprTokenRowOf(TokId::UserFunction)) {}

AtExprUserFunctionToken::AtExprUserFunctionToken(CFunctionDefinitionHolder* definition) : AtExprUserFunctionToken() {
    // A null definition leaves a token without name or binding, for which IsResolvable answers
    // FALSE.
    if (!definition) return;
    m_name = definition->GetName();
    Bind(definition);
    SetDataType(definition->GetResultType());
}

AtExprUserFunctionToken::~AtExprUserFunctionToken() {
    if (m_embedded) m_embedded->Release();
}

// Does not take ownership. Building the type groups anew also reopens them all, so types fixed
// through an earlier binding are gone after a rebind.
void AtExprUserFunctionToken::Bind(CFunctionDefinitionHolder* definition) {
    m_definition = definition;
    // Remembered together with the pointer: once the generation moves on, BoundDefinition no
    // longer hands the pointer out.
    m_boundGeneration = GetFunctionTableGeneration();
    const int count = definition->GetArgumentCount();
    m_argTypes.assign(static_cast<size_t>(count > 0 ? count : 0), 0);
    for (int i = 0; i < count; ++i) SetArgType(definition->GetArgumentType(i, FALSE), i);
    if (definition->GetSameTypeGroupCount() > 0)
        m_typeGroups = std::make_unique<CExtendedFunction>(*definition);
    else
        m_typeGroups.reset();
}

CFunctionDefinitionHolder* AtExprUserFunctionToken::BoundDefinition() const {
    // The embedded copy belongs to the token and not to a table, so a change of generation does
    // not invalidate it.
    if (m_definition && m_definition == m_embedded) return m_definition;
    if (m_definition && m_boundGeneration == GetFunctionTableGeneration()) return m_definition;
    return nullptr;
}

BOOL AtExprUserFunctionToken::BindDefinition() {
    if (m_embedded) {
        Bind(m_embedded);
        return TRUE;
    }
    CFunctionDefinitionHolder* found = nullptr;
    // A token without a name never reaches the table lookup.
    CFunctionDefinitionTable* table = m_name.IsEmpty() ? nullptr : GetCurrentFunctionTable();
    if (!table || !table->LookupFunction(m_name, found) || !found) {
        m_definition = nullptr;
        return FALSE;
    }
    Bind(found);
    return TRUE;
}

CFunctionDefinitionHolder* AtExprUserFunctionToken::GetDefinition() {
    if (CFunctionDefinitionHolder* bound = BoundDefinition()) return bound;
    return BindDefinition() ? m_definition : nullptr;
}

BOOL AtExprUserFunctionToken::IsResolvable() { return !m_name.IsEmpty() && GetDefinition() != nullptr; }

// Drops only the binding. The name and the embedded copy stay, so the next GetDefinition can bind
// again.
void AtExprUserFunctionToken::ReleaseDefinition() {
    m_definition = nullptr;
    m_typeGroups.reset();
}

void AtExprUserFunctionToken::DetachFromCatalog(BOOL detach) {
    if (detach) {
        CFunctionDefinitionHolder* copy = nullptr;
        if (CFunctionDefinitionHolder* definition = GetDefinition())
            copy = CloneAs(definition, ZEL_ARCHIVE_DEEP_COPY);
        if (!copy) return;  // nothing bound, or the copy failed: keep what there is
        // Released only after the copy exists, because the definition just cloned may be the old
        // embedded one itself.
        if (m_embedded) m_embedded->Release();
        m_embedded = copy;
        // Forces the next GetDefinition to bind to the new copy; the old pointer may refer to the
        // definition just released or to a table's.
        m_definition = nullptr;
        return;
    }
    if (m_embedded) m_embedded->Release();
    m_embedded = nullptr;
    m_definition = nullptr;
    m_typeGroups.reset();
}

// ---------------------------------------------------------------- texts, equality

BOOL AtExprUserFunctionToken::GetText(CString& text, const void*) const {
    text.Empty();
    // The cast is needed because GetDefinition may bind, which changes members that a const method
    // cannot touch.
    if (CFunctionDefinitionHolder* definition = const_cast<AtExprUserFunctionToken*>(this)->GetDefinition())
        text = definition->GetDisplayName();
    return TRUE;
}

void AtExprUserFunctionToken::GetHelpText(CString& text) const {
    text.Empty();
    if (CFunctionDefinitionHolder* definition = const_cast<AtExprUserFunctionToken*>(this)->GetDefinition())
        text = definition->GetHelpText();
}

BOOL AtExprUserFunctionToken::IsEqual(const AtExprToken& other) const {
    if (!AtExprFunctionToken::IsEqual(other)) return FALSE;
    const auto* call = dynamic_cast<const AtExprUserFunctionToken*>(&other);
    // Neither the form flag nor an embedded copy is compared here, so two calls of the same name
    // can be equal while expanding differently.
    return call && call->m_name == m_name;
}

// ---------------------------------------------------------------- expansion into SQL

namespace {

// Definitions may call defined functions, which expand in turn; stored or
// cached definitions are outside input, so the nesting is bounded.
constexpr int kMaxExpansionDepth = 64;
// Shared by all tokens, since nested calls are expanded by other token objects than the outer one.
int g_expansionDepth = 0;

// Counts one level for as long as it lives, so every return path of BuildRequestNode counts down
// again.
class ExpansionDepth {
public:
    ExpansionDepth() { ++g_expansionDepth; }
    ~ExpansionDepth() { --g_expansionDepth; }
    ExpansionDepth(const ExpansionDepth&) = delete;
    ExpansionDepth& operator=(const ExpansionDepth&) = delete;
    // Asked after the constructor has counted the current level: the outermost call is level 1,
    // level 64 still expands and level 65 is refused.
    static bool TooDeep() { return g_expansionDepth > kMaxExpansionDepth; }
};

void ReleaseTokenList(CObList& tokens) {
    while (!tokens.IsEmpty()) static_cast<AtExprToken*>(tokens.RemoveHead())->Release();
}

}  // namespace

CExpr* AtExprUserFunctionToken::BuildRequestNode(CObArray& operands, WORD) {
    // The argument nodes are the call's: the expansion takes copies of them
    // (argument placeholders copy their bound node), and they go at the end.
    struct Consumed {
        CObArray& nodes;
        // Runs on every return, also when nothing was expanded. It is declared before the
        // expansion and therefore destroyed after it, so the nodes outlive the placeholders that
        // point at them.
        ~Consumed() {
            for (INT_PTR i = 0; i < nodes.GetSize(); ++i) {
                auto* node = static_cast<CExpr*>(nodes.GetAt(i));
                // A node with a parent is still part of another tree and must not be deleted here.
                if (node != nullptr && node->HasNoParents()) delete node;
            }
            nodes.RemoveAll();
        }
    } consumed{operands};
    ExpansionDepth depth;
    CFunctionDefinitionHolder* definition = GetDefinition();
    if (!definition || ExpansionDepth::TooDeep()) return nullptr;

    CObList template_;
    definition->CopyDefinitionTokens(template_, m_formFlag == 1, ZEL_ARCHIVE_COPY_SHARED_REFS);
    // The chosen form has no tokens, so the other one is tried. The flag switches only when that
    // form has some, and it stays switched for later calls and for storing.
    if (template_.IsEmpty()) {
        definition->CopyDefinitionTokens(template_, m_formFlag != 1, ZEL_ARCHIVE_COPY_SHARED_REFS);
        if (!template_.IsEmpty()) m_formFlag = m_formFlag == 1 ? 0 : 1;
    }
    // Borrowed pointers: template_ keeps the tokens, so it may be released only after the cloning
    // loop.
    std::vector<AtExprToken*> tokens;
    for (POSITION pos = template_.GetHeadPosition(); pos;) tokens.push_back(static_cast<AtExprToken*>(template_.GetNext(pos)));
    const std::vector<ExpandedTemplateToken> expanded =
        ExpandDefinitionTemplate(tokens, GetArgCount(), GetRepeatingArgCount(), GetOptionalArgCount(),
                                 static_cast<int>(operands.GetSize()));

    AtExpr expansion(definition->GetResultType() == ExprType::Boolean ? AtExpr::KindCondition : AtExpr::KindCalculation);
    // An empty expansion means that both forms are empty or the argument count does not fit; the
    // result is then null.
    bool complete = !expanded.empty();
    for (const ExpandedTemplateToken& item : expanded) {
        // Each item needs its own clone, because a token of a repeating group occurs once per
        // repetition and each occurrence takes another operand.
        auto* copy = static_cast<AtExprToken*>(Clone(item.token, ZEL_ARCHIVE_DEEP_COPY));
        if (!copy) {
            complete = false;
            break;
        }
        if (item.operand >= 0 && copy->GetId() == TokId::ArgumentPlaceHolder)
            static_cast<AtExprArgumentPlaceHolder*>(copy)->SetBoundNode(static_cast<CExpr*>(operands.GetAt(item.operand)));
        expansion.AddToken(copy);
    }
    ReleaseTokenList(template_);
    CExpr* node = nullptr;
    // An expansion cut short by a failed clone is never parsed.
    if (complete && expansion.Parse()) node = expansion.BuildRequestExpr();
    // The placeholders point at the argument nodes, which go now.
    for (AtExprToken* token : expansion.GetTokens())
        if (token->GetId() == TokId::ArgumentPlaceHolder) static_cast<AtExprArgumentPlaceHolder*>(token)->SetBoundNode(nullptr);
    return node;
}

// ---------------------------------------------------------------- stored form

void AtExprUserFunctionToken::Serialize(MFCArchive& ar) {
    AtExprFunctionToken::Serialize(ar);
    SerializePayload(ar);
}

// Only the part this class adds, without the base class data that Serialize puts first.
void AtExprUserFunctionToken::SerializeValue(MFCArchive& ar) { SerializePayload(ar); }

void AtExprUserFunctionToken::SerializePayload(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteWord(static_cast<WORD>(m_formFlag));
        ar.WriteObject(m_embedded);
        return;
    }
    ar.ReadString(m_name);
    // The binding belongs to the previous name; the next use looks up the one just read.
    m_definition = nullptr;
    m_typeGroups.reset();
    const bool fileRead = GetArchiveMode() == ZEL_ARCHIVE_FILE;
    // Only report files can lack this word; copies through other archive modes carry it. A report
    // of build 15130 has the form flag but no embedded definition, which starts with 15135.
    m_formFlag = (fileRead && IsReportBuildOlderThan(ar, 15128)) ? 0 : static_cast<SHORT>(ar.ReadWord());
    CFunctionDefinitionHolder* embedded = nullptr;
    if (!(fileRead && IsReportBuildOlderThan(ar, 15135)) && !IsExprFileOlderThan(ar, 15135, 15116))
        embedded = ReadTypedOwnedObject<CFunctionDefinitionHolder>(ar);
    // Loading into a token that already holds a copy replaces it, with null when the archive has
    // none.
    if (m_embedded) m_embedded->Release();
    m_embedded = embedded;
}

// ---------------------------------------------------------------- type checker

int AtExprUserFunctionToken::GetDefinitionKind() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition ? definition->GetKind() : 0;
}

int AtExprUserFunctionToken::GetDefinitionArgCount() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition ? definition->GetArgumentCount() : 0;
}

WORD AtExprUserFunctionToken::GetArgumentType(int index, BOOL restricted) {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition ? definition->GetArgumentType(index, restricted) : 0;
}

BOOL AtExprUserFunctionToken::IsRestricted() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition && definition->IsRestricted();
}

int AtExprUserFunctionToken::GetResultType() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    if (!definition) return 0;
    // GetDefinition has to come before the look at m_typeGroups, here and in the methods below,
    // because binding replaces that object.
    if (!m_typeGroups || m_typeGroups->GetResultGroup() < 0) return definition->GetResultType();
    return SingleTypeOfMask(m_typeGroups->GetGroupType(m_typeGroups->GetResultGroup()));
}

int AtExprUserFunctionToken::GetRepeatingArgCount() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition ? definition->GetMarkedGroupArgCount() : 0;
}

int AtExprUserFunctionToken::GetOptionalArgCount() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition ? definition->GetPlainGroupArgCount() : 0;
}

BOOL AtExprUserFunctionToken::HasSameTypeGroups() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    return definition && definition->GetSameTypeGroupCount() > 0;
}

WORD AtExprUserFunctionToken::GetArgumentMask(int index, BOOL restricted) {
    CFunctionDefinitionHolder* definition = GetDefinition();
    if (!definition) return 0;
    if (m_typeGroups) {
        // An argument without a group gives group -1, whose mask is 0, so it falls through to the
        // definition's mask just as an open group does.
        const WORD fixed = m_typeGroups->GetGroupType(m_typeGroups->FindGroup(index));
        if (fixed != 0) return fixed;
    }
    return definition->GetArgumentType(index, restricted);
}

BOOL AtExprUserFunctionToken::TakesResultType(int index) {
    if (!GetDefinition() || !m_typeGroups || index < 0) return FALSE;
    const int group = m_typeGroups->FindGroup(index);
    // The check for group >= 0 matters: without it an ungrouped argument would match a definition
    // without a result group, as both are -1.
    return group >= 0 && group == m_typeGroups->GetResultGroup();
}

BOOL AtExprUserFunctionToken::IsArgumentTypeFixed(int index) {
    if (!GetDefinition() || !m_typeGroups) return TRUE;
    const int group = m_typeGroups->FindGroup(index);
    // An ungrouped argument counts as fixed, since no other argument can change its mask.
    return group < 0 || m_typeGroups->GetGroupType(group) != 0;
}

// Fixes the whole group. If positions 0 and 2 share one, fixing index 0 to type 3 makes
// GetArgumentMask answer 8 for index 2 too. A later call overwrites the earlier type.
void AtExprUserFunctionToken::FixArgumentType(int index, int type) {
    if (!GetDefinition() || !m_typeGroups) return;
    const int group = m_typeGroups->FindGroup(index);
    if (group >= 0) m_typeGroups->SetGroupType(type, group);
}

// Opens all groups again, so that types fixed in one check do not carry over into the next.
void AtExprUserFunctionToken::ResetArgumentTypes() {
    CFunctionDefinitionHolder* definition = GetDefinition();
    if (definition && definition->GetSameTypeGroupCount() > 0)
        m_typeGroups = std::make_unique<CExtendedFunction>(*definition);
    else
        m_typeGroups.reset();
}

// ---------------------------------------------------------------- expansion

int FindTemplateBoundary(const std::vector<AtExprToken*>& tokens, int start, int count) {
    // Also passes a failed search on: a start of -1 from an earlier call gives -1 again.
    if (start < 0 || start >= static_cast<int>(tokens.size())) return -1;
    int seen = 0;
    for (int p = start; p < static_cast<int>(tokens.size()); ++p) {
        const int id = tokens[static_cast<size_t>(p)]->GetId();
        if (id == TokId::ArgumentPlaceHolder) ++seen;
        // In the tokens F ( P1 , P2 ) count 1 gives index 3, the comma, and count 2 gives index 5,
        // the parenthesis. Nesting is not tracked, so a separator inside an inner call counts as
        // well.
        if (seen >= count && (id == TokId::Comma || id == TokId::RightParen)) return p;
    }
    return -1;
}

std::vector<ExpandedTemplateToken> ExpandDefinitionTemplate(const std::vector<AtExprToken*>& tokens,
                                                            int argCount, int repeating, int optional,
                                                            int operandCount) {
    std::vector<ExpandedTemplateToken> out;
    bool failed = false;
    // Appends tokens [from, to); with bind, placeholder k takes operand
    // k - 1 + shift, which the call must have.
    auto append = [&](int from, int to, int shift, bool bind) {
        for (int p = from; p < to && !failed; ++p) {
            AtExprToken* token = tokens[static_cast<size_t>(p)];
            int operand = -1;
            if (bind && token->GetId() == TokId::ArgumentPlaceHolder) {
                const auto* holder = static_cast<const AtExprArgumentPlaceHolder*>(token);
                // Placeholder numbers start at 1 and operands at 0. The shift moves a group's
                // placeholders on to the operands of a later repetition.
                operand = holder->GetArgumentNumber() - 1 + shift;
                if (operand < 0 || operand >= operandCount) failed = true;
            }
            out.push_back({token, operand});
        }
    };
    const int size = static_cast<int>(tokens.size());
    const int r = repeating;
    const int o = optional;
    // The fixed arguments come first, then the repeating group, then the optional one; the
    // boundary searches rely on this order.
    const int f = argCount - r - o;
    if (r == 0 && o == 0) {
        append(0, size, 0, true);
        if (failed) out.clear();
        return out;
    }
    // A template needs a fixed argument before its groups: the boundaries
    // are the separators after arguments, and a call must fill them.
    if (r < 0 || o < 0 || f < 1 || operandCount < f) return {};
    // Each section after the fixed one starts at its separator, so copying a section also copies
    // the comma in front of it.
    const int fixedEnd = r != 0 ? FindTemplateBoundary(tokens, 0, f) : -1;
    const int optionalStart = o == 0 ? -1 : (r != 0 ? FindTemplateBoundary(tokens, fixedEnd, r)
                                                    : FindTemplateBoundary(tokens, 0, f));
    const int groupEnd = o != 0 ? FindTemplateBoundary(tokens, optionalStart, o)
                                : FindTemplateBoundary(tokens, fixedEnd, r);
    if ((r != 0 && fixedEnd < 0) || (o != 0 && optionalStart < 0) || groupEnd < 0) return {};
    // With 1 fixed argument and a repeating group of 2, 5 operands give 2 repetitions and no rest;
    // 4 operands give 1 repetition and a rest of 1, which only an optional group of 1 can take.
    const int q = r >= 1 ? (operandCount - f) / r : 0;
    const int m = r >= 1 ? (operandCount - f) % r : operandCount - f;
    // Arguments that fill neither a whole repetition nor the optional group
    // would not appear in the expansion.
    if (m != 0 && m != o) return {};
    append(0, r != 0 ? fixedEnd : optionalStart, 0, true);
    // For F ( P1 , P2 ) with P2 repeating and 3 operands, the section from the comma to P2 is
    // copied twice, taking operands 1 and 2. With no repetition the section disappears together
    // with its comma.
    for (int j = 0; r != 0 && j < q; ++j) append(fixedEnd, o != 0 ? optionalStart : groupEnd, j * r, true);
    // The numbers already allow for one repetition, hence q - 1. With 1 fixed, 2 repeating, 1
    // optional and 6 operands, P4 takes 4 - 1 + 2 = 5, the last; with 2 operands the shift is -2
    // and P4 takes operand 1.
    if (o != 0 && m != 0) append(optionalStart, groupEnd, (q - 1) * r, true);
    // The tail is copied once and unbound: a placeholder here would keep operand -1.
    append(groupEnd, size, 0, false);
    if (failed) out.clear();
    return out;
}
