// Owner-drawn boxes whose entries show pictures, on the toolkit:
//   CBitComboBox   a combo box whose entries show cells of a strip and a
//                  text; a derived box says which cells and which text
//                  (GetEntryBitmap, GetEntryText) and fills itself
//                  (FillList). Opaque entries show the first cell, the
//                  transparent kind every cell one over the other.
//   CBitmapList    the tool-bar customisation list: each entry a button's
//                  picture in a raised frame and its name; every press tells
//                  the dialog (wxEVT_LISTBOX), on a selected entry too.
// Mouse moves over a combo are passed on to its parent (a tool bar shows
// its tips from them); a right press asks the parent for its context menu
// instead of opening the list. An owner may take left presses for itself
// (the tool bars carry the box while they are customised) and hear Enter
// let go in the box (the tool bars give the keys back to the report).
#pragma once

#include <wx/bitmap.h>
#include <wx/odcombo.h>
#include <wx/vlbox.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class CBitComboBox : public wxOwnerDrawnComboBox {
public:
    CBitComboBox(wxWindow* pParent, wxWindowID id, int cellWidth, int leftMargin, bool transparent,
                 const wxColour& transparentColour = wxColour(255, 0, 255), const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxCB_READONLY);
    // Derived boxes fill their entries.
    virtual void FillList() {}
    // The strip of an entry (null: no picture) and the cells to draw.
    virtual const wxBitmap* GetEntryBitmap(int index, std::vector<int>& cells) = 0;
    // The text of an entry; none here.
    virtual wxString GetEntryText(int index) { (void)index; return wxString(); }
    // The height every entry takes: here the box's client area.
    virtual int GetEditHeight() const { return GetClientSize().y; }
    // Paints one entry into rect.
    virtual void DrawEntry(wxDC& dc, const wxRect& rect, int index, bool selected);

    // Asked first at every left press: true when the owner has taken the
    // press, and the box then does nothing with it.
    void SetPressTaker(std::function<bool()> takesPress) { m_takesPress = std::move(takesPress); }
    // Told when Enter is let go in the box (its list closed).
    void SetEnterReleased(std::function<void()> onEnter) { m_onEnter = std::move(onEnter); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    int m_cellWidth;
    int m_leftMargin;
    bool m_transparent;
    wxColour m_transparentColour;
    std::function<bool()> m_takesPress;
    std::function<void()> m_onEnter;
};

class CBitmapList : public wxVListBox {
public:
    // strip: the buttons' pictures, cellWidth x cellHeight each; special:
    // the whole pictures of the special entries by their item data.
    CBitmapList(wxWindow* pParent, wxWindowID id, const wxBitmap& strip, int cellWidth, int cellHeight,
                std::map<int, wxBitmap> special = {});
    // An entry: its name and its picture's cell (or a special item data).
    int Append(const wxString& text, int itemData);
    int GetItemData(int index) const;
    // The entry's height: the frame and its margins.
    int EntryHeight() const { return m_cellHeight + 12; }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t) const override { return EntryHeight(); }

private:
    struct Entry {
        wxString text;
        int data = 0;
    };
    wxBitmap m_strip;
    int m_cellWidth;
    int m_cellHeight;
    std::map<int, wxBitmap> m_special;
    std::vector<Entry> m_entries;
};
