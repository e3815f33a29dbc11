#pragma once

class CDiagramEditor;
class CDiagramEntity;

// Lets assistive technology see a canvas as a named canvas whose children are its entities:
// each tile with its first label line ("IMG:[1]") as name, its other lines as description and
// its rectangle on screen as extents; selectable and focusable where the canvas takes input.
// Installed once, by the first canvas made.
void InstallCanvasAccessible();

// The canvas tells the accessibility layer that keyboard selection moved to `entity`, and that
// an entity's rectangle and labels changed.
void AnnounceEntityFocus(CDiagramEditor* canvas, CDiagramEntity* entity);
void AnnounceEntityChanged(CDiagramEditor* canvas, CDiagramEntity* entity);
