// The main window's life cycle and its small handlers: commands, hints, the blinking note,
// pictures, calculator, languages, closing, and the calls into its updates (ui/updates.h).
#include "ui/mainwindow.h"

#include "history/historyfile.h"
#include "history/historymodel.h"
#include "ui/historygrid.h"
#include "resources/orvanta_resources.h"
#include "settings/desktoplanguage.h"
#include "settings/inifile.h"
#include "settings/languagefile.h"
#include "settings/texttargets.h"
#include "settings/versioninfo.h"
#include "ui/calculator.h"
#include "ui/captionlabel.h"
#include "ui/commands.h"
#include "ui/designedpalette.h"
#include "ui/dialogs.h"
#include "ui/listbox/tlistbox.h"
#include "ui/numberedit.h"
#include "ui/placement.h"
#include "ui/statusbar.h"
#include "ui/textbinding.h"
#include "ui/windowsettings.h"

#include <QApplication>
#include <QGroupBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>

#include <optional>
#include <utility>

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kPaleYellow(255, 254, 236);

using Handler = void (TfrmPrimeFactors::*)();
using orvanta::resources::Command;
constexpr int kNoImage = -1;

struct CommandRow
{
    // A pointer to member, so that the loop in createCommands() can store each new command in its
    // own field of m_ui.
    CommandAction *MainWindowUi::*field;
    const char *name;
    int image;
    Handler execute;
    // Null for a command that no handler enables or disables while the program is idle.
    Handler update;
};

// What each picture shows, for screen readers, in the active language (context "Picture" of
// the program's translations). The pictures have no hint to name them.
QString pictureDescription(const QString &picture)
{
    static constexpr std::pair<const char *, const char *> kDescriptions[] = {
        {"numbers", QT_TRANSLATE_NOOP("Picture", "Coloured numbers")},
        {"holmes", QT_TRANSLATE_NOOP("Picture", "Detective with a magnifying glass")},
        {"arabe", QT_TRANSLATE_NOOP("Picture", "Arabic numerals on a scroll")},
    };
    for (const auto &[name, description] : kDescriptions) {
        if (picture == QLatin1String(name))
            return QCoreApplication::translate("Picture", description);
    }
    return QString();
}

} // namespace

// The commands: name, image, execute and update handler. Captions and hints come from the
// text-target table.
void TfrmPrimeFactors::createCommands()
{
    using F = TfrmPrimeFactors;
    using U = MainWindowUi;
    // Static, so the table is built once. The row order is also the order of m_commands, and so
    // the order in which idleUpdate() emits the update signals.
    static const CommandRow kCommands[] = {
        {&U::ActClose, "ActClose", int(Command::Close), &F::ActCloseExecute, nullptr},
        {&U::ActTestPrime, "ActTestPrime", kNoImage, &F::ActTestPrimeExecute, &F::ActTestPrimeUpdate},
        {&U::ActLoadPrimes, "ActLoadPrimes", kNoImage, &F::ActLoadPrimesExecute, &F::ActLoadPrimesUpdate},
        {&U::ActFactorPrimes, "ActFactorPrimes", kNoImage, &F::ActFactorPrimesExecute, &F::ActFactorPrimesUpdate},
        {&U::ActPortuguese, "ActPortuguese", int(Command::Portuguese), &F::ActPortugueseExecute, &F::ActPortugueseUpdate},
        {&U::ActEnglish, "ActEnglish", int(Command::English), &F::ActEnglishExecute, &F::ActEnglishUpdate},
        {&U::ActFrench, "ActFrench", int(Command::French), &F::ActFrenchExecute, &F::ActFrenchUpdate},
        {&U::ActSpanish, "ActSpanish", int(Command::Spanish), &F::ActSpanishExecute, &F::ActSpanishUpdate},
        {&U::ActCalculator, "ActCalculator", int(Command::Calculator), &F::ActCalculatorExecute, &F::ActCalculatorUpdate},
        {&U::ActRandom, "ActRandom", int(Command::Random), &F::ActRandomExecute, &F::ActRandomUpdate},
        {&U::ActBreak, "ActBreak", int(Command::Stop), &F::ActBreakExecute, nullptr},
        {&U::ActAbout, "ActAbout", int(Command::About), &F::ActAboutExecute, nullptr},
        {&U::ActUpdates, "ActUpdates", int(Command::Updates), &F::ActUpdatesExecute, nullptr},
    };

    m_ui.ActionManager1 = new QObject(this);
    m_ui.ActionManager1->setObjectName(QStringLiteral("ActionManager1"));
    for (const CommandRow &row : kCommands) {
        auto *command = new CommandAction(QString::fromLatin1(row.name), m_ui.ActionManager1);
        command->setImageIndex(row.image);
        // The member pointer is copied into the lambda, which outlives this loop. Execute handlers
        // go through runHandler() like the form's own handlers; update handlers are connected
        // directly.
        connect(command, &QAction::triggered, this, [this, execute = row.execute] { runHandler([&] { (this->*execute)(); }); });
        if (row.update)
            connect(command, &CommandAction::update, this, row.update);
        m_ui.*row.field = command;
        m_commands << command;
    }
}

TfrmPrimeFactors::TfrmPrimeFactors(const PrimeEngine &engine, MainWindowSetup setup, QWidget *parent)
    : QMainWindow(parent), m_installation(std::move(setup.installation)), m_running(setup.running),
      m_updates(std::move(setup.updates)), m_engine(engine), m_launchCalculator(&launchCalculator)
{
    // Before the controls take their own colours from it.
    useDesignedPalette(this);
    createCommands();
    if (m_updates)
        m_updates->attach(*this);
    m_ui.setupUi(this);
    // Menus are windows of their own: they take no palette from this one.
    for (QMenu *menu : findChildren<QMenu *>())
        menu->setPalette(designedPalette());
    setDesignedTexts(this, mainWindowTextTargets());
    m_ui.applyDesignSize(this);

    // A highlighted menu item puts its long hint into the status bar.
    for (QMenu *menu : {m_ui.Ficheiro1, m_ui.Tarefas1, m_ui.Idioma1, m_ui.Ajuda1})
        connect(menu, &QMenu::hovered, this, [this](QAction *a) { setApplicationHint(longHint(hintOf(a))); });
    connect(m_ui.Timer1, &QTimer::timeout, this, &TfrmPrimeFactors::Timer1Timer);
    m_ui.Timer1->start();
    connect(m_ui.edtNumber, &NumberEdit::entered, this, &TfrmPrimeFactors::edtNumberEnter);
    connect(m_ui.edtNumber, &NumberEdit::exited, this, &TfrmPrimeFactors::edtNumberExit);
    // A copy of more primes than the clipboard takes at once is refused with a box saying so.
    connect(m_ui.ListBox1, &TListBox::copyRefused, this, [this](const QString &reason) {
        showMessage(this, m_messages.Strings(Message::InformationTitle), reason, QMessageBox::Information);
    });

    m_taskControls.keepDesignCursors();
    connectListing();

    runHandler([this] { FormCreate(); });
}

// The child widgets are deleted later, by the base class destructors, so the settings can still be
// read from live controls here.
TfrmPrimeFactors::~TfrmPrimeFactors()
{
    runHandler([this] { FormDestroy(); });
}

void TfrmPrimeFactors::FormCreate()
{
    MainWindowSettings settings(this, m_messages, m_activeLanguage);
    SettingsLoad load = SettingsLoad::Loaded;
    {
        // Our own texts follow the language the settings name, also when their first save fails.
        const auto translate = qScopeGuard([this] { m_translator.install(m_activeLanguage); });
        try {
            load = LoadMainSettings(settings);
        } catch (const UnableToWrite &failure) {
            // A first start whose save fails still has its texts; the rest of the window is
            // built all the same, and only the file stays unwritten.
            load = SettingsLoad::BuiltIn;
            showErrorBox(QString::fromStdString(failure.what()));
        }
    }
    m_firstStart = load == SettingsLoad::BuiltIn;
    if (load == SettingsLoad::TooLarge) {
        // Said once, here: the saves at exit then leave the file alone without a word.
        showMessage(this, QStringLiteral("Orvanta"),
                    QCoreApplication::translate("Settings",
                                                "The settings file %1 is too large to read (over 1 MiB). It is left "
                                                "as it is: the program works with its built-in settings and does "
                                                "not save them.")
                        .arg(QDir::toNativeSeparators(settingsFilePath())),
                    QMessageBox::Warning);
    }
    m_ui.JvStringGrid1->setupColumns();
    titleHistory();
    m_ui.StatusBar1->placeClock(m_ui.JvClock1);
    m_created = true;
}

void TfrmPrimeFactors::titleHistory()
{
    m_ui.history->setTitles({m_messages.Strings(Message::ValueColumn), m_messages.Strings(Message::ActionColumn),
                             m_messages.Strings(Message::TimeColumn), m_messages.Strings(Message::Factorization)});
}

void TfrmPrimeFactors::FormShow()
{
    showPicture(QStringLiteral("numbers"));
    m_ui.edtNumber->setFocus(Qt::OtherFocusReason);
    activateWindow();
    m_ui.edtNumber->enterAsActiveControl();
}

void TfrmPrimeFactors::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event each time a hidden window is shown again. Without this flag, every one
    // of them would move the window back to the centre and reset the picture and the focus.
    if (m_shown)
        return;
    // Set before FormShow() runs, so that a show event arriving during it does not start the
    // first-time work again.
    m_shown = true;
    // Centred on the monitor that holds the window, the first time only.
    centreOnItsScreen(this);
    runHandler([this] { FormShow(); });
}

void TfrmPrimeFactors::FormDestroy()
{
    const MainWindowSettings settings(this, m_messages, m_activeLanguage);
    SaveMainSettings(settings);
}

void TfrmPrimeFactors::ActCloseExecute()
{
    // From here on an activation must not enter the number box: its entry would reset the
    // texts the settings file is about to keep. A save that fails keeps the window open.
    m_closing = true;
    auto reopen = qScopeGuard([this] { m_closing = false; });
    saveHistory();
    reopen.dismiss();
    close();
}

void TfrmPrimeFactors::closeEvent(QCloseEvent *event)
{
    // A running listing finishes first; the close it was asked for follows.
    if (m_taskControls.deferClose()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QMainWindow::closeEvent(event);
}

void TfrmPrimeFactors::ActAboutExecute()
{
    // The guarded pointer is null when no box was set and also once the box has been deleted; the
    // command then does nothing.
    if (m_aboutBox)
        m_aboutBox->exec();
}

QString TfrmPrimeFactors::kfVersionInfo() const
{
    return versionText(m_running);
}

bool TfrmPrimeFactors::checkForUpdatesAtStart()
{
    return m_created && m_updates && m_updates->checkAtStart();
}

void TfrmPrimeFactors::ActUpdatesExecute()
{
    if (!m_updates) {
        showModelessMessage(m_messages.Strings(Message::InformationTitle), noSelfUpdaterText(m_installation),
                            QMessageBox::Information);
        return;
    }
    // A restart keeps the session as the Close command does; a history that cannot be written
    // is shown, and the window closes all the same.
    m_updates->runCommand([this] {
        m_closing = true;
        runHandler([this] { saveHistory(); });
    });
}

void TfrmPrimeFactors::saveHistory()
{
    SaveHistoryFile(m_historyFileName, m_ui.history->rows(), m_ui.history->columnCount(),
                    m_messages.Strings(Message::HistoryRows), m_messages.Strings(Message::HistoryColumns));
}

void TfrmPrimeFactors::ActEnglishExecute() { switchLanguage(kEnglish); }
void TfrmPrimeFactors::ActFrenchExecute() { switchLanguage(kFrench); }
void TfrmPrimeFactors::ActPortugueseExecute() { switchLanguage(kPortuguese); }
void TfrmPrimeFactors::ActSpanishExecute() { switchLanguage(kSpanish); }
// The four update handlers disable the command of the language in use: with code 2 French is
// greyed and the other three stay enabled. With code 0, before a language is set, all four are
// enabled.
void TfrmPrimeFactors::ActEnglishUpdate() { m_ui.ActEnglish->setEnabled(m_activeLanguage != kEnglish.code); }
void TfrmPrimeFactors::ActFrenchUpdate() { m_ui.ActFrench->setEnabled(m_activeLanguage != kFrench.code); }
void TfrmPrimeFactors::ActPortugueseUpdate() { m_ui.ActPortuguese->setEnabled(m_activeLanguage != kPortuguese.code); }
void TfrmPrimeFactors::ActSpanishUpdate() { m_ui.ActSpanish->setEnabled(m_activeLanguage != kSpanish.code); }

void TfrmPrimeFactors::followDesktopLanguage()
{
    if (!m_firstStart || !m_installation.followsDesktopLanguage)
        return;
    m_firstStart = false;
    // A file the package lacks leaves the built-in texts, without the menu's box: the user
    // asked for nothing.
    const Language *language = desktopLanguage();
    if (!language || !QFileInfo(languageFilePath(*language)).isFile())
        return;
    runHandler([&] {
        switchLanguage(*language);
        // The table has no row yet, so its titles can follow at once.
        titleHistory();
    });
}

QString TfrmPrimeFactors::languageFilePath(const Language &language) const
{
    const QString folder = m_installation.languageFolder.isEmpty() ? programFolder() : m_installation.languageFolder;
    return QDir(folder).filePath(QString::fromUtf16(language.file));
}

void TfrmPrimeFactors::switchLanguage(const Language &language)
{
    // The code is taken first: a missing file leaves the new code with the old texts.
    m_activeLanguage = language.code;
    m_translator.install(m_activeLanguage);
    m_ui.imgPrime->setAccessibleName(pictureDescription(m_ui.imgPrime->property("picture").toString()));
    const QString path = languageFilePath(language);
    if (!QFileInfo(path).isFile()) {
        showMessage(this, m_messages.Strings(Message::WarningTitle),
                    m_messages.missingLanguageFileText(QString::fromUtf16(language.file)), QMessageBox::Critical);
        return;
    }
    // Read only: the file may be a link laid by whoever installed the program.
    const IniFile file(path, orvanta::io::Links::Any);
    m_settingsFile = &file;
    // Released also when applying fails; the failure goes on to the error box.
    const auto release = qScopeGuard([this] { m_settingsFile = nullptr; });
    ApplyLanguageFile();
    repaint();
}

// Requires m_settingsFile to be set, as switchLanguage() does around its call; it is dereferenced
// without a test.
void TfrmPrimeFactors::ApplyLanguageFile()
{
    MainWindowSettings window(this, m_messages, m_activeLanguage);
    // Filled only if there is an About box; otherwise the loader gets a null pointer in its place.
    // Declared out here so that the object lives until the call below has returned.
    std::optional<WindowSettings> aboutBox;
    if (m_aboutBox)
        aboutBox.emplace(m_aboutBox.data(), aboutBoxTextTargets());
    loadLanguageTexts(*m_settingsFile, window, aboutBox ? &*aboutBox : nullptr, kfVersionInfo());
}

void TfrmPrimeFactors::ActCalculatorExecute()
{
    // An empty std::function would throw when called, so a launcher set to nothing makes the
    // command do nothing.
    if (m_launchCalculator)
        m_launchCalculator();
}

void TfrmPrimeFactors::ActCalculatorUpdate()
{
    // Available once a decomposition is shown. edtNumberEnter() empties that caption, so entering
    // the number field greys the calculator at the next idle update.
    m_ui.ActCalculator->setEnabled(!m_ui.lblDecompose->caption().isEmpty());
}

void TfrmPrimeFactors::ActTestPrimeUpdate()
{
    m_ui.ActTestPrime->setEnabled(!m_ui.edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActLoadPrimesUpdate()
{
    m_ui.ActLoadPrimes->setEnabled(!m_ui.edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActFactorPrimesUpdate()
{
    m_ui.ActFactorPrimes->setEnabled(!m_ui.edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActRandomUpdate()
{
    // The reverse of the three commands above: a random number is offered only while the field is
    // empty, so it cannot replace a typed one.
    m_ui.ActRandom->setEnabled(m_ui.edtNumber->text().isEmpty());
}

void TfrmPrimeFactors::ActRandomExecute()
{
    // The upper bound is exclusive, so the number lies in 1..100000000. Filling the field also
    // greys this command and enables the three that need a number, at the next idle update.
    m_ui.edtNumber->setText(QString::number(QRandomGenerator::global()->bounded(1, 100000001)));
}

void TfrmPrimeFactors::edtNumberEnter()
{
    if (m_closing)
        return;
    m_ui.edtNumber->setColor(kPaleYellow);
    // setText, unlike clear(), also drops the undo history: Undo must not bring the number back.
    m_ui.edtNumber->setText(QString());
    m_ui.ListBox1->clear();
    m_ui.lblFactor->setVisible(false);
    m_ui.lblPrimes->setCaption(m_messages.Strings(Message::PrimesCaption));
    m_ui.lblTotal->setCaption(m_messages.totalAtRest());
    m_ui.lblDecompose->setCaption(QString());
    showPicture(QStringLiteral("numbers"));
}

void TfrmPrimeFactors::edtNumberExit()
{
    m_ui.edtNumber->setColor(Qt::white);
}

// With a number in the field the note stays maroon. While the field is empty each tick swaps
// maroon and green; a note in any other colour turns maroon first.
void TfrmPrimeFactors::Timer1Timer()
{
    CaptionLabel *note = m_ui.lblNote;
    if (!m_ui.edtNumber->text().isEmpty())
        note->setFontColor(kMaroon);
    else
        note->setFontColor(note->fontColor() == kMaroon ? kGreen : kMaroon);
}

void TfrmPrimeFactors::showPicture(const QString &name)
{
    // The 2x drawing on a high-density screen; the label lays it out at its logical size.
    m_ui.imgPrime->setPixmap(orvanta::resources::picture(name, m_ui.imgPrime->devicePixelRatio()));
    m_ui.imgPrime->setProperty("picture", name);
    m_ui.imgPrime->setAccessibleName(pictureDescription(name));
}

void TfrmPrimeFactors::idleUpdate()
{
    QWidget *focused = focusWidget();
    for (CommandAction *command : std::as_const(m_commands))
        emit command->update();
    if (focused && !focused->isEnabled())
        handFocusOn(focused);
    // While a menu is open the highlighted item owns the hint. The pointer is looked at only
    // when it moved: asking the window system where it is would wake the idle window.
    if (!qobject_cast<QMenu *>(QApplication::activePopupWidget()) && m_pointer.takeChange())
        setApplicationHint(hintUnderPointer());
}

QString TfrmPrimeFactors::hintUnderPointer() const
{
    for (QWidget *w = m_pointer.widgetUnder(); w; w = w->parentWidget()) {
        const QString hint = hintOf(w);
        if (!hint.isEmpty())
            return longHint(hint);
        if (w == this)
            break;
    }
    return QString();
}

void TfrmPrimeFactors::setApplicationHint(const QString &hint)
{
    // idleUpdate() calls this each time the event queue empties; the status bar is touched only
    // when the text differs.
    if (hint == m_applicationHint)
        return;
    m_applicationHint = hint;
    ApplicationEvents1Hint();
}

void TfrmPrimeFactors::ApplicationEvents1Hint()
{
    m_ui.StatusBar1->showHint(m_applicationHint);
}

void TfrmPrimeFactors::handleMessagesOnce()
{
    // Handles what is pending without waiting for more. AllEvents includes user input, so a click
    // on Stop or a request to close can run its handler inside this call, and the caller must
    // expect members such as m_stopListing and m_closeRequested to have changed on return.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
