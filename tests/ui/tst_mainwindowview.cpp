// What the main window shows and tells a screen reader beyond its texts: the newest history
// row kept in view as the table fills, and the names of the progress bar and the picture.
#include "testkit/window/mainwindowfixture.h"
#include "testkit/window/testmain.h"
#include "history/historymodel.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/historygrid.h"
#include "ui/numberedit.h"

#include <QAccessible>
#include <QFile>
#include <QProgressBar>
#include <QScrollBar>

namespace {

QString accessibleName(QWidget *widget)
{
    // A widget without an interface yields a marker text, so a comparison fails with a readable
    // value and not a crash. The marker is the same for every widget, so pictureIsNamed(), which
    // expects differing names, fails on it too.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

// The two helpers stand outside the private slots section, so Qt Test does not take them for
// tests.
class MainWindowViewTest : public QObject, private MainWindowFixture
{
    Q_OBJECT

    void run(const QString &command, const QString &number)
    {
        ui().edtNumber->setText(number);
        // Makes the command available for the number just set. Without it the check below could
        // see the state left by the previous entry.
        w().idleUpdate();
        // Any word other than "test" or "list" means factorization, so a misspelt command would
        // factor the number.
        CommandAction *action = command == "test"   ? ui().ActTestPrime
                                : command == "list" ? ui().ActLoadPrimes
                                                    : ui().ActFactorPrimes;
        // A failure here is recorded but leaves just this helper; the calling test carries on.
        QVERIFY2(action->isEnabled(), qPrintable(command));
        action->trigger();
    }

    void useEnglishFile(const QString &progressCaption)
    {
        QFile file(m_window->programFolder.filePath(QStringLiteral("English.lng")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is closed, and its bytes written out, when the function returns. Call this
        // before triggering ActEnglish, which reads the caption from it.
        file.write("[PRIMEFACTORS]\r\nlblProgress.Caption=" + progressCaption.toUtf8() + "\r\n");
    }

private slots:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    void newestRowIsShown_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");

        QTest::newRow("primality tests") << "test" << "17" << "Primo?";
        QTest::newRow("listings") << "list" << "30" << "Números primos";
        QTest::newRow("factorizations") << "factor" << "12" << "Factorização";
    }
    void newestRowIsShown()
    {
        QFETCH(QString, command);
        QFETCH(QString, number);
        QFETCH(QString, name);

        HistoryGrid *grid = ui().JvStringGrid1;
        // Far more rows than the table shows at once.
        const int shown = grid->viewport()->height() / grid->rowHeight(0);
        // With no visible row the loop would not run at all and the test would prove nothing.
        QVERIFY(shown >= 2);
        const int runs = 3 * shown;
        for (int i = 1; i <= runs; ++i) {
            run(command, number);
            // The header is not counted here, so every run must add exactly one row.
            QCOMPARE(m_window->historyRows(), i);
            const QModelIndex last = grid->history()->index(grid->history()->rowCount() - 1, 0);
            QVERIFY(last.isValid());
            const QRect rect = grid->visualRect(last);
            // Both rectangles are in viewport coordinates. The row must lie wholly inside: one cut
            // by the lower edge fails.
            QVERIFY2(grid->viewport()->rect().contains(rect),
                     qPrintable(QStringLiteral("row %1 at y %2..%3 of %4").arg(i).arg(rect.top()).arg(rect.bottom())
                                    .arg(grid->viewport()->height())));
            QCOMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
        }
        // Shows that the table really overflowed. If everything fitted, value and maximum would
        // both be 0 and the check in the loop would mean nothing.
        QVERIFY(grid->verticalScrollBar()->maximum() > 0);

        // The rows and the file are those of any run.
        const QList<QStringList> rows = grid->history()->rows();
        // Starts at 1 because row 0 is the header.
        for (int row = 1; row <= runs; ++row) {
            QCOMPARE(rows[row][0], number);
            QCOMPARE(rows[row][1], name);
        }
        ui().ActClose->trigger();
        QFile file(m_dir->filePath("Historical.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY2(text.startsWith(QStringLiteral("%1 linhas\r\n4 colunas\r\n").arg(runs + 1)), qPrintable(text.left(40)));
        // Two count lines, the header and one line per run: 15 runs give "16 linhas" and 18 line
        // ends.
        QCOMPARE(text.count(QStringLiteral("\r\n")), runs + 3);
    }

    void progressBarIsNamedByItsLabel()
    {
        QProgressBar *bar = ui().JvProgressBar1;
        CaptionLabel *label = ui().lblProgress;
        QVERIFY(!label->caption().isEmpty());
        QCOMPARE(accessibleName(bar), label->caption());

        // Every text the label shows during a task names the bar at that moment.
        int checked = 0;
        // Compares at the moment of the signal, so a name that catches up later fails. QCOMPARE
        // leaves the lambda alone, and the task goes on.
        connect(label, &CaptionLabel::captionChanged, bar, [&](const QString &caption) {
            ++checked;
            QCOMPARE(accessibleName(bar), caption);
        });
        run("factor", "1000");
        // One change could be the final reset, so more than one is required to show that captions
        // during the task were checked.
        QVERIFY(checked > 1);
        QCOMPARE(accessibleName(bar), label->caption());

        useEnglishFile(QStringLiteral("Progress:"));
        w().idleUpdate();
        ui().ActEnglish->trigger();
        QCOMPARE(label->caption(), QStringLiteral("Progress:"));
        QCOMPARE(accessibleName(bar), QStringLiteral("Progress:"));
    }

    void pictureIsNamed()
    {
        QWidget *picture = ui().imgPrime;
        QCOMPARE(m_window->picture(), QStringLiteral("numbers"));
        const QString numbers = accessibleName(picture);
        QVERIFY(!numbers.isEmpty());

        // The name tells the pictures apart.
        run("list", "30");
        // A listing leaves a different picture in place, which gives a second name to compare with
        // the first.
        QCOMPARE(m_window->picture(), QStringLiteral("arabe"));
        const QString arabe = accessibleName(picture);
        QVERIFY(!arabe.isEmpty());
        QVERIFY(arabe != numbers);

        // It follows a language switch.
        useEnglishFile(QStringLiteral("Progress:"));
        w().idleUpdate();
        ui().ActEnglish->trigger();
        const QString english = accessibleName(picture);
        QVERIFY(!english.isEmpty());
        // The language file has no entry for the picture, so its new name has to come from
        // somewhere else.
        QVERIFY2(english != arabe, qPrintable(english));
    }
};

// Provides this test program's own entry point, and the .moc include after it again serves the
// class defined here.
ORVANTA_TEST_MAIN(MainWindowViewTest)

#include "tst_mainwindowview.moc"
