// The qualification levels of a database as automation objects: catalog
// levels (AutoCatalogLevel) and schema levels (AutoSchemaLevel), the level
// collections of a database and of its levels, and the database's members
// that insert or remove a whole level.
//
// A level collection keeps only its source: it finds its items anew at
// every call, so that one obtained before the tree changed follows the new
// shape.
#pragma once

#include <optional>
#include <vector>

#include "AutoCollection.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

// Raises the client's error for a failed tables-facade result.
[[noreturn]] void RaiseTableEditError(int nCode);
// Renames a database, level, table or column after the editing check; the
// name is checked against the object's siblings.
void RenameMetadataObject(AtMeta& object, const VARIANT& value);

// The metadata level of an object: 0 a database, 1 a catalog level, 2 a
// schema level, 3 a table; -1 for anything else.
int MetaLevelOf(const AtMeta* pObject);

// The identifier a client gives a new object of the catalog's tree: none
// when omitted; else a text of a table number and a serial that no object
// has yet (nNotText: not a text; 33734 to 33736 the text's form; 34072 no
// two numbers; nInUse: taken). Raises before anything changes.
std::optional<MetaListID> NewMetaIdentifier(const VARIANT& identifier, const AtMeta& where, UINT nNotText,
                                            UINT nInUse);
// The identifier a client gives a new table under the parent: none when
// omitted; else a text of a table number and a serial that no object of
// the catalog's tree has yet (34077 not a text, 33734 to 33736 the text's
// form, 34072 no two numbers, 34078 taken). Raises before anything changes.
std::optional<MetaListID> NewTableIdentifier(const VARIANT& identifier, AtParent& parent);
// A new table takes the identifier, and the root's next table number moves
// past it.
void TakeTableIdentifier(AtTable& table, const std::optional<MetaListID>& id);

// The items of one metadata level below a source, in tree order (by
// parent, then by the parent's child list).
class CMetaLevelMech : public CTwoParamAddCollMech {
public:
    CMetaLevelMech(AtMeta* pSource, int nTargetLevel);
    long GetCount() override;
    // A text (at the level just below the source) names an item by its
    // alias or name, case-sensitive; an integer its position; other kinds
    // of index are refused.
    CBaseAutoObject* Item(const VARIANT& index) override;
    BOOL MoveNext() override;
    CBaseAutoObject* GetCurrent() override;
    void Reset() override;
    // A new level of the collection's kind under the source; the
    // identifier is not used.
    CBaseAutoObject* Add(const VARIANT& name, const VARIANT& identifier) override;

private:
    std::vector<AtMeta*> Items() const;

    AtMeta* m_pSource;
    int m_nTarget;
    size_t m_nCursor = 0;
};

// The strategies of the level collections, one per source kind and level.
template <class Source, int Target>
class CLevelMech : public CMetaLevelMech {
public:
    explicit CLevelMech(Source* pSource) : CMetaLevelMech(pSource, Target) {}
    // The clone goes on from the same position.
    CCollectionMech* Clone() override { return new CLevelMech(*this); }
};

using AutoDatabaseCatalogLevels = AutoCollection<AtMetaQualification, CLevelMech<AtMetaQualification, 1>,
                                                 CTwoParamAddOwnerCollection>;
using AutoDatabaseSchemaLevels = AutoCollection<AtMetaQualification, CLevelMech<AtMetaQualification, 2>,
                                                CTwoParamAddOwnerCollection>;
// Every table of the database, also those under its levels.
using AutoDatabaseTables = AutoCollection<AtMetaQualification, CLevelMech<AtMetaQualification, 3>,
                                          CTwoParamAddOwnerCollection>;
using AutoLevelSchemaLevels = AutoCollection<AtTblParent, CLevelMech<AtTblParent, 2>, CTwoParamAddOwnerCollection>;
using AutoLevelTables = AutoCollection<AtTblParent, CLevelMech<AtTblParent, 3>, CTwoParamAddOwnerCollection>;

class AutoCatalogLevel : public AutoObject<AtTblParent> {
public:
    using AutoObject<AtTblParent>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void PutName(DispatchCall& call);
    void GetTables(DispatchCall& call);
    void GetSchemaLevels(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void Delete(DispatchCall& call);
};

class AutoSchemaLevel : public AutoObject<AtTblParent> {
public:
    using AutoObject<AtTblParent>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void PutName(DispatchCall& call);
    void GetTables(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void Delete(DispatchCall& call);
};

// The wrapper of a catalog or schema level (or of a named sub-object of
// it: "SchemaLevels", "Tables").
CBaseAutoObject* GetLevelAutoObject(AtTblParent* pLevel, const CString& name = "");

// The database members of the levels (AutoDatabase's).
// Layout 0 (not recognisable) raises 36285.
void RequireRecognisableShape(const AtMetaQualification& database);
void InsertQualificationLevel(AtMetaQualification& database, const VARIANT& name, const VARIANT& level);
void RemoveQualificationLevel(AtMetaQualification& database);
// Deletes a database or level with everything below it and what refers to it.
void DeleteMetadataObject(AtMeta& object);
