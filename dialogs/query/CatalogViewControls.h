// The view chooser of a query page's catalog item tree: a choice between
// the whole catalog and the local data files of a folder (each file a
// folder of its columns), the button that picks another folder, the text
// that shows the chosen folder and, where the page has one, the text shown
// over the whole catalog in its place. The Data page and the crosstab page
// show the same controls; the folder is asked for through the toolkit's
// folder picker, which the page's runner runs as "hotfile-folder".
#pragma once

#include <functional>

#include <wx/defs.h>

#include "wintypes.h"

class CatalogItemTree;
class IWxModalRunner;
class wxButton;
class wxChoice;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace querydlg {

struct CatalogViewIds {
    int nChoice = wxID_ANY;
    int nFolderButton = wxID_ANY;
    int nFolderPath = wxID_ANY;
    // The text shown in the whole-catalog view (wxID_NONE: the page has
    // none) and its string.
    int nWholeCatalogText = wxID_NONE;
    UINT nWholeCatalogLabel = 0;
};

class CatalogViewControls {
public:
    // Makes the controls on the page and puts them into the sizer (the
    // tree goes below them); the whole catalog is the view at first.
    CatalogViewControls(wxWindow& page, IWxModalRunner& runner, wxSizer& sizer, const CatalogViewIds& ids);

    // The tree the views fill; its filler asks for folders through the
    // folder picker. changed runs after the tree was filled for another
    // view or folder (its selection is gone then).
    void Attach(CatalogItemTree& tree, std::function<void()> changed = {});

    wxChoice& Choice() const { return *m_pChoice; }
    bool IsFolderView() const;

private:
    void ShowView();
    void ShowFolderPath(bool bFolderView);

    wxWindow& m_page;
    IWxModalRunner& m_runner;
    CatalogItemTree* m_pTree = nullptr;
    std::function<void()> m_changed;
    wxChoice* m_pChoice = nullptr;
    wxButton* m_pFolder = nullptr;
    wxStaticText* m_pFolderPath = nullptr;
    wxStaticText* m_pWholeCatalog = nullptr;
};

}  // namespace querydlg
