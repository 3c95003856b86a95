// A client of the program's objects on a session bus, in a process of its
// own that keeps one connection for a run of calls (an object a client
// receives is its own while it stays on the bus):
//
//   zel_bus_call_client ADDRESS DESTINATION < calls
//
// Each line of the input is one call: the object path, the method with its
// interface, and the arguments as a GVariant tuple text, separated by tabs.
// "$N" in a path stands for the first object path that call N (from 0)
// answered. Each call writes one line: "ok " and the answer, or "error "
// and the error's message. Status 0 when every line was a call (a line that
// names no object, method or arguments GLib can send is none).
#include <gio/gio.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string ObjectPathIn(const std::string& answer) {
    const std::string mark = "objectpath '";
    const size_t start = answer.find(mark);
    if (start == std::string::npos) return "";
    const size_t end = answer.find('\'', start + mark.size());
    return end == std::string::npos ? "" : answer.substr(start + mark.size(), end - start - mark.size());
}

std::string Substituted(std::string text, const std::vector<std::string>& paths) {
    for (size_t n = paths.size(); n-- > 0;) {
        const std::string token = "$" + std::to_string(n);
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + paths[n].size()))
            text.replace(at, token.size(), paths[n]);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ADDRESS DESTINATION < calls\n", argv[0]);
        return 2;
    }
    GError* pError = nullptr;
    GDBusConnection* pConnection = g_dbus_connection_new_for_address_sync(
        argv[1],
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &pError);
    if (pConnection == nullptr) {
        std::fprintf(stderr, "no bus: %s\n", pError != nullptr ? pError->message : "");
        return 2;
    }
    int nStatus = 0;
    std::vector<std::string> paths;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        const size_t dot = tab2 == std::string::npos ? std::string::npos : line.rfind('.', tab2);
        if (dot == std::string::npos || dot < tab1) {
            std::cout << "error bad line" << std::endl;
            paths.emplace_back();
            nStatus = 1;
            continue;
        }
        const std::string path = Substituted(line.substr(0, tab1), paths);
        const std::string interfaceName = line.substr(tab1 + 1, dot - tab1 - 1);
        const std::string method = line.substr(dot + 1, tab2 - dot - 1);
        GVariant* pArguments = g_variant_parse(nullptr, line.substr(tab2 + 1).c_str(), nullptr, nullptr, &pError);
        if (pArguments == nullptr) {
            std::cout << "error " << pError->message << std::endl;
            g_clear_error(&pError);
            paths.emplace_back();
            nStatus = 1;
            continue;
        }
        // A call GLib would refuse before sending it (a "$N" of a call
        // that answered no object, a name or arguments of no call) fails
        // here with its reason: GLib sets no error for it.
        const char* lpszRefused = !g_variant_is_object_path(path.c_str())         ? "not an object path: "
                                  : !g_dbus_is_interface_name(interfaceName.c_str()) ? "not an interface name: "
                                  : !g_dbus_is_member_name(method.c_str())           ? "not a method name: "
                                  : !g_variant_is_of_type(pArguments, G_VARIANT_TYPE_TUPLE) ? "arguments not a tuple: "
                                                                                             : nullptr;
        if (lpszRefused != nullptr) {
            std::cout << "error " << lpszRefused << line << std::endl;
            g_variant_unref(pArguments);
            paths.emplace_back();
            nStatus = 1;
            continue;
        }
        GVariant* pAnswer = g_dbus_connection_call_sync(pConnection, argv[2], path.c_str(), interfaceName.c_str(),
                                                        method.c_str(), pArguments, nullptr, G_DBUS_CALL_FLAGS_NONE,
                                                        120000, nullptr, &pError);
        g_variant_unref(pArguments);
        if (pAnswer == nullptr) {
            std::cout << "error " << (pError != nullptr ? pError->message : "the call failed without a reason")
                      << std::endl;
            g_clear_error(&pError);
            paths.emplace_back();
            continue;
        }
        gchar* pText = g_variant_print(pAnswer, TRUE);
        const std::string answer = pText;
        g_free(pText);
        g_variant_unref(pAnswer);
        std::cout << "ok " << answer << std::endl;
        paths.push_back(ObjectPathIn(answer));
    }
    g_object_unref(pConnection);
    return nStatus;
}
