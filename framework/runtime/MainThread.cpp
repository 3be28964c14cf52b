#include "runtime/MainThread.h"

#include "runtime/Exceptions.h"

#include <atomic>
#include <thread>

namespace framework {

namespace {

std::atomic<std::thread::id>& MainThreadId() {
    // Until a run records its main thread, the first thread to ask is taken as the main thread.
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

} // namespace

void SetMainThreadToCurrent() {
    MainThreadId().store(std::this_thread::get_id());
}

bool IsMainThread() {
    return MainThreadId().load() == std::this_thread::get_id();
}

void RequireMainThread() {
    if (!IsMainThread())
        throw ThreadAccessingUIException("A user-interface operation was called from a thread other than the "
                                         "main thread");
}

} // namespace framework
