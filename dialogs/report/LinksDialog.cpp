#include "dialogs/report/LinksDialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "WxFileDialog.h"
#include "WxModal.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <filesystem>

namespace {

// The dialog's number, its help id: the number of its command.
constexpr UINT kEditLinksTemplateId = 57857;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

D_EditLinks::D_EditLinks(wxWindow* pParent, IWxModalRunner& runner, ILinkedItems& items)
    : CZelDialog(pParent, kEditLinksTemplateId, Text(IDS_LINKS_TITLE), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_runner(runner),
      m_model(items) {
    auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
    m_pList = new wxListCtrl(this, IDC_LINKS_LIST, wxDefaultPosition, wxSize(520, 200),
                             wxLC_REPORT | wxLC_SINGLE_SEL);
    m_pList->AppendColumn(Text(IDS_LINKS_COLUMN_SOURCE), wxLIST_FORMAT_LEFT, 300);
    m_pList->AppendColumn(Text(IDS_LINKS_COLUMN_TYPE), wxLIST_FORMAT_LEFT, 120);
    m_pList->AppendColumn(Text(IDS_LINKS_COLUMN_UPDATE), wxLIST_FORMAT_LEFT, 90);
    pSizer->Add(m_pList, 1, wxALL | wxEXPAND, 8);
    auto* pButtons = new wxBoxSizer(wxVERTICAL);
    auto add = [&](int nId, UINT nText, LinkedItemsModel::Action action) {
        auto* pButton = new wxButton(this, nId, Text(nText));
        pButtons->Add(pButton, 0, wxBOTTOM | wxEXPAND, 4);
        pButton->Bind(wxEVT_BUTTON, [this, action](wxCommandEvent&) { Act(action); });
    };
    auto* pClose = new wxButton(this, wxID_CANCEL, Text(IDS_LINKS_CLOSE));
    pButtons->Add(pClose, 0, wxBOTTOM | wxEXPAND, 12);
    add(IDC_LINKS_UPDATE_NOW, IDS_LINKS_UPDATE_NOW, LinkedItemsModel::Action::updateNow);
    add(IDC_LINKS_OPEN_SOURCE, IDS_LINKS_OPEN_SOURCE, LinkedItemsModel::Action::openSource);
    add(IDC_LINKS_CHANGE_SOURCE, IDS_LINKS_CHANGE_SOURCE, LinkedItemsModel::Action::changeSource);
    add(IDC_LINKS_BREAK_LINK, IDS_LINKS_BREAK_LINK, LinkedItemsModel::Action::breakLink);
    pSizer->Add(pButtons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(pSizer);
    SetEscapeId(wxID_CANCEL);

    auto chosen = [this](wxListEvent&) {
        m_model.Choose(static_cast<int>(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)));
        UpdateButtons();
    };
    m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, chosen);
    m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, chosen);
    ShowRows();
    // The first link chosen, as the dialog opens on it.
    if (!m_model.Rows().empty()) m_pList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_model.Choose(m_model.Rows().empty() ? -1 : 0);
    UpdateButtons();
    m_pList->SetFocus();
}

void D_EditLinks::ShowRows() {
    m_pList->DeleteAllItems();
    long nRow = 0;
    for (const LinkedItemRow& row : m_model.Rows()) {
        const long n = m_pList->InsertItem(nRow++, wxString::FromUTF8(row.source));
        m_pList->SetItem(n, 1, wxString::FromUTF8(row.type));
        m_pList->SetItem(n, 2, Text(row.bAutomatic ? IDS_LINKS_AUTOMATIC : IDS_LINKS_MANUAL));
    }
    if (m_model.GetChosen() >= 0)
        m_pList->SetItemState(m_model.GetChosen(), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void D_EditLinks::UpdateButtons() {
    for (int nId : {IDC_LINKS_UPDATE_NOW, IDC_LINKS_OPEN_SOURCE, IDC_LINKS_CHANGE_SOURCE, IDC_LINKS_BREAK_LINK})
        if (wxWindow* pButton = FindWindow(nId)) pButton->Enable(m_model.CanAct());
}

void D_EditLinks::Act(LinkedItemsModel::Action action) {
    if (!m_model.CanAct()) return;
    std::string path;
    if (action == LinkedItemsModel::Action::changeSource) {
        const std::filesystem::path current(m_model.Rows()[size_t(m_model.GetChosen())].source);
        ZelFileDialogRequest request;
        request.bOpen = true;
        request.title = ZelGetString(IDS_LINKS_CHANGE_SOURCE_TITLE);
        request.folder = current.parent_path().string();
        request.fileName = current.filename().string();
        ZelFileDialogAnswer answer;
        if (!ZelRunFileDialog(this, request, m_runner, "links-change-source", answer)) return;
        path = answer.path;
    }
    std::string why;
    const bool bDone = m_model.Run(action, why, path);
    ShowRows();
    UpdateButtons();
    if (!bDone) ZelMessageBoxById(IDS_LINKS_FAILED, MB_OK | MB_ICONEXCLAMATION, why.c_str());
}

void RunEditLinksDialog(wxWindow* pParent, IWxModalRunner& runner, ILinkedItems& items) {
    D_EditLinks dialog(pParent, runner, items);
    runner.Run(dialog, "edit-links");
}
