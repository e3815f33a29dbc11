/*
 * Works out how much a paint must redraw by comparing its layer signature and items with those
 * kept from the paint before.
 */
#include "paint_cache.h"

#include <algorithm>
#include <utility>

bool CPaintCache::HasLayer(const QByteArray& signature, const QSize& size) {
    if (signature == layerSignature && layer.size() == size) {
        return true;
    }
    // Stored before the caller has drawn: after a false result the layer must be drawn, for the
    // same question next time is answered true.
    layerSignature = signature;
    if (layer.size() != size) {
        layer = QImage(size, QImage::Format_RGB32);
    }
    return false;
}

QRegion CPaintCache::Update(std::vector<Item> now) {
    QRegion changed;
    const size_t count = std::max(now.size(), items.size());
    // Items are compared by position, so A B turning into B A adds the bounds of both.
    for (size_t i = 0; i < count; ++i) {
        const Item* before = i < items.size() ? &items[i] : nullptr;
        const Item* after = i < now.size() ? &now[i] : nullptr;
        if (before != nullptr && after != nullptr && *before == *after) {
            continue;
        }
        if (before != nullptr) {
            changed += before->bounds;
        }
        if (after != nullptr) {
            changed += after->bounds;
        }
    }
    items = std::move(now);
    return changed;
}
