// The automation objects reachable from other programs of the user over
// the desktop's session bus (GDBus): the in-process class factories under
// one object path, every dispatch object a client receives under one of
// its own, and the calls GetIDsOfNames and Invoke with the automation
// values marshalled as D-Bus values; InvokeByRef passes the arguments at
// the positions it names by reference and returns every argument's value
// after the call with the result. An automation error comes back as the
// D-Bus error "org.zelvorant.Automation.Error" whose message is the
// error's number, a colon and its text; a call the bus layer cannot run
// (an unknown object or member, an argument of a type automation does not
// take) as "org.zelvorant.Automation.Failed" in the same form.
//
// Only the bus's own user is served: every call's sender is asked of the
// bus for its user id first, and a call of another user is refused before
// anything runs. The objects are served by the thread-default main context
// of the thread that started the binding (the program's event loop).
//
// Calls are served one at a time, in the order they arrive: a call that
// comes while another one runs (the program pumps its messages while a
// report formats or publishes) or while the program is busy with a long
// operation of its user waits in a queue and runs when the program is
// free. Only while a modal dialog is up does a call run at once, for the
// members to refuse (and the few that answer then, to answer).
//
// Each client holds references of its own: the objects it was given are
// exported under paths that only it may call, pass back or release, and
// when it leaves the bus every reference it still held goes, so a report
// only it held is closed.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "OleDispatch.h"

typedef struct _GDBusConnection GDBusConnection;
typedef struct _GDBusMethodInvocation GDBusMethodInvocation;
typedef struct _GVariant GVariant;
typedef struct _GMainContext GMainContext;
typedef struct _GSource GSource;

constexpr const char* kSessionBusWellKnownName = "org.zelvorant.Zelvorant";
constexpr const char* kSessionBusFactoryPath = "/org/zelvorant/ClassFactory";
constexpr const char* kSessionBusErrorName = "org.zelvorant.Automation.Error";
constexpr const char* kSessionBusFailedErrorName = "org.zelvorant.Automation.Failed";

// What the bus asks of the program before it serves a call.
struct SessionBusCallGate {
    // A long operation runs: the call waits.
    std::function<bool()> isBusy;
    // A modal dialog is up: the call runs at once (its member refuses it).
    std::function<bool()> isModalDialogUp;
};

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
    // Answers the calls still waiting with the closing error, unexports
    // every object, drops the references clients held through the bus, and
    // leaves the bus.
    void Stop();
    bool IsStarted() const { return m_pConnection != nullptr; }
    // One more name on the bus (the program's well-known name, which the
    // bus's service file starts a program for when none runs); FALSE when
    // another program holds it.
    bool AddName(const std::string& busName);
    // The program's answers to "busy?" and "modal dialog up?"; without
    // them every call runs when the one before it has ended.
    void SetCallGate(SessionBusCallGate gate) { m_gate = std::move(gate); }

    // The objects exported for clients, and for the one client of that
    // unique bus name.
    size_t GetExportedCount() const { return m_objects.size(); }
    size_t GetExportedCount(const std::string& client) const;
    size_t GetQueuedCount() const { return m_queue.size(); }

    // The nodes under the objects' path that the client was given.
    std::vector<std::string> NodesOf(const std::string& client) const;

    // The method calls (GDBus's handler).
    void HandleCall(GDBusMethodInvocation* pInvocation);
    // A name changed its owner on the bus (the signal's handler).
    void OnNameOwnerChanged(const char* lpszName, const char* lpszNewOwner);
    // The queue's timer: serves what may run now; FALSE when nothing waits.
    bool OnQueueTimer();

private:
    bool IsOwnUser(const std::string& sender);
    bool IsBusy() const { return m_gate.isBusy && m_gate.isBusy(); }
    bool IsModalDialogUp() const { return m_gate.isModalDialogUp && m_gate.isModalDialogUp(); }
    // Runs one call now.
    void Serve(GDBusMethodInvocation* pInvocation);
    // Runs the waiting calls while the program is free, in their order;
    // what still waits is looked at again by the queue's timer.
    void ServeQueue();
    void EnsureQueueTimer();
    // Every reference the client holds goes.
    void ReleaseClient(const std::string& client);

    // The path a dispatch object is exported under for the client
    // (exported on first use, holding one reference); "/" for null.
    std::string ExportObject(IDispatch* pDispatch, const std::string& client);
    // The object of a path the client was given; null otherwise.
    IDispatch* FindObject(const std::string& path, const std::string& client) const;
    GVariant* ToBusValue(const VARIANT& value, const std::string& client);
    // The automation value of a bus value; FALSE with the reason (its
    // placeholders filled for the argument at nPosition).
    bool FromBusValue(GVariant* pValue, const std::string& client, int nPosition, VARIANT& out, std::string& why);
    // Invoke, or InvokeByRef: the arguments at the positions it names go by
    // reference, and every argument's value after the call comes back.
    void Invoke(const std::string& path, const std::string& client, GVariant* pParameters,
                GDBusMethodInvocation* pInvocation, bool bByRef);
    void Unexport(const std::string& path);

    struct Exported {
        IDispatch* pDispatch = nullptr;
        std::string client;
    };
    GDBusConnection* m_pConnection = nullptr;
    GMainContext* m_pContext = nullptr;
    unsigned m_nFactoryRegistration = 0;
    unsigned m_nObjectsRegistration = 0;
    unsigned m_nOwnerSubscription = 0;
    bool RequestName(const std::string& busName, std::string& why);

    SessionBusCallGate m_gate;
    // How many calls run at this moment (a nested pump may bring more).
    int m_nServing = 0;
    // A call waiting, or a client that left after its calls (empty
    // invocation) to be released in turn.
    struct Waiting {
        GDBusMethodInvocation* pInvocation = nullptr;
        std::string leftClient;
    };
    std::deque<Waiting> m_queue;
    GSource* m_pQueueTimer = nullptr;

    std::vector<std::string> m_names;
    std::map<std::string, Exported> m_objects;
    std::map<std::pair<std::string, IDispatch*>, std::string> m_paths;
    // The senders known to be of the bus's own user.
    std::set<std::string> m_ownUserClients;
    unsigned m_nNextObject = 1;
};
