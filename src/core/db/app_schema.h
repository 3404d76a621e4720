#pragma once

#include "core/db/table_schema.h"

#include <QString>

#include <utility>
#include <vector>

namespace orvanta::schema {

inline constexpr int schemaVersion = 4;

// The 14 tables, each one object for the whole process.
const TableSpec& metronomePresets();
const TableSpec& songs();
const TableSpec& songTempoChanges();
const TableSpec& songLoops();
const TableSpec& songLoopAlternativeEndings();
const TableSpec& songAlternativeEndingTempoChanges();
const TableSpec& songAlternativeEndingEvents();
const TableSpec& songAlternativeEndingBeatPatterns();
const TableSpec& songEvents();
const TableSpec& songBarBeatPatterns();
const TableSpec& songBeatmapEntries();
const TableSpec& setlists();
const TableSpec& setlistItems();
const TableSpec& setlistTransitionSteps();

// The 14 tables in creation order (a new list on each call).
std::vector<const TableSpec*> allSchemaEntities();

// A table by SQL name; null when there is none.
const TableSpec* tableNamed(const QString& sqlName);

// "A delete in first counts as a delete in second", one rule per cascading foreign key, in order.
const std::vector<std::pair<QString, QString>>& changePropagationRules();

// The owner column of every child table: (table, column), in creation order. Their indexes keep
// cascade deletes and per-owner reads from scanning whole tables.
const std::vector<std::pair<QString, QString>>& ownerColumns();
// CREATE INDEX IF NOT EXISTS statements over the owner columns, and the names they create.
std::vector<QString> ownerIndexStatements();
std::vector<QString> ownerIndexNames();

}  // namespace orvanta::schema
