#pragma once
// The look of the program's windows: Keyholm's own (the Fusion style, its
// light colours and the main window's style sheet), or the desktop's style
// with its light or dark colours, as the user chooses in the options.

#include <QString>

class QDBusConnection;

namespace keyholm {

// Applies one look to the whole application. The desktop's look is the one
// the application had before the first call; when the desktop asks for dark
// colours and its style gives light ones, dark colours are used.
void ApplyApplicationLook(bool ownLook);
// As above, with the desktop's wish told rather than asked (tests, and
// callers that already know it).
void ApplyApplicationLook(bool ownLook, bool desktopPrefersDark);
// The look last applied; Keyholm's own until one is.
bool OwnLookApplied();

// Whether the desktop asks applications for dark colours: the freedesktop
// appearance setting, read through the desktop portal. False when no portal
// answers.
bool DesktopPrefersDark(const QDBusConnection& session);

} // namespace keyholm
