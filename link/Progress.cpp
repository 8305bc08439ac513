#include "Progress.h"

#include "LinkControls.h"

#include "platform/Controls.h"

#include <QString>

void ProgressBegin(platform::Controls& controls)
{
    controls.setVisible(linkui::kProgressBar, true);
    controls.setText(linkui::kProgressPercent, QString());
}

void ProgressStep(platform::Controls& controls, int index, int count)
{
    if (count <= 0)
        return;
    // The bar's range is 0..count-1: its last report fills it.
    const int position = count > 1 ? int(qint64(index) * 100 / (count - 1)) : 100;
    controls.setProgress(linkui::kProgressBar, position);
    controls.setText(linkui::kProgressPercent, QString::number(qint64(index) * 100 / count));
}

void ProgressFinish(platform::Controls& controls)
{
    controls.setText(linkui::kProgressPercent, QStringLiteral("100"));
}
