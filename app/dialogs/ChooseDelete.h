#pragma once

#include "link/TransferWorker.h"
#include "platform/TemplateDialog.h"

#include <cstdint>

// The image number last chosen in any deletion dialog.
extern std::uint8_t g_nDeleteImageNo;

// Deletes one of the programmer's sixteen stored images. Each deletion runs
// on a worker thread and lists its outcome; the delete button is disabled
// while it runs, and a deletion is refused with the busy box while another
// transfer runs.
class ChooseDelete : public platform::TemplateDialog {
    Q_OBJECT
public:
    static constexpr int IDC_IMAGE_NUMBER = 1416;
    static constexpr int IDC_INFO = 1408;
    static constexpr int IDC_DELETE = 1208;

    explicit ChooseDelete(QWidget* parent = nullptr);

    void OnDeleteImageSelChange();
    void OnDeleteImage();
private:
    TransferEnding DeleteImageWorker(std::uint8_t imageNumber);

    TransferWorker m_worker;  // stopped before the controls it writes go away
};
