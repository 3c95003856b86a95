/*
 * Implements the tables of the metadata tree and their columns: storing and loading them, naming
 * them in SQL and on screen, and copying them. In SQL a table gives its qualified name and a
 * correlation name such as T3, and its columns are addressed through that correlation name. The
 * correlation number comes from the current SqlGenerationRun when that has one for the table, else
 * from the table's own field. A table needs its identifier before its columns can get theirs,
 * because they share its table number. Each Serialize must read in exactly the order it writes.
 */
#include "AtTable.h"

#include <memory>

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "CatalogVersion.h"
#include "CRqtSpecTable.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "NlsInfo.h"
#include "PathUtils.h"
#include "ResourceTextOr.h"
#include "SqlGenerationRun.h"
#include "ZelTextIds.h"

IMPLEMENT_DYNAMIC(AtTable, AtParent)
IMPLEMENT_SERIAL(AtDbTable, AtTable, 0)
IMPLEMENT_SERIAL(AtColumn, AtMeta, 0)

namespace {

// The catalog's texts are written without the names a catalog file can
// rebuild from its tree: only when the catalog itself goes to its file.
BOOL IsWritingCatalogFile() { return IsWritingCatalog() && GetArchiveMode() == ZEL_ARCHIVE_FILE; }
BOOL IsReadingCatalogFile(const CArchive& ar) { return IsReadingCatalog(ar) && GetArchiveMode() == ZEL_ARCHIVE_FILE; }

// Before build 15923 flags were stored as 16-bit values.
BOOL ReadFlag(MFCArchive& ar) {
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS)) return ar.ReadUInt16() != 0;
    return ar.ReadBool();
}

}  // namespace

// Codes outside the listed ones, such as 9, 10 or 16, give 0, the same value AtMeta::GetValueType
// answers by default. Code 11 belongs with 4 to 8 and gives 2.
int ColumnTypeToExprType(int nTypeCode) {
    if (nTypeCode >= 1 && nTypeCode <= 3) return 3;
    if ((nTypeCode >= 4 && nTypeCode <= 8) || nTypeCode == 11) return 2;
    switch (nTypeCode) {
        case 12: return 4;
        case 13: return 5;
        case 14: return 6;
        case 15: return 7;
        case 17:
        case 18: return 8;
        default: return 0;
    }
}

// Lowers the whole text, then capitalises the first character and each one after a run of blanks
// or underscores, which becomes a single blank: "ORDER__line_ID" becomes "Order Line Id".
void MakeFriendlyName(CString& text) {
    CString lowered(text);
    lowered.MakeLower();
    std::string copy = lowered.Str();
    const BOOL bMultiByte = IsMultiByteEnabled();
    auto isSeparator = [](char c) { return c == ' ' || c == '_'; };
    CString out;
    bool bPending = false;
    size_t i = 0;
    while (i < copy.size()) {
        const char c = copy[i];
        // A multi-byte character is copied whole, because its trail byte could otherwise be taken
        // for a separator or a letter. It is not capitalised, but a pending blank is still written
        // before it.
        if (bMultiByte && _ismbblead(static_cast<unsigned char>(c))) {
            if (bPending) out += ' ';
            bPending = false;
            const size_t n = _mbclen(copy.c_str() + i);
            out += CString(copy.c_str() + i, static_cast<int>(n));
            i += n;
            continue;
        }
        if (isSeparator(c)) {
            if (i == 0 || isSeparator(copy[i - 1])) {
                // Erasing instead of advancing keeps i at 0 after leading separators, so the first
                // real character is still capitalised.
                copy.erase(i, 1);
            } else {
                // The blank is only noted here and written with the next character, so trailing
                // separators leave none behind.
                bPending = true;
                ++i;
            }
            continue;
        }
        if (i == 0 || bPending) {
            if (bPending) out += ' ';
            CString one(c);
            one.MakeUpper();
            out += one;
            bPending = false;
        } else {
            out += c;
        }
        ++i;
    }
    text = out;
}

// ---- AtTable ---------------------------------------------------------------

AtTable::AtTable(const char* lpszName, AtParent* pParent, BOOL bSynonym, const char* lpszAlias)
    : AtParent(lpszName, pParent), m_alias(lpszAlias), m_bSynonym(bSynonym ? TRUE : FALSE) {}

size_t AtTable::GetMemorySize() const { return static_cast<size_t>(m_alias.GetLength()) + AtMeta::GetMemorySize(); }

void AtTable::Serialize(MFCArchive& ar) {
    AtParent::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_alias);
        ar.WriteDWord(m_nNextColumnSerial);
        ar.WriteWord(static_cast<WORD>(m_nQualificationLevel));
        ar.WriteBool(m_bSynonym);
        ar.WriteWord(static_cast<WORD>(m_nWeight));
        return;
    }
    ar.ReadString(m_alias);
    // The value is dropped, but it has to be read so that the following fields are taken from the
    // right place.
    if (IsReportBuildOlderThan(ar, ZEL_BUILD_NODE_IDS)) (void)ar.ReadDWord();  // an old member without use
    m_nNextColumnSerial = ar.ReadDWord();
    m_nQualificationLevel = static_cast<SHORT>(ar.ReadWord());
    m_bSynonym = ReadFlag(ar) ? TRUE : FALSE;
    // Builds before this one stored no weight, so nothing may be read for them and 5 is assumed.
    m_nWeight = IsReportBuildOlderThan(ar, ZEL_BUILD_FIRST_CATALOG) ? 5 : static_cast<SHORT>(ar.ReadWord());
}

void AtTable::GetName(CString& text) const {
    if (HasAlias()) {
        text = m_alias + " (" + GetName() + ")";
    } else {
        text = GetName();
    }
}

// Appends to the text, while GetName replaces it. The table's own qualification level limits the
// prefix (-1 all levels, 0 none), and unlike the base version no dot follows the name.
void AtTable::GetFullQualifiedName(CString& text) const {
    if (GetParent() != nullptr) GetParent()->GetQualifiedName(text, m_nQualificationLevel);
    text += QuoteIdentifier(GetName());
}

void AtTable::CollectTables(CObList& list) { list.AddTail(this); }

// A table without a number hands out the null identifier and leaves its counter alone. Table 7
// with next serial 3 gives {7, 3}, and then {7, 4}.
MetaListID AtTable::NewChildID() {
    if (GetID().GetTableNumber() == 0) return MetaListID();
    return MetaListID(GetID().GetTableNumber(), m_nNextColumnSerial++);
}

BOOL AtTable::MatchesName(const char* lpszName) const {
    return _mbsicmp(GetAliasOrName(), lpszName != nullptr ? lpszName : "") == 0;
}

AtTable::~AtTable() {
    // The run was given this table's address along with the number, so the entry must go before
    // the address becomes invalid.
    if (SqlGenerationRun* pRun = GetCurrentSqlGenerationRun()) pRun->ForgetCorrelationNumber(this);
}

// During a generation run the number is given to the run only; the table's own field stays as it
// was and applies again once the run is over.
void AtTable::SetCorrelationNumber(WORD wNumber) {
    if (SqlGenerationRun* pRun = GetCurrentSqlGenerationRun()) {
        pRun->SetCorrelationNumber(this, wNumber);
    } else {
        m_wCorrelationNumber = wNumber;
    }
}

void AtTable::SetStandingCorrelationNumber(WORD wNumber) {
    m_wCorrelationNumber = wNumber;
    // A number the run holds would take precedence over the field just set, so it is dropped.
    if (SqlGenerationRun* pRun = GetCurrentSqlGenerationRun()) pRun->ForgetCorrelationNumber(this);
}

WORD AtTable::GetCorrelationNumber() const {
    WORD wNumber = m_wCorrelationNumber;
    // The table's own number goes in as the default, and the lookup replaces it when the run has
    // one for this table.
    if (const SqlGenerationRun* pRun = GetCurrentSqlGenerationRun()) pRun->LookupCorrelationNumber(this, wNumber);
    return wNumber;
}

// Number 3 gives "T3"; number 0 means none and gives a plain "T".
void AtTable::AppendCorrelationName(CString& text) const {
    text += 'T';
    const WORD wNumber = GetCorrelationNumber();
    if (wNumber != 0) {
        CString number;
        number.Format("%u", static_cast<unsigned>(wNumber));
        text += number;
    }
}

// Keeps the counter above serials already in use: with next serial 4, noting serial 9 moves it to
// 10, while noting 2 changes nothing. The table number in the identifier is not compared.
void AtTable::NoteColumnSerial(const MetaListID& id) {
    if (id.GetSerial() >= m_nNextColumnSerial) m_nNextColumnSerial = id.GetSerial() + 1;
}

// Only the direct parent is examined; a table outside a tree is not local.
BOOL AtTable::IsLocalTable() const {
    const AtMeta* pParent = GetParent();
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(AtTblParent))) return FALSE;
    const int nKind = static_cast<const AtTblParent*>(pParent)->GetLevelKind();
    return nKind == AT_LEVEL_LOCAL_DATABASE || nKind == AT_LEVEL_LOCAL_FOLDER;
}

int AtTable::GetDepth() const {
    int nDepth = 0;
    for (const AtMeta* p = GetParent(); p != nullptr; p = p->GetParent()) {
        // The root does not count: a table under root, database and schema level has depth 2.
        if (!p->IsKindOf(RUNTIME_CLASS(AtRoot))) ++nDepth;
    }
    return nDepth;
}

void AtTable::GetDisplayName(CString& text) const {
    if (HasAlias()) {
        text = m_alias;
    } else if (IsLocalTable()) {
        GetName(text);
    } else {
        text = GetName();
    }
    MakeFriendlyName(text);
}

void AtTable::GetFileSafeName(CString& text) const {
    if (HasAlias()) {
        text = m_alias;
    } else if (IsLocalTable()) {
        // A local table is named by its path, so only the file name is kept and the extension
        // added anew: a path ending in "orders.zmb" gives "orders.zmb".
        text = SplitPath(GetName()).name + "." + ZelLoadTextOr(IDS_LOCAL_TABLE_EXTENSION, "zmb");
    } else {
        text = GetName();
    }
    text.Replace('*', '_');
    text.Replace('/', '_');
    text.Replace('?', '_');
    text.Replace('\\', '_');
}

// Carries over what the constructor does not take; CreateAlias calls it after the columns are
// copied.
void AtTable::CopySettingsTo(AtTable& other) const {
    other.m_nQualificationLevel = m_nQualificationLevel;
    other.m_nWeight = m_nWeight;
}

// ---- AtDbTable -------------------------------------------------------------

AtDbTable::~AtDbTable() = default;

void AtDbTable::Accept(MetaDataVisitor& visitor) { visitor.VisitDbTable(this); }

AtTable* AtDbTable::CreateAlias(const char* lpszAlias) {
    // Passing the parent registers the alias as a sibling of this table, with an identifier of its
    // own, so the parent then owns it.
    auto* pAlias = new AtDbTable(GetName(), GetParent(), IsSynonym(), lpszAlias);
    const CObList& columns = GetChildList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        // Each copied column registers with the alias and draws its serial there. The cast relies
        // on a table holding nothing but columns.
        static_cast<const AtColumn*>(columns.GetNext(pos))->CopyTo(pAlias);
    }
    CopySettingsTo(*pAlias);
    return pAlias;
}

CRqtSpecAtomicTable* AtDbTable::CreateRequestSpecNode() {
    CString name;
    CString correlation;
    GetFullQualifiedName(name);
    AppendCorrelationName(correlation);
    // The caller takes over the node; until the release, the unique_ptr deletes it if Init throws.
    auto pNode = std::make_unique<CRqtSpecAtomicTable>();
    pNode->Init(name, correlation, GetWeight());
    return pNode.release();
}

// ---- AtColumn --------------------------------------------------------------

AtColumn::AtColumn(const char* lpszName, AtTable* pTable, WORD wType) : AtMeta(lpszName, pTable), m_wType(wType) {}

AtColumn::~AtColumn() = default;

size_t AtColumn::GetMemorySize() const {
    return static_cast<size_t>(m_fullNameText.GetLength() + m_nameText.GetLength()) + AtMeta::GetMemorySize();
}

void AtColumn::Serialize(MFCArchive& ar) {
    AtMeta::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(m_wType);
        ar.WriteBool(m_bKey);
        // A catalog file rebuilds these from its tree; copies carry them.
        if (!IsWritingCatalogFile()) {
            ar.WriteBool(m_bDetached);
            ar.WriteString(m_fullNameText);
            ar.WriteString(m_nameText);
        }
        return;
    }
    if (IsReportBuildOlderThan(ar, ZEL_BUILD_NODE_IDS)) (void)ar.ReadDWord();  // an old member without use
    m_wType = ar.ReadWord();
    m_bKey = ReadFlag(ar) ? TRUE : FALSE;
    // Three kinds of input lack the detached flag and the two texts: catalog files from the
    // byte-flag build on, matching what storing leaves out, and two groups of older data. A wrong
    // answer here would take bytes of the next object for texts, or leave these unread.
    const BOOL bWithoutTexts = (IsReadingCatalogFile(ar) && !IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS)) ||
                               IsReportBuildOlderThan(ar, ZEL_BUILD_FIRST_REPORT) ||
                               (IsReadingCatalogFile(ar) && GetStoredCatalogVersion(ar) < ZEL_BUILD_FIRST_CATALOG);
    if (bWithoutTexts) {
        // Without stored texts the column counts as part of its tree, and its names are worked out
        // from its table.
        m_bDetached = FALSE;
        m_fullNameText.Empty();
        m_nameText.Empty();
    } else {
        m_bDetached = ReadFlag(ar) ? TRUE : FALSE;
        ar.ReadString(m_fullNameText);
        ar.ReadString(m_nameText);
    }
}

AtTable* AtColumn::GetTable() const {
    AtMeta* pParent = GetParent();
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(AtTable)) ? static_cast<AtTable*>(pParent) : nullptr;
}

CString AtColumn::GetSqlName() const {
    const AtTable* pTable = GetTable();
    // Columns of such a table are addressed by position, counted from 1, so the third is "C3". The
    // order of the child list therefore decides the SQL name.
    if (pTable != nullptr && pTable->IsRemoteSnapshotTable()) {
        int nPosition = 0;
        const CObList& columns = pTable->GetChildList();
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            ++nPosition;
            if (columns.GetNext(pos) == this) break;
        }
        CString name;
        name.Format("C%d", nPosition);
        return name;
    }
    return GetName();
}

void AtColumn::GetName(CString& text) const {
    if (m_bDetached) {
        text = m_nameText;
        return;
    }
    CString name;
    if (const AtTable* pTable = GetTable()) {
        // The table's display name includes its alias, so a column ID of ORDERS with alias o
        // reads: o (ORDERS)."ID".
        pTable->GetName(name);
        name += '.';
    }
    name += QuoteIdentifier(GetName());
    text = name;
}

// Appends the form used inside SQL, such as T3."ID", or T3."C2" for the second column of a remote
// snapshot table. A detached column appends the text saved when it was made, since its table may
// not be reachable.
void AtColumn::GetFullQualifiedName(CString& text) const {
    if (m_bDetached) {
        text += m_fullNameText;
        return;
    }
    if (const AtTable* pTable = GetTable()) {
        pTable->AppendCorrelationName(text);
        text += '.';
    }
    text += QuoteIdentifier(GetSqlName());
}

AtMeta* AtColumn::FindChild(const char* lpszName) {
    // Matches the column itself, with exact case, while AtTable::MatchesName ignores case.
    return lpszName != nullptr && GetName().Compare(lpszName) == 0 ? this : nullptr;
}

void AtColumn::Accept(MetaDataVisitor& visitor) { visitor.VisitColumn(this); }

// The copy registers with pTable and gets a new identifier from it. The detached flag and the
// saved texts are not carried over.
AtColumn* AtColumn::CopyTo(AtTable* pTable) const {
    auto* pCopy = new AtColumn(GetName(), pTable, m_wType);
    pCopy->m_bKey = m_bKey;
    return pCopy;
}

void AtColumn::GetDisplayName(CString& text) const {
    text = GetName();
    MakeFriendlyName(text);
}

// The table decides when there is one; a column without a table answers for itself.
BOOL AtColumn::IsInSnapshot() const {
    if (const AtTable* pTable = GetTable()) return pTable->IsSnapshotTable();
    return IsSnapShotColumn();
}

BOOL AtColumn::IsSnapshotOrLocal() const {
    if (IsInSnapshot()) return TRUE;
    const AtTable* pTable = GetTable();
    return pTable != nullptr && pTable->IsLocalTable();
}

AtColumn* AtColumn::CreateDetachedCopy() const {
    // The copy is made without a parent so that nothing above the column
    // is copied with it.
    AtColumn* pSelf = const_cast<AtColumn*>(this);
    AtParent* pParent = GetParent();
    pSelf->SetParent(nullptr);
    AtColumn* pCopy = nullptr;
    try {
        pCopy = static_cast<AtColumn*>(Clone(this, ZEL_ARCHIVE_DEEP_COPY, 0));
    } catch (...) {
        // The parent pointer must be put back on failure too, or the column would stay in its
        // table's list without knowing its table.
        pSelf->SetParent(pParent);
        throw;
    }
    pSelf->SetParent(pParent);
    if (pCopy == nullptr) return nullptr;
    pCopy->m_bDetached = TRUE;
    // The copy can then still ask the table whether it is a snapshot. Only the pointer is set: the
    // table does not list or own the copy, and must outlive its use of the pointer.
    if (IsInSnapshot()) pCopy->SetParent(pParent);
    // GetFullQualifiedName appends, so the text carried over by the clone has to go first. Both
    // names are taken from this column, whose parent is restored by now, because the copy is
    // already marked detached and would only answer its saved texts.
    pCopy->m_fullNameText.Empty();
    GetFullQualifiedName(pCopy->m_fullNameText);
    GetName(pCopy->m_nameText);
    return pCopy;
}
