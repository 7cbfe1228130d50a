// The support screens of a signed-in user against the reference service, in the application's
// window offscreen: a new report with pictures and the logs archive, the unread mark on the
// settings tab and in the list, the conversation with a reply and the closing, the feedback form
// with its log upload, the log viewer, the refusals on the way, and README's pictures.
#include "app/nuvro_app.h"
#include "base/file_utils.h"
#include "base/logger_manager.h"
#include "config/path_constant.h"
#include "global/global_state.h"
#include "i18n/messages.h"
#include "platform/client_manager.h"
#include "platform/device_utils.h"
#include "support/desktop_sandbox.h"
#include "support/file_dialog.h"
#include "support/reference_service.h"
#include "support/signed_in_app.h"
#include "support/temp_install.h"
#include "support/window_shot.h"
#include "support/zip_entries.h"
#include "ui/components/confirm_dialog.h"
#include "ui/components/dialog_button.h"
#include "ui/components/dialog_overlay.h"
#include "ui/components/entry_row.h"
#include "ui/components/icon_button.h"
#include "ui/components/info_dialog.h"
#include "ui/components/input_widget.h"
#include "ui/components/network_picture_cache.h"
#include "ui/components/overlay_host.h"
#include "ui/components/rounded_corners_button.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/feedback/feedback_page.h"
#include "ui/pages/log/log_page.h"
#include "ui/pages/main/main_page.h"
#include "ui/pages/main/main_tab_button.h"
#include "ui/pages/main/settings/settings_widget.h"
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
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

using Json = nlohmann::ordered_json;

const QString kCreate = "/brimsel/api/workTicket/create";
const QString kReply = "/brimsel/api/workTicket/reply";
const QString kClose = "/brimsel/api/workTicket/close";
const QString kDetails = "/brimsel/api/workTicket/desc/query";
const QString kFeedback = "/brimsel/api/report/problem/add";
const QString kUpload = "/brimsel/api/report/diagLog/upload";
// alice's report of the fixture, below the two help topics.
constexpr int kAliceReportRow = 2;

// Gives an empty text for null or a number, where get() would throw. A number therefore never
// equals an expected text, and numeric fields are compared directly instead.
QString str(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// Encodes a plain 120 x 90 picture in memory. The format picks the encoder, so the bytes are a
// real PNG or JPEG that an image reader accepts.
QByteArray pictureBytes(const QColor& colour, const char* format) {
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// The MD5 of a file as the service writes it: 32 lower-case hexadecimal digits.
QString md5Of(const QString& path) {
    // A file that cannot be opened counts as empty and gives the MD5 of no bytes, so a comparison
    // with the sum of a real archive fails instead of stopping the run.
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace

// One reference service runs for the whole class, while init() and cleanup() give each test, and
// each data row, its own signed-in application. The tests act on the widgets and then compare
// three views: the page, the requests the service recorded and the state it holds. Helpers that
// open a page return null on failure, so callers check the result with QVERIFY before they use it.
class TestSupportScreens : public QObject {
    Q_OBJECT

    DesktopSandbox desktop_;
    // Declared before signedIn_ and so destroyed after it: the application never outlives the
    // service it was built with.
    ReferenceService service_;
    std::unique_ptr<SignedInApp> signedIn_;
    // Borrowed from signedIn_ and valid only between init() and cleanup(). All the accessors below
    // go through it.
    NuvroApp* app_ = nullptr;

    GlobalState& global() { return GlobalState::instance(); }
    Navigator& navigator() { return *app_->navigator(); }
    DialogOverlay& dialogs() { return *app_->overlays()->dialogs(); }
    // Empty when no toast is up, so it can be polled with QTRY_COMPARE until the expected text
    // appears.
    QString toast() {
        const QLabel* shown = app_->overlays()->toasts()->toast();
        return shown ? shown->text() : QString();
    }
    template <typename Page>
    Page* page() {
        // Null when the current page is of another type, which makes it a check of the page as
        // well as an accessor.
        return qobject_cast<Page*>(navigator().currentPage());
    }
    // Searches the navigator's children instead of asking for the current page, so it does not
    // depend on which page is in front.
    MainPage* mainPage() { return navigator().findChild<MainPage*>(); }
    // Not a plain getter: every call clicks the second tab, and the tests use that to come back to
    // the settings.
    SettingsWidget* settingsTab() {
        QTest::mouseClick(mainPage()->tabButton(1), Qt::LeftButton);
        return mainPage()->settingsWidget();
    }
    // Returns at once if no loading is shown at that moment, including when it has not started
    // yet. Wait first for something that shows the action is under way, such as a route or a
    // toast.
    bool idle() {
        return QTest::qWaitFor([&] { return !dialogs().isLoading(); }, 30000);
    }
    bool atRoute(const char* route) {
        return QTest::qWaitFor([&] { return navigator().currentRoute() == route; }, 15000);
    }
    // Null if the path was never requested; otherwise a copy of the last record, which later
    // requests do not change.
    Json lastRequestTo(const QString& path) {
        const Json requests = service_.requestsTo(path);
        return requests.empty() ? Json() : requests.back();
    }
    // Lies inside the install of the current SignedInApp, so the path is only available while a
    // test runs.
    QString pictures() const { return signedIn_->install().path() + "/pictures"; }
    QString writePicture(const QString& name, const QByteArray& bytes) {
        const QString path = pictures() + "/" + name;
        // QFile does not create folders, so the folder has to exist before open(). mkpath() also
        // succeeds if it is already there, which lets a test write several pictures.
        QDir().mkpath(pictures());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            // Ends the whole run: without its picture a test would fail later at a far less
            // telling place.
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

    // The ticket list, opened from the settings tab's entry, once the service's reports are in.
    ReportRecordListPage* openList(std::size_t reports = 1) {
        // Failures are reported as null because QVERIFY returns without a value and cannot be used
        // in a function that returns a pointer.
        QTest::mouseClick(settingsTab()->feedbackEntry(), Qt::LeftButton);
        if (!atRoute(AppPages::reportRecordList) || !idle()) {
            return nullptr;
        }
        auto* list = page<ReportRecordListPage>();
        // The count must match exactly: two help topics plus the reports, so 2 + 1 = 3 rows by
        // default. With another report at the service the caller has to pass the new number, or
        // the wait runs out.
        const bool loaded =
            list &&
            QTest::qWaitFor([&] { return std::size_t(list->rows().size()) == 2 + reports; }, 15000);
        return loaded ? list : nullptr;
    }
    // The conversation of the list's row `row`.
    ReportDetailsPage* openTicket(int row) {
        // Expects the default of one report, so valid rows are 0 and 1 for the help topics and 2
        // for alice's report. The index is not checked here.
        ReportRecordListPage* list = openList();
        if (!list) {
            return nullptr;
        }
        QTest::mouseClick(list->rows()[row], Qt::LeftButton);
        if (!atRoute(AppPages::reportDetails)) {
            return nullptr;
        }
        // Loaded once the conversation holds at least the report's own entry.
        auto* logic = qobject_cast<ReportDetailsLogic*>(navigator().currentLogic());
        // The messages are awaited before idle(), which on its own could succeed before loading
        // has begun.
        if (!QTest::qWaitFor([&] { return !logic->state.messages().empty(); }, 15000) || !idle()) {
            return nullptr;
        }
        return page<ReportDetailsPage>();
    }
    ReportProblemPage* openNewReport() {
        ReportRecordListPage* list = openList();
        if (!list) {
            return nullptr;
        }
        pressMainButton(list->addButton());
        return atRoute(AppPages::reportProblem) ? page<ReportProblemPage>() : nullptr;
    }
    bool choosePictures(NineImageView* grid, const QStringList& names) {
        // The click opens the file dialog and chooseFiles() answers it. Callers then poll the grid
        // or the toast for the outcome instead of reading it at once.
        QTest::mouseClick(grid->addTile(), Qt::LeftButton);
        return chooseFiles(pictures(), names);
    }
    FeedbackPage* openFeedback() {
        // Goes straight to the route instead of clicking through the settings. Waiting for the
        // filled-in address makes sure that a test which edits the field starts from the account's
        // address, not from an empty field.
        navigator().push(AppPages::feedback);
        auto* form = page<FeedbackPage>();
        if (!form || !QTest::qWaitFor([&] { return !form->emailField()->text().isEmpty(); })) {
            return nullptr;
        }
        return form;
    }

private slots:
    void initTestCase() {
        // The service has to run before the client is prepared for it. prepareClientFor() returns
        // an empty note on success; any other text becomes the failure message.
        QVERIFY(service_.start());
        const QString note = prepareClientFor(service_);
        QVERIFY2(note.isEmpty(), qPrintable(note));
        // The picture chooser is the platform client's.
        ClientManager::init();
    }

    void init() {
        // Runs before every data row too, so a test with two rows signs in twice. app_ is set only
        // once the session is ready.
        signedIn_ =
            std::make_unique<SignedInApp>(service_, "alice@nuvro.test", "Passw0rd!", "dev-support");
        QVERIFY(signedIn_->isReady());
        app_ = &signedIn_->app();
    }

    void cleanup() {
        // Cleared before the object that owns the application goes, so it does not dangle between
        // tests.
        app_ = nullptr;
        signedIn_.reset();
    }

    // Two pictures through the system's dialog and the logs archive arrive with their names and
    // the archive's MD5; the archive holds the rotated logs of before, and the list shows the
    // new report first.
    void newReportWithPicturesAndLogs() {
        writePicture("screen.png", pictureBytes(Qt::darkGreen, "PNG"));
        writePicture("photo.jpg", pictureBytes(Qt::blue, "JPEG"));
        // Planted so that the archive has known content: this text must turn up again as nuvro.log
        // inside log1.zip.
        QVERIFY(FileUtils::writeFile("core started\n", PathConstant::vpnLogFilePath()));
        loggerManager().writeOperationLog("before the report");
        ReportProblemPage* form = openNewReport();
        QVERIFY(form);

        // Without a text nothing is packed or sent.
        pressMainButton(form->submitButton());
        QCOMPARE(toast(), translate("feedbackContentEmpty"));
        QVERIFY(service_.requestsTo(kCreate).empty());
        // log1.zip is what the finished archive contains further down, so a leftover here would
        // show that packing had begun.
        QVERIFY(!QFileInfo::exists(QDir(PathConstant::vpnLogDirPath()).filePath("log1.zip")));

        QVERIFY(choosePictures(form->input()->images(), {"screen.png", "photo.jpg"}));
        QTRY_COMPARE(form->input()->selectedImages().size(), 2);
        form->input()->textField()->setPlainText("No traffic after waking up");
        pressMainButton(form->submitButton());
        QVERIFY(atRoute(AppPages::reportRecordList));
        QCOMPARE(toast(), translate("submitSuccess"));

        const Json create = lastRequestTo(kCreate);
        QCOMPARE(str(create["query"]["content"]), QString("No traffic after waking up"));
        QCOMPARE(str(create["query"]["email"]), QString("alice@nuvro.test"));
        // The order matters: the archive first, then the pictures in the order they were chosen, 1
        // + 2 = 3 parts.
        const Json parts = create["parts"];
        QCOMPARE(parts.size(), std::size_t(3));
        QCOMPARE(str(parts[0]["name"]), QString("zeltoZip"));
        const QString archiveName = str(parts[0]["fileName"]);
        // The number in the name has 9 to 14 digits: logs_123456789.zip passes, one digit fewer
        // does not.
        QVERIFY2(QRegularExpression("^logs_\\d{9,14}\\.zip$").match(archiveName).hasMatch(),
                 qPrintable(archiveName));
        QCOMPARE(str(parts[1]["name"]), QString("zeltoImage"));
        QCOMPARE(str(parts[1]["fileName"]), QString("screen.png"));
        QCOMPARE(str(parts[2]["name"]), QString("zeltoImage"));
        QCOMPARE(str(parts[2]["fileName"]), QString("photo.jpg"));
        // The report's archive stays in the logs folder: the bytes sent are its bytes.
        const QString archive = QDir(PathConstant::vpnLogDirPath()).filePath(archiveName);
        // Compares the sum recorded for the received part with the file on disk, so a body cut
        // short or altered on the way would show.
        QCOMPARE(str(parts[0]["md5"]), md5Of(archive));
        const auto entries = zipEntries(archive);
        QVERIFY(entries);
        QCOMPARE(entries->keys(), QStringList({"log1.zip"}));
        // Archives are nested: the outer one holds only log1.zip, and that is opened in turn to
        // reach the log text.
        QCOMPARE(zipEntries(entries->value("log1.zip"))->value("nuvro.log"),
                 QByteArray("core started\n"));
        // 5101 is the number the service gives to the new report; the fixture's own is 5001.
        const Json stored = service_.state()["tickets"]["5101"];
        QCOMPARE(str(stored["logArchive"]["fileName"]), archiveName);
        QCOMPARE(stored["images"].size(), std::size_t(2));

        QVERIFY(idle());
        auto* list = page<ReportRecordListPage>();
        // Two help topics, the earlier report and the new one make 4. The new report takes row 2
        // and pushes the earlier one to row 3, so kAliceReportRow names a position here, not a
        // certain ticket.
        QTRY_COMPARE(list->rows().size(), 4);
        QVERIFY(list->rows()[kAliceReportRow]->accessibleName().startsWith(
            "No traffic after waking up"));
    }

    // Refusals of a new report keep what was typed and picked: a picture that is not one is left
    // out when chosen; a body larger than the service takes and a dropped connection end in a
    // toast on the unchanged form.
    void refusedReportKeepsTheForm_data() {
        // Holds either a settings patch for the service or a rule for one request; the test tells
        // them apart by the "settings" key.
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QString>("expectedToast");
        QTest::newRow("larger than the service takes")
            << QByteArray(R"({"settings": {"maxUploadBytes": 4000}})")
            << "The request body is larger than 4000 bytes";
        QTest::newRow("connection cut")
            << QByteArray(R"({"drop": true})") << translate("networkError");
    }
    void refusedReportKeepsTheForm() {
        QFETCH(QByteArray, fault);
        QFETCH(QString, expectedToast);
        const Json rule = Json::parse(fault.toStdString());
        // A limit is part of the service's state and needs no path. A rule is tied to the create
        // request, so opening the list and the form still works.
        if (rule.contains("settings")) {
            QVERIFY(service_.patchState(rule));
        } else {
            Json withPath = rule;
            withPath["path"] = kCreate.toStdString();
            QVERIFY(service_.addRule(withPath));
        }
        // PNG data ends with its own end chunk, so the 8000 zero bytes behind it leave the picture
        // readable. They alone put the body above the limit of 4000, whatever size the logs
        // archive has.
        writePicture("big.png", pictureBytes(Qt::red, "PNG") + QByteArray(8000, '\0'));
        // Only the content gives this file away, as its name has a picture's suffix. It must be
        // refused when chosen, before anything is sent.
        writePicture("notes.png", "these are notes, not a picture");
        ReportProblemPage* form = openNewReport();
        QVERIFY(form);
        QVERIFY(choosePictures(form->input()->images(), {"notes.png"}));
        QTRY_COMPARE(toast(), translateArgs("pictureUnusable", {"notes.png"}));
        QVERIFY(form->input()->selectedImages().isEmpty());
        QVERIFY(choosePictures(form->input()->images(), {"big.png"}));
        QTRY_COMPARE(form->input()->selectedImages().size(), 1);
        form->input()->textField()->setPlainText("Cannot connect");

        pressMainButton(form->submitButton());
        // Packing and sending take a while, hence the long wait. Only the start of the toast is
        // compared, so text may follow the reason.
        QTRY_VERIFY_WITH_TIMEOUT(toast().startsWith(expectedToast), 30000);
        QVERIFY(idle());
        QCOMPARE(navigator().currentRoute(), QString(AppPages::reportProblem));
        QCOMPARE(form->input()->text(), QString("Cannot connect"));
        QCOMPARE(form->input()->selectedImages(), QStringList({pictures() + "/big.png"}));
        // An accepted report would have been stored under 5101, as in
        // newReportWithPicturesAndLogs.
        QVERIFY(!service_.state()["tickets"].contains("5101"));
    }

    // A reply of the support desk added at the service marks the settings tab and the list;
    // reading the conversation clears both.
    void unreadMarkFollowsTheConversation() {
        // Starts from a read ticket, so that a mark seen later can only come from the reply added
        // below.
        QVERIFY(service_.patchState({{"tickets", {{"5001", {{"userReadStatus", "1"}}}}}}));
        SettingsWidget* tab = settingsTab();
        // A missing mark cannot be awaited, since it is also missing before the service has
        // answered. The pause gives the request time to start and idle() lets it finish.
        QTest::qWait(300);
        QVERIFY(idle());
        QVERIFY(!tab->feedbackEntry()->hasMark());
        // Leaves the settings before the reply is added, so that settingsTab() below really
        // switches back to them.
        QTest::mouseClick(mainPage()->tabButton(0), Qt::LeftButton);

        QVERIFY(service_.control("POST", "/tickets/reply",
                                 {{"orderId", 5001}, {"content", "Please try again"}}));
        tab = settingsTab();
        QTRY_VERIFY(tab->feedbackEntry()->hasMark());
        ReportRecordListPage* list = openList();
        QVERIFY(list);
        QVERIFY(!list->rows()[0]->isUnread());  // the help topics
        QVERIFY(!list->rows()[1]->isUnread());
        QVERIFY(list->rows()[kAliceReportRow]->isUnread());
        QCOMPARE(list->rows()[kAliceReportRow]->accessibleDescription(), translate("unreadReply"));

        QTest::mouseClick(list->rows()[kAliceReportRow], Qt::LeftButton);
        QVERIFY(atRoute(AppPages::reportDetails));
        QVERIFY(idle());
        auto* logic = qobject_cast<ReportDetailsLogic*>(navigator().currentLogic());
        // The macro evaluates its expression again on each try, so the lambda is called inside it
        // and reads the messages afresh each time.
        QTRY_VERIFY([&] {
            const auto& messages = logic->state.messages();
            return std::any_of(messages.begin(), messages.end(), [](const ReportMessage& m) {
                return m.fromStaff && m.content == "Please try again";
            });
        }());
        // Awaited before going back: the reading must have cleared the shared flag while the
        // conversation is still open.
        QTRY_VERIFY(!global().hasUnreadTicket());
        navigator().back();
        QVERIFY(atRoute(AppPages::reportRecordList));
        // The size is tested first because the list may still be filling, and row 2 would then be
        // out of range. The page is fetched anew on each try.
        QTRY_VERIFY(page<ReportRecordListPage>()->rows().size() == 3 &&
                    !page<ReportRecordListPage>()->rows()[kAliceReportRow]->isUnread());
        navigator().back();
        // Each try clicks the settings tab again, as the call sits inside the macro.
        QTRY_VERIFY(!settingsTab()->feedbackEntry()->hasMark());
    }

    // A reply with a picture from the send bar comes back with the picture shown; then the
    // question whether it is solved closes the ticket at the service.
    void replyWithAPictureThenClose() {
        writePicture("detail.png", pictureBytes(Qt::red, "PNG"));
        ReportDetailsPage* details = openTicket(kAliceReportRow);
        QVERIFY(details);
        QVERIFY(details->sendBar()->isVisible());

        QVERIFY(choosePictures(details->sendImages(), {"detail.png"}));
        QTRY_COMPARE(details->sendImages()->images().size(), 1);
        details->sendText()->setPlainText("Here is the screen");
        QTest::mouseClick(details->sendButton(), Qt::LeftButton);
        // An emptied text field is the sign that the reply was accepted, since a refused one keeps
        // its text. Only then is it worth reading the recorded request.
        QTRY_VERIFY(details->sendText()->toPlainText().isEmpty());
        QVERIFY(idle());
        QVERIFY(details->sendImages()->images().isEmpty());
        const Json reply = lastRequestTo(kReply);
        QCOMPARE(str(reply["query"]["content"]), QString("Here is the screen"));
        // The reply carries the number as text in the query; the closing further down sends it as
        // a JSON number in the body.
        QCOMPARE(str(reply["query"]["orderId"]), QString("5001"));
        QCOMPARE(str(reply["parts"][0]["name"]), QString("zeltoImage"));
        QCOMPARE(str(reply["parts"][0]["fileName"]), QString("detail.png"));

        // The sent picture is the last one in the conversation and has to be loaded back from the
        // service. The list is checked for being empty first, because last() needs an element.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const auto shown = details->conversation()->findChildren<NetworkPicture*>();
                return !shown.isEmpty() && shown.last()->isLoaded();
            }(),
            15000);
        const QString dir = screenshotFolder();
        if (!dir.isEmpty()) {
            QVERIFY(takeWindowShot(app_, dir, "report_details"));
        }

        // The desk has answered, so the question whether it is solved follows.
        MessageBubble* prompt = nullptr;
        // The question comes only after a delay of kPromptDelayMs, so the limit is that delay plus
        // 5000 ms. The search also stores the bubble in prompt, which is therefore set once the
        // wait has succeeded.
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
        pressMainButton(prompt->findChild<RoundedCornersButton*>());
        ConfirmDialog* confirm = nullptr;
        // The assignment is the condition: it is repeated until a ConfirmDialog is on top, and
        // confirm then points to it. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((confirm = qobject_cast<ConfirmDialog*>(dialogs().topDialog())));
        // The question is read from the accessible description, or from the name if the
        // description is empty.
        QCOMPARE(confirm->accessibleDescription().isEmpty() ? confirm->accessibleName()
                                                            : confirm->accessibleDescription(),
                 translate("closeProblemConfirm"));
        QTest::mouseClick(confirm->rightButton(), Qt::LeftButton);
        QVERIFY(atRoute(AppPages::reportRecordList));
        QCOMPARE(lastRequestTo(kClose)["body"]["orderId"], 5001);
        QCOMPARE(lastRequestTo(kClose)["body"]["userEmail"], "alice@nuvro.test");
        // "2" is the closed state, the same value replyToATicketClosedMeanwhile sets from the
        // desk's side.
        QCOMPARE(service_.state()["tickets"]["5001"]["orderStatus"], "2");
        QTRY_COMPARE(page<ReportRecordListPage>()->rows()[kAliceReportRow]->statusText(),
                     translate("closed"));
    }

    // The desk closes the ticket while the person writes: the reply is refused with the
    // service's reason and the send bar keeps the text and the picture.
    void replyToATicketClosedMeanwhile() {
        writePicture("late.png", pictureBytes(Qt::yellow, "PNG"));
        ReportDetailsPage* details = openTicket(kAliceReportRow);
        QVERIFY(details);
        QVERIFY(choosePictures(details->sendImages(), {"late.png"}));
        QTRY_COMPARE(details->sendImages()->images().size(), 1);
        details->sendText()->setPlainText("One more thing");
        // Changed only after the conversation has loaded and the bar is filled. Done earlier, the
        // page would open as closed and there would be no reply to refuse.
        QVERIFY(service_.patchState({{"tickets", {{"5001", {{"orderStatus", "2"}}}}}}));

        QTest::mouseClick(details->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(toast(), QString("This report is closed"));
        QVERIFY(idle());
        QCOMPARE(details->sendText()->toPlainText(), QString("One more thing"));
        QCOMPARE(details->sendImages()->images().size(), 1);
        // The one reply was there before; had the late one been stored, there would be 2.
        QCOMPARE(service_.state()["tickets"]["5001"]["replies"].size(), std::size_t(1));

        // An empty bar sends nothing.
        details->sendText()->clear();
        details->sendImages()->clear();
        // The refused reply above is among the recorded requests, so only those after this point
        // count. The pause below gives a wrongly sent request time to arrive.
        const qint64 since = service_.lastSeq();
        QTest::mouseClick(details->sendButton(), Qt::LeftButton);
        QTest::qWait(300);
        QVERIFY(service_.requestsTo(kReply, since).empty());
    }

    // A picture that is not at the service shows the stand-in; a help topic loads nothing, has
    // no send bar and never asks whether it is solved.
    void brokenPictureAndHelpTopic() {
        // The address is on the service's own download host but names a picture that was never put
        // there.
        const QString gone = service_.downloadHost() + "/uploads/5001/gone.png";
        QVERIFY(service_.control(
            "POST", "/tickets/reply",
            {{"orderId", 5001}, {"content", ""}, {"images", Json::array({gone.toStdString()})}}));
        ReportDetailsPage* details = openTicket(kAliceReportRow);
        QVERIFY(details);
        // Waits for the cache to give up on the address; before that, a picture that is not loaded
        // could simply still be on its way.
        QTRY_VERIFY_WITH_TIMEOUT(NetworkPictureCache::instance().isBroken(gone), 15000);
        const auto shown = details->conversation()->findChildren<NetworkPicture*>();
        QCOMPARE(shown.size(), 1);
        QVERIFY(!shown.first()->isLoaded());
        QCOMPARE(shown.first()->size(),
                 QSize(NetworkPicture::kFallbackWidth, NetworkPicture::kFallbackWidth));
        navigator().back();
        QVERIFY(atRoute(AppPages::reportRecordList));
        // Lets the list finish loading, so that its requests lie before the mark taken next.
        QVERIFY(idle());

        // Opening ticket 5001 has already queried details. Without this mark that request would
        // make the last check fail.
        const qint64 since = service_.lastSeq();
        QTest::mouseClick(page<ReportRecordListPage>()->rows()[0], Qt::LeftButton);
        QVERIFY(atRoute(AppPages::reportDetails));
        details = page<ReportDetailsPage>();
        QVERIFY(!details->sendBar()->isVisible());
        // The topic brings two pictures, yet no details request may be recorded for it: its
        // content does not come from that query.
        QTRY_COMPARE(details->conversation()->findChildren<NetworkPicture*>().size(), 2);
        auto* logic = qobject_cast<ReportDetailsLogic*>(navigator().currentLogic());
        QVERIFY(!logic->isPromptPending());
        QVERIFY(service_.requestsTo(kDetails, since).empty());
    }

    // The feedback form checks its fields, then sends its text and a log upload named by it,
    // with the archive's MD5 and the device code; the upload's archive is gone afterwards.
    void feedbackSendsTextAndLogs() {
        loggerManager().writeOperationLog("feedback time");
        FeedbackPage* form = openFeedback();
        QVERIFY(form);
        QCOMPARE(form->emailField()->text(), QString("alice@nuvro.test"));

        // The text is filled in first so that the address is the only thing wrong. An empty
        // address and "alice@", which lacks a domain, must give different messages.
        form->contentField()->setPlainText("The app is great");
        form->emailField()->setText("");
        pressMainButton(form->submitButton());
        QCOMPARE(toast(), translate("emailEmpty"));
        form->emailField()->setText("alice@");
        pressMainButton(form->submitButton());
        QCOMPARE(toast(), translate("emailInvalid"));
        QVERIFY(service_.requestsTo(kFeedback).empty());
        QVERIFY(service_.requestsTo(kUpload).empty());

        form->emailField()->setText("alice.work@nuvro.test");
        pressMainButton(form->submitButton());
        // The dialog appears once sending is over, so both requests can be read from here on.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<InfoDialog*>(dialogs().topDialog()), 30000);
        const Json feedback = lastRequestTo(kFeedback);
        QCOMPARE(str(feedback["body"]["problem"]), QString("The app is great"));
        QCOMPARE(str(feedback["body"]["reportEmail"]), QString("alice.work@nuvro.test"));
        // One name ties the two requests together: the tag in the feedback must equal the upload's
        // name header and its file name.
        const QString logTag = str(feedback["body"]["logTag"]);
        QVERIFY2(QRegularExpression("^logs_\\d{9,14}\\.zip$").match(logTag).hasMatch(),
                 qPrintable(logTag));
        const Json upload = lastRequestTo(kUpload);
        QCOMPARE(str(upload["headers"]["brimsel-log-name"]), logTag);
        // The device id comes from a coroutine; waitFor() runs the event loop until it has a
        // result.
        QCOMPARE(str(upload["headers"]["brimsel-devicecode"]),
                 QCoro::waitFor(DeviceUtils::getDeviceId()));
        // The header holds the sum the client worked out, the part the one recorded for the bytes
        // received, so equality shows the upload arrived whole.
        QCOMPARE(str(upload["headers"]["brimsel-log-md5"]), str(upload["parts"][0]["md5"]));
        QCOMPARE(str(upload["parts"][0]["name"]), QString("file"));
        QCOMPARE(str(upload["parts"][0]["fileName"]), logTag);
        QCOMPARE(service_.state()["diagLogs"].size(), std::size_t(1));
        // Unlike a report's archive, which stays in the logs folder, this one is removed after the
        // upload.
        QVERIFY(!QFileInfo::exists(QDir(PathConstant::vpnLogDirPath()).filePath(logTag)));

        QTest::mouseClick(qobject_cast<InfoDialog*>(dialogs().topDialog())->okButton(),
                          Qt::LeftButton);
        QTRY_COMPARE(navigator().currentRoute(), QString(AppPages::main));
    }

    // An upload the service refuses or that is cut off: the toast says why and the form keeps
    // its content.
    void feedbackUploadFails_data() {
        // The rows leave out the path, which the test adds, as both faults concern the upload.
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<QString>("expectedToast");
        QTest::newRow("refused") << QByteArray(R"({"status": 413, "code": "ERR_TOO_LARGE",
                             "msg": "The log archive is too large"})")
                                 << "The log archive is too large";
        QTest::newRow("cut off") << QByteArray(R"({"drop": true})") << translate("networkError");
    }
    void feedbackUploadFails() {
        QFETCH(QByteArray, rule);
        QFETCH(QString, expectedToast);
        Json fault = Json::parse(rule.toStdString());
        // Only the upload is made to fail; the feedback request itself has no rule against it.
        fault["path"] = kUpload.toStdString();
        QVERIFY(service_.addRule(fault));
        FeedbackPage* form = openFeedback();
        QVERIFY(form);
        form->contentField()->setPlainText("Slow at night");
        // The address filled in from the account is left as it is and is enough to pass the form's
        // checks.
        pressMainButton(form->submitButton());
        QTRY_VERIFY_WITH_TIMEOUT(toast().startsWith(expectedToast), 30000);
        QVERIFY(idle());
        QCOMPARE(navigator().currentRoute(), QString(AppPages::feedback));
        QCOMPARE(form->contentField()->toPlainText(), QString("Slow at night"));
        QCOMPARE(form->emailField()->text(), QString("alice@nuvro.test"));
        // The archive must be removed after a failure too, or each new attempt would leave another
        // one behind.
        QVERIFY(
            QDir(PathConstant::vpnLogDirPath()).entryList({"logs_*.zip"}, QDir::Files).isEmpty());
    }

    // The viewer shows what the operation log holds, copies it and clears it.
    void logViewerShowsAndClears() {
        // Signing in may have logged something already; with an empty log "record 0" is the first
        // row.
        loggerManager().clearOperationLogs();
        for (int i = 0; i < 50; ++i) {
            loggerManager().writeOperationLog(QString("record %1").arg(i));
        }
        navigator().push(AppPages::log);
        auto* viewer = page<LogPage>();
        QVERIFY(viewer);
        // Each record takes two rows, its text and an empty one, so 50 records give 100: record 0
        // is in row 0 and row 1 is empty. More rows are accepted because the application may log
        // on its own.
        QTRY_VERIFY(viewer->list()->model()->rowCount() >= 100);
        QCOMPARE(viewer->list()->model()->rowCount(), loggerManager().readOperationLogs().size());
        QVERIFY(viewer->list()->model()->index(0, 0).data().toString().endsWith("---record 0"));
        QCOMPARE(viewer->list()->model()->index(1, 0).data().toString(), QString());
        QTest::mouseClick(viewer->copyButton(), Qt::LeftButton);
        // Looking for the last record written shows that the copy reaches to the end of the log,
        // not just over the first rows.
        QVERIFY(QGuiApplication::clipboard()->text().contains("---record 49"));
        QCOMPARE(toast(), QString("copy success"));
        QTest::mouseClick(viewer->clearButton(), Qt::LeftButton);
        // Both sides are checked: the rows on the page and the stored log behind them.
        QTRY_COMPARE(viewer->list()->model()->rowCount(), 0);
        QVERIFY(loggerManager().readOperationLogs().isEmpty());
    }

    // README's pictures, taken under Xvfb with NUVRO_SCREENSHOT_DIR set (see README); the
    // conversation's picture is taken by replyWithAPictureThenClose.
    void screenshots() {
        const QString dir = screenshotFolder();
        // Without a target folder this is a skip, not a failure, so ordinary runs stay green.
        if (dir.isEmpty()) {
            QSKIP("README's pictures are taken under Xvfb with NUVRO_SCREENSHOT_DIR set");
        }
        writePicture("screen.png", pictureBytes(QColor("#1AAD19"), "PNG"));
        writePicture("photo.jpg", pictureBytes(QColor("#78C1F3"), "JPEG"));
        ReportProblemPage* form = openNewReport();
        QVERIFY(form);
        QVERIFY(choosePictures(form->input()->images(), {"screen.png", "photo.jpg"}));
        // The form is photographed only once both pictures are in the grid, otherwise the shot
        // could show it half filled.
        QTRY_COMPARE(form->input()->selectedImages().size(), 2);
        form->input()->textField()->setPlainText("No traffic after waking up");
        QVERIFY(takeWindowShot(app_, dir, "report_form"));
        pressMainButton(form->submitButton());
        QVERIFY(atRoute(AppPages::reportRecordList));
        QVERIFY(idle());
        // Waits for the new report's row, 2 + 1 + 1 = 4, so that the shot shows the complete list.
        QTRY_COMPARE(page<ReportRecordListPage>()->rows().size(), 4);
        QTest::qWait(2600);  // the thank-you toast has gone
        QVERIFY(takeWindowShot(app_, dir, "report_list"));
    }
};

int main(int argc, char* argv[]) {
    // The application object comes first, as widgets need one, and is destroyed last because test
    // is declared after it. qExec() returns the number of failed tests, so the exit code is 0 only
    // if none failed.
    QApplication app(argc, argv);
    TestSupportScreens test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_support_screens.moc"
