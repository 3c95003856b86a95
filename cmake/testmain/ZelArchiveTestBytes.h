// Byte builders for tests that write stored forms by hand or check what was
// written: little-endian integers, raw and length-prefixed texts, class
// records, and reading a file whole. Needs nothing but the Windows integer
// types, so tests of the platform stand-ins can use it too.
//
// Everything lives in namespace zeltest; a folder's own support header brings
// in the names its tests use (using zeltest::Word; ...).
#pragma once

#include "wintypes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace zeltest {

using Bytes = std::vector<BYTE>;

// The parts one after the other.
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Byte(BYTE b) { return {b}; }
inline Bytes Word(WORD w) { return {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)}; }
inline Bytes DWord(DWORD d) {
    return {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
}

// The bytes of a text, without length or terminator.
inline Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The framework's short string form: a BYTE length, then the bytes. Only for
// texts below 255 bytes (longer ones take the 0xFF escape, written by hand).
inline Bytes Str(std::string_view text) {
    Bytes out{static_cast<BYTE>(text.size())};
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// A new-class record: WORD 0xFFFF, WORD schema, WORD name length, the name.
inline Bytes ClassRecord(std::string_view name, WORD schema) {
    return Cat({Word(0xFFFF), Word(schema), Word(static_cast<WORD>(name.size())), Text(name)});
}

// Whether the bytes hold the text anywhere (a name, a secret that must not
// be stored in clear, ...).
inline bool Contains(const Bytes& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// The little-endian DWORD at p (unaligned reads are fine).
inline DWORD DWordAt(const void* p) {
    BYTE b[4];
    std::memcpy(b, p, sizeof b);
    return static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
           static_cast<DWORD>(b[3]) << 24;
}

// The whole content of a file (empty when it cannot be read).
inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zeltest
