// AtPrompt: a named question whose answer goes into a query when it runs.
//
// A catalog or a report defines a prompt, a query's expressions refer to it
// through prompt tokens, the prompt manager collects and asks it, and when
// the SQL is generated the prompt turns its current answer into an SQL node:
// a bound parameter marker (the default while a statement is generated), a
// typed literal, a list of literals, or a value marker while a drill filter
// resolves it.
//
// AtPrompt holds what every kind shares: the definition fields and their
// stored form across the builds that changed it, the two definition texts,
// the comparisons, the SQL literal of a value text, and the linked prompt
// whose answer it follows. The kinds (parameter, type-in, pick lists of three
// sources, data set) derive from it; prompts are reference counted and owned
// only through AtPromptHolder.
//
// Answers are outside input: they reach SQL as bound parameters, or as
// literal nodes that check them against the grammar of their type.
//
// User-interface thread only.
#pragma once

#include "CNotifier.h"
#include "CString.h"
#include "CatListID.h"
#include "ExprPrompt.h"
#include "ProxyPtr.h"
#include "SqlGenerationRun.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtPickListPrompt;
class AtPromptHolder;
class AtPromptTask;
class AtPromptVisitor;
class AtExpr;
class CExpr;
class MFCArchive;

// Data-type numbers of prompts (the expression language's).
namespace PromptType {
constexpr int None = 0;
constexpr int Boolean = 1;
constexpr int Number = 2;
constexpr int String = 3;
constexpr int Date = 4;
constexpr int Time = 5;
constexpr int DateTime = 6;
constexpr int Interval = 7;
constexpr int LongText = 8;
}  // namespace PromptType

class AtPrompt : public ZelObject, public CNotifier, public IExprPrompt, public ISqlMarkerPrompt {
    DECLARE_DYNAMIC(AtPrompt)
public:
    // A prompt of this name keeps it (a catalog prompt being created).
    static constexpr const char* kPlaceholderName = kExprUnnamedPromptName;

    AtPrompt();
    // Both copy every field, the linked prompt included (the copy follows
    // the same prompt); observers and the reference count are not copied.
    AtPrompt(const AtPrompt& other);
    AtPrompt& operator=(const AtPrompt& other);
    ~AtPrompt() override;

    // ---- the kinds' slots, in order ----
    // Clears multi-select, time-stamp date, empty answer, superseded,
    // value-marker mode, answered by filter and null value.
    virtual void ResetOptions();
    virtual int GetDataType() const { return m_dataType; }
    // Stores the type; while the parameter type is 0, also the parameter
    // type and length that go with it.
    virtual void SetDataType(int dataType);
    virtual BOOL IsPickList() const { return FALSE; }
    virtual BOOL IsDataSet() const { return FALSE; }
    virtual const AtPickListPrompt* AsPickList() const { return nullptr; }
    virtual AtPickListPrompt* AsPickList() { return nullptr; }
    // Name, data type, message and multi-select equal (texts case-sensitive);
    // FALSE without another prompt. Kinds require their own class first.
    virtual BOOL IsEqual(const AtPrompt* other) const;
    // Data types or multi-select differ. Kinds add their class and sources.
    virtual BOOL IsIncompatible(const AtPrompt* other) const;
    // "?" "," quoted name "," quoted message.
    virtual CString GetDefinitionTextV1() const;
    // Quoted name, quoted message and the parameter attributes.
    virtual CString GetDefinitionText() const;
    CString GetValueText() const override = 0;
    void SetValueText(const CString& text) override = 0;
    // Takes over the answer of the holder's prompt; an empty holder stands
    // for the linked prompt. Nothing happens when neither holds a prompt.
    virtual void CopyValueFrom(const AtPromptHolder& source) = 0;
    virtual void ClearValue() = 0;
    virtual BOOL HasValue() const = 0;
    // The SQL node of the current answer, owned by the caller; null when
    // the answer has no SQL form (data types 0, 1 and 8).
    virtual CExpr* CreateValueExpr() = 0;
    virtual int Accept(AtPromptVisitor& visitor);
    virtual int Accept(AtPromptTask& task);
    // Assignment through the kinds: a prompt of the same kind copies all of
    // other, any other kind its prompt part (the management dialog's revert
    // puts each prompt's backup content back this way).
    virtual void CopyFrom(const AtPrompt& other) { AtPrompt::operator=(other); }

    // ---- name ----
    const CString& GetName() const { return m_name; }
    // Replaces the name unless it is the placeholder name.
    void SetName(const char* name);
    // The text after the last backslash (all of it when there is none), and
    // its replacement.
    CString GetShortName() const;
    void SetShortName(const char* text);
    // A name beginning with a backslash names a catalog prompt: the rest is
    // the catalog path of its expression.
    BOOL IsCatalogReference() const;
    // The expression of the active catalog at that path; FALSE and null for
    // another name or a path that names no expression.
    BOOL ResolveCatalogReference(AtExpr*& expr) const;

    // ---- definition fields ----
    const CString& GetMessage() const { return m_message; }
    void SetMessage(const char* message) { m_message = message; }
    BOOL IsMultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(BOOL multi) { m_multiSelect = multi ? TRUE : FALSE; }
    int GetParameterType() const { return m_parameterType; }
    void SetParameterType(int type) { m_parameterType = static_cast<WORD>(type); }
    int GetParameterLength() const { return m_parameterLength; }
    void SetParameterLength(int length) { m_parameterLength = length; }
    BOOL IsNeverAsked() const { return m_neverAsked; }
    void SetNeverAsked(BOOL never) { m_neverAsked = never ? TRUE : FALSE; }
    int GetScale() const { return m_scale; }
    void SetScale(int scale) { m_scale = static_cast<SHORT>(scale); }
    int GetPrecision() const { return m_precision; }
    // Only 1 to 38 are taken.
    void SetPrecision(int precision);
    BYTE GetParameterFlag() const { return m_parameterFlag; }
    void SetParameterFlag(BYTE flag) { m_parameterFlag = flag; }
    const CatListID& GetCatalogId() const { return m_catalogId; }
    void SetCatalogId(const CatListID& id) { m_catalogId = id; }

    // ---- state flags (not stored) ----
    BOOL IsNullValue() const { return m_nullValue; }
    void SetNullValue(BOOL isNull) { m_nullValue = isNull ? TRUE : FALSE; }
    BOOL IsTimeStampDate() const { return m_timeStampDate; }
    void SetTimeStampDate(BOOL timeStamp) { m_timeStampDate = timeStamp ? TRUE : FALSE; }
    BOOL IsEmptyAnswer() const { return m_emptyAnswer; }
    void SetEmptyAnswer(BOOL empty) { m_emptyAnswer = empty ? TRUE : FALSE; }
    BOOL IsSuperseded() const { return m_superseded; }
    void SetSuperseded(BOOL superseded) { m_superseded = superseded ? TRUE : FALSE; }
    BOOL IsValueMarkerMode() const { return m_valueMarkerMode; }
    void SetValueMarkerMode(BOOL on) { m_valueMarkerMode = on ? TRUE : FALSE; }
    BOOL IsAnsweredByFilter() const { return m_answeredByFilter; }
    void SetAnsweredByFilter(BOOL answered) { m_answeredByFilter = answered ? TRUE : FALSE; }
    // The local table whose source report (a report saved without its
    // data) asks the prompt; empty when none. Not stored.
    const CString& GetSourceTableName() const { return m_sourceTableName; }
    void SetSourceTableName(const char* name) { m_sourceTableName = name != nullptr ? name : ""; }

    // ---- linked prompt: the prompt whose answer this one follows ----
    AtPrompt* GetLinkedPrompt() const { return m_linked.Get(); }
    void SetLinkedPrompt(AtPrompt* prompt) { m_linked.Set(prompt); }
    BOOL HasLinkedPrompt() const { return m_linked.Get() != nullptr; }

    // ---- kinds by runtime class ----
    BOOL IsParameterPrompt() const;
    BOOL IsDataSetPrompt() const;

    // ---- SQL ----
    // A new literal node of the data type holding the text unchanged (the
    // node checks it against its type); null for types 0, 1, 8 and others.
    // A date becomes a time stamp of the start of that day while the
    // time-stamp date flag is set.
    CExpr* CreateLiteral(int dataType, const CString& valueText) const;
    // A new value marker carrying the prompt's name and data type.
    CExpr* CreateValueMarker() const;
    // The literal of the current answer that takes a marker's place where
    // the marker cannot stay (a pick list: its first selected value).
    CExpr* CreateMarkerLiteral() override;

    // A plausible answer by data type (the typed-in SQL meta-query's test
    // run); a parameter prompt is left as it is.
    void SetSampleValue();

    // ---- IExprPrompt ----
    CString GetPromptName() const override { return m_name; }
    void SetPromptName(const CString& name) override { SetName(name); }
    int GetPromptDataType() const override { return GetDataType(); }
    CatListID GetCatalogID() const override { return m_catalogId; }

    using ZelObject::Serialize;
    void Serialize(MFCArchive& ar) override;

protected:
    // The common first steps of the kinds' CreateValueExpr: a marker node
    // while markers are in use (parameter markers first, then the value
    // marker of a drill filter), else null and markerTaken FALSE.
    // allowParameterMarker is FALSE for a multi-select pick list holding
    // more than one value. While the select list is built a parameter
    // prompt gives its value, not a marker.
    CExpr* CreateMarkerExpr(BOOL allowParameterMarker, BOOL& markerTaken);
    // The prompt that the source holder stands for: its own prompt, or the
    // linked prompt when it is empty (null when neither).
    AtPrompt* SourceOf(const AtPromptHolder& source) const;
    // Takes over the linked prompt's answer before a reader answers (a
    // linked prompt always shows the current answer it follows). The
    // readers are const: the answer they refresh is a copy of another
    // prompt's.
    void TakeOverLinkedValue() const;
    // The linked prompt's HasValue (FALSE inside a ring of links).
    BOOL LinkedHasValue() const;

    // Definition-text pieces the kinds append: the data-type digit of the
    // first form and the data-type word of the second, and the sort word.
    static CString DataTypeDigit(int dataType);
    static CString DataTypeWord(int dataType);
    static CString FlagWord(BOOL flag);
    // TRUE in the archive modes that carry answers (undo snapshots,
    // in-memory copies, clipboard transfers); files never hold answers.
    static BOOL ArchiveKeepsAnswers();

private:
    void CopyPromptFields(const AtPrompt& other);

    CString m_name;
    CString m_message;
    BOOL m_multiSelect = FALSE;
    int m_dataType = 0;
    WORD m_parameterType = 1;
    int m_parameterLength = 256;
    BOOL m_neverAsked = FALSE;
    SHORT m_scale = 0;
    SHORT m_precision = 1;
    BYTE m_parameterFlag = 0;
    BOOL m_nullValue = FALSE;
    CatListID m_catalogId;
    BOOL m_timeStampDate = FALSE;
    BOOL m_emptyAnswer = FALSE;
    BOOL m_superseded = FALSE;
    CountingProxyPtr<AtPrompt> m_linked;
    BOOL m_valueMarkerMode = FALSE;
    BOOL m_answeredByFilter = FALSE;
    CString m_sourceTableName;
    // Set while the linked prompt's answer is taken over, so that prompts
    // linked in a ring do not take over from each other without end.
    mutable BOOL m_takingOver = FALSE;
};
