// Sending a drill-through to a web server: a page in the temporary folder
// posts the form fields to the server's address and is opened with the
// desktop's handler for HTML files.
//
// The launch is a service of the application: the desktop launcher below is
// what the program uses, a test installs a recording one.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

// One form field of the posted form.
struct WebFormField {
    CString name;
    CString value;
};

// The page that posts the fields, as hidden inputs, to the address once it
// is opened (a button posts them where scripts do not run). The address,
// names and values are written HTML-escaped, so no value can change the
// page.
CString BuildWebQueryPage(const CString& address, const std::vector<WebFormField>& fields);

class IWebQueryLauncher {
public:
    virtual ~IWebQueryLauncher() = default;
    // TRUE when the request was handed to the desktop.
    virtual BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& fields) = 0;
};

// Installs the launcher (not owned; null puts the desktop launcher back) and
// answers the one before.
IWebQueryLauncher* SetWebQueryLauncher(IWebQueryLauncher* pLauncher);
// The product's launcher, the user's browser through the desktop, unless a
// launcher is installed (InstallDrillLayer calls it).
void InstallWebQueryLauncher();

// Through the installed launcher. The desktop launcher writes the page to a
// new file of the temporary folder that only the user can read (mode 0600)
// and starts "xdg-open" with the file's path as its one argument (an
// argument vector, no shell); FALSE when the page cannot be written or the
// handler cannot be started. Pages left by launches more than an hour ago
// are removed first.
BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& fields);
