/*
 * Shows dialogs modally while counting the open ones, and carries a message box both ways: style
 * bits become wx flags, the box goes through the runner handed in, and the wx return code becomes
 * a button id. The count is shared by all WxModalRunner objects, and a runner of another class
 * leaves it alone unless it calls this one.
 */
#include "WxModal.h"

#include <wx/msgdlg.h>

namespace {
int g_nShowing = 0;
}  // namespace

int WxModalRunner::Run(wxDialog& dialog, const std::string&) {
    // A destructor lowers the count, so it is restored even when ShowModal throws. A dialog opened
    // over another makes it 2, and IsShowing stays true until both have returned.
    struct Showing {
        Showing() { ++g_nShowing; }
        ~Showing() { --g_nShowing; }
    } showing;
    return dialog.ShowModal();
}

bool WxModalRunner::IsShowing() { return g_nShowing > 0; }

int ZelButtonFromWxAnswer(int nWxAnswer) {
    switch (nWxAnswer) {
        case wxID_YES:
            return IDYES;
        case wxID_NO:
            return IDNO;
        case wxID_OK:
            return IDOK;
        // wxID_CANCEL and any code not listed above end here.
        default:
            return IDCANCEL;
    }
}

int WxMessagePresenter::Show(const char* text, const char* caption, UINT style, UINT) {
    long wxStyle = 0;
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            wxStyle = wxOK | wxCANCEL;
            break;
        case MB_YESNO:
            wxStyle = wxYES_NO;
            break;
        case MB_YESNOCANCEL:
            wxStyle = wxYES_NO | wxCANCEL;
            break;
        case MB_RETRYCANCEL:
        case MB_ABORTRETRYIGNORE:
            // The toolkit has no retry button: OK stands for retrying.
            wxStyle = wxOK | wxCANCEL;
            break;
        default:
            wxStyle = wxOK;
    }
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP:
            wxStyle |= wxICON_ERROR;
            break;
        case MB_ICONQUESTION:
            wxStyle |= wxICON_QUESTION;
            break;
        case MB_ICONEXCLAMATION:
            wxStyle |= wxICON_WARNING;
            break;
        case MB_ICONINFORMATION:
            wxStyle |= wxICON_INFORMATION;
            break;
        default:
            break;
    }
    // The second button is the default one only when the box asks for it.
    if ((style & MB_DEFMASK) == MB_DEFBUTTON2 && (wxStyle & wxYES_NO) != 0) wxStyle |= wxNO_DEFAULT;
    wxMessageDialog dialog(m_parent != nullptr ? m_parent() : nullptr, wxString::FromUTF8(text != nullptr ? text : ""),
                           wxString::FromUTF8(caption != nullptr ? caption : ""), wxStyle);
    return ZelButtonFromWxAnswer(m_runner.Run(dialog, "message"));
}
