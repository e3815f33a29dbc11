#include "accessible_names.h"
#include "record_language.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

namespace {

// "&&" shows one "&"; a single "&" marks the mnemonic and shows nothing.
QString WithoutMnemonics(const QString& title) {
    QString shown;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i] == QLatin1Char('&')) {
            ++i;
            if (i == title.size()) {
                break;
            }
        }
        shown += title[i];
    }
    return shown;
}

enum class Kind { kName, kDescription };

// Held by the named control as a child object, so it lives and dies with the control.
class CNameSource : public QObject {
public:
    CNameSource(QWidget* control, Kind kind, std::vector<QPointer<QWidget>> captions,
                std::optional<TextKey> text, std::optional<int> number)
        : QObject(control), kind(kind), captions(std::move(captions)), text(text), number(number) {
        setObjectName(kObjectName);
    }

    static inline const QString kObjectName = QStringLiteral("accessibleNameSource");

    void Apply() const {
        auto* control = static_cast<QWidget*>(parent());
        if (kind == Kind::kName) {
            control->setAccessibleName(Name());
        } else {
            control->setAccessibleDescription(Name());
        }
    }

    const Kind kind;

private:
    QString Name() const {
        QStringList parts;
        if (text) {
            parts << (number ? UiText(*text).arg(*number) : UiText(*text));
        }
        for (const QPointer<QWidget>& caption : captions) {
            const QString part = CaptionText(caption);
            if (!part.isEmpty()) {
                parts << part;
            }
        }
        return parts.join(QLatin1Char(' '));
    }

private:
    // What the caption shows: a group box title without its mnemonic marks, and no colon
    // after a label. A picture without text (the unsaved marker) counts by its name while it
    // is shown, so that what it says is heard on the controls it belongs to.
    static QString CaptionText(const QWidget* caption) {
        QString shown;
        if (const auto* label = qobject_cast<const QLabel*>(caption)) {
            shown = label->text();
            if (shown.isEmpty() && !label->accessibleName().isEmpty()) {
                shown = label->isHidden() ? QString() : label->accessibleName();
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(caption)) {
            shown = WithoutMnemonics(group->title());
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(caption)) {
            shown = button->text();
        }
        shown = shown.simplified();
        while (shown.endsWith(QLatin1Char(':')) || shown.endsWith(QChar(0xFF1A))) {
            shown.chop(1);
        }
        return shown.trimmed();
    }

    std::vector<QPointer<QWidget>> captions;
    std::optional<TextKey> text;
    std::optional<int> number;
};

// Found by name and cast by type: the class has no meta-object of its own.
std::vector<CNameSource*> SourcesIn(const QWidget* root, Qt::FindChildOptions options) {
    std::vector<CNameSource*> sources;
    for (QObject* child : root->findChildren<QObject*>(CNameSource::kObjectName, options)) {
        if (auto* source = dynamic_cast<CNameSource*>(child)) {
            sources.push_back(source);
        }
    }
    return sources;
}

void Attach(QWidget* control, Kind kind, std::vector<QPointer<QWidget>> captions,
            std::optional<TextKey> text = std::nullopt, std::optional<int> number = std::nullopt) {
    for (CNameSource* old : SourcesIn(control, Qt::FindDirectChildrenOnly)) {
        if (old->kind == kind) {
            delete old;
        }
    }
    (new CNameSource(control, kind, std::move(captions), text, number))->Apply();
}

std::vector<QPointer<QWidget>> Captions(std::initializer_list<QWidget*> captions) {
    return {captions.begin(), captions.end()};
}

}  // namespace

void NameByCaptions(QWidget* control, std::initializer_list<QWidget*> captions) {
    // On Linux Qt gives a drop-down list its current item as name and leaves the caption to the
    // label-for relation, which a label's buddy makes.
    if (qobject_cast<QComboBox*>(control) != nullptr && captions.size() == 1) {
        if (auto* label = qobject_cast<QLabel*>(*captions.begin())) {
            label->setBuddy(control);
        }
    }
    Attach(control, Kind::kName, Captions(captions));
}

void DescribeByCaptions(QWidget* control, std::initializer_list<QWidget*> captions) {
    Attach(control, Kind::kDescription, Captions(captions));
}

void NameByText(QWidget* control, TextKey text) {
    Attach(control, Kind::kName, {}, text);
}

void DescribeByText(QWidget* control, TextKey text, std::initializer_list<QWidget*> captions) {
    Attach(control, Kind::kDescription, Captions(captions), text);
}

void NameByText(QWidget* control, TextKey text, int number) {
    Attach(control, Kind::kName, {}, text, number);
}

void RenewAccessibleNames(QWidget* root) {
    for (CNameSource* source : SourcesIn(root, Qt::FindChildrenRecursively)) {
        source->Apply();
    }
}
