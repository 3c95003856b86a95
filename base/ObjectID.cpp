/*
 * Generates identifiers and moves them to and from archives. Generate takes its time and random
 * number from two process-wide function pointers, where null selects the built-in source. Read
 * must follow the order of Write, creation time, owner, random part, and leaves the last out for
 * older report files.
 */
#include "ObjectID.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "MFCArchive.h"

#include <cstdint>
#include <cstdlib>

namespace {
int DefaultRandom() { return std::rand() & 0x7FFF; }
CTime DefaultClock() { return CTime::GetCurrentTime(); }

ObjectID::RandomSource g_pfnRandom = nullptr;
ObjectID::ClockSource g_pfnClock = nullptr;
}  // namespace

const ObjectID& ObjectID::GetNull() {
    static const ObjectID nullId;
    return nullId;
}

void ObjectID::Reset(DWORD dwValue) {
    m_creationTime = CTime(static_cast<time_t>(dwValue));
    m_dwRandom = dwValue;
}

void ObjectID::Generate(DWORD dwOwner) {
    m_dwOwner = dwOwner;
    // The owner has been replaced by now, so a second call changes the owner alone.
    if (m_creationTime.GetTime() != 0 || m_dwRandom != 0) return;
    m_creationTime = (g_pfnClock != nullptr ? g_pfnClock : DefaultClock)();
    int r = (g_pfnRandom != nullptr ? g_pfnRandom : DefaultRandom)();
    // An installed source may answer outside 0..32767; 32768 would already overflow the 32-bit
    // result below. Within the range, 1 gives 131076.
    if (r < 0) r = 0;
    if (r > 32767) r = 32767;
    // Exact integer form of r * (4294967295 / 32767).
    m_dwRandom = static_cast<DWORD>(static_cast<ULONGLONG>(r) * 4294967295ULL / 32767ULL);
}

DWORD ObjectID::OwnerFromAddress(const void* pObject) {
    const auto n = static_cast<ULONGLONG>(reinterpret_cast<std::uintptr_t>(pObject));
    // For example, 0x00007F1200001000 folds to 0x00001000 ^ 0x00007F12 = 0x00006F12.
    return static_cast<DWORD>(n ^ (n >> 32));
}

void ObjectID::Read(MFCArchive& ar) {
    ar.ReadTime(m_creationTime);
    ar.ReadDWord(m_dwOwner);
    // The gate applies to the report file itself only: an in-memory copy
    // made while such a report loads is written in the current form.
    if (GetArchiveMode() == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(ar, ZEL_BUILD_RANDOM_ID_PART))
        m_dwRandom = 0;
    else
        ar.ReadDWord(m_dwRandom);
}

void ObjectID::Write(MFCArchive& ar) const {
    ar.WriteTime(m_creationTime);
    ar.WriteDWord(m_dwOwner);
    ar.WriteDWord(m_dwRandom);
}

ObjectID::RandomSource ObjectID::SetRandomSource(RandomSource pfnSource) {
    RandomSource pfnPrevious = g_pfnRandom;
    g_pfnRandom = pfnSource;
    return pfnPrevious;
}

ObjectID::ClockSource ObjectID::SetClockSource(ClockSource pfnSource) {
    ClockSource pfnPrevious = g_pfnClock;
    g_pfnClock = pfnSource;
    return pfnPrevious;
}
