// Drag and drop of the report window on the toolkit: the drag of selected
// report objects out of the view (the toolkit's drag source over the data a
// copy renders: the program's own formats by name and text) and the view
// as the toolkit's drop target, both over view/ViewDragDrop.h. The
// right-button mark and the column-insertion answer stay inside the
// program; the toolkit sees copy, move and link only.
//
// User-interface thread only.
#pragma once

#include "view/ViewDragDrop.h"

#include <memory>

class ChildFrame;
class ReportViewInput;
class wxWindow;

class ReportViewDragDrop : public IViewDragHost {
public:
    // window: the view's window, which becomes the drop target.
    ReportViewDragDrop(wxWindow& window, ReportViewInput& input);
    ~ReportViewDragDrop() override;
    ReportViewDragDrop(const ReportViewDragDrop&) = delete;
    ReportViewDragDrop& operator=(const ReportViewDragDrop&) = delete;

    ViewDragDrop& Core() { return *m_pCore; }

    // IViewDragHost
    BOOL RenderDragData(const std::vector<AtRepObj*>& objects, ClipboardData& data) override;
    DWORD RunDrag(const ClipboardData& data, const CRect& start, CSize offset, DWORD dwAllowed) override;
    std::vector<AtRepObj*> ObjectsDraggedElsewhere() override;
    void ActivateForDrop() override;
    UINT TrackDropMenu(CPoint screen) override;

private:
    class DropTarget;

    wxWindow& m_window;
    ReportViewInput& m_input;
    std::unique_ptr<ViewDragDrop> m_pCore;
};
