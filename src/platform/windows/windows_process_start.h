#pragma once

#include <QString>
#include <QStringList>

// The Qt side of the hidden-console process start: a program with its arguments, shown normally.
class WindowsProcessStart {
public:
    // The command line is the program followed by the arguments, each in double quotes, so that
    // a path with blanks stays one argument.
    static bool startShown(const QString& program, const QStringList& arguments);
};
