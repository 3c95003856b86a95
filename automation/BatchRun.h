// The batch road: zelvorant --script FILE.lua [--answer NAME=VALUE ...] runs
// a script without a window, in the sandbox of report scripts, with the
// program's automation objects at hand:
//
//     Application   the application object (AppAuto.h) of a program that
//                   asks nobody anything
//     answers       the answers of the command line by prompt name; every
//                   report the script runs answers its prompts of those
//                   names with them
//     ref(value)    an out argument (ScriptDispatch.h)
//
// The script's own errors and the automation errors it does not catch end
// the run with status 1 and the error on the error stream; a script that
// runs to its end gives status 0.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

struct BatchRunRequest {
    std::string scriptPath;
    // NAME=VALUE, in the order given.
    std::vector<std::pair<std::string, std::string>> answers;
};

// The NAME=VALUE of --answer; false for a text without "=" or without a
// name.
bool ParseBatchAnswer(const std::string& text, std::pair<std::string, std::string>& answer);

// The largest script the road reads.
constexpr size_t kBatchScriptMaxBytes = 4u * 1024u * 1024u;

// Runs the request; the session's messages and the error go to err. The
// product's services must be installed.
int RunBatchScript(const BatchRunRequest& request, std::ostream& err);
