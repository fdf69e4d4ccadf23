// lexivane-memorybench: times the translation memory on a generated memory
// of N pairs, and gettext's memory fill beside it.
//
//   lexivane-memorybench [--pairs N] [--runs R] [--dir DIR] [--file MSG]
//                        [--compare] [--memory LOCATION] [--clients C]
//
// The pairs: English-like originals of 3 to 14 words from a vocabulary of
// 30,000 words (a few words frequent, most rare, as in a server's
// messages), placeholders and numbers among them, and among them the
// originals of the message file MSG (default Debian's firebird.msg), two
// thirds with a translation of their own and the rest with one word
// changed. Prints: the pairs written as TMX and taken in as lexivane-msg
// memory import does; the database's size; a suggestion's median and 99th
// percentile over 1,000 originals (exact ones, near ones, unknown ones);
// the fill of MSG from the memory (the best of R runs). With --compare,
// msgmerge --compendium over PO files of the same pairs and messages, and
// whether every exact match it found was found here too. --memory times a
// memory elsewhere (an empty database on a server, postgresql://...)
// instead of an SQLite file in DIR; --clients C also times C processes
// asking for suggestions at once (each 200 questions).

#include "BenchSupport.h"
#include "memory/MemoryFill.h"
#include "memory/MemoryLocation.h"
#include "memory/SqliteMemoryStore.h"
#include "memory/TmxFile.h"
#include "msgfile/MsgFile.h"
#include "platform/CodePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char DefaultFile[] = "/usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.msg";

class TWords
{
public:
    explicit TWords(QRandomGenerator &random) : m_random(random)
    {
        for (int i = 0; i < 30000; ++i) {
            QString word;
            const int length = 2 + int(random.bounded(9));
            for (int j = 0; j < length; ++j)
                word += QChar('a' + int(random.bounded(26)));
            m_words.append(word);
        }
    }
    // A word, the first hundred far more often than the rest.
    const QString &Any() { return m_words.at(int(std::pow(m_random.generateDouble(), 4) * m_words.size())); }
    QString Sentence()
    {
        QStringList words;
        const int count = 3 + int(m_random.bounded(12));
        for (int i = 0; i < count; ++i) {
            const quint32 kind = m_random.bounded(20);
            words.append(kind == 0 ? QStringLiteral("@%1").arg(1 + m_random.bounded(3))
                         : kind == 1 ? QString::number(m_random.bounded(100000))
                                     : Any());
        }
        return words.join(QLatin1Char(' '));
    }

private:
    QRandomGenerator &m_random;
    QStringList m_words;
};

QString Translated(const QString &original)
{
    return QStringLiteral("fr: ") + original;
}

QString PoString(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void WritePo(const QString &fileName, const QList<std::pair<QString, QString>> &entries)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(fileName));
    QByteArray bytes = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (const auto &[id, str] : entries)
        bytes += ("msgid " + PoString(id) + "\nmsgstr " + PoString(str) + "\n\n").toUtf8();
    file.write(bytes);
}

double Percentile(std::vector<double> times, double share)
{
    std::sort(times.begin(), times.end());
    return times.at(std::min(times.size() - 1, size_t(share * double(times.size()))));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    SetCodePages(QStringLiteral("windows-1252"), QStringLiteral("IBM437"));
    QStringList arguments = application.arguments();
    const bool compare = arguments.removeAll(QStringLiteral("--compare")) > 0;
    const auto option = [&arguments](const char *name, const QString &otherwise) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : otherwise;
    };
    const QString messageFile = option("--file", QString::fromLatin1(DefaultFile));
    const QString location = option("--memory", QString());
    const int clients = option("--clients", QStringLiteral("0")).toInt();
    // A client: asks 200 suggestions of the memory at Location and prints
    // the time of each, one a line.
    if (option("--client", QString()) == QLatin1String("1")) {
        auto memory = OpenMemory(location);
        // The memory's vocabulary, then sentences of each client's own.
        QRandomGenerator random(20261213);
        TWords words(random);
        random.seed(QRandomGenerator::global()->generate());
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer one;
            one.start();
            (void)memory->Suggest(words.Sentence(), QStringLiteral("fr"), 5);
            std::printf("%.3f\n", double(one.nsecsElapsed()) / 1e6);
        }
        return 0;
    }
    // --pairs is the benchmarks' --messages.
    for (QString &argument : arguments) {
        if (argument == QLatin1String("--pairs"))
            argument = QStringLiteral("--messages");
    }
    const TBenchOptions options = ParseBenchOptions(arguments, 3);
    QTemporaryDir dir(BenchTempTemplate(options, QStringLiteral("lexivane-memorybench")));

    // The message file's originals.
    const auto messages = LoadMsgData(messageFile);
    TextDecoder decoder;
    QStringList originals;
    for (int i = 0; i < messages->Count(); ++i)
        originals.append(decoder.Decode(messages->TextView(i), false));

    QRandomGenerator random(20261213);
    TWords words(random);
    TTmxPairs pairs;
    QSet<QString> seen;
    const auto add = [&](const QString &original) {
        if (original.isEmpty() || seen.contains(original))
            return;
        seen.insert(original);
        pairs.push_back({QStringLiteral("en"), QStringLiteral("fr"), original, Translated(original), 0});
    };
    for (int i = 0; i < originals.size(); ++i) {
        if (i % 3 != 2) {
            add(originals.at(i));
        } else {
            QStringList changed = originals.at(i).split(QLatin1Char(' '));
            changed[int(random.bounded(int(changed.size())))] = words.Any();
            add(changed.join(QLatin1Char(' ')));
        }
    }
    while (int(pairs.size()) < options.Messages)
        add(words.Sentence());
    std::printf("pairs: %zu (%lld originals of %s among them)\n", pairs.size(), qlonglong(originals.size()),
                qPrintable(QFileInfo(messageFile).fileName()));

    // Taken in from TMX, as memory import does.
    const QString tmx = dir.filePath(QStringLiteral("pairs.tmx"));
    {
        QFile file(tmx);
        file.open(QIODevice::WriteOnly);
        WriteTmx(file, pairs, {QStringLiteral("en")});
    }
    const QString database = location.isEmpty() ? dir.filePath(QStringLiteral("memory.sqlite")) : location;
    auto opened = OpenMemory(database);
    TTranslationMemory &memory = *opened;
    QElapsedTimer timer;
    timer.start();
    {
        std::vector<TMemoryPair> learned;
        for (const TTmxPair &pair : ReadTmx(RawRead(tmx))) {
            TMemoryPair memoryPair;
            memoryPair.Language = PrimaryLanguage(pair.TargetLanguage);
            memoryPair.Original = pair.Source;
            memoryPair.Translation = pair.Target;
            memoryPair.OriginFile = tmx;
            learned.push_back(std::move(memoryPair));
        }
        memory.Learn(std::move(learned));
    }
    std::printf("TMX of %.0f MB taken in: %.1f s\n", double(QFileInfo(tmx).size()) / 1e6,
                double(timer.elapsed()) / 1000);
    qint64 bytes = memory.Stats().Bytes;
    if (location.isEmpty()) {
        bytes = 0;
        for (const QString &suffix : {QString(), QStringLiteral("-wal")})
            bytes += QFileInfo(database + suffix).size();
    }
    std::printf("database: %.0f MB\n", double(bytes) / 1e6);

    // Suggestions: a third exact originals, a third with a word changed, a
    // third sentences never seen.
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i) {
        QString text = pairs.at(random.bounded(int(pairs.size()))).Source;
        if (i % 3 == 1) {
            QStringList changed = text.split(QLatin1Char(' '));
            changed[int(random.bounded(int(changed.size())))] = words.Any();
            text = changed.join(QLatin1Char(' '));
        } else if (i % 3 == 2) {
            text = words.Sentence();
        }
        QElapsedTimer one;
        one.start();
        (void)memory.Suggest(text, QStringLiteral("fr"), 5);
        times.push_back(double(one.nsecsElapsed()) / 1e6);
    }
    std::printf("suggestion: median %.2f ms, 99th percentile %.2f ms, slowest %.2f ms\n", Percentile(times, 0.5),
                Percentile(times, 0.99), Percentile(times, 1.0));

    // The fill of the message file, every message untranslated.
    TFillPlan plan;
    const double fill = BestOf(options.Runs, [&] {
        plan = PlanFill(*messages, *messages, memory, QStringLiteral("fr"), DefaultFillScore);
    });
    std::printf("fill of %lld messages: %.0f ms (exact: %d, to review: %d, left: %d)\n", qlonglong(messages->Count()),
                fill, plan.Exact, plan.ToReview, plan.Left);

    if (clients > 0) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (int i = 0; i < clients; ++i) {
            running.push_back(std::make_unique<QProcess>());
            running.back()->start(QCoreApplication::applicationFilePath(),
                                  {QStringLiteral("--client"), QStringLiteral("1"), QStringLiteral("--memory"), database});
        }
        std::vector<double> all;
        for (auto &process : running) {
            process->waitForFinished(-1);
            for (const QByteArray &line : process->readAllStandardOutput().split('\n')) {
                if (!line.isEmpty())
                    all.push_back(line.toDouble());
            }
        }
        std::printf("%d programs suggesting at once: median %.2f ms, 99th percentile %.2f ms (%zu suggestions)\n",
                    clients, Percentile(all, 0.5), Percentile(all, 0.99), all.size());
    }
    if (!compare)
        return 0;
    // gettext's own: the pairs as a compendium, the messages as a template.
    QList<std::pair<QString, QString>> compendium;
    for (const TTmxPair &pair : pairs)
        compendium.append({pair.Source, pair.Target});
    QList<std::pair<QString, QString>> reference;
    QSet<QString> referenced;
    for (const QString &original : originals) {
        if (!original.isEmpty() && !referenced.contains(original)) {
            referenced.insert(original);
            reference.append({original, QString()});
        }
    }
    const QString compendiumFile = dir.filePath(QStringLiteral("compendium.po"));
    const QString referenceFile = dir.filePath(QStringLiteral("messages.pot"));
    const QString merged = dir.filePath(QStringLiteral("merged.po"));
    WritePo(compendiumFile, compendium);
    WritePo(referenceFile, reference);
    QProcess msgmerge;
    timer.restart();
    msgmerge.start(QStringLiteral("msgmerge"), {QStringLiteral("--quiet"), QStringLiteral("--compendium"),
                                                 compendiumFile, QStringLiteral("-o"), merged,
                                                 QStringLiteral("/dev/null"), referenceFile});
    if (!msgmerge.waitForFinished(-1) || msgmerge.exitCode() != 0)
        qFatal("msgmerge failed: %s", msgmerge.readAllStandardError().constData());
    std::printf("msgmerge --compendium: %.1f s\n", double(timer.elapsed()) / 1000);
    // The entries msgmerge filled exactly: translated and not fuzzy.
    QProcess attrib;
    attrib.start(QStringLiteral("msgattrib"), {QStringLiteral("--translated"), QStringLiteral("--no-fuzzy"),
                                                QStringLiteral("--no-wrap"), merged});
    attrib.waitForFinished(-1);
    int exactThere = 0;
    int missedHere = 0;
    int tooLong = 0;
    QSet<QString> exactHere;
    for (const TFill &filled : plan.Fills) {
        if (!filled.ReviewOriginal)
            exactHere.insert(originals.at(filled.Index));
    }
    // Each msgid, its lines joined and its escapes read.
    const auto unescape = [](const QByteArray &quoted) {
        QByteArray text;
        for (qsizetype i = 0; i < quoted.size(); ++i) {
            if (quoted[i] != '\\' || i + 1 == quoted.size()) {
                text += quoted[i];
                continue;
            }
            const char next = quoted[++i];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        }
        return QString::fromUtf8(text);
    };
    QStringList ids;
    bool inId = false;
    for (const QByteArray &line : attrib.readAllStandardOutput().split('\n')) {
        if (line.startsWith("msgid \"")) {
            ids.append(unescape(line.mid(7, line.size() - 8)));
            inId = true;
        } else if (inId && line.startsWith('"')) {
            ids.last() += unescape(line.mid(1, line.size() - 2));
        } else {
            inId = false;
        }
    }
    for (const QString &id : ids) {
        if (id.isEmpty())
            continue;
        ++exactThere;
        // A translation longer than a message can hold is left out here
        // on purpose; msgmerge knows no such bound.
        if (Translated(id).size() > 255)
            ++tooLong;
        else if (!exactHere.contains(id)) {
            ++missedHere;
            std::printf("  found by msgmerge only: %s\n", qPrintable(id));
        }
    }
    std::printf("exact matches: msgmerge %d (%d of them too long for a message), of them not found here: %d\n",
                exactThere, tooLong, missedHere);
    return missedHere == 0 ? 0 : 1;
}
