// What the expression library needs from the layers above it (catalog,
// query model, preferences, database logon), behind one interface that
// those layers install. Without an installed environment every service
// answers "nothing there": no metadata object, no reference object, '.' and
// an empty list separator, no user name.
#pragma once

#include "CString.h"
#include "wintypes.h"

class CArchive;

class AtExpr;
class AtExprToken;
class AtValue;
class AtQCol;
class CExpr;
class CObject;
class CatListID;
class MFCArchive;
class NodeVisitor;
class ValueDependencyMap;

// Identifier of a catalog metadata object: two 32-bit numbers, compared as
// one value.
struct ExprMetaId {
    DWORD high = 0;
    DWORD low = 0;
    friend bool operator==(const ExprMetaId&, const ExprMetaId&) = default;
};

// A catalog metadata object (database, owner, table, column) as expressions
// see it. The catalog's metadata classes implement it.
class IExprMetaObject {
public:
    virtual ~IExprMetaObject() = default;
    virtual CString GetMetaName() const = 0;
    // The owner; null above the top.
    virtual IExprMetaObject* GetMetaParent() const = 0;
    // TRUE for the root of the metadata tree (not shown in paths).
    virtual BOOL IsMetaRoot() const = 0;
    virtual ExprMetaId GetMetaId() const = 0;
    // Columns: the data-type number (1 to 8); 0 for other objects.
    virtual int GetValueType() const = 0;
};

class IExprEnvironment {
public:
    virtual ~IExprEnvironment() = default;
    // The metadata object with that id in the current catalog, or null.
    virtual IExprMetaObject* FindMetaObject(const ExprMetaId& id) { (void)id; return nullptr; }
    // Reads a metadata object reference as files older than build 15360
    // stored it; null when no catalog reader is installed.
    virtual IExprMetaObject* ReadMetaObjectReference(MFCArchive& ar) { (void)ar; return nullptr; }
    // A new reference value (AtQRef) for a query column; null when none.
    virtual AtValue* CreateQueryColumnReference(AtQCol* column) { (void)column; return nullptr; }
    // Called for every token read from a stored expression; answers the
    // token to keep (the prompt layer turns stored data sets into prompt
    // tokens and old backslash prompts into catalog prompt references; it
    // deletes the token it replaces); ar is the archive it was read from.
    virtual AtExprToken* ReplaceReadToken(AtExprToken* token, const CArchive& ar) {
        (void)ar;
        return token;
    }
    // An expression is being destroyed: the automation layer drops its
    // wrapper associations for it.
    virtual void OnExpressionDestroyed(AtExpr* expr) { (void)expr; }
    // A new SQL column node for a metadata column: its qualified SQL name
    // and an address through which the node finds the column again; null
    // when the catalog layer is not there or the object is no column.
    virtual CExpr* CreateColumnNode(IExprMetaObject* column) { (void)column; return nullptr; }
    // The data type of a query column (AtQCol::GetDataType).
    virtual int GetQueryColumnDataType(AtQCol* column) { (void)column; return 0; }
    // The user's decimal and list separators.
    virtual char GetDecimalSeparator() { return '.'; }
    virtual CString GetListSeparator() { return CString(); }
    // The user name of the current database logon.
    virtual CString GetCurrentUserName() { return CString(); }
    // The catalog's value-dependency map (its library sits above this
    // one): erase the id's entry, and record that id uses used (FALSE when
    // that would make a cycle).
    virtual void RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) {
        (void)map;
        (void)id;
    }
    virtual BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) {
        (void)map;
        (void)id;
        (void)used;
        return FALSE;
    }
    // Hands an expression to the catalog tree visitor's entry for
    // expressions (AtExpr::Accept).
    virtual void VisitExpression(NodeVisitor* visitor, AtExpr* expr) {
        (void)visitor;
        (void)expr;
    }
    // A new query error for an invalid expression (kind 0, 1 or 2, message
    // number, inserted text) to add to a Validate error list; null when the
    // query layer is not there.
    virtual CObject* CreateInvalidExprError(int kind, UINT messageId, const CString& text) {
        (void)kind;
        (void)messageId;
        (void)text;
        return nullptr;
    }
};

// The environment of the calling thread's work: the innermost
// ExprEnvironmentScope of the thread (a catalog session's run or generation
// makes its session's environment current so), else the installed one,
// else a default one; never null.
IExprEnvironment& GetExprEnvironment();
// The process's layered environment that start-up installs (each layer
// above the expression library chains its own on top of the one in place),
// else the default one; never null. A session's environment passes what it
// does not serve itself on to it.
IExprEnvironment& GetInstalledExprEnvironment();
// Installs env as the process's environment (not owned; null restores the
// default) and answers the previous one (null when it was the default).
// Start-up only: the threads read it without a lock.
IExprEnvironment* SetExprEnvironment(IExprEnvironment* env);

// Makes env the calling thread's environment for the lifetime of the scope
// (null: the installed one); the thread's previous one afterwards. Other
// threads do not see it.
class ExprEnvironmentScope {
public:
    explicit ExprEnvironmentScope(IExprEnvironment* env);
    ~ExprEnvironmentScope();
    ExprEnvironmentScope(const ExprEnvironmentScope&) = delete;
    ExprEnvironmentScope& operator=(const ExprEnvironmentScope&) = delete;

private:
    IExprEnvironment* m_previous;
};

// The build gate of the token payloads whose thresholds differ between
// reports and catalogs: TRUE only when the archive reads a file (archive
// mode 0) and either it reads a report older than reportBuild, or no report
// and a catalog older than catalogVersion.
BOOL IsExprFileOlderThan(const CArchive& ar, WORD reportBuild, WORD catalogVersion);
