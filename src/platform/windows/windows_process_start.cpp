/*
 * Builds one command line from a program and its arguments and starts it in a normal window; C:\My
 * Apps\a.exe with the argument x y becomes "C:\My Apps\a.exe" "x y".
 */
#include "platform/windows/windows_process_start.h"

#include "platform/windows/win32/win32_text.h"
#include "platform/windows/win32/windows_create_process_utils.h"

bool WindowsProcessStart::startShown(const QString& program, const QStringList& arguments) {
    std::wstring commandLine = Win32Text::quoteArgument(program.toStdWString());
    for (const QString& argument : arguments) {
        commandLine += L' ';
        commandLine += Win32Text::quoteArgument(argument.toStdWString());
    }
    return WindowsCreateProcessUtils::createProcess(commandLine, SW_SHOWNORMAL);
}
