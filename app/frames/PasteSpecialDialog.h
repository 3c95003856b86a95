// The Paste Special dialog on the toolkit ("paste-special"): the formats
// the clipboard holds that a paste can read, the first chosen; OK pastes
// the chosen one (Edit > Paste Special).
#pragma once

#include "view/ClipboardCommands.h"

class IWxModalRunner;
class wxWindow;

enum PasteSpecialControlId {
    ID_PASTE_SPECIAL_LIST = 10401,
};

class WindowPasteSpecialDialog : public IPasteSpecialDialog {
public:
    WindowPasteSpecialDialog(wxWindow* pParent, IWxModalRunner& runner) : m_pParent(pParent), m_runner(runner) {}
    bool Choose(const std::vector<PasteSpecialChoice>& choices, UINT& rnFormat) override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};
