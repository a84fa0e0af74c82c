// The look of the windows: Keyholm's own, or the desktop's with its light or
// dark colours, switched by the option as the user clicks it.

#include "support/MainWindowFixture.h"
#include "support/PrivateBus.h"

#include "database/WorkingOptions.h"
#include "services/Preferences.h"
#include "services/main/OptionPage.h"
#include "services/ui/ApplicationLook.h"

#include <QCheckBox>
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QFile>
#include <QPalette>
#include <QStyle>
#include <QThread>

namespace keyholm::test {

// The desktop portal's settings, answering the colour scheme it is given.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(uint scheme)
        : scheme_(scheme)
    {
    }

public Q_SLOTS:
    QDBusVariant Read(const QString& space, const QString& key)
    {
        if (space != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme_)));
    }

private:
    uint scheme_;
};

namespace {

const QColor OwnWindowColour(0xee, 0xf1, 0xf5);

class ApplicationLookTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The other tests' windows keep Keyholm's look.
        ApplyApplicationLook(true, false);
        MainWindowFixture::TearDown();
    }
};

TEST_F(ApplicationLookTest, TheOptionSwitchesBetweenKeyholmsLookAndTheDesktops)
{
    ClosePreferences();
    QFile::remove(DataFolder() + QStringLiteral("Preference.opt"));
    Window().Lifecycle().Form_Load();
    QCheckBox* ownLook = Ui().Option->CheckOwnLook;
    ASSERT_FALSE(ownLook->isChecked()) << "the desktop's look by default";
    EXPECT_FALSE(OwnLookApplied());
    EXPECT_NE(QApplication::palette().color(QPalette::Window), OwnWindowColour);
    EXPECT_FALSE(Window().styleSheet().contains("#eef1f5")) << "no light colours forced on the desktop's look";
    EXPECT_TRUE(Window().styleSheet().contains("LabelUnprotected")) << "the warning keeps its emphasis";

    ownLook->click();
    EXPECT_TRUE(State().Options().ownLook);
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), OwnWindowColour);
    EXPECT_TRUE(Window().styleSheet().contains("#Lib_PasswordMgr"));
    QTRY_COMPARE_WITH_TIMEOUT(
        GetValueOptionAt(WorkingOptions::Section(QStringLiteral("_Password OwnLook")), 0, 0, WorkingOptions::Label), 1,
        3000);

    ownLook->click();
    EXPECT_FALSE(OwnLookApplied());
    EXPECT_NE(QApplication::palette().color(QPalette::Window), OwnWindowColour);
    EXPECT_FALSE(Window().styleSheet().contains("#eef1f5"));
}

TEST_F(ApplicationLookTest, ADarkDesktopGetsDarkColours)
{
    ApplyApplicationLook(false, false);
    const QPalette desktop = QApplication::palette();
    ASSERT_GE(desktop.color(QPalette::Window).lightness(), 128) << "the offscreen desktop is light";

    ApplyApplicationLook(false, true);
    const QPalette dark = QApplication::palette();
    EXPECT_LT(dark.color(QPalette::Window).lightness(), 80);
    EXPECT_LT(dark.color(QPalette::Base).lightness(), 80);
    EXPECT_GT(dark.color(QPalette::Text).lightness(), 180) << "text stays readable";
    EXPECT_GT(dark.color(QPalette::WindowText).lightness(), 180);

    ApplyApplicationLook(false, false);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), desktop.color(QPalette::Window))
        << "back to the desktop's own colours";
}

TEST_F(ApplicationLookTest, TheDesktopPortalSaysWhetherDarkIsWanted)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.Ready()) << "no dbus-daemon";
    QDBusConnection asker = bus.Connect(QStringLiteral("look-asker"));
    EXPECT_FALSE(DesktopPrefersDark(asker)) << "no portal on the bus";

    const struct {
        uint scheme;
        bool dark;
    } cases[] = { { 0, false }, { 1, true }, { 2, false } };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("look-portal-%1").arg(c.scheme);
        QDBusConnection portal = bus.Connect(name);
        // The asking blocks this thread: the portal answers from its own.
        FakePortal settings(c.scheme);
        QThread thread;
        settings.moveToThread(&thread);
        thread.start();
        ASSERT_TRUE(portal.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), &settings, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        EXPECT_EQ(DesktopPrefersDark(asker), c.dark) << "color-scheme " << c.scheme;
        portal.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        portal.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        thread.quit();
        thread.wait();
    }
}

} // namespace
} // namespace keyholm::test

#include "ApplicationLook_test.moc"
