// zelsecurity: builds the security file of an installation.
//
//   zelsecurity add-namespace NAMESPACE
//   zelsecurity set-default NAMESPACE
//   zelsecurity add-user NAMESPACE USER            (password from standard input)
//   zelsecurity set-password NAMESPACE USER        (password from standard input)
//   zelsecurity add-class NAMESPACE CLASS [DESCRIPTION]
//   zelsecurity grant NAMESPACE USER CLASS
//   zelsecurity add-database NAMESPACE DATABASE DEFINITION
//   zelsecurity add-signon NAMESPACE CLASS DATABASE DBUSER   (password from standard input)
//
// Passwords are read from the first line of standard input and never taken
// from the command line, where other users could see them. On a terminal the
// input is not echoed. The file is $ZEL_SECURITY_FILE or security.txt in the
// configuration folder; the site key is $ZEL_SITE_KEY_FILE or site.key there.
#include "ZelCommandLine.h"
#include "ZelPasswordHash.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityCodes.h"
#include "ZelSecurityStore.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const kCommands =
    "Commands:\n"
    "  add-namespace NS | set-default NS | add-user NS USER | set-password NS USER\n"
    "  add-class NS CLASS [DESCRIPTION] | grant NS USER CLASS\n"
    "  add-database NS DATABASE DEFINITION | add-signon NS CLASS DATABASE DBUSER\n"
    "Passwords are read from standard input, never from the command line.";

// Standard input ended before a password line.
int NoPassword(const std::string& command) {
    std::cerr << "zelsecurity: " << command << ": no password was given on standard input\n";
    return 1;
}

// Reads one line from standard input without echo on a terminal.
bool ReadSecret(const char* prompt, std::string& secret) {
    bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved {};
    if (terminal) {
        std::cerr << prompt << std::flush;
        if (tcgetattr(STDIN_FILENO, &saved) == 0) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        } else {
            terminal = false;
        }
    }
    secret.clear();
    bool ok = false;
    for (int c; (c = std::getchar()) != EOF;) {
        ok = true;
        if (c == '\n') break;
        secret += static_cast<char>(c);
    }
    if (!secret.empty() && secret.back() == '\r') secret.pop_back();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << "\n";
    }
    return ok;
}

const char* Describe(int code) {
    switch (code) {
    case ZEL_AS_OK: return "done";
    case ZEL_AS_BAD_ARGUMENT: return "a name or password is empty, too long or holds control characters";
    case ZEL_AS_STORE_MISSING: return "the security file cannot be read";
    case ZEL_AS_STORE_DAMAGED: return "the security file is damaged; it was not changed";
    case ZEL_AS_STORE_UNSAFE: return "the security file may be changed by other users; it was not changed";
    case ZEL_AS_STORE_WRITE_FAILED: return "the security file could not be written";
    case ZEL_AS_UNKNOWN_NAMESPACE: return "no such namespace";
    case ZEL_AS_NOT_FOUND: return "no such user, class or database";
    case ZEL_AS_ALREADY_EXISTS: return "the name is already taken";
    case ZEL_AS_SECRET_UNAVAILABLE: return "the site key file cannot be used (missing rights or readable by others)";
    case ZEL_AS_CRYPTO_FAILED: return "the crypto library failed";
    default: return "failed";
    }
}

int Run(const ZelCommandLine& line) {
    const std::vector<std::string>& a = line.Operands();
    if (a.empty()) return line.Refuse("no command given");
    const std::string& command = a[0];
    auto argc = a.size();
    std::string secret;
    int code = ZEL_AS_ERROR;
    if (command == "add-namespace" && argc == 2) {
        code = ZelSecAddNamespace(a[1]);
    } else if (command == "set-default" && argc == 2) {
        code = ZelSecSetDefaultNamespace(a[1]);
    } else if ((command == "add-user" || command == "set-password") && argc == 3) {
        if (!ReadSecret("Password: ", secret)) return NoPassword(command);
        code = command == "add-user" ? ZelSecAddUser(a[1], a[2], secret) : ZelSecSetPassword(a[1], a[2], secret);
    } else if (command == "add-class" && (argc == 3 || argc == 4)) {
        int id = -1;
        code = ZelSecAddUserClass(a[1], a[2], argc == 4 ? a[3] : std::string(), &id);
        if (code == ZEL_AS_OK) std::cout << id << "\n";
    } else if (command == "grant" && argc == 4) {
        code = ZelSecGrantUserClass(a[1], a[2], a[3]);
    } else if (command == "add-database" && argc == 4) {
        int id = -1;
        code = ZelSecAddDatabase(a[1], a[2], a[3], &id);
        if (code == ZEL_AS_OK) std::cout << id << "\n";
    } else if (command == "add-signon" && argc == 5) {
        if (!ReadSecret("Database password: ", secret)) return NoPassword(command);
        code = ZelSecAddSignon(a[1], a[2], a[3], a[4], secret);
    } else {
        return line.Refuse("unknown command or wrong number of arguments: " + command);
    }
    ZelWipeText(secret);
    if (code != ZEL_AS_OK) {
        std::cerr << "zelsecurity: " << command << ": " << Describe(code) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ZelCommandLine line("zelsecurity", "zelsecurity COMMAND ARGUMENT...", kCommands);
    line.RefuseDashOperands();
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    return Run(line);
}
