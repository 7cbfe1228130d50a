#pragma once

#include <QStringList>

class QFileDialog;

// The picture chooser as a person uses it in tests: waits for the system's file dialog to come
// up (null when it does not within 5 seconds).
QFileDialog* openFileDialog();
// Waits for the dialog and chooses `names` in `directory` (nothing at all: cancels). False when
// no dialog came up.
bool chooseFiles(const QString& directory, const QStringList& names);
