/*
 * Operates the application's modal QFileDialog from a test: it waits for the dialog, fills in the
 * names and accepts. It reaches into the dialog's own widgets, so it needs Qt's dialog rather than
 * a native one.
 */
#include "support/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

QFileDialog* openFileDialog() {
    QFileDialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] { return (dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); },
        5000);
    return shown ? dialog : nullptr;
}

bool chooseFiles(const QString& directory, const QStringList& names) {
    QFileDialog* dialog = openFileDialog();
    if (!dialog) {
        return false;
    }
    if (names.isEmpty()) {
        dialog->reject();
        return true;
    }
    dialog->setDirectory(directory);
    QStringList quoted;
    for (const QString& name : names) {
        // Quotes keep several names apart in the one field, as in "a.png" "b 2.png".
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    }
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        return false;
    }
    name->setText(quoted.join(QLatin1Char(' ')));
    // accept is protected in QFileDialog but public in QDialog; the call is virtual, so the file
    // dialog's version still runs.
    static_cast<QDialog*>(dialog)->accept();
    return true;
}
