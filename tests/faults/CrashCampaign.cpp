// Crash campaigns over every file Keyholm writes: a child process writes new
// versions of a file in a loop through the program's own write path and is
// killed with SIGKILL at a random moment, again and again. After each kill
// the file must be the version before or a newer one, whole, with no plain
// tree and no partial scratch file beside it. Each path is also tried once
// on a full disk (RLIMIT_FSIZE) and once in a folder its writer may not
// write to (the child drops root for "nobody": a read-only folder stops
// nobody running as root): the old file stays whole and the write says it
// failed.
//
// One figure a line ("crash.<path>.<what> <n>"); the exit status is not 0
// when a file was torn, a leftover found or a failure passed for a success.
//
//     crash_campaign [--kills N] [--seed N] [path...]   (save backup preferences export tracelog)

#include "components/CipherEngine.h"
#include "components/DelimitedText.h"
#include "components/EntryRecord.h"
#include "components/ExchangeTable.h"
#include "components/FieldCoding.h"
#include "components/FileTools.h"
#include "components/ListTools.h"
#include "components/NodeImages.h"
#include "components/OptionStore.h"
#include "components/PasswordTree.h"
#include "components/TextEncoding.h"
#include "components/TreeStore.h"
#include "services/BackupCopies.h"
#include "services/DatabaseContent.h"
#include "services/FileCoding.h"
#include "services/Preferences.h"
#include "services/TraceLog.h"
#include "support/FullDisk.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace keyholm;

namespace {

constexpr int Entries = 1000;
// Versions a child may write before it is killed; every kill lands long before.
constexpr int VersionsPerChild = 100000;
constexpr uid_t Nobody = 65534;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a file holds after a kill: whole and of which version (-1: none).
struct Version {
    bool whole = false;
    int number = -1;
};

// One write path: the file it writes, what a version of it is, how to tell.
class WritePath {
public:
    virtual ~WritePath() = default;
    virtual const char* Name() const = 0;
    // The folder the campaign works in; writes version 0.
    virtual void Prepare(const QString& folder) = 0;
    // One write of version `v` through the program's path; true when it said so.
    virtual bool Write(int v) = 0;
    // The version the target holds now; `whole` false for a torn file. `last`
    // is the version before the child, `first` the child's first one.
    virtual Version Inspect(int last, int first) const = 0;
    // Whether version `now` is the one before the child's writes.
    virtual bool Old(int now, int last) const { return now == last; }
    // Whether version `now` is the old one or one the child wrote.
    virtual bool Known(int now, int last, int first) const
    {
        return Old(now, last) || (now >= first && now < first + VersionsPerChild);
    }
    // Called in the parent before each child starts.
    virtual void BeforeKill() { }
    // The names the folder may hold (others are leftovers of a write).
    virtual QSet<QString> Expected() const = 0;
    // Whether a leftover holds the plain tree (a clear export is plain by design).
    virtual bool Plain(const QByteArray&) const { return false; }
    // For the full-disk try: a size limit that a new version cannot fit in.
    virtual qint64 FullDiskLimit() const = 0;
    // The bytes that must stay as they are when a write fails.
    virtual QByteArray Snapshot() const = 0;
    // Whether the old content is still whole somewhere after a failed write.
    virtual bool OldKept(const QByteArray& snapshot) const { return Snapshot() == snapshot; }

    QString folder;
    QString base; // the campaign's folder, above `folder` or the same
};

// ---- The database ---------------------------------------------------------

const QString TitleMark = QStringLiteral("crash-entry-");

bool HoldsPlainTree(const QByteArray& bytes)
{
    const QString mark = TitleMark + QStringLiteral("0001");
    return bytes.contains(mark.toUtf8())
        || bytes.contains(QByteArray(reinterpret_cast<const char*>(mark.utf16()), qsizetype(mark.size() * 2)));
}

// A database of 1,000 entries in ten categories; the version is the text of a
// category of its own.
struct Database {
    PasswordTree tree;
    TreeNode* versionNode = nullptr;
    std::optional<FileKey> key;

    void Build()
    {
        if (!BuildDefaultTree(tree))
            std::abort();
        TreeStore& store = TreeStore::Instance();
        const QString root = tree.Root()->Key();
        versionNode = tree.FindKey(store.AddNode(tree, root, QStringLiteral("v0"), NodeImage::DirNot, QString(), true));
        std::vector<TreeNode*> categories;
        for (int c = 0; c < 10; ++c)
            categories.push_back(tree.FindKey(
                store.AddNode(tree, root, QStringLiteral("Catégorie %1").arg(c), NodeImage::DirNot, QString(), true)));
        for (int e = 0; e < Entries; ++e) {
            EntryRecord entry;
            entry.title = TitleMark + QStringLiteral("%1").arg(e + 1, 4, 10, QLatin1Char('0'));
            entry.login = QStringLiteral("login%1@example.org").arg(e);
            entry.password = QStringLiteral("Pw-%1-§ü-%2").arg(e).arg(e * 7919);
            entry.web = QStringLiteral("https://site%1.example.org/login").arg(e);
            entry.note = QStringLiteral("Note de l'entrée %1, sur une ligne assez longue pour un vrai carnet.").arg(e);
            if (!entry.Write(tree, categories[std::size_t(e % 10)]))
                std::abort();
        }
        key = MakeFileKey(FixedKeyText, QStringLiteral("maître-crash"), FileKey::Params { 1, 8192 });
        if (!key)
            std::abort();
    }
    // Version `v` of the whole database, as the window's save writes it.
    bool Save(const QString& path, int v)
    {
        versionNode->SetText(QStringLiteral("v%1").arg(v));
        SaveStamp stamp(tree);
        if (WriteDatabase(tree, path, &*key) == DatabaseWrite::Written)
            return true;
        stamp.Undo();
        return false;
    }
    // The version of a database file; not whole when it does not decode and
    // load with every entry.
    Version VersionOf(const QByteArray& bytes) const
    {
        CipherEngine::DecodedFile decoded = CipherEngine::Instance().DecodeFile(bytes, *key);
        if (decoded.status != CipherEngine::FileStatus::Ok)
            return {};
        PasswordTree loaded;
        const bool read = TreeStore::Instance().LoadTree(loaded, decoded.plain);
        CipherEngine::Wipe(decoded.plain);
        if (!read || loaded.Count() != tree.Count())
            return {};
        for (const TreeNode* node : loaded.Root()->Children()) {
            const QString text = node->Text();
            bool number = false;
            const int v = text.mid(1).toInt(&number);
            if (text.startsWith(u'v') && number)
                return { true, v };
        }
        return {};
    }
};

Database& SharedDatabase()
{
    static Database database;
    if (!database.key)
        database.Build();
    return database;
}

class SavePath : public WritePath {
public:
    const char* Name() const override { return "save"; }
    void Prepare(const QString& f) override
    {
        folder = f;
        path_ = folder + QStringLiteral("/Coffre.khm");
        if (!Write(0))
            std::abort();
    }
    bool Write(int v) override { return SharedDatabase().Save(path_, v); }
    Version Inspect(int, int) const override { return SharedDatabase().VersionOf(ReadAll(path_)); }
    QSet<QString> Expected() const override { return { QStringLiteral("Coffre.khm") }; }
    bool Plain(const QByteArray& bytes) const override { return HoldsPlainTree(bytes); }
    qint64 FullDiskLimit() const override { return QFileInfo(path_).size() / 2; }
    QByteArray Snapshot() const override { return ReadAll(path_); }

private:
    QString path_;
};

// ---- The backup copies ----------------------------------------------------

class BackupPath : public WritePath {
public:
    const char* Name() const override { return "backup"; }
    void Prepare(const QString& f) override
    {
        folder = f + QStringLiteral("/Backup");
        database_ = f + QStringLiteral("/Coffre.khm");
        // Containers of a few versions, coded once: the copies take turns.
        const QString scratch = f + QStringLiteral("/version.khm");
        for (int v = 0; v < 4; ++v) {
            if (!SharedDatabase().Save(scratch, v))
                std::abort();
            versions_.push_back(ReadAll(scratch));
        }
        QFile::remove(scratch);
        if (!Write(0))
            std::abort();
    }
    bool Write(int v) override { return BackupDatabase(database_, versions_[std::size_t(v % 4)], folder, Count); }
    // The newest copy holds a version, and every copy is whole.
    Version Inspect(int, int) const override
    {
        Version newest;
        for (int n = Count; n >= 1; --n) {
            const QString copy = folder + QLatin1Char('/') + DatabaseCopyName(database_, n);
            if (!QFileInfo::exists(copy))
                continue;
            const QByteArray bytes = ReadAll(copy);
            const auto found = std::find(versions_.begin(), versions_.end(), bytes);
            if (found == versions_.end())
                return {};
            newest = { true, int(found - versions_.begin()) };
        }
        return newest;
    }
    QSet<QString> Expected() const override
    {
        QSet<QString> names { DatabaseMonthlyCopyName(database_) };
        for (int n = 1; n <= Count; ++n)
            names << DatabaseCopyName(database_, n);
        return names;
    }
    bool Plain(const QByteArray& bytes) const override { return HoldsPlainTree(bytes); }
    qint64 FullDiskLimit() const override { return versions_.front().size() / 2; }
    // Every copy, in order.
    QByteArray Snapshot() const override
    {
        QByteArray all;
        for (int n = 1; n <= Count; ++n)
            all += ReadAll(folder + QLatin1Char('/') + DatabaseCopyName(database_, n)) + "\n--\n";
        return all;
    }
    // Versions are told apart by their container alone: only four of them.
    bool Old(int now, int last) const override { return now == last % 4; }
    bool Known(int now, int, int) const override { return now >= 0; }

private:
    static constexpr int Count = 3;
    QString database_;
    std::vector<QByteArray> versions_;
};

// ---- The preferences ------------------------------------------------------

class PreferenceWrites : public WritePath {
public:
    const char* Name() const override { return "preferences"; }
    void Prepare(const QString& f) override
    {
        folder = f;
        // A file of a real size: every window keeps its places and choices.
        if (!OpenPreferences(folder + QLatin1Char('/'), QStringLiteral("crash"), false))
            std::abort();
        for (int s = 0; s < 20; ++s)
            for (int k = 0; k < 15; ++k)
                if (!SetValueOption(QStringLiteral("Fenêtre %1").arg(s), QStringLiteral("Place%1").arg(k), s * 100 + k))
                    std::abort();
        if (!Write(0))
            std::abort();
    }
    bool Write(int v) override { return SetValueOption(QStringLiteral("Campagne"), QStringLiteral("Version"), v); }
    Version Inspect(int, int) const override
    {
        const auto sections = OptionStore::Parse(ReadAll(Path()));
        if (!sections || sections->size() != 21)
            return {};
        int v = -1;
        std::size_t entries = 0;
        for (const OptionStore::Section& section : *sections) {
            entries += section.entries.size();
            if (section.name == QLatin1String("Campagne") && section.entries.size() == 1)
                v = section.entries.front().value.toInt();
        }
        return { entries == 20 * 15 + 1 && v >= 0, v };
    }
    QSet<QString> Expected() const override { return { QStringLiteral("Preference.opt") }; }
    qint64 FullDiskLimit() const override { return QFileInfo(Path()).size() / 2; }
    QByteArray Snapshot() const override { return ReadAll(Path()); }

private:
    QString Path() const { return folder + QStringLiteral("/Preference.opt"); }
};

// ---- The list export ------------------------------------------------------

class ExportPath : public WritePath {
public:
    const char* Name() const override { return "export"; }
    void Prepare(const QString& f) override
    {
        folder = f;
        Database& database = SharedDatabase();
        ExportImportTableCreation(table_);
        if (!AddPasswordCategoryToList(table_, database.tree, database.tree.Root()))
            std::abort();
        if (!Write(0))
            std::abort();
    }
    bool Write(int v) override
    {
        table_.rows.front().cells[ExchangeColumn::Note] = QStringLiteral("v%1").arg(v);
        const QString header = DelimitedListWriter::CsvHeaderLine(table_);
        return WriteListFile(
            Path(), [&](QIODevice& device) { return DelimitedListWriter::Csv(header).Write(table_, device); });
    }
    // Whole: every row of ten cells, and byte for byte the export of its version.
    Version Inspect(int, int) const override
    {
        const QByteArray bytes = ReadAll(Path());
        const DelimitedText text = ParseDelimited(DecodeTextBytes(bytes), u';');
        if (text.rows.size() != table_.rows.size() + 1 || text.rows[1].size() != ExchangeColumn::Count)
            return {};
        const QString mark = text.rows[1][ExchangeColumn::Note];
        bool number = false;
        const int v = mark.mid(1).toInt(&number);
        if (!number)
            return {};
        ListTable expected = table_;
        expected.rows.front().cells[ExchangeColumn::Note] = mark;
        QByteArray again;
        QBuffer buffer(&again);
        buffer.open(QIODevice::WriteOnly);
        if (!DelimitedListWriter::Csv(DelimitedListWriter::CsvHeaderLine(expected)).Write(expected, buffer))
            return {};
        return { again == bytes, v };
    }
    QSet<QString> Expected() const override { return { QStringLiteral("Export.csv") }; }
    qint64 FullDiskLimit() const override { return QFileInfo(Path()).size() / 2; }
    QByteArray Snapshot() const override { return ReadAll(Path()); }

private:
    QString Path() const { return folder + QStringLiteral("/Export.csv"); }
    ListTable table_;
};

// ---- The trace log's rotation ---------------------------------------------

class LogRotation : public WritePath {
public:
    const char* Name() const override { return "tracelog"; }
    void Prepare(const QString& f) override
    {
        folder = f + QStringLiteral("/Log");
        base_ = f;
        if (!Write(0) || !Write(0))
            std::abort();
    }
    // A run of the program: the start moves the last log to ".old", the lines
    // of version v follow, and the stop closes the log.
    bool Write(int v) override
    {
        if (!StartTraceLog(true, base_, QString(), QStringLiteral("crash v%1").arg(v), true))
            return false;
        for (int line = 0; line < Lines; ++line)
            TraceLog(QStringLiteral("Ligne %1").arg(line), QStringLiteral("v%1").arg(v));
        StopTraceLog();
        return true;
    }
    void BeforeKill() override
    {
        oldBefore_ = ReadAll(OldPath());
        logBefore_ = ReadAll(LogPath());
    }
    // The target of the rotation is ".old": the log as it was before (cut
    // if a kill came while it was written), or a whole log of the child's.
    // The log itself, being written when the kill came, may end on a cut line.
    Version Inspect(int last, int first) const override
    {
        if (QFileInfo::exists(LogPath()) && !LogVersion(LogPath(), false).whole)
            return {};
        const QByteArray old = ReadAll(OldPath());
        if (old == oldBefore_)
            return { true, last };
        if (old == logBefore_)
            return { true, first };
        return LogVersion(OldPath(), true);
    }
    QSet<QString> Expected() const override { return { LogName(), OldName() }; }
    // Not even the new log's first lines fit.
    qint64 FullDiskLimit() const override { return 64; }
    // The last run's log, wherever the rotation left it.
    QByteArray Snapshot() const override { return ReadAll(LogPath()); }
    bool OldKept(const QByteArray& snapshot) const override
    {
        return ReadAll(OldPath()) == snapshot || ReadAll(LogPath()) == snapshot;
    }

private:
    static constexpr int Lines = 300;
    static QString LogName() { return QCoreApplication::applicationName() + QStringLiteral(".log"); }
    static QString OldName() { return QCoreApplication::applicationName() + QStringLiteral(".old"); }
    QString LogPath() const { return folder + QLatin1Char('/') + LogName(); }
    QString OldPath() const { return folder + QLatin1Char('/') + OldName(); }

    // A log of one run: every line of the same version, and all of them with
    // the closing line when it must be complete.
    static Version LogVersion(const QString& path, bool complete)
    {
        const auto records = ReadTraceRecords(path);
        if (!records)
            return {};
        int v = -1;
        int lines = 0;
        for (const TraceRecord& record : *records) {
            if (!record.label.startsWith(QLatin1String("Ligne ")))
                continue;
            const int lineVersion = record.detail.mid(1).toInt();
            if (v >= 0 && lineVersion != v)
                return {};
            v = lineVersion;
            ++lines;
        }
        if (!complete)
            return { true, v };
        const bool closed = !records->isEmpty() && records->back().label.startsWith(QLatin1String("Close Log"));
        return { closed && lines == Lines, v };
    }

    QString base_;
    QByteArray oldBefore_;
    QByteArray logBefore_;
};

// ---- The campaign ---------------------------------------------------------

struct Figures {
    int kills = 0;
    int old = 0;
    int fresh = 0;
    int torn = 0;
    int scratch = 0; // scratch files a kill left, before the next run cleared them
    int leftovers = 0; // what the next run left in place
    int plain = 0;
    int fullDiskReported = 0;
    int fullDiskTorn = 0;
    int readOnlyReported = 0;
    int readOnlyTorn = 0;
    qint64 writeMicros = 0;
};

// Files of the folder that are not the path's own (recursively, by name).
QStringList Leftovers(const WritePath& path)
{
    QStringList found;
    const QSet<QString> expected = path.Expected();
    for (const QString& name : QDir(path.folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!expected.contains(name))
            found << path.folder + QLatin1Char('/') + name;
    return found;
}

// Runs `body` in a child process; its exit status, or -1 when it did not exit.
int InChild(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a new run of the program does before its first write to the path's
// files: a process of its own, so that the scratch files are older than it.
void NextRun(const WritePath& path)
{
    QStringList args { QStringLiteral("--next-run") };
    for (const QString& name : path.Expected())
        args << path.folder + QLatin1Char('/') + name;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        std::abort();
    if (child == 0) {
        std::vector<QByteArray> bytes;
        for (const QString& arg : args)
            bytes.push_back(QFile::encodeName(arg));
        std::vector<char*> argv { const_cast<char*>("crash_campaign") };
        for (QByteArray& arg : bytes)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// The next run's side of it: opening a database, or writing a file again,
// starts with taking away what a killed write of it left.
int CleanUp(const QStringList& targets)
{
    for (const QString& target : targets) {
        if (target.endsWith(QLatin1String(".khm")))
            (void)ReadDatabaseFile(target);
        else
            FileTools::RemoveScratchFiles(target);
    }
    return 0;
}

void DropRoot()
{
    if (::getuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        _exit(3);
}

Figures Run(WritePath& path, const QString& folder, int kills, std::mt19937& random)
{
    Figures figures;
    path.base = folder;
    path.Prepare(folder);
    // How long the first two writes of a child take (a fresh child pays for
    // its copied memory first): the kills spread over them.
    int pipe[2];
    if (::pipe(pipe) != 0)
        std::abort();
    InChild([&] {
        QElapsedTimer clock;
        clock.start();
        bool written = true;
        for (int v = 1; v <= 2; ++v)
            written = path.Write(v) && written;
        const qint64 micros = clock.nsecsElapsed() / 1000;
        return ::write(pipe[1], &micros, sizeof micros) == sizeof micros && written ? 0 : 1;
    });
    qint64 twoWrites = 0;
    if (::read(pipe[0], &twoWrites, sizeof twoWrites) != sizeof twoWrites)
        std::abort();
    ::close(pipe[0]);
    ::close(pipe[1]);
    figures.writeMicros = std::max<qint64>(twoWrites / 2, 100);
    if (!path.Write(3)) // the parent knows the file's version
        std::abort();
    int last = 3;
    // A child started in the loop may take longer than that to get going:
    // the range follows what the kills find, so that about as many land
    // before the first write ends as after.
    qint64 range = twoWrites;
    int oldSeen = 0;
    int newSeen = 0;

    for (int kill = 0; kill < kills; ++kill) {
        const int first = (kill + 1) * VersionsPerChild;
        path.BeforeKill();
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            std::abort();
        if (child == 0) {
            for (int v = first; v < first + VersionsPerChild; ++v)
                (void)path.Write(v);
            _exit(0);
        }
        // From before the first write ends to the end of the second.
        const qint64 delay = std::uniform_int_distribution<qint64>(0, range)(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++figures.kills;

        // A kill between a scratch file's naming and its rename leaves it
        // whole beside the target: the next run of the program takes it away.
        if (const QStringList scratch = Leftovers(path); !scratch.isEmpty()) {
            figures.scratch += int(scratch.size());
            for (const QString& file : scratch)
                if (path.Plain(ReadAll(file)))
                    ++figures.plain;
            NextRun(path);
        }
        for (const QString& leftover : Leftovers(path)) {
            ++figures.leftovers;
            std::fprintf(stderr, "%s: kill %d left %s\n", path.Name(), kill, qPrintable(leftover));
            QFile::remove(leftover);
        }
        const Version now = path.Inspect(last, first);
        if (!now.whole || !path.Known(now.number, last, first)) {
            ++figures.torn;
            std::fprintf(stderr, "%s: kill %d after %lld us: torn (version %d after %d)\n", path.Name(), kill,
                static_cast<long long>(delay), now.number, last);
            if (!path.Write(++last)) // start again from a whole file
                std::abort();
            continue;
        }
        const bool old = path.Old(now.number, last);
        (old ? figures.old : figures.fresh)++;
        (old ? oldSeen : newSeen)++;
        if (oldSeen + newSeen == 20) {
            if (oldSeen > 12)
                range = range * 3 / 2;
            else if (newSeen > 12)
                range = std::max<qint64>(range * 2 / 3, 100);
            oldSeen = newSeen = 0;
        }
        last = now.number;
    }

    // A full disk, then a folder the writer may not write to: the write says
    // it failed, and the old file is still whole.
    struct Fault {
        int* reported;
        int* torn;
        std::function<void()> set;
    };
    const qint64 limit = path.FullDiskLimit();
    const Fault faults[] = {
        { &figures.fullDiskReported, &figures.fullDiskTorn,
            [limit] {
                static std::unique_ptr<test::FullDisk> disk;
                disk = std::make_unique<test::FullDisk>(limit);
                if (!disk->Active())
                    _exit(3);
            } },
        { &figures.readOnlyReported, &figures.readOnlyTorn, &DropRoot },
    };
    for (const Fault& fault : faults) {
        const QByteArray before = path.Snapshot();
        // Nobody may go through the folders and read them, not write.
        for (const QString& f : { path.base, path.folder })
            ::chmod(QFile::encodeName(f).constData(), 0755);
        const int status = InChild([&] {
            fault.set();
            return path.Write(++last) ? 1 : 0;
        });
        for (const QString& f : { path.base, path.folder })
            ::chmod(QFile::encodeName(f).constData(), 0700);
        *fault.reported = status == 0 ? 1 : 0;
        const QStringList leftovers = Leftovers(path);
        const bool kept = path.OldKept(before);
        *fault.torn = (!kept || !leftovers.isEmpty()) ? 1 : 0;
        if (status != 0 || !kept || !leftovers.isEmpty())
            std::fprintf(stderr, "%s: a failed write (status %d) %s, %lld leftovers\n", path.Name(), status,
                kept ? "kept the old file" : "lost the old file", static_cast<long long>(leftovers.size()));
    }
    return figures;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QLatin1String("--next-run"))
        return CleanUp(app.arguments().mid(2));
    int kills = 1000;
    unsigned seed = std::random_device()();
    QStringList names;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--kills") && i + 1 < args.size())
            kills = args[++i].toInt();
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seed = args[++i].toUInt();
        else
            names << args[i];
    }
    std::printf("crash.seed %u\n", seed);
    std::mt19937 random(seed);

    std::vector<std::unique_ptr<WritePath>> paths;
    paths.push_back(std::make_unique<SavePath>());
    paths.push_back(std::make_unique<BackupPath>());
    paths.push_back(std::make_unique<PreferenceWrites>());
    paths.push_back(std::make_unique<ExportPath>());
    paths.push_back(std::make_unique<LogRotation>());

    bool sound = true;
    for (const auto& path : paths) {
        if (!names.isEmpty() && !names.contains(QLatin1String(path->Name())))
            continue;
        QTemporaryDir folder;
        if (!folder.isValid())
            return 2;
        QElapsedTimer clock;
        clock.start();
        const Figures f = Run(*path, folder.path(), kills, random);
        const char* n = path->Name();
        std::printf("crash.%s.write_us %lld\n", n, static_cast<long long>(f.writeMicros));
        std::printf("crash.%s.kills %d\n", n, f.kills);
        std::printf("crash.%s.old %d\n", n, f.old);
        std::printf("crash.%s.new %d\n", n, f.fresh);
        std::printf("crash.%s.torn %d\n", n, f.torn);
        std::printf("crash.%s.scratch_cleared %d\n", n, f.scratch);
        std::printf("crash.%s.leftovers %d\n", n, f.leftovers);
        std::printf("crash.%s.plain_leftovers %d\n", n, f.plain);
        std::printf("crash.%s.full_disk.reported %d\n", n, f.fullDiskReported);
        std::printf("crash.%s.full_disk.torn %d\n", n, f.fullDiskTorn);
        std::printf("crash.%s.read_only.reported %d\n", n, f.readOnlyReported);
        std::printf("crash.%s.read_only.torn %d\n", n, f.readOnlyTorn);
        std::printf("crash.%s.seconds %.1f\n", n, double(clock.elapsed()) / 1000);
        std::fflush(stdout);
        sound = sound && f.torn == 0 && f.leftovers == 0 && f.fullDiskReported && !f.fullDiskTorn && f.readOnlyReported
            && !f.readOnlyTorn && f.plain == 0;
    }
    return sound ? 0 : 1;
}
