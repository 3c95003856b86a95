// The in-memory element tree behind every open storage. Stream bytes are
// shared between trees (the committed state and a transaction's working copy)
// and copied only when one side writes; bytes of a stream that was read from
// a file stay in the file until they are first needed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "StgDefs.h"

typedef struct _GsfInput GsfInput;

namespace zelstg {

// The bytes of one stream: either materialized in memory or still in the
// source file (a libgsf input over the stream).
class StreamBytes {
public:
    StreamBytes() = default;
    StreamBytes(GsfInput* source, ULONGLONG size);  // takes a reference on source
    StreamBytes(const StreamBytes& other);          // same bytes, same source
    StreamBytes& operator=(const StreamBytes&) = delete;
    ~StreamBytes();

    // Bytes of a stream that the file lists but whose data cannot be found:
    // every read answers STG_E_DOCFILECORRUPT until the stream is replaced.
    static std::shared_ptr<StreamBytes> Damaged();

    ULONGLONG Size() const { return source_ ? sourceSize_ : data_.size(); }
    // Reads up to cb bytes at offset; answers the number read or a failure.
    HRESULT ReadAt(ULONGLONG offset, void* out, ULONG cb, ULONG* read);
    // Makes the bytes live in memory (before any change).
    HRESULT Materialize();
    // Only valid after Materialize.
    std::vector<BYTE>& Data() { return data_; }

private:
    std::vector<BYTE> data_;
    GsfInput* source_ = nullptr;
    ULONGLONG sourceSize_ = 0;
    bool damaged_ = false;
};

struct Element {
    std::string name;
    bool isStorage = false;
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME ctime{};
    FILETIME mtime{};
    FILETIME atime{};
    // Storages: the children, in enumeration order.
    std::vector<std::shared_ptr<Element>> children;
    // Streams: never null.
    std::shared_ptr<StreamBytes> bytes;

    static std::shared_ptr<Element> NewStream(std::string name);
    static std::shared_ptr<Element> NewStorage(std::string name);

    // Child lookup by name, case-insensitive as element names are.
    std::shared_ptr<Element> Find(std::string_view childName) const;
    bool Remove(const Element* child);
    // Total of the stream sizes below this storage.
    ULONGLONG StreamBytesTotal() const;
};

// A copy of the element and its whole subtree with new nodes; stream bytes
// are shared until either side writes.
std::shared_ptr<Element> CloneTree(const Element& source);
// Replaces the contents of target (children, class, state, times) by a clone
// of the contents of source; the target keeps its name.
void AssignContents(Element& target, const Element& source);

// Element names: 1 to 31 UTF-16 units, none of '/', '\\', ':', '!'.
HRESULT CheckElementName(LPCOLESTR name);
bool NamesEqual(std::string_view a, std::string_view b);

FILETIME NowFileTime();

}  // namespace zelstg
