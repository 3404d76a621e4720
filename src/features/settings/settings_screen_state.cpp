/*
 * copyWith returns a changed copy of the state and leaves the original as it was.
 */
#include "features/settings/settings_screen_state.h"

namespace orvanta {

SettingsScreenState SettingsScreenState::copyWith(const Changes& changes) const {
    SettingsScreenState next = *this;
    // value_or keeps a flag that was not given: for example, {isImporting = true} leaves
    // isExporting unchanged.
    next.isExporting = changes.isExporting.value_or(isExporting);
    next.isImporting = changes.isImporting.value_or(isImporting);
    if (changes.errorMessage) next.errorMessage = changes.errorMessage;
    if (changes.successMessage) next.successMessage = changes.successMessage;
    if (changes.clearErrorMessage) next.errorMessage.reset();
    if (changes.clearSuccessMessage) next.successMessage.reset();
    return next;
}

}  // namespace orvanta
