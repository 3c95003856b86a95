#include "ZelSecurityAdmin.h"

#include "ZelConfigPaths.h"
#include "ZelPasswordHash.h"
#include "ZelSecurityStore.h"
#include "ZelSiteKey.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

bool IsValidAdminName(const std::string& name) {
    if (name.empty() || name.size() > kZelSecurityMaxText) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// Holds an exclusive lock on "<file>.lock" so that two administrators never
// lose each other's changes.
class StoreLock {
public:
    explicit StoreLock(const std::string& path) {
        std::size_t slash = path.rfind('/');
        if (slash != std::string::npos && slash > 0) ZelEnsureFolder(path.substr(0, slash));
        m_fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~StoreLock() {
        if (m_fd >= 0) close(m_fd);
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Read, change, write under the lock. `change` answers a result code; the
// file is written only when it answers ZEL_AS_OK.
int ModifyStore(const std::function<int(ZelSecurityStore&)>& change) {
    std::string path = ZelSecurityFilePath();
    StoreLock lock(path);
    if (!lock.Held()) return ZEL_AS_STORE_WRITE_FAILED;
    ZelSecurityStore store;
    int loaded = ZelLoadSecurityStore(path, store);
    if (loaded == ZEL_AS_STORE_MISSING) {
        struct stat st {};
        if (!(lstat(path.c_str(), &st) != 0 && errno == ENOENT)) return loaded;  // there, but unreadable
        store = ZelSecurityStore{};
    } else if (loaded != ZEL_AS_OK) {
        return loaded;
    }
    int result = change(store);
    if (result != ZEL_AS_OK) return result;
    // Definitions older files hold in clear are sealed with this change.
    if (int sealed = ZelSealDatabaseDefinitions(store); sealed != ZEL_AS_OK) return sealed;
    return ZelSaveSecurityStore(path, store);
}

// Runs `change` on the named namespace.
int ModifyNamespace(const std::string& namespaceName, const std::function<int(ZelSecNamespace&)>& change) {
    return ModifyStore([&](ZelSecurityStore& store) {
        ZelSecNamespace* ns = store.FindNamespace(namespaceName);
        return ns ? change(*ns) : static_cast<int>(ZEL_AS_UNKNOWN_NAMESPACE);
    });
}

template <typename T>
int NextId(const std::vector<T>& items) {
    int highest = 0;
    for (const T& item : items) highest = std::max(highest, item.id);
    return highest + 1;
}

}  // namespace

int ZelSecAddNamespace(const std::string& namespaceName) {
    if (!IsValidAdminName(namespaceName)) return ZEL_AS_BAD_ARGUMENT;
    return ModifyStore([&](ZelSecurityStore& store) {
        if (store.FindNamespace(namespaceName)) return static_cast<int>(ZEL_AS_ALREADY_EXISTS);
        ZelSecNamespace ns;
        ns.name = namespaceName;
        store.namespaces.push_back(std::move(ns));
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecSetDefaultNamespace(const std::string& namespaceName) {
    return ModifyStore([&](ZelSecurityStore& store) {
        const ZelSecNamespace* ns = store.FindNamespace(namespaceName);
        if (!ns) return static_cast<int>(ZEL_AS_UNKNOWN_NAMESPACE);
        store.defaultNamespace = ns->name;
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecAddUser(const std::string& namespaceName, const std::string& user, const std::string& password) {
    if (!IsValidAdminName(user)) return ZEL_AS_BAD_ARGUMENT;
    std::string hash;
    if (int hashed = ZelHashPassword(password, hash); hashed != ZEL_AS_OK) return hashed;
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        if (ns.FindUser(user)) return static_cast<int>(ZEL_AS_ALREADY_EXISTS);
        ns.users.push_back({user, hash, {}});
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecSetPassword(const std::string& namespaceName, const std::string& user, const std::string& password) {
    std::string hash;
    if (int hashed = ZelHashPassword(password, hash); hashed != ZEL_AS_OK) return hashed;
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        ZelSecUser* found = ns.FindUser(user);
        if (!found) return static_cast<int>(ZEL_AS_NOT_FOUND);
        found->passwordHash = hash;
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecChangePassword(const std::string& namespaceName, const std::string& user, const std::string& oldPassword,
                         const std::string& newPassword) {
    std::string hash;
    if (ZelHashPassword(newPassword, hash) != ZEL_AS_OK) return ZEL_AS_PASSWORD_REFUSED;
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        ZelSecUser* found = ns.FindUser(user);
        if (!found) {
            ZelVerifyAgainstDummy(oldPassword);
            return static_cast<int>(ZEL_AS_PASSWORD_REFUSED);
        }
        if (!ZelVerifyPassword(found->passwordHash, oldPassword)) return static_cast<int>(ZEL_AS_PASSWORD_REFUSED);
        found->passwordHash = hash;
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecAddUserClass(const std::string& namespaceName, const std::string& className,
                       const std::string& description, int* classId) {
    if (classId) *classId = -1;
    if (!IsValidAdminName(className) || description.size() > kZelSecurityMaxText) return ZEL_AS_BAD_ARGUMENT;
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        if (ns.FindClass(className)) return static_cast<int>(ZEL_AS_ALREADY_EXISTS);
        int id = NextId(ns.classes);
        ns.classes.push_back({id, className, description});
        if (classId) *classId = id;
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecGrantUserClass(const std::string& namespaceName, const std::string& user, const std::string& className) {
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        ZelSecUser* found = ns.FindUser(user);
        const ZelSecUserClass* cls = ns.FindClass(className);
        if (!found || !cls) return static_cast<int>(ZEL_AS_NOT_FOUND);
        if (std::find(found->classIds.begin(), found->classIds.end(), cls->id) != found->classIds.end())
            return static_cast<int>(ZEL_AS_ALREADY_EXISTS);
        found->classIds.push_back(cls->id);
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecAddDatabase(const std::string& namespaceName, const std::string& databaseName,
                      const std::string& definition, int* databaseId) {
    if (databaseId) *databaseId = -1;
    if (!IsValidAdminName(databaseName) || definition.size() > 4096) return ZEL_AS_BAD_ARGUMENT;
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        if (ns.FindDatabase(databaseName)) return static_cast<int>(ZEL_AS_ALREADY_EXISTS);
        int id = NextId(ns.databases);
        ns.databases.push_back({id, databaseName, definition});
        if (databaseId) *databaseId = id;
        return static_cast<int>(ZEL_AS_OK);
    });
}

int ZelSecAddSignon(const std::string& namespaceName, const std::string& className, const std::string& databaseName,
                    const std::string& databaseUserId, const std::string& databasePassword) {
    if (databaseUserId.size() > kZelSecurityMaxText || databasePassword.size() > kZelSecurityMaxText)
        return ZEL_AS_BAD_ARGUMENT;
    std::string sealed;
    if (int result = ZelSealSecret(databasePassword, sealed); result != ZEL_AS_OK) return result;
    return ModifyNamespace(namespaceName, [&](ZelSecNamespace& ns) {
        const ZelSecUserClass* cls = ns.FindClass(className);
        const ZelSecDatabase* db = ns.FindDatabase(databaseName);
        if (!cls || !db) return static_cast<int>(ZEL_AS_NOT_FOUND);
        for (ZelSecSignon& s : ns.signons) {
            if (s.classId == cls->id && s.databaseId == db->id && s.userId == databaseUserId) {
                s.sealedPassword = sealed;
                return static_cast<int>(ZEL_AS_OK);
            }
        }
        ns.signons.push_back({cls->id, db->id, databaseUserId, sealed});
        return static_cast<int>(ZEL_AS_OK);
    });
}
