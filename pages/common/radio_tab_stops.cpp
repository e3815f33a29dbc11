/*
 * Keeps the Tab focus bit on one enabled radio button of each group and takes it from the others.
 * The entry function sorts the page's radios into groups by owner and hands them to a watcher
 * object, which recomputes a group whenever one of its radios is toggled or changes its enabled
 * state.
 */
#include "radio_tab_stops.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPointer>
#include <QRadioButton>
#include <map>
#include <vector>

namespace {

using Group = std::vector<QPointer<QRadioButton>>;

// Held by the page as a child object, so that it lives and dies with the page.
class CRadioTabStops : public QObject {
public:
    CRadioTabStops(QWidget* page, std::vector<Group> groups)
        : QObject(page), groups(std::move(groups)) {
        setObjectName(kObjectName);
        for (size_t index = 0; index < this->groups.size(); ++index) {
            for (const QPointer<QRadioButton>& radio : this->groups[index]) {
                connect(radio, &QAbstractButton::toggled, this, [this, index] { Update(index); });
                radio->installEventFilter(this);
            }
            Update(index);
        }
    }

    static inline const QString kObjectName = QStringLiteral("radioTabStops");

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange) {
            for (size_t index = 0; index < groups.size(); ++index) {
                for (const QPointer<QRadioButton>& radio : groups[index]) {
                    if (radio == watched) {
                        Update(index);
                    }
                }
            }
        }
        // The event is only observed; returning true would keep it from the radio itself.
        return false;
    }

private:
    // The first enabled radio is a provisional stop that an enabled checked one replaces. With A
    // disabled, B enabled and C enabled and checked, stop is B, then C. With none enabled it stays
    // null and all lose Tab until an EnabledChange brings one back.
    void Update(size_t index) {
        const Group& group = groups[index];
        QRadioButton* stop = nullptr;
        for (const QPointer<QRadioButton>& radio : group) {
            if (radio && radio->isEnabled() && (radio->isChecked() || stop == nullptr)) {
                stop = radio;
                if (radio->isChecked()) {
                    break;
                }
            }
        }
        for (const QPointer<QRadioButton>& radio : group) {
            if (!radio) {
                continue;
            }
            const Qt::FocusPolicy policy = radio->focusPolicy();
            // Only the Tab bit changes, so a radio that takes focus by click still does.
            radio->setFocusPolicy(radio == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    }

    std::vector<Group> groups;
};

}  // namespace

void TabToCheckedRadios(QWidget* page) {
    // A repeated run replaces the earlier watcher instead of adding a second. The class has no
    // Q_OBJECT, so the type alone would match any QObject and the name has to single it out.
    delete page->findChild<CRadioTabStops*>(CRadioTabStops::kObjectName,
                                            Qt::FindDirectChildrenOnly);
    std::map<const QObject*, Group> byOwner;
    std::vector<const QObject*> owners;  // in the order of their first radio
    for (QRadioButton* radio : page->findChildren<QRadioButton*>()) {
        const QObject* owner = radio->group() != nullptr
                                   ? static_cast<const QObject*>(radio->group())
                               : radio->autoExclusive() ? radio->parent()
                                                        : nullptr;
        // A radio with neither a button group nor auto-exclusivity stands alone and keeps its
        // focus policy.
        if (owner == nullptr) {
            continue;
        }
        if (byOwner.find(owner) == byOwner.end()) {
            owners.push_back(owner);
        }
        byOwner[owner].push_back(radio);
    }
    std::vector<Group> groups;
    for (const QObject* owner : owners) {
        groups.push_back(std::move(byOwner[owner]));
    }
    new CRadioTabStops(page, std::move(groups));
}
