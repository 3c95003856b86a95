#include "SessionBusAutomation.h"

#include <gio/gio.h>
#include <unistd.h>

#include <vector>

namespace {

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

constexpr const char* kObjectPathPrefix = "/org/zelvorant/objects/";
constexpr const char* kRefusedErrorName = "org.zelvorant.Automation.AccessDenied";
constexpr const char* kFailedErrorName = "org.zelvorant.Automation.Failed";

GDBusNodeInfo* IntrospectionData() {
    static GDBusNodeInfo* pInfo = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    return pInfo;
}

void OnMethodCall(GDBusConnection*, const gchar* lpszSender, const gchar* lpszPath, const gchar* lpszInterface,
                  const gchar* lpszMethod, GVariant* pParameters, GDBusMethodInvocation* pInvocation, gpointer pData) {
    static_cast<SessionBusAutomation*>(pData)->HandleCall(lpszSender, lpszPath, lpszInterface, lpszMethod, pParameters,
                                                          pInvocation);
}

const GDBusInterfaceVTable kVTable = {&OnMethodCall, nullptr, nullptr, {nullptr}};

void ReturnAutomationError(GDBusMethodInvocation* pInvocation, const EXCEPINFO& info) {
    g_dbus_method_invocation_return_dbus_error(
        pInvocation, kSessionBusErrorName,
        (std::to_string(info.wCode) + ": " + info.bstrDescription.GetString()).c_str());
}

void ReturnFailure(GDBusMethodInvocation* pInvocation, HRESULT hr) {
    g_dbus_method_invocation_return_dbus_error(pInvocation, kFailedErrorName,
                                               ("the call failed (" + std::to_string(hr) + ")").c_str());
}

}  // namespace

bool SessionBusAutomation::Start(const std::string& address, const std::string& busName, std::string& why) {
    if (m_pConnection != nullptr) return true;
    GError* pError = nullptr;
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
    if (!RequestName(busName, why)) {
        Stop();
        return false;
    }
    m_nFactoryRegistration = g_dbus_connection_register_object(
        m_pConnection, kSessionBusFactoryPath, IntrospectionData()->interfaces[0], &kVTable, this, nullptr, &pError);
    if (m_nFactoryRegistration == 0) {
        why = pError != nullptr ? pError->message : "the class factory could not be exported";
        if (pError != nullptr) g_error_free(pError);
        Stop();
        return false;
    }
    return true;
}

void SessionBusAutomation::Stop() {
    if (m_pConnection == nullptr) return;
    for (auto& [path, exported] : m_objects) {
        g_dbus_connection_unregister_object(m_pConnection, exported.nRegistration);
        exported.pDispatch->Release();
    }
    m_objects.clear();
    m_paths.clear();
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
    g_dbus_connection_flush_sync(m_pConnection, nullptr, nullptr);
    g_object_unref(m_pConnection);
    m_pConnection = nullptr;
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
    if (nResult != 1 /* DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER */) {
        why = pError != nullptr ? pError->message : "the name " + busName + " is taken";
        if (pError != nullptr) g_error_free(pError);
        return false;
    }
    m_names.push_back(busName);
    return true;
}

bool SessionBusAutomation::AddName(const std::string& busName) {
    std::string why;
    return m_pConnection != nullptr && RequestName(busName, why);
}

bool SessionBusAutomation::IsOwnUser(const char* lpszSender) {
    if (lpszSender == nullptr) return false;
    GVariant* pReply = g_dbus_connection_call_sync(m_pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus", "GetConnectionUnixUser",
                                                   g_variant_new("(s)", lpszSender), G_VARIANT_TYPE("(u)"),
                                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (pReply == nullptr) return false;
    guint32 nUser = 0;
    g_variant_get(pReply, "(u)", &nUser);
    g_variant_unref(pReply);
    return nUser == static_cast<guint32>(getuid());
}

std::string SessionBusAutomation::ExportObject(IDispatch* pDispatch) {
    if (pDispatch == nullptr) return "/";
    if (const auto it = m_paths.find(pDispatch); it != m_paths.end()) return it->second;
    const std::string path = kObjectPathPrefix + std::to_string(m_nNextObject++);
    const guint nRegistration = g_dbus_connection_register_object(
        m_pConnection, path.c_str(), IntrospectionData()->interfaces[1], &kVTable, this, nullptr, nullptr);
    if (nRegistration == 0) return "/";
    pDispatch->AddRef();
    m_objects[path] = {pDispatch, nRegistration};
    m_paths[pDispatch] = path;
    return path;
}

IDispatch* SessionBusAutomation::FindObject(const std::string& path) const {
    const auto it = m_objects.find(path);
    return it != m_objects.end() ? it->second.pDispatch : nullptr;
}

// Numbers as the D-Bus integer or double of their width, texts as
// strings, truth values as booleans, objects as object paths; nothing (an
// empty, null or missing value) as an empty array of values (the bus
// carries no empty tuple).
GVariant* SessionBusAutomation::ToBusValue(const VARIANT& value) {
    switch (value.GetValueType()) {
        case VT_I2: return g_variant_new_int16(value.GetI2());
        case VT_I4: return g_variant_new_int32(value.GetI4());
        case VT_R4: return g_variant_new_double(value.GetR4());
        case VT_R8:
        case VT_DATE: return g_variant_new_double(value.GetR8());
        case VT_BOOL: return g_variant_new_boolean(value.GetBool() ? TRUE : FALSE);
        case VT_CY: return g_variant_new_int64(value.GetCurrency());
        case VT_BSTR: return g_variant_new_string(value.GetBstr().GetString());
        case VT_DISPATCH: return g_variant_new_object_path(ExportObject(value.GetDispatch()).c_str());
        default: return g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0);
    }
}

bool SessionBusAutomation::FromBusValue(GVariant* pValue, VARIANT& out) {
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
        IDispatch* pDispatch = path == "/" ? nullptr : FindObject(path);
        // Only objects this program handed out can be passed back.
        if (pDispatch == nullptr && path != "/") return false;
        out = VARIANT::Dispatch(pDispatch);
    } else if (g_variant_type_equal(pType, G_VARIANT_TYPE_UNIT) ||
               (g_variant_type_equal(pType, G_VARIANT_TYPE("av")) && g_variant_n_children(pValue) == 0)) {
        out = VARIANT::Missing();
    } else {
        return false;
    }
    return true;
}

void SessionBusAutomation::Invoke(const std::string& path, GVariant* pParameters, GDBusMethodInvocation* pInvocation,
                                  bool bByRef) {
    IDispatch* pDispatch = FindObject(path);
    gint32 nDispId = 0;
    guint16 wFlags = 0;
    GVariantIter* pArgs = nullptr;
    GVariantIter* pRefs = nullptr;
    if (bByRef) g_variant_get(pParameters, "(iqavai)", &nDispId, &wFlags, &pArgs, &pRefs);
    else g_variant_get(pParameters, "(iqav)", &nDispId, &wFlags, &pArgs);
    // The arguments' own values: a by-reference argument points into its
    // value, which the member may change and which goes back to the client.
    std::vector<VARIANT> values;
    bool bArgsRead = true;
    GVariant* pArg = nullptr;
    while (g_variant_iter_next(pArgs, "v", &pArg)) {
        VARIANT value;
        bArgsRead = bArgsRead && FromBusValue(pArg, value);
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
            bArgsRead = bArgsRead && bInRange && !byRef[static_cast<size_t>(nRef)];
            if (bInRange) byRef[static_cast<size_t>(nRef)] = true;
        }
        g_variant_iter_free(pRefs);
    }
    // The flags of the dispatch interface only.
    const WORD wKnown = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
    if (pDispatch == nullptr || !bArgsRead || (wFlags & ~wKnown) != 0 || wFlags == 0) {
        ReturnFailure(pInvocation, E_INVALIDARG);
        return;
    }
    std::vector<VARIANT> args;
    args.reserve(values.size());
    for (size_t n = 0; n < values.size(); ++n) args.push_back(byRef[n] ? VARIANT::ByRef(values[n]) : values[n]);
    pDispatch->AddRef();
    VARIANT result;
    EXCEPINFO info;
    const HRESULT hr = pDispatch->Invoke(nDispId, wFlags, args, &result, &info);
    pDispatch->Release();
    if (hr == DISP_E_EXCEPTION) {
        ReturnAutomationError(pInvocation, info);
    } else if (FAILED(hr)) {
        ReturnFailure(pInvocation, hr);
    } else if (!bByRef) {
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(v)", ToBusValue(result)));
    } else {
        // Every argument as it stands after the call, the references'
        // new values among them.
        GVariantBuilder after;
        g_variant_builder_init(&after, G_VARIANT_TYPE("av"));
        for (const VARIANT& value : values) g_variant_builder_add(&after, "v", ToBusValue(value));
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(vav)", ToBusValue(result), &after));
    }
}

void SessionBusAutomation::HandleCall(const char* lpszSender, const char* lpszPath, const char*,
                                      const char* lpszMethod, GVariant* pParameters,
                                      GDBusMethodInvocation* pInvocation) {
    // Another user of the bus is refused before anything runs.
    if (!IsOwnUser(lpszSender)) {
        g_dbus_method_invocation_return_dbus_error(pInvocation, kRefusedErrorName,
                                                   "only the session's own user may call the program");
        return;
    }
    const std::string method = lpszMethod;
    const std::string path = lpszPath;
    if (method == "CreateInstance") {
        const gchar* lpszProgId = nullptr;
        g_variant_get(pParameters, "(&s)", &lpszProgId);
        IDispatch* pCreated = nullptr;
        const HRESULT hr = CoCreateInstanceByProgID(lpszProgId, &pCreated);
        if (FAILED(hr) || pCreated == nullptr) {
            ReturnFailure(pInvocation, FAILED(hr) ? hr : E_FAIL);
            return;
        }
        const std::string objectPath = ExportObject(pCreated);
        pCreated->Release();  // the bus's reference holds it
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(o)", objectPath.c_str()));
    } else if (method == "GetIDsOfNames") {
        const gchar* lpszName = nullptr;
        g_variant_get(pParameters, "(&s)", &lpszName);
        IDispatch* pDispatch = FindObject(path);
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = pDispatch != nullptr ? pDispatch->GetIDsOfNames(lpszName, &id) : E_INVALIDARG;
        if (FAILED(hr)) {
            ReturnFailure(pInvocation, hr);
            return;
        }
        g_dbus_method_invocation_return_value(pInvocation, g_variant_new("(i)", static_cast<gint32>(id)));
    } else if (method == "Invoke" || method == "InvokeByRef") {
        Invoke(path, pParameters, pInvocation, method == "InvokeByRef");
    } else if (method == "Release") {
        const auto it = m_objects.find(path);
        if (it != m_objects.end()) {
            IDispatch* pDispatch = it->second.pDispatch;
            g_dbus_connection_unregister_object(m_pConnection, it->second.nRegistration);
            m_paths.erase(pDispatch);
            m_objects.erase(it);
            pDispatch->Release();
        }
        g_dbus_method_invocation_return_value(pInvocation, nullptr);
    } else {
        ReturnFailure(pInvocation, E_NOTIMPL);
    }
}
