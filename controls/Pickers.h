// The format pickers: owner-drawn combo boxes that hand back the values of
// the report layout's format objects.
//   CFaceComboBox        the scalable font faces of the system;
//   CSizeComboBox        the point sizes of the face it is told;
//   CStyleComboBox       regular, italic, bold and bold italic;
//   CColourComboBox      the 16 colours of the table as swatches
//                        (CColourNameComboBox with their names);
//   CGraphColorCombo     whole-entry colour bars of a chart's colours;
//   CLineStyleComboBox   the line styles 0 to 10 at their real size;
//   CPattrnComboBox      the fill patterns 0 to 12.
// Lines and patterns are drawn through the drawing layer, as the report
// draws them. Every picker is read-only; the dialog hears wxEVT_COMBOBOX.
#pragma once

#include <wx/odcombo.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/BitmapLists.h"
#include "wintypes.h"

class CLine;

// Each face shows the outline-font mark before its name (the program's
// faces are all outline fonts).
class CFaceComboBox : public CBitComboBox {
public:
    CFaceComboBox(wxWindow* pParent, wxWindowID id);
    // The faces again, the selected one kept when it is still there.
    void FillList() override;
    const wxBitmap* GetEntryBitmap(int index, std::vector<int>& cells) override;
    wxString GetEntryText(int index) override { return GetString(static_cast<unsigned>(index)); }
    // The text's height and a margin.
    int GetEditHeight() const override { return GetCharHeight() + 7; }
    // The first face beginning with the name (without regard to case); no
    // match clears the selection.
    void SelectValue(const std::string& face);
    // Selects the face, listed first without the mark when the system
    // lacks it (a report made where that face is installed): the box shows
    // what the text asks for, drawn in the face that stands in for it. A
    // face listed so for an earlier text goes.
    void SelectOrListValue(const std::string& face);
    // Empty when nothing is selected.
    std::string GetSelectedValue() const;
    // The character set of the selected face (the program's texts are UTF-8:
    // every face is read through the default set).
    BYTE GetSelectedCharSet() const;

private:
    wxBitmap m_outlineMark;
    // The faces listed that the system lacks, until the next fill.
    std::set<wxString> m_missing;
};

// The sizes centred, without a picture.
class CSizeComboBox : public CBitComboBox {
public:
    CSizeComboBox(wxWindow* pParent, wxWindowID id);
    void SetFaceName(const std::string& face) { m_face = face; }
    const std::string& GetFaceName() const { return m_face; }
    // 6 to 127 for a scalable face; empty without a known face.
    void FillList() override;
    const wxBitmap* GetEntryBitmap(int, std::vector<int>&) override { return nullptr; }
    int GetEditHeight() const override { return GetCharHeight() + 7; }
    void DrawEntry(wxDC& dc, const wxRect& rect, int index, bool selected) override;
    void SelectValue(int points);
    int GetSelectedValue() const;  // 0 when nothing is selected

private:
    std::string m_face;
};

class CStyleComboBox : public wxOwnerDrawnComboBox {
public:
    CStyleComboBox(wxWindow* pParent, wxWindowID id, CFaceComboBox* pFaceCombo = nullptr);
    void SetFaceCombo(CFaceComboBox* pFaceCombo) { m_pFaceCombo = pFaceCombo; }
    // The styles of the linked picker's face (filled again at every focus).
    void FillList();
    void SelectStyle(int weight, BYTE italic);
    // Weight 0xFFFF and italic 0xFF when nothing is selected.
    void GetSelectedStyle(int& rWeight, BYTE& rItalic) const;

private:
    CFaceComboBox* m_pFaceCombo;
    std::vector<DWORD> m_styles;
};

// Each colour of the table as a swatch (its entry picture), the name
// after it in CColourNameComboBox.
class CColourComboBox : public CBitComboBox {
public:
    // The tool bar's picker: 18 × 14 swatches, margin 1, no gap.
    CColourComboBox(wxWindow* pParent, wxWindowID id, int swatchWidth = 18, int swatchHeight = 14,
                    int leftMargin = 1, int gap = 0);
    // The 16 entries of the table, in its order.
    void FillList() override;
    const wxBitmap* GetEntryBitmap(int index, std::vector<int>& cells) override;
    // Room for the text and for the swatch.
    int GetEditHeight() const override;
    void SelectValue(COLORREF colour);
    COLORREF GetSelectedValue() const;  // black when nothing is selected

private:
    int m_swatchWidth;
    int m_swatchHeight;
    wxBitmap m_swatch;
};

class CColourNameComboBox : public CColourComboBox {
public:
    CColourNameComboBox(wxWindow* pParent, wxWindowID id);
    wxString GetEntryText(int index) override;
};

class CGraphColorCombo : public wxOwnerDrawnComboBox {
public:
    CGraphColorCombo(wxWindow* pParent, wxWindowID id);
    void AddColour(COLORREF colour);
    COLORREF GetColour(int item) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t) const override { return 13; }

private:
    std::vector<COLORREF> m_colours;
};

class CLineStyleComboBox : public wxOwnerDrawnComboBox {
public:
    CLineStyleComboBox(wxWindow* pParent, wxWindowID id);
    ~CLineStyleComboBox() override;
    // Entries 0 to 10, each with its line.
    void FillStyles();
    void SetLineColour(COLORREF colour);
    COLORREF GetLineColour() const { return m_colour; }
    int GetCurSel() const { return GetSelection(); }  // the line style code
    const CLine* GetLine(int item) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t) const override;

private:
    COLORREF m_colour = 0;
    std::vector<std::unique_ptr<CLine>> m_lines;
};

class CPattrnComboBox : public wxOwnerDrawnComboBox {
public:
    CPattrnComboBox(wxWindow* pParent, wxWindowID id, int swatchHeight = 14, int inset = 4);
    void FillPatterns();
    // 13 keeps the selection.
    void SelectPattern(int code);
    int GetSelectedPattern() const;  // -1 when nothing is selected
    void SetForeColour(COLORREF colour);
    void SetBackColour(COLORREF colour);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t) const override;

private:
    int m_swatchHeight;
    int m_inset;
    COLORREF m_foreground = 0;
    COLORREF m_background = 0xFFFFFF;
    std::vector<int> m_codes;
};
