// The number entry as the three tasks prepare it: a text that is no number after its
// zeros are stripped is refused with one box, and the task ends without touching anything.
#include "taskwindow.h"

#include "ui/actions.h"
#include "history/historygrid.h"
#include "ui/listbox/tlistbox.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QTest>

class EntryTests : public QObject
{
    Q_OBJECT

private slots:
    void refusedEntry_data();
    void refusedEntry();
};

void EntryTests::refusedEntry_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("entry");

    QTest::newRow("primality test of 000") << "ActTestPrime" << "000";
    QTest::newRow("listing of 000") << "ActLoadPrimes" << "000";
    QTest::newRow("listing of 0") << "ActLoadPrimes" << "0";
    QTest::newRow("factorization of 000") << "ActFactorPrimes" << "000";
}

void EntryTests::refusedEntry()
{
    QFETCH(QString, command);
    QFETCH(QString, entry);
    TaskWindow w;
    // Results of an earlier task that a refused entry must leave alone.
    w->ListBox1->add(2);
    w->ListBox1->add(3);
    w->lblTotal->setCaption(QStringLiteral("Total = 2"));
    w->lblDecompose->setCaption(QStringLiteral("6 = 2 x 3"));
    const QString before = availability(*w.window);
    w->edtNumber->setText(entry);

    auto *action = w->findChild<TAction *>(command);
    QVERIFY(action);
    action->trigger();

    QCOMPARE(w.dialogs.boxes.size(), 1);
    QCOMPARE(boxLine(w.dialogs.boxes.first()),
             QStringLiteral("Atenção | O valor máximo permitido é 2147483647! | error"));
    QCOMPARE(w->edtNumber->text(), QString());
    QCOMPARE(w.historyRows(), 0);
    QCOMPARE(w->ListBox1->items(), QStringList({"2", "3"}));
    QCOMPARE(w->lblTotal->text(), QStringLiteral("Total = 2"));
    QCOMPARE(w->lblDecompose->text(), QStringLiteral("6 = 2 x 3"));
    QCOMPARE(w.picture(), QStringLiteral("numbers"));
    QCOMPARE(w.progressTexts, QStringList());
    QCOMPARE(availability(*w.window), before);
    QVERIFY(!QApplication::overrideCursor());
}

int runEntryTests(int argc, char **argv)
{
    EntryTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_entry.moc"
