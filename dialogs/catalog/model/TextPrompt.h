// The two small dialogs the catalog editors borrow, without a window: the
// one-line text prompt (a caption, a prompt, a field that may hide its
// characters, and an optional message when it is left empty) and the
// choice between the folders editor's two ways of generating folders.
#pragma once

#include <string>

#include "wintypes.h"

namespace catdlg {

struct TextPrompt {
    std::string caption;
    // Shown as it stands (a prompt by text id is looked up by the caller).
    std::string prompt;
    // The caller's text: the initial text, and the result on OK.
    std::string text;
    bool hideCharacters = false;
    // Shown when OK finds the field empty; 0 accepts an empty text.
    UINT nEmptyMessageId = 0;
    UINT nHelpContext = 0;

    // OK with the field's text: 0 when accepted (the text, untrimmed,
    // becomes the result), else the message to show (the dialog stays).
    UINT Accept(const std::string& fieldText);
};

// The generate choice: 0 or 1, written only on OK.
struct GenerateFolderChoice {
    int choice = 0;
    static constexpr UINT kHelpContext = 935;
    bool FirstChecked() const { return choice == 0; }
    void Accept(bool bFirstChecked) { choice = bFirstChecked ? 0 : 1; }
};

}  // namespace catdlg
