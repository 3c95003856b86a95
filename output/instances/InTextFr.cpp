/*
 * Formats the text of a layout frame for one row key, then draws it. InitInstance measures the
 * text and keeps its rectangle as an offset and an extent from the instance's position;
 * DrawInterior turns these back into a rectangle and draws there. The text goes from unbuilt, to
 * built for a key in GetText, to fixed in GetDisplayText or SetFixedText, and while the fixed flag
 * is up both getters return it as it stands. GetRowFont fetches font and colour together, and
 * measuring and drawing share them. The factory near the end makes the plain, title or crosstab
 * title instance.
 */
#include "output/instances/InTextFr.h"

#include "output/instances/DcFontCache.h"
#include "output/instances/InTextFrLines.h"
#include "output/instances/RecycledBlocks.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/ReportInstanceFactory.h"

#include "ExprTypes.h"
#include "GdiDC.h"
#include "GdiObjects.h"
#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <vector>

// The base named in each line must match the real inheritance: IsKindOf walks these links, and the
// HTML cell uses it to tell titles from plain texts.
IMPLEMENT_SERIAL(InTextFr, InFrame, 0)
IMPLEMENT_SERIAL(InTitleFr, InTextFr, 0)
IMPLEMENT_SERIAL(InXTitleFr, InTitleFr, 0)

namespace {

// The room between the client rectangle and the text, on every side.
constexpr int kTextMargin = 3;
// A measured rectangle of a negative size gets this size.
constexpr int kSmallestMeasure = 3;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A digit
// followed by a euro sign is four bytes and counts as 2.
int CountCharacters(const CString& text) {
    int n = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

InTextFr::InTextFr() = default;

// Virtual dispatch stops at this class during construction, and the qualified name says so: an
// Init overridden in a derived class would not run from here.
InTextFr::InTextFr(CDC* pDC, AtTextFr* pFrame, const POINT& position, DWORD* pKey, InRepObj* pParent) {
    InTextFr::Init(pDC, pFrame, position, pKey != nullptr ? *pKey : 0, pParent);
}

InTextFr::~InTextFr() = default;

using TextInstanceBlocks = RecycledBlocks<sizeof(InTextFr)>;

// The title classes inherit this operator and InXTitleFr adds fields of its own, so the real size
// is handed on with each request.
void* InTextFr::operator new(std::size_t nSize) { return TextInstanceBlocks::Take(nSize); }

// The destructor is virtual, so nSize is the size of the object's actual class, the same that
// operator new was given.
void InTextFr::operator delete(void* pBlock, std::size_t nSize) noexcept { TextInstanceBlocks::Give(pBlock, nSize); }

void InTextFr::Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) {
    InFrame::Init(pDC, pObject, position, dwKey, pParent);
    m_bOverflow = FALSE;
    m_pRowFont = nullptr;
    // With the flag down, the next GetRowFont asks the newly bound frame instead of returning a
    // font resolved for an earlier binding.
    m_bRowFontFetched = FALSE;
    m_textColour = 0;
    m_wStored = 0;
    m_bTextFixed = FALSE;
}

// The cast is unchecked, so whatever Init binds must be an AtTextFr. A null layout object stays
// null.
AtTextFr* InTextFr::GetTextFrame() const { return static_cast<AtTextFr*>(GetLayoutObject()); }

// ---- the stored form ----

void InTextFr::Serialize(MFCArchive& ar) {
    InFrame::Serialize(ar);
    if (ar.IsStoring()) {
        // The order and width of these writes are the format. The reading half below must take the
        // same sequence: string, four 32-bit values, then three 16-bit ones.
        ar.WriteString(m_text);
        ar.WriteDWord(static_cast<LONG>(m_textOffset.cx));
        ar.WriteDWord(static_cast<LONG>(m_textOffset.cy));
        ar.WriteDWord(static_cast<LONG>(m_textExtent.cx));
        ar.WriteDWord(static_cast<LONG>(m_textExtent.cy));
        ar.WriteUInt16(m_bTextFixed ? 1u : 0u);
        ar.WriteWord(m_wStored);
        ar.WriteUInt16(m_bOverflow ? 1u : 0u);
        return;
    }
    m_textColour = 0;
    m_pRowFont = nullptr;
    m_bRowFontFetched = FALSE;
    CString text;
    ar.ReadString(text);
    LONG values[4] = {};
    for (LONG& value : values) ar.ReadDWord(value);
    const UINT fixed = ar.ReadUInt16();
    WORD wStored = 0;
    ar.ReadWord(wStored);
    const UINT overflow = ar.ReadUInt16();
    // Everything is read into locals first, so a read that throws half-way leaves the text, its
    // rectangle and its flags as they were.
    m_text = text;
    // The archive does not say which key the text was built for. A text stored unfixed is
    // therefore built again by the next GetText.
    m_bTextBuilt = FALSE;
    m_textOffset = SIZE{values[0], values[1]};
    m_textExtent = SIZE{values[2], values[3]};
    m_bTextFixed = fixed != 0;
    m_wStored = wStored;
    m_bOverflow = overflow != 0;
}

// ---- operations of the instance base ----

BOOL InTextFr::CopyText(CString& out) {
    out = m_text;
    return TRUE;
}

int InTextFr::GetAscent() { return GetTextFrame()->GetAscent(); }

BOOL InTextFr::AcceptsObjects(AtRepObj* pObject) {
    return pObject != nullptr && pObject->IsKindOf(AtTextFr::GetThisClass());
}

// ---- the text ----

const CString& InTextFr::GetText() {
    // Built once for the instance's row: the writers that ask again (the
    // page's drawing, HTML, a spreadsheet cell) read the same text.
    if (!m_bTextFixed && !(m_bTextBuilt && m_dwBuiltKey == GetKey())) {
        // The key is part of the test above: an instance given another key by SetKey alone still
        // rebuilds here, unless its text is fixed.
        GetTextFrame()->BuildText(m_text, GetKey(), this);
        m_bTextBuilt = TRUE;
        m_dwBuiltKey = GetKey();
    }
    return m_text;
}

// The given text now stands for any key until the flag is lowered again. GetDisplayText returns it
// at once, without the overflow test.
void InTextFr::SetFixedText(const CString& text) {
    m_bTextFixed = TRUE;
    m_text = text;
}

void InTextFr::ResetText(DWORD dwKey) {
    SetKey(dwKey);
    m_bTextFixed = FALSE;
    m_bTextBuilt = FALSE;
    // Lowering the flags is not enough: GetDisplayText looks at whether the string is empty, not
    // at the built flag, and would keep the old row's text.
    m_text.Empty();
}

void InTextFr::SetReportValuesReady(BOOL bReady) {
    // The report values' texts change with their state.
    m_bTextBuilt = FALSE;
    // The ready state lives in the frame's segments, not in this instance, so it also holds for
    // other instances of the same frame.
    const CObList& segments = GetTextFrame()->GetSegments();
    for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;) {
        CObject* pSegment = segments.GetNext(pos);
        if (pSegment->IsKindOf(AtTextRPT::GetThisClass())) static_cast<AtTextRPT*>(pSegment)->SetValuesReady(bReady);
    }
}

// Growing frames are left out because they widen to their text. The single segment must be a bound
// value: a literal label followed by a number makes two segments and is drawn as it is, even when
// too long.
BOOL InTextFr::IsOverflowCandidate() {
    AtTextFr& frame = *GetTextFrame();
    if (!frame.IsSingleLine() || frame.GetHorizontalMode() == SIZE_MODE_GROW) return FALSE;
    const CObList& segments = frame.GetSegments();
    if (segments.GetCount() != 1) return FALSE;
    CObject* pSegment = segments.GetHead();
    if (!pSegment->IsKindOf(AtTextVal::GetThisClass())) return FALSE;
    const ReportQColMediator& column = static_cast<AtTextVal*>(pSegment)->GetColumnMediator();
    return column.IsBound() && IsTypeInMask(column.GetDataType(), ExprMask::ScalarButString) != 0;
}

const CString& InTextFr::GetDisplayText(CDC& dc) {
    if (m_bTextFixed) return m_text;
    // A text that GetText has already built is used again; from the next line on it is fixed and
    // the measurement below is not repeated.
    if (m_text.IsEmpty()) GetTextFrame()->BuildText(m_text, GetKey(), this);
    m_bTextFixed = TRUE;
    m_bOverflow = FALSE;
    if (IsOverflowCandidate()) {
        // Measured at the row's own font whatever the caller's DC holds:
        // the verdict is kept for every later drawing of this value.
        const CFont* pFont = GetRowFont(&dc);
        const CFont* pCurrent = dc.GetCurrentFont();
        const bool bSelect = pFont != nullptr && (pCurrent == nullptr || !IsSameLogicalFont(*pCurrent, *pFont));
        const CFont* pOld = bSelect ? dc.SelectObject(pFont) : nullptr;
        SIZE extent{0, 0};
        dc.GetTextExtentPoint(m_text, m_text.GetLength(), &extent);
        if (bSelect) dc.SelectObject(pOld);
        const int width = m_textExtent.cx;
        // Allows the same slack that InitInstance adds when it grows a width. For a rectangle 300
        // wide the limit is 300 + 10 + 2 = 312: a text of 312 still fits, one of 313 overflows.
        m_bOverflow = width + width / 30 + 2 < extent.cx;
    }
    return m_text;
}

// Takes a whole UTF-8 character, not one byte: n starts at 1 for the lead byte and grows over the
// continuation bytes, so a three-byte character gives Left(3). An empty resource text falls back
// to "#".
CString InTextFr::GetOverflowChar() {
    static const CString fill = [] {
        const CString text = ZelGetString(IDS_NUMBER_FILL_TEXT);
        if (text.IsEmpty()) return CString("#");
        const char* p = text;
        int n = 1;
        while (p[n] != '\0' && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
        return text.Left(n);
    }();
    return fill;
}

// ---- the row's font ----

const CFont* InTextFr::GetRowFont(CDC* pDC) {
    // A call without a DC does not count as the fetch, so a later call with one still resolves the
    // font.
    if (m_bRowFontFetched || pDC == nullptr) return m_pRowFont;
    // Only the font and its colour are wanted: the frame's LOGFONT is not
    // made again for every cell.
    COLORREF colour = 0;
    DWORD dwKey = GetKey();
    m_pRowFont =
        static_cast<const CFont*>(GetTextFrame()->ResolveRowFormat(pDC, nullptr, nullptr, &colour, &dwKey, FALSE));
    // Until this line has run the colour is just the initial 0, so a caller that needs it must
    // call GetRowFont first.
    m_textColour = colour;
    // Set even when the frame gave no font, so that a null answer is kept too and the frame is not
    // asked for every drawing.
    m_bRowFontFetched = TRUE;
    return m_pRowFont;
}

// ---- formatting ----

void InTextFr::InitInstance(CDC* pDC, BOOL bGrowWidth, BOOL bGrowHeight, const CString* pText) {
    const POINT position = GetPosition();
    SIZE size = GetSize();
    const RECT& insets = GetInsets();
    // With position 0, width 200 and insets of 1, the text runs from 4 to 196. Large insets can
    // make right smaller than left; the growth below still works, as it adds differences to the
    // size.
    RECT client{position.x + insets.left + kTextMargin, position.y + insets.top + kTextMargin,
                position.x + size.cx - insets.right - kTextMargin, position.y + size.cy - insets.bottom - kTextMargin};
    if (pDC != nullptr) {
        AtTextFr& frame = *GetTextFrame();
        const BOOL bFixedLineHeight = frame.HasFixedLineHeight();
        // A fixed line height without width growth goes to the last branch, where the text is
        // neither built nor measured.
        if (bGrowWidth || (bGrowHeight && !bFixedLineHeight)) {
            if (pText != nullptr) SetFixedText(*pText);
            const CString& text = GetText();
            RECT measured = client;
            if (text.IsEmpty()) {
                // An empty text measures as nothing: a growing width ends at the 2 units of slack
                // and a growing height at 0.
                measured.right = measured.left;
                measured.bottom = measured.top;
            } else {
                // Only the measuring copy is corrected, since wrapping needs a positive width. The
                // client rectangle keeps its negative size, so the differences taken from it later
                // stay right.
                if (measured.right < measured.left) measured.right = measured.left + kSmallestMeasure;
                if (measured.bottom < measured.top) measured.bottom = measured.top + kSmallestMeasure;
                const CFont* pFont = GetRowFont(pDC);
                const CFont* pOld = pFont != nullptr ? pDC->SelectObject(pFont) : nullptr;
                // DT_CALCRECT makes this call adjust the rectangle without drawing. DT_NOPREFIX
                // keeps an ampersand as a character instead of an underline mark.
                pDC->DrawText(text, text.GetLength(), &measured,
                              frame.GetTextFlags() | DT_EXPANDTABS | DT_CALCRECT | DT_NOPREFIX);
                if (!frame.IsSingleLine()) {
                    // One device pixel more, so that wrapped text does not
                    // break again where it was measured.
                    SIZE pixel{1, 1};
                    // The pixel has to be converted, because the rectangle is in logical units and
                    // one device pixel may be several of them.
                    pDC->DPtoLP(&pixel);
                    measured.right += pixel.cx;
                    measured.bottom += pixel.cy;
                }
                if (pFont != nullptr) pDC->SelectObject(pOld);
            }
            if (bGrowWidth) {
                const int width = measured.right - measured.left;
                const int right = measured.right + width / 30 + 2;
                // The size moves by as much as the right edge, so insets and margins are kept, and
                // it may shrink. In the example above a text 60 wide gives right = 4 + 60 + 2 + 2
                // = 68, and the width becomes 200 - 128 = 72.
                size.cx += right - client.right;
                client.right = right;
            }
            if (bGrowHeight) {
                size.cy += measured.bottom - client.bottom;
                client.bottom = measured.bottom;
            }
        } else if (bFixedLineHeight) {
            const int bottom = client.top + frame.GetLineHeight();
            size.cy += bottom - client.bottom;
            client.bottom = bottom;
        }
        SetSize(size);
    }
    // Kept relative to the position, so an instance that is moved afterwards needs no new
    // formatting: the rectangle getters add the current position.
    m_textOffset = SIZE{client.left - position.x, client.top - position.y};
    m_textExtent = SIZE{client.right - client.left, client.bottom - client.top};
}

RECT InTextFr::GetTextRect() const {
    const POINT position = GetPosition();
    const LONG left = position.x + m_textOffset.cx;
    const LONG top = position.y + m_textOffset.cy;
    return RECT{left, top, left + m_textExtent.cx, top + m_textExtent.cy};
}

RECT InTextFr::GetPageTextRect() const {
    const POINT position = GetPagePosition();
    const LONG left = position.x + m_textOffset.cx;
    const LONG top = position.y + m_textOffset.cy;
    return RECT{left, top, left + m_textExtent.cx, top + m_textExtent.cy};
}

// ---- drawing ----

void InTextFr::DrawInterior(CDC* pDC) {
    const RECT rect = GetTextRect();
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    // The row's font is selected only when the DC has another one current
    // (a page of cells in one font selects it once) and put back after.
    const CFont* pFont = GetRowFont(pDC);
    const CFont* pCurrent = pDC->GetCurrentFont();
    const bool bSelect = pFont != nullptr && (pCurrent == nullptr || !IsSameLogicalFont(*pCurrent, *pFont));
    const CFont* pOld = bSelect ? pDC->SelectObject(pFont) : nullptr;
    // Must follow GetRowFont, which fills in the colour.
    const COLORREF oldColour = pDC->SetTextColor(m_textColour);

    // A copy, so that neither the fill characters nor the dots get into the kept text that later
    // drawings and writers read.
    CString text = GetDisplayText(*pDC);
    if (m_bOverflow) {
        const CString fill = GetOverflowChar();
        // One fill per character, not per byte: 12.50 becomes five fills. Overflow takes
        // precedence, so a truncated instance then gets no dots.
        const int n = CountCharacters(text);
        text.Empty();
        for (int i = 0; i < n; ++i) text += fill;
    } else if (m_bTruncated) {
        text += "...";
    }
    DrawTextInRect(*pDC, text.Str(), rect, GetTextFrame()->GetTextFlags());

    pDC->SetTextColor(oldColour);
    if (bSelect) pDC->SelectObject(pOld);
    pDC->SetBkMode(nOldMode);
}

// ---- the factory of text and title frames ----

namespace {

class TextInstanceMaker : public TextInstanceFactory {
public:
    InRepObj* CreateTextInstance(CDC* pDC, AtTextFr& frame, const POINT& position, DWORD* pKey, InRepObj* pParent,
                                 BOOL bTitle) override {
        // The crosstab case is tested first, as the next line would take any title. Without bTitle
        // the result is a plain text, whatever the frame.
        if (bTitle && frame.IsCrosstabTitle()) return new InXTitleFr(pDC, &frame, position, pKey, pParent);
        if (bTitle) return new InTitleFr(pDC, &frame, position, pKey, pParent);
        return new InTextFr(pDC, &frame, position, pKey, pParent);
    }
    void InitTextInstance(InRepObj& instance, CDC* pDC, BOOL bGrowWidth, BOOL bGrowHeight,
                          const CString* pText) override {
        // The cast is unchecked: the instance must be one that CreateTextInstance made.
        static_cast<InTextFr&>(instance).InitInstance(pDC, bGrowWidth, bGrowHeight, pText);
    }
    SIZE GetInstanceSize(const InRepObj& instance) override { return instance.GetSize(); }
    void SetInstanceHeight(InRepObj& instance, int nHeight) override {
        instance.SetSize(SIZE{instance.GetSize().cx, nHeight});
    }
    // The virtual destructor lets this delete through the base reach InTextFr's operator delete,
    // so the block goes back to the recycler.
    void DeleteInstance(InRepObj* pInstance) override { delete pInstance; }
};

}  // namespace

TextInstanceFactory& GetTextInstanceMaker() {
    static TextInstanceMaker maker;
    return maker;
}

// ---- objects placed on the text ----

BOOL InTextFr::InsertObjectsAt(CDC*, CObList& objects, const POINT& point, const SIZE&) {
    // The whole list is checked before anything is merged, so a refusal leaves the objects and
    // this frame untouched.
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        if (!AcceptsObjects(static_cast<AtRepObj*>(objects.GetNext(pos)))) return FALSE;
    AtTextFr* pOwn = GetTextFrame();
    // For a client width of 200, a drop at x = 99 goes in front and one at x = 100 goes behind.
    const BOOL bPrepend = point.x < GetClientSize().cx / 2;
    // Prepending one by one from the last keeps the dropped order.
    std::vector<AtTextFr*> merged;
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        merged.push_back(static_cast<AtTextFr*>(objects.GetNext(pos)));
    // Dropping A and B in front of T merges B first, giving B T, and then A, giving A B T.
    if (bPrepend) std::reverse(merged.begin(), merged.end());
    for (AtTextFr* pText : merged) {
        pOwn->MergeSegmentsFrom(*pText, bPrepend);
        // The merged frames are owned here from now on. Their pointers are dead after this loop,
        // which is why the caller's list is emptied below.
        delete pText;
    }
    objects.RemoveAll();
    return TRUE;
}

// Asks the parent frame, so the answer agrees with the InsertObjectsAt that will receive the
// objects. Without a parent frame the rule for plain text applies.
BOOL InTitleFr::AcceptsObjects(AtRepObj* pObject) {
    InFrame* pParent = GetParent() != nullptr ? GetParent()->AsFrame() : nullptr;
    return pParent != nullptr ? pParent->AcceptsObjects(pObject) : InTextFr::AcceptsObjects(pObject);
}

BOOL InTitleFr::InsertObjectsAt(CDC* pDC, CObList& objects, const POINT& point, const SIZE& grabOffset) {
    auto* pParent = GetParent() != nullptr ? GetParent()->AsFrame() : nullptr;
    if (pParent == nullptr) return FALSE;
    POINT inParent = point;
    // The parent reads the point in its own coordinates, so this title's client origin is added
    // first; the grab offset is passed on unchanged.
    AddClientOrigin(inParent);
    return pParent->InsertObjectsAt(pDC, objects, inParent, grabOffset);
}
