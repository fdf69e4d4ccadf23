#pragma once
// The translation exchange formats, registered once in a table: for each,
// the file name extensions that name it, its reader and its writer. Every
// reader takes a whole file's bytes, every writer a device; the command-line
// tool, the editor's commands and the tests find a format here by a file's
// name and use it through the table alone.

#include "translation/TranslationEntry.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TExchangeFormat
{
    QString Name;           // "PO", "XLIFF", "CSV"
    QStringList Extensions; // lower case, with the dot: ".xlf", ".xliff"
    // The entries of a file, in file order; ETranslationFileError when it is
    // malformed.
    TTranslationEntries (*Read)(QByteArrayView bytes);
    // Writes the entries; EWriteError when the device does not take them.
    void (*Write)(QIODevice &device, const TTranslationEntries &entries, const TExportInfo &info);
};

// Every format: PO, XLIFF, CSV.
[[nodiscard]] const std::vector<TExchangeFormat> &ExchangeFormats();

// The format a file name's extension names (in any case); nullopt for any
// other.
[[nodiscard]] std::optional<TExchangeFormat> ExchangeFormatOf(const QString &fileName);

// The entries of the file FileName, read whole (EFOpenError "ToolCannotOpen"
// with the system's reason when it cannot be, ETranslationFileError when it
// is malformed).
[[nodiscard]] TTranslationEntries LoadTranslations(const TExchangeFormat &format, const QString &fileName);
// Writes the file FileName as a unit of its own (FileUnit.h), replacing what
// it held.
void SaveTranslations(const TExchangeFormat &format, const QString &fileName, const TTranslationEntries &entries,
                      const TExportInfo &info);
