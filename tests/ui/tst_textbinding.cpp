// The text-target table as the main window applies it: every target names one of the
// window's components, each (component, property) pair once, and a pass over the table in
// its order leaves every target its own text, although a command passes its texts on to
// its menu item and button (with the one exception stored files depend on).
#include "settings/settingsfile.h"
#include "settings/texttargets.h"
#include "testkit/core/fakeengine.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/imagebutton.h"
#include "ui/mainwindow.h"
#include "ui/numberedit.h"
#include "ui/textbinding.h"

#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <string>
#include <vector>

namespace {

QString key(const TextTarget &target)
{
    return QString(target.component) + u'.' + QString(target.property);
}

} // namespace

class TextBindingTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programFolder;

private slots:
    // Each window starts without a settings file and keeps its own.
    void init()
    {
        m_programFolder = std::make_unique<QTemporaryDir>();
        setProgramFolder(m_programFolder->path());
    }

    void everyTargetIsInTheWindow()
    {
        TfrmPrimeFactors window(fake::reference());
        for (const TextTarget &target : mainWindowTextTargets()) {
            const QString name = key(target);
            QVERIFY2(target.property == QLatin1StringView("Caption") || target.property == QLatin1StringView("Hint"),
                     qPrintable(name));
            QObject *object = findTextTarget(&window, target.component);
            QVERIFY2(object, qPrintable(name));
            QCOMPARE(targetText(object, target.property), target.builtInText());
        }
    }

    void eachTargetOnce()
    {
        // Settings and language files find their keys case-insensitively.
        QSet<QString> seen;
        for (const TextTarget &target : mainWindowTextTargets()) {
            const QString name = key(target).toLower();
            QVERIFY2(!seen.contains(name), qPrintable(name));
            seen << name;
        }
    }

    void aPassLeavesEveryTargetItsOwnText()
    {
        // As a language file would: a different text for every target, set in the table's order.
        const std::span<const TextTarget> table = mainWindowTextTargets();
        std::vector<std::u16string> texts;
        for (const TextTarget &target : table)
            texts.push_back(key(target).toStdU16String());
        std::vector<TextTarget> distinct;
        for (size_t i = 0; i < table.size(); ++i)
            distinct.push_back({table[i].component, table[i].property, texts[i].c_str()});
        TfrmPrimeFactors window(fake::reference());

        setDesignedTexts(&window, distinct);

        // Every target that lost its text, with the text it shows instead.
        QStringList overwritten;
        for (const TextTarget &target : table) {
            QObject *object = findTextTarget(&window, target.component);
            QVERIFY(object);
            const QString shown = targetText(object, target.property);
            if (shown != key(target))
                overwritten << key(target) + QStringLiteral(" shows ") + shown;
        }
        // Each kind of target, read the way the user meets it.
        const MainWindowUi &ui = window.ui();
        QCOMPARE(window.windowTitle(), QStringLiteral("frmPrimeFactors.Caption"));
        QCOMPARE(ui.Ficheiro1->title(), QStringLiteral("Ficheiro1.Caption"));
        QCOMPARE(ui.lblNote->text(), QStringLiteral("lblNote.Caption"));
        QCOMPARE(ui.btbClose->text(), QStringLiteral("btbClose.Caption"));
        QCOMPARE(ui.ActClose1->text(), QStringLiteral("ActClose1.Caption"));
        QCOMPARE(ui.ActClose->text(), QStringLiteral("ActClose.Caption"));
        QCOMPARE(ui.edtNumber->hint(), QStringLiteral("edtNumber.Hint"));
        QCOMPARE(ui.btbClose->hint(), QStringLiteral("btbClose.Hint"));
        // The one exception stored files depend on: the update command's caption comes after its
        // menu item's in the table, so the menu item shows the command's caption.
        QCOMPARE(overwritten, QStringList{QStringLiteral("Actualizacoes1.Caption shows ActUpdates.Caption")});
    }
};

QTEST_MAIN(TextBindingTest)

#include "tst_textbinding.moc"
