#include "services/FileProtection.h"

#include "services/Preferences.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace keyholm {

namespace {

// The section and label of the window's working options.
const QString ProtectedSection = QStringLiteral("Options_Password Protected");
const QString Label = QStringLiteral("Keyholm");

QString ProtectionKey(const QString& path)
{
    const QByteArray absolute = QFileInfo(path).absoluteFilePath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(absolute, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

bool WasProtected(const QString& path)
{
    return GetCheckOption(ProtectedSection, ProtectionKey(path), 0, Label) == 1;
}

void RememberProtection(const QString& path, bool isProtected)
{
    if (isProtected || WasProtected(path))
        SetCheckOption(ProtectedSection, ProtectionKey(path), isProtected ? 1 : 0, Label);
}

} // namespace keyholm
