#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away file tree standing for a machine's root folder: the Linux front reads its machine
// facts (firmware tables, machine id, os-release) below it.
class MachineFixture {
public:
    QString root() const { return dir_.path(); }
    // Writes `text` to the file at `relativePath` below the root, creating its folders.
    void write(const QString& relativePath, const QString& text);
    void remove(const QString& relativePath);

    // A typical machine: board maker, system maker, machine id and os-release.
    void writeTypicalMachine();

    static constexpr const char* kMachineId = "3d1219c7c4c5404aaa1f6d2a48adfda4";

private:
    QTemporaryDir dir_;
};
