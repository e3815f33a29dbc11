#include "canvas_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <map>

#include "diagram_button.h"
#include "diagram_editor.h"

namespace {

int IndexOf(const CDiagramEditor& canvas, const CDiagramEntity* entity) {
    const CDiagramEntityContainer* data = canvas.GetDiagramEntityContainer();
    if (data == nullptr || entity == nullptr) {
        return -1;
    }
    for (int index = 0; index < data->GetSize(); ++index) {
        if (data->GetAt(index) == entity) {
            return index;
        }
    }
    return -1;
}

// The label lines a tile draws; another entity has its title, else its name.
QStringList LabelLines(const CDiagramEntity& entity) {
    QStringList lines;
    if (const auto* tile = dynamic_cast<const CDiagramButton*>(&entity)) {
        for (const CDiagramButton::Label& label : tile->Labels(0, 0)) {
            lines << label.text;
        }
    }
    if (lines.isEmpty()) {
        lines << (entity.GetTitle().isEmpty() ? entity.GetName() : entity.GetTitle());
    }
    return lines;
}

// One entity of a canvas. It holds the entity by address only and looks it up in the
// container at every query, so that an entity the container has dropped is never touched.
class CEntityAccessible : public QAccessibleInterface {
public:
    CEntityAccessible(CDiagramEditor* canvas, CDiagramEntity* entity)
        : canvas(canvas), entity(entity) {}

    bool isValid() const override { return canvas && IndexOf(*canvas, entity) >= 0; }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return canvas ? QAccessible::queryAccessibleInterface(canvas.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Graphic; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        const QStringList lines = LabelLines(*entity);
        // With a role word the first line names the tile ("IMG:[1]"); the size and position
        // lines describe it. Without one all lines make the name.
        const bool named = lines.size() > 2;
        switch (t) {
            case QAccessible::Name:
                return named ? lines.front() : lines.join(QLatin1Char(' '));
            case QAccessible::Description:
                return named ? lines.mid(1).join(QLatin1Char(' ')) : QString();
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const DiagramRect drawn = canvas->VirtualToScreen(entity->GetRect());
        const QWidget* viewport = canvas->viewport();
        return {viewport->mapToGlobal(QPoint(drawn.left, drawn.top)),
                QSize(drawn.Width(), drawn.Height())};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const DiagramRect drawn = canvas->VirtualToScreen(entity->GetRect());
        const QRect onScreen(drawn.left, drawn.top, drawn.Width(), drawn.Height());
        // A parked tile lies beyond the paper, out of sight.
        if (!onScreen.intersects(canvas->viewport()->rect()) || !canvas->isVisible()) {
            state.invisible = true;
            state.offscreen = true;
        }
        if (canvas->isEnabled() && entity->IsSelectable()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = entity->IsSelected();
            state.focused = canvas->hasFocus() && canvas->GetSelectedObject() == entity;
        } else {
            state.disabled = true;
        }
        return state;
    }

private:
    QPointer<CDiagramEditor> canvas;
    CDiagramEntity* entity;
};

class CCanvasAccessible : public QAccessibleWidget {
public:
    explicit CCanvasAccessible(CDiagramEditor* canvas)
        : QAccessibleWidget(canvas, QAccessible::Canvas) {}

    ~CCanvasAccessible() override {
        for (const auto& [entity, id] : children) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    CDiagramEditor* Canvas() const { return static_cast<CDiagramEditor*>(widget()); }

    int childCount() const override {
        const CDiagramEntityContainer* data = Canvas()->GetDiagramEntityContainer();
        return data != nullptr ? data->GetSize() : 0;
    }

    QAccessibleInterface* child(int index) const override {
        const CDiagramEntityContainer* data = Canvas()->GetDiagramEntityContainer();
        CDiagramEntity* entity = data != nullptr ? data->GetAt(index) : nullptr;
        if (entity == nullptr) {
            return nullptr;
        }
        ForgetDroppedEntities();
        const auto known = children.find(entity);
        if (known != children.end()) {
            return QAccessible::accessibleInterface(known->second);
        }
        auto* created = new CEntityAccessible(Canvas(), entity);
        children[entity] = QAccessible::registerAccessibleInterface(created);
        return created;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [entity, id] : children) {
            if (QAccessible::accessibleInterface(id) == child) {
                return IndexOf(*Canvas(), entity);
            }
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const CDiagramEntityContainer* data = Canvas()->GetDiagramEntityContainer();
        if (data == nullptr) {
            return nullptr;
        }
        // The topmost entity is the last drawn.
        for (int index = data->GetSize() - 1; index >= 0; --index) {
            QAccessibleInterface* entity = child(index);
            if (entity != nullptr && entity->rect().contains(x, y)) {
                return entity;
            }
        }
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        if (!Canvas()->hasFocus()) {
            return nullptr;
        }
        return child(IndexOf(*Canvas(), Canvas()->GetSelectedObject()));
    }

private:
    void ForgetDroppedEntities() const {
        for (auto it = children.begin(); it != children.end();) {
            if (IndexOf(*Canvas(), it->first) < 0) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = children.erase(it);
            } else {
                ++it;
            }
        }
    }

    mutable std::map<const CDiagramEntity*, QAccessible::Id> children;
};

QAccessibleInterface* CanvasFactory(const QString&, QObject* object) {
    if (auto* canvas = qobject_cast<CDiagramEditor*>(object)) {
        return new CCanvasAccessible(canvas);
    }
    return nullptr;
}

}  // namespace

void InstallCanvasAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(CanvasFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceEntityFocus(CDiagramEditor* canvas, CDiagramEntity* entity) {
    const int index = IndexOf(*canvas, entity);
    if (!QAccessible::isActive() || index < 0) {
        return;
    }
    QAccessibleEvent selection(canvas, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    if (canvas->hasFocus()) {
        QAccessibleEvent focus(canvas, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}

void AnnounceEntityChanged(CDiagramEditor* canvas, CDiagramEntity* entity) {
    const int index = IndexOf(*canvas, entity);
    if (!QAccessible::isActive() || index < 0) {
        return;
    }
    for (QAccessible::Event type : {QAccessible::LocationChanged, QAccessible::NameChanged,
                                    QAccessible::DescriptionChanged}) {
        QAccessibleEvent event(canvas, type);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}
