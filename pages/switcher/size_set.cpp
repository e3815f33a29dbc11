/*
 * Builds the switcher page: it creates the controls, places them in dialog units, connects them to
 * the page's handlers and then fills in captions and state. Buttons in a group are reached by the
 * order in which they were added, and input buttons by input code. The same numbers serve for
 * object names, positions and handler arguments, so creation, layout and connection must keep to
 * one numbering.
 */
#include "size_set.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "codes.h"
#include "common/page_buttons.h"
#include "common/page_fonts.h"
#include "dialog_units.h"
#include "fonts.h"
#include "processor_link.h"

namespace {

// Page layout in dialog units. The operating controls fill the left half, the two canvases
// the right half.
constexpr int kPageWidth = 690;
// The output canvas ends at 204 + 160 = 364, which leaves 8 units below it.
constexpr int kPageHeight = 372;
constexpr int kButtonWidth = 38;
constexpr int kButtonHeight = 17;
// Leaves 4 units between buttons that are 38 wide.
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
// The controls on the left must end before this; the furthest, AUTO and TAKE, end at 346.
constexpr int kCanvasX = 356;
// The canvases end at 356 + 326 = 682, 8 units short of the page width.
constexpr int kCanvasWidth = 326;
constexpr int kInputCanvasY = 22;
// The input canvas ends at 22 + 160 = 182 and the output caption starts at 204 - 12 = 192, so the
// two stay apart.
constexpr int kOutputCanvasY = 204;
constexpr int kCanvasHeight = 160;

QLabel* NewLabel(QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(parent);
    label->setAlignment(alignment);
    return label;
}

QFrame* NewFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    return frame;
}

}  // namespace

// The font is set first because LayOutControls converts dialog units with it. CreateControls must
// precede the next two steps, which dereference its widgets, and OnInitDialog needs the finished
// page.
CSizeSet::CSizeSet(QWidget* parent) : QDialog(parent), operations(this) {
    setFont(DialogFont());
    CreateControls();
    LayOutControls();
    ConnectHandlers();
    OnInitDialog();
}

CSizeSet::~CSizeSet() = default;

void CSizeSet::OnInitDialog() {
    SetCaptions();
    SetUpCanvases();
    // Every round button already carries the page's style and the round-button font; the
    // Save buttons stay latched for the life of the page.
    for (auto& row : geometryRows) {
        row->saveButton->SetLatched(true);
    }
    RefreshPage();
    ApplyFonts();
}

// The labels, frames and radio buttons are Qt children of the page, which deletes them, so the raw
// pointers to them must not be deleted elsewhere.
void CSizeSet::CreateControls() {
    title = NewLabel(this);
    PaintOnButtonFace(title);
    firstRowLabel = NewLabel(this);
    secondRowLabel = NewLabel(this);
    currentInputCaption = NewLabel(this);
    preselectedInputCaption = NewLabel(this);
    PaintOnButtonFace(currentInputCaption);
    PaintOnButtonFace(preselectedInputCaption);
    upLabel = NewLabel(this);
    switchModeLabel = NewLabel(this);
    effectLabel = NewLabel(this);
    timeLabel = NewLabel(this);
    inputCanvasCaption = NewLabel(this);
    outputCanvasCaption = NewLabel(this);
    for (int i = 0; i < 4; ++i) {
        inputColumnLabels[static_cast<size_t>(i)] = NewLabel(this, Qt::AlignCenter);
        outputColumnLabels[static_cast<size_t>(i)] = NewLabel(this, Qt::AlignCenter);
    }
    // Both radio buttons have the page as parent, so Qt makes them exclusive by default: checking
    // one unchecks the other. A further radio button with the same parent would join that set.
    oneKeyRadio = new QRadioButton(this);
    preselectRadio = new QRadioButton(this);
    inputFrame = NewFrame(this);
    outputFrame = NewFrame(this);

    firstRow = CreateInputRow(style, this);
    secondRow = CreateInputRow(style, this);
    autoButton = CreatePageButton(style, this, QStringLiteral("AUTO"));
    pipButton = CreatePageButton(style, this, QStringLiteral("PIP"));
    takeButton = CreatePageButton(style, this, QStringLiteral("TAKE"));
    // The order of adding fixes the index: M1 is presets.At(0), and its click passes 0 to
    // OnPreset.
    for (int m = 0; m < 4; ++m) {
        presets.Add(CreatePageButton(style, this, QStringLiteral("M%1").arg(m + 1)));
    }
    // Index and caption agree here: times.At(2) reads 2S and passes 2 to OnTransitionTime.
    for (int t = 0; t < 3; ++t) {
        times.Add(CreatePageButton(style, this, QStringLiteral("%1S").arg(t)));
    }
    // Effects count from 1 but the group counts from 0, so effect e is effects.At(e - 1) wherever
    // the two meet. Effect 5 is At(4).
    for (int e = 1; e <= 5; ++e) {
        effects.Add(CreatePageButton(style, this, QString()));
    }
    for (int n = 0; n < 2; ++n) {
        upButtons.Add(CreatePageButton(style, this, QString()));
    }
    // Filled before the naming loop below, which already dereferences every row.
    for (auto& row : geometryRows) {
        row = std::make_unique<CGeometryRow>(style, this);
    }

    // Names for tests and for finding the controls in screenshots.
    for (int code = 0; code < kInputCount; ++code) {
        firstRow.At(code)->setObjectName(QStringLiteral("input%1").arg(code));
        secondRow.At(code)->setObjectName(QStringLiteral("pipInput%1").arg(code));
    }
    autoButton->setObjectName(QStringLiteral("auto"));
    pipButton->setObjectName(QStringLiteral("pip"));
    takeButton->setObjectName(QStringLiteral("take"));
    for (int m = 0; m < 4; ++m) {
        presets.At(m)->setObjectName(QStringLiteral("preset%1").arg(m));
    }
    for (int t = 0; t < 3; ++t) {
        times.At(t)->setObjectName(QStringLiteral("time%1").arg(t));
    }
    for (int e = 1; e <= 5; ++e) {
        effects.At(e - 1)->setObjectName(QStringLiteral("effect%1").arg(e));
    }
    upButtons.At(0)->setObjectName(QStringLiteral("up0"));
    upButtons.At(1)->setObjectName(QStringLiteral("up1"));
    oneKeyRadio->setObjectName(QStringLiteral("oneKeySwitch"));
    preselectRadio->setObjectName(QStringLiteral("preselectSwitch"));
    title->setObjectName(QStringLiteral("title"));
    firstRowLabel->setObjectName(QStringLiteral("firstRowLabel"));
    secondRowLabel->setObjectName(QStringLiteral("secondRowLabel"));
    upLabel->setObjectName(QStringLiteral("upLabel"));
    currentInputCaption->setObjectName(QStringLiteral("currentInput"));
    preselectedInputCaption->setObjectName(QStringLiteral("preselectedInput"));
    inputCanvasCaption->setObjectName(QStringLiteral("inputCanvasCaption"));
    outputCanvasCaption->setObjectName(QStringLiteral("outputCanvasCaption"));
    for (int row = 0; row < kGeometryRows; ++row) {
        CGeometryRow& geometry = *geometryRows[static_cast<size_t>(row)];
        geometry.saveButton->setObjectName(QStringLiteral("save%1").arg(row));
        geometry.label->setObjectName(QStringLiteral("geometryLabel%1").arg(row));
        geometry.marker->setObjectName(QStringLiteral("marker%1").arg(row));
        // The name holds row, then field: geometry2_0 is the first field of row 2, the upper of
        // the two output rows.
        for (int field = 0; field < geometry.FieldCount(); ++field) {
            geometry.fields[static_cast<size_t>(field)]->setObjectName(
                QStringLiteral("geometry%1_%2").arg(row).arg(field));
        }
    }
}

void CSizeSet::LayOutControls() {
    // Positions are worked out once from the font the page has now; changing that font later moves
    // nothing unless this method runs again.
    const DialogUnits units(font());
    setFixedSize(units.Size(kPageWidth, kPageHeight));

    units.Place(title, 7, 6, 330, 18);
    units.Place(firstRowLabel, 7, kFirstRowY, kRowX - 10, kButtonHeight);
    units.Place(secondRowLabel, 7, kSecondRowY, kRowX - 10, kButtonHeight);
    // kInputRowOrder turns a place in the row into an input code, so the order on screen can
    // change without touching names or handlers. Places run from x = 44 to 44 + 5 * 42 = 254.
    for (int position = 0; position < 6; ++position) {
        const int x = kRowX + position * kButtonStep;
        units.Place(firstRow.At(kInputRowOrder[position]), x, kFirstRowY, kButtonWidth,
                    kButtonHeight);
        units.Place(secondRow.At(kInputRowOrder[position]), x, kSecondRowY, kButtonWidth,
                    kButtonHeight);
    }
    // AUTO and TAKE share one place; at most one of them is visible.
    const int autoX = kRowX + 6 * kButtonStep + 6;
    // autoX is 44 + 6 * 42 + 6 = 302, while the sixth input button ends at 292.
    units.Place(autoButton, autoX, kFirstRowY, 44, kButtonHeight);
    units.Place(takeButton, autoX, kFirstRowY, 44, kButtonHeight);
    // The captions span 44 to 166 and 172 to 294, together about the width of the six inputs
    // above.
    units.Place(currentInputCaption, kRowX, kCaptionY, 122, 14);
    units.Place(preselectedInputCaption, kRowX + 128, kCaptionY, 122, 14);

    units.Place(pipButton, kRowX, kPipRowY, kButtonWidth, kButtonHeight);
    for (int m = 0; m < 4; ++m) {
        // The extra 6 units set the memories apart from PIP: M1 starts at 92, M4 at 218.
        units.Place(presets.At(m), kRowX + (m + 1) * kButtonStep + 6, kPipRowY, kButtonWidth,
                    kButtonHeight);
    }
    units.Place(upLabel, 7, kUpRowY, kRowX - 10, kButtonHeight);
    units.Place(upButtons.At(0), kRowX, kUpRowY, kButtonWidth, kButtonHeight);
    units.Place(upButtons.At(1), kRowX + kButtonStep, kUpRowY, kButtonWidth, kButtonHeight);

    const int controlsX = 7 + kControlLabelWidth;
    units.Place(switchModeLabel, 7, kSwitchModeY, kControlLabelWidth - 2, 12);
    units.Place(oneKeyRadio, controlsX, kSwitchModeY, 100, 12);
    units.Place(preselectRadio, controlsX + 104, kSwitchModeY, 110, 12);

    units.Place(effectLabel, 7, kEffectY, kControlLabelWidth - 2, kButtonHeight);
    // Cut, fade and the first wipe on the first line, the two other wipes on the second.
    const int effectWidths[5] = {80, 80, 96, 80, 96};
    // The first line starts at 65, 149 and 233, with gaps of 4, and ends at 233 + 96 = 329. A
    // wider button needs the starts after it moved as well.
    const int effectX[5] = {controlsX, controlsX + 84, controlsX + 168, controlsX, controlsX + 84};
    for (int i = 0; i < 5; ++i) {
        units.Place(effects.At(i), effectX[i], kEffectY + (i < 3 ? 0 : kEffectRowStep),
                    effectWidths[i], kButtonHeight);
    }
    units.Place(timeLabel, 7, kTimeY, kControlLabelWidth - 2, kButtonHeight);
    for (int t = 0; t < 3; ++t) {
        units.Place(times.At(t), controlsX + t * kButtonStep, kTimeY, kButtonWidth, kButtonHeight);
    }

    // The fields begin after the row label, at 7 + 54 = 61.
    const int fieldsX = 7 + kGeometryLabelWidth;
    for (int i = 0; i < 4; ++i) {
        // A heading starts 4 units before its field's slot and is 8 wider, which keeps it centred.
        // At 60 wide on a step of 57, neighbouring headings overlap by 3 units, so long texts may
        // touch.
        const int x = fieldsX + i * (kFieldWidth + kFieldGap) - 4;
        units.Place(inputColumnLabels[static_cast<size_t>(i)], x, kInputColumnsY, kFieldWidth + 8,
                    10);
        units.Place(outputColumnLabels[static_cast<size_t>(i)], x, kOutputColumnsY, kFieldWidth + 8,
                    10);
    }
    // Rows 0 and 1 belong to the input headings, at 252 and 268; rows 2 and 3 to the output
    // headings, at 304 and 320.
    const int rowY[kGeometryRows] = {kInputColumnsY + 12, kInputColumnsY + 12 + kGeometryRowStep,
                                     kOutputColumnsY + 12, kOutputColumnsY + 12 + kGeometryRowStep};
    for (int row = 0; row < kGeometryRows; ++row) {
        geometryRows[static_cast<size_t>(row)]->Place(units, 7, rowY[row], kGeometryLabelWidth,
                                                      kFieldWidth, kFieldGap, kSaveWidth);
    }

    units.Place(inputCanvasCaption, kCanvasX, kInputCanvasY - 12, 60, 10);
    units.Place(outputCanvasCaption, kCanvasX, kOutputCanvasY - 12, 60, 10);
    units.Place(inputFrame, kCanvasX, kInputCanvasY, kCanvasWidth, kCanvasHeight);
    units.Place(outputFrame, kCanvasX, kOutputCanvasY, kCanvasWidth, kCanvasHeight);
}

// Each lambda captures its number by value, because the loop variable is gone by the time of the
// click. Call this once only: a second call would connect every handler twice.
void CSizeSet::ConnectHandlers() {
    for (int code = 0; code < kInputCount; ++code) {
        connect(firstRow.At(code), &CRoundButton::clicked, this,
                [this, code] { OnInputButton(code); });
        connect(secondRow.At(code), &CRoundButton::clicked, this,
                [this, code] { OnPipInputButton(code); });
    }
    connect(takeButton, &CRoundButton::clicked, this, &CSizeSet::OnTake);
    connect(autoButton, &CRoundButton::clicked, this, &CSizeSet::OnAuto);
    connect(pipButton, &CRoundButton::clicked, this, &CSizeSet::OnPip);
    // Qt emits clicked for a press but not for setChecked, so code that sets the radio buttons
    // from the record does not start a switch.
    connect(oneKeyRadio, &QRadioButton::clicked, this, &CSizeSet::OnOneKeySwitch);
    connect(preselectRadio, &QRadioButton::clicked, this, &CSizeSet::OnPreselectSwitch);
    for (int m = 0; m < 4; ++m) {
        connect(presets.At(m), &CRoundButton::clicked, this, [this, m] { OnPreset(m); });
    }
    for (int e = 1; e <= 5; ++e) {
        connect(effects.At(e - 1), &CRoundButton::clicked, this, [this, e] { OnEffect(e); });
    }
    for (int t = 0; t < 3; ++t) {
        connect(times.At(t), &CRoundButton::clicked, this, [this, t] { OnTransitionTime(t); });
    }
    for (int n = 0; n < 2; ++n) {
        connect(upButtons.At(n), &CRoundButton::clicked, this, [this, n] { OnTopLayer(n); });
    }
    // One pair of handlers serves all rows and tells them apart by the row number, the same index
    // as in geometryRows.
    for (int row = 0; row < kGeometryRows; ++row) {
        CGeometryRow& geometry = *geometryRows[static_cast<size_t>(row)];
        geometry.OnEdited([this, row] { OnGeometryEdited(row); });
        geometry.OnSave([this, row] { OnSaveGeometry(row); });
    }
}

// Only the title and the two input captions take a font chosen by language. This runs after the
// layout and leaves the page's own font alone, so the positions do not depend on the language.
void CSizeSet::ApplyFonts() {
    const int language = theLink->language;
    title->setFont(PageTitleFont(language));
    currentInputCaption->setFont(PageCaptionFont(language));
    preselectedInputCaption->setFont(PageCaptionFont(language));
}
