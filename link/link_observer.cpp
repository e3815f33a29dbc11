/*
 * Holds one process-wide observer pointer, swapped atomically; the observer is not owned or
 * deleted here.
 */
#include "link_observer.h"

#include <atomic>

namespace {

std::atomic<LinkObserver*> current{nullptr};

}  // namespace

void SetLinkObserver(LinkObserver* observer) {
    current.store(observer);
}

LinkObserver* CurrentLinkObserver() {
    return current.load();
}
