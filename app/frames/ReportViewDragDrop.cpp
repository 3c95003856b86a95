#include "ReportViewDragDrop.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "ChildFrame.h"
#include "ClipboardFormats.h"
#include "DialogSupport.h"
#include "ReportPageView.h"
#include "ViewListScrolling.h"
#include "ZelTextIds.h"
#include "app/PagePictures.h"
#include "app/ReportDocument.h"
#include "app/ReportFileUri.h"
#include "app/ReportDocClipboard.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ReportViewInput.h"

#include <string>

namespace {

UINT ReportObjectFormat() { return ZelRegisterClipboardFormat(kReportObjectClipboardFormat); }
UINT TextSegFormat() { return ZelRegisterClipboardFormat(kTextSegClipboardFormat); }

// The program's own formats go under their registered names.
wxDataFormat OwnFormat(UINT nFormat) { return wxDataFormat(wxString::FromUTF8(ZelGetClipboardFormatName(nFormat))); }

// The toolkit's answer for an effect, and the effect of its answer.
wxDragResult ToolkitResult(DWORD dwEffect) {
    if ((dwEffect & kDropEffectMove) != 0) return wxDragMove;
    if ((dwEffect & kDropEffectCopy) != 0) return wxDragCopy;
    if ((dwEffect & kDropEffectLink) != 0) return wxDragLink;
    return wxDragNone;
}

DWORD EffectOf(wxDragResult result) {
    switch (result) {
        case wxDragMove: return kDropEffectMove;
        case wxDragCopy: return kDropEffectCopy;
        case wxDragLink: return kDropEffectLink;
        default: return kDropEffectNone;
    }
}

UINT KeyState() {
    const wxMouseState state = wxGetMouseState();
    UINT nKeys = 0;
    if (state.LeftIsDown()) nKeys |= kDragKeyLButton;
    if (state.RightIsDown()) nKeys |= kDragKeyRButton;
    if (state.ShiftDown()) nKeys |= kDragKeyShift;
    if (state.ControlDown()) nKeys |= kDragKeyControl;
    if (state.AltDown()) nKeys |= kDragKeyAlt;
    return nKeys;
}

// The effect the last drag-over of any view of the program answered: the
// drag source shows the column-insertion cursor by it.
DWORD g_dwLastAnswer = 0;

// The program's drag source: the standard cursors, but the column-insertion
// cursor while a view answers a column insertion.
class ZelDropSource : public wxDropSource {
public:
    ZelDropSource(wxDataObject& data, wxWindow* pWindow) : wxDropSource(data, pWindow) {}
    bool GiveFeedback(wxDragResult) override {
        if ((g_dwLastAnswer & kDropEffectColumnInsert) != kDropEffectColumnInsert) return false;
        wxSetCursor(wxCursor(wxCURSOR_POINT_RIGHT));
        return true;
    }
};

// The report views of the program: every ReportPageView under its top
// windows.
void CollectViews(wxWindow* pWindow, std::vector<ReportPageView*>& views) {
    if (auto* pView = dynamic_cast<ReportPageView*>(pWindow)) views.push_back(pView);
    for (wxWindow* pChild : pWindow->GetChildren()) CollectViews(pChild, views);
}

}  // namespace

// The view as the toolkit's drop target: the formats it takes, the
// drag-over answered from the offered format alone, the data read at the
// drop.
class ReportViewDragDrop::DropTarget : public wxDropTarget {
public:
    explicit DropTarget(ReportViewDragDrop& owner) : m_owner(owner) {
        auto* pComposite = new wxDataObjectComposite;
        m_pObjects = new wxCustomDataObject(OwnFormat(ReportObjectFormat()));
        m_pSegments = new wxCustomDataObject(OwnFormat(TextSegFormat()));
        m_pText = new wxTextDataObject;
        pComposite->Add(m_pObjects, true);
        pComposite->Add(m_pSegments);
        pComposite->Add(m_pText);
        SetDataObject(pComposite);
        m_pComposite = pComposite;
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult) override {
        m_dwLast = g_dwLastAnswer = m_owner.Core().OnDragEnter(Offered(), KeyState(), CPoint(x, y));
        m_owner.FollowDragPoint(CPoint(x, y), Offered());
        return ToolkitResult(m_dwLast);
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override {
        m_dwLast = g_dwLastAnswer = m_owner.Core().OnDragOver(Offered(), KeyState(), CPoint(x, y));
        m_owner.FollowDragPoint(CPoint(x, y), Offered());
        return ToolkitResult(m_dwLast);
    }
    void OnLeave() override {
        m_owner.StopDragScroll();
        g_dwLastAnswer = 0;
        m_owner.Core().OnDragLeave();
    }
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override {
        m_owner.StopDragScroll();
        g_dwLastAnswer = 0;
        if (!GetData()) return wxDragNone;
        ClipboardData data;
        const wxDataFormat received = m_pComposite->GetReceivedFormat();
        auto custom = [&](wxCustomDataObject& object, UINT nFormat) {
            const auto* p = static_cast<const std::uint8_t*>(object.GetData());
            data.Set(nFormat, ClipboardData::Bytes(p, p + object.GetSize()));
        };
        if (received == m_pObjects->GetFormat()) custom(*m_pObjects, ReportObjectFormat());
        else if (received == m_pSegments->GetFormat()) custom(*m_pSegments, TextSegFormat());
        else data.SetText(m_pText->GetText().utf8_string());
        m_owner.Core().OnDrop(data, m_dwLast != 0 ? m_dwLast : EffectOf(def), CPoint(x, y));
        return def;
    }

private:
    // What the drag offers, by format only (the toolkit reads the bytes at
    // the drop).
    ClipboardData Offered() {
        ClipboardData offered;
        const wxDataFormat format = GetMatchingPair();
        if (format == m_pObjects->GetFormat()) offered.Set(ReportObjectFormat(), {});
        else if (format == m_pSegments->GetFormat()) offered.Set(TextSegFormat(), {});
        else if (format.GetType() != wxDF_INVALID) offered.SetText(std::string());
        return offered;
    }

    ReportViewDragDrop& m_owner;
    wxDataObjectComposite* m_pComposite = nullptr;
    wxCustomDataObject* m_pObjects = nullptr;
    wxCustomDataObject* m_pSegments = nullptr;
    wxTextDataObject* m_pText = nullptr;
    DWORD m_dwLast = 0;
};

ReportViewDragDrop::ReportViewDragDrop(wxWindow& window, ReportViewInput& input)
    : m_window(window), m_input(input), m_pCore(std::make_unique<ViewDragDrop>(input, *this)) {
    input.SetDragSource(m_pCore.get());
    m_window.SetDropTarget(new DropTarget(*this));
}

ReportViewDragDrop::~ReportViewDragDrop() {
    m_scrollTimer.Stop();
    m_listTimer.Stop();
    m_window.SetDropTarget(nullptr);
    m_input.SetDragSource(nullptr);
}

void ReportViewDragDrop::FollowDragPoint(CPoint point, const ClipboardData& offered) {
    m_dragPoint = point;
    m_offered = offered;
    // Along an edge of a list that scrolls in its window the list scrolls,
    // not the view; its timer runs until the pointer leaves the edges.
    if (auto* pView = dynamic_cast<ReportPageView*>(&m_window); pView != nullptr && pView->Core() != nullptr) {
        if (m_listTimer.IsRunning()) return;
        if (pView->ListScrolling().AutoScrollAt(*pView->Core(), wxPoint(point.x, point.y), false)) {
            m_scrollTimer.Stop();
            m_listTimer.Start(static_cast<int>(kListAutoScrollPeriod));
            return;
        }
    }
    // The view scrolls on the timer's ticks, so that a drag that only
    // passes over an edge does not move the page.
    CRect inner = m_input.View().GetViewClientRect();
    inner.DeflateRect(kDragScrollInset, kDragScrollInset);
    const bool bAtEdge = !inner.PtInRect(point);
    if (bAtEdge && !m_scrollTimer.IsRunning()) m_scrollTimer.Start(static_cast<int>(kAutoScrollPeriod));
    else if (!bAtEdge) m_scrollTimer.Stop();
}

void ReportViewDragDrop::OnScrollTimer() {
    if (!m_pCore->OnDragScroll(m_dragPoint)) {
        m_scrollTimer.Stop();
        return;
    }
    m_window.Refresh();
    // The target under the resting pointer is found anew.
    g_dwLastAnswer = m_pCore->OnDragOver(m_offered, KeyState(), m_dragPoint);
}

void ReportViewDragDrop::OnListScrollTimer() {
    auto* pView = dynamic_cast<ReportPageView*>(&m_window);
    // The pointer where it rests now: no drag-over comes while it does.
    const wxPoint at = m_window.ScreenToClient(wxGetMousePosition());
    if (pView == nullptr || pView->Core() == nullptr || !pView->ListScrolling().AutoScrollAt(*pView->Core(), at, true)) {
        m_listTimer.Stop();
        return;
    }
    m_dragPoint = CPoint(at.x, at.y);
    // The target under the resting pointer is found anew.
    g_dwLastAnswer = m_pCore->OnDragOver(m_offered, KeyState(), m_dragPoint);
}

BOOL ReportViewDragDrop::RenderDragData(const std::vector<AtRepObj*>& objects, ClipboardData& data) {
    CObList list;
    for (AtRepObj* pObject : objects) list.AddTail(pObject);
    std::vector<const ReportQueryMediator*> queries;
    if (const ReportQueryMediator* pQuery = m_input.View().Report().GetQueryMediator()) queries.push_back(pQuery);
    PutReportObjects(data, list, queries);
    std::string text;
    if (m_input.Selection().WriteAsText(text)) data.SetText(text);
    PutSelectionPictures(data, m_input);
    // The whole report goes to other programs as its saved file too.
    ChildFrame* pFrame = nullptr;
    for (wxWindow* pWindow = &m_window; pWindow != nullptr && pFrame == nullptr; pWindow = pWindow->GetParent())
        pFrame = dynamic_cast<ChildFrame*>(pWindow);
    if (pFrame != nullptr && IsWholeReportSelection(objects))
        PutReportFileUri(data, pFrame->Document().GetPathName().GetString());
    return data.IsEmpty() ? FALSE : TRUE;
}

DWORD ReportViewDragDrop::RunDrag(const ClipboardData& data, const CRect&, CSize, DWORD dwAllowed) {
    wxDataObjectComposite composite;
    for (UINT nFormat : data.GetFormats()) {
        const ClipboardData::Bytes& bytes = *data.Get(nFormat);
        if (nFormat == CF_TEXT) {
            composite.Add(new wxTextDataObject(wxString::FromUTF8(data.GetText())));
            continue;
        }
        if (nFormat == GetPngClipboardFormat() || nFormat == GetSvgClipboardFormat() ||
            nFormat == GetUriListClipboardFormat()) {
            // The pictures and the report's file go to other programs under
            // their media types.
            auto* pPicture = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(ZelGetClipboardFormatName(nFormat))));
            pPicture->SetData(bytes.size(), bytes.data());
            composite.Add(pPicture);
            continue;
        }
        if (nFormat != ReportObjectFormat() && nFormat != TextSegFormat()) continue;
        auto* pObject = new wxCustomDataObject(OwnFormat(nFormat));
        pObject->SetData(bytes.size(), bytes.data());
        composite.Add(pObject, nFormat == ReportObjectFormat());
    }
    g_dwLastAnswer = 0;
    ZelDropSource source(composite, &m_window);
    const int nFlags = (dwAllowed & kDropEffectMove) != 0 ? wxDrag_AllowMove : wxDrag_CopyOnly;
    return EffectOf(source.DoDragDrop(nFlags));
}

std::vector<AtRepObj*> ReportViewDragDrop::ObjectsDraggedElsewhere() {
    std::vector<ReportPageView*> views;
    for (wxWindow* pTop : wxTopLevelWindows) CollectViews(pTop, views);
    for (ReportPageView* pView : views) {
        ReportViewDragDrop* pOther = pView->DragDrop();
        if (pOther != nullptr && pOther != this && !pOther->Core().DraggedObjects().empty())
            return pOther->Core().DraggedObjects();
    }
    return {};
}

void ReportViewDragDrop::ActivateForDrop() {
    if (wxWindow* pTop = wxGetTopLevelParent(&m_window)) pTop->Raise();
}

UINT ReportViewDragDrop::TrackDropMenu(CPoint screen) {
    // Menu ids of the toolkit's own range; the commands are the view's.
    enum { kMove = 1, kCopy, kCancel };
    wxMenu menu;
    menu.Append(kMove, DialogText(IDS_MENU_DROP_MOVE));
    menu.Append(kCopy, DialogText(IDS_MENU_DROP_COPY));
    menu.AppendSeparator();
    menu.Append(kCancel, DialogText(IDS_MENU_DROP_CANCEL));
    const wxPoint at = m_window.ScreenToClient(wxPoint(screen.x, screen.y));
    switch (m_window.GetPopupMenuSelectionFromUser(menu, at)) {
        case kMove: return kCommandDropMove;
        case kCopy: return kCommandDropCopy;
        case kCancel: return kCommandDropCancel;
        default: return 0;
    }
}
