// The segments of a text frame's text. A text frame (AtTextFr) shows an
// ordered list of segments; each kind writes its part of the text for the
// current row and page, and the frame joins the parts with nothing between
// them:
//   AtTextTxt          a literal text (editable in place);
//   AtTextVal          a query column's value through the segment's own
//                      display format;
//   AtTextXVal         a column's value through a format that the crosstab
//                      cells of one role share (AtSharedFormat);
//   AtTextRPT          a summary of its column over the whole report, read
//                      from a hidden column of the same query that all
//                      segments of one summary share through an RPTProxy;
//   AtTextColTitle     the title of a list column (editable in place);
//   AtTextLbl          an object kept from old reports; shows nothing;
//   AtTextSys          a system value: row number, date, time, page number
//                      and count, catalog, report, user and filter texts;
//   AtTextPromptName   a prompt's name;
//   AtTextPrompt       a prompt's answer (pick-list values joined by ", ").
//
// Value types are format kinds (0 number, 1 string, 2 date, 3 time,
// 4 date-time, 5 interval, 6 plain text); column data types are the query's
// (2 number, 3 string, 4 date, 5 time, 6 date-time, 7 interval).
//
// Stored forms: each segment is written as an object record; see each
// class's Serialize. Reading refuses a damaged stream with the archive's
// error and leaves the segment as it was.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "ObjectID.h"
#include "ZelObject.h"
#include "wintypes.h"

#include "layout/format/AtDataFormat.h"
#include "layout/model/AtRepObj.h"
#include "prompts/AtPromptHolder.h"
#include "query/mediators/ReportQColMediator.h"

class AtTextFr;
class InRepObj;
class ReportQueryMediator;
class ZVStyle;

// What a title segment needs of a list column (the list frame's column
// entries derive from it).
class AtTitledEntry : public ZelObject {
    DECLARE_DYNAMIC(AtTitledEntry)
public:
    virtual CString GetTitleText() const = 0;
    // With bUserSet the title counts as set by the user.
    virtual void SetTitleText(const CString& text, BOOL bUserSet) = 0;
    // The report object of the column; null when none.
    virtual AtRepObj* GetEntryObject() const = 0;
};

class AtTextSeg : public ZelObject {
    DECLARE_SERIAL(AtTextSeg)
public:
    AtTextSeg() = default;
    ~AtTextSeg() override = default;

    void Serialize(MFCArchive& ar) override;

    // The part of the text for the row (key), the text instance being
    // formatted (null when none) and its frame, with the conditional style
    // that matched (null when none). The base writes an empty part and
    // leaves the editable flag alone.
    virtual void GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj* pInstance, AtTextFr* pFrame,
                              const ZVStyle* pStyle);
    virtual ReportQColMediator& GetColumnMediator() { return m_unbound; }
    virtual void RemapReferences(ReportColumnRemap& map);
    virtual BOOL RefersToPrompt(const AtPromptHolder& holder);
    virtual void GetPromptHolder(AtPromptHolder& out);
    virtual void SetPrompt(AtPrompt* pPrompt);
    virtual BOOL IsConstantText() { return TRUE; }
    virtual BOOL RefersToDeleted(const CObList& deleted);
    virtual int GetValueType() { return 6; }
    // The pattern text the format dialogs show and set.
    virtual CString GetText() { return CString(); }
    virtual void SetText(const CString&) {}

private:
    ReportQColMediator m_unbound;
};

class AtTextTxt : public AtTextSeg {
    DECLARE_SERIAL(AtTextTxt)
public:
    AtTextTxt() = default;
    explicit AtTextTxt(const CString& text) : m_text(text) {}

    void Serialize(MFCArchive& ar) override;
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override;

    const CString& GetLiteral() const { return m_text; }
    void SetLiteral(const CString& text) { m_text = text; }

private:
    CString m_text;
};

class AtTextVal : public AtTextSeg {
    DECLARE_SERIAL(AtTextVal)
public:
    // Unbound; the default string format.
    AtTextVal();
    // Bound to a copy of the column; the default format of its data type.
    explicit AtTextVal(const ReportQColMediator& column);
    ~AtTextVal() override;

    // The column's mediator (a raw pointer in copy modes 2 and 9, read back
    // as a copy of the one it points to; an AtQCol reference in files older
    // than build 15883), then the display format (its pattern text in files
    // older than build 15120).
    void Serialize(MFCArchive& ar) override;
    void GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj*, AtTextFr*,
                      const ZVStyle* pStyle) override;
    ReportQColMediator& GetColumnMediator() override { return *m_pColumn; }
    void RemapReferences(ReportColumnRemap& map) override;
    BOOL IsConstantText() override { return FALSE; }
    int GetValueType() override;
    CString GetText() override;
    void SetText(const CString& pattern) override;

    // Rebuilds the format from the preferences when the column's format
    // kind differs from it.
    void SyncFormatType();
    const AtDataFormat& GetFormat() const { return m_format; }

protected:
    // The format kind of the column's data type.
    int ColumnFormatKind() const;
    // The column's value for the key through the format.
    void FormatColumnValue(const ReportQColMediator& column, DWORD dwKey, const AtDataFormat& format,
                           CString& out) const;
    // The style's format when it has formats, else the own one.
    const AtDataFormat& FormatFor(const ZVStyle* pStyle);

    ReportQColMediator* m_pColumn;  // owned, never null
    AtDataFormat m_format;
};

// A data format that the crosstab cells of one role share (counted).
class AtSharedFormat : public ZelObject {
    DECLARE_SERIAL(AtSharedFormat)
public:
    AtSharedFormat() = default;
    AtSharedFormat(int nKind, const CString& pattern) : m_format(nKind, FALSE, pattern) {}

    void Serialize(MFCArchive& ar) override;
    virtual int GetFlag() { return 0; }

    void SetPattern(int nKind, const CString& pattern) { m_format.SetPattern(nKind, FALSE, pattern); }
    const AtDataFormat& GetFormat() const { return m_format; }

private:
    AtDataFormat m_format;
};

class AtTextXVal : public AtTextVal {
    DECLARE_SERIAL(AtTextXVal)
public:
    AtTextXVal() = default;
    // Holds a reference to the shared format.
    AtTextXVal(const ReportQColMediator& column, AtSharedFormat* pShared);
    ~AtTextXVal() override;

    // The AtTextVal fields, then the shared format (a raw pointer in copy
    // mode 2, else an object record).
    void Serialize(MFCArchive& ar) override;
    void GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj*, AtTextFr*, const ZVStyle*) override;
    CString GetText() override;
    void SetText(const CString& pattern) override;
    AtSharedFormat* GetSharedFormat() const { return m_pShared; }

private:
    void HoldShared(AtSharedFormat* pShared, BOOL bTakeReference);

    AtSharedFormat* m_pShared = nullptr;  // counted
};

class AtTextColTitle : public AtTextSeg {
    DECLARE_SERIAL(AtTextColTitle)
public:
    AtTextColTitle() = default;
    explicit AtTextColTitle(AtTitledEntry* pEntry) : m_pEntry(pEntry) {}

    // The entry: a raw pointer in copy mode 2, else an object record.
    void Serialize(MFCArchive& ar) override;
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override;
    BOOL RefersToDeleted(const CObList& deleted) override;

    AtTitledEntry* GetEntry() const { return m_pEntry; }
    void SetEntry(AtTitledEntry* pEntry) { m_pEntry = pEntry; }

private:
    AtTitledEntry* m_pEntry = nullptr;  // not owned
};

class AtTextLbl : public AtTextSeg {
    DECLARE_SERIAL(AtTextLbl)
public:
    AtTextLbl() = default;
    ~AtTextLbl() override;

    // One object record of any class (the segment owns what it read).
    void Serialize(MFCArchive& ar) override;
    CObject* GetObject() const { return m_pObject; }

private:
    CObject* m_pObject = nullptr;
};

class AtTextSys : public AtTextSeg {
    DECLARE_SERIAL(AtTextSys)
public:
    AtTextSys() = default;
    // The date and time kinds start with the preferences' default pattern.
    explicit AtTextSys(UINT nKind);

    // The kind (16 bits), the pattern text.
    void Serialize(MFCArchive& ar) override;
    void GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj* pInstance, AtTextFr* pFrame,
                      const ZVStyle*) override;
    BOOL IsConstantText() override;
    int GetValueType() override;
    CString GetText() override { return m_pattern; }
    void SetText(const CString& pattern) override { m_pattern = pattern; }

    UINT GetKind() const { return m_nKind; }

private:
    UINT m_nKind = 0;
    CString m_pattern;
};

class AtTextPromptSeg : public AtTextSeg {
    DECLARE_SERIAL(AtTextPromptSeg)
public:
    AtTextPromptSeg() = default;
    explicit AtTextPromptSeg(const AtPromptHolder& holder) : m_holder(holder) {}

    // The holder's stored form (the prompt itself in files older than
    // build 15970).
    void Serialize(MFCArchive& ar) override;
    BOOL RefersToPrompt(const AtPromptHolder& holder) override;
    void GetPromptHolder(AtPromptHolder& out) override { out = m_holder; }
    void SetPrompt(AtPrompt* pPrompt) override { m_holder.Assign(pPrompt); }

    AtPromptHolder& GetPromptRef() { return m_holder; }

protected:
    AtPromptHolder m_holder;
};

class AtTextPrompt : public AtTextPromptSeg {
    DECLARE_SERIAL(AtTextPrompt)
public:
    AtTextPrompt() = default;
    explicit AtTextPrompt(const AtPromptHolder& holder) : AtTextPromptSeg(holder) {}
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override;
};

class AtTextPromptName : public AtTextPromptSeg {
    DECLARE_SERIAL(AtTextPromptName)
public:
    AtTextPromptName() = default;
    explicit AtTextPromptName(const AtPromptHolder& holder) : AtTextPromptSeg(holder) {}
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override;
};

// The answer a prompt shows in a text: a multi-value pick list joins its
// selected entries with ", ".
CString PromptAnswerText(const AtPrompt& prompt);
