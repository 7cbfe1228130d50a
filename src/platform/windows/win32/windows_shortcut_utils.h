#pragma once

#include <string>

// The desktop shortcut "Nuvro.lnk" to "<install>\Nuvro.exe".
class WindowsShortcutUtils {
public:
    // The current user's desktop folder, from the shell's known folders; "" when unavailable.
    static std::wstring desktopDirectory();
    // Replaces the shortcut on the desktop with a fresh one whose target is `installDir` +
    // "\Nuvro.exe" and whose working folder is `installDir`. False when it could not be made.
    static bool createShortcut(const std::wstring& installDir);
};
