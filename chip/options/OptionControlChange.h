#pragma once

class QDialog;

// The shared change handler of option dialogs: a control of `dialog` was
// changed by the user, so the current chip encodes it into its working copy
// (OnOptionEntryChange(dialog, 0)). Nothing without a current chip.
void OnOptionControlChange(QDialog* dialog);
