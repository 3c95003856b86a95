// The hierarchical list box: the window of a HierListModel
// (controls/model/HierListModel.h), which lists a tree one level at a time
// as a folder path. The window draws each entry's cells of the image strip
// one over the other at its indent, the text beside them, and passes the
// user's selection, double clicks and keys to the model:
//   - a selection change reaches the dialog as wxEVT_LISTBOX with the list's
//     id, whether the user or the list made it;
//   - a double click opens or closes the entry; only on a leaf does the
//     dialog hear wxEVT_LISTBOX_DCLICK;
//   - space opens or closes the selected entry, a letter or digit selects
//     the next entry starting with it;
//   - a plain click selects the entry alone, Ctrl adds or takes away one,
//     Shift a range;
//   - a list made a drag source lets the user drag its selected entries
//     (the pressed one selected with them) into a list that takes drops,
//     whose drop handler decides and does the drop.
// The dialog keeps the list box and reaches the model through Model() (or
// ModelAs<T>() for a catalog list of controls/model/MetaListModels.h).
#pragma once

#include <wx/bitmap.h>
#include <wx/vlbox.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/model/HierListModel.h"

// The list image strip that every hierarchical list draws: 24 x 16 cells,
// magenta where the background shows (the cells of HierListCell), drawn by
// the program.
const wxBitmap& HierListImageStrip();

class HierListBox : public wxVListBox, private IHierListView {
public:
    // The model's selection mode decides the list box's.
    HierListBox(wxWindow* pParent, wxWindowID id, std::unique_ptr<HierListModel> pModel,
                const wxBitmap& strip = HierListImageStrip(), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~HierListBox() override;

    HierListModel& Model() { return *m_pModel; }
    const HierListModel& Model() const { return *m_pModel; }
    template <class T>
    T& ModelAs() {
        return static_cast<T&>(*m_pModel);
    }

    // ---- what the dialogs call (see HierListModel) ----
    void Rebuild() { m_pModel->Rebuild(); }
    void ShowObject(void* pObject, bool includeObject, bool select) { m_pModel->ShowObject(pObject, includeObject, select); }
    void RefreshOpenPath() { m_pModel->RefreshOpenPath(); }
    void RefreshObject(void* pObject) { m_pModel->RefreshObject(pObject); }
    void SelectObject(void* pObject) { m_pModel->SelectObject(pObject); }
    void* GetItemObject(int index) const { return m_pModel->GetItemObject(index); }
    bool ToggleSelected() { return m_pModel->ToggleSelected(); }
    // The first entry at or after start whose text equals text (start with
    // HierListModel::kFindFromFirst: from the first entry); -1 when none.
    int FindText(unsigned start, const std::string& text) const { return m_pModel->FindText(start, text); }

    // ---- dragging entries between lists ----
    void SetDragSource(bool enabled) { m_dragSource = enabled; }
    // Asked while the entries of source are dragged over this list (index:
    // the entry under the pointer, -1 below the last): whether they may drop
    // there; with drop set, the drop itself (its answer is not used).
    using DropHandler = std::function<bool(HierListBox& source, int index, bool drop)>;
    void SetDropHandler(DropHandler handler) { m_dropHandler = std::move(handler); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;
    bool TryBefore(wxEvent& event) override;

private:
    int MeasureText(const std::string& text) override;
    void NotifySelChange() override;
    void EntriesChanged() override;
    // The toolkit's selection into the model, after a click.
    void PullSelection();
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    // The list that takes drops under a screen point, with the entry there.
    static HierListBox* DropTargetAt(const wxPoint& screen, int& index);
    void EndDrag();

    std::unique_ptr<HierListModel> m_pModel;
    wxBitmap m_strip;
    bool m_notifying = false;
    bool m_dragSource = false;
    DropHandler m_dropHandler;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_deferredClick = false;
    wxPoint m_pressPoint;
    int m_pressIndex = -1;
};
