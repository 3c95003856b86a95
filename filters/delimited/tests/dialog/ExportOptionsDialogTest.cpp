// The options dialog of the loaded plug-in under a virtual X server: the
// test answers the modal dialog through the toolkit's modal hook (setting its
// controls as a user would, then pressing OK or Cancel) and reads the text
// the plug-in then exports.
#include "filters/delimited/ExportOptionsDialog.h"
#include "platform/support/ExportFilterAbi.h"

#include "WxToolkit.h"
#include "filters/delimited/tests/PlaintabPlugin.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Drives the loaded plug-in through its exported entries alone. The settings live in the plug-in,
// so what Options changes shows in the text of the next Export.
class DialogPlugin : public PlaintabPlugin {
public:
    int Options(wxWindow* pOwner) { return Entry<ExportOptionsFn>("Export_Options")(pOwner); }

    // One text column and one number column, one row.
    std::string Export(const std::string& path) {
        int32_t mode = -1;
        ExportFilterInfo info{};
        // No expected text in these tests equals this one, so a start that failed shows up in the
        // comparison. The results of the calls below are not checked for the same reason: the text
        // tells.
        if (Entry<ExportInitializeFn>("Export_Initialize")(path.c_str(), 2, &mode, &info) == 0) return "(not opened)";
        auto header = Entry<ExportColumnHeaderFn>("Export_ColumnHeader");
        auto cell = Entry<ExportColumnCellFn>("Export_ColumnCell");
        header(0, "Name", 0, 10, 0, 0);
        header(1, "Count", 1, 10, 0, 0);
        cell(0, "a");
        cell(1, "1");
        // Ends the export and closes the file; reading earlier could miss bytes still in the write
        // buffer.
        Entry<ExportTerminateFn>("Export_Terminate")(&info);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Answers every modal dialog with the handler's result, without showing it.
class DialogAnswer : public wxModalDialogHook {
public:
    // The hook answers dialogs exactly as long as this object lives, which is why tests that need
    // two different answers put each in a scope of its own.
    explicit DialogAnswer(std::function<int(wxDialog&)> handler) : m_handler(std::move(handler)) { Register(); }
    ~DialogAnswer() override { Unregister(); }
    int asked = 0;

protected:
    // A result other than wxID_NONE makes ShowModal return it at once without showing the dialog.
    // No click on OK is processed, so the plug-in has to act on the result it gets back.
    int Enter(wxDialog* pDialog) override {
        // Counted so that a test can prove a dialog came up; otherwise the checks inside the
        // handler could go unrun unnoticed.
        ++asked;
        return m_handler(*pDialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog&)> m_handler;
};

template <typename Control>
Control& Find(wxDialog& dialog, int id) {
    // dynamic_cast of null gives null, so an id that is missing and a control of another type both
    // end in the exception below.
    auto* pControl = dynamic_cast<Control*>(dialog.FindWindow(id));
    if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(id));
    return *pControl;
}

// Acts as a user's click does: a check box flips, a radio button is chosen, anything else counts
// as a plain button. The control's state is set first, because SetValue on these two sends no
// event and a handler may read the new state.
void Click(wxDialog& dialog, int id) {
    wxWindow* pControl = dialog.FindWindow(id);
    if (pControl == nullptr) throw std::runtime_error("no control " + std::to_string(id));
    wxEventType type = wxEVT_BUTTON;
    if (auto* pCheck = dynamic_cast<wxCheckBox*>(pControl)) {
        pCheck->SetValue(!pCheck->GetValue());
        type = wxEVT_CHECKBOX;
    } else if (auto* pRadio = dynamic_cast<wxRadioButton*>(pControl)) {
        pRadio->SetValue(true);
        type = wxEVT_RADIOBUTTON;
    }
    wxCommandEvent click(type, id);
    click.SetEventObject(pControl);
    // Command events rise from the control to its parent, so handlers bound on the dialog are
    // reached too.
    pControl->GetEventHandler()->ProcessEvent(click);
}

// The user types into a box (SetValue sends the change as typing does).
void Type(wxDialog& dialog, int id, const char* text) { Find<wxTextCtrl>(dialog, id).SetValue(wxString::FromUTF8(text)); }

// UTF-8 on both sides, so a character such as § compares equal to the literal in a test.
std::string Text(wxDialog& dialog, int id) { return Find<wxTextCtrl>(dialog, id).GetValue().utf8_string(); }

// Each test has its own plug-in object and temporary folder, and counts on finding the settings of
// a freshly loaded filter.
class ExportOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The toolkit is started once and shared by the tests that follow. A failed assertion in
        // SetUp keeps the test body from running without toolkit or plug-in.
        ASSERT_TRUE(ZelWxIsStarted() || ZelWxStart(error)) << error;
        ASSERT_TRUE(plugin.Loaded()) << dlerror();
    }
    // The same file name each time, so every export must replace the text of the one before.
    std::string Export() { return plugin.Export(folder.File("out.csv")); }

    DialogPlugin plugin;
    zeltest::TempFolder folder{"zel-plaintab-dialog"};
};

TEST_F(ExportOptionsDialogTest, OkCommitsTheChosenOptionsAndTheyLastWhileLoaded) {
    // Exporting before any dialog pins the starting point: headings on, no quoting, comma, CR LF.
    ASSERT_EQ(Export(), "Name,Count\r\na,1\r\n");
    {
        DialogAnswer answer([](wxDialog& dialog) {
            // A freshly loaded filter's settings, as the dialog shows them.
            EXPECT_TRUE(Find<wxCheckBox>(dialog, ID_PLAINTAB_HEADINGS).GetValue());
            EXPECT_FALSE(Find<wxCheckBox>(dialog, ID_PLAINTAB_QUOTING).GetValue());
            EXPECT_TRUE(Find<wxRadioButton>(dialog, ID_PLAINTAB_CR_LF).GetValue());
            EXPECT_EQ(Text(dialog, ID_PLAINTAB_CHARACTER), ",");
            EXPECT_EQ(Text(dialog, ID_PLAINTAB_ASCII_VALUE), "44");
            Click(dialog, ID_PLAINTAB_HEADINGS);
            Click(dialog, ID_PLAINTAB_QUOTING);
            Click(dialog, ID_PLAINTAB_LF);
            Type(dialog, ID_PLAINTAB_CHARACTER, ";");
            EXPECT_EQ(Text(dialog, ID_PLAINTAB_ASCII_VALUE), "59");
            return static_cast<int>(wxID_OK);
        });
        EXPECT_EQ(plugin.Options(nullptr), 1);
        EXPECT_EQ(answer.asked, 1);
    }
    // The four edits together: no heading line, the text cell quoted, a semicolon and LF. Count
    // has type 1, not text, so its 1 stays bare.
    EXPECT_EQ(Export(), "\"a\";1\n");
    // A second export and a cancelled dialog keep them.
    {
        DialogAnswer answer([](wxDialog& dialog) {
            EXPECT_EQ(Text(dialog, ID_PLAINTAB_CHARACTER), ";");
            EXPECT_TRUE(Find<wxRadioButton>(dialog, ID_PLAINTAB_LF).GetValue());
            // The other direction from the first dialog: there the character set the code, here
            // code 124 must show as '|'. Cancelling then has to drop both this and the headings
            // click.
            Type(dialog, ID_PLAINTAB_ASCII_VALUE, "124");
            EXPECT_EQ(Text(dialog, ID_PLAINTAB_CHARACTER), "|");
            Click(dialog, ID_PLAINTAB_HEADINGS);
            return static_cast<int>(wxID_CANCEL);
        });
        EXPECT_EQ(plugin.Options(nullptr), 0);
    }
    EXPECT_EQ(Export(), "\"a\";1\n");
}

TEST_F(ExportOptionsDialogTest, AnUnusableAsciiValueHoldsOkUntilDefaultsRestoreTheDelimiter) {
    DialogAnswer answer([](wxDialog& dialog) {
        // Moves quoting and the line end away from their defaults, so that the Defaults button has
        // something to undo besides the delimiter.
        Click(dialog, ID_PLAINTAB_QUOTING);
        Click(dialog, ID_PLAINTAB_CR);
        // No valid value comes in between, so after 300 has disabled OK the others must keep it
        // disabled and the Character box empty.
        for (const char* bad : {"300", "-5", "x", "0", ""}) {
            Type(dialog, ID_PLAINTAB_ASCII_VALUE, bad);
            EXPECT_EQ(Text(dialog, ID_PLAINTAB_CHARACTER), "") << bad;
            EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled()) << bad;
        }
        // A code from 128 up shows as its character and is accepted.
        Type(dialog, ID_PLAINTAB_ASCII_VALUE, "167");
        EXPECT_EQ(Text(dialog, ID_PLAINTAB_CHARACTER), "\u00a7");
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        Type(dialog, ID_PLAINTAB_CHARACTER, "");
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        Click(dialog, ID_PLAINTAB_DEFAULTS);
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        EXPECT_EQ(Text(dialog, ID_PLAINTAB_ASCII_VALUE), "44");
        EXPECT_FALSE(Find<wxCheckBox>(dialog, ID_PLAINTAB_QUOTING).GetValue());
        EXPECT_TRUE(Find<wxRadioButton>(dialog, ID_PLAINTAB_CR_LF).GetValue());
        // An edit after Defaults still counts: the export has a tab as delimiter, with headings,
        // quoting and line end at their defaults.
        Type(dialog, ID_PLAINTAB_CHARACTER, "\t");
        return static_cast<int>(wxID_OK);
    });
    EXPECT_EQ(plugin.Options(nullptr), 1);
    EXPECT_EQ(Export(), "Name\tCount\r\na\t1\r\n");
}

TEST_F(ExportOptionsDialogTest, OkWithoutAUsableDelimiterChangesNothing) {
    DialogAnswer answer([](wxDialog& dialog) {
        Click(dialog, ID_PLAINTAB_HEADINGS);
        Type(dialog, ID_PLAINTAB_ASCII_VALUE, "999");
        // The hook can answer OK although 999 is no usable code, which gets past the button's
        // disabled state. The commit must then refuse as a whole: Options answers 0, as for
        // Cancel, and the headings click is dropped with the bad delimiter.
        return static_cast<int>(wxID_OK);
    });
    EXPECT_EQ(plugin.Options(nullptr), 0);
    EXPECT_EQ(Export(), "Name,Count\r\na,1\r\n");
}

TEST_F(ExportOptionsDialogTest, HelpRequestsGoToTheOwner) {
    // Created with new and ended with Destroy below, as wx expects of its top-level windows.
    auto* pOwner = new wxFrame(nullptr, wxID_ANY, "owner");
    int helpAsked = 0;
    pOwner->Bind(wxEVT_HELP, [&helpAsked](wxHelpEvent&) { ++helpAsked; });
    DialogAnswer answer([pOwner](wxDialog& dialog) {
        EXPECT_EQ(dialog.GetParent(), pOwner);
        wxHelpEvent help(wxEVT_HELP, dialog.GetId());
        help.SetEventObject(&dialog);
        // A wx dialog by default keeps command events from rising to its parent, so the owner's
        // count reaches 1 only if the plug-in's dialog lets help requests through.
        dialog.GetEventHandler()->ProcessEvent(help);
        return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_EQ(plugin.Options(pOwner), 0);
    EXPECT_EQ(helpAsked, 1);
    pOwner->Destroy();
}

}  // namespace
