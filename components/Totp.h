#pragma once
// One-time codes of two-factor logins: the time-based codes (TOTP) over the
// counter-based ones (HOTP), and the "otpauth://totp/..." text a site gives
// to set them up. The text is what an entry stores; its secret is a key like
// a password, wiped once it served.

#include <QByteArray>
#include <QString>

#include <functional>

namespace keyholm {

enum class TotpAlgorithm { Sha1, Sha256, Sha512 };

struct TotpSetting {
    static constexpr int DefaultDigits = 6;
    static constexpr int DefaultPeriod = 30;
    static constexpr int MinDigits = 6;
    static constexpr int MaxDigits = 8;
    static constexpr int MaxPeriod = 3600;

    QByteArray secret; // the key's bytes
    int digits = DefaultDigits;
    int period = DefaultPeriod; // seconds a code lasts
    TotpAlgorithm algorithm = TotpAlgorithm::Sha1;
    QString label; // "issuer:account" as the site named it; may be empty
    QString issuer;

    // The setting as an "otpauth://totp/" text, its secret in Base32; the
    // same text parses back to the same setting.
    QString Uri() const;
    // The code at `unixSeconds`, `digits` long with leading zeros.
    QString CodeAt(qint64 unixSeconds) const;
    // Seconds the code of `unixSeconds` still lasts, from period down to 1.
    int SecondsLeftAt(qint64 unixSeconds) const;
    void Wipe();
};

enum class TotpProblem {
    None,
    Empty,
    NotTotp, // an otpauth text of another kind (hotp)
    NotAUri, // otpauth in name only: no kind, or not readable
    NoSecret,
    BadSecret, // not Base32
    BadAlgorithm,
    BadDigits,
    BadPeriod,
};

struct TotpReading {
    TotpSetting setting; // valid only without a problem
    TotpProblem problem = TotpProblem::Empty;
    bool Ok() const { return problem == TotpProblem::None; }
};

// Reads an "otpauth://totp/..." text or a bare Base32 secret (blanks and
// letter case aside, "=" padding optional).
TotpReading ReadTotp(const QString& text);
// What is wrong, in the user's words (empty for None).
QString TotpProblemText(TotpProblem problem);

// The RFC 4226 code of `counter`: the HMAC's dynamic truncation, the last
// `digits` decimal digits.
QString HotpCode(const QByteArray& key, quint64 counter, int digits, TotpAlgorithm algorithm);

// Base32 (RFC 4648), upper case without padding; decoding takes either case,
// skips blanks and padding, and gives nothing with `ok` false for any other
// character or an impossible length.
QString EncodeBase32(const QByteArray& bytes);
QByteArray DecodeBase32(QStringView text, bool* ok);

// The code text with a space in the middle ("123 456"), as it is shown.
QString GroupedCode(const QString& code);

// Seconds since 1970 by the clock the codes follow: the system's, or the one
// set here (an empty function restores the system's).
qint64 TotpNow();
void SetTotpClock(std::function<qint64()> clock);

} // namespace keyholm
