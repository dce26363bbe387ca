#pragma once
// Rows of the settings table: telling a row this version can read from one it cannot, and
// reading what can still be read from a damaged file.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/prefs.h"

struct sqlite3_stmt;

namespace dl {

// The key and value of the current row of a `SELECT key, kind, value` statement, or nothing for
// a row this version does not write (another kind, a value of the wrong type or range).
std::optional<std::pair<std::string, Prefs::Value>> decodePrefsRow(sqlite3_stmt* s);

struct SalvagedRows {
  std::map<std::string, Prefs::Value> values;
  size_t unreadable = 0;  // rows seen but not decodable
};

// Every row of the settings table of `file` that can be read, with the file opened read-only:
// a scan in key order up to the first unreadable page, then one in reverse order up to it from
// the other side. Empty when the table cannot be reached at all.
SalvagedRows salvagePrefsRows(const std::filesystem::path& file);

}  // namespace dl
