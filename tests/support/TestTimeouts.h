#pragma once

#include "platform/Settings.h"
#include "sim/SimProgrammer.h"
#include "tests/support/EventWait.h"

// The tests' limits lie far beyond any delay of a busy machine: a success
// never races them, its waits end at the event. A time-out is tested only by
// withholding the reply, with a short read time-out of its own.
constexpr int kTestReadTimeoutMs = 30000;
constexpr int kWithheldReplyTimeoutMs = 300;

inline void SetReadTimeout(int milliseconds)
{
    platform::Settings settings = platform::settings();
    settings.hidReadTimeoutMs = milliseconds;
    platform::setSettings(settings);
}

// Injects `fault`. A reply it withholds for good is waited for the short
// read time-out from here on: the time-out is then what the test is about.
inline void InjectFault(sim::SimProgrammer& programmer, const sim::Fault& fault)
{
    programmer.injectFault(fault);
    if (fault.kind == sim::FaultKind::NoReply || fault.kind == sim::FaultKind::MissingReports)
        SetReadTimeout(kWithheldReplyTimeoutMs);
}
