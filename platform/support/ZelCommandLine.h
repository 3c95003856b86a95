// The command line of every program of the product, read one way.
//
// Long options begin with "--" ("--name value" or "--name=value"). Every
// program answers "--help" (its usage on standard output, exit status 0) and
// "--version" (its name and the product version text, status 0). An unknown
// long option, an option without its value, a value out of range or a wrong
// number of operands is refused: the program prints what is wrong and its
// usage line on standard error and ends with status 2. "--" ends the options;
// what follows is an operand even when it begins with "-".
//
// Any other argument is an operand, in order. A program whose operands may
// begin with "-" (the application's own switches) reads them as operands;
// one that has no use for them refuses them with RefuseDashOperands.
#pragma once

#include <string>
#include <vector>

class ZelCommandLine {
public:
    // `usage`: the synopsis after "usage: " (the program name and its
    // arguments); `details`: more lines for --help (may be empty).
    ZelCommandLine(std::string program, std::string usage, std::string details = std::string());

    // A long option that takes a value ("--run-mode"); its value is kept as
    // given (see Number). *pGiven (when not null) becomes true when the
    // option is given, so that an empty value is told from none.
    void AddValueOption(const std::string& name, std::string* pValue, bool* pGiven = nullptr);
    // A long option that takes a value and may be given again; each value
    // is added to *pValues in order ("--answer A=1 --answer B=2").
    void AddRepeatedOption(const std::string& name, std::vector<std::string>* pValues);
    // A long option without a value; *pSet becomes true when it is given.
    void AddFlag(const std::string& name, bool* pSet);
    // Arguments beginning with "-" (other than "-" itself) before "--" are
    // refused as unknown options instead of being taken as operands.
    void RefuseDashOperands() { m_bRefuseDashOperands = true; }

    // Reads argv[1..argc-1]. Answers -1 when the program goes on; otherwise
    // the exit status (0 after --help or --version, 2 after a refusal, with
    // the texts already printed).
    int Parse(int argc, const char* const* argv);

    const std::vector<std::string>& Operands() const { return m_operands; }

    // Prints "program: why" and the usage line on standard error; answers 2.
    int Refuse(const std::string& why) const;
    // The decimal integer `text` in [nMin, nMax]; false (after Refuse, which
    // names `what`) when it is not one.
    bool Number(const std::string& text, long nMin, long nMax, const char* what, long& nValue) const;

    std::string UsageLine() const { return "usage: " + m_usage; }

private:
    struct Option {
        std::string name;
        std::string* pValue = nullptr;
        bool* pSet = nullptr;
        bool* pGiven = nullptr;
        std::vector<std::string>* pValues = nullptr;
    };
    const Option* Find(const std::string& name) const;

    std::string m_program;
    std::string m_usage;
    std::string m_details;
    std::vector<Option> m_options;
    std::vector<std::string> m_operands;
    bool m_bRefuseDashOperands = false;
};
