/*
 * Runs a body, then SDL's cleanup, on one new thread.
 */
#include "engine/core/WorkerThread.h"

#include <SDL.h>

#include <utility>

namespace engine {

std::thread startWorkerThread(std::function<void()> body) {
  return std::thread([body = std::move(body)] {
    body();
    // Frees only the calling thread's storage, so it runs here.
    SDL_TLSCleanup();
  });
}

}  // namespace engine
