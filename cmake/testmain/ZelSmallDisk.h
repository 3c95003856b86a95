// A folder on a disk of its own that holds only a few KiB: a tmpfs mounted
// over a test folder for as long as the object lives, so that a write there
// fails as on a full disk (ENOSPC) while the rest of the process writes as
// usual. Mounting needs the right to (root, or CAP_SYS_ADMIN); Ok() says
// whether it was given, Why() what to tell when not.
#pragma once

#include "ZelTestFolder.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace zeltest {

class SmallDisk {
public:
    SmallDisk(const char* lpszPrefix, unsigned nKiB) : m_folder(lpszPrefix) {
        if (!m_folder.Ok()) return;
        const std::string options = "size=" + std::to_string(nKiB) + "k,mode=0700";
        if (::mount("tmpfs", m_folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_bMounted = true;
        else
            m_why = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) + "): it needs root";
    }
    ~SmallDisk() {
        if (m_bMounted) ::umount2(m_folder.Path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ok() const { return m_bMounted; }
    const std::string& Why() const { return m_why; }
    const std::string& Path() const { return m_folder.Path(); }
    std::string File(const std::string& name) const { return m_folder.File(name); }
    std::string Write(const std::string& name, const std::string& text) const { return m_folder.Write(name, text); }

private:
    TempFolder m_folder;
    bool m_bMounted = false;
    std::string m_why;
};

}  // namespace zeltest
