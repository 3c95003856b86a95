// Modal dialogs and message boxes of the windows.
//
// Every modal dialog of the program runs through an IWxModalRunner, by a
// name of its own ("about", "startup-choice", "open-report", ...). The
// program's runner shows the dialog; a test's runner answers it (it may set
// the dialog's controls first) without showing it, so that the real windows
// run start to end under a test.
//
// WxMessagePresenter shows the support library's message boxes as the
// toolkit's message dialogs, through the same runner (name "message").
#pragma once

#include <string>

#include "ZelMessageBox.h"

class wxDialog;
class wxWindow;

class IWxModalRunner {
public:
    virtual ~IWxModalRunner() = default;
    // Answers the dialog's return code (wxID_OK, wxID_CANCEL, ...).
    virtual int Run(wxDialog& dialog, const std::string& name) = 0;
};

// Shows the dialog modally.
class WxModalRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override;
    // Whether a dialog this runner showed is still open (its modal loop
    // runs beneath the caller): work that opens a dialog of its own from a
    // timer waits until it is closed.
    static bool IsShowing();
};

class WxMessagePresenter : public IZelMessagePresenter {
public:
    // parent() may answer null (no main window yet).
    WxMessagePresenter(IWxModalRunner& runner, wxWindow* (*parent)()) : m_runner(runner), m_parent(parent) {}
    int Show(const char* text, const char* caption, UINT style, UINT helpId) override;

private:
    IWxModalRunner& m_runner;
    wxWindow* (*m_parent)();
};

// The toolkit's answer of a message dialog as the support library's button
// (IDYES, IDNO, IDOK, IDCANCEL).
int ZelButtonFromWxAnswer(int nWxAnswer);
