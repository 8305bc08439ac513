#pragma once

#include "platform/DeviceNotifier.h"
#include "platform/HidTransport.h"

#include <memory>

// How the link reaches programmers: a transport and its arrival and removal
// notifications, chosen where the program is assembled.
struct DeviceAccess {
    std::unique_ptr<platform::HidTransport> transport;
    std::unique_ptr<platform::DeviceNotifier> notifier;
};
