// No task starts inside another: a click on a task command served in a running task's turns
// (its preparation, its factor and listing turns, its answer box) is refused, so the stack
// stays flat and each task records its one row.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/numberedit.h"

#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Every way a person starts the three tasks: the buttons and the commands behind the menu items.
void clickEveryTask(const MainWindowUi &ui)
{
    for (ImageButton *button : {ui.btbTestPrime, ui.btbLoadPrimes, ui.btbFactorPrimes})
        QTest::mouseClick(button, Qt::LeftButton);
    for (CommandAction *command : {ui.ActTestPrime, ui.ActLoadPrimes, ui.ActFactorPrimes})
        command->trigger();
}

} // namespace

class TaskNestingTests : public QObject
{
    Q_OBJECT

private slots:
    void clicksDuringATaskStartNothing_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("boxes");
        for (const char *task : {"ActTestPrime", "ActLoadPrimes", "ActFactorPrimes"})
            QTest::addRow("%s, while the entry is prepared", task) << task << "preparation" << (task[3] == 'T' ? 1 : 0);
        QTest::newRow("ActLoadPrimes, in its turns") << "ActLoadPrimes" << "turns" << 0;
        QTest::newRow("ActFactorPrimes, in its turns") << "ActFactorPrimes" << "turns" << 0;
        QTest::newRow("ActTestPrime, while its answer is shown") << "ActTestPrime" << "answer" << 1;
    }
    void clicksDuringATaskStartNothing()
    {
        QFETCH(QString, task);
        QFETCH(QString, when);
        QFETCH(int, boxes);
        TaskWindow w;
        w.ui().edtNumber->setText(QStringLiteral("5040"));
        int served = 0;
        const auto clickOnce = [&] {
            if (served++ == 0)
                clickEveryTask(w.ui());
        };
        if (when == QLatin1String("preparation")) {
            // Pending input is served by the preparation's one turn.
            QTimer::singleShot(0, &w.window.operator*(), clickOnce);
        } else if (when == QLatin1String("turns")) {
            // The progress text changes just before the task hands the window its turn.
            QObject::connect(w.ui().lblProgress, &CaptionLabel::captionChanged, &*w, [&] {
                if (w->isTaskRunning())
                    QTimer::singleShot(0, &*w, clickOnce);
            });
        } else {
            w.dialogs.onShow = [&](const MessageRequest &) { clickOnce(); };
        }
        auto *command = w->findChild<CommandAction *>(task);
        QVERIFY(command);
        command->trigger();
        QVERIFY(served > 0);
        QCOMPARE(w.historyRows(), 1);
        QCOMPARE(w.dialogs.boxes.size(), boxes);
        QVERIFY(!w->isTaskRunning());
        // The clicks took the focus out of the entry; it is not entered again behind the user's back.
        QCOMPARE(w.ui().edtNumber->text(), QStringLiteral("5040"));
        // Refused, not lost for good: the commands are there again once the task has ended.
        QTest::mouseClick(w.ui().btbFactorPrimes, Qt::LeftButton);
        QCOMPARE(w.historyRows(), 2);
    }
};

ORVANTA_TEST_MAIN(TaskNestingTests)

#include "tst_tasknesting.moc"
