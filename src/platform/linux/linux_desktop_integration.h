#pragma once

#include <QString>

// The client's place on the desktop, through the XDG desktop-entry files of the user's folders.
class LinuxDesktopIntegration {
public:
    // The name of the desktop entry that opens the client's URLs.
    static constexpr const char* kSchemeHandlerFile = "nuvro-url-handler.desktop";
    // The desktop entry that the package installs: the launcher in the menu and the handler of
    // the client's URLs in one.
    static constexpr const char* kPackageEntryFile = "app.nuvro.Nuvro.desktop";

    // True when the package's entry, in a system applications folder (not the user's), starts
    // the running executable. The client then writes no launcher or URL handler of its own,
    // which would show the client twice.
    static bool packageEntryLaunchesThis();
    // The program that an entry's Exec value starts (its first word, quotes and escapes
    // removed), found on PATH when it is a bare name; empty when there is none.
    static QString execTarget(const QString& exec);

    // Replaces the launcher "<appName>.desktop" on the user's desktop with one that starts the
    // running executable in its folder. Nothing when the user has no desktop folder.
    static bool createShortcut(const QString& appName);
    // Makes the running executable the user's handler of `scheme` URLs, each handed over as the
    // first argument: an entry in the user's applications folder, set as the default handler of
    // x-scheme-handler/<scheme> in the user's mimeapps.list.
    static bool registerUrlScheme(const QString& scheme, const QString& appName);

    // The desktop-entry Exec form of `program`: always quoted, with the characters the format
    // reserves escaped. Empty for a path that no entry can hold (a line break).
    static QString execProgram(const QString& program);
    // `mimeApps` (the text of a mimeapps.list) with `desktopFile` as the default handler of
    // `mimeType`; every other line stays as it was.
    static QString withDefaultHandler(const QString& mimeApps, const QString& mimeType,
                                      const QString& desktopFile);
};
