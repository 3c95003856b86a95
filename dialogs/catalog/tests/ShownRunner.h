// A modal runner for window tests driven by real input: each dialog the
// test names is shown modally and its script runs once it is on screen
// (app/frames/tests/RealInput.h); other dialogs are cancelled. What ran is
// recorded by name.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "WxModal.h"
#include "app/frames/tests/RealInput.h"

class ShownRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        ran.push_back(name);
        const auto at = scripts.find(name);
        if (at == scripts.end()) return wxID_CANCEL;
        const std::function<void(wxDialog&)> script = at->second;
        return realinput::RunShown(dialog, [&dialog, script] {
            script(dialog);
            // A script that failed halfway still closes its dialog.
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        });
    }
    std::map<std::string, std::function<void(wxDialog&)>> scripts;
    std::vector<std::string> ran;
};
