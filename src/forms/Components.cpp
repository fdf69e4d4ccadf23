/*
 * Finds forms and the components on them by walking Qt's parent chain: OwnedComponents keeps those
 * descendants of a form whose nearest form ancestor (OwnerForm) is that form, and ExistingForms
 * filters the top-level widgets.
 */
#include "forms/Components.h"

#include <QApplication>
#include <QMenu>

bool IsForm(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    // A QMenu is itself a window, so isWindow alone would count pop-up menus as forms.
    return widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget);
}

QWidget *OwnerForm(const QObject *object)
{
    if (!object || IsForm(object))
        return nullptr;
    for (QObject *parent = object->parent(); parent; parent = parent->parent()) {
        if (IsForm(parent))
            return static_cast<QWidget *>(parent);
    }
    return nullptr;
}

QList<QObject *> OwnedComponents(const QWidget *form)
{
    QList<QObject *> components;
    const QList<QObject *> descendants = form->findChildren<QObject *>();
    for (QObject *object : descendants) {
        // Anything on a nested window (a dialog parented to this form), and that window itself, is
        // left out.
        if (OwnerForm(object) == form)
            components.append(object);
    }
    return components;
}

QList<QWidget *> ExistingForms()
{
    QList<QWidget *> forms;
    const QList<QWidget *> topLevel = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevel) {
        if (IsForm(widget))
            forms.append(widget);
    }
    return forms;
}
