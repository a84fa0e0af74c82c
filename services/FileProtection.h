#pragma once
// Whether a database file had a master password when Keyholm last opened or
// saved it, remembered per path in the preferences, so that a file put in
// place of a protected one, without its protection, does not open unnoticed.
// The window and keyholm-cli share the record. The path itself is not stored.

#include <QString>

namespace keyholm {

bool WasProtected(const QString& path);
// Records the file's protection now; an unprotected file is recorded only to
// clear an earlier record.
void RememberProtection(const QString& path, bool isProtected);

} // namespace keyholm
