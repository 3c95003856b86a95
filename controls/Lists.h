// The list controls of the dialogs on the toolkit:
//   DragDropList    a multi-selection list whose entries are dragged to
//                   another place in it or into another DragDropList;
//                   derived lists refine CanDragItem, CanDropItem, OnDropItem;
//   CCheckList      a check list that tells its owner every click on an
//                   entry with the entry's check state;
//   CNotifyListCtrl a list control whose double click reaches the dialog as
//                   a list box's double-click command (wxEVT_LISTBOX_DCLICK);
//   ZelComboBox     a drop-down made of an edit, a button and a list the
//                   dialog lays out itself; Up and Down in the edit step
//                   through the list.
// Changes of the selection reach the dialog as wxEVT_LISTBOX commands with
// the list's id, as a list box's do.
#pragma once

#include <wx/checklst.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/vlbox.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/model/ListEntries.h"

class CNumEdit;

class DragDropList : public wxVListBox {
public:
    struct Options {
        bool dragEnabled = false;
        bool acceptsDrops = false;
        bool copyAllowed = false;       // Ctrl turns a drag into a copy
        bool duplicatesAllowed = false;  // a copy may add a text the list has
        bool autoScroll = false;
    };
    DragDropList(wxWindow* pParent, wxWindowID id, const Options& options,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    ~DragDropList() override;

    // ---- the entries -----------------------------------------------------
    int AddString(const std::string& text, std::intptr_t data = 0);
    int InsertString(int index, const std::string& text, std::intptr_t data = 0);
    void DeleteString(int index);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    std::string GetText(int index) const;
    std::intptr_t GetItemData(int index) const;
    bool GetSel(int index) const { return IsSelected(index); }
    void SetSel(int index, bool select);
    int GetSelCount() const;
    std::vector<ListEntry> Entries() const;  // with their selection
    int EntryHeight() const { return m_entryHeight; }

    // ---- dragging ----------------------------------------------------------
    // May the drag begin at the pressed entry (default yes)?
    virtual bool CanDragItem(bool copy, int index);
    // May the entries be dropped at index (-1 the end)? Default yes.
    virtual bool CanDropItem(const wxPoint& point, bool copy, int index, bool after, bool sameList);
    // The drop: copies from another list or when copying, else moves.
    virtual void OnDropItem(const wxPoint& point, bool copy, int index, bool after, bool sameList,
                            DragDropList* pSource);
    void CopyFromSource(int index);
    void MoveSelected(int index);
    bool IsDragging() const { return m_dragging; }

    // The deferred start after a press: the longer of the double-click time
    // + 1 ms and 250 ms on an unselected entry, the double-click time + 1 ms
    // on the only selected one.
    static int StartDelayUnselected();
    static int StartDelaySelected();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnStartTimer(wxTimer& timer);
    void OnScrollTimer();
    bool BeginDrag();
    // The list under a point and whether the drag may drop there.
    DragDropList* DropTest(const wxPoint& clientPoint, ListDropGap& rGap);
    void SetEntries(const std::vector<ListEntry>& entries);
    void NotifySelChange();

    Options m_options;
    std::vector<ListEntry> m_entries;  // texts and data; the selection is the toolkit's
    int m_entryHeight;
    wxPoint m_pressPoint;
    bool m_dragging = false;
    bool m_copy = false;
    bool m_ctrlAtPress = false;
    DragDropList* m_pSource = nullptr;
    wxTimer m_startTimer;      // an unselected entry (5)
    wxTimer m_scrollTimer;     // 6
    wxTimer m_reselectTimer;   // the only selected entry (7)
};

// A check list box that tells its owner every click: fn(index, checked).
class CCheckList : public wxCheckListBox {
public:
    using Notify = std::function<void(int index, bool checked)>;
    CCheckList(wxWindow* pParent, wxWindowID id, Notify notify);

private:
    Notify m_notify;
};

class CNotifyListCtrl : public wxListCtrl {
public:
    CNotifyListCtrl(wxWindow* pParent, wxWindowID id, long style = wxLC_REPORT);
    // The one selected item; -1 none, -2 several.
    int GetSingleSelection() const;
    // 1 selected, 0 not, -1 no such item.
    int IsItemSelected(int index) const;
};

// The list of a ZelComboBox.
class ZelComboListBox : public wxListBox {
public:
    ZelComboListBox(wxWindow* pParent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
};

// An edit, a button and a list bound together; the dialog owns it (and the
// three windows are its children as usual).
class ZelComboBox {
public:
    // A text edit: Up and Down change the list's selection and send the
    // dialog the list's selection command, as if the user had chosen.
    ZelComboBox(wxTextCtrl* pEdit, wxWindow* pButton, ZelComboListBox* pList);
    // A numeric edit: Up and Down change the selection without a command.
    ZelComboBox(CNumEdit* pEdit, wxWindow* pButton, ZelComboListBox* pList);

    void ShowList(bool show);
    bool IsListVisible() const;
    int GetCurSel() const { return m_pList->GetSelection(); }
    void SetCurSel(int index) { m_pList->SetSelection(index); }
    int GetCount() const { return static_cast<int>(m_pList->GetCount()); }
    void ResetContent() { m_pList->Clear(); }
    int AddString(const wxString& text) { return m_pList->Append(text); }
    void SetWindowText(const wxString& text) { m_pEdit->ChangeValue(text); }
    // The button and the edit.
    bool EnableWindow(bool enable);
    // The edit and the button; hiding also hides an open list.
    void ShowWindow(bool show);
    int GetDlgCtrlID() const { return m_pList->GetId(); }
    ZelComboListBox* GetList() const { return m_pList; }
    wxTextCtrl* GetEdit() const { return m_pEdit; }

private:
    void Bind(bool notify);
    wxTextCtrl* m_pEdit;
    wxWindow* m_pButton;
    ZelComboListBox* m_pList;
};

// The page of the File-New sheet that a CNewListCtrl lists the templates of.
class INewTemplatePage {
public:
    virtual ~INewTemplatePage() = default;
    // The full path of the selected template file.
    virtual std::string GetCurrentTemplatePath() const = 0;
    // Whether the page shows the sheet's own template folder.
    virtual bool IsOwnFolderPage() const = 0;
    // The template is about to be deleted.
    virtual void OnTemplateDeleted(const std::string& path) = 0;
    // The page's OK, and the sheet ends with OK.
    virtual void AcceptSheet() = 0;
};

// The list of report templates on a page of the File-New sheet: a double
// click on a template accepts the sheet; its context menu offers New and
// Delete (not for the reserved template of the sheet's own folder).
class CNewListCtrl : public wxListCtrl {
public:
    static constexpr int kCommandNew = wxID_NEW;
    static constexpr int kCommandDelete = wxID_CLEAR;

    CNewListCtrl(wxWindow* pParent, wxWindowID id, INewTemplatePage& page, long style = wxLC_LIST);
    // The menu for the selected template; null without a selection.
    std::unique_ptr<wxMenu> BuildContextMenu();
    // Delete: asks, takes the entry out and deletes the file; false when the
    // user said no or the file could not be deleted (the user was told).
    bool DeleteTemplate();

private:
    int FirstSelected() const;
    INewTemplatePage& m_page;
    int m_contextItem = -1;
};
