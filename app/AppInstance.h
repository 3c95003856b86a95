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

// The registry key of the setting (below the classes root).
inline constexpr const char* kAppSettingsKey = "Zelvorant.Application\\Settings";
inline constexpr const char* kMultipleInstancesValue = "Multiple Instances";
