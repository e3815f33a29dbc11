/*
 * Keeps the canvas's entities in stacking order and takes bounded deep copies of them. Adding,
 * removing and restacking set modified, which nothing here clears again; selecting and taking
 * snapshots leave it alone. The restacking methods find their entity through FindLast and return
 * without a change if it is absent or already at the end it would move towards. Pointers handed
 * out by GetAt and GetUndoItem stay owned here and die with their element.
 */
#include "diagram_entity_container.h"

#include <algorithm>
#include <utility>

// The entity must come from new and be added only once, as each element deletes its own pointer.
void CDiagramEntityContainer::Add(CDiagramEntity* entity) {
    objects.emplace_back(entity);
    modified = true;
}

CDiagramEntity* CDiagramEntityContainer::GetAt(int index) const {
    if (index < 0 || index >= GetSize()) {
        return nullptr;
    }
    return objects[static_cast<size_t>(index)].get();
}

void CDiagramEntityContainer::RemoveAll() {
    if (!objects.empty()) {
        objects.clear();
        modified = true;
    }
}

void CDiagramEntityContainer::SelectAll() {
    for (auto& entity : objects) {
        entity->Select(true);
    }
}

void CDiagramEntityContainer::UnselectAll() {
    for (auto& entity : objects) {
        entity->Select(false);
    }
}

void CDiagramEntityContainer::Snapshot() {
    // Room is made before the push, so that the count ends at the limit: with 32 of 32 held, the
    // last 31 stay and the new one makes 32. A limit of 0 or less means no bound.
    if (undoLimit > 0 && GetUndoCount() >= undoLimit) {
        undoStack.erase(undoStack.begin(), undoStack.end() - (undoLimit - 1));
    }
    auto item = std::make_unique<CUndoItem>();
    item->paperWidth = paperWidth;
    item->paperHeight = paperHeight;
    item->objects.reserve(objects.size());
    // Clones, since the live entities go on changing after the snapshot.
    for (const auto& entity : objects) {
        item->objects.push_back(entity->Clone());
    }
    undoStack.push_back(std::move(item));
}

void CDiagramEntityContainer::ClearUndo() {
    undoStack.clear();
}

const CUndoItem* CDiagramEntityContainer::GetUndoItem(int index) const {
    if (index < 0 || index >= GetUndoCount()) {
        return nullptr;
    }
    return undoStack[static_cast<size_t>(index)].get();
}

int CDiagramEntityContainer::FindLast(const CDiagramEntity* entity) const {
    for (int index = GetSize() - 1; index >= 0; --index) {
        if (objects[static_cast<size_t>(index)].get() == entity) {
            return index;
        }
    }
    return -1;
}

void CDiagramEntityContainer::Up(CDiagramEntity* entity) {
    const int index = FindLast(entity);
    if (index < 0 || index == GetSize() - 1) {
        return;
    }
    std::swap(objects[static_cast<size_t>(index)], objects[static_cast<size_t>(index) + 1]);
    modified = true;
}

void CDiagramEntityContainer::Down(CDiagramEntity* entity) {
    const int index = FindLast(entity);
    if (index <= 0) {
        return;
    }
    std::swap(objects[static_cast<size_t>(index)], objects[static_cast<size_t>(index) - 1]);
    modified = true;
}

void CDiagramEntityContainer::Front(CDiagramEntity* entity) {
    const int index = FindLast(entity);
    if (index < 0 || index == GetSize() - 1) {
        return;
    }
    const auto at = objects.begin() + index;
    // With A B C D and B at index 1, the range B C D becomes C D B; the others keep their order,
    // which a plain swap would not ensure.
    std::rotate(at, at + 1, objects.end());
    modified = true;
}

void CDiagramEntityContainer::Bottom(CDiagramEntity* entity) {
    const int index = FindLast(entity);
    if (index <= 0) {
        return;
    }
    const auto at = objects.begin() + index;
    // With C at index 2, the range A B C becomes C A B, and D above it stays put.
    std::rotate(objects.begin(), at, at + 1);
    modified = true;
}

int CDiagramEntityContainer::GetSelectCount() const {
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [](const auto& entity) { return entity->IsSelected(); }));
}
