// What the property tests share: the byte builders and archive helpers, and
// reading a property back from bytes.
#pragma once

#include "ZelArchiveTestSupport.h"

#include "Exceptions.h"
#include "MFCArchive.h"

#include <gtest/gtest.h>

namespace propstest {

using zeltest::Byte;
using zeltest::Bytes;
using zeltest::Cat;
using zeltest::DWord;
using zeltest::Str;
using zeltest::Word;

// The bytes the object's own Serialize writes.
template <class T>
Bytes StoreMembers(T& object) {
    return zeltest::StoreBytes([&](MFCArchive& ar) { object.Serialize(ar); });
}

// Reads the bytes into the object; answers how many were left unread.
template <class T>
ULONGLONG LoadMembers(const Bytes& bytes, T& object) {
    return zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) { object.Serialize(ar); });
}

// Every shortened form of a stored object is refused with the archive's
// error and leaves the object it was read into unchanged (compared with
// same(before, after)).
template <class T, class Same>
void ExpectTruncationsRefused(const Bytes& bytes, const T& unchanged, Same same) {
    for (size_t n = 0; n < bytes.size(); ++n) {
        T read(unchanged);
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_THROW(LoadMembers(cut, read), CArchiveException) << "cut at " << n;
        EXPECT_TRUE(same(read, unchanged)) << "cut at " << n;
    }
}

}  // namespace propstest
