/*
 * Builds the page and wires it up: the constructor creates the controls, lays them out in dialog
 * units, connects the handlers and then loads texts, canvases and state. The first input row, the
 * presets and the times are objects of their own that reach the page through callbacks given at
 * creation. The second input row, PIP, the effects, the top-image buttons and the geometry rows
 * are connected here to the page's own methods. The three objects are handed the page's
 * operations, so their background work and the page's share one queue of control.
 */
#include "switcher_page.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "codes.h"
#include "commands.h"
#include "common/page_buttons.h"
#include "common/page_fonts.h"
#include "common/page_labels.h"
#include "common/tab_order.h"
#include "dialog_units.h"
#include "fonts.h"
#include "modes.h"
#include "processor_link.h"
#include "readback.h"

namespace {

// Page layout in dialog units. The operating controls fill the left half, the two canvases
// the right half.
constexpr int kPageWidth = 690;
// The canvases set the outer limits: right edge 356 + 326 = 682 of 690, lower edge 204 + 160 = 364
// of 372, leaving 8 units each way.
constexpr int kPageHeight = 372;
constexpr int kButtonWidth = 38;
constexpr int kButtonHeight = 17;
// A 38-unit button leaves a gap of 4 to the next one.
constexpr int kButtonStep = 42;
constexpr int kRowX = 44;  // first button of a row, right of the row labels
constexpr int kFirstRowY = 32;
constexpr int kCaptionY = 54;
constexpr int kPipRowY = 74;
constexpr int kSecondRowY = 96;
constexpr int kUpRowY = 118;
constexpr int kSwitchModeY = 144;
constexpr int kEffectY = 162;
constexpr int kEffectRowStep = 21;
constexpr int kTimeY = 210;
constexpr int kInputColumnsY = 240;
constexpr int kGeometryRowStep = 16;
constexpr int kOutputColumnsY = 292;
constexpr int kControlLabelWidth = 58;
constexpr int kGeometryLabelWidth = 54;
constexpr int kFieldWidth = 52;
constexpr int kFieldGap = 5;
constexpr int kSaveWidth = 34;
constexpr int kCanvasX = 356;
constexpr int kCanvasWidth = 326;
constexpr int kInputCanvasY = 22;
constexpr int kOutputCanvasY = 204;
constexpr int kCanvasHeight = 160;
// Controls start where their label column ends, at 7 + 58 = 65; the geometry fields likewise start
// at 7 + 54 = 61.
constexpr int kControlsX = 7 + kControlLabelWidth;
constexpr int kFieldsX = 7 + kGeometryLabelWidth;
// Just past the six input buttons: 44 + 6 * 42 + 6 = 302. A 44-unit button there ends at 346,
// short of the canvases at 356.
constexpr int kAutoX = kRowX + 6 * kButtonStep + 6;

}  // namespace

// The order of calls matters. The font comes first because the layout converts dialog units by it;
// controls must exist before they are placed, and be placed before the tab stops are ordered by
// position. State is loaded last, when the controls are complete. An empty version makes
// OnInitDialog read it.
CSizeSet::CSizeSet(QWidget* parent, std::optional<int> version)
    : QDialog(parent), knownVersion(version), operations(this) {
    setFont(DialogFont());
    CreateControls();
    LayOutControls();
    OrderTabStopsByPlace(this);
    ConnectHandlers();
    OnInitDialog();
}

CSizeSet::~CSizeSet() = default;

void CSizeSet::OnInitDialog() {
    // Any value passed in counts as known, even 0; only an empty optional leads to a read.
    if (!knownVersion) {
        // An opener that did not read the firmware version: the page reads it itself.
        auto version = std::make_shared<int>(0);
        // The worker writes through a shared pointer, so the integer stays alive as long as the
        // lambda does.
        operations.Run({.text = ProgressText::kGettingData,
                        .work = [version](OperationSteps&) { *version = VersionRead(*theLink); }});
        // Without this wait the value below could be copied before the worker has stored it,
        // leaving 0.
        operations.WaitForWorker();
        knownVersion = *version;
    }
    SetCaptions();
    // The canvases are set up before RefreshPage, which scales, selects and repaints the tiles on
    // them.
    SetUpCanvases();
    // Every round button already carries the page's style and the round-button font; the
    // Save buttons stay latched for the life of the page.
    for (auto& row : geometryRows) {
        row->saveButton->SetLatched(true);
    }
    RefreshPage();
    ApplyFonts();
}

void CSizeSet::CreateControls() {
    title = NewLabel(this);
    PaintOnButtonFace(title);
    firstRowLabel = NewLabel(this);
    secondRowLabel = NewLabel(this);
    upLabel = NewLabel(this);
    switchModeLabel = NewLabel(this);
    effectLabel = NewLabel(this);
    inputCanvasCaption = NewLabel(this);
    outputCanvasCaption = NewLabel(this);
    for (int i = 0; i < 4; ++i) {
        inputColumnLabels[static_cast<size_t>(i)] = NewLabel(this, Qt::AlignCenter);
        outputColumnLabels[static_cast<size_t>(i)] = NewLabel(this, Qt::AlignCenter);
    }
    inputFrame = NewFrame(this);
    outputFrame = NewFrame(this);

    // The conditions are lambdas that look at the record when called, so they follow later changes
    // of PIP and mode. A change of switch mode comes back through UpdateModeControls, which swaps
    // AUTO and TAKE.
    inputs = std::make_unique<CInputSwitch>(
        style, this, operations,
        CInputSwitch::Options{
            .statusReadAfterSwitch = true,
            .pipOn = [] { return theLink->pipEnabled == 1; },
            .pageModeActive = [] { return IsSwitcherMode(theLink->appMode); },
            .modeChanged = [this] { UpdateModeControls(); },
        });
    // Indexed by input code; the place on the page comes from kInputRowOrder in LayOutControls.
    secondRow = CreateInputRow(style, this);
    // With PIP the page has two input rows, told apart by their labels.
    inputs->row.DescribeBy(firstRowLabel);
    secondRow.DescribeBy(secondRowLabel);
    pipButton = CreatePageButton(style, this, QStringLiteral("PIP"));
    // Latched while PIP is on.
    pipButton->SetShowsSelection(true);
    // The wait is a lambda because it depends on the transition time in the record, which can
    // change while the page is open.
    presets = std::make_unique<CPresetRow>(
        style, this, operations,
        CPresetRow::Options{
            .waitMs = [] { return PresetRecallWaitMs(kSwitcherMode, theLink->transitionTime); },
            .refreshPage = [this] { RefreshPage(); },
            // Without PIP the switcher has a single picture and no memories to recall.
            .visible = [] { return !IsSwitcherMode(theLink->appMode) || theLink->pipEnabled != 0; },
        });
    // SendTransition takes both values from the record, so a new time goes out together with the
    // current effect.
    times = std::make_unique<CTimeRow>(style, this, operations, [this] { SendTransition(); });
    // Effect e sits at position e - 1. The buttons are made without text, since their captions
    // depend on the language and one also on the firmware version.
    for (int e = 1; e <= 5; ++e) {
        effects.Add(CreatePageButton(style, this, QString()));
    }
    for (int n = 0; n < 2; ++n) {
        upButtons.Add(CreatePageButton(style, this, QString()));
    }
    for (int row = 0; row < kGeometryRows; ++row) {
        auto& geometry = geometryRows[static_cast<size_t>(row)];
        geometry = std::make_unique<CGeometryRow>(style, this);
        // Input crops under the In columns, output windows under the Out columns.
        geometry->NameFieldsBy(row < 2 ? inputColumnLabels : outputColumnLabels);
    }

    // Names for tests and for finding the controls in screenshots.
    for (int code = 0; code < kInputCount; ++code) {
        secondRow.At(code)->setObjectName(QStringLiteral("pipInput%1").arg(code));
    }
    pipButton->setObjectName(QStringLiteral("pip"));
    // Names carry the effect code, not the position: effect1 is At(0).
    for (int e = 1; e <= 5; ++e) {
        effects.At(e - 1)->setObjectName(QStringLiteral("effect%1").arg(e));
    }
    upButtons.At(0)->setObjectName(QStringLiteral("up0"));
    upButtons.At(1)->setObjectName(QStringLiteral("up1"));
    title->setObjectName(QStringLiteral("title"));
    firstRowLabel->setObjectName(QStringLiteral("firstRowLabel"));
    secondRowLabel->setObjectName(QStringLiteral("secondRowLabel"));
    upLabel->setObjectName(QStringLiteral("upLabel"));
    inputCanvasCaption->setObjectName(QStringLiteral("inputCanvasCaption"));
    outputCanvasCaption->setObjectName(QStringLiteral("outputCanvasCaption"));
    // Fields are named by row and then column, so geometry2_0 is the first field of image 1's
    // output window.
    for (int row = 0; row < kGeometryRows; ++row) {
        CGeometryRow& geometry = *geometryRows[static_cast<size_t>(row)];
        geometry.saveButton->setObjectName(QStringLiteral("save%1").arg(row));
        geometry.label->setObjectName(QStringLiteral("geometryLabel%1").arg(row));
        geometry.marker->setObjectName(QStringLiteral("marker%1").arg(row));
        for (int field = 0; field < geometry.FieldCount(); ++field) {
            geometry.fields[static_cast<size_t>(field)]->setObjectName(
                QStringLiteral("geometry%1_%2").arg(row).arg(field));
        }
    }
}

// The input rows and geometry rows are placed straight away through units; the rest is first
// gathered in layout and placed together by layout.Place. Both use the page font for the
// conversion, so a later font change would not move anything by itself.
void CSizeSet::LayOutControls() {
    const DialogUnits units(font());
    setFixedSize(units.Size(kPageWidth, kPageHeight));

    inputs->PlaceRow(units, kRowX, kFirstRowY, kButtonWidth, kButtonHeight, kButtonStep);
    for (int position = 0; position < 6; ++position) {
        // The group is indexed by code and the screen by position, so kInputRowOrder translates.
        // The last button starts at 44 + 5 * 42 = 254.
        units.Place(secondRow.At(kInputRowOrder[position]), kRowX + position * kButtonStep,
                    kSecondRowY, kButtonWidth, kButtonHeight);
    }
    for (int m = 0; m < 4; ++m) {
        // Shifted by one step to leave room for PIP on the same line: M1 starts at 44 + 42 + 6 =
        // 92, while PIP ends at 82.
        layout.Add({{presets->buttons.At(m),
                     {kRowX + (m + 1) * kButtonStep + 6, kPipRowY, kButtonWidth, kButtonHeight}}});
    }
    for (int t = 0; t < 3; ++t) {
        layout.Add({{times->buttons.At(t),
                     {kControlsX + t * kButtonStep, kTimeY, kButtonWidth, kButtonHeight}}});
    }
    // Cut, fade and the first wipe on the first line, the two other wipes on the second.
    const int effectWidths[5] = {80, 80, 96, 80, 96};
    // Each start is the previous one plus its width and a gap of 4: 65, then 149, then 233, whose
    // 96 units end at 329. The second line starts again at 65. A changed width therefore needs new
    // starts after it.
    const int effectX[5] = {kControlsX, kControlsX + 84, kControlsX + 168, kControlsX,
                            kControlsX + 84};
    for (int i = 0; i < 5; ++i) {
        layout.Add({{effects.At(i),
                     {effectX[i], kEffectY + (i < 3 ? 0 : kEffectRowStep), effectWidths[i],
                      kButtonHeight}}});
    }
    const TextKey inputColumns[4] = {TextKey::kInWidth, TextKey::kInHeight, TextKey::kInHStart,
                                     TextKey::kInVStart};
    const TextKey outputColumns[4] = {TextKey::kOutWidth, TextKey::kOutHeight, TextKey::kOutHStart,
                                      TextKey::kOutVStart};
    for (size_t i = 0; i < 4; ++i) {
        // The label is 8 units wider than its field and starts 4 earlier, so they share a centre:
        // in the first column the label spans 57 to 117 and the field 61 to 113, both centred on
        // 87.
        const int x = kFieldsX + static_cast<int>(i) * (kFieldWidth + kFieldGap) - 4;
        layout.Add({
            {inputColumnLabels[i], {x, kInputColumnsY, kFieldWidth + 8, 10}, inputColumns[i]},
            {outputColumnLabels[i], {x, kOutputColumnsY, kFieldWidth + 8, 10}, outputColumns[i]},
        });
    }
    // AUTO and TAKE share one place; at most one of them is visible.
    layout.Add({
        {title, {7, 6, 330, 18}, TextKey::kSwitcherTitle},
        {firstRowLabel, {7, kFirstRowY, kRowX - 10, kButtonHeight}, TextKey::kImage1},
        {secondRowLabel, {7, kSecondRowY, kRowX - 10, kButtonHeight}, TextKey::kImage2},
        {inputs->autoButton, {kAutoX, kFirstRowY, 44, kButtonHeight}},
        {inputs->takeButton, {kAutoX, kFirstRowY, 44, kButtonHeight}},
        {inputs->currentInputCaption, {kRowX, kCaptionY, 122, 14}},
        {inputs->preselectedInputCaption, {kRowX + 128, kCaptionY, 122, 14}},
        {pipButton, {kRowX, kPipRowY, kButtonWidth, kButtonHeight}},
        {upLabel, {7, kUpRowY, kRowX - 10, kButtonHeight}, TextKey::kUp},
        {upButtons.At(0), {kRowX, kUpRowY, kButtonWidth, kButtonHeight}, TextKey::kImage1},
        {upButtons.At(1),
         {kRowX + kButtonStep, kUpRowY, kButtonWidth, kButtonHeight},
         TextKey::kImage2},
        {switchModeLabel, {7, kSwitchModeY, kControlLabelWidth - 2, 12}, TextKey::kSwitchMode},
        {inputs->oneKeyRadio, {kControlsX, kSwitchModeY, 100, 12}},
        {inputs->preselectRadio, {kControlsX + 104, kSwitchModeY, 110, 12}},
        {effectLabel, {7, kEffectY, kControlLabelWidth - 2, kButtonHeight}, TextKey::kSwitchEffect},
        {times->label, {7, kTimeY, kControlLabelWidth - 2, kButtonHeight}},
        {inputCanvasCaption, {kCanvasX, kInputCanvasY - 12, 60, 10}, TextKey::kCanvasIn},
        {outputCanvasCaption, {kCanvasX, kOutputCanvasY - 12, 60, 10}, TextKey::kCanvasOut},
        {inputFrame, {kCanvasX, kInputCanvasY, kCanvasWidth, kCanvasHeight}},
        {outputFrame, {kCanvasX, kOutputCanvasY, kCanvasWidth, kCanvasHeight}},
    });
    layout.Place(units);

    // Each pair of rows starts 12 units below its column labels, at 252 and 268, then 304 and 320.
    const int rowY[kGeometryRows] = {kInputColumnsY + 12, kInputColumnsY + 12 + kGeometryRowStep,
                                     kOutputColumnsY + 12, kOutputColumnsY + 12 + kGeometryRowStep};
    for (int row = 0; row < kGeometryRows; ++row) {
        geometryRows[static_cast<size_t>(row)]->Place(units, 7, rowY[row], kGeometryLabelWidth,
                                                      kFieldWidth, kFieldGap, kSaveWidth);
    }
}

// Loop values are captured by copy, since the loop variables are gone when a button is pressed.
// Passing this as the context ends the button connections with the page.
void CSizeSet::ConnectHandlers() {
    for (int code = 0; code < kInputCount; ++code) {
        connect(secondRow.At(code), &CRoundButton::clicked, this,
                [this, code] { OnPipInputButton(code); });
    }
    connect(pipButton, &CRoundButton::clicked, this, &CSizeSet::OnPip);
    for (int e = 1; e <= 5; ++e) {
        connect(effects.At(e - 1), &CRoundButton::clicked, this, [this, e] { OnEffect(e); });
    }
    for (int n = 0; n < 2; ++n) {
        connect(upButtons.At(n), &CRoundButton::clicked, this, [this, n] { OnTopLayer(n); });
    }
    for (int row = 0; row < kGeometryRows; ++row) {
        CGeometryRow& geometry = *geometryRows[static_cast<size_t>(row)];
        // Edits and saves carry the row number, which tells crop from window and image 1 from
        // image 2.
        geometry.OnEdited([this, row] { OnGeometryEdited(row); });
        geometry.OnSave([this, row] { OnSaveGeometry(row); });
    }
}

// These fonts depend on the language, so a change of language needs this call as well as
// SetCaptions.
void CSizeSet::ApplyFonts() {
    const int language = theLink->language;
    title->setFont(PageTitleFont(language));
    inputs->SetCaptionFont(PageCaptionFont(language));
}
