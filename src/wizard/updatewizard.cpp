// The update wizard's pages and buttons over ReleaseInstall, which downloads, verifies and
// installs.
#include "wizard/updatewizard.h"

#include "update/webupdate.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Leads the user through a release check, a choice of files, a download and an installation in one
// dialog of stacked pages. The button clicks run check, showFiles and startDownload in that order,
// and from the download on the signals of ReleaseInstall move the dialog forward. showPage keeps
// page, status line and buttons in step, reading m_installedOk to tell a finished installation
// from any other ending. m_info, filled by a successful check, is what showFiles and chosenFiles
// work from, so neither means anything before it. Execute wraps the dialog in a modal run and
// returns its result as an UpdateOutcome.
constexpr int kProgressSteps = 1000;

// The C locale keeps the decimal point the same on every system. The traditional format counts in
// steps of 1024 but writes kB and MB: 1536 bytes become "1.5 kB".
QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Multiplies in 64 bits before dividing, so the fraction survives: 512 of 2048 bytes gives 250. An
// empty whole counts as complete, which also keeps the division from meeting a zero.
int permille(qint64 part, qint64 whole)
{
    return whole <= 0 ? kProgressSteps : int(part * kProgressSteps / whole);
}

// Runs from 0 to kProgressSteps instead of counting bytes, because QProgressBar takes an int and a
// qint64 size may not fit one. Values for it come from permille.
QProgressBar *newProgressBar()
{
    auto *bar = new QProgressBar;
    bar->setRange(0, kProgressSteps);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

// The label has no parent yet; the layout or page stack it is added to takes ownership.
QLabel *wrappedLabel(const QString &text = QString())
{
    auto *label = new QLabel(text);
    // File names and failures come from the server and the system: shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// Builds each page once and later only switches between them. The connections are made before the
// closing showPage, which puts the buttons into their first state.
UpdateWizardDialog::UpdateWizardDialog(TWebUpdate &update, QWidget *parent)
    : QDialog(parent), m_update(update), m_install(update)
{
    // Drawn in the colours of the window it opens over, not in the desktop's.
    if (parent)
        setPalette(parent->palette());
    // The pages must be added in the order of the Page enum, since showPage uses the enum's value
    // as the index: Welcome is 0, Files is 3, Finished is 5. A page added or moved here needs the
    // same change in the enum.
    m_pages = new QStackedWidget;
    m_pages->addWidget(wrappedLabel(QStringLiteral("Press start to start checking for available application updates ...")));

    m_pages->addWidget(wrappedLabel()); // checking: the status line says it all

    auto *whatIsNewPage = new QWidget;
    auto *whatIsNewLayout = new QVBoxLayout(whatIsNewPage);
    whatIsNewLayout->setContentsMargins(0, 0, 0, 0);
    m_whatIsNew = wrappedLabel();
    m_notes = new QPlainTextEdit;
    m_notes->setReadOnly(true);
    whatIsNewLayout->addWidget(m_whatIsNew);
    whatIsNewLayout->addWidget(m_notes, 1);
    m_pages->addWidget(whatIsNewPage);

    auto *filesPage = new QWidget;
    auto *filesLayout = new QVBoxLayout(filesPage);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(wrappedLabel(QStringLiteral("Select the files to update:")));
    m_fileList = new QListWidget;
    filesLayout->addWidget(m_fileList, 1);
    m_pages->addWidget(filesPage);

    auto *downloadPage = new QWidget;
    auto *downloadLayout = new QVBoxLayout(downloadPage);
    downloadLayout->setContentsMargins(0, 0, 0, 0);
    m_fileLabel = wrappedLabel();
    m_fileProgress = newProgressBar();
    m_totalProgress = newProgressBar();
    downloadLayout->addWidget(m_fileLabel);
    downloadLayout->addWidget(m_fileProgress);
    downloadLayout->addWidget(wrappedLabel(QStringLiteral("Total:")));
    downloadLayout->addWidget(m_totalProgress);
    downloadLayout->addStretch(1);
    m_pages->addWidget(downloadPage);

    m_pages->addWidget(wrappedLabel()); // finished: the status line says how

    m_status = wrappedLabel();
    m_start = new QPushButton(QStringLiteral("Start"));
    m_next = new QPushButton(QStringLiteral("Next"));
    m_getUpdate = new QPushButton(QStringLiteral("Get update"));
    m_restart = new QPushButton(QStringLiteral("Restart"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_exit = new QPushButton(QStringLiteral("Exit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {m_start, m_next, m_getUpdate, m_restart, m_cancel, m_exit}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and would take over the
        // Enter key on gaining focus. With that off, the default stays where showPage puts it.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    // Where the wizard stands heads each page; a rule sets it off from the page.
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(rule);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(520, 360);

    connect(m_start, &QPushButton::clicked, this, &UpdateWizardDialog::check);
    connect(m_next, &QPushButton::clicked, this, &UpdateWizardDialog::showFiles);
    connect(m_getUpdate, &QPushButton::clicked, this, &UpdateWizardDialog::startDownload);
    // Restart is the one way the wizard is accepted.
    connect(m_restart, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &UpdateWizardDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &UpdateWizardDialog::reject);
    // Ticking or clearing a box emits itemChanged; with no box ticked there is nothing to
    // download, so the button goes grey.
    connect(m_fileList, &QListWidget::itemChanged, this,
            [this] { m_getUpdate->setEnabled(!chosenFiles().isEmpty()); });

    connect(&m_install, &ReleaseInstall::started, this, [this] {
        m_totalProgress->setValue(0);
        showPage(Page::Download, QStringLiteral("Downloading updates ..."));
    });
    connect(&m_install, &ReleaseInstall::fileStarted, this,
            [this](int index, int count, const QString &name, qint64 size) {
                // index counts from 0, so the first of three reads "File 1 of 3". Name and size go
                // in through one arg call: a file name that itself contains "%4" is then not taken
                // for a placeholder.
                m_fileLabel->setText(QStringLiteral("File %1 of %2: %3 (%4)")
                                         .arg(index + 1)
                                         .arg(count)
                                         .arg(name, sizeText(size)));
                m_fileProgress->setValue(0);
            });
    connect(&m_install, &ReleaseInstall::progress, this,
            [this](qint64 fileReceived, qint64 fileSize, qint64 totalReceived, qint64 totalSize) {
                m_fileProgress->setValue(permille(fileReceived, fileSize));
                m_totalProgress->setValue(permille(totalReceived, totalSize));
            });
    // The disabled Cancel button is also what makes reject refuse to close from here on. repaint
    // draws at once, without waiting for control to return to the event loop.
    connect(&m_install, &ReleaseInstall::installing, this, [this] {
        m_status->setText(QStringLiteral("Installing updates ..."));
        m_cancel->setEnabled(false);
        repaint();
    });
    connect(&m_install, &ReleaseInstall::installed, this, [this] {
        // Set before showPage, which reads it to choose between Restart and Exit.
        m_installedOk = true;
        showPage(Page::Finished, QStringLiteral("The update was installed. Press restart to start the new version."));
    });
    connect(&m_install, &ReleaseInstall::failed, this, &UpdateWizardDialog::fail);

    showPage(Page::Welcome, QStringLiteral("Welcome to the update wizard."));
}

UpdateWizardDialog::~UpdateWizardDialog() = default;

QString UpdateWizardDialog::statusText() const
{
    return m_status->text();
}

// Before a successful check both parts are empty and the result is a lone line break.
QString UpdateWizardDialog::whatIsNewText() const
{
    return m_whatIsNew->text() + u'\n' + m_notes->toPlainText();
}

// Sets every button's visibility from the page alone, so no earlier page can leave one behind.
// Finished swaps Cancel for Exit and adds Restart only after a successful installation.
void UpdateWizardDialog::showPage(Page page, const QString &status)
{
    m_page = page;
    m_pages->setCurrentIndex(int(page));
    m_status->setText(status);
    m_start->setVisible(page == Page::Welcome);
    m_next->setVisible(page == Page::WhatIsNew);
    m_getUpdate->setVisible(page == Page::Files);
    m_restart->setVisible(page == Page::Finished && m_installedOk);
    m_cancel->setVisible(page != Page::Finished);
    m_exit->setVisible(page == Page::Finished);
    // This also turns Cancel on again after the installing handler or the Checking page turned it
    // off.
    m_cancel->setEnabled(page != Page::Checking);
    QPushButton *main = page == Page::Welcome ? m_start
        : page == Page::WhatIsNew             ? m_next
        : page == Page::Files                 ? m_getUpdate
        : page == Page::Finished              ? (m_installedOk ? m_restart : m_exit)
                                              : m_cancel;
    // Done after the visibility is settled, as a hidden button cannot take the focus. Making one
    // button the default takes that role from the previous page's, so Enter follows the current
    // step.
    main->setDefault(true);
    main->setFocus();
}

void UpdateWizardDialog::check()
{
    showPage(Page::Checking, QStringLiteral("Checking for updates ..."));
    // The check waits for the server; the page shows before it starts.
    repaint();
    // False because Execute has already dealt with the current directory. A failed check, a
    // refused answer and no newer version all end on the same page; the component's log holds the
    // difference.
    if (!m_update.NewVersionAvailable(false)) {
        showPage(Page::Finished, QStringLiteral("No new version is available."));
        return;
    }
    // A copy, because the next check clears the component's own record when it starts.
    m_info = m_update.lastInfo();
    m_whatIsNew->setText(QStringLiteral("A new version is available.\nVersion: %1.%2.%3.%4\nDate: %5")
                             .arg(m_info.version.major)
                             .arg(m_info.version.minor)
                             .arg(m_info.version.release)
                             .arg(m_info.version.build)
                             .arg(m_info.date.toString(QStringLiteral("dd/MM/yyyy"))));
    m_notes->setPlainText(m_info.notes);
    showPage(Page::WhatIsNew, QStringLiteral("What is new in this version."));
}

// Asks ReleaseInstall again which files differ, so the list can be shorter than m_info.files, or
// empty if the folder has caught up since the check.
void UpdateWizardDialog::showFiles()
{
    const QList<UpdateFile> changed = m_install.filesToUpdate(m_info.files);
    m_fileList->clear();
    for (const UpdateFile &file : changed) {
        auto *item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(file.name, sizeText(file.size)));
        // The visible text also holds the size, so the bare name is kept apart as the key
        // chosenFiles looks up.
        item->setData(Qt::UserRole, file.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        // Added only once it is complete: on an item already in the list, each setter would emit
        // itemChanged and run the handler that counts the chosen files.
        m_fileList->addItem(item);
    }
    if (changed.isEmpty()) {
        showPage(Page::Finished, QStringLiteral("All files are already up to date."));
        return;
    }
    showPage(Page::Files, changed.size() == 1 ? QStringLiteral("1 file to update.")
                                              : QStringLiteral("%1 files to update.").arg(changed.size()));
    // Adding rows emits no itemChanged, so the button is enabled here to match the boxes, which
    // all start ticked.
    m_getUpdate->setEnabled(true);
}

// Turns ticked rows back into full UpdateFile entries by matching names against m_info.files, so
// the names must be unique there. The result follows the order of the list.
QList<UpdateFile> UpdateWizardDialog::chosenFiles() const
{
    QList<UpdateFile> chosen;
    for (int row = 0; row < m_fileList->count(); ++row) {
        const QListWidgetItem *item = m_fileList->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        for (const UpdateFile &file : m_info.files)
            if (file.name == item->data(Qt::UserRole).toString())
                chosen << file;
    }
    return chosen;
}

// Leaves the page as it is; the started signal brings up the download page.
void UpdateWizardDialog::startDownload()
{
    m_install.start(chosenFiles());
}

// Without a preceding installed signal m_installedOk is still false, so the page offers Exit and
// the outcome is GoOn.
void UpdateWizardDialog::fail(const QString &headline, const QString &reason)
{
    showPage(Page::Finished, QStringLiteral("%1\n%2").arg(headline, reason));
}

// Escape and the window's close button arrive here too, not just Cancel and Exit. The state of the
// Cancel button decides, so closing is also refused while the Checking page is up.
void UpdateWizardDialog::reject()
{
    // Installing cannot be interrupted halfway; everything else can.
    if (!m_cancel->isEnabled() && m_page != Page::Finished)
        return;
    m_install.cancel();
    QDialog::reject();
}

TWebUpdateWizard::TWebUpdateWizard(QObject *parent) : QObject(parent) {}

UpdateOutcome TWebUpdateWizard::Execute(bool InitPath)
{
    // Comes before the test for a component, so the directory changes even when there is no wizard
    // to show.
    if (InitPath)
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (!WebUpdate)
        return UpdateOutcome::GoOn;
    UpdateWizardDialog dialog(*WebUpdate, QApplication::activeWindow());
    dialog.setWindowTitle(Caption);
    dialog.setFont(Font);
    // Emitted before exec, which does not return until the dialog closes. The dialog lives on the
    // stack, so a receiver must not keep the pointer beyond this call.
    emit wizardShown(&dialog);
    dialog.exec();
    return dialog.outcome();
}

// Takes the first of the three families that is installed; if none is, the application's default
// family stays.
QFont wizardFont()
{
    QFont font;
    for (const char *family : {"Verdana", "DejaVu Sans", "Bitstream Vera Sans"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    // Pixels instead of points, so the size does not vary with the screen's reported resolution.
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}
