/*
 * Fills a temporary folder with the files a Linux machine would have, so that code given root()
 * reads them instead of the host's. Paths must be relative: QDir::filePath returns an absolute
 * path unchanged, which would lead outside the folder.
 */
#include "support/machine_fixture.h"

#include "base/file_utils.h"

#include <QDir>
#include <QFile>

void MachineFixture::write(const QString& relativePath, const QString& text) {
    FileUtils::writeFile(text, QDir(root()).filePath(relativePath));
}

void MachineFixture::remove(const QString& relativePath) {
    QFile::remove(QDir(root()).filePath(relativePath));
}

void MachineFixture::writeTypicalMachine() {
    write("sys/class/dmi/id/board_vendor", "LENOVO\n");
    write("sys/class/dmi/id/sys_vendor", "Lenovo Group\n");
    write("etc/machine-id", QString::fromLatin1(kMachineId) + "\n");
    write("etc/os-release",
          "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
          "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n");
}
