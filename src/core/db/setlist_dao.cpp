/*
 * Stores setlists in three tables: the setlist row, its items, and each item's transition steps. A
 * load runs one query per table, groups the child rows by owner id in memory, and then assembles
 * each setlist while reading every row strictly. A save upserts the setlist row, deletes its
 * items, and inserts items and steps afresh, with sort_order set to the list index. SetlistStore
 * holds the synchronous code, and SetlistDao only queues it as jobs on AppDatabase or registers it
 * as a watch.
 */
#include "core/db/setlist_dao.h"

#include "core/db/app_database.h"
#include "core/db/app_schema.h"
#include "core/db/audio_cue_columns.h"
#include "core/db/db_session.h"
#include "core/db/db_transaction.h"
#include "core/db/rows_by_owner.h"
#include "core/db/table_rows.h"

#include <QHash>

namespace orvanta {

namespace {

// The watches name this table alone; setlist_items and setlist_transition_steps are not in their
// list.
const QString setlistsTable = QStringLiteral("setlists");

struct SetlistChildRows {
    RowsByOwner items;  // by setlist_id
    RowsByOwner steps;  // by setlist_item_id
};

const QString setlistIdColumn = QStringLiteral("setlist_id");
const QString itemIdColumn = QStringLiteral("setlist_item_id");

// No filter is applied, so this reads every item and step in the database. Steps are ordered by
// their own sort_order across all items, and groupByOwner keeps that order within each item's
// group.
SetlistChildRows selectAllChildRows(DbSession& session) {
    return {groupByOwner(session.select("SELECT * FROM \"setlist_items\" ORDER BY \"sort_order\""), setlistIdColumn),
            groupByOwner(session.select("SELECT * FROM \"setlist_transition_steps\" ORDER BY \"sort_order\""),
                         itemIdColumn)};
}

// Steps carry no setlist_id, so they are reached through their items. Ordering by the item's
// sort_order first keeps one item's steps together, and each group stays in step sort_order.
SetlistChildRows selectChildRowsOf(DbSession& session, const QString& setlistId) {
    const SqlValues id{setlistId};
    return {groupByOwner(session.select("SELECT * FROM \"setlist_items\" WHERE \"setlist_id\" = ? ORDER BY \"sort_order\"", id),
                         setlistIdColumn),
            groupByOwner(session.select("SELECT s.* FROM \"setlist_transition_steps\" s JOIN \"setlist_items\" i"
                                        " ON i.\"id\" = s.\"setlist_item_id\" WHERE i.\"setlist_id\" = ?"
                                        " ORDER BY i.\"sort_order\", s.\"sort_order\"",
                                        id),
                         itemIdColumn)};
}

// The stored value goes through intField, so a value outside int range fails with a FormatError
// that names the steps table's column, instead of being truncated.
SetlistTransitionStep stepOf(const SetlistTransitionStepRow& row) {
    SetlistTransitionStep step;
    step.id = row.id;
    step.type = enumFromName<SetlistTransitionStepType>(row.type);
    step.value = intField(row, &SetlistTransitionStepRow::value);
    step.audioCue = readAudioCueColumns(row);
    return step;
}

// Children are looked up by the ids read from the rows: items under the setlist's id, and steps
// under each item's id. An id with no group gets an empty list from rowsOf.
Setlist assembleSetlist(const ResultRow& raw, const SetlistChildRows& children) {
    const SetlistRow row = readRow<SetlistRow>(raw);
    Setlist setlist;
    setlist.id = row.id;
    setlist.title = row.title;
    setlist.createdAt = row.createdAt;
    for (const auto& rawItem : rowsOf(children.items, row.id)) {
        const SetlistItemRow itemRow = readRow<SetlistItemRow>(rawItem);
        SetlistItem item;
        item.id = itemRow.id;
        item.songId = itemRow.songId;
        item.songTitle = itemRow.songTitle;
        item.playbackEnabled = itemRow.playbackEnabled;
        item.playAttachedAudio = itemRow.playAttachedAudio;
        for (const auto& rawStep : rowsOf(children.steps, item.id))
            item.transitionSteps.push_back(stepOf(readRow<SetlistTransitionStepRow>(rawStep)));
        setlist.items.push_back(std::move(item));
    }
    return setlist;
}

}  // namespace

std::optional<Setlist> SetlistStore::loadSetlist(DbSession& session, const QString& setlistId) {
    const auto row = session.selectOne("SELECT * FROM \"setlists\" WHERE \"id\" = ?", {setlistId});
    // An unknown id returns before any child query runs.
    if (!row) return std::nullopt;
    return assembleSetlist(*row, selectChildRowsOf(session, setlistId));
}

std::vector<Setlist> SetlistStore::loadAllSetlists(DbSession& session) {
    const Rows rows = session.select("SELECT * FROM \"setlists\" ORDER BY \"created_at\" DESC, \"id\" ASC");
    // With no setlists, the child tables are not queried at all.
    if (rows.empty()) return {};
    // This one fetch of all children serves every setlist in the loop below.
    const SetlistChildRows children = selectAllChildRows(session);
    std::vector<Setlist> setlists;
    setlists.reserve(rows.size());
    for (const auto& raw : rows) setlists.push_back(assembleSetlist(raw, children));
    return setlists;
}

void SetlistStore::saveSetlist(DbSession& session, const Setlist& setlist) {
    // Every write below runs inside this transaction. Commit is reached only after all inserts,
    // and an exception on the way skips it.
    DbTransaction transaction(session);
    session.upsert(SetlistsCompanion::insert(SetlistRow{setlist.id, setlist.title, setlist.createdAt}));
    // The items' steps go with them by cascade.
    session.deleteWhere(schema::setlistItems(), "\"setlist_id\" = ?", {setlist.id});

    // Rows are gathered first so that each table gets one insertAll. Items go before steps,
    // because steps point at their items through setlist_item_id.
    std::vector<TableCompanion> itemRows;
    std::vector<TableCompanion> stepRows;
    for (std::size_t i = 0; i < setlist.items.size(); ++i) {
        const SetlistItem& item = setlist.items[i];
        // The fields follow SetlistItemRow's member order. sort_order is the position in the list,
        // so the third item stores 2.
        itemRows.push_back(SetlistItemsCompanion::insert(SetlistItemRow{item.id, setlist.id, static_cast<std::int64_t>(i),
                                                                        item.songId, item.songTitle,
                                                                        item.playbackEnabled, item.playAttachedAudio}));
        for (std::size_t j = 0; j < item.transitionSteps.size(); ++j) {
            const SetlistTransitionStep& step = item.transitionSteps[j];
            SetlistTransitionStepRow row;
            row.id = step.id;
            row.setlistItemId = item.id;
            // Step order restarts at 0 within each item.
            row.sortOrder = static_cast<std::int64_t>(j);
            row.type = enumName(step.type);
            row.value = step.value;
            writeAudioCueColumns(row, step.audioCue);
            stepRows.push_back(SetlistTransitionStepsCompanion::insert(row));
        }
    }
    session.insertAll(itemRows);
    session.insertAll(stepRows);
    transaction.commit();
}

bool SetlistStore::deleteSetlist(DbSession& session, const QString& setlistId) {
    return session.deleteWhere(schema::setlists(), "\"id\" = ?", {setlistId}) > 0;
}

QFuture<std::optional<Setlist>> SetlistDao::getSetlistById(QString id) {
    // The id is captured by value because the job runs later on the database worker, after this
    // call has returned.
    return database_.run([id](DbSession& session) { return SetlistStore::loadSetlist(session, id); });
}

QFuture<std::vector<Setlist>> SetlistDao::getAllSetlists() {
    return database_.run([](DbSession& session) { return SetlistStore::loadAllSetlists(session); });
}

Stream<std::vector<Setlist>> SetlistDao::watchAllSetlists() {
    return database_.watch<std::vector<Setlist>>(
        {setlistsTable}, [](DbSession& session) { return SetlistStore::loadAllSetlists(session); });
}

Stream<std::optional<Setlist>> SetlistDao::watchSetlistById(QString id) {
    return database_.watch<std::optional<Setlist>>(
        {setlistsTable}, [id](DbSession& session) { return SetlistStore::loadSetlist(session, id); });
}

QFuture<void> SetlistDao::saveSetlist(Setlist setlist) {
    return database_.run(
        [setlist = std::move(setlist)](DbSession& session) { SetlistStore::saveSetlist(session, setlist); });
}

QFuture<void> SetlistDao::deleteSetlist(QString id) {
    // The store's result is dropped, so the future completes the same way whether or not a row was
    // deleted.
    return database_.run([id](DbSession& session) { SetlistStore::deleteSetlist(session, id); });
}

}  // namespace orvanta
