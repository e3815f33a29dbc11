/*
 * Moves the wall, unit and window numbers between the fields, the record and the processor. A save
 * reads its row on the page, then a background operation checks the numbers against the record,
 * stores them and sends the command; afterwards the row is written back from the record. Auto
 * calculation follows the same path with numbers from CalculateWindows instead of the fields. The
 * windows live in the slot of the current memory and output, so each step works the slot out from
 * the record again.
 */
#include <QLabel>

#include "commands.h"
#include "common/busy_check.h"
#include "common/page_messages.h"
#include "diagram_button.h"
#include "mosaic/mosaic.h"
#include "processor_link.h"

// Every command here is a plain operation, with no probe and no progress dialog: the
// processor takes the values as they come. A refused save stores and sends nothing and keeps
// what the operator typed, with the marker, for correcting.

void Mosaic::ShowGeometryFields() {
    const ProcessorLink& link = *theLink;
    CGeometryRow& wall = Geometry(kLedTotal);
    // The wall has a size and no start, so its row takes just fields 0 and 1.
    wall.SetValue(0, link.ledTotalWidth);
    wall.SetValue(1, link.ledTotalHeight);
    const WindowRect& unit = link.unitArea;
    Geometry(kUnitArea).Write({unit.width, unit.height, unit.hStart, unit.vStart});
    WriteWindowFields();
    // Writing a field raises its marker; the fields now show the record.
    for (auto& group : groups) {
        group->SetMarkerVisible(false);
    }
}

// Shows the windows of the current slot: memory 2 and output 1 give slot 2 * 4 + 1 = 9. The writes
// raise the markers, so a caller has to lower them afterwards, as ShowGeometryFields and
// OnAutoCalculation do.
void Mosaic::WriteWindowFields() {
    const ProcessorLink& link = *theLink;
    const int slot = MosaicSlot(link);
    Geometry(kInputWindow).Write(ToEntered(link.inputWindow[slot]));
    Geometry(kOutputWindow).Write(ToEntered(link.outputWindow[slot]));
}

void Mosaic::ShowReferenceValues(const MosaicWindows& values) {
    const EnteredWindow* windows[2] = {&values.input, &values.output};
    for (int w = 0; w < 2; ++w) {
        const EnteredWindow& window = *windows[w];
        // Group 2 is the input window and group 3 the output window, so the array above must keep
        // the order of the groups.
        CGeometryRow& row = Geometry(kInputWindow + w);
        row.SetReference(0, window.width);
        row.SetReference(1, window.height);
        row.SetReference(2, window.hStart);
        row.SetReference(3, window.vStart);
    }
}

void Mosaic::RefreshReferenceValues() {
    MosaicWindows calculated;
    // The result is shown also when no share exists: zeros beside the input fields, the unit size
    // beside the output fields. For a unit 1920 wide on a wall of 3840 and an input canvas of
    // 2000, the input width is 1920 / 3840 * (2000 - 80) = 960.
    CalculateWindows(*theLink, calculated);
    ShowReferenceValues(calculated);
}

void Mosaic::OnSaveLedTotal() {
    if (!LinkOpen(operations, this)) {
        return;
    }
    CGeometryRow& row = Geometry(kLedTotal);
    // Read before the operation starts and captured by value, because the work runs on the worker,
    // where widgets may not be touched.
    const int width = row.Value(0);
    const int height = row.Value(1);
    operations.Run({.work =
                        [this, width, height](OperationSteps& steps) {
                            ProcessorLink& link = *theLink;
                            // pageMode sets the number of outputs, not the record's mode, which a
                            // read-back may have moved. With two outputs and an output canvas 2000
                            // wide the limit is 1920 * 2 = 3840.
                            if (!LedTotalFits(width, height, link, pageMode)) {
                                steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                                return;
                            }
                            link.ledTotalWidth = width;
                            link.ledTotalHeight = height;
                            SetLedTotalSize(link, width, height);
                        },
                    .afterLock =
                        [this, &row] {
                            row.SetValue(0, theLink->ledTotalWidth);
                            row.SetValue(1, theLink->ledTotalHeight);
                            row.SetMarkerVisible(false);
                            // The shares depend on the wall, so the reference values change with
                            // it; the stored windows stay until they are saved or calculated.
                            RefreshReferenceValues();
                        }});
}

void Mosaic::OnSaveUnitArea() {
    if (!LinkOpen(operations, this)) {
        return;
    }
    CGeometryRow& row = Geometry(kUnitArea);
    const EnteredWindow unit = row.Read();
    operations.Run({.work =
                        [this, unit](OperationSteps& steps) {
                            ProcessorLink& link = *theLink;
                            // Checked against the wall in the record, not the one typed in the
                            // wall fields, so a larger wall has to be saved first. On a wall 3840
                            // wide a unit of 1920 may start at 1920 but not at 1921.
                            if (!UnitAreaFits(unit, link)) {
                                steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                                return;
                            }
                            // The unit screen is given in wall pixels: its starts carry no
                            // offsets.
                            link.unitArea = {unit.width, unit.height, unit.hStart, unit.vStart};
                            SetUnitArea(link, link.unitArea);
                        },
                    .afterLock =
                        [this, &row] {
                            const WindowRect& stored = theLink->unitArea;
                            row.Write({stored.width, stored.height, stored.hStart, stored.vStart});
                            row.SetMarkerVisible(false);
                            RefreshReferenceValues();
                        }});
}

void Mosaic::OnSaveInputWindow() {
    if (!LinkOpen(operations, this)) {
        return;
    }
    CGeometryRow& row = Geometry(kInputWindow);
    const EnteredWindow window = row.Read();
    operations.Run({.work =
                        [this, window](OperationSteps& steps) {
                            ProcessorLink& link = *theLink;
                            if (!InputWindowFits(window, link)) {
                                steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                                return;
                            }
                            const int slot = MosaicSlot(link);
                            link.inputWindow[slot] = ToStored(window);
                            // The command takes the output alone, while the slot also counts the
                            // memory: memory 1 and output 2 store in slot 6 and send 2.
                            SetInputWindow(link, link.windowIndex, link.inputWindow[slot]);
                        },
                    .afterLock =
                        [this, &row] {
                            // The reference values need no renewal here: they come from the wall,
                            // the unit screen and the input canvas, which this save leaves alone.
                            PlaceInputTile();
                            row.Write(ToEntered(theLink->inputWindow[MosaicSlot(*theLink)]));
                            row.SetMarkerVisible(false);
                        }});
}

void Mosaic::OnSaveOutputWindow() {
    if (!LinkOpen(operations, this)) {
        return;
    }
    CGeometryRow& row = Geometry(kOutputWindow);
    const EnteredWindow window = row.Read();
    operations.Run({.work =
                        [this, window](OperationSteps& steps) {
                            ProcessorLink& link = *theLink;
                            if (!OutputWindowFits(window, link)) {
                                steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                                return;
                            }
                            const int slot = MosaicSlot(link);
                            link.outputWindow[slot] = ToStored(window);
                            SetOutputWindow(link, link.windowIndex, link.outputWindow[slot]);
                        },
                    .afterLock =
                        [this, &row] {
                            PlaceOutputTile();
                            row.Write(ToEntered(theLink->outputWindow[MosaicSlot(*theLink)]));
                            row.SetMarkerVisible(false);
                        }});
}

void Mosaic::OnAutoCalculation() {
    if (!LinkOpen(operations, this)) {
        return;
    }
    autoCalculationButton->SetLatched(true);
    operations.Run({.work =
                        [this](OperationSteps& steps) {
                            ProcessorLink& link = *theLink;
                            // Kept local, since CalculateWindows writes into its result even when
                            // it returns false, and the record must then keep its windows.
                            MosaicWindows calculated;
                            if (!CalculateWindows(link, calculated)) {
                                // A wall without width or height has no shares to give the
                                // output.
                                steps.Refuse([this] { ShowOutOfRangeMessage(this); });
                                return;
                            }
                            // The processor calculates the same windows itself; no window
                            // commands follow.
                            AutoCalculate(link);
                            const int slot = MosaicSlot(link);
                            // The record takes the page's own result without a read-back, so
                            // CalculateWindows has to round as the processor does.
                            link.inputWindow[slot] = ToStored(calculated.input);
                            link.outputWindow[slot] = ToStored(calculated.output);
                        },
                    .afterLock =
                        [this] {
                            const ProcessorLink& link = *theLink;
                            const int slot = MosaicSlot(link);
                            WriteWindowFields();
                            Geometry(kInputWindow).SetMarkerVisible(false);
                            Geometry(kOutputWindow).SetMarkerVisible(false);
                            PlaceInputTile();
                            PlaceOutputTile();
                            ShowReferenceValues({ToEntered(link.inputWindow[slot]),
                                                 ToEntered(link.outputWindow[slot])});
                        }});
}
