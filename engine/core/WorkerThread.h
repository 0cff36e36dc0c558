// The engine's own worker threads (picture decoding, sound decoding): std::threads that free, as
// they end, what SDL keeps for each thread that calls it. Any thread may start one.
#pragma once
#include <functional>
#include <thread>

namespace engine {

/// A thread running `body`. When `body` returns, SDL's storage for this thread (the error text a
/// broken picture or sound left, for one) is freed: SDL does that by itself only on its own threads.
std::thread startWorkerThread(std::function<void()> body);

}  // namespace engine
