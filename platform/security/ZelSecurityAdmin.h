// Administration of the security file: the calls the command-line tool
// zelsecurity and the tests use to build it. Each call locks the file against
// other administrators, reads it, changes it and replaces it atomically; a
// damaged or unsafe file is never overwritten (the call answers its code).
// A missing file is started empty. Passwords are hashed and database sign-on
// passwords sealed with the site key before anything is written.
//
// All names compare without regard to ASCII case; every name must be 1 to
// kZelSecurityMaxText bytes without control characters (ZEL_AS_BAD_ARGUMENT).
#pragma once

#include "ZelSecurityCodes.h"

#include <string>

int ZelSecAddNamespace(const std::string& namespaceName);
int ZelSecSetDefaultNamespace(const std::string& namespaceName);

// A new user with a non-empty password (ZEL_AS_ALREADY_EXISTS when taken).
int ZelSecAddUser(const std::string& namespaceName, const std::string& user, const std::string& password);
// Replaces the password of a user (ZEL_AS_NOT_FOUND for an unknown one).
int ZelSecSetPassword(const std::string& namespaceName, const std::string& user, const std::string& password);
// The user's own change: the old password must verify, else
// ZEL_AS_PASSWORD_REFUSED (also for an unknown user or an empty new password).
int ZelSecChangePassword(const std::string& namespaceName, const std::string& user, const std::string& oldPassword,
                         const std::string& newPassword);

// A new user class; its id (the next free number) goes to *classId when given.
int ZelSecAddUserClass(const std::string& namespaceName, const std::string& className,
                       const std::string& description, int* classId = nullptr);
// Makes the user a member of the class.
int ZelSecGrantUserClass(const std::string& namespaceName, const std::string& user, const std::string& className);

// A database known to the namespace, with its one-line definition text.
int ZelSecAddDatabase(const std::string& namespaceName, const std::string& databaseName,
                      const std::string& definition, int* databaseId = nullptr);
// The database sign-on of a user class: the database user id and its
// password (sealed; the site key file is made on first use). A sign-on with
// the same class, database and user id gets the new password.
int ZelSecAddSignon(const std::string& namespaceName, const std::string& className, const std::string& databaseName,
                    const std::string& databaseUserId, const std::string& databasePassword);
