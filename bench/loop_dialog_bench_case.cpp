/*
 * Builds a loop dialog model over a generated loop so a benchmark can time how the dialog rebuilds
 * its pass list. largeLoop makes one ending per pass; the constructor puts a copy in the fake
 * form's song and gives the same loop to a LoopDialogModel whose services return that form.
 * changeRepeatCount types a count into the model and reads back its pass rows, and itemCount sums
 * what those rows' drafts hold.
 */
#include "loop_dialog_bench_case.h"

#include "features/song_editor/dialogs/loop_dialog_model.h"
#include "features/song_editor/song_editor_controller.h"
#include "features/song_editor/support/fake_item_target.h"

namespace orvanta::bench {

namespace {

// Items take the three kinds in turn by item % 3 and spread over bars 1 to 16, with ids such as
// "3-7" unique across the loop; 50 items give an ending 17 tempo changes, 17 events and 16 beat
// patterns.
SongLoop largeLoop(int passes, int itemsPerPass) {
    SongLoop loop{QStringLiteral("loop"), 1, 8, passes - 1, {}};
    for (int pass = 1; pass <= passes; ++pass) {
        SongLoopAlternativeEnding ending{QStringLiteral("ending-%1").arg(pass), pass, 16, {}, {}, {}};
        for (int item = 0; item < itemsPerPass; ++item) {
            const QString id = QStringLiteral("%1-%2").arg(pass).arg(item);
            const int bar = 1 + item % 16;
            switch (item % 3) {
                case 0: ending.tempoChanges.push_back({id, bar, 90 + item, 4, 4}); break;
                case 1: ending.songEvents.push_back({id, bar, QStringLiteral("Event %1").arg(item), std::nullopt, 0}); break;
                default:
                    ending.beatPatterns.push_back(
                        {id, bar, {AccentLevel::high, AccentLevel::normal, AccentLevel::low}, Subdivision::two, std::nullopt});
            }
        }
        loop.alternativeEndings.push_back(std::move(ending));
    }
    return loop;
}

}  // namespace

// The model is the last member, so it is destroyed before the controller and the form it refers
// to.
struct LoopDialogBenchCase::Parts {
    // A form that holds one song and takes what the dialog hands back.
    testing::FakeItemTarget form;
    SongEditorController controller{{.songRepository = {}, .newUuid = {}}};
    std::unique_ptr<LoopDialogModel> model;
};

LoopDialogBenchCase::LoopDialogBenchCase(int passes, int itemsPerPass) : parts_(std::make_unique<Parts>()) {
    parts_->form.song.id = QStringLiteral("bench");
    parts_->form.song.endBar = 64;
    const SongLoop loop = largeLoop(passes, itemsPerPass);
    parts_->form.song.loops = {loop};
    parts_->model = std::make_unique<LoopDialogModel>(
        LoopDialogModel::Services{[this] { return &parts_->form; }, parts_->controller, nullptr, {}}, loop);
}

LoopDialogBenchCase::~LoopDialogBenchCase() = default;

// The row count is read right after the setter returns, so a timed call covers only what
// setRepeatCountText does synchronously.
int LoopDialogBenchCase::changeRepeatCount(int repeatCount) {
    parts_->model->setRepeatCountText(QString::number(repeatCount));
    return parts_->model->passes()->rowCount();
}

int LoopDialogBenchCase::itemCount() const {
    int count = 0;
    for (const auto& row : parts_->model->passes()->items())
        count += static_cast<int>(row.draft.tempoChanges.size() + row.draft.songEvents.size() +
                                  row.draft.beatPatterns.size());
    return count;
}

}  // namespace orvanta::bench
