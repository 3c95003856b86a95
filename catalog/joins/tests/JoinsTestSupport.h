// A small catalog for the join tests: a metadata tree of named tables with
// weights and columns, a join map, and a catalog in use that answers the
// tree (so stored joins find their tables again and join conditions convert
// to SQL through the program's own conversion).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AtExpr.h"
#include "AtExprToken.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"
#include "catalog/testsupport/CatalogTestSupport.h"

// The catalog in use (TestCatalog) with a metadata tree and a join map of
// its own, open in the application's context while it lives.
class JoinsCatalog : public TestCatalog {
public:
    JoinsCatalog();
    ~JoinsCatalog() override;

    // A table of the database with that weight and columns; a column name
    // ending in '*' is a key, one starting with '$' is a text column (the
    // others are numbers).
    AtDbTable* AddTable(const char* lpszName, int nWeight, const std::vector<std::string>& columns = {"ID"});
    AtDbTable* Table(const char* lpszName) const;
    AtColumn* Column(const char* lpszTable, const char* lpszColumn) const;
    // A join a.ca = b.cb (columns "ID" when not named) of that type.
    AtPath* Join(const char* a, const char* b, int nType = 0, const char* ca = "ID", const char* cb = "ID");
    // A join without condition.
    AtPath* BareJoin(const char* a, const char* b);
    // A join whose condition validates but cannot be turned into SQL (its
    // comparison token builds no node).
    AtPath* BrokenJoin(const char* a, const char* b);

    AtRoot* GetRootNode() { return m_pRoot; }
    AtMap& GetMap() { return *m_pMap; }
    // The stored version the catalog answers (0: none).
    void SetStoredVersion(WORD wVersion) { m_wVersion = wVersion; }

private:
    AtDBase* m_pDatabase;
    AtMap* m_pMap;
    ZelAppContext m_app;
    ZelAppScope m_appScope;
};

// The named tables of a catalog as a list.
class TableList {
public:
    TableList(const JoinsCatalog& catalog, const std::vector<const char*>& names);
    TableList(const TableList&) = delete;
    TableList& operator=(const TableList&) = delete;
    operator CObList&() { return m_list; }
    operator const CObList&() const { return m_list; }
    CObList& Get() { return m_list; }

private:
    CObList m_list{10};
};

// "A-B" per link ("from-to"), links separated by blanks, groups by " | ".
std::string DescribeGroups(const class JoinPath& path);
std::string DescribeLoneTables(const JoinPath& path);
// The FROM text and WHERE join conditions of a FROM-list node, with the
// clause separator written as " / " so expectations read on one line.
std::string FromText(class CRqtSpecJoin& join);
std::string WhereText(CRqtSpecJoin& join);
// The text with the keyword placeholders {LOJ}, {FOJ}, {ON}, {AND} replaced
// by the texts the nodes write.
std::string Sql(const std::string& pattern);


