// The security service (Kestrin): service handles, namespaces, the logon of a
// user to a namespace, the user's classes, databases and database sign-ons.
//
// The data comes from the security file (ZelSecurityStore.h), read afresh at
// every logon; a logon keeps what it was granted until it ends or is replaced.
// Everything fails closed: any error refuses and grants nothing, a refused
// logon also ends the handle's earlier logon, and out values are reset.
//
// Handles are 32-bit values, -1 for none. A service handle comes from AS_Init.
// A logon gives a logon handle: the namespace handle of the VAD_ calls and the
// user handle of the CDA_ calls; a handle of an earlier logon is refused
// (ZEL_AS_BAD_HANDLE).
//
// Identifiers handed out: user-class ids and database ids as the file numbers
// them; sign-on ids are stable within one logon.
//
// Texts are std::string (UTF-8); names, descriptions and sign-on values are at
// most kZelSecurityMaxText bytes, lists are cut at the caller's maximum.
// Passwords passed in are never kept or logged; AS_GetLastErrorMsg never
// holds a secret.
#pragma once

#include "ZelSecurityCodes.h"

#include <string>
#include <vector>

// --- service handles -----------------------------------------------------
// `options` must be kZelAsOptions; the version's high word must be ours.
int AS_Init(ZelAsInterfaceVersion version, int* securityHandle, DWORD options);
// Ends the handle and its logon. ZEL_AS_BAD_HANDLE for an unknown handle.
int AS_Terminate(int securityHandle);

struct ZelAuthHandleInfo {
    int state = ZEL_AUTH_INITIALISED;  // ZEL_AUTH_LOGGED_ON while a logon holds
    int logonHandle = -1;              // namespace handle and user handle alike
    int userClassId = -1;              // the class chosen at logon, -1 none
    bool userClassChosen = false;
    std::string namespaceName;
    std::string userName;
};
int AS_GetAuthHandleInfo(int securityHandle, ZelAuthHandleInfo* info);

// The last refusal of this handle as a sentence for the user (never a secret,
// never telling whether a user name exists); empty after a success.
int AS_GetLastErrorMsg(int securityHandle, std::string& text);

// --- namespaces -------------------------------------------------------------
// The default namespace of the file; "" when it names none.
int AS_GetDefaultNamespace(int securityHandle, std::string& namespaceName);
int AS_GetNamespaceCount(int securityHandle, int* count);
// At most maxCount names, in file order.
int AS_GetNamespaceList(int securityHandle, int maxCount, std::vector<std::string>& names);

// --- logon ---------------------------------------------------------------
// Logs `user` on to the namespace with `password`. Refusals: ZEL_AS_STORE_*
// for the file, ZEL_AS_UNKNOWN_NAMESPACE, ZEL_AS_LOGON_REFUSED for an unknown
// user or a wrong password alike. On success the logon handle is written to
// *logonHandle (may be null); a user with exactly one class has it chosen.
int AS_Logon(int securityHandle, const std::string& namespaceName, const std::string& user,
             const std::string& password, int* logonHandle);
// Ends the logon of the handle (the handle stays initialised).
int AS_Logoff(int securityHandle);
// Chooses one of the logged-on user's classes (ZEL_AS_NOT_FOUND otherwise).
int AS_ChooseUserClass(int securityHandle, int userClassId);
// Verifies the old password and stores a hash of the new one in the file.
// ZEL_AS_PASSWORD_REFUSED for a wrong old or an empty new password.
int AS_ChangePassword(int securityHandle, const std::string& oldPassword, const std::string& newPassword);

// --- the logged-on user's classes ----------------------------------------
int VAD_FindUserUserClassCount(int securityHandle, int logonHandle, int* count);
int VAD_FindUserUserClassList(int securityHandle, int logonHandle, int maxCount, std::vector<int>& classIds);
int VAD_FindUserClassInfo(int securityHandle, int logonHandle, int userClassId, std::string& name,
                          std::string& description);

// --- the logged-on user's databases and sign-ons -----------------------------
// A user's databases are those for which one of the user's classes has a
// sign-on. The sign-ons of a database list the chosen class's first, then
// the other classes' in file order.
int VAD_FindUserDatabaseList(int securityHandle, int logonHandle, int maxCount, std::vector<int>& databaseIds);
int VAD_FindUserDatabaseInfo(int securityHandle, int logonHandle, int databaseId, std::string& name,
                             std::string& definition);
int VAD_FindUserDatabaseSignonbyDatabaseList(int securityHandle, int logonHandle, int databaseId, int maxCount,
                                             std::vector<int>& signonIds);
// The sign-on's database user id and password (opened with the site key;
// ZEL_AS_SECRET_UNAVAILABLE when that fails, both texts empty then).
int VAD_FindUserDatabaseSignonInfo(int securityHandle, int logonHandle, int signonId, std::string& userId,
                                   std::string& password);
// The stored sign-on of the logged-on user for a database named (case-
// insensitively) `databaseName`: the first of its sign-on list.
// ZEL_AS_NOT_FOUND when there is none; the texts are untouched on failure.
int ZelFindStoredSignon(int securityHandle, const std::string& databaseName, std::string& userId,
                        std::string& password);
// The sign-on of one of the logged-on user's classes (by name, ignoring case)
// for a database: its first in file order. ZEL_AS_NOT_FOUND when the user is
// not a member of the class or the class has no sign-on for the database.
int ZelFindClassSignon(int securityHandle, const std::string& className, const std::string& databaseName,
                       std::string& userId, std::string& password);

// The same database list for the database-definition layer. Its "logon
// handle" is the service handle and its "user handle" the logon handle.
int CDA_FindUserDatabaseCount(int logonHandle, int userHandle, int* count);
int CDA_FindUserDatabaseList(int logonHandle, int userHandle, int maxCount, std::vector<int>& databaseIds);
int CDA_FindUserDatabaseInfo(int logonHandle, int userHandle, int databaseId, std::string& name,
                             std::string& definition);

// Ends every handle (tests; the application ends its own with AS_Terminate).
void ZelSecurityResetForTests();
