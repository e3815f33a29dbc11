#pragma once

class CDiagramEditor;
class CDiagramEntity;

// Lets assistive technology see a canvas as a named canvas whose children are the entities on
// its paper (a parked tile is none): each tile with its first label line ("IMG:[1]") as name,
// the canvas's describer (or its other lines) as description and its rectangle on screen as
// extents. Where the canvas takes input, a tile is selectable and focusable and has the
// actions of the keys (select, add to the selection, move by a step, grow, shrink, focus), and
// the canvas can select all and none. A canvas its page disabled to show the windows only is an
// enabled, read-only image. Installed once, by the first canvas made.
void InstallCanvasAccessible();

// The canvas tells the accessibility layer that the keyboard moved to `entity`, that an
// entity's rectangle and labels changed, and that the selection changed.
void AnnounceEntityFocus(CDiagramEditor* canvas, CDiagramEntity* entity);
void AnnounceEntityChanged(CDiagramEditor* canvas, CDiagramEntity* entity);
void AnnounceSelectionChanged(CDiagramEditor* canvas);
