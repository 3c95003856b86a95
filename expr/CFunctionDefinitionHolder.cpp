/*
 * Keeps one definition's token lists, argument masks and same-type groups, and copies, releases
 * and archives them. Tokens come in through the Set forms, which take them over, and go out
 * through the Copy forms as clones; the destructor, the Set forms and a load all drop held tokens
 * through ReleaseTokens. Serialize stores and loads the fields in one fixed order, so a change to
 * either branch needs its match in the other. The helpers at the top tell the loading branch which
 * fields a report file does not contain.
 */
#include "CFunctionDefinitionHolder.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

IMPLEMENT_SERIAL(CFunctionDefinitionHolder, ZelObject, 0)

namespace {

// Definitions embedded in old reports lack the later fields; the gates
// concern files only (a copy through memory carries every field).
bool ReportOlderThan(const CArchive& ar, WORD build) { return GetArchiveMode() == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(ar, build); }

// Reports written by version 3.0.1 before build 15157 did not store the
// display name.
bool ReportWithoutDisplayName(const CArchive& ar) {
    // A copy through memory always ends here, so it reads the display name that the storing branch
    // writes unconditionally.
    if (!ReportOlderThan(ar, 15157)) return false;
    const IZelLoadingReport* report = GetArchiveLoadingReport(ar);
    // The blank is part of the comparison, so a signature starting with "3.0.12" does not match.
    return report != nullptr && report->GetSignatureText().Left(6) == "3.0.1 ";
}

}  // namespace

CFunctionDefinitionHolder::CFunctionDefinitionHolder() = default;

CFunctionDefinitionHolder::~CFunctionDefinitionHolder() {
    ReleaseTokens(m_callTokens);
    ReleaseTokens(m_definitionTokens);
    ReleaseTokens(m_databaseTokens);
}

void CFunctionDefinitionHolder::ReleaseTokens(CObList& list) {
    while (!list.IsEmpty()) {
        CObject* ob = list.RemoveHead();
        // A ZelObject is given up through Release, while other objects are deleted directly.
        if (auto* zel = dynamic_cast<ZelObject*>(ob))
            zel->Release();
        else
            delete ob;
    }
}

void CFunctionDefinitionHolder::MoveTokens(CObList& from, CObList& to) {
    // The target is emptied first, so from and to must be different lists. Only pointers move
    // after that, which passes ownership without copying.
    ReleaseTokens(to);
    while (!from.IsEmpty()) to.AddTail(from.RemoveHead());
}

void CFunctionDefinitionHolder::AppendCopies(const CObList& from, CObList& to, int archiveMode) {
    for (POSITION pos = from.GetHeadPosition(); pos;) {
        // A null clone is left out, so the target can gain fewer tokens than the source holds.
        // Tokens already in the target stay.
        if (CObject* copy = Clone(from.GetNext(pos), archiveMode)) to.AddTail(copy);
    }
}

void CFunctionDefinitionHolder::SetCallTokens(CObList& list) { MoveTokens(list, m_callTokens); }
void CFunctionDefinitionHolder::SetDefinitionTokens(CObList& list) { MoveTokens(list, m_definitionTokens); }
void CFunctionDefinitionHolder::SetDatabaseDefinitionTokens(CObList& list) { MoveTokens(list, m_databaseTokens); }

void CFunctionDefinitionHolder::CopyCallTokens(CObList& list, int archiveMode) const {
    AppendCopies(m_callTokens, list, archiveMode);
}

void CFunctionDefinitionHolder::CopyDefinitionTokens(CObList& list, BOOL databaseForm, int archiveMode) const {
    AppendCopies(databaseForm ? m_databaseTokens : m_definitionTokens, list, archiveMode);
}

WORD CFunctionDefinitionHolder::GetArgumentType(int index, BOOL restricted) const {
    const CUIntArray& masks = GetArgumentTypes(restricted);
    if (index < 0 || index >= masks.GetSize()) return 0;
    return static_cast<WORD>(masks[index]);
}

void CFunctionDefinitionHolder::SetArgumentGroups(int plainCount, int markedCount, WORD resultLetter,
                                                  const CWordArray& letters) {
    m_plainCount = plainCount;
    m_markedCount = markedCount;
    // Stays -1 unless a group is opened for resultLetter below. As letter 0 never opens a group, a
    // resultLetter of 0 also leaves it at -1.
    m_resultGroup = -1;
    m_groups.clear();
    std::vector<WORD> groupLetters;
    for (INT_PTR i = 0; i < letters.GetSize(); ++i) {
        const WORD letter = letters[i];
        if (letter == 0) continue;
        size_t g = 0;
        while (g < groupLetters.size() && groupLetters[g] != letter) ++g;
        // Group numbers follow the first appearance of each letter, and groupLetters runs parallel
        // to m_groups. With letters 5, 0, 7, 5 and resultLetter 7, the groups become {0, 3} and
        // {2}, and the result group is 1.
        if (g == groupLetters.size()) {
            groupLetters.push_back(letter);
            m_groups.push_back(std::make_unique<CWordArray>());
            if (letter == resultLetter) m_resultGroup = static_cast<int>(g);
        }
        m_groups[g]->Add(static_cast<WORD>(i));
    }
}

int CFunctionDefinitionHolder::GetSameTypeGroup(int index, CWordArray& positions) const {
    // Cleared before the index check, so a bad index cannot leave an earlier group's positions
    // behind.
    positions.RemoveAll();
    if (index < 0 || index >= GetSameTypeGroupCount()) return 0;
    positions.Copy(*m_groups[static_cast<size_t>(index)]);
    return static_cast<int>(positions.GetSize());
}

void CFunctionDefinitionHolder::SerializeMasks(MFCArchive& ar, CUIntArray& masks) {
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(masks.GetSize()));
        for (INT_PTR i = 0; i < masks.GetSize(); ++i) ar.WriteWord(static_cast<WORD>(masks[i]));
        return;
    }
    const WORD count = ar.ReadWord();
    // Each mask takes two bytes in the archive; the count is checked against that before the array
    // is sized by it.
    ar.CheckBytesLeft(static_cast<ULONGLONG>(count) * 2);
    masks.SetSize(count);
    for (WORD i = 0; i < count; ++i) masks[i] = ar.ReadWord();
}

void CFunctionDefinitionHolder::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsLoading()) {
        ReleaseTokens(m_callTokens);
        ReleaseTokens(m_definitionTokens);
        ReleaseTokens(m_databaseTokens);
    }
    SerializeObList(ar, m_callTokens, TRUE);
    SerializeObList(ar, m_definitionTokens, TRUE);
    SerializeObList(ar, m_databaseTokens, TRUE);
    SerializeMasks(ar, m_argumentTypes);
    SerializeMasks(ar, m_restrictedTypes);
    if (ar.IsStoring()) {
        ar.WriteUInt16(m_restricted);
        ar.WriteString(m_name);
        ar.WriteString(m_helpText);
        ar.WriteWord(static_cast<WORD>(m_argumentCount));
        ar.WriteWord(static_cast<WORD>(m_resultType));
        ar.WriteWord(static_cast<WORD>(m_kind));
        ar.WriteString(m_displayName);
        ar.WriteWord(static_cast<WORD>(m_markedCount));
        ar.WriteWord(static_cast<WORD>(m_plainCount));
        ar.WriteWord(static_cast<WORD>(m_resultGroup));
        ar.WriteWord(static_cast<WORD>(m_groups.size()));
        for (const auto& group : m_groups) group->Serialize(ar);
        return;
    }
    m_restricted = ar.ReadUInt16();
    ar.ReadString(m_name);
    ar.ReadString(m_helpText);
    m_argumentCount = static_cast<SHORT>(ar.ReadWord());
    m_resultType = static_cast<SHORT>(ar.ReadWord());
    m_kind = static_cast<SHORT>(ar.ReadWord());
    // Emptied first because the read may be skipped; GetDisplayName then falls back to the name.
    m_displayName.Empty();
    if (!ReportWithoutDisplayName(ar)) ar.ReadString(m_displayName);
    m_groups.clear();
    // These reports end the definition here. With no groups, GetSameTypeGroup answers 0 for index
    // 0 as well.
    if (ReportOlderThan(ar, 15172)) {
        m_markedCount = 0;
        m_plainCount = 0;
        m_resultGroup = 0;
        return;
    }
    m_markedCount = static_cast<SHORT>(ar.ReadWord());
    m_plainCount = static_cast<SHORT>(ar.ReadWord());
    // The cast through SHORT restores the sign: -1 is stored as 65535 and comes back as -1.
    m_resultGroup = static_cast<SHORT>(ar.ReadWord());
    const WORD groups = ar.ReadWord();
    // Two bytes is the least a group can take, since even an empty CWordArray stores its count.
    ar.CheckBytesLeft(static_cast<ULONGLONG>(groups) * 2);
    for (WORD g = 0; g < groups; ++g) {
        auto group = std::make_unique<CWordArray>();
        group->Serialize(ar);
        m_groups.push_back(std::move(group));
    }
}
