// AtExprToken: the abstract base of every element of an expression
// (operators, functions, aggregates, constants, references, punctuation and
// structural markers). Each concrete class fixes one row of the token table
// (ExprTokenTable.h) in its constructor; the parser annotates tokens in place
// through their ParseAnnotation.
#pragma once

#include "CString.h"
#include "ExprTokenTable.h"
#include "ExprParseMarks.h"
#include "ExprTypes.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class CExpr;         // SQL-side node (SQL generation)
class CRqtSpecNode;  // request node (SQL generation)
class CObArray;      // array of the operand nodes handed to BuildRequestNode
class CObList;
class MFCArchive;
class AtExprToken;
class AtValue;
class AtExpr;
class IExprUserFunctionCall;
class IExprPrompt;
class IExprPromptHolder;

// Per-token result of the last parse (owned by the token).
struct ParseAnnotation {
    DWORD flags1 = 0;          // error bits and insertion hints
    DWORD flags2 = 0;          // context hints
    WORD flags3 = 0;           // types an operand may have at this position
    void* object = nullptr;    // value the position is compared with (not owned)
    int valueCount = 1;        // values a prompt may supply here
    int separatorId = 114;     // token joining several values (comma, or and)
};

class AtExprToken : public ZelObject {
    DECLARE_DYNAMIC(AtExprToken)
public:
    AtExprToken(int id, int argCount, int operandPosition, int precedence, UINT nameStringId,
                UINT helpStringId);
    // Applies a whole row: the constructor arguments, then the argument
    // masks, the result mask and the fixed data type.
    explicit AtExprToken(const ExprTokenRow& row);
    ~AtExprToken() override;
    AtExprToken(const AtExprToken&) = delete;
    AtExprToken& operator=(const AtExprToken&) = delete;

    int GetId() const { return m_id; }
    int GetPrecedence() const { return m_precedence; }
    UINT GetHelpStringId() const { return m_helpStringId; }
    WORD GetResultTypes() const { return m_resultTypes; }
    void SetResultTypes(WORD mask) { m_resultTypes = mask; }
    WORD GetArgType(int index) const;
    void SetArgType(WORD mask, int index);
    void SetNameStringId(UINT id) { m_nameStringId = id; }
    UINT GetNameStringId() const { return m_nameStringId; }
    BOOL IsPromptToken() const { return m_id == 41 || m_id == 148; }
    BOOL IsCatalogPromptRef() const { return m_id == 148; }

    // Loads the string and makes the text blank + string + blank.
    static void LoadNameText(CString& text, UINT stringId);

    // Virtual operations.
    virtual BOOL FollowsOperand() const { return m_operandPosition; }
    virtual int GetArgCount() const { return static_cast<int>(m_argTypes.size()); }
    virtual int GetDataType() const { return m_dataType; }
    virtual void SetDataType(int type) { m_dataType = type; }
    virtual BOOL IsAggregate() const { return FALSE; }
    virtual BOOL IsExtendedAggregate() const { return FALSE; }
    virtual BOOL IsBreakClause() const { return FALSE; }
    virtual BOOL IsAggregateOption() const { return FALSE; }
    virtual BOOL IsBreakOption() const { return FALSE; }
    // The editor's text and the text of AtExpr::BuildText; context is passed
    // through unchanged (null when there is none).
    virtual BOOL GetText(CString& text, const void* context) const;
    virtual void GetDisplayText(CString& text) const;
    virtual void GetDefinitionText(CString& text) const;
    virtual void GetHelpText(CString& text) const;
    // The SQL-side node built from the operand nodes (the SQL node library
    // sits below this one, so each token class builds its own node). The
    // operands pass to the node; a token that builds no node answers null
    // and leaves them to the caller. The flags are those of the conversion
    // (AtExpr::BuildRequestExpr).
    virtual CExpr* BuildRequestNode(CObArray& operands, WORD flags) {
        (void)operands;
        (void)flags;
        return nullptr;
    }
    // The request node of a leaf token of a typed statement (a plain
    // request node, not necessarily an expression).
    virtual CRqtSpecNode* BuildLeafRequestNode();
    virtual BOOL IsEqual(const AtExprToken& other) const { return m_id == other.m_id; }
    // The payload that an expression stores after the token id.
    virtual void SerializeValue(MFCArchive& ar);
    // The whole token, when it is archived as an object of its own.
    void Serialize(MFCArchive& ar) override;
    // Approximate memory held by the token.
    size_t GetMemorySize() const override { return ZelObject::GetMemorySize(); }

    // Parser queries beyond the base row (answered by the families that
    // have the property): a prompt token whose prompt is a data set, and the
    // date-literal flag of date constants and prompts.
    virtual BOOL IsDataSetPromptToken() const { return FALSE; }
    virtual void SetDateLiteral(BOOL) {}
    // The value a value-reference token refers to; null for other tokens.
    virtual AtValue* GetReferencedValue() const { return nullptr; }
    // The call interface of a user-function token; null for other tokens.
    virtual IExprUserFunctionCall* GetUserFunctionCall() { return nullptr; }
    // Prompt tokens: the holder of their prompt (a catalog prompt reference
    // binds first); null for other tokens.
    virtual IExprPromptHolder* GetPromptHolder() const { return nullptr; }
    // Prompt tokens: the token's own holder takes over holder's prompt.
    virtual void SetPromptHolder(IExprPromptHolder* holder) { (void)holder; }
    // The prompt of GetPromptHolder, or null.
    IExprPrompt* GetPrompt() const;
    // Prompt tokens: the prompt they hold (compared by identity), whether it
    // is a catalog prompt named with a leading backslash, and its reference
    // text (display form, or definition form). By default all three follow
    // GetPrompt.
    virtual const void* GetPromptObject() const;
    virtual BOOL IsBackslashPrompt() const;
    virtual CString GetPromptName() const;
    virtual void GetPromptReferenceText(CString& text, BOOL definition) const {
        (void)definition;
        text.Empty();
    }
    // Tokens that bind to catalog objects (user functions, catalog prompt
    // references): TRUE keeps a private copy, FALSE drops it.
    virtual void DetachFromCatalog(BOOL detach) { (void)detach; }
    // Checks of Validate beyond the parse (prompt tokens: a parameter
    // prompt's column must be bound in the report, a catalog prompt
    // reference must resolve); errors go to errors unless quiet.
    virtual BOOL ValidateToken(CObList* errors, BOOL quiet) {
        (void)errors;
        (void)quiet;
        return TRUE;
    }
    // User-function tokens: forget the bound definition.
    virtual void ReleaseDefinition() {}

    // Parse annotation. The accessors are safe without a record: readers
    // get the initial values and writers do nothing.
    void ResetAnnotation();
    void FreeAnnotation();
    BOOL HasAnnotation() const { return m_annotation != nullptr; }
    void GetAnnotationBits(DWORD* w1, DWORD* w2, WORD* w3) const;
    void SetAnnotationBits(DWORD b1, DWORD b2, WORD b3);
    void ClearAnnotationBits(DWORD b1, DWORD b2, WORD b3);
    BOOL HasParseError() const;
    void SetAnnotationObject(void* object);
    void* GetAnnotationObject() const;
    void SetValueCount(int n);
    int GetValueCount() const;
    void SetSeparatorId(int id);
    int GetSeparatorId() const;

protected:
    // For the value-reference token, whose result mask follows its value.
    int m_id;
    int m_precedence;
    std::vector<WORD> m_argTypes;
    int m_operandPosition;
    int m_dataType = 0;
    UINT m_nameStringId;
    UINT m_helpStringId;
    WORD m_resultTypes = 0;

private:
    std::unique_ptr<ParseAnnotation> m_annotation;
};

// Reads a whole token object of (a class derived from) AtExprToken; throws
// CArchiveException badClass for an object of another class.
AtExprToken* ReadExprTokenObject(MFCArchive& ar);
