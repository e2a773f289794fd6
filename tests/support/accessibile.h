// What the accessibility bus reads of a control: the name it gives it and the captions that
// label it.
#pragma once

#include <QAccessible>
#include <QStringList>
#include <QWidget>

namespace testsupport {

inline QString nomeaccessibile(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

inline QStringList didascalieaccessibili(QWidget* w) {
    QStringList didascalie;
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w))
        for (const auto& [etichetta, relazione] : i->relations(QAccessible::Label))
            didascalie << etichetta->text(QAccessible::Name);
    return didascalie;
}

} // namespace testsupport
