// Enumeration of a storage's elements, taken as a snapshot when it is made.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "StorageInterfaces.h"

namespace zelstg {

class EnumStatStg final : public IEnumSTATSTG {
public:
    // entries carry everything but the names, which come separately.
    EnumStatStg(std::vector<STATSTG> entries, std::vector<std::string> names);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) override;
    HRESULT Skip(ULONG celt) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumSTATSTG** ppenum) override;

private:
    ~EnumStatStg() = default;

    std::atomic<ULONG> refs_{1};
    std::vector<STATSTG> entries_;
    std::vector<std::string> names_;
    std::size_t next_ = 0;
};

}  // namespace zelstg
