/*
 * Fills and paints the drop-down pickers for fonts, colours, lines and patterns. Most of them keep
 * a vector or table beside the combo box, and the entry number is the key into it, so entries and
 * data have to be added together and in the same order. The font pickers refill through one common
 * frame that keeps the selected text, and the style list depends on the face picker's selection.
 * Colours are handled as COLORREF and turned into toolkit colours for painting. Lines and patterns
 * are drawn through a CDC attached to the toolkit's DC, after the background has been filled with
 * the toolkit.
 */
#include "Pickers.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include <algorithm>
#include <set>

#include "GdiDC.h"
#include "LogFont.h"
#include "WxPaintBridge.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/model/PickerRules.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"
#include "output/instances/PropertyDrawing.h"

namespace {

// Read-only combo boxes: the user picks an entry and cannot type one, so a value can be identified
// by its entry number.
constexpr long kPickerStyle = wxCB_READONLY;

// A COLORREF holds red in its lowest byte, so the channels are taken out one by one: 0x000080FF
// becomes red 255, green 128, blue 0.
wxColour ToWx(COLORREF colour) { return wxColour(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }
COLORREF FromWx(const wxColour& colour) { return RGB(colour.Red(), colour.Green(), colour.Blue()); }

// Copies the texts as UTF-8 for the search functions, which work on std::string. The order is the
// combo box's, so an index found in the copy can be used on the control directly.
std::vector<std::string> Entries(const wxOwnerDrawnComboBox& combo) {
    std::vector<std::string> entries;
    for (unsigned i = 0; i < combo.GetCount(); ++i) entries.push_back(std::string(combo.GetString(i).utf8_str()));
    return entries;
}

// The common frame of a refill: the selected text is selected again when an
// entry with exactly that text is there afterwards.
template <class Fill>
void Refill(wxOwnerDrawnComboBox& combo, Fill fill) {
    // Taken before Clear(), which drops the selection along with the entries. An empty string
    // stands for nothing selected.
    const std::string remembered =
        combo.GetSelection() == wxNOT_FOUND ? std::string() : std::string(combo.GetString(combo.GetSelection()).utf8_str());
    combo.Freeze();
    combo.Clear();
    // A fill function that returns early leaves just the lambda; the steps below still run, so the
    // control is thawed and an empty list is a valid result.
    fill();
    // If the text is no longer among the entries, the control stays without a selection.
    if (!remembered.empty()) {
        const int again = FindEntryExact(Entries(combo), remembered);
        if (again >= 0) combo.SetSelection(again);
    }
    combo.Thaw();
    combo.Refresh(false);
}

// Also sets the text colour that goes with the background, so text drawn afterwards on the same DC
// is readable on a selected entry and on a plain one. The transparent pen keeps an outline off the
// filled area.
void FillBackground(wxDC& dc, const wxRect& rect, bool selected) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
}

bool IsSelectedEntry(int flags) { return (flags & wxODCB_PAINTING_SELECTED) != 0; }

}  // namespace

// ---- fonts ------------------------------------------------------------------------

namespace {

// Two overlapping letters T, a dark one before a grey one, on magenta: the
// mark of an outline font, one cell of 20 by 12.
wxBitmap OutlineFontMark() {
    // The magenta background is the same colour the face picker passes to CBitComboBox, so the two
    // have to be changed together.
    wxBitmap mark(20, 12, 24);
    wxMemoryDC dc(mark);
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The grey letter is drawn first and the black one over it: the grey bar starts at x = 7, the
    // black one at x = 2 and is 9 wide, so the black covers the overlap.
    for (const auto& [x, colour] : {std::pair{7, wxColour(128, 128, 128)}, std::pair{2, wxColour(0, 0, 0)}}) {
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(x, 1, 9, 2);
        dc.DrawRectangle(x + 3, 1, 3, 10);
    }
    // The bitmap has to be taken out of the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return mark;
}

}  // namespace

// The first number is the cell width of the mark made by OutlineFontMark. The list is sorted, so a
// new entry need not land at the end and its place has to be taken from what Append returns.
CFaceComboBox::CFaceComboBox(wxWindow* pParent, wxWindowID id)
    : CBitComboBox(pParent, id, 20, 0, true, wxColour(255, 0, 255), wxDefaultPosition, wxDefaultSize,
                   kPickerStyle | wxCB_SORT),
      m_outlineMark(OutlineFontMark()) {}

// A face that was listed although it is not installed gets no mark. The returned pointer refers to
// a member and stays valid as long as the control does.
const wxBitmap* CFaceComboBox::GetEntryBitmap(int index, std::vector<int>& cells) {
    if (index < 0 || m_missing.count(GetString(static_cast<unsigned>(index))) > 0) return nullptr;
    cells.push_back(0);
    return &m_outlineMark;
}

void CFaceComboBox::FillList() {
    Refill(*this, [this] {
        // Refill has just removed all entries, so the names that were added by hand are gone from
        // the list and have to go from this set too.
        m_missing.clear();
        // The scalable faces (the program's free fonts are all outline
        // fonts), each once.
        std::set<wxString> seen;
        // The enumerator may report a family more than once; insert() answers false for a name
        // already seen.
        for (const wxString& face : wxFontEnumerator::GetFacenames())
            if (seen.insert(face).second) Append(face);
    });
}

// A result of -1 takes the selection away, and SelectOrListValue relies on that to notice an
// unknown face.
void CFaceComboBox::SelectValue(const std::string& face) {
    const int index = FindEntryByPrefix(Entries(*this), face, true);
    if (index != GetSelection()) SetSelection(index);
}

// Selects a face even when it is not installed, by adding it to the list. If "A" was added for one
// text and "B" is asked for next, "A" is deleted first and "B" is then searched and, if not found,
// added. After a call m_missing therefore holds at most the face just asked for.
void CFaceComboBox::SelectOrListValue(const std::string& face) {
    // A face listed for an earlier text goes again.
    const wxString name = wxString::FromUTF8(face);
    for (auto it = m_missing.begin(); it != m_missing.end();) {
        if (*it == name) {
            ++it;
            continue;
        }
        const int index = FindString(*it, true);
        if (index != wxNOT_FOUND) Delete(static_cast<unsigned>(index));
        // erase() returns the following element, since the iterator to the erased one is no longer
        // valid.
        it = m_missing.erase(it);
    }
    SelectValue(face);
    // An empty name is never added; it leaves the picker without a selection.
    if (GetSelection() != wxNOT_FOUND || face.empty()) return;
    m_missing.insert(name);
    // Append returns the place in the sorted list.
    SetSelection(Append(name));
}

std::string CFaceComboBox::GetSelectedValue() const {
    return GetSelection() == wxNOT_FOUND ? std::string() : std::string(GetString(GetSelection()).utf8_str());
}

BYTE CFaceComboBox::GetSelectedCharSet() const { return GetSelection() == wxNOT_FOUND ? ANSI_CHARSET : DEFAULT_CHARSET; }

CSizeComboBox::CSizeComboBox(wxWindow* pParent, wxWindowID id)
    : CBitComboBox(pParent, id, 0, 0, true, wxColour(0, 0, 0), wxDefaultPosition, wxDefaultSize, kPickerStyle) {}

// The sizes depend on m_face, which has to be set before the refill. Without a face, or with one
// that is not installed, the list stays empty.
void CSizeComboBox::FillList() {
    Refill(*this, [this] {
        if (m_face.empty() || !wxFontEnumerator::IsValidFacename(wxString::FromUTF8(m_face))) return;
        for (const std::string& size : ScalableFontSizes()) Append(size);
    });
}

void CSizeComboBox::SelectValue(int points) {
    const int index = FindEntryByPrefix(Entries(*this), std::to_string(points), false);
    if (index != GetSelection()) SetSelection(index);
}

// Returns 0 when nothing is selected.
int CSizeComboBox::GetSelectedValue() const {
    return GetSelection() == wxNOT_FOUND ? 0 : wxAtoi(GetString(GetSelection()));
}

void CSizeComboBox::DrawEntry(wxDC& dc, const wxRect& rect, int index, bool selected) {
    if (index < 0 || GetString(static_cast<unsigned>(index)).empty()) return;
    const wxString text = GetString(static_cast<unsigned>(index));
    FillBackground(dc, rect, selected);
    dc.SetFont(GetFont());
    const wxSize extent = dc.GetTextExtent(text);
    // The text is centred both ways and then raised by one pixel. In an entry 20 high with text 15
    // high the offset is 5 / 2 = 2, less 1, so 1. The max() keeps text taller than the entry from
    // being shifted up by half the excess.
    dc.DrawText(text, rect.x + (rect.width - extent.GetWidth()) / 2,
                rect.y + std::max(0, (rect.height - extent.GetHeight()) / 2) - 1);
}

CStyleComboBox::CStyleComboBox(wxWindow* pParent, wxWindowID id, CFaceComboBox* pFaceCombo)
    : wxOwnerDrawnComboBox(pParent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, kPickerStyle),
      m_pFaceCombo(pFaceCombo) {
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // The refill waits until the toolkit has finished handling the focus change.
        CallAfter([this] { FillList(); });  // it follows the face chosen meanwhile
    });
}

// Each entry has its packed weight and slant at the same index in m_styles. The picker has no
// sorting style, so entries stay in the order they are appended; with sorting the two would drift
// apart. With no face selected both stay empty.
void CStyleComboBox::FillList() {
    Refill(*this, [this] {
        m_styles.clear();
        if (m_pFaceCombo == nullptr || m_pFaceCombo->GetSelection() == wxNOT_FOUND) return;
        // Outline faces offer the four styles: fontconfig makes the ones a
        // family has no face of its own for.
        const struct {
            UINT text;
            int weight;
            bool italic;
        } styles[] = {{IDS_FONT_STYLE_REGULAR, 400, false},
                      {IDS_FONT_STYLE_ITALIC, 400, true},
                      {IDS_FONT_STYLE_BOLD, 700, false},
                      {IDS_FONT_STYLE_BOLD_ITALIC, 700, true}};
        for (const auto& style : styles) {
            Append(wxString::FromUTF8(ZelGetString(style.text)));
            m_styles.push_back(FontStyleData(style.weight, style.italic));
        }
    });
}

// An empty list has no style to choose, so the search is skipped.
void CStyleComboBox::SelectStyle(int weight, BYTE italic) {
    if (GetCount() == 0) return;
    SetSelection(FindFontStyle(m_styles, weight, italic));
}

// Without a usable selection the results are 0xFFFF and 0xFF, which callers have to test for
// before using them as a weight and an italic flag.
void CStyleComboBox::GetSelectedStyle(int& rWeight, BYTE& rItalic) const {
    const int index = GetSelection();
    if (index == wxNOT_FOUND || index >= static_cast<int>(m_styles.size())) {
        rWeight = 0xFFFF;
        rItalic = 0xFF;
        return;
    }
    // The low 16 bits hold the weight and the next 8 the italic byte: 0x000102BC gives weight 700
    // and italic 1.
    rWeight = static_cast<int>(m_styles[index] & 0xFFFF);
    rItalic = static_cast<BYTE>((m_styles[index] >> 16) & 0xFF);
}

// ---- colours ----------------------------------------------------------------------

CColourComboBox::CColourComboBox(wxWindow* pParent, wxWindowID id, int swatchWidth, int swatchHeight,
                                 int leftMargin, int gap)
    : CBitComboBox(pParent, id, swatchWidth + gap, leftMargin, false, wxColour(255, 0, 255), wxDefaultPosition,
                   wxDefaultSize, kPickerStyle),
      m_swatchWidth(swatchWidth),
      m_swatchHeight(swatchHeight),
      m_swatch(swatchWidth, swatchHeight, 24) {
    // The class is named because a virtual call in a constructor does not reach an override in a
    // derived class; the text shows which version runs.
    CColourComboBox::FillList();
}

// The entries have no text of their own. Their number alone matters, as the index into
// kPickerColours.
void CColourComboBox::FillList() {
    Clear();
    for (int i = 0; i < kPickerColourCount; ++i) Append(wxString());
}

// All entries share one bitmap, so the result shows the right colour only until the next call and
// has to be drawn before another entry is asked for.
const wxBitmap* CColourComboBox::GetEntryBitmap(int index, std::vector<int>& cells) {
    if (index < 0 || index >= kPickerColourCount) return nullptr;
    // One swatch, painted again for each entry as it is drawn.
    wxMemoryDC dc(m_swatch);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(ToWx(kPickerColours[index])));
    dc.DrawRectangle(0, 0, m_swatchWidth, m_swatchHeight);
    // The swatch must be released from the DC before the caller can draw it.
    dc.SelectObject(wxNullBitmap);
    cells.push_back(0);
    return &m_swatch;
}

// The taller of text and swatch decides: a line height of 15 and a swatch of 10 give max(22, 16) =
// 22.
int CColourComboBox::GetEditHeight() const { return std::max(GetCharHeight() + 7, m_swatchHeight + 6); }

// The selection is set only when it differs from the present one.
void CColourComboBox::SelectValue(COLORREF colour) {
    const int index = PickerColourIndex(colour);
    if (index != GetSelection()) SetSelection(index);
}

// No selection also gives 0, which is black. A caller that must tell the two apart has to ask
// GetSelection().
COLORREF CColourComboBox::GetSelectedValue() const {
    const int index = GetSelection();
    return index >= 0 && index < kPickerColourCount ? kPickerColours[index] : 0;
}

// The swatch is 18 by 10 with a left margin of 4 and a gap of 4, so the base class receives 18 + 4
// = 22 as the width.
CColourNameComboBox::CColourNameComboBox(wxWindow* pParent, wxWindowID id)
    : CColourComboBox(pParent, id, 18, 10, 4, 4) {}

// The names are found by counting up from IDS_COLOUR_BLACK, so the string ids have to be
// consecutive and in the order of kPickerColours: entry 3 uses IDS_COLOUR_BLACK + 3.
wxString CColourNameComboBox::GetEntryText(int index) {
    if (index < 0 || index >= kPickerColourCount) return wxString();
    return wxString::FromUTF8(ZelGetString(IDS_COLOUR_BLACK + static_cast<UINT>(index)));
}

CGraphColorCombo::CGraphColorCombo(wxWindow* pParent, wxWindowID id)
    : wxOwnerDrawnComboBox(pParent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, kPickerStyle) {}

// The colour and its blank entry are added together, which keeps the index of one valid for the
// other.
void CGraphColorCombo::AddColour(COLORREF colour) {
    m_colours.push_back(colour);
    Append(wxString());
}

COLORREF CGraphColorCombo::GetColour(int item) const {
    return item >= 0 && item < static_cast<int>(m_colours.size()) ? m_colours[item] : 0;
}

void CGraphColorCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    if (item < 0 || item >= static_cast<int>(m_colours.size())) return;
    const COLORREF colour = m_colours[item];
    // The entry is filled with its colour and no outline. A selected one gets a frame in the
    // inverse colour, so pure red (255, 0, 0) is framed in (0, 255, 255).
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWx(colour)));
    dc.DrawRectangle(rect);
    if (IsSelectedEntry(flags)) {
        // The inverse colour frames the selection.
        dc.SetPen(wxPen(wxColour(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour))));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(rect);
    }
}

// ---- lines and patterns ---------------------------------------------------------------

namespace {

// DrawText takes a rectangle it may change, so a copy is passed and the caller's stays as it is.
void DrawCentredText(CDC& dc, const RECT& rect, UINT stringId) {
    RECT box = rect;
    dc.DrawText(ZelGetString(stringId), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

CLineStyleComboBox::CLineStyleComboBox(wxWindow* pParent, wxWindowID id)
    : wxOwnerDrawnComboBox(pParent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, kPickerStyle) {}

// Defined here, where CLine is a complete type, because destroying the owned lines requires it.
CLineStyleComboBox::~CLineStyleComboBox() = default;

// Adds eleven entries, codes 0 to 10, so that the entry number equals the style code. Nothing is
// cleared first: this holds when the list is empty at the call.
void CLineStyleComboBox::FillStyles() {
    for (int code = 0; code <= 10; ++code) {
        auto line = std::make_unique<CLine>();
        line->SetStyleAndColour(code, m_colour);
        m_lines.push_back(std::move(line));
        Append(wxString());
    }
}

// Style and colour are set together, so the style is given again from the index, which is the code
// for the first eleven lines. The new colour is also kept for lines created later.
void CLineStyleComboBox::SetLineColour(COLORREF colour) {
    m_colour = colour;
    for (size_t code = 0; code < m_lines.size() && code <= 10; ++code)
        m_lines[code]->SetStyleAndColour(static_cast<int>(code), colour);
    Refresh(true);
}

const CLine* CLineStyleComboBox::GetLine(int item) const {
    return item >= 0 && item < static_cast<int>(m_lines.size()) ? m_lines[item].get() : nullptr;
}

wxCoord CLineStyleComboBox::OnMeasureItem(size_t) const { return GetCharHeight() + 8; }

void CLineStyleComboBox::OnDrawItem(wxDC& wxdc, const wxRect& rect, int item, int flags) const {
    const CLine* line = GetLine(item);
    if (line == nullptr) return;
    // The background keeps a line in the window's colour visible.
    const COLORREF window = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // A selected entry takes the highlight colour; otherwise a line in the window colour gets the
    // text colour behind it.
    wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    if (IsSelectedEntry(flags)) background = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    else if (m_colour == window) background = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    wxdc.SetPen(*wxTRANSPARENT_PEN);
    wxdc.SetBrush(wxBrush(background));
    wxdc.DrawRectangle(rect);
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(wxdc);
    // Without an attached DC the entry shows its background alone.
    if (!pDC) return;
    // The mapping mode, text colour and background mode set below are undone by RestoreDC, so the
    // next entry starts from the same state.
    pDC->SaveDC();
    // Lines are drawn at their real size: one logical unit a tenth of a
    // millimetre on the screen.
    SetTenthMillimetreMapping(*pDC);
    RECT box{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    // The rectangle comes in device pixels and is converted once the new mapping is set; before
    // that the conversion would use the wrong scale.
    pDC->DPtoLP(&box);
    // Entry 0 has no line to show, so a text takes its place.
    if (item == 0) {
        pDC->SetTextColor(FromWx(wxSystemSettings::GetColour(IsSelectedEntry(flags) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                                     : wxSYS_COLOUR_WINDOWTEXT)));
        pDC->SetBkMode(TRANSPARENT);
        DrawCentredText(*pDC, box, IDS_PICKER_NO_LINE);
    } else {
        const int width = LineLogicalWidthY(*line, *pDC);
        // Centres the line by its own thickness: a box from 100 to 150 and a width of 10 give 100
        // + (50 - 10) / 2 = 120.
        const int y = box.top + (box.bottom - box.top - width) / 2;
        DrawLineSegment(*pDC, *line, POINT{box.left, y}, POINT{box.right, y}, FALSE, FALSE, FALSE);
    }
    pDC->RestoreDC(-1);
}

CPattrnComboBox::CPattrnComboBox(wxWindow* pParent, wxWindowID id, int swatchHeight, int inset)
    : wxOwnerDrawnComboBox(pParent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, kPickerStyle),
      m_swatchHeight(swatchHeight),
      m_inset(inset) {}

// Entry and code are added together. The other methods go through m_codes and do not take the
// entry number for the code.
void CPattrnComboBox::FillPatterns() {
    for (int code = 0; code < kPatternCount; ++code) {
        m_codes.push_back(code);
        Append(wxString());
    }
}

// The present selection is passed along, as it can influence which entry is chosen. Nothing is set
// when the answer is the entry already selected.
void CPattrnComboBox::SelectPattern(int code) {
    const int index = PatternEntryToSelect(m_codes, code, GetSelection());
    if (index != GetSelection()) SetSelection(index);
}

// Returns -1 when nothing is selected, since 0 is a code of its own.
int CPattrnComboBox::GetSelectedPattern() const {
    const int index = GetSelection();
    return index >= 0 && index < static_cast<int>(m_codes.size()) ? m_codes[index] : -1;
}

// The colours are read at each paint, so a repaint is all that is needed to show the new one.
void CPattrnComboBox::SetForeColour(COLORREF colour) {
    m_foreground = colour;
    Refresh(true);
}

void CPattrnComboBox::SetBackColour(COLORREF colour) {
    m_background = colour;
    Refresh(true);
}

// Leaves 6 pixels beyond the text or the swatch, whichever is taller.
wxCoord CPattrnComboBox::OnMeasureItem(size_t) const { return std::max(GetCharHeight() + 6, m_swatchHeight + 6); }

void CPattrnComboBox::OnDrawItem(wxDC& wxdc, const wxRect& rect, int item, int flags) const {
    if (item < 0 || item >= static_cast<int>(m_codes.size())) return;
    FillBackground(wxdc, rect, IsSelectedEntry(flags));
    // Code 0 is shown as a text, in the colour FillBackground has just set.
    if (m_codes[item] == 0) {
        wxdc.DrawText(wxString::FromUTF8(ZelGetString(IDS_PICKER_NO_PATTERN)), rect.x + m_inset,
                      rect.y + (rect.height - wxdc.GetCharHeight()) / 2);
        return;
    }
    // The band is inset on both sides and, when the entry is taller than the swatch, centred in
    // it: a height of 24 and a swatch of 14 move it down by 5.
    wxRect band(rect.x + m_inset, rect.y, rect.width - 2 * m_inset, rect.height);
    if (band.height > m_swatchHeight) {
        band.y += (band.height - m_swatchHeight) / 2;
        band.height = m_swatchHeight;
    }
    wxdc.SetPen(*wxBLACK_PEN);
    wxdc.SetBrush(*wxWHITE_BRUSH);
    wxdc.DrawRectangle(band);
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(wxdc);
    // Without an attached DC the white box with its black frame remains.
    if (!pDC) return;
    AtPattrn pattern;
    pattern.Set(m_codes[item], m_foreground, m_background);
    // Stays one pixel inside the frame. A band at x = 10 with width 50 has frame pixels at 10 and
    // 59; the inner rectangle runs from 11 to 59, and as a RECT excludes its right edge, the last
    // pixel filled is 58.
    const RECT inner{band.x + 1, band.y + 1, band.x + band.width - 1, band.y + band.height - 1};
    DrawPattern(*pDC, pattern, inner, 0, 0);
}
