// AtTextFr: the report object that shows text, an ordered list of text
// segments (AtTextSeg.h) joined with nothing between them; list cells, form
// fields, page headers and footers and column titles are all text frames.
// The frame owns its segments, its font and the DrawText flags of its text
// (bits 0-1 the alignment 0 left, 1 centre, 2 right; 0x10 word wrap; 0x20
// single line; the other bits pass to the drawing unchanged).
//
// AtTitleFr: the text frame that titles one list column (its titled entry);
// its text is the column's title, shown through a column-title segment.
//
// Stored form of a text frame: the AtFrame form; the segments (count, then
// one object record each); the font; the text colour (4 bytes); a stored
// word (16 bits, written 1, read by nothing); the flags (16 bits). A title
// frame adds its titled entry as an object record (from build 15107).
// Reading refuses a damaged stream with the archive's error and leaves the
// frame as it was.
//
// User-interface thread only.
#pragma once

#include "layout/model/AtFrame.h"
#include "layout/model/TextFrameServices.h"
#include "layout/props/AtFont.h"

#include <vector>

class AtTextSeg;
class AtTitledEntry;
class AtPromptHolder;

// DrawText bits the frame reads.
constexpr WORD TEXT_ALIGN_MASK = 0x03;
constexpr WORD TEXT_WORD_WRAP = 0x10;
constexpr WORD TEXT_SINGLE_LINE = 0x20;

// One token of the in-place editor: the segment it shows (null for typed
// text) and its current text.
struct TextEditToken {
    AtTextSeg* pSegment = nullptr;
    CString text;
    BOOL bEditable = FALSE;
    // A segment of no frame (pasted into the editor): the frame takes it.
    BOOL bAdopt = FALSE;
};

class AtTextFr : public AtFrame {
    DECLARE_SERIAL(AtTextFr)
public:
    AtTextFr();
    explicit AtTextFr(const SIZE& size);
    // One value segment for the column (a report-value one with
    // bReportValue).
    AtTextFr(const SIZE& size, const ReportQColMediator& column, BOOL bReportValue);
    // The segments of a system-value text.
    AtTextFr(const SIZE& size, UINT nSystemId);
    AtTextFr(const SIZE& size, const CString& text);
    explicit AtTextFr(const AtPromptHolder& prompt);
    ~AtTextFr() override;

    void Serialize(MFCArchive& ar) override;

    // ---- AtRepObj operations a text frame changes ----
    BOOL AcceptsKindCode(int nCode) override { return static_cast<SHORT>(nCode) == 1; }
    void CollectValueSegments(CObList& list) override;
    void CollectSystemSegments(CObList& list) override;
    void CopyLiteralText(CString& text) override;
    using AtFrame::CollectColumnMediators;
    // The bound column of every segment, each once unless nKeepDuplicates.
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nKeepDuplicates) override;
    // Segments showing a removed column (or its associated column) go,
    // deleted when bDelete; TRUE when the frame was affected and either
    // bDelete is off or no segment is left.
    BOOL RemoveColumnReferences(const QMedList& removed, CObList& second, BOOL bDelete) override;
    void ResetDataFormats() override;
    void CopyFormat(AtRepObj& other) override;
    void ApplyStyleFormats(const ZVStyle& style) override;
    void ApplyStyleFont(const ZVStyle& style) override;
    void SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column) override;
    void SetColumnAssociation(int, int) override {}
    void RemapReferencesDeep(ReportColumnRemap& map) override;
    using AtFrame::RemapColumnsForQuery;
    // Moving to another query: the frame's conditions follow the map, then
    // a copy of the frame showing the new columns goes to the tail of
    // copies when the map carries every bound segment's column over (none
    // when a segment's column is not in the map, or no segment is bound).
    // The caller places the copies and drops this frame.
    void RemapColumnsForQuery(ReportColumnFanOut& map, CObList& copies);
    void MakeCopiesForQuery(ReportColumnFanOut& map, CObList& copies) override { RemapColumnsForQuery(map, copies); }
    BOOL InsertObjects(CObList& objects, BOOL bFlag) override;
    int GetValueType() override;
    CString GetText() override;
    BOOL RemoveDeleted(const CObList& deleted) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetFont() override;
    void ResetBorder() override;
    void ResetPattern() override;
    void SetText(const CString& pattern) override;
    void AdaptToParent(CDC* pDC, AtFrame* pNewParent) override;
    BOOL IsHorizontalModeAllowed(int nMode) override;
    BOOL IsVerticalModeAllowed(int nMode) override;
    BOOL HasReportValueSegment() override;
    AtFrame* GetOwningFrame() override { return this; }
    const AtFont* GetOwnFont() override { return &m_font; }
    void SetFont(const AtFont& font) override;
    DWORD GetTextFlags() override { return m_wFlags; }
    void SetAlignment(DWORD dwValue) override;
    // The text instance for the row (row 0 of the frame's own query when it
    // has one, which runs first), grown to its text in the directions whose
    // size mode is 2; made through the installed text-instance factory.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    // The size of a passing instance for the row, grown as asked.
    void GetExtent(CDC* pDC, DWORD dwRow, BOOL bMeasureWidth, BOOL bMeasureHeight, SIZE& rSize) override;
    // A new, not yet sized text instance of this frame (titles make title
    // instances).
    virtual InRepObj* CreateTextInstance(CDC* pDC, const POINT& position, DWORD* pKey, InRepObj* pParent);

    // ---- the text ----
    // The joined text of the row; left alone when the frame has no segments.
    void BuildText(CString& out, DWORD dwKey, InRepObj* pInstance);
    void AddSegment(AtTextSeg* pSegment);
    const CObList& GetSegments() const { return m_segments; }
    void BuildSystemSegments(UINT nSystemId);
    void BuildPromptSegments(const AtPromptHolder& prompt);
    // Every segment that refers to one of the prompts (AtPromptHolder
    // elements) becomes the removed-prompt literal.
    void ReplacePromptSegments(const CObList& prompts);
    // Every prompt segment holds the prompt of the query's list with its
    // prompt's name (left alone when the query has none of that name).
    void RebindPromptsTo(AtQuery* pQuery);
    BOOL IsConstantText();
    BOOL ShowsPageCount();
    // Copies of the other frame's segments, at the head (in their order)
    // with bPrepend, else at the tail; the other frame then leaves its
    // report.
    void MergeSegmentsFrom(AtTextFr& other, BOOL bPrepend);
    // The first literal's text set (a literal added at the head when the
    // first segment is none); the first literal's text.
    void SetTitleText(const CString& text);
    BOOL GetLeadingText(CString& out);
    // A copy of the only segment's column mediator; unbound unless the
    // frame has exactly one segment.
    ReportQColMediator GetSoleColumnMediator();

    // ---- in-place editing ----
    void FillEditTokens(std::vector<TextEditToken>& tokens, DWORD dwKey);
    // Commits the editor's tokens: each token's segment moves into the new
    // list in token order (a literal takes the token's text), typed text
    // becomes a literal; segments no token names are deleted.
    virtual void ApplyEditTokens(const std::vector<TextEditToken>& tokens);

    // ---- flags ----
    void SetWordWrap(BOOL bOn);
    void SetMultiLine(BOOL bOn);
    BOOL IsWordWrap() const { return (m_wFlags & TEXT_WORD_WRAP) != 0; }
    BOOL IsSingleLine() const { return (m_wFlags & TEXT_SINGLE_LINE) != 0; }
    BOOL IsMultiLine() const { return !IsSingleLine(); }
    BOOL IsSingleLineLayout() const { return IsSingleLine() || !IsWordWrap(); }
    BOOL HasFixedLineHeight();

    // ---- font ----
    const AtFont& GetFont() const { return m_font; }
    // With bApplyConditions, the font of the first conditional style for
    // the row that has one; else (and when none has) the own font.
    const AtFont& GetFont(DWORD* pKey, BOOL bApplyConditions);
    // The font from a LOGFONT, its point size and colour.
    void SetFontFromLogFont(CDC* pDC, const LOGFONT& logFont, int nPointSize, COLORREF colour);
    void SetBold();
    void SetItalic();
    BOOL IsBold() const { return m_font.IsBold(); }
    BOOL IsItalic() const { return m_font.GetItalic() != 0; }
    BOOL IsUnderline() const { return m_font.GetUnderline() != 0; }
    // The font the device context draws with (made once, then cached).
    void* GetGdiFont(CDC* pDC);
    int GetAscent() const { return m_nAscent; }
    int GetLineHeight() const { return m_nLineHeight; }
    COLORREF GetTextColor() const { return m_textColour; }
    // The font to draw the row with, and its LOGFONT, point size and
    // colour; the first matching conditional style with a font wins unless
    // bIgnoreConditions.
    void* ResolveRowFormat(CDC* pDC, LOGFONT* pLogFont, int* pPointSize, COLORREF* pColour, DWORD* pKey,
                           BOOL bIgnoreConditions);

protected:
    void InitDefaults(const SIZE& size);
    void DropGdiFont() { m_pGdiFont = nullptr; }

private:
    void DeleteSegments();

    CObList m_segments;  // AtTextSeg*, owned
    AtFont m_font;
    void* m_pGdiFont = nullptr;  // the application's font cache keeps it
    COLORREF m_textColour = 0;
    WORD m_wFlags = TEXT_SINGLE_LINE;
    WORD m_wStored = 1;
    int m_nAscent = 0;
    int m_nLineHeight = 0;
};

class AtTitleFr : public AtTextFr {
    DECLARE_SERIAL(AtTitleFr)
public:
    AtTitleFr();
    explicit AtTitleFr(AtTitledEntry* pEntry);

    void Serialize(MFCArchive& ar) override;

    void SetKindCode(int nCode) override;
    int GetKindCode() override;
    // An empty title is sized as a one-letter title would be, so that a
    // row of titles keeps one height.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    InRepObj* CreateTextInstance(CDC* pDC, const POINT& position, DWORD* pKey, InRepObj* pParent) override;
    void Accept(ReportObjectVisitor& visitor) override;
    void ResetBorder() override;
    void ResetPattern() override;
    BOOL HasNoFormatRole() override { return TRUE; }
    AtRepObj* GetAnchorObject() override;
    BOOL IsHorizontalModeAllowed(int nMode) override { return nMode == 0; }
    BOOL IsVerticalModeAllowed(int nMode) override { return nMode == 2; }
    AtRepObj* GetTitleOwner() override;
    using AtTextFr::CollectColumnMediators;
    // The entry's object first, then the text frame's.
    void CollectColumnMediators(QMedList& list, BOOL bConditions, int nKeepDuplicates) override;
    // The first token's text becomes the entry's title, set by the user.
    void ApplyEditTokens(const std::vector<TextEditToken>& tokens) override;

    AtTitledEntry* GetTitledEntry() const { return m_pEntry; }
    void SetTitledEntry(AtTitledEntry* pEntry);
    AtTitleFr* FindTitleFor(const AtTitledEntry* pEntry) { return pEntry == m_pEntry ? this : nullptr; }
    // The two title words as a column-title band uses them: the repeat
    // mark (the title also stands for a repeat copy of its column) and the
    // pending mark (not yet passed once as a repeat in a layout pass).
    int GetRepeatMark() const { return m_nTitleWord1; }
    void SetRepeatMark(int n) { m_nTitleWord1 = n; }
    int GetPendingMark() const { return m_nTitleWord2; }
    void SetPendingMark(int n) { m_nTitleWord2 = n; }

private:
    AtTitledEntry* m_pEntry = nullptr;  // not owned
    int m_nTitleWord1 = 0;
    int m_nTitleWord2 = 1;
};
