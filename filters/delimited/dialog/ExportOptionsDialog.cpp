/*
 * Shows the export options in a modal wxWidgets dialog around an ExportOptionsModel. Each control
 * event changes the model first, then ShowModel or ShowDelimiter copies the model's state back
 * into the controls. The settings are written only after the modal loop has ended with OK, when
 * RunExportOptionsDialog calls the model's Ok. The exported C function at the end is the entry
 * that the plug-in's loader looks up by name.
 */
#include "filters/delimited/ExportOptionsDialog.h"
#include "filters/delimited/OptionsDialogLoader.h"

#include "filters/delimited/ExportOptionsModel.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace {

// The plug-in's own texts: it loads no resource of the program.
constexpr const char* kCaption = "Delimited ASCII Export Options";

struct LineEndButton {
    int id;
    const char* label;
    LineEnd lineEnd;
};
// The order here is the order on screen, and the first entry opens the radio group. m_lineEnds
// uses the same indexes.
constexpr std::array<LineEndButton, 4> kLineEndButtons{{
    {ID_PLAINTAB_CR_LF, "&CR LF", LineEnd::CrLf},
    {ID_PLAINTAB_LF_CR, "&LF CR", LineEnd::LfCr},
    {ID_PLAINTAB_CR, "C&R", LineEnd::Cr},
    {ID_PLAINTAB_LF, "L&F", LineEnd::Lf},
}};

// The model's texts are UTF-8; building a wxString straight from the char pointer would read them
// in the current locale's encoding instead.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.c_str()); }

class ExportOptionsDialog : public wxDialog {
public:
    ExportOptionsDialog(wxWindow* pOwner, DelimitedSettings& settings) : m_model(settings), m_pHelpOwner(pOwner) {
        // The context-help style has to be set before the window exists, which is why the base is
        // default-constructed and Create is called separately.
        SetExtraStyle(GetExtraStyle() | wxDIALOG_EX_CONTEXTHELP);
        Create(pOwner, wxID_ANY, kCaption, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
        // Has to run before ShowModel, which uses the control pointers set here.
        MakeControls();
        ShowModel();
        m_pHeadings->SetFocus();
    }

    ExportOptionsModel& Model() { return m_model; }

private:
    // Positions and sizes in dialog units, so that the layout follows the font.
    wxPoint At(int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); }
    // The conversion depends on the dialog's font, so At and Size are used only after Create.
    wxSize Size(int cx, int cy) { return ConvertDialogToPixels(wxSize(cx, cy)); }

    void MakeControls() {
        m_pHeadings = new wxCheckBox(this, ID_PLAINTAB_HEADINGS, "&Include column headings", At(7, 7), Size(130, 10));
        m_pQuoting = new wxCheckBox(this, ID_PLAINTAB_QUOTING, "&Quote strings", At(7, 21), Size(130, 10));
        // Controls made without keeping the pointer are not leaked: the parent window deletes its
        // children.
        new wxStaticBox(this, wxID_ANY, "Delimiter", At(7, 35), Size(130, 46));
        new wxStaticText(this, wxID_ANY, "Ch&aracter:", At(13, 47), Size(84, 10));
        m_pCharacter = new wxTextCtrl(this, ID_PLAINTAB_CHARACTER, wxEmptyString, At(101, 46), Size(22, 12), wxTE_RIGHT);
        // One character, not one byte: é fits although it is two bytes in UTF-8.
        m_pCharacter->SetMaxLength(1);
        new wxStaticText(this, wxID_ANY, "ASCII &value:", At(13, 62), Size(84, 10));
        m_pAscii = new wxTextCtrl(this, ID_PLAINTAB_ASCII_VALUE, wxEmptyString, At(101, 61), Size(22, 12), wxTE_RIGHT);
        // Three digits still allow 256 to 999; the model treats those as unset and OK goes grey.
        m_pAscii->SetMaxLength(3);
        new wxStaticBox(this, wxID_ANY, "End of line", At(144, 7), Size(69, 75));
        for (std::size_t i = 0; i < kLineEndButtons.size(); ++i) {
            const LineEndButton& button = kLineEndButtons[i];
            // The buttons stand at y = 18, 32, 46 and 60. wxRB_GROUP on the first one only makes
            // the other three join its group.
            m_lineEnds[i] = new wxRadioButton(this, button.id, button.label, At(150, 18 + 14 * static_cast<int>(i)),
                                              Size(57, 12), i == 0 ? wxRB_GROUP : 0);
        }
        m_pOk = new wxButton(this, wxID_OK, "OK", At(220, 7), Size(50, 14));
        m_pOk->SetDefault();
        new wxButton(this, wxID_CANCEL, "Cancel", At(220, 25), Size(50, 14));
        new wxButton(this, ID_PLAINTAB_DEFAULTS, "&Defaults", At(220, 43), Size(50, 14));
        SetClientSize(Size(277, 89));

        // The model flips its own flag instead of reading the box, so the two must start equal;
        // the constructor's ShowModel sees to that. SetValue sends no event, so showing the model
        // does not toggle it again.
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.ToggleHeadings(); ShowModel(); }, ID_PLAINTAB_HEADINGS);
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.ToggleQuoting(); ShowModel(); }, ID_PLAINTAB_QUOTING);
        // Only the user's edits reach the model: ShowModel writes the boxes
        // with ChangeValue, which sends no change of its own.
        Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            m_model.OnCharacterChanged(event.GetString().utf8_string());
            // Typing a semicolon puts 59 in the ASCII box; clearing the Character box empties the
            // ASCII box and disables OK.
            ShowDelimiter();
        }, ID_PLAINTAB_CHARACTER);
        Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
            m_model.OnAsciiValueChanged(event.GetString().utf8_string());
            ShowDelimiter();
        }, ID_PLAINTAB_ASCII_VALUE);
        for (const LineEndButton& button : kLineEndButtons) {
            // Captured by value, because the handler runs long after this loop has ended.
            const LineEnd lineEnd = button.lineEnd;
            Bind(wxEVT_RADIOBUTTON, [this, lineEnd](wxCommandEvent&) { m_model.SelectLineEnd(lineEnd); ShowModel(); },
                 button.id);
        }
        // Only the model's copies change, so Cancel still leaves the settings as they were.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.RestoreDefaults(); ShowModel(); }, ID_PLAINTAB_DEFAULTS);
        // OK ends the dialog only while a usable delimiter is typed.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            // Skip passes the click on to wxDialog's own handler, which ends the modal loop.
            // Without it the click is consumed here and the dialog stays open.
            if (m_model.IsOkEnabled()) event.Skip();
        }, wxID_OK);
        Bind(wxEVT_HELP, [this](wxHelpEvent& event) {
            if (m_pHelpOwner == nullptr) return;
            wxHelpEvent forwarded(event);
            // The copy carries the owner's id, so that a handler the owner bound under its own id
            // matches.
            forwarded.SetId(m_pHelpOwner->GetId());
            m_pHelpOwner->GetEventHandler()->ProcessEvent(forwarded);
        });
    }

    void ShowDelimiter() {
        // Each box is rewritten only when its text differs, so that a box the
        // user is typing in keeps its cursor.
        if (m_pCharacter->GetValue().utf8_string() != m_model.CharacterBoxText())
            m_pCharacter->ChangeValue(FromUtf8(m_model.CharacterBoxText()));
        if (m_pAscii->GetValue().utf8_string() != m_model.AsciiBoxText())
            m_pAscii->ChangeValue(FromUtf8(m_model.AsciiBoxText()));
        // Enabled again at each refresh, so OK follows every edit of either box.
        m_pOk->Enable(m_model.IsOkEnabled());
    }

    void ShowModel() {
        m_pHeadings->SetValue(m_model.IncludeHeadings());
        m_pQuoting->SetValue(m_model.QuoteStrings());
        // Setting one radio button clears the others of its group, so only the matching one is
        // touched.
        for (std::size_t i = 0; i < kLineEndButtons.size(); ++i)
            if (kLineEndButtons[i].lineEnd == m_model.GetLineEnd()) m_lineEnds[i]->SetValue(true);
        ShowDelimiter();
    }

    // Holds a reference to the caller's settings, which must outlive the dialog.
    ExportOptionsModel m_model;
    wxWindow* m_pHelpOwner;
    wxCheckBox* m_pHeadings = nullptr;
    wxCheckBox* m_pQuoting = nullptr;
    wxTextCtrl* m_pCharacter = nullptr;
    wxTextCtrl* m_pAscii = nullptr;
    std::array<wxRadioButton*, kLineEndButtons.size()> m_lineEnds{};
    wxButton* m_pOk = nullptr;
};

}  // namespace

int RunExportOptionsDialog(wxWindow* pOwner, DelimitedSettings& settings) {
    // Without a started toolkit (a headless host, an automation run) there
    // is no window to make.
    if (wxTheApp == nullptr || !wxTheApp->IsGUI()) return -1;
    ExportOptionsDialog dialog(pOwner, settings);
    // Closing the window without OK, for instance with its close box, ends here and leaves the
    // settings unchanged.
    if (dialog.ShowModal() != wxID_OK) return ExportOptionsModel::kResultCancel;
    // An answer of OK while no usable delimiter is typed changes nothing.
    return dialog.Model().Ok() ? ExportOptionsModel::kResultOk : ExportOptionsModel::kResultCancel;
}

// The name must stay equal to the string in PLAINTAB_OPTIONS_ENTRY and the signature to
// PlaintabRunOptionsDialogFn: the loader finds the function with dlsym and casts it, so the
// compiler checks neither. ownerWindow must be null or point to a wxWindow. An exception is
// answered with -1, the same as when no dialog can be made.
extern "C" __attribute__((visibility("default"))) int PlaintabRunOptionsDialog(void* ownerWindow,
                                                                               DelimitedSettings* settings) {
    if (settings == nullptr) return -1;
    try {
        return RunExportOptionsDialog(static_cast<wxWindow*>(ownerWindow), *settings);
    } catch (...) {
        return -1;
    }
}
