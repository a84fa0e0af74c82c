// The two-factor field of the entry page, driven through the real main
// window: what it takes and refuses, the code it shows and counts down, the
// copy through the protected clipboard (also with Ctrl+T), and a secret that
// never shows unless asked and never reaches the trace log.

#include "support/MainWindowFixture.h"
#include "support/ModalHelper.h"

#include "components/FieldCoding.h"
#include "components/NodeImages.h"
#include "components/Totp.h"
#include "services/TraceLog.h"
#include "services/main/KeyToolBar.h"
#include "services/ui/ProtectedClipboard.h"
#include "services/ui/SecretLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace keyholm::test {
namespace {

const QString Secret = QStringLiteral("JBSWY3DPEHPK3PXP");
const QString Stored = QStringLiteral("otpauth://totp/?secret=JBSWY3DPEHPK3PXP&algorithm=SHA1&digits=6&period=30");

class TotpFieldTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        root_ = NewDatabase();
        category_ = AddCategory(root_, "Banque");
        State().Options().autoSave = false;
        State().Options().clearFieldsAfterAdd = false;
        SetTotpClock([this] { return now_; });
    }
    void TearDown() override
    {
        SetTotpClock({});
        Ui().Option->SpinClipboard->setValue(ProtectedClipboard::DefaultClearDelay);
        MainWindowFixture::TearDown();
    }

    EntryPage& Page() { return *Ui().Entry; }
    void Select(TreeNode* node) { Window().Entries().tvTreeView_NodeClick(node); }

    void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keySequence(field, QKeySequence::SelectAll);
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    // Clicks the entry toolbar's button; the text of the message box it
    // shows when one is expected, answered.
    QString Apply(const char* key, bool refused = false)
    {
        ModalHelper modal;
        if (refused)
            modal.ExpectMessageBox().Click(QMessageBox::Ok);
        QToolButton* button = Page().ToolbarPassCode->ButtonWidget(QLatin1String(key));
        EXPECT_TRUE(button && button->isEnabled()) << key;
        QTest::mouseClick(button, Qt::LeftButton);
        modal.Wait();
        return modal.Seen().empty() ? QString() : modal.Seen()[0].text;
    }

    TreeNode* EntryWithCode(const QString& title, const QString& totp)
    {
        EntryRecord record;
        record.title = title;
        record.password = "pw";
        record.totp = totp;
        return record.Write(Tree(), category_);
    }

    QString CodeNow() const
    {
        TotpReading reading = ReadTotp(Stored);
        return reading.setting.CodeAt(now_);
    }

    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

    qint64 now_ = 1111111090; // 20 s left of a 30 s code
    TreeNode* root_ = nullptr;
    TreeNode* category_ = nullptr;
};

TEST_F(TotpFieldTest, ASecretTypedAnyWayIsStoredCodedAndItsCodeShowsAndCountsDown)
{
    QTemporaryDir logFolder;
    StopTraceLog();
    ASSERT_TRUE(StartTraceLog(true, logFolder.path() + "/", {}, "test", false));

    Select(category_);
    Type(Page().TextPassword[0], "Compte");
    SecretLineEdit* field = Page().TextTotp;
    Type(field, "jbsw y3dp ehpk 3pxp");
    // The secret stays hidden while it is typed; only the eye shows it.
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    field->RevealAction()->trigger();
    EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
    field->RevealAction()->trigger();
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);

    EXPECT_EQ(Page().LabelTotpCode->text(), GroupedCode(CodeNow()));
    EXPECT_TRUE(Page().CommandCopyTotp->isEnabled());
    EXPECT_FALSE(Page().TotpCountdown->isHidden());
    EXPECT_EQ(Page().TotpCountdown->maximum(), 30);
    EXPECT_EQ(Page().TotpCountdown->value(), 20);
    EXPECT_TRUE(Page().TimerTotp->isActive());
    // What the timer does each second.
    now_ += 20;
    Window().Tools().ShowTotpCode();
    EXPECT_EQ(Page().TotpCountdown->value(), 30);
    EXPECT_EQ(Page().LabelTotpCode->text(), GroupedCode(CodeNow()));

    EXPECT_EQ(Apply("Add"), "");
    TreeNode* entry = Tree().FindKey(TreeStore::Instance().ChildKeyByText(Tree(), category_->Key(), "Compte"));
    ASSERT_NE(entry, nullptr);
    const TreeNode* detail = Tree().NodeAt(TreeStore::Instance().FindChild(Tree(), entry->Index(), NodeImage::Totp));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Text(), QString(Secret.size(), '*'));
    EXPECT_EQ(DecodeField(detail->Tag()), Stored);

    // Shown again from the tree, hidden, with its code.
    Select(category_);
    Select(entry);
    EXPECT_EQ(field->text(), Stored);
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Page().LabelTotpCode->text(), GroupedCode(CodeNow()));
    QTest::mouseClick(Page().CommandCopyTotp, Qt::LeftButton);
    EXPECT_EQ(Clipboard(), CodeNow());

    // A field emptied drops the setting and its code.
    Type(field, "");
    EXPECT_TRUE(Page().LabelTotpCode->text().isEmpty());
    EXPECT_FALSE(Page().CommandCopyTotp->isEnabled());
    EXPECT_FALSE(Page().TimerTotp->isActive());
    EXPECT_EQ(Apply("Change"), "");
    EXPECT_TRUE(EntryRecord::Read(Tree(), entry).totp.isEmpty());

    FlushTraceLog();
    QFile log(TraceLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    StopTraceLog();
    EXPECT_FALSE(bytes.isEmpty());
    for (const QString& secret : { Secret, Secret.toLower(), QString("jbsw y3dp"), QString("y3dp") })
        EXPECT_FALSE(bytes.contains(secret.toUtf8())) << secret.toStdString();
}

TEST_F(TotpFieldTest, WhatDoesNotReadIsRefusedWithItsReasonAndTheStoredSettingStays)
{
    TreeNode* entry = EntryWithCode("Compte", Stored);
    const struct {
        const char* text;
        TotpProblem problem;
    } cases[] = {
        { "JBSWY3DPEHPK3PX1", TotpProblem::BadSecret },
        { "otpauth://hotp/x?secret=JBSWY3DPEHPK3PXP&counter=1", TotpProblem::NotTotp },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&digits=9", TotpProblem::BadDigits },
        { "otpauth://totp/x?secret=JBSWY3DPEHPK3PXP&algorithm=MD5", TotpProblem::BadAlgorithm },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Select(entry);
        Type(Page().TextTotp, c.text);
        EXPECT_TRUE(Page().LabelTotpCode->text().isEmpty());
        EXPECT_FALSE(Page().CommandCopyTotp->isEnabled());
        EXPECT_EQ(Page().TextTotp->toolTip(), TotpProblemText(c.problem));
        EXPECT_EQ(
            Apply("Change", true), "Le code à usage unique (TOTP) n'est pas reconnu.\n" + TotpProblemText(c.problem));
        EXPECT_EQ(EntryRecord::Read(Tree(), entry).totp, Stored);
    }
}

TEST_F(TotpFieldTest, TheCopyIsProtectedAndGoesNoLaterThanTheCodeAfterIt)
{
    MarkOpen();
    TreeNode* entry = EntryWithCode("Compte", Stored);
    TreeNode* without = EntryWithCode("Sans code", {});
    const struct {
        int delay; // the clipboard option, 0 keeping copies
        qint64 time;
        int clearedAfter;
    } cases[] = {
        { 20, 1111111090, 20 }, // 20 s left: the option's delay
        { 60, 1111111105, 35 }, // 5 s left, then the next code's 30
        { 0, 1111111105, 35 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        Ui().Option->SpinClipboard->setValue(c.delay);
        now_ = c.time;
        Select(entry);
        QGuiApplication::clipboard()->setText("avant");
        QTest::mouseClick(Page().CommandCopyTotp, Qt::LeftButton);
        EXPECT_EQ(Clipboard(), CodeNow());
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->data("x-kde-passwordManagerHint"), "secret");
        EXPECT_EQ(ProtectedClipboard::SecondsLeft(), c.clearedAfter);
    }

    // Ctrl+T copies the stored code of the selected entry, wherever the focus is.
    Ui().Option->SpinClipboard->setValue(ProtectedClipboard::DefaultClearDelay);
    Select(entry);
    Page().TextTotp->clear(); // what the field shows does not count
    QGuiApplication::clipboard()->setText("avant");
    QTest::keyClick(Ui().tvTreeView, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), CodeNow());
    EXPECT_EQ(Ui().StatusMsg(), "Code à usage unique copié dans le Presse-Papiers.");
    const std::pair<TreeNode*, const char*> refusals[] = {
        { without, "Ce mot de passe n'a pas de code à usage unique." },
        { category_, "Sélectionnez un mot de passe pour copier son code à usage unique." },
    };
    for (const auto& [node, message] : refusals) {
        Select(node);
        QGuiApplication::clipboard()->setText("avant");
        QTest::keyClick(Page().TextPassword[0], Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(Clipboard(), "avant");
        EXPECT_EQ(Ui().StatusMsg(), QString::fromUtf8(message));
    }
}

} // namespace
} // namespace keyholm::test
