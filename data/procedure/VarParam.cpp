/*
 * Bind lets a run's argument override the declared type and length; Unbind restores them.
 */
#include "data/procedure/VarParam.h"

void CVarParam::Bind(const VARIANT& argument, WORD wType, WORD wLength) {
    m_argument = argument;
    m_wType = wType;
    m_wLength = wLength;
}

void CVarParam::Unbind() {
    m_argument.reset();
    m_wType = m_wDeclaredType;
    m_wLength = m_wDeclaredLength;
}
