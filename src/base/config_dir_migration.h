#pragma once

#include <QString>
#include <QStringList>

// A build of the earlier layout kept the user's files (operation log, settings, session, core
// configuration and logs) in the installation's ".config/nuvro". Where the configuration folder
// is now the user's own, they are moved there once, so that an upgrade keeps the user signed in
// with the same settings.
class ConfigDirMigration {
public:
    // Moves every entry of `from` except the packaged files named in `keep` into `to` (made for
    // the user alone) and gives the names moved. An entry that `to` already holds stays where it
    // is: the newer file wins. Nothing happens when the folders are one or `from` is missing.
    static QStringList move(const QString& from, const QString& to, const QStringList& keep);
    // The move for this installation and the configuration folder of PathConstant, followed by
    // one line in the operation log when anything was moved.
    static void run();
};
