// The common file dialog for the program's file dialogs: a filter in the
// program's form ("description|pattern|description|pattern||", as the text
// resource holds it) becomes the toolkit's wildcard; the dialog starts in a
// folder with a file name, and answers the chosen path and the index of the
// chosen type.
#pragma once

#include <string>

class IWxModalRunner;
class wxFileDialogCustomize;
class wxWindow;

// Controls of the caller's own inside the dialog (the toolkit's customizing
// of its file dialog): added when the dialog is shown, told of every change
// of the type, asked for their values when the dialog ends with OK. A
// dialog that is answered without being shown makes none of them.
class IZelFileDialogControls {
public:
    virtual ~IZelFileDialogControls() = default;
    // The dialog being shown, before its controls are added (the owner of
    // what the controls open over it).
    virtual void SetDialog(wxWindow* /*pDialog*/) {}
    virtual void AddControls(wxFileDialogCustomize& customizer) = 0;
    virtual void TypeChanged(int nFilterIndex) = 0;
    virtual void TakeValues() = 0;
};

struct ZelFileDialogRequest {
    bool bOpen = true;
    std::string title;
    std::string filter;  // the program's form
    std::string folder;
    std::string fileName;
    int nFilterIndex = 0;  // from 0
    bool bMustExist = true;         // open: the file must exist
    bool bOverwritePrompt = false;  // save: ask before replacing a file
    // Makes the controls shown below the dialog's own (null: none); its
    // parent is the dialog.
    wxWindow* (*extraControl)(wxWindow* pParent) = nullptr;
    IZelFileDialogControls* pControls = nullptr;  // not owned
};

struct ZelFileDialogAnswer {
    std::string path;
    int nFilterIndex = 0;
};

// The toolkit's wildcard: the empty entries that end the program's form
// dropped; an empty filter lists every file.
std::string ZelWildcardFromFilter(const std::string& filter);

// The name a save dialog's name box shows once the user picked a type of
// that extension: the file name typed (without a folder), its extension
// replaced by the type's ("q1.zmr" and "pdf" make "q1.pdf"; a name that
// begins with its only dot keeps it). Empty stays empty.
std::string ZelNameForFileType(const std::string& typed, const std::string& extension);

// A save dialog's name follows the type the user picks (see
// ZelNameForFileType).
// The dialog through the runner (name given); false when it was cancelled.
bool ZelRunFileDialog(wxWindow* pParent, const ZelFileDialogRequest& request, IWxModalRunner& runner,
                      const std::string& name, ZelFileDialogAnswer& rAnswer);
