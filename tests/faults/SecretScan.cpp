// The secret scan: a session through the real window, as a user works, with
// the trace log on: a new database protected by a master password, entries
// with secrets known here, a password copied, an export to CSV deleted
// afterwards, a search, the database closed, opened again and closed, the
// window closed. Then every file of the session's home (the data folder, its
// log, Preference.opt and the backups) and of its temporary folder is
// searched for each secret in UTF-8, UTF-16 (both byte orders) and Latin-1:
// none may be found.
//
// One figure a line ("secret-scan.files N", "secret-scan.hits N"); the exit
// status is not 0 when a secret was found or the session failed.

#include "support/ModalHelper.h"

#include "app/MainWindow.h"
#include "components/NodeImages.h"
#include "components/TreeStore.h"
#include "database/DatabaseFile.h"
#include "database/MasterPassword.h"
#include "search/ListView.h"
#include "services/ApplicationOptions.h"
#include "services/Environment.h"
#include "services/TraceLog.h"
#include "services/main/EntryPage.h"
#include "services/main/KeyToolBar.h"
#include "services/ui/OptionsForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace keyholm::test {
namespace {

// Each unique, none a part of another, with letters Latin-1 and UTF-8 write apart.
struct Secret {
    const char* what;
    QString text;
};
const Secret Secrets[] = {
    { "master password", QStringLiteral("Maître-Vx81-Qzh") },
    { "first password", QStringLiteral("Pw-Zébulon-7Q2x") },
    { "second password", QStringLiteral("Pw-Hélène-4Km9") },
    { "first login", QStringLiteral("lg.ornithorynque42") },
    { "second login", QStringLiteral("lg.Pangolin-é77") },
    { "first note", QStringLiteral("Coffre-Secret-Kx93") },
    { "second note", QStringLiteral("Note-Cachée-Wq58") },
};
const QString& Text(const char* what)
{
    for (const Secret& secret : Secrets)
        if (qstrcmp(secret.what, what) == 0)
            return secret.text;
    std::abort();
}

QString& SessionHome()
{
    static QString home;
    return home;
}

// Keys go one event per character with its text, as a keyboard gives them
// (QTest::keyClicks stops on letters outside ASCII).
void TypeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    QTest::keySequence(field, QKeySequence::SelectAll);
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// ---- The scan ---------------------------------------------------------------

QByteArray Encoded(QStringConverter::Encoding encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return QByteArray(encoder.encode(text));
}

// The secrets found in the file, each said on stderr when `say`.
int SecretsIn(const QString& path, bool say = true)
{
    const struct {
        const char* name;
        QStringConverter::Encoding encoding;
    } encodings[] = {
        { "UTF-8", QStringConverter::Utf8 },
        { "UTF-16LE", QStringConverter::Utf16LE },
        { "UTF-16BE", QStringConverter::Utf16BE },
        { "Latin-1", QStringConverter::Latin1 },
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "secret-scan: cannot read %s\n", qPrintable(path));
        return 1; // what cannot be read cannot be cleared
    }
    const QByteArray bytes = file.readAll();
    int hits = 0;
    for (const Secret& secret : Secrets)
        for (const auto& encoding : encodings)
            if (bytes.contains(Encoded(encoding.encoding, secret.text))) {
                if (say)
                    std::fprintf(
                        stderr, "secret-scan: the %s in %s, in %s\n", secret.what, encoding.name, qPrintable(path));
                ++hits;
            }
    return hits;
}

// Every file below `folder`; the number of secrets found.
int Scan(const QString& folder, int& files)
{
    int hits = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        std::fprintf(
            stderr, "secret-scan: %s, %lld bytes\n", qPrintable(path), static_cast<long long>(QFileInfo(path).size()));
        ++files;
        hits += SecretsIn(path);
    }
    return hits;
}

class SecretSession : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        PrepareFolders();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        MasterPassword::SetKeyCost({ 1, 8192 });
    }
    void SetUp() override
    {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    MainWindowUi& Ui() { return window_->Ui(); }
    PasswordTree& Tree() { return window_->State().Tree(); }
    void Press(const char* key) { Ui().tbToolBar->Button(QLatin1String(key))->trigger(); }
    void Select(TreeNode* node) { window_->Entries().tvTreeView_NodeClick(node); }
    TreeNode* Child(TreeNode* parent, const QString& text)
    {
        return Tree().FindKey(TreeStore::Instance().ChildKeyByText(Tree(), parent->Key(), text, Qt::CaseSensitive));
    }

    // A new entry in the category, its fields typed and "Add" clicked.
    TreeNode* AddEntry(
        TreeNode* category, const QString& title, const QString& login, const QString& password, const QString& note)
    {
        Select(category);
        EntryPage& page = *Ui().Entry;
        TypeInto(page.TextPassword[0], title);
        TypeInto(page.TextPassword[1], login);
        TypeInto(page.TextPassword[2], password);
        TypeInto(page.TextPasswordNote, note);
        QToolButton* add = page.ToolbarPassCode->ButtonWidget(QStringLiteral("Add"));
        EXPECT_TRUE(add && add->isEnabled());
        if (add)
            QTest::mouseClick(add, Qt::LeftButton);
        TreeNode* entry = Child(category, title);
        EXPECT_NE(entry, nullptr) << title.toStdString();
        return entry;
    }

    std::unique_ptr<MainWindow> window_;
};

TEST_F(SecretSession, LeavesNoSecretInAnyFile)
{
    // The log option ticked in the options window, as the user turns it on.
    {
        ModalHelper modal;
        modal.Expect("OptionsForm").Do([](QWidget* window) {
            auto* form = qobject_cast<OptionsForm*>(window);
            ASSERT_NE(form, nullptr);
            if (!form->CheckLog->isChecked())
                QTest::mouseClick(form->CheckLog, Qt::LeftButton);
            QTest::mouseClick(form->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        Ui().MenuBaseOptions->trigger();
        ASSERT_TRUE(modal.Wait());
    }
    ASSERT_TRUE(LogOption());
    ASSERT_TRUE(TraceLogEnabled());

    // A new database, protected by the master password.
    const QString documents = SessionHome() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString path = documents + QStringLiteral("/Coffre.khm");
    window_->Options().FillDefaultCategories(); // as the window's first load does
    {
        ModalHelper modal;
        modal.Expect("CMDialogOpen").Type("fileNameEdit", path).Accept();
        for (int ask = 0; ask < 2; ++ask)
            modal.Expect("Lib_PasswordAsk").Type("T_Find", Text("master password")).Click("Valider");
        modal.ExpectMessageBox().Click(QMessageBox::Yes); // the default categories
        Press("New");
        ASSERT_TRUE(modal.Wait());
    }
    ASSERT_TRUE(QFile::exists(path));
    TreeNode* category = nullptr;
    for (TreeNode* child : Tree().Root()->Children())
        if (!category && child->Image().startsWith(QLatin1String("Dir")))
            category = child;
    ASSERT_NE(category, nullptr);

    TreeNode* first = AddEntry(category, QStringLiteral("Banque en ligne"), Text("first login"), Text("first password"),
        QStringLiteral("Agence du centre. ") + Text("first note"));
    AddEntry(category, QStringLiteral("Messagerie"), Text("second login"), Text("second password"),
        Text("second note") + QStringLiteral("\nDeuxième ligne"));
    ASSERT_NE(first, nullptr);
    Press("Save");
    EXPECT_FALSE(window_->State().DatabaseChanged());

    // The first password copied by its button.
    Select(first);
    QTest::mouseClick(Ui().Entry->CommandCopyPassword, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Text("first password"));

    // The whole database exported to CSV, with its header line; the user
    // then deletes the file.
    const QString exported = documents + QStringLiteral("/Export.csv");
    {
        ModalHelper modal;
        modal.Expect("Lib_ListView").Do([&](QWidget* window) {
            auto* list = qobject_cast<ListView*>(window);
            ASSERT_NE(list, nullptr);
            ModalHelper inner;
            inner.Expect("CMDialogOpen").Type("fileNameEdit", exported).Accept();
            inner.ExpectMessageBox().Click(QMessageBox::Yes);
            QTest::mouseClick(list->ListViewCommande->ButtonWidget("csv"), Qt::LeftButton);
            EXPECT_TRUE(inner.Wait());
            QTest::mouseClick(list->cmdFermer, Qt::LeftButton);
        });
        Select(Tree().Root());
        QTest::mouseClick(Ui().ToolbarTree->ButtonWidget("Export"), Qt::LeftButton);
        ASSERT_TRUE(modal.Wait());
    }
    // The scan sees what a clear file holds: the export the user asked for.
    EXPECT_GE(SecretsIn(exported, false), 4) << "the logins and passwords in clear";
    ASSERT_TRUE(QFile::remove(exported));

    // A search by title, its first match shown.
    {
        Select(Tree().Root());
        ModalHelper modal;
        modal.Expect("Lib_Search")
            .Do([](QWidget* window) {
                window->findChild<QCheckBox*>("CheckOneResult")->setChecked(true);
                auto* field = window->findChild<QLineEdit*>("TextaChercher");
                field->selectAll();
                field->insert(QStringLiteral("Messagerie"));
            })
            .Click("Ok");
        QTest::mouseClick(Ui().ToolbarTree->ButtonWidget("Search"), Qt::LeftButton);
        ASSERT_TRUE(modal.Wait());
    }
    ASSERT_NE(window_->State().CurrentNode(), nullptr);
    EXPECT_EQ(window_->State().CurrentNode()->Text(), "Messagerie");

    // The database closed, then the window; the log written out as at the end of the program.
    {
        ModalHelper modal;
        Ui().MenuBaseClose->trigger();
        ASSERT_TRUE(modal.Wait());
    }
    EXPECT_FALSE(window_->State().DatabaseOpen());

    // Opened again with its master password, which makes its backup copies,
    // and closed.
    {
        ModalHelper modal;
        modal.Expect("CMDialogOpen").Type("fileNameEdit", path).Accept();
        modal.Expect("Lib_PasswordAsk").Type("T_Find", Text("master password")).Click("Valider");
        Press("Open");
        ASSERT_TRUE(modal.Wait());
    }
    ASSERT_TRUE(window_->State().DatabaseOpen());
    {
        ModalHelper modal;
        Ui().MenuBaseClose->trigger();
        ASSERT_TRUE(modal.Wait());
    }
    window_->close();
    window_.reset();
    StopTraceLog();
}

} // namespace
} // namespace keyholm::test

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home and a temporary folder of the session's own: everything the
    // program writes lands there, and only that is scanned.
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/keyholm-secret-scan-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QString home = root.path() + QStringLiteral("/home");
    const QString temp = root.path() + QStringLiteral("/tmp");
    for (const QString& folder : { home, temp, home + QStringLiteral("/runtime") }) {
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    keyholm::test::SessionHome() = home;
    const QByteArray h = QFile::encodeName(home);
    qputenv("HOME", h);
    qputenv("TMPDIR", QFile::encodeName(temp));
    qputenv("XDG_RUNTIME_DIR", h + "/runtime");
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("KEYHOLM_HOME", h + "/Keyholm");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keyholm"));
    if (QDir::tempPath() != temp) {
        std::fprintf(stderr, "secret-scan: the temporary folder is %s\n", qPrintable(QDir::tempPath()));
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    keyholm::test::ModalHelper::InstallWatchdog();
    const int session = RUN_ALL_TESTS();

    int files = 0;
    const int hits = keyholm::test::Scan(root.path(), files);
    std::printf("secret-scan.files %d\n", files);
    std::printf("secret-scan.hits %d\n", hits);
    return session != 0 || hits != 0 || files == 0 ? 1 : 0;
}
