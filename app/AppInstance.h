// One running program per user unless the setting allows more: the first
// start holds the instance lock; a later start hands its file to the first,
// which comes to the front, and ends. "-SI" and "-MI" write the setting.
//
// LocalInstanceChannel is the program's form: the setting "Multiple
// Instances" under the application's key of the classes registry, the lock
// a file lock in the user's runtime folder (released when the process ends,
// however it ends).
#pragma once

#include <string>
#include <vector>

class IInstanceChannel {
public:
    virtual ~IInstanceChannel() = default;
    virtual bool AllowsMultipleInstances() = 0;
    virtual void WriteMultipleInstances(bool bAllow) = 0;
    // True when this start took the lock (it keeps it until the channel is
    // destroyed); false when another instance holds it.
    virtual bool TryLockFirstInstance() = 0;
    // Gives the running instance the file of this start (empty: none) and
    // brings it to the front.
    virtual void HandToFirstInstance(const std::string& file) = 0;
};

class LocalInstanceChannel : public IInstanceChannel {
public:
    LocalInstanceChannel() = default;
    ~LocalInstanceChannel() override;
    LocalInstanceChannel(const LocalInstanceChannel&) = delete;
    LocalInstanceChannel& operator=(const LocalInstanceChannel&) = delete;

    bool AllowsMultipleInstances() override;
    void WriteMultipleInstances(bool bAllow) override;
    bool TryLockFirstInstance() override;
    void HandToFirstInstance(const std::string& file) override;

    // The lock file: the runtime folder ($XDG_RUNTIME_DIR), else the
    // configuration folder.
    static std::string LockPath();

private:
    int m_lockFd = -1;
};

// The first instance's ear for later starts: a local socket beside the lock
// file (the user's runtime folder), open to the same user only. A later start
// sends its file as one line, made absolute against its own folder (the
// first instance runs in another); an empty line only asks it to come to
// the front.
class InstanceRequestListener {
public:
    InstanceRequestListener() = default;
    ~InstanceRequestListener();
    InstanceRequestListener(const InstanceRequestListener&) = delete;
    InstanceRequestListener& operator=(const InstanceRequestListener&) = delete;

    // False when the socket cannot be made (later starts then only end).
    bool Listen();
    bool IsListening() const { return m_fd >= 0; }
    // The requests waiting now, without blocking; each the file of a later
    // start, "" for none. Requests of other users are refused.
    std::vector<std::string> TakeRequests();

    static std::string SocketPath();

private:
    int m_fd = -1;
};

// Sends the file to the first instance's listener; false when none listens.
bool SendInstanceRequest(const std::string& file);

// The registry key of the setting (below the classes root).
inline constexpr const char* kAppSettingsKey = "Zelvorant.Application\\Settings";
inline constexpr const char* kMultipleInstancesValue = "Multiple Instances";
