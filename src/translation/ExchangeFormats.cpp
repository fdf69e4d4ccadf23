/*
 * Finds a translation exchange format by a file's name and moves entries between files and
 * formats. Loading reads the whole file and hands its bytes to the format's reader. Saving hands
 * the format's writer the device of a file unit, then commits it.
 */
#include "translation/ExchangeFormats.h"

#include "base/Exception.h"
#include "base/Format.h"
#include "msgfile/FileUnit.h"
#include "translation/CsvFile.h"
#include "translation/PoFile.h"
#include "translation/XliffFile.h"
#include "uitext/MsgRes.h"

#include <QFile>

const std::vector<TExchangeFormat> &ExchangeFormats()
{
    // Built on the first call and kept to the program's end, so the reference returned stays valid
    // for every caller.
    static const std::vector<TExchangeFormat> formats{
        {QStringLiteral("PO"), {QStringLiteral(".po")}, ReadPo, WritePo},
        {QStringLiteral("XLIFF"), {QStringLiteral(".xlf"), QStringLiteral(".xliff")}, ReadXliff, WriteXliff},
        {QStringLiteral("CSV"), {QStringLiteral(".csv")}, ReadCsv, WriteCsv},
    };
    return formats;
}

std::optional<TExchangeFormat> ExchangeFormatOf(const QString &fileName)
{
    for (const TExchangeFormat &format : ExchangeFormats()) {
        for (const QString &extension : format.Extensions) {
            // A suffix match that includes the dot, so "notes.PO" is PO; the table's order decides
            // which format is the first hit.
            if (fileName.endsWith(extension, Qt::CaseInsensitive))
                return format;
        }
    }
    return std::nullopt;
}

TTranslationEntries LoadTranslations(const TExchangeFormat &format, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Format(GetMsg(QStringLiteral("ToolCannotOpen")), {fileName, file.errorString()}));
    const QByteArray bytes = file.readAll();
    // A read that fails partway is refused with the same message as a failed open, so a truncated
    // file never reaches the reader.
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(Format(GetMsg(QStringLiteral("ToolCannotOpen")), {fileName, file.errorString()}));
    return format.Read(bytes);
}

void SaveTranslations(const TExchangeFormat &format, const QString &fileName, const TTranslationEntries &entries,
                      const TExportInfo &info)
{
    TFileUnit unit(fileName);
    // If the writer throws, the exception leaves Write and Commit is not reached.
    unit.Write(fileName, [&](QIODevice &device) { format.Write(device, entries, info); });
    unit.Commit();
}
