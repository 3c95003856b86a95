#include "ZelSecurityService.h"

#include "ZelPasswordHash.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityStore.h"
#include "ZelSiteKey.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// What a logon was granted: the user's classes, databases and sign-ons, copied
// from the file at logon (sign-on passwords stay sealed until asked for).
struct Logon {
    int handle = -1;
    std::string namespaceName;
    std::string userName;
    std::vector<ZelSecUserClass> classes;   // in the user's membership order
    std::vector<ZelSecDatabase> databases;  // those with a sign-on of one of the classes
    std::vector<ZelSecSignon> signons;      // of the user's classes, in file order
    int chosenClassId = -1;
    bool classChosen = false;

    const ZelSecUserClass* FindClass(int id) const {
        for (const auto& c : classes)
            if (c.id == id) return &c;
        return nullptr;
    }
    const ZelSecDatabase* FindDatabase(int id) const {
        for (const auto& d : databases)
            if (d.id == id) return &d;
        return nullptr;
    }
    // The sign-on ids of a database (positions in `signons` counted from 1):
    // the chosen class's first, then the others.
    std::vector<int> SignonsOf(int databaseId) const {
        std::vector<int> chosen, others;
        for (std::size_t i = 0; i < signons.size(); ++i) {
            const ZelSecSignon& s = signons[i];
            if (s.databaseId != databaseId) continue;
            (classChosen && s.classId == chosenClassId ? chosen : others).push_back(static_cast<int>(i + 1));
        }
        chosen.insert(chosen.end(), others.begin(), others.end());
        return chosen;
    }
    const ZelSecSignon* FindSignon(int signonId) const {
        if (signonId < 1 || static_cast<std::size_t>(signonId) > signons.size()) return nullptr;
        return &signons[static_cast<std::size_t>(signonId - 1)];
    }
};

struct Session {
    bool loggedOn = false;
    Logon logon;
    std::string lastError;
};

std::mutex g_mutex;
std::map<int, Session> g_sessions;
int g_nextSession = 1;
int g_nextLogon = 1;

const char* MessageFor(int code) {
    switch (code) {
    case ZEL_AS_STORE_MISSING: return "The security file cannot be read. No logon is possible.";
    case ZEL_AS_STORE_DAMAGED: return "The security file is damaged. No logon is possible until it is repaired.";
    case ZEL_AS_STORE_UNSAFE: return "The security file may be changed by other users and is not used.";
    case ZEL_AS_STORE_WRITE_FAILED: return "The security file could not be written.";
    case ZEL_AS_UNKNOWN_NAMESPACE: return "The namespace is not known.";
    case ZEL_AS_LOGON_REFUSED: return "The user name or password is not correct.";
    case ZEL_AS_NOT_LOGGED_ON: return "You are not logged on.";
    case ZEL_AS_PASSWORD_REFUSED:
        return "The password was not changed: the old password is not correct or the new one is empty.";
    case ZEL_AS_SECRET_UNAVAILABLE: return "The stored database sign-on cannot be opened.";
    case ZEL_AS_CRYPTO_FAILED: return "The security service could not start its encryption.";
    case ZEL_AS_NOT_FOUND: return "The item is not granted to you.";
    default: return "The security service refused the request.";
    }
}

// Records the outcome in the session (caller holds the lock) and answers it.
int Finish(Session& session, int code) {
    session.lastError = code == ZEL_AS_OK || code == ZEL_AS_CANCELLED ? "" : MessageFor(code);
    return code;
}

Session* FindSession(int handle) {
    auto it = g_sessions.find(handle);
    return it == g_sessions.end() ? nullptr : &it->second;
}

// The session with a live logon whose handle is `logonHandle`, else null and
// the refusal code in `code`.
Session* FindLogon(int securityHandle, int logonHandle, int& code) {
    Session* session = FindSession(securityHandle);
    if (!session) {
        code = ZEL_AS_BAD_HANDLE;
        return nullptr;
    }
    if (!session->loggedOn) {
        code = Finish(*session, ZEL_AS_NOT_LOGGED_ON);
        return nullptr;
    }
    if (session->logon.handle != logonHandle) {
        code = Finish(*session, ZEL_AS_BAD_HANDLE);
        return nullptr;
    }
    code = ZEL_AS_OK;
    return session;
}

void DropLogon(Session& session) {
    session.loggedOn = false;
    session.logon = Logon{};
}

int StoreForSession(int securityHandle, ZelSecurityStore& store) {
    {
        std::lock_guard lock(g_mutex);
        if (!FindSession(securityHandle)) return ZEL_AS_BAD_HANDLE;
    }
    int code = ZelLoadSecurityStore(ZelSecurityFilePath(), store);
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    return Finish(*session, code);
}

// Verifies the user against the file and copies out what is granted.
int Authenticate(const std::string& namespaceName, const std::string& user, const std::string& password, Logon& out) {
    ZelSecurityStore store;
    if (int code = ZelLoadSecurityStore(ZelSecurityFilePath(), store); code != ZEL_AS_OK) return code;
    const ZelSecNamespace* ns = store.FindNamespace(namespaceName);
    if (!ns) return ZEL_AS_UNKNOWN_NAMESPACE;
    const ZelSecUser* found = ns->FindUser(user);
    if (!found) {
        ZelVerifyAgainstDummy(password);
        return ZEL_AS_LOGON_REFUSED;
    }
    if (!ZelVerifyPassword(found->passwordHash, password)) return ZEL_AS_LOGON_REFUSED;

    out = Logon{};
    out.namespaceName = ns->name;
    out.userName = found->name;
    for (int id : found->classIds)
        if (const ZelSecUserClass* c = ns->FindClass(id)) out.classes.push_back(*c);
    for (const ZelSecSignon& s : ns->signons)
        if (out.FindClass(s.classId)) out.signons.push_back(s);
    for (const ZelSecDatabase& d : ns->databases) {
        bool granted = std::any_of(out.signons.begin(), out.signons.end(),
                                   [&](const ZelSecSignon& s) { return s.databaseId == d.id; });
        if (granted) out.databases.push_back(d);
    }
    if (out.classes.size() == 1) {
        out.chosenClassId = out.classes[0].id;
        out.classChosen = true;
    }
    return ZEL_AS_OK;
}

int ClampCount(int maxCount, std::size_t available) {
    if (maxCount <= 0) return 0;
    return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(maxCount), available));
}

// Runs `body` on the live logon under the lock and records its answer in the
// session; a missing session or logon is refused before `body` runs.
template <typename Body>
int WithLogon(int securityHandle, int logonHandle, Body&& body) {
    std::lock_guard lock(g_mutex);
    int code = ZEL_AS_OK;
    Session* session = FindLogon(securityHandle, logonHandle, code);
    if (!session) return code;
    return Finish(*session, body(session->logon));
}

// The ids of the first `maxCount` entries of `items`.
template <typename Items>
void AppendIds(const Items& items, int maxCount, std::vector<int>& ids) {
    int n = ClampCount(maxCount, items.size());
    for (int i = 0; i < n; ++i) ids.push_back(items[static_cast<std::size_t>(i)].id);
}

// Opens the sealed password of `signon` outside the lock (opening may be
// slow), then hands both texts over only if the session still exists and the
// opening worked; the opened text is wiped when it cannot be handed over.
int DeliverSignon(int securityHandle, const ZelSecSignon& signon, std::string& userId,
                  std::string& password) {
    std::string opened;
    int code = ZelOpenSecret(signon.sealedPassword, opened);
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) {
        ZelWipeText(opened);
        return ZEL_AS_BAD_HANDLE;
    }
    if (code == ZEL_AS_OK) {
        userId = signon.userId;
        ZelWipeText(password);
        password = std::move(opened);
    }
    return Finish(*session, code);
}

}  // namespace

int AS_Init(ZelAsInterfaceVersion version, int* securityHandle, DWORD options) {
    if (securityHandle) *securityHandle = -1;
    if (!securityHandle) return ZEL_AS_BAD_ARGUMENT;
    if (version.high != ZelAsInterfaceVersion{}.high || (version.low >> 16) != 1u || options != kZelAsOptions)
        return ZEL_AS_BAD_VERSION;
    if (!ZelSodiumReady()) return ZEL_AS_CRYPTO_FAILED;
    std::lock_guard lock(g_mutex);
    int handle = g_nextSession++;
    g_sessions[handle] = Session{};
    *securityHandle = handle;
    return ZEL_AS_OK;
}

int AS_Terminate(int securityHandle) {
    std::lock_guard lock(g_mutex);
    return g_sessions.erase(securityHandle) ? ZEL_AS_OK : ZEL_AS_BAD_HANDLE;
}

int AS_GetAuthHandleInfo(int securityHandle, ZelAuthHandleInfo* info) {
    if (!info) return ZEL_AS_BAD_ARGUMENT;
    *info = ZelAuthHandleInfo{};
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    if (session->loggedOn) {
        info->state = ZEL_AUTH_LOGGED_ON;
        info->logonHandle = session->logon.handle;
        info->userClassId = session->logon.classChosen ? session->logon.chosenClassId : -1;
        info->userClassChosen = session->logon.classChosen;
        info->namespaceName = session->logon.namespaceName;
        info->userName = session->logon.userName;
    }
    return ZEL_AS_OK;
}

int AS_GetLastErrorMsg(int securityHandle, std::string& text) {
    text.clear();
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    text = session->lastError;
    return ZEL_AS_OK;
}

int AS_GetDefaultNamespace(int securityHandle, std::string& namespaceName) {
    namespaceName.clear();
    ZelSecurityStore store;
    if (int code = StoreForSession(securityHandle, store); code != ZEL_AS_OK) return code;
    namespaceName = store.defaultNamespace;
    return ZEL_AS_OK;
}

int AS_GetNamespaceCount(int securityHandle, int* count) {
    if (!count) return ZEL_AS_BAD_ARGUMENT;
    *count = 0;
    ZelSecurityStore store;
    if (int code = StoreForSession(securityHandle, store); code != ZEL_AS_OK) return code;
    *count = static_cast<int>(store.namespaces.size());
    return ZEL_AS_OK;
}

int AS_GetNamespaceList(int securityHandle, int maxCount, std::vector<std::string>& names) {
    names.clear();
    ZelSecurityStore store;
    if (int code = StoreForSession(securityHandle, store); code != ZEL_AS_OK) return code;
    int n = ClampCount(maxCount, store.namespaces.size());
    for (int i = 0; i < n; ++i) names.push_back(store.namespaces[static_cast<std::size_t>(i)].name);
    return ZEL_AS_OK;
}

int AS_Logon(int securityHandle, const std::string& namespaceName, const std::string& user,
             const std::string& password, int* logonHandle) {
    if (logonHandle) *logonHandle = -1;
    {
        // A new attempt ends the earlier logon first: whatever happens now,
        // nothing of the old grant is left behind a refusal.
        std::lock_guard lock(g_mutex);
        Session* session = FindSession(securityHandle);
        if (!session) return ZEL_AS_BAD_HANDLE;
        DropLogon(*session);
    }
    Logon granted;
    int code = ZEL_AS_LOGON_REFUSED;
    if (user.size() <= kZelSecurityMaxText && password.size() <= kZelMaxPasswordBytes)
        code = Authenticate(namespaceName, user, password, granted);
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    DropLogon(*session);
    if (code == ZEL_AS_OK) {
        granted.handle = g_nextLogon++;
        session->logon = std::move(granted);
        session->loggedOn = true;
        if (logonHandle) *logonHandle = session->logon.handle;
    }
    return Finish(*session, code);
}

int AS_Logoff(int securityHandle) {
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    DropLogon(*session);
    return Finish(*session, ZEL_AS_OK);
}

int AS_ChooseUserClass(int securityHandle, int userClassId) {
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    if (!session->loggedOn) return Finish(*session, ZEL_AS_NOT_LOGGED_ON);
    if (!session->logon.FindClass(userClassId)) return Finish(*session, ZEL_AS_NOT_FOUND);
    session->logon.chosenClassId = userClassId;
    session->logon.classChosen = true;
    return Finish(*session, ZEL_AS_OK);
}

int AS_ChangePassword(int securityHandle, const std::string& oldPassword, const std::string& newPassword) {
    std::string namespaceName, userName;
    {
        std::lock_guard lock(g_mutex);
        Session* session = FindSession(securityHandle);
        if (!session) return ZEL_AS_BAD_HANDLE;
        if (!session->loggedOn) return Finish(*session, ZEL_AS_NOT_LOGGED_ON);
        namespaceName = session->logon.namespaceName;
        userName = session->logon.userName;
    }
    int code = ZelSecChangePassword(namespaceName, userName, oldPassword, newPassword);
    std::lock_guard lock(g_mutex);
    Session* session = FindSession(securityHandle);
    if (!session) return ZEL_AS_BAD_HANDLE;
    return Finish(*session, code);
}

int VAD_FindUserUserClassCount(int securityHandle, int logonHandle, int* count) {
    if (!count) return ZEL_AS_BAD_ARGUMENT;
    *count = 0;
    return WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        *count = static_cast<int>(logon.classes.size());
        return ZEL_AS_OK;
    });
}

int VAD_FindUserUserClassList(int securityHandle, int logonHandle, int maxCount, std::vector<int>& classIds) {
    classIds.clear();
    return WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        AppendIds(logon.classes, maxCount, classIds);
        return ZEL_AS_OK;
    });
}

int VAD_FindUserClassInfo(int securityHandle, int logonHandle, int userClassId, std::string& name,
                          std::string& description) {
    name.clear();
    description.clear();
    return WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        const ZelSecUserClass* cls = logon.FindClass(userClassId);
        if (!cls) return ZEL_AS_NOT_FOUND;
        name = cls->name;
        description = cls->description;
        return ZEL_AS_OK;
    });
}

int VAD_FindUserDatabaseList(int securityHandle, int logonHandle, int maxCount, std::vector<int>& databaseIds) {
    databaseIds.clear();
    return WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        AppendIds(logon.databases, maxCount, databaseIds);
        return ZEL_AS_OK;
    });
}

int VAD_FindUserDatabaseInfo(int securityHandle, int logonHandle, int databaseId, std::string& name,
                             std::string& definition) {
    name.clear();
    definition.clear();
    return WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        const ZelSecDatabase* db = logon.FindDatabase(databaseId);
        if (!db) return static_cast<int>(ZEL_AS_NOT_FOUND);
        name = db->name;
        return ZelOpenDatabaseDefinition(*db, definition);
    });
}

int VAD_FindUserDatabaseSignonbyDatabaseList(int securityHandle, int logonHandle, int databaseId, int maxCount,
                                             std::vector<int>& signonIds) {
    signonIds.clear();
    return WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        if (!logon.FindDatabase(databaseId)) return ZEL_AS_NOT_FOUND;
        std::vector<int> list = logon.SignonsOf(databaseId);
        list.resize(static_cast<std::size_t>(ClampCount(maxCount, list.size())));
        signonIds = std::move(list);
        return ZEL_AS_OK;
    });
}

int VAD_FindUserDatabaseSignonInfo(int securityHandle, int logonHandle, int signonId, std::string& userId,
                                   std::string& password) {
    userId.clear();
    ZelWipeText(password);
    ZelSecSignon signon;
    int code = WithLogon(securityHandle, logonHandle, [&](const Logon& logon) {
        const ZelSecSignon* found = logon.FindSignon(signonId);
        if (!found) return ZEL_AS_NOT_FOUND;
        signon = *found;
        return ZEL_AS_OK;
    });
    if (code != ZEL_AS_OK) return code;
    return DeliverSignon(securityHandle, signon, userId, password);
}

namespace {

// Finds a sign-on of the logged-on user for a database named `databaseName`
// (of the class named `className`, or any class when it is null) and opens
// it into the two texts, which change only on success.
int OpenFirstSignon(int securityHandle, const std::string* className, const std::string& databaseName,
                    std::string& userId, std::string& password) {
    ZelSecSignon signon;
    {
        std::lock_guard lock(g_mutex);
        Session* session = FindSession(securityHandle);
        if (!session) return ZEL_AS_BAD_HANDLE;
        if (!session->loggedOn) return Finish(*session, ZEL_AS_NOT_LOGGED_ON);
        const Logon& logon = session->logon;
        const ZelSecDatabase* db = nullptr;
        for (const auto& d : logon.databases)
            if (ZelSecNamesEqual(d.name, databaseName)) db = &d;
        const ZelSecUserClass* cls = nullptr;
        if (className)
            for (const auto& c : logon.classes)
                if (ZelSecNamesEqual(c.name, *className)) cls = &c;
        if (!db || (className && !cls)) return Finish(*session, ZEL_AS_NOT_FOUND);
        const ZelSecSignon* found = nullptr;
        for (int id : logon.SignonsOf(db->id)) {
            const ZelSecSignon* candidate = logon.FindSignon(id);
            if (!cls || candidate->classId == cls->id) {
                found = candidate;
                break;
            }
        }
        if (!found) return Finish(*session, ZEL_AS_NOT_FOUND);
        signon = *found;
    }
    return DeliverSignon(securityHandle, signon, userId, password);
}

}  // namespace

int ZelFindStoredSignon(int securityHandle, const std::string& databaseName, std::string& userId,
                        std::string& password) {
    return OpenFirstSignon(securityHandle, nullptr, databaseName, userId, password);
}

int ZelFindClassSignon(int securityHandle, const std::string& className, const std::string& databaseName,
                       std::string& userId, std::string& password) {
    return OpenFirstSignon(securityHandle, &className, databaseName, userId, password);
}

int CDA_FindUserDatabaseCount(int logonHandle, int userHandle, int* count) {
    if (!count) return ZEL_AS_BAD_ARGUMENT;
    *count = 0;
    std::vector<int> ids;
    int code = VAD_FindUserDatabaseList(logonHandle, userHandle, INT32_MAX, ids);
    if (code == ZEL_AS_OK) *count = static_cast<int>(ids.size());
    return code;
}

int CDA_FindUserDatabaseList(int logonHandle, int userHandle, int maxCount, std::vector<int>& databaseIds) {
    return VAD_FindUserDatabaseList(logonHandle, userHandle, maxCount, databaseIds);
}

int CDA_FindUserDatabaseInfo(int logonHandle, int userHandle, int databaseId, std::string& name,
                             std::string& definition) {
    return VAD_FindUserDatabaseInfo(logonHandle, userHandle, databaseId, name, definition);
}

void ZelSecurityResetForTests() {
    std::lock_guard lock(g_mutex);
    g_sessions.clear();
}
