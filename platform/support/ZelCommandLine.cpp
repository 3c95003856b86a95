/*
 * Parses a command line against options registered beforehand. The Add methods store pointers to
 * the caller's variables, and Parse writes through them as it meets each option, gathering
 * everything else as operands. Refuse prints the reason with the usage line and gives the exit
 * code 2, which Parse passes on. Number checks a numeric text afterwards and reports through
 * Refuse as well.
 */
#include "ZelCommandLine.h"

#include "ZelProduct.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <utility>

ZelCommandLine::ZelCommandLine(std::string program, std::string usage, std::string details)
    : m_program(std::move(program)), m_usage(std::move(usage)), m_details(std::move(details)) {}

// The pointers are kept, not the values, so the variables must live until Parse has returned.
// Parse tells the kinds of option apart by which pointer is set; pGiven may be null.
void ZelCommandLine::AddValueOption(const std::string& name, std::string* pValue, bool* pGiven) {
    m_options.push_back({name, pValue, nullptr, pGiven, nullptr});
}

void ZelCommandLine::AddRepeatedOption(const std::string& name, std::vector<std::string>* pValues) {
    m_options.push_back({name, nullptr, nullptr, nullptr, pValues});
}

void ZelCommandLine::AddFlag(const std::string& name, bool* pSet) {
    m_options.push_back({name, nullptr, pSet, nullptr, nullptr});
}

const ZelCommandLine::Option* ZelCommandLine::Find(const std::string& name) const {
    for (const Option& option : m_options)
        if (option.name == name) return &option;
    return nullptr;
}

// Answers -1 when the program should go on, otherwise the exit code to end with: 0 after help or
// version, 2 after a refusal. Options ahead of the one that stops it have already been stored.
int ZelCommandLine::Parse(int argc, const char* const* argv) {
    m_operands.clear();
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] != nullptr ? argv[i] : "";
        // A lone "-" and an empty argument are operands, and after "--" so is everything else.
        if (bOptionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            m_operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (arg.compare(0, 2, "--") != 0) {
            if (m_bRefuseDashOperands) return Refuse("unknown option " + arg);
            m_operands.push_back(arg);
            continue;
        }
        // Only the first equals sign splits: "--out=a=b" gives the name "--out" and the value
        // "a=b". Without one, substr takes the whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (name == "--help" && equals == std::string::npos) {
            std::cout << UsageLine() << "\n";
            if (!m_details.empty()) std::cout << m_details << (m_details.back() == '\n' ? "" : "\n");
            return 0;
        }
        if (name == "--version" && equals == std::string::npos) {
            std::cout << m_program << " (" << ZelGetProductName() << ") " << ZelGetVersionText() << "\n";
            return 0;
        }
        const Option* pOption = Find(name);
        if (pOption == nullptr) return Refuse("unknown option " + name);
        if (pOption->pSet != nullptr) {
            if (equals != std::string::npos) return Refuse("the option " + name + " takes no value");
            *pOption->pSet = true;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1] != nullptr) {
            // The next argument is taken whatever it looks like, even if it begins with "--"; the
            // increment keeps the loop from reading it again.
            value = argv[++i];
        } else {
            return Refuse("the option " + name + " needs a value");
        }
        if (pOption->pValues != nullptr)
            pOption->pValues->push_back(value);
        else
            *pOption->pValue = value;
        if (pOption->pGiven != nullptr) *pOption->pGiven = true;
    }
    return -1;
}

int ZelCommandLine::Refuse(const std::string& why) const {
    std::cerr << m_program << ": " << why << "\n" << UsageLine() << "\n";
    return 2;
}

bool ZelCommandLine::Number(const std::string& text, long nMin, long nMax, const char* what, long& nValue) const {
    // Digits and an optional leading minus only (strtol would also take
    // blanks and a plus).
    const bool bDigits = !text.empty() && text.find_first_not_of("0123456789", text[0] == '-' ? 1 : 0) ==
                                              std::string::npos && text != "-";
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long n = bDigits ? std::strtol(text.c_str(), &end, 10) : 0;
    // bDigits must be tested first: when it is false strtol has not run and end is still null.
    if (!bDigits || *end != '\0' || errno == ERANGE || n < nMin || n > nMax) {
        // The exit code of Refuse is dropped here, so a caller that gets false must end with its
        // own. nValue keeps its old value.
        Refuse(std::string(what) + " must be a number from " + std::to_string(nMin) + " to " + std::to_string(nMax) +
               " (not \"" + text + "\")");
        return false;
    }
    nValue = n;
    return true;
}
