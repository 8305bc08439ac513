#pragma once

#include "FirmwareImage.h"
#include "ReportLayer.h"
#include "TransferWorker.h"

#include <QString>

#include <functional>


// Where a firmware update shows itself: the firmware dialog. Called on the
// worker thread, which the implementation carries out on the UI thread, and
// by the update's closing on the UI thread.
class FirmwareUpdateView {
public:
    virtual ~FirmwareUpdateView() = default;
    virtual void clearLog() = 0;
    virtual void appendLogLine(const QString& line) = 0;
    virtual void showProgress(int position, int maximum) = 0;
    // The programmer's version text after the update.
    virtual void showCurrentVersion(const QString& version) = 0;
};

// How long each wait of the update lasts at most. A programmer restarting
// into its bootloader or into new firmware leaves the bus within a second or
// two and is enumerated again within a few more; the status query after its
// arrival takes at most a few read time-outs.
struct FirmwareUpdateTimeouts {
    int leaveMs = 5000;     // until the programmer has left the bus
    int returnMs = 20000;   // until it is back, and again until its status query has finished
};

extern const QString kFirmwareUpdateSucceeded;
extern const QString kFirmwareUpdateFailed;

// The firmware update of the programmer, run on a worker thread over a
// snapshot of the image. It holds the transfer lock for its exchanges only
// and releases it while it waits for the programmer to leave and come back,
// so that the arrival handling can reopen and query it; the programmer stays
// reserved for it meanwhile (TransferReservation). A stop request of its
// thread ends it as a communication failure.
class FirmwareUpdater {
public:
    FirmwareUpdater(FirmwareUpdateView& view, const FirmwareImage& image, FirmwareUpdateTimeouts timeouts = {});

    // The whole update. Returns its closing for the view, which must outlive
    // it: "固件更新成功！" after the new version only when the programmer is
    // back with the image's version, otherwise what failed and "固件更新失败！".
    TransferEnding UpdateFirmware();
    // Restart into the bootloader when needed, then the image: Success,
    // NoHandshake (the bootloader did not answer as expected), Mismatch (the
    // image was not confirmed) or CommunicationFailure.
    TransferResult SendFirmwareImage();

private:
    TransferResult handshake(std::uint8_t& reply);
    TransferResult waitForBootloader(unsigned removalsBefore);
    TransferResult sendImage();
    // The programmer left after the removal count `removalsBefore` was
    // taken, came back and had its status read.
    TransferResult waitForRestart(unsigned removalsBefore);
    bool waitUntil(const std::function<bool()>& done, int timeoutMs) const;
    TransferResult fail(TransferResult result, const QString& reason);
    TransferEnding failedClosing(const QString& reason) const;

    FirmwareUpdateView& m_view;
    const FirmwareImage& m_image;
    FirmwareUpdateTimeouts m_timeouts;
    QString m_failure;
    unsigned m_removalsBeforeImage = 0;
};
