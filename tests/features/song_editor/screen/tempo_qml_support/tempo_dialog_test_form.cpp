/*
 * Turns a plain map from a Qt Quick Test into a Song draft and turns the draft back into maps.
 * load builds the whole draft, swaps it in at once and clears the recorded calls. tempoChangeList
 * and beatPatternList rebuild the same keys, with accents read as H, N, L, M letters and written
 * as displayLabel text. Both replace overrides defer to FakeItemTarget and then emit changed, so
 * QML re-reads calls and the lists.
 */
#include "tempo_dialog_test_form.h"

namespace orvanta::testing {

namespace {

// Takes one accent per recognised letter and skips every other character, so spaces are allowed:
// "H N L M" gives four accents, "HxN" gives two and an empty string gives none.
std::vector<AccentLevel> accentsFromLetters(const QString& letters) {
    std::vector<AccentLevel> accents;
    for (const QChar letter : letters) {
        if (letter == 'H') accents.push_back(AccentLevel::high);
        if (letter == 'N') accents.push_back(AccentLevel::normal);
        if (letter == 'L') accents.push_back(AccentLevel::low);
        if (letter == 'M') accents.push_back(AccentLevel::mute);
    }
    return accents;
}

// Each accent's displayLabel, joined by single spaces; an empty pattern gives an empty string.
QString lettersOf(const std::vector<AccentLevel>& accents) {
    QStringList letters;
    for (const auto accent : accents) letters.append(displayLabel(accent));
    return letters.join(' ');
}

}  // namespace

void TempoDialogTestForm::load(const QVariantMap& map) {
    // The draft starts from a default Song, so a key missing from the map keeps that field's
    // default; only the id falls back to "song".
    Song draft;
    draft.id = map.value("id", "song").toString();
    draft.endBar = map.value("endBar", draft.endBar).toInt();
    draft.startBpm = map.value("startBpm", draft.startBpm).toInt();
    draft.beatsPerBar = map.value("beatsPerBar", draft.beatsPerBar).toInt();
    draft.beatUnit = map.value("beatUnit", draft.beatUnit).toInt();
    // Tempo change fields have no fallbacks: a missing key reads as an empty id or 0.
    for (const auto& item : map.value("tempoChanges").toList()) {
        const auto change = item.toMap();
        draft.tempoChanges.push_back({change.value("id").toString(), change.value("barIndex").toInt(),
                                      change.value("bpm").toInt(), change.value("beatsPerBar").toInt(),
                                      change.value("beatUnit").toInt()});
    }
    for (const auto& item : map.value("beatPatterns").toList()) {
        const auto pattern = item.toMap();
        // repeatPass stays empty unless the key is present, so beatPatternList leaves the key out
        // again.
        std::optional<int> pass;
        if (pattern.contains("repeatPass")) pass = pattern.value("repeatPass").toInt();
        draft.beatPatterns.push_back({pattern.value("id").toString(), pattern.value("barIndex").toInt(),
                                      accentsFromLetters(pattern.value("accents").toString()),
                                      enumFromName<Subdivision>(pattern.value("subdivision", "one").toString()), pass});
    }
    // The song is replaced only after every list is built.
    song = std::move(draft);
    maximumBar = map.contains("maximumBar") ? std::optional<int>(map.value("maximumBar").toInt()) : std::nullopt;
    // Calls are cleared so a test sees only what the dialog did after this load.
    calls.clear();
    emit changed();
}

QVariantList TempoDialogTestForm::tempoChangeList() const {
    QVariantList list;
    for (const auto& change : song.tempoChanges) {
        list.append(QVariantMap{{"id", change.id},
                                {"barIndex", change.barIndex},
                                {"bpm", change.bpm},
                                {"beatsPerBar", change.beatsPerBar},
                                {"beatUnit", change.beatUnit}});
    }
    return list;
}

QVariantList TempoDialogTestForm::beatPatternList() const {
    QVariantList list;
    for (const auto& pattern : song.beatPatterns) {
        QVariantMap map{{"id", pattern.id},
                        {"barIndex", pattern.barIndex},
                        {"accents", lettersOf(pattern.accents)},
                        {"subdivision", enumName(pattern.subdivision)}};
        if (pattern.repeatPass) map.insert("repeatPass", *pattern.repeatPass);
        list.append(map);
    }
    return list;
}

void TempoDialogTestForm::replaceTempoChanges(std::vector<SongTempoChange> items) {
    // changed is emitted after the base class has taken the items, so the lists QML reads already
    // hold them.
    FakeItemTarget::replaceTempoChanges(std::move(items));
    emit changed();
}

void TempoDialogTestForm::replaceBeatPatterns(std::vector<SongBarBeatPattern> items) {
    FakeItemTarget::replaceBeatPatterns(std::move(items));
    emit changed();
}

}  // namespace orvanta::testing
