// Reading and writing whole compound files with libgsf.
#pragma once

#include <memory>
#include <string>

#include "impl/ElementTree.h"

namespace zelstg {

// S_OK when the descriptor's file starts with a compound-file header whose
// fields make sense, S_FALSE when it is no compound file at all (too short or
// another signature), STG_E_INVALIDHEADER when the signature is right but the
// header is not, a read error otherwise.
HRESULT ProbeCompoundHeader(int fd);

// Reads the element tree of the file open at fd (which stays open and
// owned by the caller). Stream bytes stay in the file until used.
HRESULT ReadCompoundFile(int fd, const std::string& displayName, std::shared_ptr<Element>& root);

// Writes the tree as a complete compound file to the empty file open at fd
// (flushed and synced; fd stays open).
HRESULT WriteCompoundFile(int fd, const std::string& displayName, const Element& root);

// Maps an errno value of a file operation to the storage code.
HRESULT StgCodeFromErrno(int err, bool writing);

// Opens an existing regular file (flags as for open(2)) without ever
// waiting on it: a FIFO, a device or a folder is refused (STG_E_ACCESSDENIED)
// before anything is read from it. Answers the descriptor, or -1 with the
// code in hr.
int OpenRegularFile(const std::string& path, int flags, HRESULT& hr);

}  // namespace zelstg
