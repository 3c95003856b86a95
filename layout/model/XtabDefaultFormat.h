// XtabDefaultFormat: one entry of a frame's table of default formats (and of
// the crosstab column-title band's level formats): the formats recorded from
// the objects of one format role and crosstab title level, so that the
// objects of that role made later (every pivot, query change and panel makes
// new cells and titles) get them too.
//
// Members: copies of a border, a font and a pattern (each null until
// recorded), a text (a title's value format pattern, another text frame's
// text), the text flag word, copies of conditional formats, the size and
// both size modes (used when the mode is 0; 2 until recorded), the sample
// rows (recorded when a mode is 3), the key (role and level) and the query
// column the entry stands for while the crosstab list pivots (not stored).
//
// Stored form: the border, font and pattern as object records, the text,
// the flags (4 bytes), the level (4 bytes), the role (1 byte), the
// conditional formats (count and object records; read from build 15900 on),
// width and height (4 bytes each), both size modes (2 bytes each) and the
// sample rows (4 bytes); the last four are read from build 15968 on and from
// a report of exactly build 15901, else the entry keeps size 0, modes 2 and
// sample rows 0. A damaged stream is refused with the archive's error and
// leaves the entry as it was.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "ZelObject.h"
#include "wintypes.h"

#include "layout/model/ReportConditionalFormat.h"

class AtBorder;
class AtFont;
class AtPattrn;
class MFCArchive;
class ReportQColMediator;

class XtabDefaultFormat : public ZelObject {
    DECLARE_SERIAL(XtabDefaultFormat)
public:
    XtabDefaultFormat() = default;
    ~XtabDefaultFormat() override;
    XtabDefaultFormat(const XtabDefaultFormat&) = delete;
    XtabDefaultFormat& operator=(const XtabDefaultFormat&) = delete;

    void Serialize(MFCArchive& ar) override;

    // Each stores a deep copy (null for null, and when the copy cannot be
    // made), deleting what it replaces.
    void SetBorder(const AtBorder* pBorder);
    void SetFont(const AtFont* pFont);
    void SetPattern(const AtPattrn* pPattern);
    // Copies of the conditional formats (IReportConditionalFormat objects);
    // a copy that cannot be made is left out.
    void SetConditions(const CObList& formats);
    void SetColumnMediator(const ReportQColMediator* pColumn);
    // Keeps the conditional formats whose column the map remaps.
    void RemapConditions(ReportColumnRemap& map);

    const AtBorder* GetBorder() const { return m_pBorder; }
    const AtFont* GetFont() const { return m_pFont; }
    const AtPattrn* GetPattern() const { return m_pPattern; }
    const CObList& GetConditions() const { return m_conditions; }
    const ReportQColMediator* GetColumnMediator() const { return m_pColumn; }

    const CString& GetText() const { return m_text; }
    void SetText(const CString& text) { m_text = text; }
    DWORD GetTextFlags() const { return m_dwTextFlags; }
    void SetTextFlags(DWORD dwFlags) { m_dwTextFlags = dwFlags; }
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int n) { m_nWidth = n; }
    int GetHeight() const { return m_nHeight; }
    void SetHeight(int n) { m_nHeight = n; }
    int GetHorizontalMode() const { return m_nHorizontalMode; }
    void SetHorizontalMode(int n) { m_nHorizontalMode = n; }
    int GetVerticalMode() const { return m_nVerticalMode; }
    void SetVerticalMode(int n) { m_nVerticalMode = n; }
    int GetSampleRows() const { return m_nSampleRows; }
    void SetSampleRows(int n) { m_nSampleRows = n; }
    BYTE GetRole() const { return m_byRole; }
    void SetRole(BYTE by) { m_byRole = by; }
    int GetLevel() const { return m_nLevel; }
    void SetLevel(int n) { m_nLevel = n; }

private:
    void ClearConditions();

    AtBorder* m_pBorder = nullptr;
    AtFont* m_pFont = nullptr;
    AtPattrn* m_pPattern = nullptr;
    CString m_text;
    DWORD m_dwTextFlags = 0;
    CObList m_conditions{10};  // IReportConditionalFormat objects, owned
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nHorizontalMode = 2;
    int m_nVerticalMode = 2;
    int m_nSampleRows = 0;
    BYTE m_byRole = 0;
    int m_nLevel = 0;
    ReportQColMediator* m_pColumn = nullptr;  // not stored
};
