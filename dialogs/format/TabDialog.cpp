/*
 * Runs a dialog whose tab buttons switch between pages inside one frame. The constructor lays out
 * tabs, frame and bottom buttons and hands the tab model two callbacks that make and destroy page
 * windows; the concrete class then calls StartPages, because making a page needs its own
 * CreatePage. After that a click or an arrow key goes to SelectPage, the model decides, and
 * PlaceTabs and PlacePage bring the windows in line with it. m_frameRect is the shared measure: it
 * grows for a larger page, is not shrunk again, and tabs, page and rear outlines are computed from
 * it.
 */
#include "dialogs/format/TabDialog.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <algorithm>

#include "Exceptions.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "ZelStrings.h"
#include "controls/TabButtons.h"

namespace {

constexpr int kMargin = 8;
constexpr int kTabHeight = 24;
constexpr int kFrameInset = 3;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

wxRect ToWx(const CRect& rect) { return wxRect(rect.left, rect.top, rect.Width(), rect.Height()); }
// The right and bottom of a wxRect are the last pixels inside, those of a CRect lie one past them:
// x 8 with width 100 has GetRight() 107 and becomes right 108, so Width() is 100 again.
CRect ToC(const wxRect& rect) { return CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1); }

}  // namespace

// The cast finds the host even while the concrete dialog's constructor is still running, because
// its D_Tab part is complete by then. The panel is a child of the owner, which deletes it if
// nobody destroyed it earlier.
D_Sub::D_Sub(CZelDialog& owner, int nPageId, UINT nHelpId)
    : wxPanel(&owner, nPageId), m_owner(owner), m_pHost(dynamic_cast<D_Tab*>(&owner)), m_nPageId(nPageId) {
    owner.SetHelpID(nHelpId);
}

D_Tab::D_Tab(wxWindow* pParent, UINT nTemplateId, const wxString& title, std::vector<PageTab> tabs, int nInitialPage,
             int* pLastPageStore, const wxSize& pageSize, int nOwnRowHeight)
    : CZelDialog(pParent, nTemplateId, title), m_tabCaptions(std::move(tabs)) {
    // The tabs as a template would have them: in one row over the frame as
    // long as they fit, a further row above for the rest.
    wxClientDC dc(this);
    std::vector<fmtdlg::TabSpec> specs;
    const int nFrameWidth = pageSize.x + 2 * kFrameInset;
    int x = 0;
    int nRow = 0;
    for (const PageTab& tab : m_tabCaptions) {
        const int nWidth = dc.GetTextExtent(Text(tab.nCaptionId)).x + 20;
        // The test on x keeps a tab wider than the frame from opening a row before itself. With a
        // page 300 wide the frame is 306: three tabs of 100 end at 300, a fourth would end at 400
        // and starts row 1.
        if (x > 0 && x + nWidth > nFrameWidth) {
            x = 0;
            ++nRow;
        }
        // Rows are counted upwards from the frame, so row 0 spans 0 to 24 and row 1 spans -24 to
        // 0. The button below gets y 0 for now; PlaceTabs gives it its real place.
        const CRect rect(x, -nRow * kTabHeight, x + nWidth, -nRow * kTabHeight + kTabHeight);
        specs.push_back({tab.nPageId, rect, true, true});
        auto* pButton = new TabButton(this, tab.nPageId, Text(tab.nCaptionId), wxPoint(rect.left, 0),
                                      wxSize(rect.Width(), kTabHeight));
        pButton->Bind(wxEVT_BUTTON, [this, nId = tab.nPageId](wxCommandEvent&) { SelectPage(nId); });
        pButton->Bind(wxEVT_KEY_DOWN, [this, nId = tab.nPageId](wxKeyEvent& event) { OnTabKey(event, nId); });
        m_buttons.push_back(pButton);
        x += nWidth;
    }
    m_nTabHeight = kTabHeight;
    const int nRows = nRow + 1;
    m_frameRect = wxRect(kMargin, kMargin + nRows * kTabHeight, nFrameWidth, pageSize.y + 2 * kFrameInset);
    m_pFrame = new TabFrame(this, wxID_ANY, m_frameRect.GetPosition(), m_frameRect.GetSize());
    m_pTabs = std::make_unique<fmtdlg::TabHostModel>(std::move(specs), nInitialPage, pLastPageStore);
    // The maker reaches a pure virtual method, so it may run only once the concrete class is under
    // construction. The destroyer casts across from the page interface to the window, since it is
    // the window that has to leave the dialog's children.
    m_pTabs->SetPageMaker([this](int nId) -> fmtdlg::ITabPage* { return CreatePage(nId); },
                          [](fmtdlg::ITabPage* pPage) {
                              if (auto* pWindow = dynamic_cast<wxWindow*>(pPage)) pWindow->Destroy();
                          });
    // OK, Cancel and Help at the right below the frame.
    const int nButtonsY = m_frameRect.GetBottom() + 1 + kMargin + (nOwnRowHeight > 0 ? nOwnRowHeight + kMargin : 0);
    int nButtonX = m_frameRect.GetRight() + 1;
    // Placed from right to left, so the loop order is the reverse of what is seen: with the
    // frame's right edge at 314, Help lands at 234, Cancel at 146 and OK at 58.
    for (int nId : {static_cast<int>(wxID_HELP), static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_OK)}) {
        auto* pButton = new wxButton(this, nId, wxEmptyString, wxDefaultPosition, wxSize(80, 28));
        nButtonX -= 80;
        pButton->Move(nButtonX, nButtonsY);
        nButtonX -= kMargin;
    }
    // The handler does not skip the event, so the toolkit's own OK handling does not close the
    // dialog past a page that refuses. OnOK is virtual and a concrete dialog's override is reached
    // from here.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    SetClientSize(m_frameRect.GetRight() + 1 + kMargin, nButtonsY + 28 + kMargin);
}

D_Tab::~D_Tab() {
    // The page window goes with the dialog's children; the model must not
    // destroy it a second time.
    m_pTabs->SetPageMaker(nullptr, nullptr);
}

// A page panel carries the same window id as its tab button, so the search goes through m_buttons
// and not through the dialog's children.
TabButton* D_Tab::GetTabButton(int nPageId) const {
    for (TabButton* pButton : m_buttons)
        if (pButton->GetId() == nPageId) return pButton;
    return nullptr;
}

void D_Tab::EnableTab(int nPageId, bool bEnabled) {
    m_pTabs->EnableTab(nPageId, bEnabled);
    if (TabButton* pButton = GetTabButton(nPageId)) pButton->Enable(bEnabled);
}

void D_Tab::ShowTab(int nPageId, bool bShown) {
    m_pTabs->ShowTab(nPageId, bShown);
    if (TabButton* pButton = GetTabButton(nPageId)) pButton->Show(bShown);
}

wxPoint D_Tab::BelowFrame() const { return wxPoint(m_frameRect.GetLeft(), m_frameRect.GetBottom() + 1 + kMargin); }

void D_Tab::StartPages() {
    // The paint handler bound below reads m_rearFrames at each paint, so outlines moved later by
    // GrowToHold need no new binding.
    m_bStarted = m_pTabs->Start();
    // The rear rows' outlines, behind the front frame: painted on the
    // dialog itself, under its tabs and page.
    for (int k = 1; k < m_pTabs->Rows().Count(); ++k)
        m_rearFrames.push_back(ToWx(fmtdlg::TabRows::RearFrame(ToC(m_frameRect), k, m_nTabHeight)));
    if (!m_rearFrames.empty())
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            for (const wxRect& rear : m_rearFrames) DrawRearTabFrame(dc, rear);
        });
    if (!m_bStarted) return;
    PlaceTabs();
    PlacePage();
}

void D_Tab::PlaceTabs() {
    const auto places = m_pTabs->Rows().Place(m_pTabs->Tabs(), ToC(m_frameRect));
    for (TabButton* pButton : m_buttons) {
        auto place = places.find(pButton->GetId());
        if (place == places.end()) continue;
        pButton->SetSize(ToWx(place->second));
        pButton->SetCurrent(pButton->GetId() == m_pTabs->CurrentPageId());
        pButton->Refresh();
        // The frame gets the current tab's extent in its own coordinates, less the first pixel: a
        // tab at 108 with width 80 over a frame at 8 gives 101 and 79.
        if (pButton->IsCurrent()) m_pFrame->SetOpening(place->second.left - m_frameRect.GetLeft() + 1, place->second.Width() - 1);
    }
    m_pFrame->Refresh();
}

void D_Tab::PlacePage() {
    if (D_Sub* pPage = CurrentPage()) {
        wxRect inner = m_frameRect;
        inner.Deflate(kFrameInset);
        pPage->SetSize(inner);
        // This comes after SetSize because it measures the page's present size to find what is
        // lacking.
        GrowToHold(*pPage);
        pPage->Raise();
        pPage->Show();
    }
}

// Only the shortfall is added: a control whose last pixel is at 319 needs 319 + 1 + 8 = 328, so a
// page 300 wide makes everything 28 wider. Hidden controls do not count.
void D_Tab::GrowToHold(wxWindow& page) {
    wxSize needed(0, 0);
    for (wxWindow* pChild : page.GetChildren()) {
        if (!pChild->IsShown()) continue;
        const wxRect rect = pChild->GetRect();
        needed.x = std::max(needed.x, rect.GetRight() + 1 + kMargin);
        needed.y = std::max(needed.y, rect.GetBottom() + 1 + kMargin);
    }
    // A page its sizer lays out squeezes its controls into the room it has:
    // the room is at least what the sizer needs.
    if (wxSizer* pSizer = page.GetSizer()) needed.IncTo(pSizer->GetMinSize());
    const wxSize room = page.GetSize();
    const int dx = std::max(0, needed.x - room.x);
    const int dy = std::max(0, needed.y - room.y);
    if (dx == 0 && dy == 0) return;
    // Kept from before the frame grows, as it separates the controls that must move down from
    // those beside or above the frame.
    const int nOldBottom = m_frameRect.GetBottom();
    m_frameRect.SetSize(m_frameRect.GetSize() + wxSize(dx, dy));
    m_pFrame->SetSize(m_frameRect);
    // What lies below the frame goes down with its bottom; OK, Cancel and
    // Help stay at its right.
    for (wxWindow* pChild : GetChildren()) {
        // The frame has its new size already, pages are sized on their own, and top-level children
        // such as other dialogs have screen positions that must not shift.
        if (pChild == m_pFrame || pChild->IsTopLevel() || dynamic_cast<D_Sub*>(pChild) != nullptr) continue;
        wxPoint at = pChild->GetPosition();
        if (at.y > nOldBottom) at.y += dy;
        const int nId = pChild->GetId();
        if (nId == wxID_OK || nId == wxID_CANCEL || nId == wxID_HELP) at.x += dx;
        pChild->Move(at);
    }
    for (size_t k = 0; k < m_rearFrames.size(); ++k)
        m_rearFrames[k] = ToWx(fmtdlg::TabRows::RearFrame(ToC(m_frameRect), static_cast<int>(k) + 1, m_nTabHeight));
    const wxSize client = GetClientSize();
    SetClientSize(client.x + dx, client.y + dy);
    page.SetSize(page.GetSize() + wxSize(dx, dy));
    page.Layout();
    PlaceTabs();
    Refresh();
}

// Both handlers fall through to Thaw, so a page that fails to be made does not leave the dialog
// frozen. The tab takes the focus after a change, so further arrow keys continue from it.
bool D_Tab::SelectPage(int nPageId) {
    wxBusyCursor wait;
    Freeze();
    bool bChanged = false;
    try {
        bChanged = m_pTabs->SelectPage(nPageId);
    } catch (const CException& e) {
        // A page that cannot be made (one not built yet) is reported; the
        // current page stays.
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.GetErrorMessageText().GetString());
    } catch (const std::exception& e) {
        ZelMessageBoxById(IDS_COMMAND_FAILED, MB_ICONSTOP, e.what());
    }
    if (bChanged) {
        PlaceTabs();
        PlacePage();
    }
    Thaw();
    if (bChanged) {
        Refresh();
        if (TabButton* pButton = GetTabButton(nPageId)) pButton->SetFocus();
    }
    return bChanged;
}

// Arrow keys are consumed here, so the toolkit does not use them to move the focus as well; other
// keys are skipped on to it.
void D_Tab::OnTabKey(wxKeyEvent& event, int nPageId) {
    int nDx = 0;
    int nDy = 0;
    switch (event.GetKeyCode()) {
    case WXK_LEFT: nDx = -1; break;
    case WXK_RIGHT: nDx = 1; break;
    case WXK_UP: nDy = -1; break;
    case WXK_DOWN: nDy = 1; break;
    default: event.Skip(); return;
    }
    SelectPage(m_pTabs->NeighbourTab(nPageId, nDx, nDy));
}

bool D_Tab::AcceptAndClose() {
    if (!m_pTabs->CurrentPageAccepts()) return false;
    EndWith(wxID_OK);
    return true;
}

void D_Tab::OnOK() { AcceptAndClose(); }

// EndModal is valid only while the modal loop runs; otherwise the code is just stored for whoever
// asks for it.
void D_Tab::EndWith(int nCode) {
    if (IsModal()) EndModal(nCode);
    else SetReturnCode(nCode);
}

// The Cancel is deferred with CallAfter so that the dialog ends from the event loop and not in the
// middle of its own initialisation.
void D_Tab::OnInitDialog() {
    CZelDialog::OnInitDialog();
    // No page could be shown: the dialog ends as by Cancel, telling nobody.
    if (!m_bStarted) CallAfter([this] { EndWith(wxID_CANCEL); });
    else if (TabButton* pButton = GetTabButton(m_pTabs->CurrentPageId())) pButton->SetFocus();
}

int RunTabDialog(D_Tab& dialog, IWxModalRunner& runner, const std::string& name) {
    if (!dialog.IsStarted()) return wxID_CANCEL;
    return runner.Run(dialog, name);
}
