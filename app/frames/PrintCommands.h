// The File menu's print commands of a report window: Print (the print
// dialog, then the job), Print Preview (the application's preview mode bit
// set while it shows), and Print Setup (the paper of the reports that
// follow the printer). A job or a preview that runs disables Print and
// Print Preview.
#pragma once

#include <wx/defs.h>

#include "view/PrintJob.h"

class CZelApp;
class ChildFrame;
class IWxModalRunner;
class wxWindow;

constexpr int ID_FILE_PRINT = wxID_PRINT;
constexpr int ID_FILE_PRINT_PREVIEW = wxID_PREVIEW;
constexpr int ID_FILE_PRINT_SETUP = wxID_PRINT_SETUP;
// Printing without the print dialog (with Ctrl: with it), the tool bar's
// print button.
constexpr int ID_FILE_PRINT_DIRECT = 21083;

bool IsPrintCommand(int nCommand);
// Whether the command is offered for the active report window (null: none).
bool IsPrintCommandEnabled(int nCommand, ChildFrame* pWindow);
// Runs the command for the active report window.
void RunPrintCommand(int nCommand, ChildFrame* pWindow, CZelApp& app, IWxModalRunner& runner);

// A print job of the window's report with the settings (File > Print gives
// FilePrintSettings()).
PrintJobOutcome PrintReportWindow(ChildFrame& window, PrintSettings settings, CZelApp& app, IWxModalRunner& runner);
// The preview of the window's report; its Print button prints through the
// dialog once the preview has closed.
void PreviewReportWindow(ChildFrame& window, CZelApp& app, IWxModalRunner& runner);
// A job or a preview runs.
bool IsPrintJobRunning();
