/*
 * Builds the page of the multi-image modes: memories, image order, switch time, source rows,
 * window rows and a canvas with one tile per image. The constructor creates, names and places the
 * controls, then connects them, and OnInitDialog adds the tiles and fills the page from the
 * record. An image has the same index n in its button, source row, window row and tile, while the
 * channel of its tile is n + 1. Clicks reach their handlers with that index, tile edits with the
 * list of tiles concerned.
 */
#include "multi_image_page.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "catalogue.h"
#include "codes.h"
#include "commands.h"
#include "common/accessible_names.h"
#include "common/page_buttons.h"
#include "common/page_fonts.h"
#include "common/page_labels.h"
#include "common/tab_order.h"
#include "diagram_button.h"
#include "dialog_units.h"
#include "fonts.h"
#include "modes.h"
#include "processor_link.h"
#include "tile_kinds.h"

namespace {

// Page layout in dialog units: the operating controls and the window table on the left, the
// canvas with the layer order above it on the right.
constexpr int kPageWidth = 760;
constexpr int kPageHeight = 290;
constexpr int kButtonWidth = 38;
constexpr int kButtonHeight = 17;
constexpr int kButtonStep = 42;
constexpr int kRowLabelWidth = 54;
constexpr int kPresetRowY = 30;
constexpr int kImageRowY = 52;
constexpr int kTimeRowY = 74;
constexpr int kSourceRowY = 100;
constexpr int kSourceRowStep = 22;
constexpr int kSourceLabelWidth = 78;
// The last source row ends at 100 + 3 * 22 + 17 = 183; the column captions start here and the
// window rows 12 units lower, at 206.
constexpr int kColumnsY = 194;
constexpr int kWindowRowStep = 16;
constexpr int kWindowLabelWidth = 40;
constexpr int kFieldWidth = 52;
constexpr int kFieldGap = 5;
constexpr int kSaveWidth = 34;
// The canvas ends at 356 + 396 = 752 and 26 + 256 = 282, 8 units short of the page on both axes.
constexpr int kCanvasX = 356;
constexpr int kCanvasY = 26;
constexpr int kCanvasWidth = 396;
constexpr int kCanvasHeight = 256;

}  // namespace

COverlap::COverlap(QWidget* parent) : QDialog(parent), operations(this) {
    // Set before the layout, which derives its dialog units from this font.
    setFont(DialogFont());
    CreateControls();
    NameControls();
    LayOutControls();
    // Goes by the positions of the controls, so it has to follow the layout.
    OrderTabStopsByPlace(this);
    ConnectHandlers();
    OnInitDialog();
}

COverlap::~COverlap() = default;

bool COverlap::ThreeImages() const {
    return theLink->appMode == kThreeImageMode;
}

void COverlap::OnInitDialog() {
    // RefreshPage moves the tiles to their windows, so they have to exist first.
    CreateTiles();
    // Every round button already carries the page's style and the round-button font.
    for (int image = 0; image < ImageCount(theLink->appMode); ++image) {
        HighlightSource(image);
    }
    RefreshPage();
    SetCaptions();
    ApplyFonts();
}

void COverlap::CreateControls() {
    title = NewLabel(this);
    PaintOnButtonFace(title);
    imageRowLabel = NewLabel(this);
    layerText = NewLabel(this);
    PaintOnButtonFace(layerText);
    // The labels are made before the rows, which take them below to describe their buttons and
    // name their fields. The reference to the pointer puts each new label into the array.
    for (QLabel*& label : sourceLabels) {
        label = NewLabel(this);
    }
    for (QLabel*& label : columnLabels) {
        label = NewLabel(this, Qt::AlignCenter);
    }
    canvasFrame = new QFrame(this);
    canvasFrame->setFrameShape(QFrame::Box);

    // The wait is handed over as a function, so it follows the mode and transition time in the
    // record when it is asked for, not those at creation.
    presets = std::make_unique<CPresetRow>(
        style, this, operations,
        CPresetRow::Options{
            .probe = false,
            .waitMs = [] { return PresetRecallWaitMs(theLink->appMode, theLink->transitionTime); },
            .refreshPage = [this] { RefreshPage(); },
            .withLabel = true,
        });
    // The switch time alone: effect 0 leaves the processor's effect as it is.
    times = std::make_unique<CTimeRow>(style, this, operations,
                                       [] { SetTransition(*theLink, theLink->transitionTime, 0); });
    for (int n = 0; n < kImages; ++n) {
        imageButtons.Add(CreatePageButton(style, this, QStringLiteral("IMG%1").arg(n + 1)));
    }
    for (size_t k = 0; k < kImages; ++k) {
        sources[k] = CreateInputRow(style, this);
        sources[k].DescribeBy(sourceLabels[k]);
    }
    for (auto& row : windowRows) {
        row = std::make_unique<CGeometryRow>(style, this);
        row->NameFieldsBy(columnLabels);
    }
}

void COverlap::NameControls() {
    // For tests, and for finding the controls in screenshots.
    title->setObjectName(QStringLiteral("title"));
    imageRowLabel->setObjectName(QStringLiteral("imageRowLabel"));
    layerText->setObjectName(QStringLiteral("layerText"));
    canvas.editor.setObjectName(QStringLiteral("canvas"));
    for (int n = 0; n < kImages; ++n) {
        imageButtons.At(n)->setObjectName(QStringLiteral("image%1").arg(n));
        sourceLabels[static_cast<size_t>(n)]->setObjectName(QStringLiteral("sourceLabel%1").arg(n));
        // One loop serves images and columns, as there are four of each.
        columnLabels[static_cast<size_t>(n)]->setObjectName(QStringLiteral("column%1").arg(n));
        // Named by input code, not by place in the row: source0_2 is code 2 of the first image
        // wherever kInputRowOrder puts it.
        for (int code = 0; code < kInputCount; ++code) {
            sources[static_cast<size_t>(n)].At(code)->setObjectName(
                QStringLiteral("source%1_%2").arg(n).arg(code));
        }
        CGeometryRow& row = WindowRow(n);
        row.label->setObjectName(QStringLiteral("windowLabel%1").arg(n));
        row.saveButton->setObjectName(QStringLiteral("save%1").arg(n));
        row.marker->setObjectName(QStringLiteral("marker%1").arg(n));
        for (int field = 0; field < row.FieldCount(); ++field) {
            row.fields[static_cast<size_t>(field)]->setObjectName(
                QStringLiteral("window%1_%2").arg(n).arg(field));
        }
    }
}

void COverlap::LayOutControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(kPageWidth, kPageHeight));

    const TextKey sourceTexts[kImages] = {TextKey::kImage1SignalInput, TextKey::kImage2SignalInput,
                                          TextKey::kImage3SignalInput, TextKey::kImage4SignalInput};
    const TextKey columnTexts[4] = {TextKey::kOutWidth, TextKey::kOutHeight, TextKey::kOutHStart,
                                    TextKey::kOutVStart};
    layout.Add({
        {title, {7, 6, 340, 18}},
        {presets->label, {7, kPresetRowY, kRowLabelWidth - 4, kButtonHeight}},
        {imageRowLabel, {7, kImageRowY, kRowLabelWidth - 4, kButtonHeight}, TextKey::kImages},
        {times->label, {7, kTimeRowY, kRowLabelWidth - 4, kButtonHeight}},
        {layerText, {kCanvasX, 6, 200, 18}},
        {canvasFrame, {kCanvasX, kCanvasY, kCanvasWidth, kCanvasHeight}},
    });
    const int rowX = 7 + kRowLabelWidth;
    for (int n = 0; n < kImages; ++n) {
        const QRect button(rowX + n * kButtonStep, 0, kButtonWidth, kButtonHeight);
        layout.Add({
            {presets->buttons.At(n), button.translated(0, kPresetRowY)},
            {imageButtons.At(n), button.translated(0, kImageRowY)},
        });
        // Three time buttons are placed, so the fourth column stays empty in this row.
        if (n < 3) {
            layout.Add({{times->buttons.At(n), button.translated(0, kTimeRowY)}});
        }
        const size_t k = static_cast<size_t>(n);
        const int y = kSourceRowY + n * kSourceRowStep;
        layout.Add(
            {{sourceLabels[k], {7, y, kSourceLabelWidth - 4, kButtonHeight}, sourceTexts[k]}});
        for (int position = 0; position < kInputCount; ++position) {
            // kInputRowOrder turns a place in the row into an input code, so reordering the row
            // leaves names and handlers alone, as they go by code.
            layout.Add({{sources[k].At(kInputRowOrder[position]),
                         {7 + kSourceLabelWidth + position * kButtonStep, y, kButtonWidth,
                          kButtonHeight}}});
        }
        // The caption is 8 units wider than the field and starts 4 units further left, which keeps
        // it centred: the second one runs from 7 + 40 + 57 - 4 = 100 to 160.
        const int columnX = 7 + kWindowLabelWidth + n * (kFieldWidth + kFieldGap) - 4;
        layout.Add({{columnLabels[k], {columnX, kColumnsY, kFieldWidth + 8, 10}, columnTexts[k]}});
    }
    layout.Place(units);
    for (int n = 0; n < kImages; ++n) {
        // The rows start at 206 and step by 16, which puts the fourth at 254.
        WindowRow(n).Place(units, 7, kColumnsY + 12 + n * kWindowRowStep, kWindowLabelWidth,
                           kFieldWidth, kFieldGap, kSaveWidth);
    }
}

void COverlap::ConnectHandlers() {
    for (int n = 0; n < kImages; ++n) {
        // n is captured by value, as the loop variable is gone when the click comes. All four
        // images are connected whatever the mode.
        connect(imageButtons.At(n), &CRoundButton::clicked, this, [this, n] { OnImageButton(n); });
        for (int code = 0; code < kInputCount; ++code) {
            connect(sources[static_cast<size_t>(n)].At(code), &CRoundButton::clicked, this,
                    [this, n, code] { OnImageSource(n, code); });
        }
        WindowRow(n).OnSave([this, n] { OnSaveImageWindow(n); });
    }
}

void COverlap::CreateTiles() {
    // Takes the frame's geometry, so the layout must have placed the frame already.
    canvas.Create(this, canvasFrame->geometry());
    // The canvas shows the output; no caption stands above it.
    NameByText(&canvas.editor, TextKey::kCanvasOut);
    // Image k is the tile of channel k.
    canvas.DescribeTiles([](const CDiagramEntity& tile) {
        // Channel 1 reads windowInput[0]; the range check keeps another channel from reading
        // outside the four images and gives -1.
        return tile.channel >= 1 && tile.channel <= 4 ? theLink->windowInput[tile.channel - 1] : -1;
    });
    const ProcessorLink& link = *theLink;
    // Four tiles are made in the three-image mode too, so Tile(3) exists whatever the mode.
    for (int k = 0; k < kImages; ++k) {
        CDiagramButton* tile = canvas.AddTile(k + 1, kLabelsWindow, kTileRoleImage);
        canvas.SetTileScale(tile, link.outputCanvasWidth, link.outputCanvasHeight);
        canvas.SetSplitAreaToPixelSize(tile);
        tiles[static_cast<size_t>(k)] = tile;
    }
    // Provisional places until the refresh puts each tile at its window: the first three side
    // by side, the fourth out of sight.
    for (int k = 0; k < 3; ++k) {
        Tile(k)->SetRect(k * 100.0, 100.0, k * 100.0 + 100.0, 200.0);
    }
    canvas.ParkTile(Tile(3), kParkGap);
    // Clicks (0) and double clicks (15) change nothing: a click does not raise the image.
    for (int code :
         {kNotifyMoveEnded, kNotifyKeyDown, kNotifyKeyUp, kNotifyKeyLeft, kNotifyKeyRight}) {
        // The arrow keys shift a tile as a drag does, so all five codes share OnTilesMoved; a
        // resize goes to its own handler.
        canvas.OnNotify(code, [this](const CanvasNotifyList& tiles) { OnTilesMoved(tiles); });
    }
    canvas.OnNotify(kNotifyResizeEnded,
                    [this](const CanvasNotifyList& tiles) { OnTileResized(tiles); });
}

void COverlap::ApplyFonts() {
    // Both fonts depend on the language, so a change of language calls for this method again.
    const int language = theLink->language;
    title->setFont(PageTitleFont(language));
    layerText->setFont(PageCaptionFont(language));
}
