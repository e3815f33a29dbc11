#pragma once

#include <QCursor>
#include <QPainter>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "diagram_rect.h"
#include "theme_colours.h"

// One item on the canvas: a rectangle in paper units with a selection flag and size limits.
// The tile display fields are public because the pages write them directly.
class CDiagramEntity {
public:
    CDiagramEntity();
    virtual ~CDiagramEntity() = default;
    CDiagramEntity(const CDiagramEntity&) = delete;
    CDiagramEntity& operator=(const CDiagramEntity&) = delete;

    // Tile display fields; only tiles draw them.
    double scaleX = 0;
    double scaleY = 0;
    ColourRef penColor = 0;
    std::int32_t deviceX = 0;
    std::int32_t deviceY = 0;
    std::int32_t deviceWidth = 0;
    std::int32_t deviceHeight = 0;
    std::int16_t originX = 0;
    std::int16_t originY = 0;
    std::uint8_t role = 0;
    std::uint8_t channel = 0;
    std::uint8_t labelStyle = 0;
    DiagramRect lastDrawnRect;
    std::uint8_t splitMode = 0;
    std::uint16_t splitAreaWidth = 0;
    std::uint16_t splitAreaHeight = 0;
    QString inputName;
    std::array<std::uint8_t, 4> boards{};
    std::int32_t drawCount = 0;

    virtual void Clear();
    virtual std::unique_ptr<CDiagramEntity> Clone() const;
    virtual void Copy(const CDiagramEntity& other);

    // Each edge truncated toward zero; not normalised.
    virtual DiagramRect GetRect() const;
    // Sets the edges as given, then enforces the size limits.
    virtual void SetRect(double left, double top, double right, double bottom);
    // Normalises first. Mixed int/double arguments are ambiguous: cast them to one kind.
    virtual void SetRect(int left, int top, int right, int bottom);
    void SetRect(const DiagramRect& rect) { SetRect(rect.left, rect.top, rect.right, rect.bottom); }
    virtual void MoveRect(double dx, double dy);

    double GetLeft() const { return left; }
    double GetTop() const { return top; }
    double GetRight() const { return right; }
    double GetBottom() const { return bottom; }

    // -1 means no limit.
    void SetMinimumSize(int width, int height);
    void GetMinimumSize(int& width, int& height) const;
    void SetMaximumSize(int width, int height);
    void GetMaximumSize(int& width, int& height) const;
    int GetMarkerWidth() const { return markerWidth; }
    int GetMarkerHeight() const { return markerHeight; }

    virtual void Select(bool selected);
    virtual bool IsSelected() const { return selected; }
    // Only selectable entities answer clicks and rubber bands; a tile parked out of sight is
    // not, so that no gesture can bring it onto the paper.
    void SetSelectable(bool value) { selectable = value; }
    bool IsSelectable() const { return selectable; }

    // The operator starts to move the entity (or, `resizing`, to resize it) at a zoom.
    // CancelEdit puts the rectangle and the display fields back as they were then; EndEdit
    // keeps the change.
    virtual void BeginEdit(double zoom, bool resizing);
    virtual void CancelEdit();
    virtual void EndEdit();
    virtual bool BodyInRect(const DiagramRect& rect) const;

    // Hit codes: 0 outside, 1 body, 2-9 the handles (see GetSelectionMarkerRect).
    virtual int GetHitCode(int x, int y, const DiagramRect& rect) const;
    virtual int GetHitCode(int x, int y) const;
    virtual std::optional<QCursor> GetCursor(int hitCode) const;
    virtual DiagramRect GetSelectionMarkerRect(int hitCode, const DiagramRect& rect) const;

    // Stores the zoom and draws the rectangle scaled and rounded to pixels: NotePaint, then
    // PaintObject. The canvas calls those two itself; entities override them (or Draw).
    virtual void DrawObject(QPainter& painter, double zoom);
    // What a canvas paint at a zoom changes in the entity besides pixels (the zoom; a tile's
    // device values), once per paint, whether or not the canvas draws its pixels again.
    virtual void NotePaint(double zoom);
    // The pixels alone, at the zoom of the last NotePaint. Free of side effects, so that the
    // canvas may draw them again or only record them to see whether they changed.
    void PaintObject(QPainter& painter);
    // The rectangle DrawObject hands to Draw.
    DiagramRect DrawnRect(double zoom) const;
    // True when Draw paints every pixel of a normalised, non-empty drawn rectangle, so that
    // the canvas need not paint what lies beneath.
    virtual bool IsOpaque() const { return true; }
    virtual void Draw(QPainter& painter, int left, int top, int right, int bottom);
    double GetZoom() const { return zoom; }

    QString GetType() const { return type; }
    QString GetTitle() const { return title; }
    void SetTitle(const QString& text) { title = text; }
    QString GetName() const { return name; }
    void SetName(const QString& text) { name = text; }

protected:
    void SetType(const QString& text) { type = text; }

    // What BeginEdit found, for CancelEdit and for the device values that follow the edit.
    struct EditStart {
        bool resizing = false;
        double left, top, right, bottom;
        std::int32_t deviceX, deviceY, deviceWidth, deviceHeight;
        DiagramRect lastDrawnRect;
        std::int32_t drawCount;
    };
    const std::optional<EditStart>& Edit() const { return edit; }
    // Called after every change of the rectangle.
    virtual void RectChanged() {}

private:
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    int markerWidth = 8;
    int markerHeight = 8;
    int minWidth = 1;
    int minHeight = 1;
    int maxWidth = -1;
    int maxHeight = -1;
    double zoom = 1.0;
    bool selected = false;
    bool selectable = true;
    std::optional<EditStart> edit;
    QString type = QStringLiteral("basic");
    QString title;
    QString name;
};
