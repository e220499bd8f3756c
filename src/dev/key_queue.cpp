/*
 * Key presses from any thread go into one mutex-guarded list that takeKeys empties whole; until
 * enableKeys runs, offers are dropped before taking the lock.
 */
#include "dev/key_queue.h"

#include <atomic>
#include <mutex>

namespace dev {

namespace {

std::atomic<bool> enabled{false};
std::mutex queueMutex;
std::vector<KeyPress> pending;  // guarded by queueMutex

}  // namespace

void enableKeys() { enabled.store(true, std::memory_order_relaxed); }

void offerKey(int scancode, bool shift, bool repeat) {
    if (!enabled.load(std::memory_order_relaxed)) return;
    const std::lock_guard<std::mutex> lock(queueMutex);
    // Past 1024 unread presses new ones are dropped, so an undrained queue stays bounded.
    if (pending.size() < 1024) pending.push_back({scancode, shift, repeat});
}

std::vector<KeyPress> takeKeys() {
    const std::lock_guard<std::mutex> lock(queueMutex);
    std::vector<KeyPress> keys;
    keys.swap(pending);
    return keys;
}

}  // namespace dev
