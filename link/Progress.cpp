#include "Progress.h"

#include "resources/ControlIds.h"

#include "platform/Controls.h"

#include <QString>

void ProgressBegin(platform::Controls& controls)
{
    controls.setVisible(IDC_PROGRESS, true);
    controls.setText(IDC_PERCENT, QString());
}

void ProgressStep(platform::Controls& controls, int index, int count)
{
    if (count <= 0)
        return;
    // The bar's range is 0..count-1: its last report fills it.
    const int position = count > 1 ? int(qint64(index) * 100 / (count - 1)) : 100;
    controls.setProgress(IDC_PROGRESS, position);
    controls.setText(IDC_PERCENT, QString::number(qint64(index) * 100 / count));
}

void ProgressFinish(platform::Controls& controls)
{
    controls.setText(IDC_PERCENT, QStringLiteral("100"));
}
