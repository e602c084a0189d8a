// Copying a range of the prime list a listing leaves, on the real libraries: the primes across
// the edges of the blocks the list lists again, the most rows copied at once and the box that
// refuses more in the active language, and the list's context menu in each language.
#include "testkit/core/files.h"
#include "testkit/core/primes.h"
#include "testkit/window/languageswitchfixture.h"
#include "testkit/window/taskwindow.h"
#include "testkit/window/testmain.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// The real libraries, from the build's output folder.
const PrimeEngine *kestrilon()
{
    return testkit::librariesOf(QStringLiteral(ENGINES_FOLDER));
}

// Bottom of the view's line `row` (the view standing where it stands), for a click.
QPoint pointOfRow(const TListBox *list, int row)
{
    return QPoint(20, (row - list->topIndex()) * list->rowHeight() + 2);
}

// What the list's context menu held while it was open.
struct OpenedMenu
{
    QStringList texts;
    QList<QKeySequence> shortcuts;
    QList<bool> enabled;
};

// Opens the list's context menu, records it, triggers the item `trigger` (-1: none) and closes it.
std::shared_ptr<OpenedMenu> openContextMenu(TListBox *list, int trigger = -1)
{
    auto opened = std::make_shared<OpenedMenu>();
    auto seen = std::make_shared<bool>(false);
    QTimer::singleShot(0, list, [opened, seen, trigger] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        *seen = true;
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            opened->texts << action->text();
            opened->shortcuts << action->shortcut();
            opened->enabled << action->isEnabled();
        }
        if (trigger >= 0 && trigger < actions.size())
            actions[trigger]->trigger();
        menu->close();
    });
    const QPoint at = pointOfRow(list, list->topIndex() + 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    return *seen ? opened : nullptr;
}

struct PickedLanguage
{
    const char *command;    const char *file;
    const char *tag;
};

const PickedLanguage kPickedEnglish{"ActEnglish", "English.lng", "en"};
const PickedLanguage kPickedFrench{"ActFrench", "French.lng", "fr"};
const PickedLanguage kPickedSpanish{"ActSpanish", "Spanish.lng", "es"};
const PickedLanguage kPickedPortuguese{"ActPortuguese", "Portuguese.lng", "pt"};

} // namespace

Q_DECLARE_METATYPE(PickedLanguage)

class PrimeListCopyTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TaskWindow> m_window;

    TListBox *list() const { return m_window->ui().ListBox1; }

    void listUpTo(int n)
    {
        (*m_window)->ui().edtNumber->setText(QString::number(n));
        (*m_window)->idleUpdate();
        (*m_window)->ui().ActLoadPrimes->trigger();
    }

    // As the user picks the languages from the menu, in turn, their files beside the program.
    void pick(const QList<PickedLanguage> &languages)
    {
        for (const PickedLanguage &language : languages)
            pick(language);
    }
    void pick(const PickedLanguage &language)
    {
        QVERIFY(testkit::writeFile(m_window->programFolder.filePath(QString::fromLatin1(language.file)),
                                   LanguageFile::full(QString::fromLatin1(language.tag)).bytes()));
        (*m_window)->idleUpdate();
        CommandAction *action = command(**m_window, QString::fromLatin1(language.command));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QVERIFY(m_window->dialogs.boxes.isEmpty());
    }

    // Message 5 of the last language picked; the built-in text at first start.
    QString informationTitle(const QList<PickedLanguage> &picked) const
    {
        return picked.isEmpty() ? QStringLiteral("Informação")
                                : fileText(QString::fromLatin1(picked.last().tag), messageKey(5));
    }

private slots:
    void initTestCase() { QVERIFY2(kestrilon(), "Kestrilon.dll did not load"); }
    void init()
    {
        m_window = std::make_unique<TaskWindow>(*kestrilon());
        QVERIFY(QTest::qWaitForWindowExposed(m_window->window.get()));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }
    void cleanup() { m_window.reset(); }

    // The list keeps every 4,096th prime and lists the blocks between again: a range read
    // across a block's edge holds exactly the primes, in order.
    void copyAcrossBlockEdges_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The primes below 100000: 9592 rows, blocks 0 and 1 listed again, the last one kept.
        QTest::newRow("across the edge of blocks 0 and 1") << 4090 << 4101;
        QTest::newRow("the two rows at that edge") << 4095 << 4096;
        QTest::newRow("from block 1 into the last block") << 8180 << 8200;
        QTest::newRow("the whole of block 0") << 0 << 4095;
        QTest::newRow("up to the last row") << 9580 << 9591;
        QTest::newRow("every row, selected upwards") << 9591 << 0;
    }
    void copyAcrossBlockEdges()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        listUpTo(100000);
        QCOMPARE(list()->count(), 9592);

        list()->setTopIndex(first);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, pointOfRow(list(), first));
        list()->setTopIndex(last);
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOfRow(list(), last));
        QTest::keySequence(list(), QKeySequence::Copy);

        const std::vector<qint32> primes = testkit::sievedPrimes(100000);
        QStringList expected;
        for (int row = std::min(first, last); row <= std::max(first, last); ++row)
            expected << QString::number(primes[size_t(row)]);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected.join(u'\n'));
        QVERIFY(m_window->dialogs.boxes.isEmpty());
    }

    // The millionth prime is 15485863, the next one 15485867. A refused copy leaves the
    // clipboard as it was and says so in a box in the language the window speaks.
    void copyBound_data()
    {
        QTest::addColumn<QList<PickedLanguage>>("picked"); // none: Portuguese, the program's own, at start
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text"); // empty: copied

        QTest::newRow("a million primes are copied") << QList<PickedLanguage>{} << 15485863 << "";
        QTest::newRow("a million and one: Portuguese at start")
            << QList<PickedLanguage>{} << 15485867
            << QStringLiteral("Só é possível copiar 1\u00a0000\u00a0000 números de cada vez, e estão seleccionados "
                              "1\u00a0000\u00a0001. Seleccione menos números e volte a copiar.");
        QTest::newRow("a million and one: English")
            << QList<PickedLanguage>{kPickedEnglish} << 15485867
            << QStringLiteral("Only 1,000,000 numbers can be copied at a time, and 1,000,001 are selected. "
                              "Select fewer numbers and copy again.");
        QTest::newRow("a million and one: French")
            << QList<PickedLanguage>{kPickedFrench} << 15485867
            << QStringLiteral("Vous ne pouvez copier que 1\u202f000\u202f000 nombres à la fois, et 1\u202f000\u202f001 "
                              "sont sélectionnés. Sélectionnez-en moins, puis copiez de nouveau.");
        QTest::newRow("a million and one: Spanish")
            << QList<PickedLanguage>{kPickedSpanish} << 15485867
            << QStringLiteral("Solo se pueden copiar 1.000.000 números a la vez, y hay 1.000.001 seleccionados. "
                              "Seleccione menos números y vuelva a copiar.");
        QTest::newRow("a million and one: Portuguese picked after Spanish")
            << QList<PickedLanguage>{kPickedSpanish, kPickedPortuguese} << 15485867
            << QStringLiteral("Só é possível copiar 1\u00a0000\u00a0000 números de cada vez, e estão seleccionados "
                              "1\u00a0000\u00a0001. Seleccione menos números e volte a copiar.");
    }
    void copyBound()
    {
        QFETCH(QList<PickedLanguage>, picked);
        QFETCH(int, n);
        QFETCH(QString, text);
        pick(picked);
        listUpTo(n);
        list()->setFocus();
        QTest::keySequence(list(), QKeySequence::SelectAll);
        QTest::keySequence(list(), QKeySequence::Copy);

        if (text.isEmpty()) {
            QVERIFY(m_window->dialogs.boxes.isEmpty());
            const QString copied = QGuiApplication::clipboard()->text();
            QCOMPARE(copied.count(u'\n'), 999'999);
            QVERIFY(copied.startsWith(QStringLiteral("2\n3\n5\n7\n11\n")));
            QVERIFY(copied.endsWith(QStringLiteral("\n15485857\n15485863")));
            return;
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(m_window->dialogs.boxes.size(), 1);
        const MessageRequest &box = m_window->dialogs.boxes.first();
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, informationTitle(picked));
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.owner, m_window->window.get());
    }

    // Copy and Select All, with their keys, in the active language; Copy only with rows selected.
    void contextMenu_data()
    {
        QTest::addColumn<QList<PickedLanguage>>("picked");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Portuguese at start") << QList<PickedLanguage>{} << QStringList{"&Copiar", "Seleccionar &tudo"};
        QTest::newRow("English") << QList<PickedLanguage>{kPickedEnglish} << QStringList{"&Copy", "Select &All"};
        QTest::newRow("French") << QList<PickedLanguage>{kPickedFrench} << QStringList{"&Copier", "&Tout sélectionner"};
        QTest::newRow("Spanish") << QList<PickedLanguage>{kPickedSpanish} << QStringList{"&Copiar", "Seleccionar &todo"};
        QTest::newRow("English after French")
            << QList<PickedLanguage>{kPickedFrench, kPickedEnglish} << QStringList{"&Copy", "Select &All"};
    }
    void contextMenu()
    {
        QFETCH(QList<PickedLanguage>, picked);
        QFETCH(QStringList, texts);
        pick(picked);
        listUpTo(100);

        // Nothing selected: nothing to copy.
        std::shared_ptr<OpenedMenu> menu = openContextMenu(list());
        QVERIFY2(menu, "no context menu opened");
        QCOMPARE(menu->texts, texts);
        QCOMPARE(menu->shortcuts, (QList<QKeySequence>{QKeySequence(QKeySequence::Copy), QKeySequence(QKeySequence::SelectAll)}));
        QCOMPARE(menu->enabled, (QList<bool>{false, true}));

        // Rows 3 to 5 are the primes 7, 11 and 13.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, pointOfRow(list(), 3));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, pointOfRow(list(), 5));
        menu = openContextMenu(list(), 0);
        QVERIFY(menu);
        QCOMPARE(menu->enabled, (QList<bool>{true, true}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7\n11\n13"));

        menu = openContextMenu(list(), 1);
        QVERIFY(menu);
        QCOMPARE(list()->currentIndex(), 24);
        menu = openContextMenu(list(), 0);
        QVERIFY(menu);
        const QString copied = QGuiApplication::clipboard()->text();
        QCOMPARE(copied.split(u'\n').size(), 25);
        QVERIFY(copied.startsWith(QStringLiteral("2\n3\n5\n")));
        QVERIFY(copied.endsWith(QStringLiteral("\n89\n97")));
        QVERIFY(m_window->dialogs.boxes.isEmpty());
    }
};

ORVANTA_TEST_MAIN(PrimeListCopyTest)

#include "tst_primelistcopy.moc"
