// Damaged copies of a catalog file, for the damaged-catalog tests and the
// catalog reader's fuzz corpus.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class IStorage;

struct DamagedCatalog {
    DamagedCatalog(std::string what, std::function<bool(IStorage& root)> change, bool bMustFail)
        : name(std::move(what)), damage(std::move(change)), mustFail(bMustFail) {}
    // A damage done to the copy's bytes.
    static DamagedCatalog OfBytes(std::string what, std::function<void(std::string& bytes)> change) {
        DamagedCatalog c(std::move(what), nullptr, false);
        c.damageBytes = std::move(change);
        return c;
    }

    std::string name;  // what was done, e.g. "Contents/MetaDataRoot zeroed"
    // Changes the copy, opened for writing; false when it could not.
    std::function<bool(IStorage& root)> damage;
    // True when no reader may open the result fully.
    bool mustFail = false;
    // Or changes the copy's bytes, the compound file's own header, sector
    // tables and directory among them (used when `damage` is empty).
    std::function<void(std::string& bytes)> damageBytes;
};

// The damages of every stream and storage of the catalog at path: each
// stream zeroed, cut to half, emptied, removed and replaced by a storage of
// its name; the contents storage removed and replaced by a stream; the
// header's format version set below, at and above the versions read; bytes
// of each stream, and of the whole file, flipped at random (fixed seeds).
std::vector<DamagedCatalog> MakeDamagedCatalogs(const std::string& path);

// Copies the catalog at from to to and damages the copy.
bool WriteDamagedCatalog(const std::string& from, const DamagedCatalog& damage, const std::string& to);
