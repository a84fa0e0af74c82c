#include "components/Totp.h"

#include "components/CipherEngine.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QUrlQuery>

#include <array>
#include <optional>
#include <utility>

namespace keyholm {
namespace {

constexpr char Base32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

QCryptographicHash::Algorithm HashOf(TotpAlgorithm algorithm)
{
    switch (algorithm) {
    case TotpAlgorithm::Sha256:
        return QCryptographicHash::Sha256;
    case TotpAlgorithm::Sha512:
        return QCryptographicHash::Sha512;
    case TotpAlgorithm::Sha1:
        break;
    }
    return QCryptographicHash::Sha1;
}

const char* NameOf(TotpAlgorithm algorithm)
{
    switch (algorithm) {
    case TotpAlgorithm::Sha256:
        return "SHA256";
    case TotpAlgorithm::Sha512:
        return "SHA512";
    case TotpAlgorithm::Sha1:
        break;
    }
    return "SHA1";
}

// A number of the text within [low, high]; nothing when it is not one.
std::optional<int> NumberIn(const QString& text, int fallback, int low, int high)
{
    if (text.trimmed().isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

TotpReading Problem(TotpProblem problem)
{
    TotpReading reading;
    reading.problem = problem;
    return reading;
}

// The secret of the text; BadSecret for anything but Base32.
TotpProblem TakeSecret(QString& text, TotpSetting& setting)
{
    bool ok = false;
    setting.secret = DecodeBase32(text, &ok);
    CipherEngine::Wipe(text);
    return ok && !setting.secret.isEmpty() ? TotpProblem::None : TotpProblem::BadSecret;
}

TotpReading ReadUri(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return Problem(TotpProblem::NotAUri);
    if (url.host().compare(QLatin1String("totp"), Qt::CaseInsensitive) != 0)
        return Problem(TotpProblem::NotTotp);
    TotpReading reading;
    TotpSetting& setting = reading.setting;
    setting.label = url.path(QUrl::FullyDecoded);
    if (setting.label.startsWith(QLatin1Char('/')))
        setting.label.remove(0, 1);
    QString secret, algorithm, digits, period;
    // Parameter names are written in lower case, but some sites capitalise them.
    QList<std::pair<QString, QString>> items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (auto& [name, value] : items) {
        const QString key = name.toLower();
        if (key == QLatin1String("secret"))
            secret = value;
        else if (key == QLatin1String("algorithm"))
            algorithm = value;
        else if (key == QLatin1String("digits"))
            digits = value;
        else if (key == QLatin1String("period"))
            period = value;
        else if (key == QLatin1String("issuer"))
            setting.issuer = value;
        CipherEngine::Wipe(value);
    }
    if (secret.trimmed().isEmpty())
        return Problem(TotpProblem::NoSecret);
    if (const TotpProblem problem = TakeSecret(secret, setting); problem != TotpProblem::None) {
        setting.Wipe();
        return Problem(problem);
    }
    const QString name = algorithm.trimmed().toUpper().remove(QLatin1Char('-'));
    if (name.isEmpty() || name == QLatin1String("SHA1"))
        setting.algorithm = TotpAlgorithm::Sha1;
    else if (name == QLatin1String("SHA256"))
        setting.algorithm = TotpAlgorithm::Sha256;
    else if (name == QLatin1String("SHA512"))
        setting.algorithm = TotpAlgorithm::Sha512;
    else
        reading.problem = TotpProblem::BadAlgorithm;
    const auto digitCount
        = NumberIn(digits, TotpSetting::DefaultDigits, TotpSetting::MinDigits, TotpSetting::MaxDigits);
    const auto seconds = NumberIn(period, TotpSetting::DefaultPeriod, 1, TotpSetting::MaxPeriod);
    if (reading.problem == TotpProblem::Empty && !digitCount)
        reading.problem = TotpProblem::BadDigits;
    if (reading.problem == TotpProblem::Empty && !seconds)
        reading.problem = TotpProblem::BadPeriod;
    if (reading.problem != TotpProblem::Empty) {
        setting.Wipe();
        return reading;
    }
    setting.digits = *digitCount;
    setting.period = *seconds;
    reading.problem = TotpProblem::None;
    return reading;
}

std::function<qint64()>& Clock()
{
    static std::function<qint64()> clock;
    return clock;
}

} // namespace

QString TotpSetting::Uri() const
{
    QString secretText = EncodeBase32(secret);
    QString uri = QStringLiteral("otpauth://totp/") + QString::fromLatin1(QUrl::toPercentEncoding(label, "@:"))
        + QStringLiteral("?secret=") + secretText;
    CipherEngine::Wipe(secretText);
    if (!issuer.isEmpty())
        uri += QStringLiteral("&issuer=") + QString::fromLatin1(QUrl::toPercentEncoding(issuer));
    uri += QStringLiteral("&algorithm=") + QLatin1String(NameOf(algorithm)) + QStringLiteral("&digits=")
        + QString::number(digits) + QStringLiteral("&period=") + QString::number(period);
    return uri;
}

QString TotpSetting::CodeAt(qint64 unixSeconds) const
{
    if (secret.isEmpty() || period <= 0 || unixSeconds < 0)
        return {};
    return HotpCode(secret, quint64(unixSeconds / period), digits, algorithm);
}

int TotpSetting::SecondsLeftAt(qint64 unixSeconds) const
{
    if (period <= 0 || unixSeconds < 0)
        return 0;
    return period - int(unixSeconds % period);
}

void TotpSetting::Wipe()
{
    CipherEngine::Wipe(secret);
    secret.clear();
}

TotpReading ReadTotp(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Problem(TotpProblem::Empty);
    if (trimmed.startsWith(QLatin1String("otpauth:"), Qt::CaseInsensitive))
        return ReadUri(trimmed);
    TotpReading reading;
    QString secret = trimmed;
    reading.problem = TakeSecret(secret, reading.setting);
    return reading;
}

QString TotpProblemText(TotpProblem problem)
{
    switch (problem) {
    case TotpProblem::None:
        return {};
    case TotpProblem::Empty:
        return QStringLiteral("Aucun code à usage unique n'est saisi.");
    case TotpProblem::NotTotp:
        return QStringLiteral("Seuls les codes basés sur l'heure (otpauth://totp/...) sont pris en charge.");
    case TotpProblem::NotAUri:
        return QStringLiteral("L'adresse otpauth:// n'est pas lisible.");
    case TotpProblem::NoSecret:
        return QStringLiteral("L'adresse otpauth:// ne contient pas de clé secrète (secret=...).");
    case TotpProblem::BadSecret:
        return QStringLiteral("La clé secrète doit être en Base32 : lettres A à Z et chiffres 2 à 7.");
    case TotpProblem::BadAlgorithm:
        return QStringLiteral("Algorithme non pris en charge : SHA1, SHA256 ou SHA512 attendu.");
    case TotpProblem::BadDigits:
        return QStringLiteral("Le nombre de chiffres du code doit être de 6 à 8.");
    case TotpProblem::BadPeriod:
        return QStringLiteral("La durée d'un code doit être de 1 à 3600 secondes.");
    }
    return {};
}

QString HotpCode(const QByteArray& key, quint64 counter, int digits, TotpAlgorithm algorithm)
{
    if (key.isEmpty() || digits < 1 || digits > 9)
        return {};
    std::array<char, 8> message {};
    for (int i = 7; i >= 0; --i, counter >>= 8)
        message[std::size_t(i)] = char(counter & 0xff);
    QMessageAuthenticationCode mac(HashOf(algorithm), key);
    mac.addData(message.data(), qsizetype(message.size()));
    QByteArray hash = mac.result();
    const auto byte = [&](qsizetype i) { return quint32(quint8(hash[i])); };
    const qsizetype offset = byte(hash.size() - 1) & 0x0f;
    const quint32 binary
        = (byte(offset) & 0x7f) << 24 | byte(offset + 1) << 16 | byte(offset + 2) << 8 | byte(offset + 3);
    CipherEngine::Wipe(hash);
    quint32 modulo = 1;
    for (int i = 0; i < digits; ++i)
        modulo *= 10;
    return QStringLiteral("%1").arg(binary % modulo, digits, 10, QLatin1Char('0'));
}

QString EncodeBase32(const QByteArray& bytes)
{
    QString text;
    text.reserve((bytes.size() * 8 + 4) / 5);
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | quint8(c);
        bits += 8;
        while (bits >= 5) {
            text += QLatin1Char(Base32Alphabet[(buffer >> (bits - 5)) & 0x1f]);
            bits -= 5;
        }
    }
    if (bits > 0)
        text += QLatin1Char(Base32Alphabet[(buffer << (5 - bits)) & 0x1f]);
    buffer = 0;
    return text;
}

QByteArray DecodeBase32(QStringView text, bool* ok)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 5 / 8 + 1);
    quint32 buffer = 0;
    int bits = 0;
    qsizetype count = 0;
    bool good = true;
    for (const QChar c : text) {
        if (c.isSpace() || c == u'=')
            continue;
        const char16_t u = c.toUpper().unicode();
        int value = -1;
        if (u >= u'A' && u <= u'Z')
            value = u - u'A';
        else if (u >= u'2' && u <= u'7')
            value = u - u'2' + 26;
        if (value < 0) {
            good = false;
            break;
        }
        ++count;
        buffer = (buffer << 5) | quint32(value);
        bits += 5;
        if (bits >= 8) {
            bytes += char((buffer >> (bits - 8)) & 0xff);
            bits -= 8;
        }
    }
    buffer = 0;
    // 1, 3 or 6 characters past a full block stand for no whole byte.
    const qsizetype tail = count % 8;
    good = good && tail != 1 && tail != 3 && tail != 6;
    if (ok)
        *ok = good;
    if (!good) {
        CipherEngine::Wipe(bytes);
        return {};
    }
    return bytes;
}

QString GroupedCode(const QString& code)
{
    if (code.size() < 6)
        return code;
    const qsizetype half = code.size() / 2;
    return code.left(half) + QLatin1Char(' ') + code.mid(half);
}

qint64 TotpNow()
{
    const std::function<qint64()>& clock = Clock();
    return clock ? clock() : QDateTime::currentSecsSinceEpoch();
}

void SetTotpClock(std::function<qint64()> clock)
{
    Clock() = std::move(clock);
}

} // namespace keyholm
