#include "DetailSpec.h"

#include "AtQCol.h"
#include "MFCArchive.h"
#include "StoredFormItems.h"

IMPLEMENT_SERIAL(DetailSpec, ZelObject, 0)

DetailSpec::DetailSpec(AtQCol* pColumn, const std::vector<BYTE>& levels, int nTotalFunction, int nAggregateKind,
                       BOOL bRowOverall, BOOL bColumnOverall, AtQCol* pSecondColumn, int nOptionWord)
    : m_pColumn(pColumn),
      m_pSecondColumn(pSecondColumn),
      m_nOptionWord(nOptionWord),
      m_nTotalFunction(nTotalFunction),
      m_nAggregateKind(nAggregateKind),
      m_levels(levels),
      m_bRowOverall(bRowOverall),
      m_bColumnOverall(bColumnOverall) {}

BOOL DetailSpec::GetLevelFlag(int nIndex) const {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < m_levels.size() && m_levels[static_cast<size_t>(nIndex)] != 0;
}

void DetailSpec::SetLevelFlag(int nIndex, BOOL bFlag) {
    if (nIndex < 0) return;
    if (static_cast<size_t>(nIndex) >= m_levels.size()) m_levels.resize(static_cast<size_t>(nIndex) + 1, 0);
    m_levels[static_cast<size_t>(nIndex)] = bFlag ? 1 : 0;
}

void DetailSpec::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ArchiveWriteObject(ar, m_pColumn);
        ArchiveWriteObject(ar, m_pSecondColumn);
    } else {
        m_pColumn = ReadTypedObject<AtQCol>(ar);
        m_pSecondColumn = ReadTypedObject<AtQCol>(ar);
    }
    StoredForm::Word(ar, m_nOptionWord);
    StoredForm::Word(ar, m_nTotalFunction);
    StoredForm::Word(ar, m_nAggregateKind);
    if (ar.IsStoring()) {
        ar.WriteDWord(static_cast<DWORD>(m_levels.size()));
        for (BYTE flag : m_levels) ar.WriteUInt16(flag);
    } else {
        const DWORD dwCount = ar.ReadDWord();
        // One flag at a time: a damaged count ends at the end of the file
        // instead of asking for its memory up front.
        m_levels.clear();
        for (DWORD i = 0; i < dwCount; ++i) m_levels.push_back(static_cast<BYTE>(ar.ReadWord() & 0xFF));
    }
    int nRowOverall = m_bRowOverall ? 1 : 0;
    int nColumnOverall = m_bColumnOverall ? 1 : 0;
    StoredForm::U16(ar, nRowOverall);
    StoredForm::U16(ar, nColumnOverall);
    m_bRowOverall = nRowOverall;
    m_bColumnOverall = nColumnOverall;
}
