// Every answer readable whole: the decomposition's label and the history's cells give their
// whole text in a tooltip when it does not fit, and to screen readers always; the label's
// text can be selected and copied.
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/historygrid.h"
#include "ui/numberedit.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// The factors of 536870912, which is 2 to the 29th, in the form the program is expected to print:
// 29 digits and 28 separators of three characters, 113 in all.
QString twentyNineTwos()
{
    QStringList twos;
    for (int i = 0; i < 29; ++i)
        twos << QStringLiteral("2");
    return twos.join(QStringLiteral(" x "));
}

// Reads the name through Qt's accessibility layer, the way a screen reader gets it. An object
// without an interface gives an empty string, which fails the comparison with a whole answer
// instead of crashing the test.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// A window that has factorized entry.
std::unique_ptr<TaskWindow> factorized(const QString &entry)
{
    auto w = std::make_unique<TaskWindow>();
    // The entry has to be in place before the action is triggered. The tests read the results
    // straight afterwards, without waiting, so the work must be over when trigger() returns.
    w->ui().edtNumber->setText(entry);
    w->ui().ActFactorPrimes->trigger();
    return w;
}

} // namespace

// Qt Test runs each test once for every row of the function with the same name plus _data.
class WholeAnswersTest : public QObject
{
    Q_OBJECT

private slots:
    void answerReadWhole_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("factors");
        // Whether the answer is too long for its place, and so whether a tooltip is expected. Both
        // tests use it, so a row must be cut, or fit, in the label and in the history cell alike.
        QTest::addColumn<bool>("cut");
        QTest::newRow("short: fits, no tooltip") << "12" << "2 x 2 x 3" << false;
        QTest::newRow("29 factors: cut, whole in the tooltip") << "536870912" << twentyNineTwos() << true;
    }
    void answerReadWhole()
    {
        QFETCH(QString, entry);
        QFETCH(QString, factors);
        QFETCH(bool, cut);
        const std::unique_ptr<TaskWindow> w = factorized(entry);
        CaptionLabel *label = w->ui().lblDecompose;
        const QString whole = entry + QStringLiteral(" = ") + factors;
        QCOMPARE(label->text(), whole);
        QCOMPARE(label->toolTip(), cut ? whole : QString());
        // Compared in both rows, unlike the tooltip, which must stay empty when the text fits.
        QCOMPARE(accessibleName(label), whole);

        // Selected by the keyboard and copied whole; Tab never stops on it.
        QVERIFY(label->textInteractionFlags().testFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard));
        QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
        // Emptied first, so that text copied by an earlier row cannot pass for this one's.
        QGuiApplication::clipboard()->clear();
        label->setFocus(Qt::OtherFocusReason);
        QTest::keySequence(label, QKeySequence::SelectAll);
        QCOMPARE(label->selectedText(), whole);
        QTest::keySequence(label, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), whole);
    }

    void historyCellReadWhole_data() { answerReadWhole_data(); }
    void historyCellReadWhole()
    {
        QFETCH(QString, entry);
        QFETCH(QString, factors);
        QFETCH(bool, cut);
        const std::unique_ptr<TaskWindow> w = factorized(entry);
        HistoryGrid *grid = w->ui().JvStringGrid1;
        // The newest calculation is expected in the last row. Column 3 holds the factors alone: "2
        // x 2 x 3", without the "12 = " that the label shows.
        const QModelIndex cell = grid->model()->index(grid->model()->rowCount() - 1, 3);
        QCOMPARE(cell.data().toString(), factors);
        const QRect rect = grid->visualRect(cell);
        const QPoint at = rect.center();
        // visualRect() answers in the viewport's coordinates, so the event goes to the viewport,
        // with the same point also given in screen coordinates.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QToolTip::hideText();
        QApplication::sendEvent(grid->viewport(), &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), cut ? factors : QString());
        QToolTip::hideText();

        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        QAccessibleInterface *accessibleCell = table->tableInterface()->cellAt(cell.row(), cell.column());
        QVERIFY(accessibleCell);
        QCOMPARE(accessibleCell->text(QAccessible::Name), factors);
    }
};

ORVANTA_TEST_MAIN(WholeAnswersTest)

#include "tst_wholeanswers.moc"
