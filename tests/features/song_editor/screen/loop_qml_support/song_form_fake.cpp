/*
 * Builds a QML singleton fake form for the loop dialogs' tests. reset starts an empty song with a
 * given end bar. addLoop turns a JavaScript loop object into a SongLoop, and storedLoops turns the
 * song's loops back into that shape, so QML can compare them after a dialog edits them. endingFrom
 * and mapOf are the two directions of that conversion for one alternative ending.
 */
#include "song_form_fake.h"

#include "app/app_qml.h"
#include "core/errors/orvanta_error.h"

#include <QQmlEngine>

namespace orvanta::testing {

namespace {

// Any letter other than H, L or M becomes normal, including 'N' and characters with no Latin-1
// form, which toLatin1 turns into 0.
AccentLevel accentOf(QChar letter) {
    switch (letter.toLatin1()) {
        case 'H': return AccentLevel::high;
        case 'L': return AccentLevel::low;
        case 'M': return AccentLevel::mute;
        default: return AccentLevel::normal;
    }
}

SongLoopAlternativeEnding endingFrom(const QVariantMap& map) {
    // Missing keys read as 0 or ""; the three item lists start empty and are filled below.
    SongLoopAlternativeEnding ending{map["id"].toString(), map["pass"].toInt(), map["length"].toInt(), {}, {}, {}};
    for (const auto& item : map["tempoChanges"].toList()) {
        const auto m = item.toMap();
        ending.tempoChanges.push_back(
            {m["id"].toString(), m["bar"].toInt(), m["bpm"].toInt(), m["beatsPerBar"].toInt(), m["beatUnit"].toInt()});
    }
    for (const auto& item : map["songEvents"].toList()) {
        const auto m = item.toMap();
        // Events read here never carry an audio cue and have 0 bars before.
        ending.songEvents.push_back({m["id"].toString(), m["bar"].toInt(), m["label"].toString(), std::nullopt, 0});
    }
    for (const auto& item : map["beatPatterns"].toList()) {
        const auto m = item.toMap();
        std::vector<AccentLevel> accents;
        // "HNL" gives high, normal, low; each pattern gets subdivision one and no repeat pass.
        for (const QChar letter : m["accents"].toString()) accents.push_back(accentOf(letter));
        ending.beatPatterns.push_back({m["id"].toString(), m["bar"].toInt(), accents, Subdivision::one, std::nullopt});
    }
    return ending;
}

QVariantMap mapOf(const SongLoopAlternativeEnding& ending) {
    QVariantList tempos, events, patterns;
    for (const auto& change : ending.tempoChanges)
        tempos.append(QVariantMap{{"id", change.id}, {"bar", change.barIndex}, {"bpm", change.bpm},
                                  {"beatsPerBar", change.beatsPerBar}, {"beatUnit", change.beatUnit}});
    for (const auto& event : ending.songEvents)
        events.append(QVariantMap{{"id", event.id}, {"bar", event.barIndex}, {"label", event.label}});
    for (const auto& pattern : ending.beatPatterns) {
        QString accents;
        // The accents string is built by joining each level's displayLabel.
        for (const auto level : pattern.accents) accents += displayLabel(level);
        patterns.append(QVariantMap{{"id", pattern.id}, {"bar", pattern.barIndex}, {"accents", accents}});
    }
    return {{"id", ending.id},          {"pass", ending.repeatPass}, {"length", ending.lengthBars},
            {"tempoChanges", tempos}, {"songEvents", events},      {"beatPatterns", patterns}};
}

}  // namespace

SongFormFake* SongFormFake::create(QQmlEngine* qmlEngine, QJSEngine*) {
    Registry* registry = App::registryFor(qmlEngine);
    if (!registry) throw StateError(QStringLiteral("No registry for this QML engine"));
    auto* form = new SongFormFake(*registry);
    // JavaScript ownership with no parent, so the QML engine's garbage collector decides when the
    // form is deleted.
    QQmlEngine::setObjectOwnership(form, QQmlEngine::JavaScriptOwnership);
    return form;
}

void SongFormFake::reset(int endBar) {
    // A fresh Song drops all loops, events and changes from earlier tests before the id and end
    // bar are set.
    song = Song{};
    song.id = QStringLiteral("song");
    song.endBar = endBar;
    maximumBar.reset();
    calls.clear();
    queuedDeletions.clear();
}

void SongFormFake::addLoop(const QVariantMap& loop) {
    // Missing keys become 0; endings are appended in the order given.
    SongLoop added{loop["id"].toString(), loop["startBar"].toInt(), loop["endBar"].toInt(),
                   loop["repeatCount"].toInt(), {}};
    for (const auto& ending : loop["endings"].toList()) added.alternativeEndings.push_back(endingFrom(ending.toMap()));
    song.loops.push_back(std::move(added));
}

QVariantList SongFormFake::storedLoops() const {
    QVariantList list;
    for (const auto& loop : song.loops) {
        QVariantList endings;
        // Endings go out in stored order, each in the same keys endingFrom reads.
        for (const auto& ending : loop.alternativeEndings) endings.append(mapOf(ending));
        list.append(QVariantMap{{"id", loop.id},
                                {"startBar", loop.startBar},
                                {"endBar", loop.endBar},
                                {"repeatCount", loop.repeatCount},
                                {"endings", endings}});
    }
    return list;
}

}  // namespace orvanta::testing
