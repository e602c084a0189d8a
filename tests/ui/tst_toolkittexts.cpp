// What Qt draws itself and what a screen reader hears of the pictures, in the language the
// window speaks: the entry's context menu, the Yes and No of a question box as the update
// question shows it, and the pictures' names, at a start in each language and after switches.
#include "testkit/window/languageswitchfixture.h"
#include "testkit/window/testmain.h"
#include "ui/captionlabel.h"
#include "ui/numberedit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// One language choice: the object name of the command that picks it, and the file name pick()
// writes to the program folder before triggering that command.
struct PickedLanguage
{
    const char *command;
    const char *file;
};

const PickedLanguage kEnglish{"ActEnglish", "English.lng"};
const PickedLanguage kFrench{"ActFrench", "French.lng"};
const PickedLanguage kPortuguese{"ActPortuguese", "Portuguese.lng"};
const PickedLanguage kSpanish{"ActSpanish", "Spanish.lng"};

// The texts a language shows, written out here: Qt's from its translations for French and
// Spanish, ours for Portugal's Portuguese, the sources for English.
struct ShownTexts
{
    QStringList entryMenu; // the standard context menu's items, without their keys
    // Yes first, then No, the order in which questionButtons() reads them.
    QStringList yesNo;
    // In the order pictureNames() collects them: at rest, while a listing runs, at its end.
    QStringList pictures;  // "numbers", "holmes", "arabe"
};

ShownTexts textsOf(const QString &language)
{
    if (language == u"en")
        return {{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"},
                {"&Yes", "&No"},
                {"Coloured numbers", "Detective with a magnifying glass", "Arabic numerals on a scroll"}};
    if (language == u"fr")
        return {{"&Annuler", "&Rétablir", "Co&uper", "Cop&ier", "Co&ller", "Supprimer", "Tout sélectionner"},
                {"&Oui", "&Non"},
                {"Chiffres en couleurs", "Détective avec une loupe", "Chiffres arabes sur un parchemin"}};
    if (language == u"es")
        return {{"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar", "Seleccionar todo"},
                {"&Sí", "&No"},
                {"Números de colores", "Detective con una lupa", "Números arábigos en un pergamino"}};
    // Portuguese is the fallback: "pt", or a code not matched above, ends here.
    return {{"&Anular", "&Refazer", "Cor&tar", "&Copiar", "Co&lar", "Eliminar", "Seleccionar tudo"},
            {"&Sim", "&Não"},
            {"Números coloridos", "Detective com uma lupa", "Algarismos árabes num pergaminho"}};
}

// Builds the menu anew on each call, so its texts are those of the language in force now. The
// caller owns a standard context menu, hence the unique_ptr.
QStringList entryMenuTexts(QLineEdit *entry)
{
    const std::unique_ptr<QMenu> menu(entry->createStandardContextMenu());
    QStringList texts;
    // Separators have no text to compare. An action's key follows a tab in its text, so
    // "&Undo\tCtrl+Z" is reduced to "&Undo".
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    return texts;
}

// The buttons of the box the update question is, shown as the program shows its boxes.
QStringList questionButtons(QWidget *owner, const MessageRequest &question)
{
    QStringList texts;
    // Queued before show(), which blocks until the box is answered; the timer then fires inside
    // the box's own event loop.
    QTimer::singleShot(0, owner, [&texts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a box the list stays empty, and the caller's comparison fails instead of a null
        // pointer being used here.
        if (!box)
            return;
        texts << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
        // Ends the modal loop, so it comes after both texts are read.
        box->button(QMessageBox::No)->click();
    });
    // The test's recording dialogs are set aside so that a real box opens, and put back right
    // after the answer. Nothing may return early between the two, or later boxes would go
    // unrecorded.
    MessageDialogs &recording = MessageDialogs::current();
    MessageDialogs::setCurrent(nullptr);
    const QMessageBox::StandardButton answer = MessageDialogs::current().show(question);
    MessageDialogs::setCurrent(&recording);
    // An answer other than No adds a third entry, which makes the comparison fail and shows the
    // value: Yes would give "<answered 16384>".
    if (answer != QMessageBox::No)
        texts << QStringLiteral("<answered %1>").arg(int(answer));
    return texts;
}

} // namespace

// Lets lists of this type be stored in a QVariant, as the data columns and QFETCH need; it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(PickedLanguage)

class ToolkitTextsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TaskWindow> m_window;

    // Picks the languages one after another, so the last one counts; an empty list changes
    // nothing. A failed check leaves only this helper, with the test already marked as failed.
    void pick(const QList<PickedLanguage> &languages)
    {
        for (const PickedLanguage &language : languages) {
            // Each language gets a file with the same content, so the differences the test expects
            // cannot come from these files.
            QVERIFY(testkit::writeFile(m_window->programFolder.filePath(QString::fromLatin1(language.file)),
                                       LanguageFile::full(QStringLiteral("any")).bytes()));
            // The idle pass runs between writing the file and checking the command, which has to
            // be enabled by then.
            QVERIFY(app().idle());
            CommandAction *action = command(**m_window, QString::fromLatin1(language.command));
            QVERIFY(action && action->isEnabled());
            action->trigger();
            QVERIFY(m_window->dialogs.boxes.isEmpty());
        }
    }

    QString pictureName() const { return m_window->ui().imgPrime->accessibleName(); }

    // The pictures' names as a listing shows them: at rest, while it runs, at its end.
    QStringList pictureNames()
    {
        QStringList names{pictureName()};
        QMetaObject::Connection during =
            connect(m_window->ui().lblProgress, &CaptionLabel::captionChanged, this, [this, &names] {
                // The caption may change many times during a listing; the size check takes the
                // name once, at the first change with "holmes" on show. If that never happens the
                // list ends up one entry short and the comparison fails.
                if (names.size() == 1 && m_window->picture() == u"holmes")
                    names << pictureName();
            });
        m_window->ui().edtNumber->setText(QStringLiteral("30"));
        m_window->window->idleUpdate();
        m_window->ui().ActLoadPrimes->trigger();
        // The lambda holds a reference to the local list, so the connection must not outlive this
        // call.
        disconnect(during);
        names << pictureName();
        return names;
    }

private slots:
    void init() { m_window = std::make_unique<TaskWindow>(); }
    void cleanup() { m_window.reset(); }

    void followTheLanguage_data()
    {
        QTest::addColumn<QList<PickedLanguage>>("before"); // picked in the run before this start
        QTest::addColumn<QList<PickedLanguage>>("picked"); // picked after it
        QTest::addColumn<QString>("language");

        using Picks = QList<PickedLanguage>;
        // With both lists empty there is neither a pick nor a restart: this is the language of a
        // window nobody has set.
        QTest::newRow("Portuguese at the first start") << Picks{} << Picks{} << "pt";
        QTest::newRow("English at start") << Picks{kEnglish} << Picks{} << "en";
        QTest::newRow("French at start") << Picks{kFrench} << Picks{} << "fr";
        QTest::newRow("Spanish at start") << Picks{kSpanish} << Picks{} << "es";
        QTest::newRow("Portuguese at start after a run in French") << Picks{kFrench, kPortuguese} << Picks{} << "pt";
        QTest::newRow("English picked") << Picks{} << Picks{kEnglish} << "en";
        QTest::newRow("French picked") << Picks{} << Picks{kFrench} << "fr";
        QTest::newRow("Spanish picked") << Picks{} << Picks{kSpanish} << "es";
        QTest::newRow("Portuguese picked after Spanish") << Picks{} << Picks{kSpanish, kPortuguese} << "pt";
        QTest::newRow("English picked after French") << Picks{} << Picks{kFrench, kEnglish} << "en";
        QTest::newRow("Spanish picked after a start in French") << Picks{kFrench} << Picks{kSpanish} << "es";
        // Portuguese is here a choice carried over from the earlier run, not the default of a
        // first start; English must replace it all the same.
        QTest::newRow("English picked after a start in Portuguese, saved")
            << Picks{kSpanish, kPortuguese} << Picks{kEnglish} << "en";
    }
    void followTheLanguage()
    {
        QFETCH(QList<PickedLanguage>, before);
        QFETCH(QList<PickedLanguage>, picked);
        QFETCH(QString, language);
        // The restart keeps the same TaskWindow, so the language picked before it has to be found
        // again by the new start.
        if (!before.isEmpty()) {
            pick(before);
            m_window->restart();
        }
        pick(picked);

        const ShownTexts expected = textsOf(language);
        QCOMPARE(entryMenuTexts(m_window->ui().edtNumber), expected.entryMenu);
        // Yes is the default button, so the No that questionButtons() expects can only come from
        // its own click.
        MessageRequest question{m_window->window.get(), QStringLiteral("Orvanta"), QStringLiteral("?"),
                                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
        QCOMPARE(questionButtons(m_window->window.get(), question), expected.yesNo);
        QCOMPARE(pictureNames(), expected.pictures);
        // The listing inside pictureNames() has ended by now; this ties the last name compared to
        // the picture actually on show.
        QCOMPARE(m_window->picture(), QStringLiteral("arabe"));
    }
};

ORVANTA_TEST_MAIN(ToolkitTextsTest)

#include "tst_toolkittexts.moc"
