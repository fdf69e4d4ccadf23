#pragma once
// Files written together as one unit: a message file with its initial backup
// and its review file, an exported translation, the files of an update.
// Whatever stops the writing (an error, a full disk, a kill, a power cut),
// the files hold afterwards either everything they held before or
// everything written, never a mix, and nothing is left that the next run
// does not recognise:
//
// 1. the plan, a small file beside the unit's main file (its name with
//    ".saving" appended), is created and locked; before each step it names
//    the temporary file that will become a file, or the file to remove, and
//    that line is synced before the step is taken;
// 2. each new file is written under a temporary name beside its target
//    (prefix SaveTempPrefix) and synced; a failure here, or a unit dropped
//    before Commit, deletes them all and the plan: the old files stand;
// 3. Commit adds the line "commit" to the plan and syncs it: from here on
//    the new files win;
// 4. the temporary files are renamed over their targets (a file placed with
//    KeepLastBackup keeps its previous contents as its last backup), files
//    to remove are removed, the folders synced, the plan removed.
//
// A plan left behind is finished by RecoverFileUnit, which the programs
// call before they read or write the unit: without "commit" it deletes the
// temporary files the plan names (the old unit stands); with it, it takes
// step 4 again (the new unit stands). The plan's lock keeps one program
// from recovering a unit that another is still writing.

#include "base/Exception.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <vector>

// A unit that another program is writing, or a plan that cannot be read.
LEXIVANE_DECLARE_EXCEPTION(EFileUnitError);

class TFileUnit
{
public:
    // How a new file takes its target's name.
    enum class TPlace : char {
        Replace = 'R',        // replaces what is there
        KeepLastBackup = 'B', // the same, the previous file kept as its last backup (BackupFileName)
        CreateNew = 'N',      // the target must not exist (EEXIST when it does)
    };
    using TWriter = std::function<void(QIODevice &)>;

    // Begins the unit of MainFile: finishes a plan an earlier run left,
    // then creates and locks the unit's own. Raises EOSError, or EFileUnit
    // when another program is writing the unit.
    explicit TFileUnit(const QString &mainFile);
    // A unit that was not committed is undone: the old files stand.
    ~TFileUnit();
    TFileUnit(const TFileUnit &) = delete;
    TFileUnit &operator=(const TFileUnit &) = delete;

    // Writes what Writer puts into the device as the new contents of
    // FileName (a link is followed: the file it leads to is replaced). The
    // new file keeps the permissions of the file it replaces. Raises what
    // Writer raises, or EOSError with the system's reason for a failed
    // write.
    void Write(const QString &fileName, const TWriter &writer, TPlace place = TPlace::Replace);
    // The same with a copy of Source (its contents, permissions and
    // modification time) as the new contents.
    void Copy(const QString &fileName, const QString &source, TPlace place = TPlace::Replace);
    // FileName (itself, not what a link leads to) is removed when the unit
    // is committed; nothing happens when there is no such file.
    void Remove(const QString &fileName);
    // Puts every new file in place. A failure after the commit line leaves
    // the plan for RecoverFileUnit, which finishes the unit.
    void Commit();

private:
    struct TEntry
    {
        char Action; // 'P' put a temporary file in place, 'D' delete the target
        TPlace Place;
        QString Temp;
        QString Target;
    };
    // Names the next file in the plan, then creates its temporary file;
    // returns the temporary file's descriptor.
    int BeginFile(const QString &fileName, TPlace place, int mode);
    void AddPlanLine(const QByteArray &line);
    void Undo() noexcept;
    // Step 4, also for a plan found by RecoverFileUnit.
    static void Apply(const std::vector<TEntry> &entries);
    static std::vector<TEntry> ReadPlan(int plan, const QString &planName, bool &committed);

    QString m_planName;
    int m_plan = -1; // the plan's descriptor, locked
    std::vector<TEntry> m_entries;
    bool m_committed = false;

    friend void RecoverFileUnit(const QString &mainFile);
};

// The plan of MainFile's unit: its name (links followed) with ".saving".
[[nodiscard]] QString FileUnitPlanName(const QString &mainFile);

// Finishes or undoes a unit of MainFile that an earlier run left unfinished
// (see above); nothing when there is no plan. Raises EOSError, or EFileUnit
// when another program is writing the unit or the plan cannot be read.
void RecoverFileUnit(const QString &mainFile);
