#pragma once

namespace orvanta {

class DbSession;

// The open sequence, run once per connection before its first job:
//   1. read the stored version (PRAGMA user_version); above 4 is refused and the file left untouched;
//   2. when it is not 4 (or an owner index is missing): in one immediate transaction, create the
//      tables of a new file or upgrade an older one, create the owner indexes and store version 4, so an
//      interrupted upgrade leaves the old version and schema and simply runs again;
//   3. switch the file to write-ahead logging (a failed switch is a warning: the rollback journal
//      stays), and foreign keys on (outside any transaction, read back);
//   4. refresh every song's stored beatmap (BeatmapStore::refreshAll), unless the connection is
//      read-only (then a warning).
class DatabaseOpener {
public:
    static void open(DbSession& session);
    // Steps 1 and 2 alone.
    static void migrate(DbSession& session);
};

}  // namespace orvanta
