// The support screens driven offscreen against the reference service: a new report with pictures
// and the logs archive, the unread mark, the conversation with a reply and the closing, the
// feedback form with its log upload, and the log viewer.
#include "base/file_utils.h"
#include "base/local_storage.h"
#include "base/logger_manager.h"
#include "config/app_config.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "platform/client_manager.h"
#include "platform/platform_native_utils.h"
#include "support/file_dialog.h"
#include "support/overlay_window.h"
#include "support/reference_service.h"
#include "support/service_sign_in.h"
#include "support/temp_install.h"
#include "support/unread_tickets.h"
#include "support/zip_entries.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/icon_button.h"
#include "ui/components/info_dialog.h"
#include "ui/components/overlay_host.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/feedback/feedback_page.h"
#include "ui/pages/log/log_page.h"
#include "ui/pages/report_problem/add_problem/report_problem_page.h"
#include "ui/pages/report_problem/report_details/message_bubble.h"
#include "ui/pages/report_problem/report_details/report_details_logic.h"
#include "ui/pages/report_problem/report_details/report_details_page.h"
#include "ui/pages/report_problem/report_record_list/report_record_list_page.h"
#include "ui/pages/report_problem/report_record_list/ticket_row.h"
#include "ui/pages/report_problem/widgets/network_picture.h"
#include "ui/pages/report_problem/widgets/nine_image_view.h"
#include "ui/pages/report_problem/widgets/report_input_view.h"
#include "ui/router/app_pages.h"
#include "ui/router/navigator.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

using Json = ReferenceService::Json;

QString str(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QByteArray pictureBytes(const QColor& colour, const char* format) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

}  // namespace

class TestSupportScreens : public QObject {
    Q_OBJECT

    ReferenceService service_;
    std::unique_ptr<TempInstall> install_;
    std::unique_ptr<Navigator> navigator_;
    std::unique_ptr<OverlayWindow> window_;

    template <typename Page>
    Page* page() const {
        return qobject_cast<Page*>(navigator_->currentPage());
    }

    bool waitForRoute(const char* route) {
        return QTest::qWaitFor([&] { return navigator_->currentRoute() == route; }, 15000);
    }

    bool waitIdle() {
        return QTest::qWaitFor([] { return !DialogOverlay::current()->isLoading(); }, 30000);
    }

    QString toast() const {
        QLabel* shown = ToastOverlay::current()->toast();
        return shown ? shown->text() : QString();
    }

    QString writePicture(const QString& name, const QByteArray& bytes) {
        const QString path = install_->path() + "/pictures/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    QString pictures() const { return install_->path() + "/pictures"; }

    // The window as it looks now, saved for the README when NUVRO_SCREENSHOT_DIR names a folder.
    void screenshot(const QString& name) {
        const QString folder = qEnvironmentVariable("NUVRO_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QTest::qWait(400);
            window_->host().grab().save(folder + "/" + name + ".png");
        }
    }

    // Opens the list, then the ticket in row `row`.
    ReportDetailsPage* openTicket(int row) {
        navigator_->push(AppPages::reportRecordList);
        if (!waitIdle()) {
            return nullptr;
        }
        auto* list = page<ReportRecordListPage>();
        // The help topics show at once, the service's reports once loaded.
        if (!list || !QTest::qWaitFor([&] { return list->rows().size() > row; }, 15000)) {
            return nullptr;
        }
        QTest::mouseClick(list->rows()[row], Qt::LeftButton);
        if (!waitForRoute(AppPages::reportDetails) || !waitIdle()) {
            return nullptr;
        }
        return page<ReportDetailsPage>();
    }

    Json lastRequestTo(const QString& path) {
        const Json requests = service_.requestsTo(path);
        return requests.empty() ? Json() : requests.back();
    }

private slots:
    void initTestCase() {
        QVERIFY(service_.start());
        Language::currentLocale().set(QLocale("en_US"));
        PlatformNativeUtils::init();
        ClientManager::init();
    }

    void init() {
        QVERIFY(service_.reset());
        install_ = std::make_unique<TempInstall>();
        AppConfig::instance().environment.apiHost = service_.apiHost();
        AppConfig::instance().environment.downloadHost = service_.downloadHost();
        LocalStorage::initWithFile(install_->path() + "/config_sp.json");
        QVERIFY(!signInThroughApi("alice@nuvro.test", "Passw0rd!", "dev-screens").isEmpty());
        GlobalState::instance().signState.set(SignState::signIn());
        GlobalState::instance().hasUnreadTicket.set(false);
        navigator_ = std::make_unique<Navigator>(AppPages::routes());
        window_ = std::make_unique<OverlayWindow>(navigator_.get());
        QVERIFY(navigator_->push(AppPages::main));
    }

    void cleanup() {
        window_.reset();
        navigator_.release();  // the window owned it
        install_.reset();
    }

    // A new report: two pictures through the system's dialog and the logs archive, which
    // arrive with their names; the list shows the report afterwards.
    void newReportWithPicturesAndLogs() {
        writePicture("screen.png", pictureBytes(Qt::darkGreen, "PNG"));
        writePicture("photo.jpg", pictureBytes(Qt::blue, "JPEG"));
        QVERIFY(FileUtils::writeFile("core started\n", PathConstant::vpnLogFilePath()));
        loggerManager().writeOperationLog("before the report");

        navigator_->push(AppPages::reportRecordList);
        auto* list = page<ReportRecordListPage>();
        QVERIFY(list);
        QTRY_VERIFY(list->rows().size() > 2);
        QVERIFY(waitIdle());
        const int before = list->rows().size();
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        QVERIFY(waitForRoute(AppPages::reportProblem));
        auto* form = page<ReportProblemPage>();

        // Submitting without a text sends nothing.
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(toast(), translate("feedbackContentEmpty"));
        QVERIFY(service_.requestsTo("/brimsel/api/workTicket/create").empty());

        QTest::mouseClick(form->input()->images()->addTile(), Qt::LeftButton);
        QVERIFY(chooseFiles(pictures(), {"screen.png", "photo.jpg"}));
        QTRY_COMPARE(form->input()->selectedImages().size(), 2);
        form->input()->textField()->setPlainText("No traffic after waking up");
        screenshot("report_form");
        QTest::qWait(1100);  // the main button ignores a second tap within a second
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QVERIFY(waitForRoute(AppPages::reportRecordList));
        QCOMPARE(toast(), translate("submitSuccess"));

        const Json create = lastRequestTo("/brimsel/api/workTicket/create");
        QCOMPARE(str(create["query"]["content"]), QString("No traffic after waking up"));
        QCOMPARE(str(create["query"]["email"]), QString("alice@nuvro.test"));
        const Json parts = create["parts"];
        QCOMPARE(parts.size(), std::size_t(3));
        QCOMPARE(str(parts[0]["name"]), QString("zeltoZip"));
        QVERIFY(QRegularExpression("^logs_\\d{9,14}\\.zip$")
                    .match(str(parts[0]["fileName"]))
                    .hasMatch());
        QCOMPARE(str(parts[1]["name"]), QString("zeltoImage"));
        QCOMPARE(str(parts[1]["fileName"]), QString("screen.png"));
        QCOMPARE(str(parts[2]["fileName"]), QString("photo.jpg"));
        // The archive holds the rotated logs, which hold the live ones of before.
        const auto archive =
            zipEntries(QDir(PathConstant::vpnLogDirPath()).filePath(str(parts[0]["fileName"])));
        QVERIFY(archive);
        QCOMPARE(archive->keys(), QStringList({"log1.zip"}));
        QCOMPARE(zipEntries(archive->value("log1.zip"))->value("nuvro.log"),
                 QByteArray("core started\n"));

        QVERIFY(waitIdle());
        list = page<ReportRecordListPage>();
        QTRY_COMPARE(list->rows().size(), before + 1);
        screenshot("report_list");
    }

    // A support reply added at the service marks the flag and the list; reading the
    // conversation clears both.
    void unreadMarkFollowsTheConversation() {
        QVERIFY(service_.control("POST", "/tickets/reply",
                                 {{"orderId", 5001}, {"content", "Please try again"}}));
        QCoro::waitFor(UnreadTickets::refresh());
        QVERIFY(GlobalState::instance().hasUnreadTicket());

        navigator_->push(AppPages::reportRecordList);
        QVERIFY(waitIdle());
        auto* list = page<ReportRecordListPage>();
        QTRY_VERIFY(list->rows().size() > 2);
        QVERIFY(!list->rows()[0]->isUnread());  // the help topics
        QVERIFY(list->rows()[2]->isUnread());
        navigator_->back();

        ReportDetailsPage* details = openTicket(2);
        QVERIFY(details);
        QTRY_VERIFY(!GlobalState::instance().hasUnreadTicket());
        auto* logic = qobject_cast<ReportDetailsLogic*>(navigator_->currentLogic());
        const auto& messages = logic->state.messages();
        QVERIFY(std::any_of(messages.begin(), messages.end(), [](const ReportMessage& m) {
            return m.fromStaff && m.content == "Please try again";
        }));
        navigator_->back();
        QVERIFY(waitForRoute(AppPages::reportRecordList));
        QTRY_VERIFY(page<ReportRecordListPage>()->rows().size() > 2 &&
                    !page<ReportRecordListPage>()->rows()[2]->isUnread());
    }

    // A reply with a picture from the send bar, then the solved prompt closes the ticket.
    void replyWithAPictureThenClose() {
        writePicture("detail.png", pictureBytes(Qt::red, "PNG"));
        ReportDetailsPage* details = openTicket(2);
        QVERIFY(details);
        QVERIFY(details->sendBar()->isVisible());

        QTest::mouseClick(details->sendImages()->addTile(), Qt::LeftButton);
        QVERIFY(chooseFiles(pictures(), {"detail.png"}));
        QTRY_COMPARE(details->sendImages()->images().size(), 1);
        details->sendText()->setPlainText("Here is the screen");
        QTest::mouseClick(details->sendButton(), Qt::LeftButton);
        QVERIFY(waitIdle());
        QTRY_VERIFY(details->sendText()->toPlainText().isEmpty());
        QCOMPARE(details->sendImages()->images().size(), 0);
        const Json reply = lastRequestTo("/brimsel/api/workTicket/reply");
        QCOMPARE(str(reply["query"]["content"]), QString("Here is the screen"));
        QCOMPARE(str(reply["query"]["orderId"]), QString("5001"));
        QCOMPARE(str(reply["parts"][0]["fileName"]), QString("detail.png"));

        // The picture comes back from the service and shows.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto pictures = details->conversation()->findChildren<NetworkPicture*>();
                return !pictures.isEmpty() && pictures.last()->isLoaded();
            }(),
            15000);
        screenshot("report_details");

        // The desk has answered, so the question whether it is solved follows.
        MessageBubble* prompt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (auto* bubble : details->conversation()->findChildren<MessageBubble*>()) {
                    if (bubble->message().kind == ReportMessage::Kind::finish) {
                        prompt = bubble;
                    }
                }
                return prompt != nullptr;
            }(),
            ReportDetailsLogic::kPromptDelayMs + 5000);
        QTest::mouseClick(prompt->findChild<RoundedCornersButton*>(), Qt::LeftButton);
        ConfirmDialog* confirm = nullptr;
        QTRY_VERIFY(
            (confirm = qobject_cast<ConfirmDialog*>(DialogOverlay::current()->topDialog())));
        QTest::mouseClick(confirm->rightButton(), Qt::LeftButton);
        QVERIFY(waitForRoute(AppPages::reportRecordList));
        const Json close = lastRequestTo("/brimsel/api/workTicket/close");
        QCOMPARE(close["body"]["orderId"], 5001);
        QCOMPARE(service_.state()["tickets"]["5001"]["orderStatus"], "2");
    }

    // A picture that is not there shows the stand-in; a help topic loads nothing and has no
    // send bar.
    void brokenPictureAndHelpTopic() {
        QVERIFY(service_.control(
            "POST", "/tickets/reply",
            {{"orderId", 5001},
             {"content", ""},
             {"images",
              Json::array({(service_.downloadHost() + "/uploads/5001/gone.png").toStdString()})}}));
        ReportDetailsPage* details = openTicket(2);
        QVERIFY(details);
        QTRY_VERIFY(!details->conversation()->findChildren<NetworkPicture*>().isEmpty());
        const auto pictures = details->conversation()->findChildren<NetworkPicture*>();
        QTest::qWait(500);
        QVERIFY(!pictures.last()->isLoaded());
        QCOMPARE(pictures.last()->size(),
                 QSize(NetworkPicture::kFallbackWidth, NetworkPicture::kFallbackWidth));
        navigator_->back();
        QVERIFY(waitForRoute(AppPages::reportRecordList));
        QVERIFY(waitIdle());

        const qint64 seq = service_.lastSeq();
        details = openTicket(0);
        QVERIFY(details);
        QVERIFY(!details->sendBar()->isVisible());
        QVERIFY(service_.requestsTo("/brimsel/api/workTicket/desc/query", seq).empty());
    }

    // The feedback form sends its text and a log upload named by it, with the archive's MD5.
    void feedbackSendsTextAndLogs() {
        loggerManager().writeOperationLog("feedback time");
        navigator_->push(AppPages::feedback);
        auto* form = page<FeedbackPage>();
        QVERIFY(form);
        QTRY_COMPARE(form->emailField()->text(), QString("alice@nuvro.test"));

        form->contentField()->setPlainText("The app is great");
        form->emailField()->clear();
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(toast(), translate("emailEmpty"));
        form->emailField()->setText("alice@");
        QTest::qWait(1100);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QCOMPARE(toast(), translate("emailInvalid"));
        QVERIFY(service_.requestsTo("/brimsel/api/report/problem/add").empty());

        form->emailField()->setText("alice.work@nuvro.test");
        QTest::qWait(1100);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InfoDialog*>(DialogOverlay::current()->topDialog()),
                                 30000);
        const Json feedback = lastRequestTo("/brimsel/api/report/problem/add");
        QCOMPARE(str(feedback["body"]["problem"]), QString("The app is great"));
        QCOMPARE(str(feedback["body"]["reportEmail"]), QString("alice.work@nuvro.test"));
        const QString logTag = str(feedback["body"]["logTag"]);
        const Json upload = lastRequestTo("/brimsel/api/report/diagLog/upload");
        QCOMPARE(str(upload["headers"]["brimsel-log-name"]), logTag);
        QCOMPARE(str(upload["headers"]["brimsel-devicecode"]).isEmpty(), false);
        QCOMPARE(str(upload["headers"]["brimsel-log-md5"]), str(upload["parts"][0]["md5"]));
        QCOMPARE(str(upload["parts"][0]["fileName"]), logTag);
        // The upload's archive is gone once sent.
        QVERIFY(!QFileInfo::exists(QDir(PathConstant::vpnLogDirPath()).filePath(logTag)));
    }

    void feedbackUploadRefused() {
        QVERIFY(service_.addRule({{"path", "/brimsel/api/report/diagLog/upload"},
                                  {"status", 413},
                                  {"code", "ERR_TOO_LARGE"},
                                  {"msg", "The log archive is too large"}}));
        navigator_->push(AppPages::feedback);
        auto* form = page<FeedbackPage>();
        form->contentField()->setPlainText("Slow at night");
        form->emailField()->setText("alice@nuvro.test");
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(toast(), QString("The log archive is too large"), 30000);
        QCOMPARE(navigator_->currentRoute(), QString(AppPages::feedback));
        QCOMPARE(form->contentField()->toPlainText(), QString("Slow at night"));
    }

    void logViewerShowsAndClears() {
        loggerManager().clearOperationLogs();
        for (int i = 0; i < 50; ++i) {
            loggerManager().writeOperationLog(QString("record %1").arg(i));
        }
        navigator_->push(AppPages::log);
        auto* viewer = page<LogPage>();
        QVERIFY(viewer);
        // Opening the screen writes records of its own: the viewer shows what the log holds.
        QTRY_VERIFY(viewer->list()->model()->rowCount() >= 100);
        QCOMPARE(viewer->list()->model()->rowCount(), loggerManager().readOperationLogs().size());
        QVERIFY(viewer->list()->model()->index(0, 0).data().toString().endsWith("---record 0"));
        QTest::mouseClick(viewer->copyButton(), Qt::LeftButton);
        QVERIFY(QGuiApplication::clipboard()->text().contains("---record 49"));
        QCOMPARE(toast(), QString("copy success"));
        QTest::mouseClick(viewer->clearButton(), Qt::LeftButton);
        QTRY_COMPARE(viewer->list()->model()->rowCount(), 0);
        QVERIFY(loggerManager().readOperationLogs().isEmpty());
    }
};

QTEST_MAIN(TestSupportScreens)
#include "tst_support_screens.moc"
