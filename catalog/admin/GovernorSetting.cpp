/*
 * Keeps one value and one limit, each readable only under the tag it was stored with; a getter
 * asked for another kind returns FALSE and leaves its output untouched. Setting either side drops
 * the other when their kinds do not fit together.
 */
#include "GovernorSetting.h"

BOOL GovernorSetting::GetValue(DWORD tag, DWORD& r) const {
    if (m_valueTag != tag) return FALSE;
    r = m_value;
    return TRUE;
}

BOOL GovernorSetting::GetValue16(WORD& r) const {
    if (m_valueTag != TAG_SHORT) return FALSE;
    r = static_cast<WORD>(m_value);
    return TRUE;
}

// Order matters for a flag with a permission limit: limit first, then flag keeps both, while the
// reverse order loses the flag in SetLimitTag.
void GovernorSetting::SetValue(DWORD tag, DWORD v) {
    m_valueTag = tag;
    m_value = v;
    // A flag may stand beside a flag or a permission limit.
    const BOOL bKeep = m_limitTag == tag || (tag == TAG_FLAG && m_limitTag == TAG_PERMISSION);
    if (!bKeep) m_limitTag = TAG_NONE;
}

void GovernorSetting::SetLimitTag(DWORD tag) {
    m_limitTag = tag;
    // Clears all 20 bytes, so a shorter limit leaves nothing of a longer one behind.
    std::memset(m_limit, 0, sizeof m_limit);
    if (m_valueTag != tag) m_valueTag = TAG_NONE;
}

BOOL GovernorSetting::GetLimit32(DWORD tag, DWORD& r) const {
    if (m_limitTag != tag) return FALSE;
    std::memcpy(&r, m_limit, sizeof r);
    return TRUE;
}

void GovernorSetting::SetLimit32(DWORD tag, DWORD v) {
    SetLimitTag(tag);
    std::memcpy(m_limit, &v, sizeof v);
}

BOOL GovernorSetting::GetShortLimit(WORD& r) const {
    if (m_limitTag != TAG_SHORT) return FALSE;
    std::memcpy(&r, m_limit, sizeof r);
    return TRUE;
}

void GovernorSetting::SetShortLimit(WORD v) {
    SetLimitTag(TAG_SHORT);
    std::memcpy(m_limit, &v, sizeof v);
}

BOOL GovernorSetting::GetFlagLimit(BOOL& r) const {
    DWORD v = 0;
    if (!GetLimit32(TAG_FLAG, v)) return FALSE;
    r = static_cast<BOOL>(v);
    return TRUE;
}

BOOL GovernorSetting::GetPermissionLimit(int& r) const {
    DWORD v = 0;
    if (!GetLimit32(TAG_PERMISSION, v)) return FALSE;
    r = static_cast<int>(v);
    return TRUE;
}

BOOL GovernorSetting::GetKindLimit(DWORD (&r)[5]) const {
    if (m_limitTag != TAG_KIND) return FALSE;
    // r is a reference to the whole array, so sizeof r is 20 bytes, the full size of m_limit.
    std::memcpy(r, m_limit, sizeof r);
    return TRUE;
}

void GovernorSetting::SetKindLimit(const DWORD (&v)[5]) {
    SetLimitTag(TAG_KIND);
    std::memcpy(m_limit, v, sizeof v);
}
