#pragma once

#include <memory>
#include <vector>

#include "diagram_entity.h"

// Snapshot of the entities and paper size. Nothing restores them; they are kept so that a move
// can be traced back, within the container's undoLimit.
struct CUndoItem {
    std::vector<std::unique_ptr<CDiagramEntity>> objects;
    int paperWidth = 0;
    int paperHeight = 0;
};

// The canvas's data: the ordered entity list (last on top), the paper size and the snapshots.
// Owns its entities.
class CDiagramEntityContainer {
public:
    // Snapshots are never restored; this bound keeps a long session's memory flat.
    static constexpr int kDefaultUndoLimit = 32;

    CDiagramEntityContainer() = default;
    virtual ~CDiagramEntityContainer() = default;
    CDiagramEntityContainer(const CDiagramEntityContainer&) = delete;
    CDiagramEntityContainer& operator=(const CDiagramEntityContainer&) = delete;

    int paperWidth = 0;   // 0 = follow the canvas's client area
    int paperHeight = 0;  // 0 = follow the canvas's client area
    int undoLimit = kDefaultUndoLimit;
    bool modified = false;

    // Takes ownership.
    virtual void Add(CDiagramEntity* entity);
    // nullptr outside 0..size-1.
    virtual CDiagramEntity* GetAt(int index) const;
    virtual void RemoveAll();
    virtual void SelectAll();
    virtual void UnselectAll();
    virtual void Snapshot();
    virtual void ClearUndo();
    int GetUndoCount() const { return static_cast<int>(undoStack.size()); }
    const CUndoItem* GetUndoItem(int index) const;

    // Restacking by identity (last occurrence); each sets modified when the order changes.
    virtual void Up(CDiagramEntity* entity);
    virtual void Down(CDiagramEntity* entity);
    virtual void Front(CDiagramEntity* entity);
    virtual void Bottom(CDiagramEntity* entity);

    int GetSize() const { return static_cast<int>(objects.size()); }
    int GetSelectCount() const;

private:
    int FindLast(const CDiagramEntity* entity) const;

    std::vector<std::unique_ptr<CDiagramEntity>> objects;
    std::vector<std::unique_ptr<CUndoItem>> undoStack;
};
