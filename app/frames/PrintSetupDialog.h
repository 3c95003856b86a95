// File > Print Setup ("print-setup" for the modal runner): the paper of the
// printer that reports following the printer take from then on (their next
// print and preview, and report windows opened after it).
#pragma once

class CZelApp;
class IWxModalRunner;
class wxWindow;

// The paper list (tests choose from it).
constexpr int ID_PAGE_SETUP_PAPER = 1137;

// True when the user chose a paper the application took.
bool RunPrintSetup(wxWindow* pParent, CZelApp& app, IWxModalRunner& runner);
