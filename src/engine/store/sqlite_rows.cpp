/*
 * Turns raw rows of the prefs table into typed settings and gathers what a damaged file still
 * yields. The salvage scans the table forwards, then backwards, over one read-only connection, and
 * both scans pass their rows through the same decoder, which accepts a row only when its kind and
 * storage type agree. SQLite errors are not reported: the caller gets whatever was collected,
 * possibly nothing.
 */
#include "engine/store/sqlite_rows.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace dl {
namespace {

std::string columnText(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  // Asked after the text call, so the length is that of the UTF-8 form; using it keeps embedded
  // NUL bytes.
  int n = sqlite3_column_bytes(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

// Steps `sql` until its end or the first error, keeping the rows that decode.
void scan(sqlite3* db, const char* sql, SalvagedRows& out) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      if (auto row = decodePrefsRow(s))
        out.values.insert_or_assign(std::move(row->first), std::move(row->second));
      else
        ++out.unreadable;
    }
  }
  // Also reached when prepare failed: s is then null and finalizing it does nothing.
  sqlite3_finalize(s);
}

}  // namespace

std::optional<std::pair<std::string, Prefs::Value>> decodePrefsRow(sqlite3_stmt* s) {
  if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return std::nullopt;
  const int type = sqlite3_column_type(s, 2);
  std::string key = columnText(s, 0);
  const std::string kind = columnText(s, 1);
  if (kind == "int" && type == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(s, 2);
    // Refuses rather than wraps: 2147483648 would otherwise become -2147483648.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return std::pair<std::string, Prefs::Value>{std::move(key), static_cast<int32_t>(v)};
  } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
    // SQLite stores a bound NaN as NULL, so NULL here reads back as NaN.
    float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                  : static_cast<float>(sqlite3_column_double(s, 2));
    return std::pair<std::string, Prefs::Value>{std::move(key), v};
  } else if (kind == "string" && type == SQLITE_TEXT) {
    return std::pair<std::string, Prefs::Value>{std::move(key), columnText(s, 2)};
  }
  return std::nullopt;
}

SalvagedRows salvagePrefsRows(const std::filesystem::path& file) {
  SalvagedRows out;
  std::error_code ec;
  // Only a plain file: opening a FIFO would wait for a writer that never comes.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
    scan(db, "SELECT key, kind, value FROM prefs ORDER BY key", out);
    SalvagedRows back;
    scan(db, "SELECT key, kind, value FROM prefs ORDER BY key DESC", back);
    // Fills gaps only: if forwards gave a, b and backwards z, y, b, the forward b stays and y, z
    // are added.
    for (auto& [key, value] : back.values)
      out.values.try_emplace(key, std::move(value));
    // Rows that both scans saw undecodable are counted once, as well as it can be told.
    out.unreadable = std::max(out.unreadable, back.unreadable);
  }
  // A failed open can still leave a handle to release.
  sqlite3_close_v2(db);
  return out;
}

}  // namespace dl
