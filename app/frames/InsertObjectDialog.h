// The Insert Object dialog: the file that becomes a new OLE object's item,
// and whether the report keeps a copy of it (embedded) or its path (linked).
// The file is typed or chosen through the common file dialog ("Browse...");
// OK stays disabled while no file is named.
#pragma once

#include "controls/ZelDialog.h"

#include <string>

class IWxModalRunner;
class wxCheckBox;
class wxTextCtrl;

// The controls' ids, for the tests that answer the dialog.
enum : int {
    IDC_INSERT_OBJECT_FILE = 12401,
    IDC_INSERT_OBJECT_BROWSE = 12402,
    IDC_INSERT_OBJECT_LINK = 12403,
};

struct InsertObjectChoice {
    std::string path;
    bool bLink = false;
};

class D_InsertObject : public CZelDialog {
public:
    D_InsertObject(wxWindow* pParent, IWxModalRunner& runner);
    InsertObjectChoice GetChoice() const;

private:
    void Browse();
    void UpdateOk();

    IWxModalRunner& m_runner;
    wxTextCtrl* m_pFile;
    wxCheckBox* m_pLink;
};

// Runs the dialog ("insert-object"); false when it was cancelled.
bool ChooseInsertObjectFile(wxWindow* pParent, IWxModalRunner& runner, InsertObjectChoice& rChoice);
