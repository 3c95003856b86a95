// The automation objects reachable from other programs of the user over
// the desktop's session bus (GDBus): the in-process class factories under
// one object path, every dispatch object a client receives under one of
// its own, and the calls GetIDsOfNames and Invoke with the automation
// values marshalled as D-Bus values; InvokeByRef passes the arguments at
// the positions it names by reference and returns every argument's value
// after the call with the result. An automation error comes back as the
// D-Bus error "org.zelvorant.Automation.Error" whose message is the
// error's number, a colon and its text.
//
// Only the bus's own user is served: every call's sender is asked of the
// bus for its user id first, and a call of another user is refused before
// anything runs. The objects are served by the thread-default main context
// of the thread that started the binding (the program's event loop).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "OleDispatch.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GVariant GVariant;

constexpr const char* kSessionBusWellKnownName = "org.zelvorant.Zelvorant";
constexpr const char* kSessionBusFactoryPath = "/org/zelvorant/ClassFactory";
constexpr const char* kSessionBusErrorName = "org.zelvorant.Automation.Error";

class SessionBusAutomation {
public:
    SessionBusAutomation() = default;
    ~SessionBusAutomation() { Stop(); }
    SessionBusAutomation(const SessionBusAutomation&) = delete;
    SessionBusAutomation& operator=(const SessionBusAutomation&) = delete;

    // Connects to the bus at the address (empty: the session bus of the
    // environment), owns the name and exports the class factory. FALSE with
    // the reason when no bus is reached or the name is taken.
    bool Start(const std::string& address, const std::string& busName, std::string& why);
    // Unexports every object, drops the references clients held through
    // the bus, and leaves the bus.
    void Stop();
    bool IsStarted() const { return m_pConnection != nullptr; }
    // One more name on the bus (the program's well-known name, which the
    // bus's service file starts a program for when none runs); FALSE when
    // another program holds it.
    bool AddName(const std::string& busName);

    // The method calls (GDBus's handler).
    void HandleCall(const char* lpszSender, const char* lpszPath, const char* lpszInterface, const char* lpszMethod,
                    GVariant* pParameters, GDBusMethodInvocation* pInvocation);

private:
    bool IsOwnUser(const char* lpszSender);
    // The path a dispatch object is exported under (exported on first use,
    // holding one reference); "/" for null.
    std::string ExportObject(IDispatch* pDispatch);
    IDispatch* FindObject(const std::string& path) const;
    GVariant* ToBusValue(const VARIANT& value);
    bool FromBusValue(GVariant* pValue, VARIANT& out);
    // Invoke, or InvokeByRef: the arguments at the positions it names go by
    // reference, and every argument's value after the call comes back.
    void Invoke(const std::string& path, GVariant* pParameters, GDBusMethodInvocation* pInvocation, bool bByRef);

    struct Exported {
        IDispatch* pDispatch = nullptr;
        unsigned nRegistration = 0;
    };
    GDBusConnection* m_pConnection = nullptr;
    unsigned m_nFactoryRegistration = 0;
    bool RequestName(const std::string& busName, std::string& why);

    std::vector<std::string> m_names;
    std::map<std::string, Exported> m_objects;
    std::map<IDispatch*, std::string> m_paths;
    unsigned m_nNextObject = 1;
};
