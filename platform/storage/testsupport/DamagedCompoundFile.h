// Damage done to copies of a compound file, for the tests that open damaged
// catalogs and reports and for the seed corpora of their readers' fuzz
// targets: streams rewritten, emptied, removed or replaced by a storage,
// storages replaced by a stream, and the file's own bytes changed (its
// header, sector tables and directory as well as the streams' sectors).
// Every damage is deterministic: a seed picks what a random one changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class IStorage;

namespace zeltest {

// An element of a compound file by its path ("Contents/MetaDataRoot").
struct CompoundElement {
    std::string path;
    bool isStorage = false;
};

// Every storage and stream below the root of the file at path, parents
// before their children; empty when the file does not open.
std::vector<CompoundElement> ListCompoundElements(const std::string& path);

// Changes to the elements of a copy opened for writing; each answers false
// when it could not be made.
bool RewriteCompoundStream(IStorage& root, const std::string& path, const std::function<void(std::string&)>& change);
bool RemoveCompoundElement(IStorage& root, const std::string& path);
bool ReplaceByStorage(IStorage& root, const std::string& path);
bool ReplaceByStream(IStorage& root, const std::string& path);

// One to eight bytes changed at places the seed picks (nothing in an empty
// text).
void FlipBytes(std::string& bytes, unsigned seed);

// Changes the size the file's directory gives the stream of that name (its
// sectors stay as they are); false when the directory names no such
// stream.
bool SetDirectoryStreamSize(std::string& bytes, const std::string& name, unsigned long size);
// The size the directory gives it; false when it names no such stream.
bool GetDirectoryStreamSize(const std::string& bytes, const std::string& name, unsigned long& size);

// One damage: to the elements (when `elements` is set) or to the bytes of
// the whole file.
struct CompoundFileDamage {
    std::string name;  // what was done, e.g. "Contents zeroed"
    std::function<bool(IStorage& root)> elements;
    std::function<void(std::string& bytes)> bytes;
};

// Copies the file at from to to and damages the copy; false when the copy
// or the damage could not be made.
bool WriteDamagedCopy(const std::string& from, const CompoundFileDamage& damage, const std::string& to);

}  // namespace zeltest
