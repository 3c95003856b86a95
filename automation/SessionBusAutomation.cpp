/*
 * Exposes the program's automation objects on the D-Bus session bus: a factory object creates one
 * by its ProgID, and an object handed out gets a path that answers only the client it was given
 * to. A bus call reaches HandleCall, which checks the caller's user and queues it; ServeQueue
 * takes the queue in order while the program is idle, and Serve runs and answers the call.
 * m_objects and m_paths describe the same exports from two sides and must change together, with
 * one object reference held per path. A client that leaves the bus is queued too, behind the calls
 * that wait. Stop undoes Start, also a Start that failed halfway.
 */
#include "SessionBusAutomation.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "CString.h"
#include "Mbcs.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// The order of the interfaces counts: the code takes the factory as interfaces[0] and the dispatch
// interface as interfaces[1]. GDBus checks the arguments of a call against these signatures before
// the handler runs, so Serve and Invoke unpack them with fixed formats; a changed signature needs
// the matching g_variant_get and reply format changed with it.
constexpr const char* kIntrospection =
    "<node>"
    " <interface name='org.zelvorant.ClassFactory'>"
    "  <method name='CreateInstance'>"
    "   <arg type='s' name='progid' direction='in'/><arg type='o' name='object' direction='out'/>"
    "  </method>"
    " </interface>"
    " <interface name='org.zelvorant.Dispatch'>"
    "  <method name='GetIDsOfNames'>"
    "   <arg type='s' name='name' direction='in'/><arg type='i' name='dispid' direction='out'/>"
    "  </method>"
    "  <method name='Invoke'>"
    "   <arg type='i' name='dispid' direction='in'/><arg type='q' name='flags' direction='in'/>"
    "   <arg type='av' name='args' direction='in'/><arg type='v' name='result' direction='out'/>"
    "  </method>"
    "  <method name='InvokeByRef'>"
    "   <arg type='i' name='dispid' direction='in'/><arg type='q' name='flags' direction='in'/>"
    "   <arg type='av' name='args' direction='in'/><arg type='ai' name='refs' direction='in'/>"
    "   <arg type='v' name='result' direction='out'/><arg type='av' name='args' direction='out'/>"
    "  </method>"
    "  <method name='Release'/>"
    " </interface>"
    "</node>";

constexpr const char* kObjectsPath = "/org/zelvorant/objects";
// Must stay kObjectsPath plus a slash: ExportObject builds paths from it and NodesOf cuts it off
// again, so "/org/zelvorant/objects/7" is the node "7" of the subtree.
constexpr const char* kObjectPathPrefix = "/org/zelvorant/objects/";
constexpr const char* kRefusedErrorName = "org.zelvorant.Automation.AccessDenied";
// How often waiting calls are looked at while the program is busy.
constexpr guint kQueueIntervalMs = 20;

// Parsed at the first call and kept as long as the process lives, since the factory registration
// and IntrospectObject both use the interfaces inside it.
GDBusNodeInfo* IntrospectionData() {
    static GDBusNodeInfo* pInfo = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return pInfo;
}

// Calls to the factory and to every handed out object arrive here alike; Serve tells them apart by
// method name and path. The invocation is the handler's until it is answered, so each path from
// here on must end in exactly one reply.
void OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                  GDBusMethodInvocation* pInvocation, gpointer pData) {
    static_cast<SessionBusAutomation*>(pData)->HandleCall(pInvocation);
}

void OnSignal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* pParameters,
              gpointer pData) {
    const gchar* lpszName = nullptr;
    const gchar* lpszOld = nullptr;
    const gchar* lpszNew = nullptr;
    // Checked first because g_variant_get with a format that does not fit the value is a
    // programming error in GLib. The names taken with &s point into pParameters and last only as
    // long as the signal's callback.
    if (!g_variant_is_of_type(pParameters, G_VARIANT_TYPE("(sss)"))) return;
    g_variant_get(pParameters, "(&s&s&s)", &lpszName, &lpszOld, &lpszNew);
    static_cast<SessionBusAutomation*>(pData)->OnNameOwnerChanged(lpszName, lpszNew);
}

gboolean OnQueueTimer(gpointer pData) {
    return static_cast<SessionBusAutomation*>(pData)->OnQueueTimer() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

const GDBusInterfaceVTable kVTable = {&OnMethodCall, nullptr, nullptr, {nullptr}};

// The objects handed out are the nodes of one subtree: every path under it
// reaches the binding, which answers a path it did not give the caller
// with its own error.
gchar** EnumerateObjects(GDBusConnection*, const gchar* lpszSender, const gchar*, gpointer pData) {
    // A client that browses the tree sees its own objects only. GDBus frees the array and its
    // strings, hence the copies, and the one extra zeroed slot ends the list.
    const std::vector<std::string> nodes = static_cast<SessionBusAutomation*>(pData)->NodesOf(lpszSender != nullptr ? lpszSender : "");
    gchar** ppNodes = g_new0(gchar*, nodes.size() + 1);
    for (size_t n = 0; n < nodes.size(); ++n) ppNodes[n] = g_strdup(nodes[n].c_str());
    return ppNodes;
}

GDBusInterfaceInfo** IntrospectObject(GDBusConnection*, const gchar*, const gchar*, const gchar* lpszNode, gpointer) {
    // A null node is the root of the subtree itself, which carries no interface. For a node, the
    // two slots are the interface and the closing null; GDBus drops a reference on the interface
    // when done, so one is added for it.
    if (lpszNode == nullptr) return nullptr;
    GDBusInterfaceInfo** ppInterfaces = g_new0(GDBusInterfaceInfo*, 2);
    ppInterfaces[0] = g_dbus_interface_info_ref(IntrospectionData()->interfaces[1]);
    return ppInterfaces;
}

// Accepts every node without a look at the path, and passes the binding on as the data
// OnMethodCall receives. Whether the path exists for the caller is settled later, by FindObject.
const GDBusInterfaceVTable* DispatchObject(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                           gpointer* ppOutData, gpointer pData) {
    *ppOutData = pData;
    return &kVTable;
}

const GDBusSubtreeVTable kSubtreeVTable = {&EnumerateObjects, &IntrospectObject, &DispatchObject, {nullptr}};

// The bus carries only valid UTF-8: a text of the program's that is not
// (a file name, a database's text, a script's) goes with its broken bytes
// replaced.
GVariant* BusString(const CString& text) {
    return g_variant_new_string(ZelValidUtf8(text.GetString()).c_str());
}

// An error raised by the automation object itself: code 2103 with the text "No such report" goes
// out as "2103: No such report". Failures of the bus layer have the same form but another error
// name (see ReturnFailure), so a client can tell the two apart.
void ReturnAutomationError(GDBusMethodInvocation* pInvocation, const EXCEPINFO& info) {
    g_dbus_method_invocation_return_dbus_error(
        pInvocation, kSessionBusErrorName,
        (std::to_string(info.wCode) + ": " + ZelValidUtf8(info.bstrDescription.GetString())).c_str());
}

// The number and text of a failure of the bus layer, its placeholders
// filled with the inserts.
std::string FailureText(UINT nId, std::initializer_list<std::string> inserts) {
    // AfxFormatStrings wants an array of C strings. The pointers lead into the inserts, which
    // outlive this call, so nothing is copied.
    std::vector<const char*> pointers;
    for (const std::string& insert : inserts) pointers.push_back(insert.c_str());
    CString text;
    AfxFormatStrings(text, ZelGetString(nId), pointers.data(), static_cast<int>(pointers.size()));
    return std::to_string(nId) + ": " + text.GetString();
}

void ReturnFailure(GDBusMethodInvocation* pInvocation, const std::string& text) {
    g_dbus_method_invocation_return_dbus_error(pInvocation, kSessionBusFailedErrorName, ZelValidUtf8(text.c_str()).c_str());
}

std::string HexCode(HRESULT hr) {
    char buffer[16];
    // Ten characters and the closing zero fit the buffer; E_FAIL gives "0x80004005". The cast
    // makes the negative HRESULT print as its unsigned bits.
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(hr));
    return buffer;
}

// The text of a dispatch failure that is not an automation error.
std::string DispatchFailureText(HRESULT hr, DISPID nDispId) {
    // The inserts must match the placeholders of each text: most take the member's id, the
    // disconnected one takes none, and the general one takes the id and the code in hex.
    const std::string id = std::to_string(nDispId);
    switch (hr) {
        case DISP_E_MEMBERNOTFOUND: return FailureText(IDS_BUS_UNKNOWN_MEMBER, {id});
        case CTL_E_SETNOTSUPPORTED: return FailureText(IDS_BUS_READ_ONLY, {id});
        case CTL_E_GETNOTSUPPORTED: return FailureText(IDS_BUS_WRITE_ONLY, {id});
        case DISP_E_BADPARAMCOUNT: return FailureText(IDS_BUS_ARGUMENT_COUNT, {id});
        case RPC_E_DISCONNECTED: return FailureText(IDS_BUS_DISCONNECTED, {});
        default: return FailureText(IDS_BUS_CALL_FAILED, {id, HexCode(hr)});
    }
}

}  // namespace

// Does nothing but answer true when already connected, whatever the arguments. On failure `why`
// holds the reason and the object is back in its unconnected state, so Start can be called again.
bool SessionBusAutomation::Start(const std::string& address, const std::string& busName, std::string& why) {
    if (m_pConnection != nullptr) return true;
    GError* pError = nullptr;
    // An empty address means the user's session bus. With an address of its own the connection
    // must be told that a message bus is at the other end: only then does GDBus introduce itself
    // there and get the unique name that the calls below depend on.
    m_pConnection = address.empty()
                        ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &pError)
                        : g_dbus_connection_new_for_address_sync(
                              address.c_str(),
                              static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                              nullptr, nullptr, &pError);
    if (m_pConnection == nullptr) {
        why = pError != nullptr ? pError->message : "no session bus";
        if (pError != nullptr) g_error_free(pError);
        return false;
    }
    // GDBus delivers the calls and signals of what is registered here in this thread's default
    // context. The queue timer is attached to the same context, so calls are served in one thread
    // whether they come straight from the bus or from the timer. Stop gives the reference back.
    m_pContext = g_main_context_ref_thread_default();
    // Clients that leave are watched before any can call: the bus takes
    // the match before it answers the name request below.
    m_nOwnerSubscription = g_dbus_connection_signal_subscribe(
        m_pConnection, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &OnSignal, this, nullptr);
    if (!RequestName(busName, why)) {
        Stop();
        return false;
    }
    m_nFactoryRegistration = g_dbus_connection_register_object(
        m_pConnection, kSessionBusFactoryPath, IntrospectionData()->interfaces[0], &kVTable, this, nullptr, &pError);
    // The subtree is tried only after the factory went through, so pError is set at most once. An
    // id of 0 means not registered, which is also how Stop knows what there is to undo.
    if (m_nFactoryRegistration != 0)
        m_nObjectsRegistration = g_dbus_connection_register_subtree(
            m_pConnection, kObjectsPath, &kSubtreeVTable, G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, this,
            nullptr, &pError);
    if (m_nFactoryRegistration == 0 || m_nObjectsRegistration == 0) {
        why = pError != nullptr ? pError->message : "the class factory could not be exported";
        if (pError != nullptr) g_error_free(pError);
        Stop();
        return false;
    }
    return true;
}

void SessionBusAutomation::Stop() {
    if (m_pConnection == nullptr) return;
    // Nobody serves the calls that still wait: their clients hear so.
    while (!m_queue.empty()) {
        // Copied before pop_front, which destroys the entry. An entry without an invocation stands
        // for a client that left; it needs no answer, and its objects go below with all the
        // others.
        const Waiting waiting = m_queue.front();
        m_queue.pop_front();
        if (waiting.pInvocation != nullptr) ReturnFailure(waiting.pInvocation, FailureText(IDS_BUS_CLOSING, {}));
    }
    if (m_pQueueTimer != nullptr) {
        // Destroying takes the source out of its context so that it fires no more; the unref then
        // gives up the reference kept since EnsureQueueTimer.
        g_source_destroy(m_pQueueTimer);
        g_source_unref(m_pQueueTimer);
        m_pQueueTimer = nullptr;
    }
    if (m_nOwnerSubscription != 0) g_dbus_connection_signal_unsubscribe(m_pConnection, m_nOwnerSubscription);
    m_nOwnerSubscription = 0;
    // Unexported first, released after: a report closing as its last
    // reference goes may reach the bus no more.
    if (m_nObjectsRegistration != 0) g_dbus_connection_unregister_subtree(m_pConnection, m_nObjectsRegistration);
    m_nObjectsRegistration = 0;
    // The pointers are collected and the maps emptied before the first Release, because a release
    // can run code that comes back here. Such code then finds no exports, and the loop walks a
    // list that nobody else changes.
    std::vector<IDispatch*> held;
    for (auto& [path, exported] : m_objects) held.push_back(exported.pDispatch);
    m_objects.clear();
    m_paths.clear();
    m_ownUserClients.clear();
    for (IDispatch* pDispatch : held) pDispatch->Release();
    if (m_nFactoryRegistration != 0) g_dbus_connection_unregister_object(m_pConnection, m_nFactoryRegistration);
    m_nFactoryRegistration = 0;
    for (const std::string& name : m_names) {
        GVariant* pReply = g_dbus_connection_call_sync(m_pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                       "org.freedesktop.DBus", "ReleaseName",
                                                       g_variant_new("(s)", name.c_str()), nullptr,
                                                       G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
        if (pReply != nullptr) g_variant_unref(pReply);
    }
    m_names.clear();
    // The error replies to the waiting calls above are only queued for sending; this blocks until
    // they are written out, before the connection is let go.
    g_dbus_connection_flush_sync(m_pConnection, nullptr, nullptr);
    g_object_unref(m_pConnection);
    m_pConnection = nullptr;
    if (m_pContext != nullptr) g_main_context_unref(m_pContext);
    m_pContext = nullptr;
}

// A name of this program's own; refused when another program holds it.
bool SessionBusAutomation::RequestName(const std::string& busName, std::string& why) {
    GError* pError = nullptr;
    GVariant* pReply = g_dbus_connection_call_sync(
        m_pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", busName.c_str(), 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &pError);
    guint32 nResult = 0;
    if (pReply != nullptr) {
        g_variant_get(pReply, "(u)", &nResult);
        g_variant_unref(pReply);
    }
    // nResult stays 0 when the call itself fails, so one test covers both cases. If another
    // program holds the name, the bus answers 3 without an error and `why` says the name is taken.
    // A name this connection already owns is answered with 4 and returns false too, so m_names
    // holds each name once.
    if (nResult != 1 /* DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER */) {
        why = pError != nullptr ? pError->message : "the name " + busName + " is taken";
        if (pError != nullptr) g_error_free(pError);
        return false;
    }
    m_names.push_back(busName);
    return true;
}

// Adds a further name to the running connection, which leads to the same factory and objects; Stop
// releases it with the first. False before Start, and the reason for a refusal is dropped.
bool SessionBusAutomation::AddName(const std::string& busName) {
    std::string why;
    return m_pConnection != nullptr && RequestName(busName, why);
}

std::vector<std::string> SessionBusAutomation::NodesOf(const std::string& client) const {
    std::vector<std::string> nodes;
    for (const auto& [path, exported] : m_objects)
        if (exported.client == client) nodes.push_back(path.substr(std::string(kObjectPathPrefix).size()));
    return nodes;
}

size_t SessionBusAutomation::GetExportedCount(const std::string& client) const {
    size_t n = 0;
    for (const auto& [path, exported] : m_objects) n += exported.client == client ? 1 : 0;
    return n;
}

// Asks the bus itself, not the client, for the user id behind a connection, and waits for the
// answer. A failed query counts as another user. Only a yes is remembered, until the client leaves
// or Stop runs; a refused sender is asked about again at each call.
bool SessionBusAutomation::IsOwnUser(const std::string& sender) {
    if (sender.empty()) return false;
    // A unique name never changes its user: asked once while it is there.
    if (m_ownUserClients.count(sender) != 0) return true;
    GVariant* pReply = g_dbus_connection_call_sync(m_pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "GetConnectionUnixUser",
                                                   g_variant_new("(s)", sender.c_str()), G_VARIANT_TYPE("(u)"),
                                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (pReply == nullptr) return false;
    guint32 nUser = 0;
    g_variant_get(pReply, "(u)", &nUser);
    g_variant_unref(pReply);
    if (nUser != static_cast<guint32>(getuid())) return false;
    m_ownUserClients.insert(sender);
    return true;
}

// Answers the path of the object for this client and makes one at the first request. Handing the
// same object out again gives the same path and no further reference, so a single Release by the
// client ends it. Null becomes "/", which FromBusValue reads back as a null object. The reference
// taken also keeps the pointer valid as a key of m_paths: its address can't pass to another object
// while the entry stands.
std::string SessionBusAutomation::ExportObject(IDispatch* pDispatch, const std::string& client) {
    if (pDispatch == nullptr) return "/";
    if (const auto it = m_paths.find({client, pDispatch}); it != m_paths.end()) return it->second;
    const std::string path = kObjectPathPrefix + std::to_string(m_nNextObject++);
    pDispatch->AddRef();
    m_objects[path] = {pDispatch, client};
    m_paths[{client, pDispatch}] = path;
    return path;
}

// Another client's path is answered like one that does not exist. The pointer comes without a
// reference of its own, so a caller that runs the object must add one, as Invoke does.
IDispatch* SessionBusAutomation::FindObject(const std::string& path, const std::string& client) const {
    const auto it = m_objects.find(path);
    return it != m_objects.end() && it->second.client == client ? it->second.pDispatch : nullptr;
}

void SessionBusAutomation::Unexport(const std::string& path) {
    const auto it = m_objects.find(path);
    if (it == m_objects.end()) return;
    IDispatch* pDispatch = it->second.pDispatch;
    // Erased first, since the key is read from the m_objects entry that goes next.
    m_paths.erase({it->second.client, pDispatch});
    m_objects.erase(it);
    // Last: the release may close a report, whose objects may leave too.
    pDispatch->Release();
}

void SessionBusAutomation::ReleaseClient(const std::string& client) {
    // Collected first, because Unexport erases from the map being walked and its release may take
    // out further entries. A path that is gone by its turn is skipped there.
    std::vector<std::string> paths;
    for (const auto& [path, exported] : m_objects)
        if (exported.client == client) paths.push_back(path);
    for (const std::string& path : paths) Unexport(path);
    m_ownUserClients.erase(client);
}

void SessionBusAutomation::OnNameOwnerChanged(const char* lpszName, const char* lpszNewOwner) {
    // Only a unique name that lost its owner means a client has left: ":1.42" with an empty new
    // owner goes on, while a well-known name or a new connection is passed over.
    if (lpszName == nullptr || lpszName[0] != ':' || (lpszNewOwner != nullptr && lpszNewOwner[0] != '\0')) return;
    const std::string client = lpszName;
    // The signal comes for every connection on the bus, and those that never called are dropped
    // here. A client whose calls still wait has passed IsOwnUser, so it is found even without an
    // object.
    bool bHolds = m_ownUserClients.count(client) != 0;
    for (const auto& [path, exported] : m_objects) bHolds = bHolds || exported.client == client;
    if (!bHolds) return;
    // Its calls that still wait run first; its references go after them.
    if (m_nServing > 0 || !m_queue.empty()) {
        // An entry without an invocation is the mark ServeQueue answers with ReleaseClient. At the
        // end of the queue it comes after the client's own calls, which still need its objects.
        m_queue.push_back({nullptr, client});
        EnsureQueueTimer();
        return;
    }
    ReleaseClient(client);
}

// Numbers as the D-Bus integer or double of their width, texts as
// strings, truth values as booleans, objects as object paths of the
// client's own; nothing (an empty, null or missing value) as an empty
// array of values (the bus carries no empty tuple).
GVariant* SessionBusAutomation::ToBusValue(const VARIANT& value, const std::string& client) {
    // Converting an object has a side effect: it exports the object to the client, which then
    // holds the path until it releases it or leaves. A date crosses as its plain double. The value
    // returned is a floating one that the tuple or builder it is put into takes over.
    switch (value.GetValueType()) {
        case VT_I2: return g_variant_new_int16(value.GetI2());
        case VT_I4: return g_variant_new_int32(value.GetI4());
        case VT_R4: return g_variant_new_double(value.GetR4());
        case VT_R8:
        case VT_DATE: return g_variant_new_double(value.GetR8());
        case VT_BOOL: return g_variant_new_boolean(value.GetBool() ? TRUE : FALSE);
        case VT_CY: return g_variant_new_int64(value.GetCurrency());
        case VT_BSTR: return BusString(value.GetBstr());
        case VT_DISPATCH: return g_variant_new_object_path(ExportObject(value.GetDispatch(), client).c_str());
        default: return g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0);
    }
}

// The reverse of ToBusValue for a call's arguments. nPosition counts from 1 and serves only the
// error text. On false, `out` is left as it was and `why` tells the reason; other types, such as
// unsigned or 64-bit integers, are refused and not converted.
bool SessionBusAutomation::FromBusValue(GVariant* pValue, const std::string& client, int nPosition, VARIANT& out,
                                        std::string& why) {
    const GVariantType* pType = g_variant_get_type(pValue);
    if (g_variant_type_equal(pType, G_VARIANT_TYPE_INT16)) out = VARIANT::I2(g_variant_get_int16(pValue));
    else if (g_variant_type_equal(pType, G_VARIANT_TYPE_INT32)) out = VARIANT::I4(g_variant_get_int32(pValue));
    else if (g_variant_type_equal(pType, G_VARIANT_TYPE_BYTE)) out = VARIANT::UI1(g_variant_get_byte(pValue));
    else if (g_variant_type_equal(pType, G_VARIANT_TYPE_DOUBLE)) out = VARIANT::R8(g_variant_get_double(pValue));
    else if (g_variant_type_equal(pType, G_VARIANT_TYPE_BOOLEAN)) out = VARIANT::Bool(g_variant_get_boolean(pValue));
    else if (g_variant_type_equal(pType, G_VARIANT_TYPE_STRING))
        out = VARIANT::Bstr(g_variant_get_string(pValue, nullptr));
    else if (g_variant_type_equal(pType, G_VARIANT_TYPE_OBJECT_PATH)) {
        const std::string path = g_variant_get_string(pValue, nullptr);
        IDispatch* pDispatch = path == "/" ? nullptr : FindObject(path, client);
        // Only objects this client was handed can be passed back.
        if (pDispatch == nullptr && path != "/") {
            why = FailureText(IDS_BUS_ARGUMENT_OBJECT, {std::to_string(nPosition), path});
            return false;
        }
        out = VARIANT::Dispatch(pDispatch);
    } else if (g_variant_type_equal(pType, G_VARIANT_TYPE_UNIT) ||
               (g_variant_type_equal(pType, G_VARIANT_TYPE("av")) && g_variant_n_children(pValue) == 0)) {
        out = VARIANT::Missing();
    } else {
        why = FailureText(IDS_BUS_ARGUMENT_TYPE, {std::to_string(nPosition), g_variant_get_type_string(pValue)});
        return false;
    }
    return true;
}

// Unpacks the whole call, then checks it, then runs the member, so a call with any fault runs
// nothing. bByRef chooses the signature with the list of references and the reply that carries the
// arguments back.
void SessionBusAutomation::Invoke(const std::string& path, const std::string& client, GVariant* pParameters,
                                  GDBusMethodInvocation* pInvocation, bool bByRef) {
    IDispatch* pDispatch = FindObject(path, client);
    gint32 nDispId = 0;
    guint16 wFlags = 0;
    GVariantIter* pArgs = nullptr;
    GVariantIter* pRefs = nullptr;
    if (bByRef) g_variant_get(pParameters, "(iqavai)", &nDispId, &wFlags, &pArgs, &pRefs);
    else g_variant_get(pParameters, "(iqav)", &nDispId, &wFlags, &pArgs);
    // The arguments' own values: a by-reference argument points into its
    // value, which the member may change and which goes back to the client.
    // The first fault found is the one the client hears of.
    std::string why;
    std::vector<VARIANT> values;
    GVariant* pArg = nullptr;
    while (g_variant_iter_next(pArgs, "v", &pArg)) {
        VARIANT value;
        std::string argumentWhy;
        // The position is taken before the push, so the third argument is reported as 3. A value
        // that failed is pushed all the same: the later positions stay right, and the references
        // below are checked against the true number of arguments.
        if (!FromBusValue(pArg, client, static_cast<int>(values.size()) + 1, value, argumentWhy) && why.empty())
            why = argumentWhy;
        g_variant_unref(pArg);
        values.push_back(value);
    }
    g_variant_iter_free(pArgs);
    std::vector<bool> byRef(values.size(), false);
    if (pRefs != nullptr) {
        gint32 nRef = 0;
        while (g_variant_iter_next(pRefs, "i", &nRef)) {
            // Each a position of the arguments given, at most once.
            const bool bInRange = nRef >= 0 && static_cast<size_t>(nRef) < values.size();
            if ((!bInRange || byRef[static_cast<size_t>(nRef)]) && why.empty())
                why = FailureText(IDS_BUS_REFERENCE_POSITION, {std::to_string(nRef)});
            if (bInRange) byRef[static_cast<size_t>(nRef)] = true;
        }
        g_variant_iter_free(pRefs);
    }
    // The flags of the dispatch interface only.
    const WORD wKnown = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
    // These two replace a fault found in the arguments: a client with a wrong path hears of the
    // path first. The flags may be combined, so a method call with a property get (3) passes,
    // while 0 or any bit outside the three known ones is refused.
    if (pDispatch == nullptr) why = FailureText(IDS_BUS_UNKNOWN_OBJECT, {path});
    else if ((wFlags & ~wKnown) != 0 || wFlags == 0) why = FailureText(IDS_BUS_CALL_KIND, {std::to_string(wFlags)});
    if (!why.empty()) {
        ReturnFailure(pInvocation, why);
        return;
    }
    std::vector<VARIANT> args;
    args.reserve(values.size());
    // A by-reference argument points to its element of `values`, so that vector must not grow or
    // shrink from here until the reply is built.
    for (size_t n = 0; n < values.size(); ++n) args.push_back(byRef[n] ? VARIANT::ByRef(values[n]) : values[n]);
    // The member may pump messages, and a Release or a Stop that runs meanwhile can drop the
    // exported reference. This one keeps the object alive until its call returns.
    pDispatch->AddRef();
    VARIANT result;
    EXCEPINFO info;
    const HRESULT hr = pDispatch->Invoke(nDispId, wFlags, args, &result, &info);
    pDispatch->Release();
    if (hr == DISP_E_EXCEPTION) {
        ReturnAutomationError(pInvocation, info);
    } else if (FAILED(hr)) {
        ReturnFailure(pInvocation, DispatchFailureText(hr, nDispId));
    } else if (!bByRef) {
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(v)", ToBusValue(result, client)));
    } else {
        // Every argument as it stands after the call, the references'
        // new values among them.
        GVariantBuilder after;
        g_variant_builder_init(&after, G_VARIANT_TYPE("av"));
        // Goes over `values`, not `args`: the member wrote through the references into these. With
        // the arguments 5 and "a", reference 0 and a member that sets it to 9, the client gets the
        // result followed by 9 and "a".
        for (const VARIANT& value : values) g_variant_builder_add(&after, "v", ToBusValue(value, client));
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(vav)", ToBusValue(result, client), &after));
    }
}

void SessionBusAutomation::HandleCall(GDBusMethodInvocation* pInvocation) {
    // Another user of the bus is refused before anything runs.
    const char* lpszSender = g_dbus_method_invocation_get_sender(pInvocation);
    if (!IsOwnUser(lpszSender != nullptr ? lpszSender : "")) {
        g_dbus_method_invocation_return_dbus_error(pInvocation, kRefusedErrorName,
                                                   "only the session's own user may call the program");
        return;
    }
    // Under a modal dialog the call runs now, for its member to refuse.
    if (IsModalDialogUp()) {
        Serve(pInvocation);
        return;
    }
    // Queued even when the program is idle, so a new call can't overtake those that wait;
    // ServeQueue then runs it at once if nothing stands in the way.
    m_queue.push_back({pInvocation, std::string()});
    ServeQueue();
}

void SessionBusAutomation::ServeQueue() {
    // Everything is tested anew after each entry, since a served call can stop the binding, make
    // the program busy or add to the queue. With a call under way the loop does not start, which
    // keeps queued calls from running inside one another.
    while (m_pConnection != nullptr && m_nServing == 0 && !m_queue.empty() && !IsBusy()) {
        const Waiting waiting = m_queue.front();
        m_queue.pop_front();
        if (waiting.pInvocation != nullptr) Serve(waiting.pInvocation);
        else ReleaseClient(waiting.leftClient);
    }
    if (!m_queue.empty()) EnsureQueueTimer();
}

// At most one timer exists at a time. The reference from g_timeout_source_new is kept in
// m_pQueueTimer; attaching gives the context one of its own.
void SessionBusAutomation::EnsureQueueTimer() {
    if (m_pQueueTimer != nullptr || m_pContext == nullptr) return;
    m_pQueueTimer = g_timeout_source_new(kQueueIntervalMs);
    // The leading :: picks the free function above; without it the member of the same name would
    // be found.
    g_source_set_callback(m_pQueueTimer, &::OnQueueTimer, this, nullptr);
    g_source_attach(m_pQueueTimer, m_pContext);
}

bool SessionBusAutomation::OnQueueTimer() {
    // Inside a call's pump nothing more runs; the call's end serves on.
    ServeQueue();
    // True keeps the source running, so the queue is looked at again after the next interval.
    if (!m_queue.empty()) return true;
    // The source goes with this answer.
    g_source_unref(m_pQueueTimer);
    m_pQueueTimer = nullptr;
    return false;
}

void SessionBusAutomation::Serve(GDBusMethodInvocation* pInvocation) {
    // Counts the calls under way, and counts down on every early return too. It is a number and
    // not a flag because a call under a modal dialog runs inside another: 1, 2, then back to 1,
    // and the queue stays closed until 0.
    struct Serving {
        int& n;
        explicit Serving(int& nServing) : n(nServing) { ++n; }
        ~Serving() { --n; }
    } serving(m_nServing);
    const char* lpszSender = g_dbus_method_invocation_get_sender(pInvocation);
    // Copied, because the sender, path and method name belong to the invocation, which is given up
    // with the reply.
    const std::string client = lpszSender != nullptr ? lpszSender : "";
    const std::string path = g_dbus_method_invocation_get_object_path(pInvocation);
    const std::string method = g_dbus_method_invocation_get_method_name(pInvocation);
    GVariant* pParameters = g_dbus_method_invocation_get_parameters(pInvocation);
    if (method == "CreateInstance") {
        const gchar* lpszProgId = nullptr;
        g_variant_get(pParameters, "(&s)", &lpszProgId);
        IDispatch* pCreated = nullptr;
        const HRESULT hr = CoCreateInstanceByProgID(lpszProgId, &pCreated);
        // Success without an object counts as a failure and is reported as E_FAIL. The "0" stands
        // where a member's id would be, as no member was called.
        if (FAILED(hr) || pCreated == nullptr) {
            ReturnFailure(pInvocation, hr == REGDB_E_CLASSNOTREG || hr == E_POINTER
                                           ? FailureText(IDS_BUS_UNKNOWN_PROGID, {lpszProgId != nullptr ? lpszProgId : ""})
                                           : FailureText(IDS_BUS_CALL_FAILED, {"0", HexCode(FAILED(hr) ? hr : E_FAIL)}));
            return;
        }
        // The client's own reference: another client's object path is
        // another path.
        const std::string objectPath = ExportObject(pCreated, client);
        pCreated->Release();  // the bus's reference holds it
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(o)", objectPath.c_str()));
    } else if (method == "GetIDsOfNames") {
        const gchar* lpszName = nullptr;
        g_variant_get(pParameters, "(&s)", &lpszName);
        IDispatch* pDispatch = FindObject(path, client);
        if (pDispatch == nullptr) {
            ReturnFailure(pInvocation, FailureText(IDS_BUS_UNKNOWN_OBJECT, {path}));
            return;
        }
        if (lpszName == nullptr || *lpszName == '\0') {
            ReturnFailure(pInvocation, FailureText(IDS_BUS_EMPTY_NAME, {}));
            return;
        }
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(pDispatch->GetIDsOfNames(lpszName, &id))) {
            ReturnFailure(pInvocation, FailureText(IDS_BUS_UNKNOWN_NAME, {lpszName}));
            return;
        }
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(i)", static_cast<gint32>(id)));
    } else if (method == "Invoke" || method == "InvokeByRef") {
        Invoke(path, client, pParameters, pInvocation, method == "InvokeByRef");
    } else if (method == "Release") {
        // Only the client's own reference: another client's object of the
        // same model object stays.
        if (FindObject(path, client) != nullptr) Unexport(path);
        g_dbus_method_invocation_return_value(pInvocation, nullptr);
    } else {
        ReturnFailure(pInvocation, FailureText(IDS_BUS_UNKNOWN_METHOD, {method}));
    }
}
