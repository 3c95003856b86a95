/*
 * Holds the address of a column in one of two forms: an ID with database, catalog, schema, table
 * and column names plus the value type, or a pointer to a bound query column. SetColumn fills the
 * first form from a live column, and Resolve goes the other way, refreshing the address from what
 * it finds. Resolving, comparing and both text methods look at m_pBound first, and a bound address
 * has no text. Serialize writes either form, with a layout that depends on the archive mode and on
 * whether a clone is running, so its storing and loading halves must change together.
 */
#include "AtColumnMetadataAddress.h"

#include "ArchiveMode.h"
#include "AtMeta.h"
#include "AtTable.h"
#include "BuildGates.h"
#include "CatalogVersion.h"
#include "Cloning.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "ResourceTextOr.h"
#include "StringUtils.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtColumnMetadataAddress, ZelObject, 1)

namespace {

// Names a catalog file rebuilds from its tree (from build 15923 on).
BOOL IsCatalogFileWithoutNames(const CArchive& ar) {
    // Mirrors the condition under which Serialize leaves the names out. Catalog files of older
    // builds do contain them, so there they must still be read, or the ID would be taken from the
    // bytes of the first name.
    return IsReadingCatalog(ar) && GetArchiveMode() == ZEL_ARCHIVE_FILE && !IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS);
}

// The two forms of the bound query column inside a copy made by Clone.
constexpr WORD kBoundAsReference = 0;
// The tag is a word placed before the bound column, and only in the copy form. Both storing
// branches write it there, because the loading side reads it unconditionally in that form.
constexpr WORD kBoundAsAddress = 1;

// Backslashes are doubled before dots are escaped; in the other order the backslash added for a
// dot would itself be doubled. For example a.b\c becomes a\.b\\c, so a dot inside a name differs
// from the dots between names.
void AppendEscaped(CString& text, const CString& name) {
    CString escaped(name);
    escaped.Replace("\\", "\\\\");
    escaped.Replace(".", "\\.");
    text += escaped;
}

}  // namespace

AtColumnMetadataAddress::AtColumnMetadataAddress(const AtColumn* pColumn) { SetColumn(pColumn); }

AtColumnMetadataAddress::AtColumnMetadataAddress(CObject* pQueryColumn) : m_pBound(pQueryColumn) {}

AtColumnMetadataAddress::AtColumnMetadataAddress(const AtColumnMetadataAddress& other) : ZelObject(other) {
    *this = other;
}

// Copies member by member and also serves the copy constructor, so a new member has to be added
// here. Only the pointer to the bound column is copied: both addresses then refer to the same
// query column.
AtColumnMetadataAddress& AtColumnMetadataAddress::operator=(const AtColumnMetadataAddress& other) {
    if (this == &other) return *this;
    m_id = other.m_id;
    m_database = other.m_database;
    m_catalog = other.m_catalog;
    m_schema = other.m_schema;
    m_table = other.m_table;
    m_column = other.m_column;
    m_nValueType = other.m_nValueType;
    m_pBound = other.m_pBound;
    return *this;
}

// Gives null when nothing is bound and also when the bound object does not implement the
// interface, so callers check the result even if m_pBound is set.
IAtBoundQueryColumn* AtColumnMetadataAddress::Bound() const { return dynamic_cast<IAtBoundQueryColumn*>(m_pBound); }

// Clears the names and the value type but neither m_id nor m_pBound. With a null column the old ID
// therefore survives, which Serialize relies on when the ID it has just read is not found in the
// catalog.
void AtColumnMetadataAddress::SetColumn(const AtColumn* pColumn) {
    m_database.Empty();
    m_catalog.Empty();
    m_schema.Empty();
    m_table.Empty();
    m_column.Empty();
    m_nValueType = 0;
    if (pColumn == nullptr) return;
    m_nValueType = pColumn->GetValueType();
    m_column = pColumn->GetName();
    m_id = pColumn->GetID();
    const AtTable* pTable = pColumn->GetTable();
    if (pTable == nullptr) return;
    // The alias takes precedence, so this is the name by which Resolve later looks the table up.
    // Schema and catalog stay empty when the table has no such level.
    m_table = pTable->GetAliasOrName();
    if (const AtTblParent* pSchema = GetSchemaLevel(pTable)) m_schema = pSchema->GetName();
    if (const AtTblParent* pCatalog = GetCatalogLevel(pTable)) m_catalog = pCatalog->GetName();
    if (pTable->IsKindOf(RUNTIME_CLASS(AtDbTable))) {
        // Takes the nearest database above the table, however many levels lie between.
        for (const AtMeta* p = pTable->GetParent(); p != nullptr; p = p->GetParent()) {
            if (p->IsKindOf(RUNTIME_CLASS(AtDBase))) {
                m_database = p->GetName();
                break;
            }
        }
    } else if (pTable->IsLocalSnapshotTable()) {
        // A local snapshot table has no database object above it to name, so the local database
        // level stands in, or failing that the folder. Other kinds of table leave m_database
        // empty.
        const AtTblParent* pLevel = FindLevel(pTable, AT_LEVEL_LOCAL_DATABASE);
        if (pLevel == nullptr) pLevel = FindLevel(pTable, AT_LEVEL_LOCAL_FOLDER);
        if (pLevel != nullptr) m_database = pLevel->GetName();
    }
}

// Tries the ID, then the full names, then the names without the database, and returns null if all
// three fail. A bound address is answered by its query column alone and never falls back to names.
// A null root means the root of the open catalog.
AtColumn* AtColumnMetadataAddress::Resolve(AtRoot* pRoot) {
    if (m_pBound != nullptr) {
        IAtBoundQueryColumn* pBound = Bound();
        return pBound != nullptr ? pBound->FindSnapshotColumn() : nullptr;
    }
    if (pRoot == nullptr) {
        IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource();
        if (pCatalog == nullptr || !pCatalog->IsOpen()) return nullptr;
        pRoot = pCatalog->GetRoot(1);
        if (pRoot == nullptr) return nullptr;
    }
    AtColumn* pFound = nullptr;
    if (!m_id.IsNull()) {
        // A hit by ID is accepted without comparing names or value type, so a renamed column is
        // still found. The ID may belong to another kind of object, hence the class check before
        // the cast.
        AtMeta* p = pRoot->FindByID(m_id);
        if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtColumn))) pFound = static_cast<AtColumn*>(p);
    }
    if (pFound == nullptr) {
        if (AtTable* pTable = pRoot->FindTable(m_database, m_catalog, m_schema, m_table)) {
            // A column found by name must also have the remembered value type; one with the same
            // name but another type does not count.
            AtMeta* p = pTable->FindChild(m_column);
            if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtColumn)) &&
                static_cast<AtColumn*>(p)->GetValueType() == m_nValueType) {
                pFound = static_cast<AtColumn*>(p);
            }
        }
    }
    if (pFound == nullptr) {
        // The last attempt ignores the database, so a column recorded under "Sales" can be found
        // under "Sales 2". The first candidate with a matching column ends the loop.
        CObList candidates;
        pRoot->FindTables(m_catalog, m_schema, m_table, candidates);
        for (POSITION pos = candidates.GetHeadPosition(); pos != nullptr && pFound == nullptr;) {
            AtMeta* p = static_cast<AtTable*>(candidates.GetNext(pos))->FindChild(m_column);
            if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtColumn)) &&
                static_cast<AtColumn*>(p)->GetValueType() == m_nValueType) {
                pFound = static_cast<AtColumn*>(p);
            }
        }
    }
    // Brings the ID and names up to date with the column found. After a failure the address is
    // left as it was and can be resolved again later.
    if (pFound != nullptr) SetColumn(pFound);
    return pFound;
}

bool AtColumnMetadataAddress::operator==(const AtColumnMetadataAddress& other) const {
    if (m_pBound != nullptr) {
        if (other.m_pBound == nullptr) return false;
        const IAtBoundQueryColumn* a = Bound();
        const IAtBoundQueryColumn* b = other.Bound();
        // Without the interface on both sides there are no bound object IDs to compare, so only
        // the same object counts as equal.
        if (a == nullptr || b == nullptr) return m_pBound == other.m_pBound;
        return a->GetBoundObjectID() == b->GetBoundObjectID();
    }
    // IDs decide only if both have a table number. Otherwise all five names must agree, including
    // their case; the value type is not compared.
    if (m_id.GetTableNumber() != 0 && other.m_id.GetTableNumber() != 0) return m_id == other.m_id;
    return _mbscmp(m_column, other.m_column) == 0 && _mbscmp(m_table, other.m_table) == 0 &&
           _mbscmp(m_database, other.m_database) == 0 && _mbscmp(m_schema, other.m_schema) == 0 &&
           _mbscmp(m_catalog, other.m_catalog) == 0;
}

// An address in database Sales with no catalog, schema S, table T.1 and column ID gives
// [Sales.S.T\.1.ID]. Empty catalog and schema are left out with their dots, while the database's
// dot is written even if its name is empty.
void AtColumnMetadataAddress::GetDisplayText(CString& text) const {
    text.Empty();
    if (m_pBound != nullptr) return;
    text += '[';
    AppendEscaped(text, m_database);
    text += '.';
    if (!m_catalog.IsEmpty()) {
        AppendEscaped(text, m_catalog);
        text += '.';
    }
    if (!m_schema.IsEmpty()) {
        AppendEscaped(text, m_schema);
        text += '.';
    }
    AppendEscaped(text, m_table);
    text += '.';
    AppendEscaped(text, m_column);
    text += ']';
}

// Follows the same order and the same omissions as the display text, but quotes each name instead
// of escaping it.
void AtColumnMetadataAddress::GetDefinitionText(CString& text) const {
    text.Empty();
    if (m_pBound != nullptr) return;
    text = ZelLoadTextOr(IDS_EXPR_COLUMN_MARKER, "{Column ");
    text += QuoteText(m_database);
    text += '.';
    if (!m_catalog.IsEmpty()) {
        text += QuoteText(m_catalog);
        text += '.';
    }
    if (!m_schema.IsEmpty()) {
        text += QuoteText(m_schema);
        text += '.';
    }
    text += QuoteText(m_table);
    text += '.';
    text += QuoteText(m_column);
    text += ZelLoadTextOr(IDS_EXPR_CLOSING_MARKER, "}");
}

size_t AtColumnMetadataAddress::GetMemorySize() const {
    return static_cast<size_t>(m_database.GetLength() + m_catalog.GetLength() + m_schema.GetLength() +
                               m_table.GetLength() + m_column.GetLength()) +
           ZelObject::GetMemorySize();
}

void AtColumnMetadataAddress::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    const int nMode = GetArchiveMode();
    // A raw pointer has a meaning only while the original object lives in this process, so this
    // form is for copies in memory.
    const BOOL bRawBound = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS;
    // A copy of something that holds a bound address without its query
    // column (an SQL node of a described column, an expression copied on
    // its own) keeps the address bound to that same column: writing the
    // column as an object would make a second column that nothing owns and
    // that belongs to no query. The column travels as an object only when
    // the copy holds it anyway (the copy of its query or of the column).
    const BOOL bCopyForm = !bRawBound && nMode != ZEL_ARCHIVE_FILE && IsCloneInProgress();
    if (ar.IsStoring()) {
        // A catalog file rebuilds the names from its tree when it is read.
        if (!(IsWritingCatalog() && GetArchiveMode() == ZEL_ARCHIVE_FILE)) {
            ar.WriteString(m_database);
            ar.WriteString(m_catalog);
            ar.WriteString(m_schema);
            ar.WriteString(m_table);
            ar.WriteString(m_column);
        }
        // The ID is written in every mode; when the names are left out it is all that the reader
        // has to recover them.
        m_id.Write(ar);
        ar.WriteWord(static_cast<WORD>(m_nValueType));
        if (bRawBound) {
            ar.WriteRawPointer(m_pBound);
        } else if (bCopyForm && m_pBound != nullptr && !ar.IsStored(m_pBound)) {
            ar.WriteWord(kBoundAsAddress);
            ar.WriteRawPointer(m_pBound);
        } else {
            // Reached when nothing is bound or the archive already holds the column, and for
            // files. A file gets no tag, and the loading side expects none.
            if (bCopyForm) ar.WriteWord(kBoundAsReference);
            ar.WriteObject(m_pBound);
        }
        return;
    }
    const BOOL bWithoutNames = IsCatalogFileWithoutNames(ar);
    if (!bWithoutNames) {
        ar.ReadString(m_database);
        ar.ReadString(m_catalog);
        ar.ReadString(m_schema);
        ar.ReadString(m_table);
        ar.ReadString(m_column);
    }
    m_id.Read(ar);
    if (!IsReportBuildOlderThan(ar, ZEL_BUILD_NODE_IDS) && bWithoutNames) {
        // Refresh the names from the catalog being read.
        const AtColumn* pColumn = nullptr;
        if (IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource()) {
            if (AtRoot* pRoot = pCatalog->GetRoot(1)) {
                AtMeta* p = pRoot->FindByID(m_id);
                if (p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtColumn))) pColumn = static_cast<AtColumn*>(p);
            }
        }
        // Passing null is intended: if the catalog has no such column, the names are cleared and
        // the ID just read is kept.
        SetColumn(pColumn);
    }
    // Has to follow SetColumn, which sets the value type from the live column; the stored one
    // replaces it.
    m_nValueType = static_cast<SHORT>(ar.ReadWord());
    m_pBound = nullptr;
    // Older reports end the record here. Reading on would consume data of whatever follows, so the
    // address is left unbound.
    if (IsReportBuildOlderThan(ar, ZEL_BUILD_RESOLVE_SWITCH)) return;
    // The order of the tests matters: ReadWord consumes the tag, so it may run only in the copy
    // form, where one was written.
    if (bRawBound || (bCopyForm && ar.ReadWord() == kBoundAsAddress)) {
        ar.ReadRawPointer(m_pBound);
    } else {
        // Taken before the object is read, so that the check below can tell an object created by
        // this read from one loaded earlier that others may hold.
        const size_t nMark = ar.GetLoadMark();
        CObject* pBound = ar.ReadObject(nullptr);
        if (pBound != nullptr && dynamic_cast<IAtBoundQueryColumn*>(pBound) == nullptr) {
            // Only a query column binds an address: anything else is a
            // damaged file. An object this record made for it has no other
            // holder, so it goes before the read is refused.
            if (!ar.IsClaimed(pBound) && ar.IsLoadedSince(nMark, pBound)) {
                // The archive must drop its entry before the object goes, or it would keep a
                // pointer to freed memory. A counted object is then released, any other is
                // deleted.
                ar.ForgetObject(pBound);
                if (auto* pCounted = dynamic_cast<ZelObject*>(pBound))
                    pCounted->Release();
                else
                    delete pBound;
            }
            // m_pBound is still null at this point, so the address never refers to the rejected
            // object.
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        m_pBound = pBound;
    }
}
