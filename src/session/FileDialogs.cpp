/*
 * Passes open and save requests to whichever TFileDialogPresenter the seam holds. It also turns
 * the program's "description|patterns" filters and default extensions into forms that suit Qt's
 * dialogs and case-sensitive names. Each component's Execute sends its stored request, and only
 * TakeAnswer writes the chosen name back.
 */
#include "session/FileDialogs.h"

namespace {

// Looked up on every call, so the presenter plugged in at that moment is the one that answers;
// with none plugged in it raises EDialogError instead of acting as a cancel.
TFileDialogPresenter &Presenter()
{
    TFileDialogPresenter *presenter = TSeam<TFileDialogPresenter>::Get();
    if (!presenter)
        throw EDialogError(QStringLiteral("No file dialogs are available to ask the user"));
    return *presenter;
}

// The description without a parenthesised pattern list at its end:
// "Message files (*.MSG)" gives "Message files".
QString BareDescription(const QString &description)
{
    const QString trimmed = description.trimmed();
    const qsizetype open = trimmed.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !trimmed.endsWith(QLatin1Char(')')))
        return trimmed;
    return trimmed.left(open).trimmed();
}

// Blank entries and repeats are dropped and first-seen order is kept: "*.MSG; *.*" gives "*.MSG",
// "*.msg" and "*" (the lower form of "*" is already there).
QStringList QtPatterns(const QString &patterns)
{
    QStringList result;
    const QStringList parts = patterns.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        for (const QString &form : {pattern, pattern.toLower()}) {
            if (!result.contains(form))
                result.append(form);
        }
    }
    return result;
}

} // namespace

std::optional<QString> ExecuteOpenDialog(const TFileDialogRequest &request)
{
    return Presenter().Open(request);
}

std::optional<QString> ExecuteSaveDialog(const TFileDialogRequest &request)
{
    return Presenter().Save(request);
}

QStringList QtNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A description left without its patterns at the end is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = QtPatterns(parts.at(i + 1));
        if (patterns.isEmpty())
            continue;
        const QString description = BareDescription(parts.at(i));
        const QString list = patterns.join(QLatin1Char(' '));
        result.append(description.isEmpty() ? list : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return result;
}

// Only the part after the last "/" is checked for a dot: "notes.d/draft" with ".MSG" gives
// "notes.d/draft.MSG", while "draft.txt" stays as it is.
QString AddDefaultExt(const QString &fileName, const QString &defaultExt)
{
    QString extension = defaultExt;
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    if (extension.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

TFileDialog::TFileDialog(QObject *owner, TOpenOptions options) : QObject(owner)
{
    m_request.Options = options;
}

// A cancel leaves FileName unchanged, so the initial name is kept for the next run.
bool TFileDialog::TakeAnswer(const std::optional<QString> &answer)
{
    if (!answer)
        return false;
    m_request.FileName = AddDefaultExt(*answer, m_request.DefaultExt);
    return true;
}

TOpenDialog::TOpenDialog(QObject *owner) : TFileDialog(owner, TOpenOption::ofHideReadOnly)
{
}

TSaveDialog::TSaveDialog(QObject *owner) : TFileDialog(owner, TOpenOption::ofHideReadOnly)
{
}

bool TOpenDialog::Execute()
{
    return TakeAnswer(ExecuteOpenDialog(Request()));
}

bool TSaveDialog::Execute()
{
    return TakeAnswer(ExecuteSaveDialog(Request()));
}
