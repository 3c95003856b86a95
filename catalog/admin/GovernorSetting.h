// GovernorSetting: the state of one governed setting for a report document
// and a query - the value in force, the limit the governor imposes, and
// whether the user may change the setting. Records are passed by value.
#pragma once

#include "wintypes.h"

#include <cstring>

class GovernorSetting {
public:
    // Kinds of value and limit.
    enum Tag : DWORD {
        TAG_NONE = 0,
        TAG_COUNT = 1,       // unsigned 32-bit (0xFFFFFFFF = no limit)
        TAG_SHORT = 2,       // 16-bit (0xFFFF = no limit)
        TAG_FLAG = 3,        // BOOL
        TAG_PERMISSION = 4,  // 0 allowed, 1 warn, 2 denied
        TAG_CHOICE = 5,      // 32-bit number
        TAG_KIND = 6,        // data-source kind 0..4; limit: five switches
    };
    // Whether the user may change the setting.
    enum EditState : DWORD {
        EDIT_NONE = 0,
        EDIT_WITHIN_LIMIT = 1,
        EDIT_FREE = 3,
    };

    GovernorSetting() { std::memset(m_limit, 0, sizeof m_limit); }

    BOOL HasValue() const { return m_valueTag != TAG_NONE; }
    BOOL HasLimit() const { return m_limitTag != TAG_NONE; }
    DWORD GetValueTag() const { return m_valueTag; }
    DWORD GetLimitTag() const { return m_limitTag; }
    DWORD GetEditState() const { return m_editState; }
    void SetEditState(DWORD n) { m_editState = n; }
    // The flag value; FALSE when the value is not a flag.
    BOOL GetFlag() const { return m_valueTag == TAG_FLAG ? static_cast<BOOL>(m_value) : FALSE; }

    BOOL GetCountValue(DWORD& r) const { return GetValue(TAG_COUNT, r); }
    BOOL GetShortValue(WORD& r) const { return GetValue16(r); }
    BOOL GetFlagValue(BOOL& r) const { return GetValueInt(TAG_FLAG, r); }
    BOOL GetPermissionValue(int& r) const { return GetValueInt(TAG_PERMISSION, r); }
    BOOL GetChoiceValue(DWORD& r) const { return GetValue(TAG_CHOICE, r); }
    BOOL GetKindValue(DWORD& r) const { return GetValue(TAG_KIND, r); }
    void SetCountValue(DWORD v) { SetValue(TAG_COUNT, v); }
    void SetShortValue(WORD v) { SetValue(TAG_SHORT, v); }
    void SetFlagValue(BOOL v) { SetValue(TAG_FLAG, v ? 1u : 0u); }
    void SetPermissionValue(int v) { SetValue(TAG_PERMISSION, static_cast<DWORD>(v)); }
    void SetChoiceValue(DWORD v) { SetValue(TAG_CHOICE, v); }
    void SetKindValue(DWORD v) { SetValue(TAG_KIND, v); }

    BOOL GetCountLimit(DWORD& r) const { return GetLimit32(TAG_COUNT, r); }
    BOOL GetShortLimit(WORD& r) const;
    BOOL GetFlagLimit(BOOL& r) const;
    BOOL GetPermissionLimit(int& r) const;
    BOOL GetChoiceLimit(DWORD& r) const { return GetLimit32(TAG_CHOICE, r); }
    // The five switches, one per kind 0 to 4.
    BOOL GetKindLimit(DWORD (&r)[5]) const;
    void SetCountLimit(DWORD v) { SetLimit32(TAG_COUNT, v); }
    void SetShortLimit(WORD v);
    void SetFlagLimit(BOOL v) { SetLimit32(TAG_FLAG, v ? 1u : 0u); }
    void SetPermissionLimit(int v) { SetLimit32(TAG_PERMISSION, static_cast<DWORD>(v)); }
    void SetChoiceLimit(DWORD v) { SetLimit32(TAG_CHOICE, v); }
    void SetKindLimit(const DWORD (&v)[5]);

private:
    BOOL GetValue(DWORD tag, DWORD& r) const;
    BOOL GetValue16(WORD& r) const;
    template <class T>
    BOOL GetValueInt(DWORD tag, T& r) const {
        if (m_valueTag != tag) return FALSE;
        r = static_cast<T>(m_value);
        return TRUE;
    }
    void SetValue(DWORD tag, DWORD v);
    BOOL GetLimit32(DWORD tag, DWORD& r) const;
    void SetLimit32(DWORD tag, DWORD v);
    void SetLimitTag(DWORD tag);

    DWORD m_valueTag = TAG_NONE;
    DWORD m_value = 0;
    DWORD m_limitTag = TAG_NONE;
    BYTE m_limit[20];
    DWORD m_editState = EDIT_NONE;
};
