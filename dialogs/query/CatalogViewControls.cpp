/*
 * Switches a page's catalog item tree between the whole catalog and a folder of data files and
 * keeps the button and texts beside it in step. The constructor only builds the controls; Attach
 * supplies the tree and binds the events. After that a new view or folder refills the tree first,
 * then updates the path text, then tells the page through the changed callback.
 */
#include "CatalogViewControls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <utility>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/catalog/CatalogTrees.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

}  // namespace

CatalogViewControls::CatalogViewControls(wxWindow& page, IWxModalRunner& runner, wxSizer& sizer,
                                         const CatalogViewIds& ids)
    : m_page(page), m_runner(runner) {
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    m_pChoice = new wxChoice(&page, ids.nChoice);
    // The order of the two entries counts: IsFolderView takes index 1 as the folder view.
    m_pChoice->Append(Text(IDS_QUERY_DATA_SOURCE_CATALOG));
    m_pChoice->Append(Text(IDS_QUERY_DATA_SOURCE_FOLDER));
    m_pChoice->SetSelection(0);
    pRow->Add(m_pChoice, 1, wxRIGHT, 4);
    // No folder to change while the whole catalog shows.
    m_pFolder = new wxButton(&page, ids.nFolderButton, Text(IDS_QUERY_DATA_FOLDER));
    m_pFolder->Disable();
    pRow->Add(m_pFolder, 0);
    sizer.Add(pRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    if (ids.nWholeCatalogText != wxID_NONE) {
        m_pWholeCatalog = new wxStaticText(&page, ids.nWholeCatalogText, Text(ids.nWholeCatalogLabel));
        sizer.Add(m_pWholeCatalog, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    }
    m_pFolderPath = new wxStaticText(&page, ids.nFolderPath, "");
    m_pFolderPath->Hide();
    sizer.Add(m_pFolderPath, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
}

void CatalogViewControls::Attach(CatalogItemTree& tree, std::function<void()> changed) {
    m_pTree = &tree;
    m_changed = std::move(changed);
    // The tree's filler keeps this lambda with its captured this, so the controls must stay in
    // place for as long as the filler can ask for a folder.
    tree.Filler().SetFolderChooser([this](const CString& start, CString& chosen) {
        wxDirDialog picker(&m_page, Text(IDS_HOTFILE_FOLDER_CAPTION), wxString::FromUTF8(start.GetString()),
                           wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
        if (m_runner.Run(picker, "hotfile-folder") != wxID_OK) return false;
        chosen = picker.GetPath().utf8_string().c_str();
        return true;
    });
    m_pChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowView(); });
    m_pFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A false result leaves the path text alone and does not run the callback.
        if (!m_pTree->BrowseFolder()) return;
        ShowFolderPath(true);
        if (m_changed) m_changed();
    });
}

bool CatalogViewControls::IsFolderView() const { return m_pChoice->GetSelection() == 1; }

// The folder view asks for a folder when none is set yet.
void CatalogViewControls::ShowView() {
    const bool bFolderView = IsFolderView();
    // The tree goes first because the folder view may ask for a folder, and ShowFolderPath reads
    // the path from the filler afterwards.
    if (bFolderView) m_pTree->ShowFolderView();
    else m_pTree->ShowWholeCatalog();
    m_pFolder->Enable(bFolderView);
    ShowFolderPath(bFolderView);
    if (m_changed) m_changed();
}

void CatalogViewControls::ShowFolderPath(bool bFolderView) {
    m_pFolderPath->SetLabel(wxString::FromUTF8(m_pTree->Filler().GetFolderPath().GetString()));
    m_pFolderPath->Show(bFolderView);
    if (m_pWholeCatalog != nullptr) m_pWholeCatalog->Show(!bFolderView);
    // Showing one text and hiding the other changes the space the sizer has to share out.
    m_page.Layout();
}

}  // namespace querydlg
