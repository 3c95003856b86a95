// The interface between the program and its database-controller plug-in
// (Catalog > Databases): a shared library beside the program, loaded by file
// name on first use and bound by one entry that hands out the controller.
//
// The controller edits the database definitions of the machine through the
// host's functions (it never reads the definition file itself) and may test
// a connection through the host while no report is active. Texts are
// NUL-terminated UTF-8. A definition's security text (which may carry
// sign-on details) never crosses this interface: the host keeps it.
#pragma once

#include <cstdint>

extern "C" {

struct ZelDatabaseDefinition {
    const char* logicalName;   // the name users know the database by
    const char* physicalName;  // the database (a file for SQLite, a name for PostgreSQL)
    const char* host;          // the server, empty for a file database
    const char* code;          // the engine's two-letter code ("SL", "PG", "OD")
};

// What the program offers the controller while it runs.
struct ZelDatabaseHost {
    void* context;
    int32_t (*countDefinitions)(void* context);
    // The texts stay valid until the next call of the host.
    int32_t (*getDefinition)(void* context, int32_t index, ZelDatabaseDefinition* definition);
    // Adds the definition or replaces the one of the same logical name; 0
    // when the name or a text cannot be stored.
    int32_t (*putDefinition)(void* context, const ZelDatabaseDefinition* definition);
    int32_t (*removeDefinition)(void* context, const char* logicalName);
    // Writes the definitions; 0 (with the reason in message) on failure.
    int32_t (*commit)(void* context, char* message, int32_t messageSize);
    // Connects with the stored definition of that name and the user's
    // sign-on, and disconnects again; the program tells the user how it went.
    // 1 when it connected. Null while a report is active.
    int32_t (*testConnection)(void* context, const char* logicalName, const char* user, const char* password);
    // The ODBC data sources the system knows, for a definition of code
    // "OD" (whose physical name is "DSN=name" or a driver connection
    // string): 0 past the last. Index 0 reads the system's list afresh; the
    // texts stay valid until the next call of the host.
    int32_t (*getDataSource)(void* context, int32_t index, const char** name, const char** description);
};

struct ZelDatabaseController;
// The controller's operations, in this order.
struct ZelDatabaseControllerOps {
    void (*destroy)(ZelDatabaseController* controller);
    // Shows the controller over the owner window (a toolkit window of the
    // program); databaseName preselects a definition. 1 when something was
    // changed.
    int32_t (*run)(ZelDatabaseController* controller, const ZelDatabaseHost* host, void* ownerWindow,
                   const char* databaseName);
    void (*finish)(ZelDatabaseController* controller);
};
struct ZelDatabaseController {
    const ZelDatabaseControllerOps* ops;
};

#define ZEL_DATABASE_CONTROLLER_LIBRARY "Quorvane.dll"
#define ZEL_DATABASE_CONTROLLER_ENTRY "GetQuorvaneler"
typedef ZelDatabaseController* (*ZelGetDatabaseControllerFn)(void);

}  // extern "C"
