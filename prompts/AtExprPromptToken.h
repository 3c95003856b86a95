// The tokens that put prompts into expressions.
//
//   AtExprPromptToken (id 41)            holds its prompt through a holder;
//                                        every prompt kind enters
//                                        expressions this way (a data set
//                                        is a prompt token whose prompt is
//                                        a data-set prompt);
//   AtExprTokenCatalogPromptRef (148)    refers to a prompt defined in the
//                                        catalog (an expression item made of
//                                        one prompt token named with a
//                                        leading backslash) by the item's id
//                                        and path, and binds the prompt only
//                                        when it is needed, so that the
//                                        expression stays valid while the
//                                        catalog is closed or the item moved.
//
// In SQL both stand for the current answer of their prompt: the prompt
// builds the node (a bound parameter marker while a statement is generated
// with markers, else a literal, a list of literals or a sub-query).
#pragma once

#include "AtExprToken.h"
#include "AtPromptHolder.h"
#include "CString.h"
#include "CatListID.h"

class AtExpr;
class AtNode;

class AtExprPromptToken : public AtExprToken {
    DECLARE_SERIAL(AtExprPromptToken)
public:
    // An empty token (the factory, and reading).
    AtExprPromptToken();
    explicit AtExprPromptToken(AtPrompt* prompt);
    explicit AtExprPromptToken(const AtPromptHolder& holder);
    // The same prompt as other (none when other is null).
    explicit AtExprPromptToken(const AtExprPromptToken* other);

    // The prompt's data type (0 without a prompt); the token keeps none.
    int GetDataType() const override;
    void SetDataType(int) override {}
    BOOL GetText(CString& text, const void* context) const override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    // The prompt's node for its current answer; null without a prompt and
    // for answers without an SQL form.
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    // Same id; prompts with equal names, messages and data types.
    BOOL IsEqual(const AtExprToken& other) const override;
    // The holder as an object record.
    void SerializeValue(MFCArchive& ar) override;
    void Serialize(MFCArchive& ar) override;

    // ---- what expressions ask of prompt tokens ----
    IExprPromptHolder* GetPromptHolder() const override;
    void SetPromptHolder(IExprPromptHolder* holder) override;
    BOOL IsDataSetPromptToken() const override { return IsDataSetPrompt(); }
    // Set by the type checker for a date prompt: TRUE writes a date
    // literal, FALSE a time stamp (the comparison is with a date-time).
    void SetDateLiteral(BOOL dateLiteral) override { m_dateLiteral = dateLiteral ? TRUE : FALSE; }
    BOOL IsDateLiteral() const { return m_dateLiteral; }
    // The prompt's first definition text (display) or second (definition).
    void GetPromptReferenceText(CString& text, BOOL definition) const override;

    // ---- the token's own slots ----
    // The token's holder (a catalog reference binds first).
    virtual AtPromptHolder& GetHolder();
    // The holder takes over the prompt of the given holder.
    virtual void SetHolder(const AtPromptHolder& holder);
    // Does nothing for a prompt token (queries use SetHolder for these).
    virtual void RebindPrompt(const AtPromptHolder& holder) { (void)holder; }
    BOOL IsDataSetPrompt() const;
    BOOL IsPickListPrompt() const;

    // The held prompt (a catalog reference binds first); null when none.
    AtPrompt* GetHeldPrompt() const;

protected:
    // Binds a catalog reference (prompt tokens are bound or not).
    virtual void Bind() const {}
    // The texts of the bound prompt.
    BOOL PromptText(CString& text, const void* context) const;
    void PromptDisplayText(CString& text) const;
    void PromptDefinitionText(CString& text) const;

    mutable AtPromptHolder m_holder;

private:
    BOOL m_dateLiteral = TRUE;
};

class AtExprTokenCatalogPromptRef : public AtExprPromptToken {
    DECLARE_SERIAL(AtExprTokenCatalogPromptRef)
public:
    // Unbound, with the null id (the factory).
    AtExprTokenCatalogPromptRef();
    // The catalog prompt item's id; no prompt yet.
    explicit AtExprTokenCatalogPromptRef(const AtNode* item);
    // The prompt of the token or holder; the item is the catalog expression
    // at the prompt's backslash path, whose id the prompt receives too.
    explicit AtExprTokenCatalogPromptRef(const AtExprPromptToken& token);
    explicit AtExprTokenCatalogPromptRef(const AtPromptHolder& holder);

    int GetDataType() const override;
    BOOL GetText(CString& text, const void* context) const override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    // Another catalog reference with an equal catalog id.
    BOOL IsEqual(const AtExprToken& other) const override;
    // Id, path text and local name, and in the in-memory copy modes 1 to 3
    // the holder.
    void SerializeValue(MFCArchive& ar) override;
    void Serialize(MFCArchive& ar) override;
    IExprPromptHolder* GetPromptHolder() const override;
    // Detaching keeps the prompt's name to bind through the active report.
    void DetachFromCatalog(BOOL detach) override { ReleasePrompt(detach); }
    BOOL ValidateToken(CObList* errors, BOOL quiet) override { return CheckCatalogReference(errors, quiet); }

    AtPromptHolder& GetHolder() override;
    // The holder takes over the prompt, which receives the reference's id.
    void SetHolder(const AtPromptHolder& holder) override;
    void RebindPrompt(const AtPromptHolder& holder) override;

    // ---- own slots ----
    // TRUE when the reference can be resolved (a local name, or the item).
    virtual BOOL CheckCatalogReference(CObList* errors, BOOL quiet);
    virtual CString GetCatalogPath() const { return m_catalogPath; }
    // Lets the bound prompt go; with keepName its name is kept to bind
    // again through the active report's prompts.
    virtual void ReleasePrompt(BOOL keepName);
    virtual BOOL HasLocalPromptName() const { return !m_localName.IsEmpty(); }

    const CatListID& GetCatalogId() const { return m_catalogId; }
    const CString& GetLocalPromptName() const { return m_localName; }

protected:
    void Bind() const override;

private:
    // The catalog prompt item: by id (renewing the path), else by path
    // (renewing the id); null when neither finds a single backslash prompt.
    AtExpr* FindItem() const;
    void TakeItemOfPrompt();

    mutable CatListID m_catalogId;
    mutable CString m_catalogPath;
    CString m_localName;
};
