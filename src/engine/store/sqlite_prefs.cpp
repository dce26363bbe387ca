#include "engine/store/sqlite_prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/store/sqlite_rows.h"
#include "engine/store/store_lock.h"
#include "engine/store/wal_checkpointer.h"

namespace dl {
namespace fs = std::filesystem;

namespace {

// Version 1 of the file: one table, a row per key. `user_version` tells our file from others.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'string')),"
    " value"  // int: INTEGER, float: REAL (NULL for NaN), string: TEXT
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"  // kSchemaVersion
    "COMMIT;";
// An upsert that names only our columns, so a newer layout's extra columns keep their values.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// Why an open did not give a usable database: damaged files are moved aside and replaced,
// unavailable ones (can't create, read-only, I/O) are left alone.
enum class Verdict { Damaged, Unavailable };
struct Failure {
  Verdict verdict;
  std::string reason;
};

Verdict classify(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Verdict::Damaged
                                                               : Verdict::Unavailable;
}

Failure sqliteFailure(sqlite3* db, int rc) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return {classify(rc), msg};
}

std::string columnText(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  int n = sqlite3_column_bytes(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)) : std::string();
}

// Runs constant SQL, collecting the first column of each row as text.
std::optional<Failure> query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
      if (rows) rows->push_back(columnText(s, 0));
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  std::optional<Failure> failure;
  if (rc != SQLITE_OK) failure = sqliteFailure(db, rc);
  sqlite3_finalize(s);
  return failure;
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items)
    out += (out.empty() ? "" : ", ") + i;
  return out;
}

// A file: URI that opens the database read-only without touching -wal/-shm (for read-only folders).
std::string immutableUri(const fs::path& file) {
  std::error_code ec;
  fs::path abs = fs::absolute(file, ec);
  if (ec) abs = file;
  std::string uri = "file:";
  for (unsigned char c : abs.string()) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
        std::strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "?immutable=1";
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(fs::path p, const std::string& suffix) {
  p += suffix;
  return p;
}

// An empty file is a new database to SQLite; anything else must start with its magic string.
bool hasSqliteHeader(const fs::path& file) {
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                      'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  // Opened without blocking: a FIFO swapped in after the caller's check is refused, not waited on.
  std::string error;
  const int fd = openPlainFile(file, PlainFileMode::Read, error);
  if (fd < 0) return true;  // unreadable: reported by the caller or by SQLite
  char head[sizeof kMagic];
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return n == 0 || (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

struct MoveResult {
  std::optional<fs::path> movedTo;
  std::string error;  // non-empty: the move, or clearing its side files, failed
};

// Renames file (a file, a directory, anything) to `<file>.damaged-<stamp>` and its journal side
// files with it: a stale -wal left next to a fresh database would be replayed into it.
MoveResult moveAside(const fs::path& file) {
  const fs::path base = withSuffix(file, ".damaged-" + utcStamp());
  fs::path target = base;
  for (int n = 2; present(target) || present(withSuffix(target, "-wal")); ++n)
    target = withSuffix(base, "-" + std::to_string(n));
  MoveResult result;
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    result.error = ec.message();
    return result;
  }
  result.movedTo = target;
  for (const char* side : kSideFiles) {
    fs::path from = withSuffix(file, side);
    if (!present(from)) continue;
    fs::rename(from, withSuffix(target, side), ec);
    if (!ec) continue;
    std::error_code removeEc;
    fs::remove_all(from, removeEc);
    if (removeEc) {
      result.error = "could not clear " + from.string() + ": " + removeEc.message();
      return result;
    }
  }
  return result;
}

}  // namespace

struct SqlitePrefs::Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  std::map<std::string, Value> loaded;
  size_t ignoredRows = 0;
  bool hasWal = false;
  std::string note;  // something worth a log line that is not a failure

  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(db);  // the last connection checkpoints the WAL and removes it
  }

  // Opens `name` and checks it is our database, or an empty one (given our schema when
  // writable), then loads every row. A failure leaves this connection to be discarded.
  std::optional<Failure> connect(const std::string& name, int flags,
                                 std::chrono::milliseconds busyTimeout, bool writable);
  // Our layout, a later one that keeps our columns, or nothing yet (`empty`).
  std::optional<Failure> checkLayout(bool& empty);
  // The journal, the schema of an empty file and the statements that write.
  std::optional<Failure> prepareWrites(bool empty);
  std::optional<Failure> load();
};

std::optional<Failure> SqlitePrefs::Db::connect(const std::string& name, int flags,
                                                std::chrono::milliseconds busyTimeout,
                                                bool writable) {
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));
  // The file is data, not code: no schema tricks, no functions called from its schema.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
  if (writable && sqlite3_db_readonly(db, "main") == 1)
    return Failure{Verdict::Unavailable, "the file is read-only"};
  bool empty = false;
  if (auto f = checkLayout(empty)) return f;
  if (!writable) return empty ? std::nullopt : load();
  if (auto f = prepareWrites(empty)) return f;
  return load();
}

std::optional<Failure> SqlitePrefs::Db::checkLayout(bool& empty) {
  // Reading the header tells a non-database; quick_check finds broken pages. Both only read,
  // so a foreign file is left as it was.
  std::vector<std::string> rows;
  if (auto f = query(db, "PRAGMA quick_check", &rows)) return f;
  if (rows.size() != 1 || rows[0] != "ok")
    return Failure{Verdict::Damaged, "integrity check failed: " +
                                         (rows.empty() ? std::string("no result") : rows[0])};

  std::vector<std::string> objects, version, columns;
  if (auto f = query(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1", &objects))
    return f;
  if (auto f = query(db, "PRAGMA user_version", &version)) return f;
  const int fileVersion = version.empty() ? -1 : std::atoi(version[0].c_str());
  empty = objects.empty() && fileVersion <= 0;
  if (empty) return std::nullopt;
  if (fileVersion < kSchemaVersion)
    return Failure{Verdict::Damaged, "unknown schema version " +
                                         (version.empty() ? std::string("?") : version[0]) +
                                         ", expected " + std::to_string(kSchemaVersion)};
  if (auto f = query(db, "SELECT name || ':' || pk FROM pragma_table_info('prefs') ORDER BY cid",
                     &columns))
    return f;
  // Ours, or a later layout that still keeps our three columns (more columns or tables): that
  // one is used as it is, through those columns only, and never set aside.
  const bool ours =
      columns.size() >= 3 && std::vector<std::string>(columns.begin(), columns.begin() + 3) ==
                                 std::vector<std::string>{"key:1", "kind:0", "value:0"};
  if (!ours)
    return Failure{Verdict::Damaged, "unexpected columns in table prefs: " + join(columns)};
  if (fileVersion != kSchemaVersion || columns.size() != 3 ||
      objects != std::vector<std::string>{"table prefs"})
    note = "a newer layout (version " + version[0] + ", " + join(objects) +
           "); reading and writing its settings table only";
  return std::nullopt;
}

std::optional<Failure> SqlitePrefs::Db::prepareWrites(bool empty) {
  // WAL + NORMAL: a commit is in the kernel's hands when the write returns (survives SIGKILL);
  // see the header. Without WAL (a filesystem lacking shared memory) FULL keeps that promise.
  std::vector<std::string> mode;
  if (auto f = query(db, "PRAGMA journal_mode = WAL", &mode)) return f;
  const bool wal = !mode.empty() && mode[0] == "wal";
  if (!wal)
    note = "WAL journal unavailable (journal mode " + (mode.empty() ? std::string("?") : mode[0]) +
           "), using synchronous=FULL";
  if (auto f =
          query(db, wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", nullptr))
    return f;
  // Checkpoints are the checkpointer thread's, never a game-thread commit's.
  if (wal) {
    sqlite3_wal_autocheckpoint(db, 0);
    hasWal = true;
  }
  if (empty) {
    int rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      Failure f = sqliteFailure(db, rc);
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return f;
    }
  }
  int rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &remove, nullptr);
  if (rc != SQLITE_OK) return sqliteFailure(db, rc);
  return std::nullopt;
}

std::optional<Failure> SqlitePrefs::Db::load() {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &s, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (auto row = decodePrefsRow(s))
      loaded.insert_or_assign(std::move(row->first), std::move(row->second));
    else
      ++ignoredRows;  // a kind/value pair this version does not write; left in the file
  }
  std::optional<Failure> failure;
  if (rc != SQLITE_DONE) failure = sqliteFailure(db, rc);
  sqlite3_finalize(s);
  return failure;
}

SqlitePrefs::SqlitePrefs(fs::path file, std::chrono::milliseconds busyTimeout)
    : file_(std::move(file)) {
  open(busyTimeout);
}

SqlitePrefs::~SqlitePrefs() {
  checkpointer_.reset();  // its thread and connection end before ours
  if (db_ && !unsaved_.empty()) {
    makeRoom();
    flush();
  }
  if (!unsaved_.empty())
    logError("prefs: " + std::to_string(unsaved_.size()) +
             " setting change(s) could not be saved to " + file_.string());
}

bool SqlitePrefs::persistent() const {
  return db_ != nullptr;
}

namespace {

constexpr int kReadWrite = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// What is at the path decides before SQLite touches it: a directory cannot be opened, and a
// FIFO or device could block or be clobbered.
std::optional<Failure> pathProblem(const fs::path& file, bool& exists) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  exists = st.type() != fs::file_type::not_found && st.type() != fs::file_type::none;
  if (exists && st.type() == fs::file_type::directory)
    return Failure{Verdict::Damaged, "a directory is in its place"};
  if (exists && st.type() != fs::file_type::regular)
    return Failure{Verdict::Damaged, "something that is not a regular file is in its place"};
  if (exists && ::access(file.c_str(), R_OK) != 0)
    return Failure{Verdict::Damaged,
                   std::string("the file cannot be read: ") + std::strerror(errno)};
  // Told before SQLite opens it, which would drop a -wal beside it and could alter the file.
  if (exists && !hasSqliteHeader(file))
    return Failure{Verdict::Damaged, "not a SQLite database: wrong header"};
  if (ec && st.type() != fs::file_type::not_found)
    return Failure{Verdict::Unavailable, ec.message()};
  return std::nullopt;
}

}  // namespace

void SqlitePrefs::open(std::chrono::milliseconds busyTimeout) {
  const std::string where = file_.string();
  // One process at a time: a second one would write over the first one's values.
  StoreLock::Refusal refusal;
  lock_ = StoreLock::take(file_, refusal);
  bool exists = false;
  std::optional<Failure> failure = pathProblem(file_, exists);
  if (!lock_ && refusal.heldBy) {
    inUseBy_ = refusal.heldBy;
    logWarning("prefs: " + where + " is in use by another copy of the game (process " +
               std::to_string(refusal.heldBy) + "); settings are kept in memory for this run");
    return;
  }
  if (!lock_) {
    // Without our lock a second copy could write beside this one: read, but never write.
    readWhatCan("its lock file " + StoreLock::lockFileOf(file_).string() + " cannot be used, " +
                    refusal.reason + "; remove it to save again",
                exists && !failure, busyTimeout);
    return;
  }
  auto db = std::make_unique<Db>();
  if (!failure) failure = db->connect(where, kReadWrite, busyTimeout, true);
  if (failure) db.reset();  // closed before the file is moved aside or read again
  if (failure && failure->verdict == Verdict::Damaged) {
    replaceDamaged(failure->reason, busyTimeout);
    return;
  }
  if (failure) {
    readWhatCan(failure->reason, exists, busyTimeout);
    return;
  }
  db_ = std::move(db);
  values_ = std::move(db_->loaded);
  startCheckpointer();
  if (!db_->note.empty()) log("prefs: " + where + ": " + db_->note);
  if (db_->ignoredRows)
    logWarning("prefs: ignored " + std::to_string(db_->ignoredRows) + " unreadable entr" +
               (db_->ignoredRows == 1 ? "y" : "ies") + " in " + where);
}

// The damaged file is moved aside and a fresh one made, with what could still be read of it.
void SqlitePrefs::replaceDamaged(const std::string& reason, std::chrono::milliseconds busyTimeout) {
  const std::string where = file_.string();
  MoveResult moved = moveAside(file_);
  setAside_ = moved.movedTo;
  std::string line = "prefs: the settings database " + where + " is damaged (" + reason + "); ";
  if (!moved.movedTo) {
    logWarning(line + "could not move it aside (" + moved.error +
               "); settings are kept in memory for this run");
    return;
  }
  line += "moved it to " + moved.movedTo->string();
  if (!moved.error.empty()) {
    logWarning(line + " but " + moved.error + "; settings are kept in memory for this run");
    return;
  }
  auto fresh = std::make_unique<Db>();
  if (auto again = fresh->connect(where, kReadWrite, busyTimeout, true)) {
    logWarning(line + ", but a fresh database cannot be created (" + again->reason +
               "); settings are kept in memory for this run");
    return;
  }
  db_ = std::move(fresh);
  if (size_t kept = salvage(*moved.movedTo))
    logWarning(line + " and kept the " + std::to_string(kept) +
               " setting(s) that could still be read");
  else
    logWarning(line + " and started with default settings");
  startCheckpointer();
}

// Nothing can be written. What can still be read (a read-only file or folder) is loaded so the
// player keeps their settings for this run; the file itself is left alone.
void SqlitePrefs::readWhatCan(const std::string& reason, bool exists,
                              std::chrono::milliseconds busyTimeout) {
  const std::string where = file_.string();
  std::unique_ptr<Db> reader;
  if (exists) {
    reader = std::make_unique<Db>();
    if (reader->connect(where, SQLITE_OPEN_READONLY, busyTimeout, false)) {
      reader = std::make_unique<Db>();
      if (reader->connect(immutableUri(file_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyTimeout,
                          false))
        reader.reset();
    }
  }
  if (reader) values_ = std::move(reader->loaded);
  logWarning("prefs: cannot save settings to " + where + " (" + reason + "); " +
             (reader ? "loaded the saved settings, but changes are kept in memory for this run"
                     : "settings are kept in memory for this run"));
}

void SqlitePrefs::persist(const Changes& changes) {
  if (!db_) return;
  for (const auto& [key, value] : changes)
    unsaved_.insert_or_assign(key, value);
  flush();
}

int SqlitePrefs::step(const std::string& key, const std::optional<Value>& value) {
  sqlite3_stmt* s = value ? db_->upsert : db_->remove;
  sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (value) {
    if (const int32_t* i = std::get_if<int32_t>(&*value)) {
      sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&*value)) {
      sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
      if (std::isnan(*f))
        sqlite3_bind_null(s, 3);  // SQLite has no NaN; NULL reads back as NaN
      else
        sqlite3_bind_double(s, 3, static_cast<double>(*f));  // exact: every float is a double
    } else {
      const std::string& str = std::get<std::string>(*value);
      sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
      sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return rc;
}

bool SqlitePrefs::commit(const Changes& changes) {
  // Not while the checkpointer folds the journal back and starts it over (see its header).
  std::unique_lock<std::mutex> gate;
  if (checkpointer_) gate = std::unique_lock(checkpointer_->gate());
  // One change is one statement in autocommit; several are one explicit transaction.
  const bool several = changes.size() > 1;
  for (int attempt = 0;; ++attempt) {
    int rc =
        several ? sqlite3_exec(db_->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) : SQLITE_OK;
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it)
      rc = step(it->first, it->second);
    if (rc == SQLITE_OK && several) rc = sqlite3_exec(db_->db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      ++commits_;
      if (checkpointer_) checkpointer_->wrote();
      return true;
    }
    lastError_ = sqlite3_errmsg(db_->db);
    if (!sqlite3_get_autocommit(db_->db))
      sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    // A full disk: fold the journal back (it is reused from its start afterwards) and try once
    // more. Only on this failure path does the game thread checkpoint.
    if (attempt > 0 || (rc & 0xff) != SQLITE_FULL || !makeRoom()) return false;
  }
}

void SqlitePrefs::flush() {
  if (unsaved_.empty()) return;
  if (!commit(unsaved_)) {
    if (!failing_) {
      failing_ = true;
      logWarning("prefs: could not save setting \"" + unsaved_.begin()->first + "\" to " +
                 file_.string() + " (" + lastError_ +
                 "); keeping changes in memory and retrying with the next write");
    }
    return;
  }
  unsaved_.clear();
  if (failing_) {
    failing_ = false;
    log("prefs: settings are saved to " + file_.string() + " again; no changes were lost");
  }
}

bool SqlitePrefs::makeRoom() {
  if (!db_ || !db_->hasWal) return false;
  if (checkpointer_) checkpointer_->writerCheckpoints(true);
  const bool ok = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                            nullptr) == SQLITE_OK;
  if (checkpointer_) checkpointer_->writerCheckpoints(false);
  return ok;
}

void SqlitePrefs::startCheckpointer() {
  if (!db_ || !db_->hasWal) return;
  checkpointer_ = std::make_unique<WalCheckpointer>(file_);
  checkpointer_->request();  // a journal of its making before the first write appends to it
}

void SqlitePrefs::drainCheckpoints() {
  if (checkpointer_) checkpointer_->drain();
}

uint64_t SqlitePrefs::checkpointCount() const {
  return checkpointer_ ? checkpointer_->checkpoints() : 0;
}

uint64_t SqlitePrefs::journalRestartCount() const {
  return checkpointer_ ? checkpointer_->restarts() : 0;
}

size_t SqlitePrefs::salvage(const fs::path& damaged) {
  SalvagedRows rows = salvagePrefsRows(damaged);
  if (rows.values.empty()) return 0;
  // One transaction: the fresh file holds all of them or none; if it fails they are kept for
  // this run and retried like any failed write.
  values_ = rows.values;
  db_->loaded = rows.values;  // what open() takes as the loaded values
  for (const auto& [key, value] : rows.values)
    unsaved_.insert_or_assign(key, value);
  if (commit(unsaved_)) unsaved_.clear();
  return rows.values.size();
}

std::unique_ptr<Prefs> openPlayerPrefs(const fs::path& dataDir) {
  return std::make_unique<SqlitePrefs>(dataDir / kPrefsFileName);
}

}  // namespace dl
