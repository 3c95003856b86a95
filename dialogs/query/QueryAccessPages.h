// The access and data-source pages of the query sheet on the toolkit: thin
// panels over querydlg::AccessPageModel and querydlg::DataSourcePageModel.
// Each control carries the number the models name it by; after every
// command the panel copies the model's states onto its controls.
#pragma once

#include <wx/panel.h>

#include "dialogs/query/model/AccessPageModel.h"
#include "dialogs/query/model/DataSourcePageModel.h"

class wxWindow;

namespace querydlg {

class AccessPagePanel : public wxPanel {
public:
    AccessPagePanel(wxWindow* pParent, AccessPageModel& model);
    // The sheet shows or leaves the page.
    void OnSetActive();
    void OnKillActive();

private:
    void ShowSettings();
    AccessPageModel& m_model;
};

class DataSourcePagePanel : public wxPanel {
public:
    DataSourcePagePanel(wxWindow* pParent, DataSourcePageModel& model);

private:
    void ShowMode();
    DataSourcePageModel& m_model;
};

}  // namespace querydlg
