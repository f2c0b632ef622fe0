#pragma once
// Faults that the simulated mouse can be told to show, and their texts:
//   busy=CMD:N      command CMD answers busy N times
//   stuck=CMD       command CMD answers busy forever
//   echo=CMD        replies to CMD echo another command byte
//   set-fail=N      the N-th set-feature exchange from now fails
//   get-fail=N      the N-th get-feature exchange from now fails
//   unplug-write=K  the mouse is unplugged when block K (from 0) of a write arrives
//   unplug-read=K   the mouse is unplugged when block K of a read is asked for
//   verify-sum      the verify command answers a wrong sum
//   access=XX       the memory-access command answers status XX (hexadecimal)
//   ready=V         the ready query answers V
//   clear           no faults
// Numbers are decimal or 0x-prefixed hexadecimal.
#include <QString>

#include <cstdint>
#include <optional>

struct SimFault {
    enum class Kind {
        Busy,
        Stuck,
        WrongEcho,
        SetFail,
        GetFail,
        UnplugWrite,
        UnplugRead,
        VerifySum,
        AccessStatus,
        Ready,
        Clear
    };
    Kind kind = Kind::Clear;
    uint8_t command = 0;
    int count = 0;  // N, K, the status or the ready value
};

// nullopt (and a message in `error`) for a text that is not a fault.
std::optional<SimFault> ParseSimFault(const QString& text, QString* error);
