// The spelling check: which words it looks up and which it passes by (the
// placeholders, names, words in capitals, words of the original), the
// system's French and Russian dictionaries through Hunspell, a dictionary
// in another encoding than UTF-8, the translator's own words, and the
// package named when a dictionary is missing.

#include "support/EnglishTable.h"
#include "support/TestEnvironment.h"
#include "translation/HunspellSpeller.h"
#include "translation/TranslationChecks.h"

#include <QFile>
#include <QStringEncoder>
#include <QtTest>

namespace {

// A checker that knows no word and notes each word it is asked about.
class TAskedWords : public TSpellChecker
{
public:
    // Records each word it is asked about and calls every word unknown, so the check warns at the
    // first word it looks up. Asked is mutable because IsKnown is const.
    bool IsKnown(const QString &word) const override
    {
        Asked << word;
        return false;
    }
    QStringList Suggestions(const QString &) const override { return {}; }
    mutable QStringList Asked;
};

// The first word the check finds unknown in Translation against Original;
// empty when it warns about nothing.
QString Flagged(const TSpellChecker &checker, const QString &original, const QString &translation)
{
    // Only the spelling check runs. With Suggest off, a warning's Words holds just the unknown
    // word, which callers compare directly with their expected word.
    TCheckOptions options({TCheck::Spelling});
    options.Spelling = &checker;
    options.Suggest = false;
    // Only the first warning is read; an empty result means no warning at all.
    const std::vector<TCheckWarning> warnings = CheckTranslation(original, translation, options);
    return warnings.empty() ? QString() : warnings.front().Words;
}

// Fails the test naming the package that brings Language's dictionary.
bool HasDictionary(const THunspellSpeller &speller)
{
    if (speller.IsAvailable())
        return true;
    // qFail records the failure but does not leave the calling test, so each caller must return
    // when this gives false.
    QTest::qFail(qPrintable(QStringLiteral("no Hunspell dictionary for %1: tools/install-deps installs it (Debian "
                                           "package %2)")
                                .arg(speller.Language(), DictionaryPackage(speller.Language()))),
                 __FILE__, __LINE__);
    return false;
}

} // namespace

// Rows that need a system dictionary fail through HasDictionary when it is absent, naming the
// package to install.
class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UseEnglishTable(); }

    // The words the check asks the checker about, each once, in order.
    void wordsAsked_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("plain words") << "file not found" << "fichier introuvable" << QStringList{"fichier", "introuvable"};
        // Each distinct word is asked about once, in first-seen order, even though "le" and
        // "fichier" repeat.
        QTest::newRow("each word once") << "a" << "le fichier et le fichier" << QStringList{"le", "fichier", "et"};
        // @1, %ld and %s are skipped, and "table" is skipped as a word of the original.
        QTest::newRow("placeholders") << "table @1 not found" << "table @1 introuvable, %ld octets, %s"
                                      << QStringList{"introuvable", "octets"};
        QTest::newRow("a word of the original") << "table not found" << "table introuvable" << QStringList{"introuvable"};
        // Words containing _ or $ are identifiers and are skipped whole rather than split into
        // parts.
        QTest::newRow("identifiers, whole") << "bad user" << "isc_dpb_user et RDB$RELATIONS erronés"
                                            << QStringList{"et", "erronés"};
        // Words containing digits are skipped.
        QTest::newRow("digits") << "a" << "version X25 ou 64bit" << QStringList{"version", "ou"};
        // Words of two or more capitals are skipped as names, while a single capital letter is
        // checked.
        QTest::newRow("capitals") << "a" << "type BLOB ou RDB" << QStringList{"type", "ou"};
        QTest::newRow("a capital letter alone is a word") << "a" << "Fichier A" << QStringList{"Fichier", "A"};
        // Straight or curly apostrophes and hyphens inside a word keep it whole, and the lone "-"
        // is no word.
        QTest::newRow("apostrophe and hyphen inside")
            << "a" << "l'objet d’index en lecture-seule -" << QStringList{"l'objet", "d’index", "en", "lecture-seule"};
        QTest::newRow("identifier of the original") << "isc_dpb_user missing" << "isc_dpb_user manquant"
                                                    << QStringList{"manquant"};
        QTest::newRow("Russian") << "file" << "файл не найден" << QStringList{"файл", "не", "найден"};
        // A translation equal to its original asks nothing.
        QTest::newRow("untranslated: nothing asked") << "file not found" << "file not found" << QStringList{};
    }
    void wordsAsked()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(QStringList, asked);
        TAskedWords checker;
        const QString flagged = Flagged(checker, original, translation);
        // mid(0, 1) gives the first expected word, or an empty list when none is expected.
        QCOMPARE(checker.Asked, asked.mid(0, 1)); // the counts stop at the first unknown word
        // value(0) is empty when nothing is asked, which matches no warning.
        QCOMPARE(flagged, asked.value(0));
        // A second run without Suggest set asks about every word, yet still yields a single
        // warning for all of them.
        TCheckOptions options({TCheck::Spelling});
        options.Spelling = &checker;
        // Clearing Asked keeps only the second run's words for the comparison.
        checker.Asked.clear();
        const std::vector<TCheckWarning> warnings = CheckTranslation(original, translation, options);
        QCOMPARE(checker.Asked, asked);
        QCOMPARE(warnings.size(), asked.isEmpty() ? size_t(0) : size_t(1));
    }

    // The words an editor underlines: where each unknown word stands, every
    // time it comes.
    void misspelledWords_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QStringList>("underlined"); // "start:word"
        QTest::newRow("none") << "file" << "fichier" << QStringList{};
        // Start indexes the translation: the second "fichjer" begins at 11, since "fichjer ou " is
        // 7 + 1 + 2 + 1 characters.
        QTest::newRow("twice") << "file" << "fichjer ou fichjer" << QStringList{"0:fichjer", "11:fichjer"};
        // @1, "et", isc_dpb_user and BLOB pass, so only "tablle" at 0 and "introuvabel" at 31 are
        // underlined.
        QTest::newRow("placeholders and names between")
            << "table @1 not found" << "tablle @1 et isc_dpb_user BLOB introuvabel"
            << QStringList{"0:tablle", "31:introuvabel"};
        QTest::newRow("word of the original") << "gbak failed" << "échec de gbak" << QStringList{};
    }
    void misspelledWords()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(QStringList, underlined);
        // The environment puts the own-words file under its root, as ownWords shows, so words
        // added elsewhere are not seen here.
        TestEnvironment environment;
        const THunspellSpeller speller(QStringLiteral("fr"));
        // Return at once, because HasDictionary has already recorded the failure.
        if (!HasDictionary(speller))
            return;
        QStringList found;
        for (const TWordSpan &span : MisspelledWords(original, translation, speller))
            found << QString::number(span.Start) + QLatin1Char(':') + translation.mid(span.Start, span.Length);
        QCOMPARE(found, underlined);
    }

    // The system's French dictionary.
    void french_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("flagged");
        QTest::newRow("correct") << "cannot open file" << "impossible d'ouvrir le fichier" << "";
        QTest::newRow("curly apostrophe") << "cannot open file" << "impossible d’ouvrir le fichier" << "";
        // A capital at the start of a sentence is accepted.
        QTest::newRow("capital at the start") << "File not found" << "Fichier introuvable" << "";
        QTest::newRow("a misspelling") << "file not found" << "fichjer introuvable" << "fichjer";
        // The unknown word is reported as written, capital included.
        QTest::newRow("a misspelling capitalised") << "File not found" << "Fichjer introuvable" << "Fichjer";
        QTest::newRow("placeholders") << "value %ld out of range for @1" << "valeur %ld hors limites pour @1" << "";
        QTest::newRow("identifier") << "isc_dpb_user missing" << "paramètre isc_dpb_user manquant" << "";
        QTest::newRow("system table") << "no RDB$RELATIONS" << "aucune relation RDB$RELATIONS" << "";
        QTest::newRow("capitals") << "column of this type" << "colonne de type BLOB ou CLOB" << "";
        // "gbak" passes only because the original contains it; the next row flags the same word
        // when the original lacks it.
        QTest::newRow("word of the original") << "gbak failed" << "échec de gbak" << "";
        QTest::newRow("a name not in the original") << "backup failed" << "échec de gbak" << "gbak";
    }
    void french()
    {
        QFETCH(QString, original);
        QFETCH(QString, translation);
        QFETCH(QString, flagged);
        TestEnvironment environment;
        const THunspellSpeller speller(QStringLiteral("fr"));
        if (!HasDictionary(speller))
            return;
        QCOMPARE(Flagged(speller, original, translation), flagged);
    }

    void frenchWarningSuggests()
    {
        TestEnvironment environment;
        const THunspellSpeller speller(QStringLiteral("fr"));
        if (!HasDictionary(speller))
            return;
        // For a bare "fr", the France region's dictionary is taken, following the rule that
        // dictionaryChosen tests.
        QVERIFY(speller.Dictionary().endsWith(QStringLiteral("fr_FR.dic")));
        QVERIFY(speller.Suggestions(QStringLiteral("fichjer")).contains(QStringLiteral("fichier")));
        TCheckOptions options({TCheck::Spelling});
        options.Spelling = &speller;
        // Suggest is left at its default here, and Words becomes the quoted word, "unknown", and
        // the suggestions in parentheses.
        const std::vector<TCheckWarning> warnings =
            CheckTranslation(QStringLiteral("file"), QStringLiteral("fichjer"), options);
        QCOMPARE(warnings.size(), size_t(1));
        QVERIFY2(warnings.front().Words.startsWith(QStringLiteral("\"fichjer\" unknown (")), qPrintable(warnings.front().Words));
        QVERIFY2(warnings.front().Words.contains(QStringLiteral("fichier")), qPrintable(warnings.front().Words));
    }

    // The system's Russian dictionary.
    void russian_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("flagged");
        QTest::newRow("correct") << "файл не найден" << "";
        // Hunspell's affix rules accept inflected forms, not just the forms listed in the
        // dictionary.
        QTest::newRow("inflected") << "невозможно открыть таблицу" << "";
        QTest::newRow("a misspelling") << "файлл не найден" << "файлл";
        // Latin all-capital words among Cyrillic text are skipped like names.
        QTest::newRow("Latin capitals among Cyrillic") << "столбец типа BLOB" << "";
    }
    void russian()
    {
        QFETCH(QString, translation);
        QFETCH(QString, flagged);
        TestEnvironment environment;
        const THunspellSpeller speller(QStringLiteral("ru"));
        if (!HasDictionary(speller))
            return;
        QCOMPARE(Flagged(speller, QStringLiteral("file not found"), translation), flagged);
        if (!flagged.isEmpty())
            QVERIFY(speller.Suggestions(flagged).contains(QStringLiteral("файл")));
    }

    // A dictionary in KOI8-R: the words go to Hunspell in its encoding and
    // the suggestions come back from it.
    void dictionaryInItsEncoding()
    {
        TestEnvironment environment;
        const QString folder = environment.path(QStringLiteral("dictionaries"));
        QVERIFY(QDir().mkpath(folder));
        QStringEncoder koi8("KOI8-R");
        // Stops before any file is written if no KOI8-R encoder could be made.
        QVERIFY(koi8.isValid());
        // The .aff names its encoding with SET, and the TRY letters are encoded the same way as
        // the words, so the speller must read SET to convert in both directions.
        QVERIFY(WriteWholeFile(folder + QStringLiteral("/ru_RU.aff"),
                               QByteArray("SET KOI8-R\nTRY ") + QByteArray(koi8.encode(QStringLiteral("айлфтаблицеоинд")))
                                   + "\n"));
        // The .dic holds the word count, 3, followed by one word per line, all in KOI8-R.
        QVERIFY(WriteWholeFile(folder + QStringLiteral("/ru_RU.dic"),
                               QByteArray("3\n") + QByteArray(koi8.encode(QStringLiteral("файл\nтаблица\nиндекс\n")))));
        const THunspellSpeller speller(QStringLiteral("ru"), folder);
        QVERIFY(speller.IsAvailable());
        // Encoding() reports the SET value read from the .aff.
        QCOMPARE(speller.Encoding(), QStringLiteral("KOI8-R"));
        QVERIFY(speller.IsKnown(QStringLiteral("файл")));
        QVERIFY(speller.IsKnown(QStringLiteral("индекс")));
        QVERIFY(!speller.IsKnown(QStringLiteral("фаил")));
        QVERIFY(!speller.IsKnown(QStringLiteral("file")));
        QVERIFY(!speller.IsKnown(QStringLiteral("файл€"))); // beyond KOI8-R: no word of it
        // The suggestion comes back converted from KOI8-R; "фаил" is one letter away from "файл".
        QCOMPARE(speller.Suggestions(QStringLiteral("фаил")).value(0), QStringLiteral("файл"));
    }

    // The translator's words: known at once, kept in the data folder, known
    // to a checker made later.
    void ownWords()
    {
        TestEnvironment environment;
        // Not const, because AddWord changes this speller's own words.
        THunspellSpeller speller(QStringLiteral("fr"));
        if (!HasDictionary(speller))
            return;
        const QString original = QStringLiteral("the firebirdien database");
        const QString translation = QStringLiteral("la base sqlisée");
        // "firebirdien" passes as a word of the original, which leaves "sqlisée" as the first
        // unknown word.
        QCOMPARE(Flagged(speller, original, translation), QStringLiteral("sqlisée"));
        QString error;
        // AddWord makes the word known to this speller at once and also stores it in the
        // language's own-words file.
        QVERIFY2(speller.AddWord(QStringLiteral("sqlisée"), error), qPrintable(error));
        QCOMPARE(Flagged(speller, original, translation), QString());
        const QString file = OwnWordsFile(QStringLiteral("fr"));
        QVERIFY(file.startsWith(environment.root()));
        QVERIFY(file.endsWith(QStringLiteral("/lexivane/words/fr.txt")));
        // The file is UTF-8, one word per line, each ending in a newline.
        QCOMPARE(ReadWholeFile(file), QStringLiteral("sqlisée\n").toUtf8());
        // Adding a word already listed succeeds and writes nothing, as the next file comparison
        // shows.
        QVERIFY(AddOwnWord(QStringLiteral("fr"), QStringLiteral("sqlisée"), error)); // not twice
        QVERIFY(AddOwnWord(QStringLiteral("fr"), QStringLiteral("lexivanien"), error));
        QCOMPARE(ReadWholeFile(file), QStringLiteral("sqlisée\nlexivanien\n").toUtf8());
        // A speller made afterwards reads the file: "lexivanien" is known, while "lexivanienne",
        // never added, is flagged.
        const THunspellSpeller later(QStringLiteral("fr"));
        QCOMPARE(Flagged(later, original, QStringLiteral("la base sqlisée lexivanienne lexivanien")),
                 QStringLiteral("lexivanienne"));
        // Another language's words are its own.
        const THunspellSpeller russian(QStringLiteral("ru"));
        QVERIFY(!russian.IsKnown(QStringLiteral("sqlisée")));
    }

    // No dictionary: spelling is off, and the package that brings one named.
    void missingDictionary_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("package");
        // Packages come from a table for known languages, so "de" becomes "hunspell-de-de" while
        // "fr" stays "hunspell-fr".
        QTest::newRow("German") << "de" << "hunspell-de-de";
        QTest::newRow("French") << "fr" << "hunspell-fr";
        QTest::newRow("Russian") << "ru" << "hunspell-ru";
        // Regions are written lower case with a hyphen, whether the code uses _ or -.
        QTest::newRow("Brazilian Portuguese") << "pt_BR" << "hunspell-pt-br";
        QTest::newRow("a region of a known language") << "de-AT" << "hunspell-de-at";
        // A language with no table entry still gets "hunspell-" followed by its code.
        QTest::newRow("not in the table") << "kl" << "hunspell-kl";
    }
    void missingDictionary()
    {
        QFETCH(QString, language);
        QFETCH(QString, package);
        TestEnvironment environment;
        const QString empty = environment.path(QStringLiteral("none"));
        QVERIFY(QDir().mkpath(empty));
        // The speller looks only in the empty folder, so it finds no dictionary whatever the
        // system has installed.
        const THunspellSpeller speller(language, empty);
        QVERIFY(!speller.IsAvailable());
        QCOMPARE(DictionaryPackage(language), package);
        // An unavailable speller yields no spelling warning, even for a misspelling.
        QCOMPARE(Flagged(speller, QStringLiteral("file"), QStringLiteral("fichjer")), QString());
    }

    // Which of a folder's dictionaries a language takes.
    void dictionaryChosen_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("chosen");
        // For a bare language code, the main country's region wins over other regions and over the
        // bare file.
        QTest::newRow("the main country's") << QStringList{"fr_BE", "fr_FR", "fr"} << "fr" << "fr_FR";
        // Of several regions, fr_BE is taken: it sorts first, though it is listed second.
        QTest::newRow("else the first region") << QStringList{"fr_CH", "fr_BE"} << "fr" << "fr_BE";
        // "frr" is another language, not a region of "fr", so the bare "fr" file is taken.
        QTest::newRow("else the language's") << QStringList{"fr", "frr_DE"} << "fr" << "fr";
        // A region that is asked for is taken exactly.
        QTest::newRow("a region asked for") << QStringList{"pt_PT", "pt_BR"} << "pt_BR" << "pt_BR";
        // With no file of the language, Dictionary() is empty.
        QTest::newRow("none of its language") << QStringList{"frr_DE", "de_DE"} << "fr" << "";
    }
    void dictionaryChosen()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, language);
        QFETCH(QString, chosen);
        TestEnvironment environment;
        const QString folder = environment.path(QStringLiteral("dictionaries"));
        QVERIFY(QDir().mkpath(folder));
        for (const QString &stem : files) {
            // Each stem gets a minimal pair: an .aff declaring UTF-8 and a .dic holding one word.
            QVERIFY(WriteWholeFile(folder + QLatin1Char('/') + stem + QStringLiteral(".aff"), "SET UTF-8\n"));
            QVERIFY(WriteWholeFile(folder + QLatin1Char('/') + stem + QStringLiteral(".dic"), "1\nmot\n"));
        }
        const THunspellSpeller speller(language, folder);
        // The chosen dictionary is the .dic path inside the folder, or empty when no file fits.
        QCOMPARE(speller.Dictionary(), chosen.isEmpty() ? QString() : folder + QLatin1Char('/') + chosen + ".dic");
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
