// Opening the log viewer over a long operation log: how long until every line is listed, the
// longest stall of the UI thread meanwhile, and the cost of painting each screen while scrolling
// through the whole list.
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "ui/pages/log/log_logic.h"
#include "ui/pages/log/log_page.h"

#include "stall_meter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Every record ends in two line breaks and so counts as two lines in the viewer.
constexpr int kRecords = 40'000;

// Records of the operation log's shape, each followed by its empty line.
void writeOperationLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    for (int i = 0; i < kRecords; ++i) {
        file.write("2026-12-15T02:11:16." + QByteArray::number(100 + i % 900) +
                   " INFO ---connectStateChanged---" + QByteArray::number(i % 5) + " request " +
                   QByteArray::number(i) + " took " + QByteArray::number(i % 997) + " ms\n\n");
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    PathConstant::init(dir.path());
    QDir().mkpath(PathConstant::configDirPath());
    writeOperationLog(PathConstant::operationLogPath());
    // The size is taken before the viewer opens, so it describes the log exactly as generated.
    const qint64 bytes = QFileInfo(PathConstant::operationLogPath()).size();

    LogLogic logic;
    LogPage page(logic);
    page.resize(375, 667);
    page.show();
    // Waiting for the window here keeps its creation out of the opening time.
    if (!QTest::qWaitForWindowExposed(&page)) {
        qFatal("the page did not show");
    }
    // The wait below compares for equality, so this must be the exact row count: 40,000 records
    // make 80,000 rows.
    const int expected = kRecords * 2;
    StallMeter stalls;
    QElapsedTimer clock;
    // The stall meter and the clock both start before onReady, so a stall inside that call itself
    // falls within the measurement.
    stalls.start();
    clock.start();
    logic.onReady();
    // Events keep being processed between checks, which lets the lines reach the model while the
    // wait goes on, for 60 seconds at most.
    if (!QTest::qWaitFor([&] { return page.list()->model()->rowCount() == expected; }, 60000)) {
        qFatal("the lines did not arrive");
    }
    // Handles what the last rows left in the event queue before the time is taken.
    QCoreApplication::processEvents();
    const double shownMs = clock.nsecsElapsed() / 1e6;
    const double openStall = stalls.stop();

    QScrollBar* bar = page.list()->verticalScrollBar();
    int screens = 0;
    clock.restart();
    // Advances by one page per step: a maximum of 1000 with a page step of 300 paints at 0, 300,
    // 600 and 900, so four screens.
    for (int value = 0; value < bar->maximum(); value += bar->pageStep(), ++screens) {
        bar->setValue(value);
        page.list()->viewport()->repaint();
    }
    const double scrollMs = clock.nsecsElapsed() / 1e6;

    std::printf("operation log: %d lines, %.1f MB\n", expected, bytes / 1e6);
    std::printf("open: every line listed after %.0f ms, longest UI-thread stall %.0f ms\n", shownMs,
                openStall);
    // A list that fits the window has a maximum of 0 and paints no screens, hence the guard
    // against dividing by zero.
    std::printf("scroll: %d screens, %.2f ms per painted screen\n", screens,
                screens ? scrollMs / screens : 0.0);
    return 0;
}
