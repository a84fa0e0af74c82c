#include "services/ui/ApplicationLook.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace keyholm {

namespace {

struct LookState {
    bool captured = false;
    QString desktopStyle;
    QPalette desktopPalette;
    bool own = true;
};

LookState& State()
{
    static LookState state;
    return state;
}

void CaptureDesktopLook()
{
    LookState& state = State();
    if (state.captured)
        return;
    state.captured = true;
    state.desktopStyle = QApplication::style() ? QApplication::style()->name() : QString();
    state.desktopPalette = QApplication::palette();
}

void UseStyle(const QString& name)
{
    if (QApplication::style() && QApplication::style()->name().compare(name, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

QPalette OwnPalette(QPalette palette)
{
    palette.setColor(QPalette::Window, QColor(0xee, 0xf1, 0xf5));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf7, 0xfa));
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xde));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Button, QColor(0xf8, 0xf9, 0xfb));
    palette.setColor(QPalette::ToolTipBase, QColor(0x1f, 0x2a, 0x37));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    return palette;
}

QPalette DarkPalette()
{
    const QColor text(0xe6, 0xe9, 0xed);
    const QColor dimmed(0x7a, 0x82, 0x8c);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2d, 0x31, 0x36));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x1f, 0x23, 0x28));
    palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2e, 0x34));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0xa3, 0xae));
    palette.setColor(QPalette::Button, QColor(0x35, 0x3a, 0x41));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x6b, 0x6b));
    palette.setColor(QPalette::Light, QColor(0x4a, 0x50, 0x58));
    palette.setColor(QPalette::Midlight, QColor(0x3e, 0x44, 0x4b));
    palette.setColor(QPalette::Mid, QColor(0x25, 0x29, 0x2e));
    palette.setColor(QPalette::Dark, QColor(0x1a, 0x1d, 0x21));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xde));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6c, 0xa6, 0xff));
    palette.setColor(QPalette::LinkVisited, QColor(0xb0, 0x8c, 0xff));
    palette.setColor(QPalette::ToolTipBase, QColor(0x1f, 0x2a, 0x37));
    palette.setColor(QPalette::ToolTipText, text);
    for (QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

} // namespace

void ApplyApplicationLook(bool ownLook)
{
    ApplyApplicationLook(ownLook, !ownLook && DesktopPrefersDark(QDBusConnection::sessionBus()));
}

void ApplyApplicationLook(bool ownLook, bool desktopPrefersDark)
{
    CaptureDesktopLook();
    LookState& state = State();
    state.own = ownLook;
    if (ownLook) {
        UseStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(OwnPalette(state.desktopPalette));
        return;
    }
    // A style that paints light whatever the desktop wants gets Fusion's
    // painting, which follows the dark colours.
    if (desktopPrefersDark && state.desktopPalette.color(QPalette::Window).lightness() >= 128) {
        UseStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(DarkPalette());
        return;
    }
    UseStyle(state.desktopStyle);
    QApplication::setPalette(state.desktopPalette);
}

bool OwnLookApplied()
{
    return State().own;
}

bool DesktopPrefersDark(const QDBusConnection& session)
{
    if (!session.isConnected())
        return false;
    QDBusMessage read = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"),
        QStringLiteral("Read"));
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A desktop without a portal answers at once; a slow one does not hold
    // the window back for long.
    const QDBusMessage reply = QDBusConnection(session).call(read, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QVariant value = reply.arguments().constFirst();
    // Read wraps the value in one variant more than the setting holds.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    return ok && scheme == 1;
}

} // namespace keyholm
