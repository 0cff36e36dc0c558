// Loopback helpers for tests and benchmarks that must point network code somewhere safe.
// Any thread.
#pragma once

namespace engine {

/// A loopback port nobody listens on: connections to it are refused at once.
int closedLoopbackPort();

}  // namespace engine
