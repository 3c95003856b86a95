// A drop-down of the alignment and size pages: an edit, its drop button
// and the list that lies hidden under the edit, bound by a ZelComboBox. The
// page decides what a choice writes into the edit; this opens and closes
// the list as every such drop-down of the pages does:
//   - the drop button opens a closed list; on an open list it gives the
//     focus back to the edit and closes the list;
//   - the list closes when it loses the focus, unless the focus went to its
//     own drop button (whose click then closes it);
//   - a click in the list chooses and hands the focus back to the edit,
//     which closes it.
// Up and Down in a text edit choose the neighbouring entry as a click
// does; in a numeric edit they only move the list's selection.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <memory>

#include "controls/Lists.h"

class CNumEdit;
class TavBitmapButton;
class wxTextCtrl;
class wxWindow;

class FormatDropCombo {
public:
    // A read-only text edit made here at editId.
    FormatDropCombo(wxWindow& page, int editId, int buttonId, int listId, const wxPoint& at, int editWidth);
    // A numeric edit the page made.
    FormatDropCombo(wxWindow& page, CNumEdit* pEdit, int buttonId, int listId, const wxPoint& at, int editWidth);
    ~FormatDropCombo();
    FormatDropCombo(const FormatDropCombo&) = delete;
    FormatDropCombo& operator=(const FormatDropCombo&) = delete;

    // The list, made once the page made its other controls: the toolkit
    // draws the page's controls in the order they were made, and a list
    // that drops lies over those below it.
    void MakeList();

    // After MakeList.
    ZelComboBox& Combo() { return *m_pCombo; }
    wxTextCtrl& Edit() const { return *m_pEdit; }
    TavBitmapButton& Button() const { return *m_pButton; }
    ZelComboListBox& List() const { return *m_pCombo->GetList(); }

    // The list's selection changed: its index.
    void OnSelect(std::function<void(int)> handler) { m_onSelect = std::move(handler); }
    // The list opened (true) or closed (false).
    void OnOpenClose(std::function<void(bool)> handler) { m_onOpenClose = std::move(handler); }

    // The list as high as its entries (at most eight), under the edit.
    void FitList();
    void Open();
    void Close();
    bool IsOpen() const { return m_pCombo->IsListVisible(); }
    // The edit and its button, shown or hidden together (a hidden combo
    // closes its list); the button only where the list offers a choice.
    void Show(bool show, bool withButton = true);
    void Enable(bool enable, bool withButton = true);

private:
    void MakeButton(int buttonId, const wxPoint& at, int editWidth);

    wxWindow& m_page;
    int m_nListId;
    wxTextCtrl* m_pEdit = nullptr;
    CNumEdit* m_pNumEdit = nullptr;  // the edit when it is a numeric one
    TavBitmapButton* m_pButton = nullptr;
    std::unique_ptr<ZelComboBox> m_pCombo;
    std::function<void(int)> m_onSelect;
    std::function<void(bool)> m_onOpenClose;
};
