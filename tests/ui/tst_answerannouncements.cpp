// What a screen reader hears when a task ends: the factorization's text and the listing's
// total from the window's live region, without a focus change; nothing more for a primality
// test, whose box speaks; and the status bar's clock quiet, though it reads the time when asked.
// The history's column headers are the title row's texts.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/historygrid.h"
#include "ui/numberedit.h"
#include "ui/statusbar.h"

#include <QAccessible>
#include <QTest>

namespace {

struct Heard
{
    QPointer<QObject> object;
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

QList<Heard> g_heard;

void record(QAccessibleEvent *event)
{
    QAccessibleInterface *face = event->accessibleInterface();
    g_heard.append({event->object(), event->type(), face ? face->role() : QAccessible::NoRole,
                    face ? face->text(QAccessible::Name) : QString()});
}

// What the window's live region said, in order.
QStringList announced()
{
    QStringList texts;
    for (const Heard &heard : std::as_const(g_heard))
        if (heard.role == QAccessible::Notification && heard.type == QAccessible::NameChanged)
            texts << heard.name;
    return texts;
}

} // namespace

class AnswerAnnouncementsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bridge: run under with-reader.sh", 10000);
        QAccessible::installUpdateHandler(&record);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void taskEndIsAnnounced_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("task"); // 0 factorization, 1 listing, 2 primality test
        QTest::addColumn<QString>("heard"); // empty: the total shown; "-": nothing
        QTest::newRow("factorization: its text") << "12" << 0 << "12 = 2 x 2 x 3";
        QTest::newRow("listing: its total") << "100" << 1 << "";
        QTest::newRow("primality test: its box speaks, nothing more") << "7" << 2 << "-";
    }
    void taskEndIsAnnounced()
    {
        QFETCH(QString, entry);
        QFETCH(int, task);
        QFETCH(QString, heard);
        TaskWindow w;
        // The focus the task must leave alone is the active window's, not one still settling.
        QVERIFY(QTest::qWaitForWindowActive(&*w));
        w.ui().edtNumber->setText(entry);
        w->idleUpdate();
        QWidget *focus = QApplication::focusWidget();
        g_heard.clear();
        QAction *command[] = {w.ui().ActFactorPrimes, w.ui().ActLoadPrimes, w.ui().ActTestPrime};
        command[task]->trigger();
        QApplication::processEvents();
        const QStringList expected = heard == u"-" ? QStringList()
            : QStringList{heard.isEmpty() ? w.ui().lblTotal->text() : heard};
        QCOMPARE(announced(), expected);
        QCOMPARE(QApplication::focusWidget(), focus);
    }

    void clockIsQuietButReadable()
    {
        TaskWindow w;
        QLabel *clock = w.ui().JvClock1;
        g_heard.clear();
        QTest::qWait(3200);
        const qsizetype changes = std::count_if(g_heard.cbegin(), g_heard.cend(), [clock](const Heard &heard) {
            return heard.object == clock && heard.type == QAccessible::NameChanged;
        });
        QCOMPARE(changes, 0);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(clock);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), clock->text());
        QVERIFY(!clock->text().isEmpty());
    }

    void columnHeadersAreTheTitles()
    {
        TaskWindow w;
        HistoryGrid *grid = w.ui().JvStringGrid1;
        QAbstractItemModel *model = grid->model();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        QVERIFY(model->rowCount() >= 1);
        for (int column = 0; column < model->columnCount(); ++column) {
            const QString title = model->index(0, column).data().toString();
            QVERIFY(!title.isEmpty());
            QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), title);
            QCOMPARE(table->tableInterface()->columnDescription(column), title);
            QAccessibleInterface *cell = table->tableInterface()->cellAt(0, column);
            QVERIFY(cell && cell->tableCellInterface());
            const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(headers.size(), 1);
            const QString heard = headers.first()->text(QAccessible::Name);
            // Qt 6.4 makes the header cells anew for each caller and leaves them to it.
            for (QAccessibleInterface *header : headers)
                QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
            QCOMPARE(heard, title);
        }
    }
};

ORVANTA_TEST_MAIN(AnswerAnnouncementsTest)

#include "tst_answerannouncements.moc"
