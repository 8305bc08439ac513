#pragma once

class QListView;

namespace platform {

// Lets `list` lay out its lines without measuring each one: every row takes
// the size of the widest line, which is found as lines are added (one
// measurement per line), so adding and selecting a line costs the same
// however many lines came before. For lists of plain one-line texts.
void KeepUniformLines(QListView* list);

}  // namespace platform
