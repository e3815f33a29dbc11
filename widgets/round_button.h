#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QString>

// The shaded round sprite shared by the round buttons of one page: six cells stacked
// vertically, one per state row. Rendered once, on the first paint of any of its buttons.
struct CRoundButtonStyle {
    CRoundButtonStyle();

    // Rows of the sprite and of every button's state images.
    // kLatchedDisabled: the current choice that a rule forbids choosing again (the input in
    // use that the pairing rule also locks) keeps its latched ring under a grey caption.
    enum Row {
        kDisabled = 0,
        kNormal = 1,
        kLatched = 2,
        kLatchedDisabled = 3,
        kPressed = 4,
        kHover = 5
    };
    static constexpr int kRows = 6;

    struct Colours {
        QRgb background;
        QRgb ring;
        QRgb face;
    };

    bool rendered = false;
    // Pixels from a cell's centre to its edge: the outer radius plus half the ring, rounded up.
    // A cell is 2 * halfSize + 1 pixels square.
    int halfSizeX = 0;
    int halfSizeY = 0;
    QImage sprite;  // one cell wide, six cells high

    double ringWidth = 2.0;     // width of the soft edge of the coloured ring, pixels
    double outerRadius = 10.0;  // radius of the ring's outer edge, pixels
    double ringFraction = 0.2;  // share of the outer radius the ring takes inwards
    double ringDepth = 0.8;     // how much darker the ring's edges are than its middle, 0..1
    double faceShading = 0.5;   // how much the face darkens towards the ring; negative lightens
    double lightX = 0.0;        // highlight centre relative to the sprite centre
    double lightY = -7.0;
    double highlightRadius = 7.0;    // distance over which the highlight fades, pixels
    double highlightStrength = 0.4;  // brightening at the highlight centre, share of the face
    Colours colours[kRows];

    int HalfSize() const;
    void RenderSprite();
};

// An owner-drawn push button: a rounded, shaded face with a coloured ring, cut from the
// style's sprite to the button's size. `latched` is the pages' selection highlight.
class CRoundButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CRoundButton(CRoundButtonStyle* style, QWidget* parent = nullptr);
    CRoundButton(CRoundButtonStyle* style, const QString& caption, QWidget* parent = nullptr);

    void SetRoundButtonStyle(CRoundButtonStyle* style);
    void SetButtonFont(const QFont& font);
    const QFont& ButtonFont() const { return buttonFont; }

    void SetLatched(bool latched);
    bool latched() const { return latchedFlag; }

    // Whether the latched look marks a selection (the current input, memory, time ...), so that
    // the button is exposed to assistive technology as checked while latched. Buttons latched
    // for their look alone (Save, Set) leave it off and read as plain buttons.
    void SetShowsSelection(bool shows) { showsSelection = shows; }
    bool ShowsSelection() const { return showsSelection; }

    // Caption colour per state row: grey when disabled, black otherwise.
    QRgb textColors[CRoundButtonStyle::kRows];

    // Which state image a paint shows now.
    int StateRow() const;
    // The six state images, stacked, as the last paint's size and caption make them.
    const QImage& StateImagesForTest();
    // How often the state images have been built; a highlight change must not add to it.
    int RenderCountForTest() const { return renderCount; }

    QSize sizeHint() const override;

    // Where a caption may stand on a button of `size`: the face inside the ring, less a
    // margin, so that no stroke touches the ring or the face's shaded edge.
    QRect CaptionArea(const QSize& size) const;
    // How a caption is drawn on a button of `size`: the button font, made smaller where the
    // caption would not fit CaptionArea(size), and the start of its baseline.
    struct CaptionLayout {
        QFont font;
        QPointF origin;
    };
    CaptionLayout LayOutCaption(const QString& caption, const QSize& size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The face inside the ring on a button of a size: how far in it starts and the radius of
    // its corners, in pixels.
    struct FaceGeometry {
        int inset;
        int radius;
    };
    FaceGeometry Face(const QSize& size) const;
    // State row `s` of stateImages, face and caption, unless composed since the last
    // rebuild: a paint composes only the row it shows.
    void ComposeRow(int s);
    void ComposeFace(int s);

    QRect cachedRect;
    QImage stateImages;
    CaptionLayout captionLayout;  // of cachedCaption on cachedRect
    unsigned composedRows = 0;    // bit s: row s of stateImages is composed
    QFont buttonFont;
    QString cachedCaption;
    bool latchedFlag = false;
    bool showsSelection = false;
    bool needsRender = false;
    CRoundButtonStyle* style = nullptr;
    int renderCount = 0;
};
