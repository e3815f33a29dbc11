/*
 * Presents the entities drawn on a diagram canvas to assistive technology as children of the
 * canvas, with names, positions, states and actions. Once the factory is installed, Qt obtains a
 * canvas interface from it, and that interface creates and registers an entity interface when a
 * child is first asked for. Both kinds read the canvas and its container afresh at each query, and
 * actions go back to the canvas as selection, move and resize calls. The announce functions report
 * changes as events on the canvas with a child index, so index and children must come from the
 * same list of entities on the paper.
 */
#include "canvas_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "diagram_button.h"
#include "diagram_editor.h"

namespace {

// The entities assistive technology sees, in the container's (drawing) order: those on the
// paper.
std::vector<CDiagramEntity*> Shown(const CDiagramEditor& canvas) {
    // The position in this list is the child index used throughout. It shifts when an entity
    // before it is removed or leaves the paper, so it is computed anew and not stored. Without a
    // container the list is empty.
    std::vector<CDiagramEntity*> shown;
    const CDiagramEntityContainer* data = canvas.GetDiagramEntityContainer();
    for (int index = 0; data != nullptr && index < data->GetSize(); ++index) {
        if (canvas.IsOnPaper(data->GetAt(index))) {
            shown.push_back(data->GetAt(index));
        }
    }
    return shown;
}

// Compares addresses and never reads through `entity`, so it can be asked about an entity that no
// longer exists. The result is -1 for null, for an entity outside the container and for one off
// the paper.
int IndexOf(const CDiagramEditor& canvas, const CDiagramEntity* entity) {
    if (entity == nullptr) {
        return -1;
    }
    const std::vector<CDiagramEntity*> shown = Shown(canvas);
    const auto found = std::find(shown.begin(), shown.end(), entity);
    return found != shown.end() ? static_cast<int>(found - shown.begin()) : -1;
}

// Disabled by its page to show the windows only, not because the page itself is disabled.
bool DisplayOnly(const CDiagramEditor& canvas) {
    // Qt sets this attribute on a widget that was disabled itself; isEnabled() is also false when
    // only a parent is disabled.
    return canvas.testAttribute(Qt::WA_ForceDisabled);
}

bool TakesInput(const CDiagramEditor& canvas) {
    return canvas.isEnabled();
}

// These strings are the identity of the actions: doAction() compares them for equality, so
// actionNames() must offer them unchanged. The focus and toggle actions use Qt's own names.
const QString kSelectAction = QStringLiteral("select");
const QString kMoveLeftAction = QStringLiteral("move left");
const QString kMoveRightAction = QStringLiteral("move right");
const QString kMoveUpAction = QStringLiteral("move up");
const QString kMoveDownAction = QStringLiteral("move down");
const QString kGrowAction = QStringLiteral("grow");
const QString kShrinkAction = QStringLiteral("shrink");
const QString kSelectAllAction = QStringLiteral("select all");
const QString kClearSelectionAction = QStringLiteral("clear selection");

// The label lines a tile draws; another entity has its title, else its name.
QStringList LabelLines(const CDiagramEntity& entity) {
    // The result has at least one line, possibly an empty one, so callers may take the first
    // without a check.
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
class CEntityAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CEntityAccessible(CDiagramEditor* canvas, CDiagramEntity* entity)
        : canvas(canvas), entity(entity) {}

    // Each call walks the container, and the other queries start with it. It turns false when the
    // canvas is destroyed or the entity is dropped or leaves the paper.
    bool isValid() const override { return canvas && IndexOf(*canvas, entity) >= 0; }
    // No QObject stands behind this interface, which is why events about an entity are sent on the
    // canvas with a child index.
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

    // The cast is needed because the action base has its own address within the object; a plain
    // `this` turned into void* would point to the wrong base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        const QStringList lines = LabelLines(*entity);
        // With a role word the first line names the tile ("IMG:[1]"); the size and position
        // lines describe it. Without one all lines make the name.
        const bool named = lines.size() > 2;
        // Three lines give the first as the name and the other two, joined by a space, as the
        // description. One or two lines all go into the name and leave the description empty,
        // unless a describer is set.
        switch (t) {
            case QAccessible::Name:
                return named ? lines.front() : lines.join(QLatin1Char(' '));
            case QAccessible::Description:
                // A describer set on the canvas takes precedence over the label lines.
                if (canvas->GetDescriber()) {
                    return canvas->GetDescriber()(*entity);
                }
                return named ? lines.mid(1).join(QLatin1Char(' ')) : QString();
            default:
                return {};
        }
    }

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // The result is relative to the viewport, despite the function's name, and becomes a
        // global position below. Because it is computed at each query, it follows scrolling and
        // zooming.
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
        // On the paper but scrolled out of the view.
        if (!onScreen.intersects(canvas->viewport()->rect()) || !canvas->isVisible()) {
            // The entity remains a child and keeps its actions, so a tile out of view can still be
            // selected or moved.
            state.invisible = true;
            state.offscreen = true;
        }
        // The order decides the case: an operable entity first, then a canvas that only displays,
        // reported as read-only. What remains is disabled, including an entity that cannot be
        // selected on an enabled canvas.
        if (Operable()) {
            state.selectable = true;
            state.focusable = true;
            state.selected = entity->IsSelected();
            // The canvas remembers its focused object without having the keyboard focus, so both
            // are required.
            state.focused = canvas->hasFocus() && canvas->GetFocusedObject() == entity;
        } else if (DisplayOnly(*canvas)) {
            state.readOnly = true;
        } else {
            state.disabled = true;
        }
        return state;
    }

    QStringList actionNames() const override {
        if (!isValid() || !Operable()) {
            return {};
        }
        return {setFocusAction(), kSelectAction,    toggleAction(),
                kMoveLeftAction,  kMoveRightAction, kMoveUpAction,
                kMoveDownAction,  kGrowAction,      kShrinkAction};
    }

    QString localizedActionDescription(const QString& action) const override {
        if (action == kSelectAction) {
            return QStringLiteral("Select this tile alone");
        }
        if (action == toggleAction()) {
            return QStringLiteral("Add to the selection or take out of it");
        }
        if (action == kGrowAction || action == kShrinkAction) {
            return QStringLiteral("Make the window a step wider and higher, or narrower and lower");
        }
        return QAccessibleActionInterface::localizedActionDescription(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == toggleAction()) {
            return {QStringLiteral("Ctrl+Space")};
        }
        // Holds pointers to the names, so no QString is copied. The keys are only reported here;
        // doAction() does not go through them.
        const std::pair<const QString*, const char*> keys[] = {{&kMoveLeftAction, "Left"},
                                                               {&kMoveRightAction, "Right"},
                                                               {&kMoveUpAction, "Up"},
                                                               {&kMoveDownAction, "Down"}};
        for (const auto& [name, key] : keys) {
            if (action == *name) {
                return {QString::fromLatin1(key)};
            }
        }
        return {};
    }

    void doAction(const QString& action) override {
        // Checked again although actionNames() offers nothing in these cases: a client may act on
        // a list it fetched before the entity was dropped or the canvas disabled.
        if (!isValid() || !Operable()) {
            return;
        }
        if (action == setFocusAction()) {
            canvas->FocusObject(entity);
        } else if (action == kSelectAction) {
            canvas->SelectAlone(entity);
        } else if (action == toggleAction()) {
            canvas->ToggleInSelection(entity);
        } else if (action == kGrowAction || action == kShrinkAction) {
            // One tile is resized, as with Shift + arrow.
            if (!entity->IsSelected() ||
                canvas->GetDiagramEntityContainer()->GetSelectCount() != 1) {
                canvas->SelectAlone(entity);
            }
            // Both directions change by the same step: grow passes (1, 1) and shrink (-1, -1).
            const int steps = action == kGrowAction ? 1 : -1;
            canvas->ResizeSelection(steps, steps);
        } else {
            const int key = action == kMoveLeftAction    ? Qt::Key_Left
                            : action == kMoveRightAction ? Qt::Key_Right
                            : action == kMoveUpAction    ? Qt::Key_Up
                            : action == kMoveDownAction  ? Qt::Key_Down
                                                         : 0;
            // An unknown action ends here, before the selection is touched.
            if (key == 0) {
                return;
            }
            // The tile moves, with the others selected beside it as an arrow key moves them.
            if (!entity->IsSelected()) {
                canvas->SelectAlone(entity);
            }
            canvas->NudgeSelection(key, 1);
        }
    }

private:
    // Reads through both pointers, so it may be called only after isValid() has returned true.
    bool Operable() const { return TakesInput(*canvas) && entity->IsSelectable(); }

    // Becomes null by itself when the canvas is destroyed, as a client may hold this interface
    // longer.
    QPointer<CDiagramEditor> canvas;
    // Not owned and possibly dangling; it may be read only after isValid() in the same query.
    CDiagramEntity* entity;
};

// The interface of the canvas itself. It creates entity interfaces on demand and keeps their ids,
// so that repeated queries for one entity yield the same object.
class CCanvasAccessible : public QAccessibleWidget {
public:
    explicit CCanvasAccessible(CDiagramEditor* canvas)
        : QAccessibleWidget(canvas, QAccessible::Canvas) {}

    ~CCanvasAccessible() override {
        // Registered interfaces belong to Qt's cache, and without a QObject behind them nothing
        // else would remove them. Only ids are used here; neither the canvas nor an entity is
        // read.
        for (const auto& [entity, id] : children) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    // The cast holds because the constructor accepts nothing but a CDiagramEditor.
    CDiagramEditor* Canvas() const { return static_cast<CDiagramEditor*>(widget()); }

    QAccessible::Role role() const override {
        return DisplayOnly(*Canvas()) ? QAccessible::Graphic : QAccessible::Canvas;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (DisplayOnly(*Canvas())) {
            // It shows the windows; that it takes no input is no fault to report.
            const QWidget* page = Canvas()->parentWidget();
            // Replaces the base class's answer: a display-only canvas on an enabled page is
            // read-only but not disabled, and on a disabled page it is both.
            state.disabled = page != nullptr && !page->isEnabled();
            state.readOnly = true;
        }
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (TakesInput(*Canvas())) {
            names << kSelectAllAction << kClearSelectionAction;
        }
        return names;
    }

    void doAction(const QString& action) override {
        // While the canvas takes no input, these two names fall through to the base class, which
        // does not know them.
        if (action == kSelectAllAction && TakesInput(*Canvas())) {
            Canvas()->SelectAllOnPaper();
        } else if (action == kClearSelectionAction && TakesInput(*Canvas())) {
            Canvas()->ClearSelection();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    int childCount() const override { return static_cast<int>(Shown(*Canvas()).size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<CDiagramEntity*> shown = Shown(*Canvas());
        // The list may have become shorter since the client asked for childCount(), so an index
        // out of range is answered with null.
        if (index < 0 || index >= static_cast<int>(shown.size())) {
            return nullptr;
        }
        CDiagramEntity* entity = shown[static_cast<size_t>(index)];
        // Done before the lookup, so that interfaces of dropped entities are released and the map
        // does not grow with every entity the canvas ever held.
        ForgetDroppedEntities();
        const auto known = children.find(entity);
        if (known != children.end()) {
            return QAccessible::accessibleInterface(known->second);
        }
        auto* created = new CEntityAccessible(Canvas(), entity);
        // Hands ownership to Qt's cache; from here on the interface is reached through its id and
        // deleted through it.
        children[entity] = QAccessible::registerAccessibleInterface(created);
        return created;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only children already handed out by child() are known here. One whose entity has since
        // left the paper gives -1 as well.
        for (const auto& [entity, id] : children) {
            if (QAccessible::accessibleInterface(id) == child) {
                return IndexOf(*Canvas(), entity);
            }
        }
        return -1;
    }

    // Takes screen coordinates, the same system in which rect() answers.
    QAccessibleInterface* childAt(int x, int y) const override {
        // The topmost entity is the last drawn.
        for (int index = childCount() - 1; index >= 0; --index) {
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
        // Without a focused object, or with one off the paper, the index is -1 and child() returns
        // null.
        return child(IndexOf(*Canvas(), Canvas()->GetFocusedObject()));
    }

private:
    void ForgetDroppedEntities() const {
        for (auto it = children.begin(); it != children.end();) {
            const CDiagramEntityContainer* data = Canvas()->GetDiagramEntityContainer();
            bool held = false;
            for (int index = 0; data != nullptr && index < data->GetSize(); ++index) {
                // Looks in the container rather than among the entities on the paper: one that is
                // moved off the paper keeps its interface and has the same id when it returns.
                held = held || data->GetAt(index) == it->first;
            }
            if (!held) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = children.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Mutable because Qt's child() is const yet fills it. The keys serve as addresses only and are
    // never read through, since an entity may be gone before its entry is removed.
    mutable std::map<const CDiagramEntity*, QAccessible::Id> children;
};

QAccessibleInterface* CanvasFactory(const QString&, QObject* object) {
    // The cast also accepts classes derived from the editor. Null for other objects leaves them to
    // Qt's remaining factories.
    if (auto* canvas = qobject_cast<CDiagramEditor*>(object)) {
        return new CCanvasAccessible(canvas);
    }
    return nullptr;
}

}  // namespace

void InstallCanvasAccessible() {
    // The static's initializer runs once, so further calls add no second factory. The first call
    // must precede the first query for a canvas, as Qt caches the interface it creates for an
    // object.
    static const bool installed = [] {
        QAccessible::installFactory(CanvasFactory);
        return true;
    }();
    (void)installed;
}

void AnnounceEntityFocus(CDiagramEditor* canvas, CDiagramEntity* entity) {
    const int index = IndexOf(*canvas, entity);
    // Nothing is sent when no assistive technology is listening, or for an entity that is not a
    // child at this moment.
    if (!QAccessible::isActive() || index < 0) {
        return;
    }
    QAccessibleEvent selection(canvas, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    // The selection is reported in any case, but focus only when the canvas has it; otherwise a
    // screen reader would be drawn away from the widget in use.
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
    // A move or resize changes more than the place: the label lines can feed the name or the
    // description, so all three are announced.
    for (QAccessible::Event type : {QAccessible::LocationChanged, QAccessible::NameChanged,
                                    QAccessible::DescriptionChanged}) {
        QAccessibleEvent event(canvas, type);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
}

void AnnounceSelectionChanged(CDiagramEditor* canvas) {
    if (!QAccessible::isActive()) {
        return;
    }
    // Sent for the canvas as a whole, without a child index, since several entities may have
    // changed; clients then query the children's states again.
    QAccessibleEvent event(canvas, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}
