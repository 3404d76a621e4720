#pragma once

#include <memory>

namespace orvanta::bench {

// The loop dialog over a loop of `passes` passes, each with an ending of `itemsPerPass` items
// (tempo changes, events and beat patterns in turn), on a form of its own. Build it outside the
// timed span; time changeRepeatCount, which returns once the new pass list is built and in the
// dialog's row model.
//
//   LoopDialogBenchCase dialog(10, 50);
//   const int rows = dialog.changeRepeatCount(8);   // 9 rows; time this call
class LoopDialogBenchCase {
public:
    LoopDialogBenchCase(int passes, int itemsPerPass);
    ~LoopDialogBenchCase();
    LoopDialogBenchCase(const LoopDialogBenchCase&) = delete;
    LoopDialogBenchCase& operator=(const LoopDialogBenchCase&) = delete;

    // Types the repeat count; the number of pass rows the dialog then shows.
    int changeRepeatCount(int repeatCount);
    // Items in the rows' lists (to check that nothing was lost on the way).
    int itemCount() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace orvanta::bench
