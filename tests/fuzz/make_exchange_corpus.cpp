// Writes the seed files of the readers' fuzz targets into FOLDER/corpus-po,
// corpus-xliff, corpus-csv, corpus-notes, corpus-journal, corpus-tmx and corpus-words: small valid
// files, those our writers make and those other tools write in their own
// manner, and small ones of the hostile shapes (tests/support/HostileFiles),
// each read back (or refused) and checked before it is written.
// tests/fuzz/corpus-* hold what this program makes; tools/fuzz checks that
// they agree.
//
//   fuzz_exchange_corpus FOLDER

#include "memory/TmxFile.h"
#include "msgfile/MsgFile.h"
#include "support/HostileFiles.h"
#include "session/Journal.h"
#include "translation/HunspellSpeller.h"
#include "translation/MessageNotes.h"
#include "translation/TranslationExchange.h"
#include "translation/XmlShape.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One seed file: its subfolder under FOLDER, its file name, its bytes, and what CheckSeed must get
// from reading them before main writes the file.
struct Seed
{
    const char *Folder;
    const char *Name;
    QByteArray Bytes;
    // For notes this counts codes, for a journal moves, for a word list words, and for the other
    // formats entries or pairs.
    size_t Entries; // entries (or marks) it reads as, or Refused
};

// All bits set. CheckSeed compares this only in its refusal branch, so a seed marked Refused that
// reads instead fails on its count.
constexpr size_t Refused = size_t(-1);

// Stores both texts as UTF-8. HasPreviousOriginal is set only when Previous is given, so a null
// pointer means no previous original, not an empty one.
TTranslationEntry Entry(quint32 code, const QString &original, const QString &translation,
                        TTranslationEntry::TState state = TTranslationEntry::TState::Final,
                        const QString *previous = nullptr)
{
    TTranslationEntry entry;
    entry.Code = code;
    entry.Original = original.toUtf8();
    entry.Translation = translation.toUtf8();
    entry.State = state;
    if (previous) {
        entry.HasPreviousOriginal = true;
        entry.PreviousOriginal = previous->toUtf8();
    }
    return entry;
}

// A few messages of every kind the formats carry: untranslated, translated,
// to review, empty, several lines, quotes and commas, control characters,
// printf-style placeholders, letters beyond ASCII; translator's notes and
// silenced checks.
TTranslationEntries Entries()
{
    // Entry takes this by pointer, so it must outlive the call. Entry copies it into the entry as
    // bytes.
    const QString previous = QStringLiteral("Old text of @1");
    // Six entries: code 0 with both texts empty, and 0xFFFFFFFF, the highest code. The exported
    // seeds expect entries.size() back.
    TTranslationEntries entries{
        Entry(0, QString(), QString()),
        Entry(0x14000001, QStringLiteral("Table %s not found"), QStringLiteral("Tabelle %s nicht gefunden")),
        Entry(0x14000002, QStringLiteral("Line one\nline two, \"quoted\""), QString()),
        Entry(0x14000003, QStringLiteral("New text of @1"), QStringLiteral("Neuer Text von @1"),
              TTranslationEntry::TState::NeedsReview, &previous),
        Entry(0x14000004, QStringLiteral("Tab\there, bell\a, CR\r, nul") + QChar(0), QStringLiteral("\u00E9t\u00E9 \u20AC")),
        Entry(0xFFFFFFFF, QStringLiteral("last"), QStringLiteral("letzte")),
    };
    // A note of several lines, with an empty line and leading spaces on the last.
    entries[1].Note = QStringLiteral("Term: Tabelle (Glossar) \u00e9\n\n  second line").toUtf8();
    // Ignored is a bit mask with one bit per TCheck, at the position of the enumerator's value.
    entries[1].Ignored = 1u << unsigned(TCheck::Numbers) | 1u << unsigned(TCheck::Spelling);
    entries[2].Note = "A note on an untranslated message";
    return entries;
}

// What Write writes, in memory.
QByteArray Written(const std::function<void(QIODevice &)> &write)
{
    // The open is not checked; the buffer writes into its own byte array.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    write(buffer);
    return buffer.data();
}

// The entries as export writes them into a file named Name.
QByteArray Exported(const char *name, const TTranslationEntries &entries)
{
    // The format is chosen from the extension of Name, the way an export picks it from the file
    // name.
    const TExchangeFormat format = ExchangeFormatOf(QString::fromLatin1(name)).value();
    return Written([&](QIODevice &device) {
        // The file name and revision date are fixed, so the same entries give the same bytes on
        // every run.
        format.Write(device, entries, {QStringLiteral("seed.msg"), QStringLiteral("2026-01-01 00:00+0000")});
    });
}

// Pairs as the memory writes them: several translations of one original,
// an original in another language, control characters, a carriage return,
// an empty text, letters beyond ASCII and beyond the BMP.
QByteArray WrittenTmx()
{
    const QString en = QStringLiteral("en");
    const QString fr = QStringLiteral("fr");
    // Six pairs, which is the count the written.tmx seed expects.
    const TTmxPairs pairs{
        {en, fr, QStringLiteral("Table %s not found"), QStringLiteral("Table %s introuvable"), 0},
        {en, QStringLiteral("de"), QStringLiteral("Table %s not found"), QStringLiteral("Tabelle %s fehlt"), 0},
        {en, fr, QStringLiteral("Tab\there, bell\a, CR\r, nul") + QChar(0), QStringLiteral("\u00E9t\u00E9 \u20AC"), 0},
        {en, QStringLiteral("fr-FR"), QString(), QStringLiteral("<b>&amp;</b>"), 0},
        {QStringLiteral("de"), en, QStringLiteral("Zeile\r\n"), QString::fromUcs4(U"\U0001F600"), 0},
        {en, fr, QString(QChar(0xFEFF)) + QStringLiteral("last"), QStringLiteral("dernier"), 0},
    };
    TTmxHeader header;
    header.SourceLanguage = en;
    return Written([&](QIODevice &device) { WriteTmx(device, pairs, header); });
}

// Builds every seed in order; main checks and writes them in this order and stops at the first
// that fails.
std::vector<Seed> Seeds()
{
    std::vector<Seed> seeds;
    const TTranslationEntries entries = Entries();
    // An exported file must read back as all six entries.
    seeds.push_back({"corpus-po", "exported.po", Exported("exported.po", entries), entries.size()});
    // Mixes a header, a fuzzy entry with a previous context and msgid, a continued msgid, hex and
    // octal escapes, CRLF line ends, a code given only by reference, and an obsolete entry. The
    // reader must give three entries.
    seeds.push_back({"corpus-po", "tool-style.po",
                     "# Translator's comment\n"
                     "msgid \"\"\n"
                     "msgstr \"\"\n"
                     "\"Content-Type: text/plain; charset=utf-8\\n\"\n"
                     "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n"
                     "\n"
                     "#. extracted\n"
                     "#: interbase.msg:1\n"
                     "#, fuzzy, c-format\n"
                     "#| msgctxt \"00000001\"\n"
                     "#| msgid \"Old \"\n"
                     "#| \"%d\"\n"
                     "msgctxt \"1\"\n"
                     "msgid \"\"\n"
                     "\"New %d\\n\"\n"
                     "\"second\"\n"
                     "msgstr \"Neu %d\\n\\x41\\101\"\n"
                     "msgctxt \"00000002\"\r\n"
                     "msgid \"next\"\r\n"
                     "msgstr \"\"\r\n"
                     "\n"
                     "#: 00000004\n"
                     "msgid \"by reference, as xliff2po writes it\"\n"
                     "msgstr \"per Verweis\"\n"
                     "\n"
                     "#~ msgctxt \"00000003\"\n"
                     "#~ msgid \"gone\"\n"
                     "#~ msgstr \"weg\"\n",
                     3});
    // An exported file must read back as all six entries.
    seeds.push_back({"corpus-xliff", "exported.xlf", Exported("exported.xlf", entries), entries.size()});
    // As the Translate Toolkit's po2xliff writes one: its header as a unit,
    // its own numbering in the ids, the codes in location references.
    seeds.push_back({"corpus-xliff", "tool-style.xlf",
                     "<?xml version='1.0'?>\n"
                     "<xliff version='1.1'>"
                     "<file original='x' source-language='en' target-language='de' datatype='plaintext'><body>"
                     "<trans-unit id='1' restype='x-gettext-domain-header'><source>Project-Id-Version: x\n</source>"
                     "<target>Project-Id-Version: x\n</target></trans-unit><group id='g'>"
                     "<trans-unit id='2' approved='yes'><source>Say <g id='1'>hi</g>&amp;bye&#13;</source>"
                     "<target state='final'>Sag <mrk mtype='term'>hallo</mrk><x id='2' ctype='x-char-01'/></target>"
                     "<note>a note</note><context-group name='po-reference' purpose='location'>"
                     "<context context-type='sourcefile'>0000000A</context></context-group></trans-unit></group>"
                     "<trans-unit id='3' resname='0000000B'><source><![CDATA[<raw>]]></source>"
                     "<target state='new'>neu</target></trans-unit>"
                     "<trans-unit id='0000000C'><source/></trans-unit></body></file></xliff>\n",
                     3});
    // A finding: a source that begins with U+FEFF, once dropped by the writer
    // as if it were a byte order mark.
    seeds.push_back({"corpus-xliff", "bom-in-source.xlf",
                     "<?xml version='1.0'?>\n<xliff version='1.2'>"
                     "<file original='x' source-language='en' target-language='de' datatype='plaintext'><body>"
                     "<group id='g'><trans-unit id='0000000A' approved='yes'>"
                     "<source>\xEF\xBB\xBF <g Cd='1'>/hi</g>"
                     "&amp;bye&#13;</source><target state='fina  l'>"
                     "S\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\ttf-8x-char-01'/>"
                     "</target><note>a note</note></trans-unit></group>"
                     "<trans-unit id='0000000B'><source><![CDATA[<raw>]]></source><target state='new'>neu</target>"
                     "</trans-unit><trans-unit id='0000000C'><source/></trans-unit>"
                     "</body></file></xliff>\n",
                     3});
    // An exported file must read back as all six entries.
    seeds.push_back({"corpus-csv", "exported.csv", Exported("exported.csv", entries), entries.size()});
    // A header with the columns in another order, a quoted field spanning two lines, a blank line
    // and doubled quotes. It must read as three entries.
    seeds.push_back({"corpus-csv", "tool-style.csv",
                     "Translation,Code\n"
                     "\"Zeile 1\nZeile 2\",0000000A\n"
                     "\n"
                     ",b\n"
                     "\"\"\"quoted\"\"\",C\n",
                     3});

    // The hostile shapes come from HostileFiles; each must be refused with an
    // ETranslationFileError, not read.
    seeds.push_back({"corpus-csv", "quoted-fields.csv", CsvRowOfQuotedFields(100), Refused});
    // A code that appears twice still reads, as two entries.
    seeds.push_back({"corpus-csv", "code-twice.csv", CsvCodeTwice(0x14000004), 2});
    // One past MaxXmlAttributes and one past MaxXmlDepth, so these seeds sit just beyond the
    // limits.
    seeds.push_back({"corpus-xliff", "many-attributes.xlf", XliffManyAttributes(MaxXmlAttributes + 1), Refused});
    seeds.push_back({"corpus-xliff", "nested.xlf", XliffNested(MaxXmlDepth + 1), Refused});
    seeds.push_back({"corpus-xliff", "undeclared-entity.xlf", XliffUndeclaredEntity(0x14000004), Refused});
    seeds.push_back({"corpus-xliff", "attribute-list.xlf", XliffAttributeListDeclarations(3), Refused});
    seeds.push_back({"corpus-xliff", "entity-references.xlf", XliffEntityReferences(0x14000004, 3), Refused});

    // Must read back as the six pairs WrittenTmx wrote.
    seeds.push_back({"corpus-tmx", "written.tmx", WrittenTmx(), 6});
    // As the Translate Toolkit's po2tmx writes one.
    seeds.push_back({"corpus-tmx", "po2tmx-style.tmx",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
                     "<tmx version=\"1.4\">\n"
                     "  <header creationtool=\"Translate Toolkit\" creationtoolversion=\"3.8.4\" segtype=\"sentence\" "
                     "o-tmf=\"UTF-8\" adminlang=\"en\" srclang=\"en\" datatype=\"PlainText\"/>\n"
                     "  <body>\n"
                     "    <tu>\n"
                     "      <tuv xml:lang=\"en\">\n"
                     "        <seg>Table %s not found</seg>\n"
                     "      </tuv>\n"
                     "      <tuv xml:lang=\"fr\">\n"
                     "        <seg>Table %s introuvable</seg>\n"
                     "      </tuv>\n"
                     "    </tu>\n"
                     "    <tu>\n"
                     "      <tuv xml:lang=\"en\">\n"
                     "        <seg>Line one\nline two, \"quoted\" &amp; &lt;b&gt;</seg>\n"
                     "      </tuv>\n"
                     "      <tuv xml:lang=\"fr\">\n"
                     "        <seg>Ligne un\nligne deux, \"cit\xC3\xA9\" &amp; &lt;b&gt;</seg>\n"
                     "      </tuv>\n"
                     "    </tu>\n"
                     "  </body>\n"
                     "</tmx>\n",
                     2});
    // Inline markup, a unit's own source language, several translations,
    // any source language, the lang of older TMX.
    seeds.push_back({"corpus-tmx", "other-tools.tmx",
                     "<?xml version='1.0'?>\n<tmx version='1.4'><header creationtool='x' creationtoolversion='1' "
                     "datatype='plaintext' segtype='sentence' adminlang='en' srclang='EN-US' o-tmf='x'/><body>\n"
                     "<tu tuid='1'><note>n</note><tuv xml:lang='de'><seg>Tabelle</seg></tuv><tuv xml:lang='en-us'>"
                     "<seg>Say <bpt i='1'>&lt;b&gt;</bpt>bold<ept i='1'>&lt;/b&gt;</ept> <ph>%s</ph>"
                     "<hi type='x'><it pos='begin'>{<sub>alt</sub>}</it></hi><ut>u</ut></seg></tuv>"
                     "<tuv xml:lang='fr-FR'><prop type='x'>p</prop><seg><![CDATA[<raw>]]><ph type='x-char-1B'/>"
                     "&#13;</seg></tuv></tu>\n"
                     "<tu srclang='*all*'><tuv lang='it'><seg>uno</seg></tuv><tuv lang='en'><seg>one</seg></tuv></tu>\n"
                     "<tu srclang='de'><tuv xml:lang='DE'><seg>zwei</seg></tuv><tuv xml:lang='en'><seg/></tuv></tu>\n"
                     "</body></tmx>\n",
                     4});
    // The same hostile shapes as for XLIFF, in TMX, each to be refused.
    seeds.push_back({"corpus-tmx", "many-attributes.tmx", TmxManyAttributes(MaxXmlAttributes + 1), Refused});
    seeds.push_back({"corpus-tmx", "nested.tmx", TmxNested(MaxXmlDepth + 1), Refused});
    seeds.push_back({"corpus-tmx", "undeclared-entity.tmx", TmxUndeclaredEntity(), Refused});
    seeds.push_back({"corpus-tmx", "attribute-list.tmx", TmxAttributeListDeclarations(3), Refused});
    seeds.push_back({"corpus-tmx", "entity-references.tmx", TmxEntityReferences(3), Refused});

    // Three marks: code 1 with a previous original, one with tab, backslash, newline, control
    // bytes and bytes above 0x7F, and the highest code with an empty one.
    TMessageNotes marks;
    marks.Mark(1, "Old text of @1");
    marks.Mark(0x14000004, QByteArray("Tab\tback\\slash\nbytes \x01\x7F\x80\xFF", 24));
    marks.Mark(0xFFFFFFFF, QByteArray());
    // Writes the notes into memory; the lambda captures Notes by reference only for the write.
    const auto notesFile = [](const TMessageNotes &notes) {
        return Written([&notes](QIODevice &device) { WriteMessageNotes(device, notes); });
    };
    // Starts from the three marks and adds two codes: 2, kept as is, and 0x14000005. That gives
    // the five codes every-kind.notes expects.
    TMessageNotes notes = marks;
    notes.SetKeptAsIs(2);
    notes.SetIgnored(0x14000004, TCheck::EndPunctuation, true);
    notes.SetIgnored(0x14000004, TCheck::Spelling, true);
    // A note holding only text, with non-ASCII letters, a character beyond the BMP, a newline, a
    // tab, a backslash and a control character.
    notes.Set(0x14000005, {std::nullopt, false, 0, QStringLiteral("Ask \u00e9\u20ac\U0001F600\n\t\\ \x01")});
    seeds.push_back({"corpus-notes", "marks.notes", notesFile(marks), 3});
    seeds.push_back({"corpus-notes", "every-kind.notes", notesFile(notes), 5});
    // An empty set of notes still gives a file, and it reads as zero codes.
    seeds.push_back({"corpus-notes", "none.notes", notesFile({}), 0});
    // A file written by hand in the older review form, with an escape in its text; it must read as
    // one mark.
    seeds.push_back({"corpus-notes", "old.review", QByteArray("# Lexivane review marks\n00000001 Old \\x41\n"), 1});
    // An original one byte longer than MsgMaxTextLength must be refused.
    seeds.push_back({"corpus-notes", "long-original.review", ReviewLongOriginal(1, MsgMaxTextLength + 1), Refused});

    // A fixed identity; the seeds only need it to survive encoding and reading.
    const TJournalIdentity identity{QStringLiteral("/home/translator/fr/interbase.msg"), 245760, 1765600000000,
                                    QByteArray(20, '\x5A')};
    TJournalMove entry;
    entry.Step.Changes.push_back({4, 0x272A, {"Table @1", false, TMessageNote{QByteArray("Old @1"), false, 0, {}}},
                                  {"Tabelle @1", true, {std::nullopt, true, 1u << 2, QStringLiteral("Notiz \u00fc")}}});
    // Two changes: one whose new text holds a NUL and a 0xFF byte, given with its length 3 so the
    // NUL is kept, and one at the highest code.
    TJournalMove import;
    import.Step.Kind = TStepKind::Import;
    import.Step.Subject = QStringLiteral("fr.po");
    import.Step.Changes.push_back({0, 1, {"", false, {}}, {QByteArray("\x00\xFF\n", 3), false, TMessageNote{QByteArray(), false, 0, {}}}});
    import.Step.Changes.push_back({9, 0xFFFFFFFF, {"a", true, {}}, {"b", false, {}}});
    // The undo repeats the import's step, and only the move's kind differs.
    TJournalMove undo = import;
    undo.Kind = TJournalMove::TKind::Undo;
    const QByteArray journal = EncodeJournalStart(identity) + EncodeJournalMove(entry) + EncodeJournalMove(import)
        + EncodeJournalMove(undo);
    seeds.push_back({"corpus-journal", "three.journal", journal, 3});
    // Drops the last seven bytes, which falls inside the undo move. The reader keeps the two whole
    // moves before it, so two are expected.
    seeds.push_back({"corpus-journal", "cut-short.journal", journal.chopped(7), 2});
    // The start record alone reads as zero moves.
    seeds.push_back({"corpus-journal", "empty.journal", EncodeJournalStart(identity), 0});
    // The literal is split after "\xC3\xA9" because a hex escape would otherwise swallow the
    // following "c". Four words: the padded word is trimmed and the blank line gives none.
    seeds.push_back({"corpus-words", "fr.txt", QByteArray("Firebird\nd\xC3\xA9" "clencheur\n  espac\xC3\xA9  \n\nRDB$\n"), 4});
    // CRLF, bytes that are not UTF-8 and a tab; the reader must still give two words.
    seeds.push_back({"corpus-words", "not-utf8.txt", QByteArray("caf\xE9\r\n\xFF\xFE\t\n"), 2});
    return seeds;
}

// Picks the reader by folder, or for the exchange formats by the seed's file extension. It passes
// when the count equals Entries, or when an ETranslationFileError is raised and the seed is marked
// Refused. Any other exception or count prints the seed and fails.
bool CheckSeed(const Seed &seed)
{
    const QString folder = QString::fromLatin1(seed.Folder);
    try {
        size_t read = 0;
        // Notes are counted by the codes they hold.
        if (folder == QLatin1String("corpus-notes"))
            read = size_t(ParseMessageNotes(seed.Bytes).Codes().size());
        else if (folder == QLatin1String("corpus-journal"))
            read = ParseJournal(seed.Bytes).Moves.size();
        else if (folder == QLatin1String("corpus-words"))
            read = size_t(ParseOwnWords(seed.Bytes).size());
        else if (folder == QLatin1String("corpus-tmx"))
            read = ReadTmx(seed.Bytes).size();
        else
            read = ExchangeFormatOf(QString::fromLatin1(seed.Name)).value().Read(seed.Bytes).size();
        if (read == seed.Entries)
            return true;
        std::fprintf(stderr, "%s/%s: %zu entries, not %zu\n", seed.Folder, seed.Name, read, seed.Entries);
    } catch (const ETranslationFileError &error) {
        if (seed.Entries == Refused)
            return true;
        std::fprintf(stderr, "%s/%s: %s\n", seed.Folder, seed.Name, error.what());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s/%s: %s\n", seed.Folder, seed.Name, error.what());
    }
    return false;
}

} // namespace

// Checks each seed, then writes it to FOLDER/its subfolder/its name; exits 1 at the first failure,
// leaving any files already written in place.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        // 64 is the usage-error status of sysexits.
        return 64;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const Seed &seed : Seeds()) {
        if (!CheckSeed(seed))
            return 1;
        const QString subfolder = QString::fromLatin1(seed.Folder);
        QFile file(folder.filePath(subfolder + QLatin1Char('/') + QString::fromLatin1(seed.Name)));
        // mkpath also succeeds when the subfolder already exists; Truncate replaces an earlier
        // file, and a short write counts as failure.
        if (!folder.mkpath(subfolder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(seed.Bytes) != seed.Bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
