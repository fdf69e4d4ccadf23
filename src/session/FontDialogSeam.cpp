/*
 * Asks the seam's TFontDialogPresenter to edit a copy of the component's font, and keeps the
 * result only when the user confirms.
 */
#include "session/FontDialogSeam.h"

#include "session/DialogEntryPoints.h"

TFontDialog::TFontDialog(QObject *owner)
    : QObject(owner)
{
}

bool TFontDialog::Execute()
{
    TFontDialogPresenter *presenter = TSeam<TFontDialogPresenter>::Get();
    if (!presenter)
        throw EDialogError(QStringLiteral("No dialogs are available to ask the user"));
    TFontRecord chosen = m_font;
    if (!presenter->Execute(chosen))
        return false;
    m_font = chosen;
    return true;
}
