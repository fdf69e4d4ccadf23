#pragma once
// lexivane-msg's translation memory commands:
//
//   fill FILE OUT [--min SCORE]        FILE's untranslated messages filled from
//                                      the memory (MemoryFill.h), saved as
//                                      OUT; last line "exact: E, to review:
//                                      R, left: L"
//   memory import FILE...              pairs taken in: TMX files, PO, XLIFF
//                                      and CSV translation files, translated
//                                      message files (with their initial
//                                      backup), other memories (a .sqlite
//                                      file, a postgresql:// location); a
//                                      line per file, the totals last
//   memory export OUT.tmx              every pair, as TMX
//   memory stats                       the pairs, by language, and the size
//   memory remove ID... | --language CODE | --origin FILE
//                                      pairs taken out
//   memory suggest TEXT                the suggestions for TEXT, best first
//
// With any of them, --memory M names the memory (a location as OpenMemory
// reads it: an SQLite file, or postgresql://user@host:port/database), else
// the user's own (DefaultMemoryFile). The language is --language CODE, else the
// one chosen in the editor for the file (fill, and import of translation
// and message files), else the last one chosen.

#include <QStringList>
#include <QTextStream>

namespace MsgTool {

// Arguments follow the command's name; both give the exit status.
int FillCommand(QStringList arguments, QTextStream &out, QTextStream &err);
int MemoryCommand(QStringList arguments, QTextStream &out, QTextStream &err);

// The language of the translation in FileName: --language's, else the one
// chosen in the editor for the file, else the last one chosen; empty for
// none.
QString TranslationLanguageOf(const QString &fileName);

} // namespace MsgTool
