// AtDetail: one column of a list frame. It owns the column's body (a text
// frame, a column spacer or a nested frame) unless it is a repeat copy,
// which row building inserts at the left edge of a panel across and which
// shares its source's body. The name heads the column: the query column's
// name, else the default text of a data or spacer column; a name that is
// not fixed follows the body's columns.
//
// Stored form (no ZelObject part): the body as an object record; the
// column word (16 bits); the name; the fixed-name flag (16 bits, from build
// 15880; older files give 1); the repeat-copy flag and the repeat source as
// an object record (from build 15884; older files give 0 and null).
//
// User-interface thread only.
#pragma once

#include "layout/model/AtTextSeg.h"

#include "CollLists.h"
#include "CString.h"
#include "wintypes.h"

class AtRepObj;
class MFCArchive;

class AtDetail : public AtTitledEntry {
    DECLARE_SERIAL(AtDetail)
public:
    AtDetail() = default;
    AtDetail(AtRepObj* pBody, WORD wColumnWord);
    ~AtDetail() override;
    AtDetail(const AtDetail&) = delete;
    AtDetail& operator=(const AtDetail&) = delete;

    void Serialize(MFCArchive& ar) override;

    // ---- AtTitledEntry ----
    CString GetTitleText() const override { return m_name; }
    void SetTitleText(const CString& text, BOOL bUserSet) override;
    AtRepObj* GetEntryObject() const override { return m_pBody; }

    AtRepObj* GetBody() const { return m_pBody; }
    // Stores the body and names the column after it.
    void SetBody(AtRepObj* pBody);
    // Gives the body up (the column is then deleted without it).
    AtRepObj* ReleaseBody();
    // The body is set, shows at least one query column and is neither a
    // form frame nor a list frame.
    BOOL IsDataColumn() const;
    // A name that is not fixed becomes the names of the body's columns.
    void RefreshName();
    const CString& GetName() const { return m_name; }
    BOOL IsNameFixed() const { return m_bFixedName; }
    void SetNameAndFixed(const CString& name, BOOL bFixed) {
        m_name = name;
        m_bFixedName = bFixed;
    }
    WORD GetColumnWord() const { return m_wColumnWord; }
    // The column word's bit for a grouped column whose value stands in its
    // group header band: the rows leave the column blank (exports, which
    // read the query's rows, keep it in every row). A word a file brings
    // with other bits keeps them.
    static constexpr WORD kValueInGroupHeader = 0x0001;
    BOOL ShowsValueInGroupHeader() const { return (m_wColumnWord & kValueInGroupHeader) != 0; }
    void SetValueInGroupHeader(BOOL bOn) {
        m_wColumnWord = bOn ? static_cast<WORD>(m_wColumnWord | kValueInGroupHeader)
                            : static_cast<WORD>(m_wColumnWord & ~kValueInGroupHeader);
    }

    BOOL IsRepeatCopy() const { return m_bRepeatCopy; }
    AtDetail* GetRepeatSource() const { return m_pRepeatSource; }
    // Makes this column a repeat copy of the source (sharing its body).
    void MakeRepeatCopyOf(AtDetail& source);

    const CObList& GetRemapList() const { return m_remapList; }
    void AddToRemapList(AtDetail* pColumn) { m_remapList.AddTail(pColumn); }

    // The stashed title (owned) while it belongs to no title band.
    void SetStashedTitle(AtRepObj* pTitle);
    AtRepObj* GetStashedTitle() const { return m_pStashedTitle; }
    // Gives the stashed title up to the caller.
    AtRepObj* ClearStashedTitle();

private:
    AtRepObj* m_pBody = nullptr;  // owned unless a repeat copy
    WORD m_wColumnWord = 0;
    CString m_name;
    BOOL m_bFixedName = TRUE;
    BOOL m_bRepeatCopy = FALSE;
    AtDetail* m_pRepeatSource = nullptr;  // not owned
    CObList m_remapList{10};              // AtDetail*, not owned
    AtRepObj* m_pStashedTitle = nullptr;  // owned
};
