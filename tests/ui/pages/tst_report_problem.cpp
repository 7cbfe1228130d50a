/*
 * Tests ticket badges, the feedback form's checks, ticket conversations and the picture grid,
 * driving the logic classes and the grid widget directly instead of opening pages. Conversations
 * go in through setArguments and onInit, and their messages are flattened to strings so that a
 * whole list compares at once. Requests are pointed at an address that refuses them, which makes
 * the failure path repeatable. Errors are read back from the current ToastOverlay, which the tests
 * share, so a toast can outlast the step that raised it.
 */
#include "config/app_config.h"
#include "i18n/language.h"
#include "i18n/messages.h"
#include "support/overlay_window.h"
#include "support/temp_install.h"
#include "ui/components/toast_overlay.h"
#include "ui/pages/feedback/feedback_logic.h"
#include "ui/pages/report_problem/help_topics.h"
#include "ui/pages/report_problem/report_details/report_details_logic.h"
#include "ui/pages/report_problem/widgets/nine_image_view.h"
#include "ui/pages/report_problem/work_ticket_argument.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

using Kind = ReportMessage::Kind;

// Gives an empty string both when there is no overlay and when the overlay has no toast, so
// callers cannot tell the two apart.
QString toastText() {
    QLabel* toast = ToastOverlay::current() ? ToastOverlay::current()->toast() : nullptr;
    return toast ? toast->text() : QString();
}

// What a conversation shows, message by message: author, kind and content.
QStringList shape(const std::vector<ReportMessage>& messages) {
    QStringList lines;
    for (const ReportMessage& message : messages) {
        // A kind that is neither text nor picture is written as "finish", so a new kind would need
        // its own branch to be told apart here.
        const char* kind = message.kind == Kind::text      ? "text"
                           : message.kind == Kind::picture ? "picture"
                                                           : "finish";
        // One arg call fills the three places in a single pass, so a percent sequence inside the
        // content, as in an escaped address, is not taken for a placeholder.
        lines
            << QString("%1 %2 %3").arg(message.fromStaff ? "staff" : "user", kind, message.content);
    }
    return lines;
}

}  // namespace

class TestReportProblem : public QObject {
    Q_OBJECT

    TempInstall install_;
    OverlayWindow window_;

    // Writes a file into the temporary install and returns its path. With a format it is a real
    // 8x8 image; with a null format it is plain text, whatever extension the name has. A repeated
    // name overwrites the earlier file.
    QString picture(const QString& name, const char* format) {
        const QString path = install_.path() + "/" + name;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (format) {
            image.save(path, format);
        } else {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("not a picture at all");
        }
        return path;
    }

private slots:
    void initTestCase() {
        // Runs before the data functions, so the translate() calls in their rows already resolve
        // in English.
        Language::currentLocale().set(QLocale("en_US"));
        AppConfig::instance().environment.downloadHost = "http://download.test";
        // Nothing listens here: every request fails at once.
        AppConfig::instance().environment.apiHost = "http://127.0.0.1:1";
    }

    void statusBadge_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("open") << "1" << translate("open") << QColor("#78C1F3");
        QTest::newRow("closed") << "2" << translate("closed") << QColor("#6DB784");
        // Codes 3 and 4 share one badge, while an unlisted code such as 5 and an empty one both
        // give no text on white instead of failing.
        QTest::newRow("handled") << "3" << translate("progress") << QColor("#EB6B40");
        QTest::newRow("handled too") << "4" << translate("progress") << QColor("#EB6B40");
        QTest::newRow("unknown") << "5" << QString() << QColor(Qt::white);
        QTest::newRow("missing") << "" << QString() << QColor(Qt::white);
    }

    void statusBadge() {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(TicketStatus::text(code), text);
        QCOMPARE(TicketStatus::color(code), colour);
    }

    // The feedback form's checks stop at the first that fails, in the form's order.
    void feedbackChecks_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("failure");
        // Both fields are empty here, yet the content rule is the one expected: this row pins the
        // order of the checks.
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "feedbackContentEmpty";
        // The address is valid, so the failure can come from the content alone: blanks and line
        // breaks count as nothing typed.
        QTest::newRow("only blanks") << "  \n "
                                     << "a@b.co"
                                     << "feedbackContentEmpty";
        QTest::newRow("text without address") << "Slow"
                                              << ""
                                              << "emailEmpty";
        QTest::newRow("address without domain") << "Slow"
                                                << "alice@"
                                                << "emailInvalid";
        QTest::newRow("both well-formed") << "Slow"
                                          << "alice.work@nuvro.test"
                                          << "";
    }

    void feedbackChecks() {
        QFETCH(QString, content);
        QFETCH(QString, email);
        QFETCH(QString, failure);
        // An empty result stands for "no check failed". The rule's name is handed over as data
        // plus size, so the conversion does not depend on a terminating null.
        const auto first = AccountRules::firstFailure(FeedbackLogic::checks(content, email));
        QCOMPARE(
            first ? QString::fromLatin1(first->name().data(), first->name().size()) : QString(),
            failure);
    }

    // A help topic is answered by the client: its title, then the pictures, no request, no
    // send bar and never the solved question.
    void helpTopicConversation() {
        const auto topics = HelpTopics::tickets();
        QCOMPARE(topics.size(), std::size_t(2));
        QCOMPARE(topics[0].feedbackContent, translate("howToConnect"));
        QCOMPARE(topics[0].createTimestamp, HelpTopics::kCreateTimestamp);

        ReportDetailsLogic logic;
        logic.setArguments(WorkTicketArgument::of(topics[1]));
        logic.onInit();
        logic.onReady();
        // No event loop turn lies between onReady and this comparison, so the messages must be
        // built synchronously; an answer arriving later could not satisfy it.
        QCOMPARE(shape(logic.state.messages()),
                 QStringList({"user text " + translate("howToSelectLocation"),
                              "staff picture http://download.test/faq/chooseline1.png",
                              "staff picture http://download.test/faq/chooseline2.png",
                              "staff picture http://download.test/faq/chooseline3.png"}));
        for (const ReportMessage& message : logic.state.messages()) {
            QCOMPARE(message.createdMs, HelpTopics::kMessageTime);
        }
        QVERIFY(logic.state.closed());
        QVERIFY(!logic.isPromptPending());
    }

    // When the conversation cannot be loaded the ticket's own entry stays, without an empty
    // bubble for a report that is only pictures, and the reason shows.
    void conversationThatCannotBeLoaded() {
        // The ticket's text is left unset, so its two pictures are the only content to show.
        // Status 3 is one of the "progress" codes, hence not closed below.
        WorkTicketListResponseData ticket;
        ticket.orderId = 77;
        ticket.orderStatus = "3";
        ticket.images = {"http://download.test/a.png", "http://download.test/b.png"};
        ReportDetailsLogic logic;
        logic.setArguments(WorkTicketArgument::of(ticket));
        logic.onInit();
        // load() is awaited directly instead of going through onReady: waitFor spins an event loop
        // until the task ends, so the failed request has been dealt with before the checks.
        QCoro::waitFor(logic.load());
        QCOMPARE(shape(logic.state.messages()),
                 QStringList({"user picture http://download.test/a.png",
                              "user picture http://download.test/b.png"}));
        QVERIFY(!logic.state.closed());
        QVERIFY(!logic.isPromptPending());
        // Compares the beginning only, which leaves room for details after the translated message.
        QVERIFY(toastText().startsWith(translate("networkError")));
        // The message ids are fresh each time.
        QVERIFY(logic.state.messages()[0].id != logic.state.messages()[1].id);
    }

    void choosingPictures_data() {
        QTest::addColumn<int>("already");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing chosen") << 1 << 0 << 1 << QString();
        QTest::newRow("fills the grid") << 1 << 3 << 4 << QString();
        // A batch that does not fit is refused whole, not cut down: 2 + 3 exceeds the four places,
        // so the grid stays at 2 and the toast names the 4 - 2 = 2 places left. On a full grid
        // that number is 0.
        QTest::newRow("three onto two") << 2 << 3 << 2 << "选择失败，最多能选择2张图片";
        QTest::newRow("one onto a full grid") << 4 << 1 << 4 << "选择失败，最多能选择0张图片";
    }

    void choosingPictures() {
        QFETCH(int, already);
        QFETCH(int, chosen);
        QFETCH(int, after);
        QFETCH(QString, toast);
        NineImageView grid(300);
        QStringList files;
        for (int i = 0; i < already + chosen; ++i) {
            files << picture(QString("p%1.png").arg(i), "PNG");
        }
        grid.add(files.mid(0, already));
        // A marker toast replaces whatever an earlier row or the first add left behind. If "-" is
        // still there afterwards, the second add raised no toast.
        ToastOverlay::current()->showToast("-");
        grid.add(files.mid(already));
        QCOMPARE(grid.images().size(), after);
        // The tile for adding exists while there is room: with 4 pictures it must be gone, with 2
        // it must still be there.
        QCOMPARE(grid.addTile() != nullptr, after < NineImageView::kMaxImages);
        QCOMPARE(toastText(), toast.isEmpty() ? QString("-") : toast);
    }

    // Files that are missing or not really pictures are left out, and the toast names them.
    void unusablePicturesAreNamed() {
        NineImageView grid(300);
        const QString good = picture("good.jpg", "JPEG");
        // The name promises a PNG but the content is text, so a check of the extension alone would
        // let it through.
        const QString fake = picture("fake.png", nullptr);
        grid.add({good, fake, install_.path() + "/missing.png"});
        QCOMPARE(grid.images(), QStringList({good}));
        // The toast lists bare file names without their directory, in the order they were added,
        // joined by a comma and a blank. The good picture of the same batch is still kept.
        QCOMPARE(toastText(), translateArgs("pictureUnusable", {"fake.png, missing.png"}));
        grid.remove(0);
        QVERIFY(grid.images().isEmpty());
    }
};

QTEST_MAIN(TestReportProblem)
#include "tst_report_problem.moc"
