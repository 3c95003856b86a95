// The Tables collection of a local-data database (or of a folder of local
// result files): its tables are the local data files of the database's
// folder, each named by the file's path.
#pragma once

#include "AutoCollection.h"
#include "catalog/model/AtMeta.h"

class CHotfileMech : public CObListOwnerCollMech<AtMeta, CTwoParamAddCollMech> {
public:
    explicit CHotfileMech(AtMetaQualification* pDatabase)
        : CObListOwnerCollMech(&pDatabase->GetChildList()), m_pDatabase(pDatabase) {}
    // The clone goes on from the same position.
    CCollectionMech* Clone() override { return new CHotfileMech(*this); }
    // A text names a table by its path, or by the name that leads to that
    // path in the folder (case-sensitive; of several, the last); none
    // raises 36381. Any other index: the table at that position.
    CBaseAutoObject* Item(const VARIANT& index) override;
    // Add(name, [identifier]): the local data file that the name leads to
    // in the database's folder becomes a table with the file's columns.
    CBaseAutoObject* Add(const VARIANT& name, const VARIANT& identifier) override;

protected:
    CBaseAutoObject* WrapperOf(AtMeta* pTable) override;

private:
    CString Folder() const;

    AtMetaQualification* m_pDatabase;
};

using AutoLocalDatabaseTables = AutoCollection<AtMetaQualification, CHotfileMech, CTwoParamAddOwnerCollection>;
