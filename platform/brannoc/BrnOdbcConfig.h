// What this computer's ODBC configuration says, as unixODBC reads it: the
// data sources (user and system odbc.ini, honouring ODBCINI and
// ODBCSYSINI), the driver a connection reaches, and the settings of a driver
// in odbcinst.ini. Nothing here connects.
#pragma once

#include <string>
#include <vector>

struct BrnOdbcDataSource {
    std::string name;
    std::string description;   // the driver's description, as the manager gives it
};

// The data sources the system knows, the user's first.
std::vector<BrnOdbcDataSource> BrnOdbcDataSources();

// The driver a connection text reaches: the value of its DRIVER attribute
// (without braces), else the Driver entry of the data source it names (a
// bare name or DSN=...) in odbc.ini. Empty when it names neither.
std::string BrnOdbcDriverOf(const std::string& connect);

// A value of the driver's section of odbcinst.ini; empty when unset.
std::string BrnOdbcDriverSetting(const std::string& driver, const std::string& key);

// The value of an attribute of a connection text (any case of its key,
// braces taken off); empty when it has none.
std::string BrnOdbcAttribute(const std::string& connect, const std::string& key);
