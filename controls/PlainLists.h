// The list boxes that are not hierarchical:
//   CHBListBox            a string list whose horizontal extent follows its
//                         widest string (the text's width plus an average
//                         character);
//   CBandListBox          a picture list of report bands with a marker
//                         column, sized to fit the dialog's area;
//   OwnerDrawCheckListBox a check list whose entries can be greyed.
// The band bitmaps and the marker come from the dialog (they are pictures of
// the program's resources).
#pragma once

#include <wx/bitmap.h>
#include <wx/listbox.h>
#include <wx/vlbox.h>

#include <string>
#include <vector>

#include "Geometry.h"

class CHBListBox : public wxListBox {
public:
    CHBListBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    int AddString(const wxString& text);
    int InsertString(int index, const wxString& text);
    int DeleteString(int index);
    void ResetContent();
    int GetHorizontalExtent() const { return m_extent; }
    // The width a string counts with.
    int StringWidth(const wxString& text) const;

private:
    void Widen(const wxString& text);
    int m_extent = 0;
};

// A band of a CBandListBox; the dialog owns the records.
struct BandRecord {
    static constexpr int kSeparator = 0xFFFF;
    int image = 0;            // index into the band bitmaps; kSeparator for a separator
    int unused = 0;
    std::string text;
    bool marked = false;
};

class CBandListBox : public wxVListBox {
public:
    CBandListBox(wxWindow* pParent, wxWindowID id, const wxBitmap& marker);
    void SetBitmaps(const std::vector<wxBitmap>& bitmaps) { m_bitmaps = bitmaps; }
    void AddBand(BandRecord* pBand);
    BandRecord* GetBand(size_t index) const { return index < m_bands.size() ? m_bands[index] : nullptr; }
    // Sizes and centres the list in area (the dialog's client coordinates).
    void FitToArea(const CRect& area);
    void InvalidateMarkers();
    int GetBandHeight(size_t index) const { return index < m_bands.size() ? OnMeasureItem(index) : 0; }
    static constexpr int kSeparatorHeight = 8;
    static constexpr unsigned long kCaptionColour = 0xBB0000;  // RGB(0, 0, 187)

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    const wxBitmap* BitmapOf(const BandRecord& band) const;
    wxBitmap m_marker;
    std::vector<wxBitmap> m_bitmaps;
    std::vector<BandRecord*> m_bands;
};

class OwnerDrawCheckListBox : public wxVListBox {
public:
    OwnerDrawCheckListBox(wxWindow* pParent, wxWindowID id, int entryCount);
    int Append(const wxString& text);
    // No entries; as many greyed flags (all clear) as the dialog says.
    void ClearEntries(int entryCount);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    bool IsChecked(int index) const;
    void Check(int index, bool check = true);
    // A greyed entry shows its text in the grey text colour.
    void SetGreyed(int index, bool greyed);
    bool IsGreyed(int index) const;
    // Toggles the check box of an entry as a click on it does; the dialog
    // hears wxEVT_CHECKLISTBOX with the index.
    void Toggle(int index);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    struct Entry {
        wxString text;
        bool checked = false;
    };
    std::vector<Entry> m_entries;
    std::vector<int> m_greyed;  // one flag per entry, as many as the dialog said
};
