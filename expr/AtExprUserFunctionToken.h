// The call of a function that a function definition describes (the
// program's defined functions and the database's functions): one token that
// knows the function by name and through a pointer to its definition. It
// gives the editor its texts, the type checker the argument masks, the
// variable-argument counts and the same-type groups, and when SQL is
// generated it expands the definition over the call's argument nodes.
//
// The bound definition belongs to a function table and is not owned. A
// table that is destroyed invalidates every binding made before (tables
// count their destructions), and the token binds again by name through the
// current function table on its next use, so it never follows a pointer
// into a freed table. The embedded copy (DetachFromCatalog) is owned and
// always wins.
#pragma once

#include "AtExprFunctionTokens.h"
#include "CString.h"
#include "CollArrays.h"
#include "ExprUserFunctionCall.h"

#include <memory>
#include <vector>

class CFunctionDefinitionHolder;
class CObList;

// The type fixed per same-type group of a definition during a type check.
class CExtendedFunction {
public:
    explicit CExtendedFunction(const CFunctionDefinitionHolder& definition);
    virtual ~CExtendedFunction() = default;
    CExtendedFunction(const CExtendedFunction&) = delete;
    CExtendedFunction& operator=(const CExtendedFunction&) = delete;

    // The group of the first entry for the argument position; -1 for none.
    int FindGroup(int position) const;
    // The group's type mask becomes (1 << type); groups out of range are
    // left alone.
    void SetGroupType(int type, int group);
    // 0 while open, and for groups out of range.
    WORD GetGroupType(int group) const;
    int GetResultGroup() const { return m_resultGroup; }

private:
    struct Entry {
        WORD position;
        int group;
    };
    CUIntArray m_groupTypes;
    std::vector<Entry> m_entries;
    int m_resultGroup = -1;
};

class AtExprUserFunctionToken : public AtExprFunctionToken, public IExprUserFunctionCall {
    DECLARE_SERIAL(AtExprUserFunctionToken)
public:
    AtExprUserFunctionToken();
    // Bound to the definition from the start (not owned).
    explicit AtExprUserFunctionToken(CFunctionDefinitionHolder* definition);
    ~AtExprUserFunctionToken() override;

    const CString& GetFunctionName() const { return m_name; }
    // Binds first when nothing is bound; null when no definition can be.
    CFunctionDefinitionHolder* GetDefinition();
    // The embedded copy when there is one, else the current function
    // table's definition of the name. Answers whether one was bound.
    BOOL BindDefinition();
    BOOL IsResolvable();
    int GetFormFlag() const { return m_formFlag; }
    BOOL HasEmbeddedDefinition() const { return m_embedded != nullptr; }

    // ---- token protocol
    // The definition's display name without blanks; empty when unbound.
    BOOL GetText(CString& text, const void* context) const override;
    void GetHelpText(CString& text) const override;
    // The definition expanded over the call's argument nodes (which it
    // consumes) and converted: the form the form flag selects (the other
    // when that one is empty, and the flag follows), its argument
    // placeholders bound to the arguments, its groups repeated as the call
    // needs. Null when nothing is bound, the call cannot be expanded whole,
    // or the expansion does not parse.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    // Same id and the same name (case-sensitive).
    BOOL IsEqual(const AtExprToken& other) const override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;
    IExprUserFunctionCall* GetUserFunctionCall() override { return this; }
    void ReleaseDefinition() override;
    // TRUE: keep a private copy of the definition; FALSE: drop it.
    void DetachFromCatalog(BOOL detach) override;

    // ---- what the type checker asks (IExprUserFunctionCall)
    BOOL HasDefinition() override { return GetDefinition() != nullptr; }
    int GetDefinitionKind() override;
    int GetDefinitionArgCount() override;
    WORD GetArgumentType(int index, BOOL restricted) override;
    BOOL IsRestricted() override;
    int GetResultType() override;
    int GetRepeatingArgCount() override;
    int GetOptionalArgCount() override;
    BOOL HasSameTypeGroups() override;
    WORD GetArgumentMask(int index, BOOL restricted) override;
    BOOL TakesResultType(int index) override;
    BOOL IsArgumentTypeFixed(int index) override;
    void FixArgumentType(int index, int type) override;
    void ResetArgumentTypes() override;
    void SetFormFlag(int flag) override { m_formFlag = flag; }

private:
    // The bound pointer when its table still stands.
    CFunctionDefinitionHolder* BoundDefinition() const;
    // Takes the definition's argument count and masks and new type groups.
    void Bind(CFunctionDefinitionHolder* definition);
    void SerializePayload(MFCArchive& ar);

    CString m_name;
    CFunctionDefinitionHolder* m_definition = nullptr;  // not owned
    unsigned long m_boundGeneration = 0;
    int m_formFlag = 0;
    CFunctionDefinitionHolder* m_embedded = nullptr;    // owned
    std::unique_ptr<CExtendedFunction> m_typeGroups;
};

// The position of the first comma or right parenthesis at or after start
// that comes once at least count argument placeholders have been seen from
// start on; -1 when start is outside the list or none follows.
int FindTemplateBoundary(const std::vector<AtExprToken*>& tokens, int start, int count);

// One token of an expanded definition: a token of the template and, for an
// argument placeholder, the zero-based operand it takes (-1: none).
struct ExpandedTemplateToken {
    AtExprToken* token;  // not owned: a token of the template
    int operand;
};

// How a call with operandCount arguments expands the template (the
// definition tokens of one form) of a definition with argCount arguments,
// a repeating group of repeating and an optional group of optional
// arguments. Empty when the call cannot be expanded whole: a template
// without the boundaries the counts need, or a call whose arguments do not
// fill complete repetitions (and the optional group), since an argument
// left over would be dropped silently.
std::vector<ExpandedTemplateToken> ExpandDefinitionTemplate(const std::vector<AtExprToken*>& tokens,
                                                            int argCount, int repeating, int optional,
                                                            int operandCount);
