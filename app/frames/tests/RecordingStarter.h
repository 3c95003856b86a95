// What the program asked to start (a command line or a document), recorded
// instead of started, for the window tests.
#pragma once

#include <string>
#include <vector>

#include "app/AppToolCommands.h"

class RecordingStarter : public IProgramStarter {
public:
    bool StartCommand(const std::string& command) override {
        started.push_back(command);
        return true;
    }
    bool OpenDocument(const std::string& document) override {
        started.push_back(document);
        return true;
    }
    std::vector<std::string> started;
};
