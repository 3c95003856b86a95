/*
 * Builds the tabbed property sheet and runs it modally over a model it holds by reference. The
 * public constructor hands its own page list to the protected one, then calls Begin for the name
 * row and tab states and StartPages for the pages, in that order. CreatePage gives each page the
 * same model as the name field, so they all edit one shared state. OK goes through the model's
 * ConfirmOK, and RunObjectSheet asks the model afterwards whether it was applied.
 */
#include "dialogs/format/ObjectSheet.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/ObjectSheetPages.h"

namespace {

constexpr UINT kObjectSheetTemplate = 210;
// One remembered page for every object sheet, for the program's run.
int s_nLastObjectPage = 0;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

std::vector<D_Tab::PageTab> ObjectPages() {
    return {{fmtdlg::kPageAlign, IDS_TAB_ALIGN},
            {fmtdlg::kPageSize, IDS_TAB_SIZE},
            {fmtdlg::kPageEvent, IDS_TAB_PAGE_EVENT},
            {fmtdlg::kPageColumnTitle, IDS_TAB_COLUMN_TITLE}};
}

D_Object::D_Object(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage)
    : D_Object(pParent, sheet, nFirstPage, ObjectPages(), kObjectSheetTemplate) {
    // While this body runs the object is still a D_Object, so a virtual call cannot reach a
    // subclass's override. A subclass therefore uses the protected constructor and makes these two
    // calls from its own body.
    Begin();
    StartPages();
}

D_Object::D_Object(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, std::vector<PageTab> pages,
                   UINT nTemplateId, const wxSize& pageSize)
    : D_Tab(pParent, nTemplateId, Text(IDS_OBJECT_SHEET_TITLE), std::move(pages), nFirstPage, &s_nLastObjectPage,
            pageSize, 28),
      m_sheet(sheet) {
    SetHelpPage("object-format");
}

void D_Object::Begin() {
    const fmtdlg::ObjectSheetModel& sheet = m_sheet;
    // The name of one object (several have none to edit).
    const wxPoint below = BelowFrame();
    auto* pLabel = new wxStaticText(this, wxID_ANY, Text(IDS_OBJECT_NAME_LABEL), wxPoint(below.x, below.y + 6));
    m_pName = new wxTextCtrl(this, IDC_OBJECT_NAME, wxEmptyString, wxPoint(below.x + 60, below.y), wxSize(200, -1));
    if (sheet.IsSingle()) {
        // ChangeValue sends no wxEVT_TEXT, so filling in the name does not count as an edit.
        m_pName->ChangeValue(wxString::FromUTF8(sheet.name.GetString()));
    } else {
        pLabel->Disable();
        m_pName->Disable();
    }
    // Each keystroke goes straight into the model. The modified flag is not cleared again here,
    // even when the user types the old name back.
    m_pName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        m_sheet.name = CString(m_pName->GetValue().utf8_str());
        m_sheet.bNameModified = true;
    });
    ShowTab(fmtdlg::kPageColumnTitle, sheet.HasListColumn());
    // Several objects with a list column keep the tab in view but disabled, since a title can be
    // edited for one object at a time.
    EnableTab(fmtdlg::kPageColumnTitle, sheet.IsSingle() && sheet.HasListColumn());
    EnableTab(fmtdlg::kPageAlign, sheet.IsAlignTabEnabled());
    EnableTab(fmtdlg::kPageEvent, sheet.IsPageEventTabEnabled());
}

// Ids outside the four common pages give nullptr, so a subclass with pages of its own has to
// override this for them.
D_Sub* D_Object::CreatePage(int nPageId) {
    switch (nPageId) {
    case fmtdlg::kPageAlign: return new D_Align(*this, m_sheet);
    case fmtdlg::kPageSize: return new D_Size(*this, m_sheet);
    case fmtdlg::kPageEvent: return new D_PageEvent(*this, m_sheet);
    case fmtdlg::kPageColumnTitle: return new D_ColumnTitleTab(*this, m_sheet);
    default: return nullptr;
    }
}

void D_Object::OnOK() {
    // The current page is asked through the callback, at the point ConfirmOK chooses. On false the
    // function returns before EndWith, so the sheet stays open.
    if (!m_sheet.ConfirmOK([this] { return Tabs().CurrentPageAccepts(); })) return;
    ApplyObjectSpecific();
    EndWith(wxID_OK);
}

bool RunObjectSheet(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner) {
    D_Object dialog(pParent, sheet, nFirstPage);
    return RunTabDialog(dialog, runner, "object-sheet") == wxID_OK && sheet.IsApplied();
}
