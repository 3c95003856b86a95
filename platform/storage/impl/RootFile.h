// The file under a root storage: its path, its share locks, and the safe
// replacement of its contents (new file beside it, renamed over it).
#pragma once

#include <memory>
#include <string>

#include "impl/ElementTree.h"
#include "impl/ShareLock.h"

namespace zelstg {

class RootFile {
public:
    ~RootFile();

    // Opens an existing compound file and reads its element tree.
    static HRESULT Open(const std::string& storedPath, const ShareMode& mode, std::unique_ptr<RootFile>& file,
                        std::shared_ptr<Element>& tree);
    // Creates a new compound file holding tree. replace: an existing file is
    // replaced (after its share locks allow it); otherwise an existing file
    // answers STG_E_FILEALREADYEXISTS. convert: the bytes of an existing file
    // become the stream "CONTENTS" of tree (the answer is STG_S_CONVERTED).
    // storedPath null: a new temporary file, deleted on release.
    static HRESULT Create(LPCOLESTR storedPath, const ShareMode& mode, bool replace, bool convert,
                          std::unique_ptr<RootFile>& file, std::shared_ptr<Element>& tree);

    // Replaces the file's contents by tree; on failure the file is unchanged.
    HRESULT Write(const Element& tree);
    // False when another open has replaced the file since this one read it.
    bool IsCurrent() const;

    void SetDeleteOnRelease(bool on) { deleteOnRelease_ = on; }
    const std::string& StoredPath() const { return storedPath_; }

private:
    RootFile() = default;
    HRESULT WriteTo(const Element& tree, bool mustNotExist);

    std::string storedPath_;  // as the caller named it
    std::string realPath_;    // native, symbolic links resolved
    ShareLock lock_;
    bool deleteOnRelease_ = false;
    bool isNew_ = false;      // not on disk yet (creation in progress)
};

}  // namespace zelstg
