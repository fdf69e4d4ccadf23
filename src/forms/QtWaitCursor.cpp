/*
 * Pushes the wait cursor onto Qt's override-cursor stack; RestoreCursor pops one entry.
 */
#include "forms/QtWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

void TQtWaitCursor::ShowWaitCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void TQtWaitCursor::RestoreCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
