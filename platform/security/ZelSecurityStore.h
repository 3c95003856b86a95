// The security file of the installation: namespaces, their users (with salted
// password hashes), user classes, databases and database sign-ons.
//
// It is a readable text file, one record per line, fields separated by tabs
// (a tab, line break, backslash or other control byte inside a field is written
// as a backslash escape):
//   zelvorant-security  1
//   default    <namespace>
//   namespace  <namespace>
//   class      <namespace> <id> <name> <description>
//   database   <namespace> <id> <name> <definition text>
//   user       <namespace> <name> <password hash>
//   member     <namespace> <user> <class id>
//   signon     <namespace> <class id> <database id> <user id> <sealed password>
// A record may only name what the lines before it defined. The file is read
// whole or not at all: one damaged line makes the whole file refused, so that
// a broken file never grants more (or other) rights than it was written with.
// Names compare without regard to (ASCII) case.
#pragma once

#include "ZelSecurityCodes.h"

#include <string>
#include <vector>

struct ZelSecUserClass {
    int id = 0;
    std::string name;
    std::string description;
};

struct ZelSecDatabase {
    int id = 0;
    std::string name;
    // The one-line database definition text in its stored form: sealed with
    // the site key ("sb1:", ZelSiteKey.h), as it may hold sign-on details;
    // older files hold it in clear (sealed on the next change of the file).
    // ZelOpenDatabaseDefinition gives the text.
    std::string definition;
};

struct ZelSecUser {
    std::string name;
    std::string passwordHash;  // crypto_pwhash_str form
    std::vector<int> classIds;
};

struct ZelSecSignon {
    int classId = 0;
    int databaseId = 0;
    std::string userId;
    std::string sealedPassword;  // see ZelSiteKey.h; never the password itself
};

struct ZelSecNamespace {
    std::string name;
    std::vector<ZelSecUserClass> classes;
    std::vector<ZelSecDatabase> databases;
    std::vector<ZelSecUser> users;
    std::vector<ZelSecSignon> signons;

    const ZelSecUserClass* FindClass(int id) const;
    const ZelSecUserClass* FindClass(const std::string& name) const;
    const ZelSecDatabase* FindDatabase(int id) const;
    const ZelSecDatabase* FindDatabase(const std::string& name) const;
    const ZelSecUser* FindUser(const std::string& name) const;
    ZelSecUser* FindUser(const std::string& name);
};

struct ZelSecurityStore {
    std::string defaultNamespace;
    std::vector<ZelSecNamespace> namespaces;

    const ZelSecNamespace* FindNamespace(const std::string& name) const;
    ZelSecNamespace* FindNamespace(const std::string& name);
};

// ASCII case-insensitive equality, the rule for every name in the file.
bool ZelSecNamesEqual(const std::string& a, const std::string& b);

// Where the file lives: $ZEL_SECURITY_FILE when set, else
// ZelConfigFolder() + "/security.txt".
std::string ZelSecurityFilePath();

// Text form. Parsing answers ZEL_AS_OK or ZEL_AS_STORE_DAMAGED (and leaves
// `store` empty then).
std::string ZelFormatSecurityStore(const ZelSecurityStore& store);

// The definition text of a database record (opened when sealed); ZEL_AS_OK,
// or the site key's failure.
int ZelOpenDatabaseDefinition(const ZelSecDatabase& database, std::string& definition);
// Seals every definition still held in clear (older files); ZEL_AS_OK or the
// site key's failure.
int ZelSealDatabaseDefinitions(ZelSecurityStore& store);
int ZelParseSecurityStore(const std::string& text, ZelSecurityStore& store);

// Reads the file: ZEL_AS_STORE_MISSING when it is absent or unreadable,
// ZEL_AS_STORE_UNSAFE when users other than its owner may write it (or it is
// not a regular file), ZEL_AS_STORE_DAMAGED when any record is broken.
int ZelLoadSecurityStore(const std::string& path, ZelSecurityStore& store);
// Replaces the file atomically (temporary file, flush, rename; new files get
// mode 0600). ZEL_AS_STORE_WRITE_FAILED leaves the old file as it was.
int ZelSaveSecurityStore(const std::string& path, const ZelSecurityStore& store);
