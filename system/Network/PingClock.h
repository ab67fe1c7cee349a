#pragma once
// The clock ping states measure with: milliseconds, monotonic, sub-millisecond resolution, from
// an arbitrary start. By default the performance counter; tests install their own so that warm-up,
// time-outs and round trips do not depend on timing. Read on the main thread and on the ping
// thread, so the installed function must be safe to call from both.

namespace PingClock {

using Source = double (*)();

// The clock now, in ms.
double NowMs();
// Replaces the source; null puts the performance counter back.
void SetSource(Source source);

}  // namespace PingClock
