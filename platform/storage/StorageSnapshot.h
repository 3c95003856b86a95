// A storage's whole element tree copied into memory and written back as it
// was: what a program keeps of data that it does not understand (another
// program's objects inside its own files) so that a save gives them back
// byte for byte.
//
// Reading takes what it can: an element that cannot be opened or read is
// left out and the snapshot says it is incomplete, but every other element
// is kept (a damaged part never costs the rest).
#pragma once

#include "StorageInterfaces.h"
#include "wintypes.h"

#include <memory>
#include <string>
#include <vector>

struct StorageSnapshot {
    struct Element {
        std::string name;
        // A stream's bytes, or (for a storage) its own snapshot.
        std::vector<BYTE> bytes;
        std::unique_ptr<StorageSnapshot> pStorage;
        bool IsStorage() const { return pStorage != nullptr; }
    };
    CLSID clsid{};
    std::vector<Element> elements;
    // False when some element could not be read (it is not in elements).
    bool bComplete = true;

    // The stream of that name directly in this storage; null when there is none.
    const std::vector<BYTE>* FindStream(const std::string& name) const;
    // The whole tree's bytes, for limits on what is kept.
    size_t GetTotalBytes() const;
};

// Reads every element of pStorage (recursively). Elements beyond
// nByteLimit bytes in all are left out (the snapshot is then incomplete).
void ReadStorageSnapshot(IStorage* pStorage, StorageSnapshot& snapshot, size_t nByteLimit = size_t(1) << 30);

// Writes the snapshot's elements and class into pStorage (which should be
// empty). S_OK, or the first failure's code.
HRESULT WriteStorageSnapshot(const StorageSnapshot& snapshot, IStorage* pStorage);
