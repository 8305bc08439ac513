#include "Progress.h"

#include "resources/ControlIds.h"

#include "platform/Controls.h"

#include <QString>

void ProgressBegin(platform::Controls& controls)
{
    controls.setVisible(IDC_PROGRESS, true);
    controls.setText(IDC_PERCENT, QString());
}

namespace {

// The bar's range is 0..count-1: its last report fills it.
int BarPosition(int index, int count)
{
    return count > 1 ? int(qint64(index) * 100 / (count - 1)) : 100;
}

qint64 Percent(int index, int count)
{
    return qint64(index) * 100 / count;
}

}  // namespace

void ProgressStep(platform::Controls& controls, int index, int count)
{
    if (count <= 0)
        return;
    const int position = BarPosition(index, count);
    const qint64 percent = Percent(index, count);
    // A report that changes neither the bar nor the percentage posts nothing.
    if (index > 0 && position == BarPosition(index - 1, count) && percent == Percent(index - 1, count))
        return;
    controls.postProgress(IDC_PROGRESS, position, IDC_PERCENT, QString::number(percent));
}

void ProgressFinish(platform::Controls& controls)
{
    controls.setText(IDC_PERCENT, QStringLiteral("100"));
}
