#include "platform/image_picker.h"

#include <qcoro/qcorosignal.h>
#include <QFileDialog>
#include <QStandardPaths>
#include <memory>

QStringList ImagePicker::nameFilters() {
    return {QStringLiteral("JPEGs (*.jpg *.jpeg)"), QStringLiteral("PNGs (*.png)")};
}

QCoro::Task<QStringList> ImagePicker::pickMultiImage() {
    // Owned here rather than by a window, so that nothing else can delete it while it is awaited.
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters());
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.get(), &QDialog::finished);
    co_return result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
}
