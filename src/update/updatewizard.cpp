// The update wizard's pages and the steps behind them. Nothing is installed unless the
// information was authentic and every downloaded file matches its announced size and hash.
#include "update/updatewizard.h"

#include "update/httpfetch.h"
#include "update/webupdate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Both bars run over this fixed range and byte counts are scaled to it, so the bars do not depend
// on the size of a file.
constexpr int kProgressSteps = 1000;

QString sizeText(qint64 bytes)
{
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// An empty whole counts as complete, which also avoids dividing by zero. The product is formed in
// 64 bits before the division: 262144 of 1048576 bytes gives 250.
int permille(qint64 part, qint64 whole)
{
    return whole <= 0 ? kProgressSteps : int(part * kProgressSteps / whole);
}

QProgressBar *newProgressBar()
{
    auto *bar = new QProgressBar;
    bar->setRange(0, kProgressSteps);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QLabel *wrappedLabel(const QString &text = QString())
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

UpdateWizardDialog::UpdateWizardDialog(TWebUpdate &update, const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_update(update), m_installer(programFolder)
{
    // Pages must be added in the order of the Page values, because showPage uses int(page) as the
    // index into this stack. A new page needs its place in both.
    m_pages = new QStackedWidget;
    m_welcome = wrappedLabel(QStringLiteral("Press start to start checking for available application updates ..."));
    m_pages->addWidget(m_welcome);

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
        // QDialog would otherwise let a focused button take over the Enter key; this way only the
        // button that showPage marks as default answers it.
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
    // Restarting is only recorded here. Execute reads the answer once the dialog has closed, and
    // this class starts no program itself.
    connect(m_restart, &QPushButton::clicked, this, [this] {
        m_restartRequested = true;
        accept();
    });
    // Cancel and Exit share the overridden reject, which the Esc key and closing the window reach
    // as well, so there is one place that ends a running download.
    connect(m_cancel, &QPushButton::clicked, this, &UpdateWizardDialog::reject);
    connect(m_exit, &QPushButton::clicked, this, &UpdateWizardDialog::reject);
    // Unticking the last file turns the button off, so a download of nothing cannot be started.
    connect(m_fileList, &QListWidget::itemChanged, this,
            [this] { m_getUpdate->setEnabled(!chosenFiles().isEmpty()); });

    // Comes last because showPage touches the status label and all the buttons.
    showPage(Page::Welcome, QStringLiteral("Welcome to the update wizard."));
}

// The fetch is a child of the dialog and is deleted only by the base class, after m_target has
// gone. Stopping it here keeps it from writing to a destroyed file or calling back into a
// half-destroyed dialog.
UpdateWizardDialog::~UpdateWizardDialog()
{
    stopDownload();
}

QString UpdateWizardDialog::statusText() const
{
    return m_status->text();
}

QString UpdateWizardDialog::whatIsNewText() const
{
    return m_whatIsNew->text() + u'\n' + m_notes->toPlainText();
}

// The one place that changes m_page, and with it the buttons on show. m_installedOk must be set
// before the Finished page is shown, since it decides whether Restart appears.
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
    // reject reads this enabled state as a sign that nothing may be interrupted, so it is more
    // than a matter of looks.
    m_cancel->setEnabled(page != Page::Checking);
    QPushButton *main = page == Page::Welcome ? m_start
        : page == Page::WhatIsNew             ? m_next
        : page == Page::Files                 ? m_getUpdate
        : page == Page::Finished              ? (m_installedOk ? m_restart : m_exit)
                                              : m_cancel;
    main->setDefault(true);
    main->setFocus();
}

void UpdateWizardDialog::check()
{
    showPage(Page::Checking, QStringLiteral("Checking for updates ..."));
    // The check waits for the server; the page shows before it starts.
    repaint();
    // The check runs inside this call, and a false result gets the same message whatever its
    // cause.
    if (!m_update.NewVersionAvailable(false)) {
        showPage(Page::Finished, QStringLiteral("No new version is available."));
        return;
    }
    // The later steps take names, sizes and hashes from this information, so the list, the
    // download and the comparison of hashes agree with each other.
    m_info = m_update.lastInfo();
    m_whatIsNew->setText(QStringLiteral("A new version is available.\nVersion: %1.%2.%3.%4\nDate: %5")
                             .arg(m_info.version.major)
                             .arg(m_info.version.minor)
                             .arg(m_info.version.release)
                             .arg(m_info.version.build)
                             .arg(m_info.date.toString(QStringLiteral("dd/MM/yyyy"))));
    // Plain text: markup in the notes is shown as characters, not interpreted.
    m_notes->setPlainText(m_info.notes);
    showPage(Page::WhatIsNew, QStringLiteral("What is new in this version."));
}

void UpdateWizardDialog::showFiles()
{
    const QList<UpdateFile> changed = m_installer.filesToUpdate(m_info.files);
    m_fileList->clear();
    for (const UpdateFile &file : changed) {
        auto *item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(file.name, sizeText(file.size)));
        // The visible text also holds the size, so the bare name is kept here for chosenFiles to
        // match on.
        item->setData(Qt::UserRole, file.name);
        // Leaving out the selectable flag means a row can be ticked but not highlighted, so the
        // tick is the only way to choose.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        m_fileList->addItem(item);
    }
    if (changed.isEmpty()) {
        showPage(Page::Finished, QStringLiteral("All files are already up to date."));
        return;
    }
    showPage(Page::Files, changed.size() == 1 ? QStringLiteral("1 file to update.")
                                              : QStringLiteral("%1 files to update.").arg(changed.size()));
    // showPage makes the button visible but does not enable it. All rows start ticked, so it may
    // be on.
    m_getUpdate->setEnabled(true);
}

// The rows only tell which names are ticked; size and hash come from m_info. Names are unique in
// checked information, so a row yields one entry.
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

void UpdateWizardDialog::startDownload()
{
    // The choice is fixed here. The queue then serves both the download and the installation and
    // does not change between them.
    m_queue = chosenFiles();
    if (m_queue.isEmpty())
        return;
    QString error;
    // Staging is prepared before the page changes. If it fails, m_page is still Files, so
    // stopDownload leaves the staging folder alone.
    if (!m_installer.prepareStaging(&error)) {
        fail(QStringLiteral("Failed to download updates"), error);
        return;
    }
    m_current = 0;
    m_doneBytes = 0;
    m_totalBytes = 0;
    for (const UpdateFile &file : std::as_const(m_queue))
        m_totalBytes += file.size;
    m_totalProgress->setValue(0);
    // The page must be Download before the first fetch, because stopDownload discards the staged
    // files only on that page.
    showPage(Page::Download, QStringLiteral("Downloading updates ..."));
    downloadNext();
}

// Files are fetched one at a time: this starts a fetch, fileDownloaded checks it, advances
// m_current and calls back here. With two files m_current runs 0, 1, 2, and at 2 the installation
// begins, so it is reached only after every file has passed.
void UpdateWizardDialog::downloadNext()
{
    if (m_current == m_queue.size()) {
        install();
        return;
    }
    const UpdateFile &file = m_queue[m_current];
    m_fileLabel->setText(QStringLiteral("File %1 of %2: %3 (%4)")
                             .arg(m_current + 1)
                             .arg(m_queue.size())
                             .arg(file.name, sizeText(file.size)));
    m_fileProgress->setValue(0);
    // The file must outlive this method, since the fetch writes to it from the event loop. NewOnly
    // below makes the opening fail if something already stands at that path, so no leftover is
    // written into.
    m_target = std::make_unique<QFile>(m_installer.stagingPath(file.name));
    // Unbuffered: each write meets the disk at once, so a full disk fails the write that met
    // it, with the system's reason.
    if (!m_target->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        fail(QStringLiteral("Failed to download updates"),
             QStringLiteral("%1: %2").arg(file.name, m_target->errorString()));
        return;
    }
    FetchLimits limits;
    // Both bounds come from the signed information, not from what the server announces.
    limits.maxBytes = file.size;
    limits.exactBytes = file.size;
    limits.stallMs = m_downloadStallMs;
    m_fetch = new HttpFetch(m_update.network(), m_update.fileUrl(file.name), m_update.Agent, limits, m_target.get(), this);
    // size is captured by value because the handler runs after this method has returned and its
    // local reference is gone.
    connect(m_fetch, &HttpFetch::progress, this, [this, size = file.size](qint64 received, qint64) {
        m_fileProgress->setValue(permille(received, size));
        // m_doneBytes counts finished files only, so the current one is added: 300 done and 200
        // received of 1000 put the bar at 500.
        m_totalProgress->setValue(permille(m_doneBytes + received, m_totalBytes));
    });
    connect(m_fetch, &HttpFetch::finished, this, &UpdateWizardDialog::fileDownloaded);
    m_update.log(QStringLiteral("Downloading %1").arg(m_update.fileUrl(file.name).toDisplayString()));
    // Started last, with both signals connected, so that not even an immediate end is missed.
    m_fetch->start();
}

void UpdateWizardDialog::fileDownloaded()
{
    HttpFetch *fetch = m_fetch;
    // Cleared first, so that fail and its stopDownload do not cancel a fetch that has already
    // ended. This method runs inside the fetch's own signal, hence deleteLater; the object stays
    // usable below until control returns to the event loop.
    m_fetch = nullptr;
    fetch->deleteLater();
    const UpdateFile &file = m_queue[m_current];
    // The flush and its error text are taken before the file object is destroyed. The file must
    // also be closed before the installer works with it.
    const bool flushed = m_target->flush();
    const QString writeError = m_target->errorString();
    m_target->close();
    m_target.reset();
    QString reason;
    // The order picks the most useful reason: a broken transfer or a failed write would usually
    // show up as a wrong hash too, which would hide the real cause.
    if (!fetch->succeeded())
        reason = QStringLiteral("%1: %2").arg(file.name, fetch->errorText());
    else if (!flushed)
        reason = QStringLiteral("%1: cannot save the download: %2").arg(file.name, writeError);
    else if (fetch->sha256() != file.sha256)
        reason = QStringLiteral("%1: the file does not match the signed information").arg(file.name);
    if (!reason.isEmpty()) {
        fail(QStringLiteral("Failed to download updates"), reason);
        return;
    }
    // Counted only after the hash has matched, so the total never includes a refused file.
    m_doneBytes += file.size;
    m_fileProgress->setValue(kProgressSteps);
    m_totalProgress->setValue(permille(m_doneBytes, m_totalBytes));
    ++m_current;
    downloadNext();
}

// m_page stays at Download meanwhile, so a failed installation still has its staged files
// discarded by way of fail.
void UpdateWizardDialog::install()
{
    m_status->setText(QStringLiteral("Installing updates ..."));
    // With Cancel disabled, reject ignores Esc and closing the window as well. The repaint shows
    // this before the installation blocks the event loop.
    m_cancel->setEnabled(false);
    repaint();
    QString error;
    if (!m_installer.install(m_queue, &error)) {
        fail(QStringLiteral("Failed to install updates"), error);
        return;
    }
    m_update.log(QStringLiteral("Update installed"));
    // Must precede showPage, which offers Restart only when this is set.
    m_installedOk = true;
    showPage(Page::Finished, QStringLiteral("The update was installed. Press restart to start the new version."));
}

void UpdateWizardDialog::fail(const QString &headline, const QString &reason)
{
    // Must come before showPage: once the page is Finished, stopDownload would no longer discard
    // the staged files.
    stopDownload();
    m_update.log(QStringLiteral("%1: %2").arg(headline, reason));
    showPage(Page::Finished, QStringLiteral("%1\n%2").arg(headline, reason));
}

// May be called at any time and more than once: without a fetch or an open file those steps do
// nothing. After a cancelled download the page is still Download, so the destructor asks for the
// discard again.
void UpdateWizardDialog::stopDownload()
{
    if (m_fetch) {
        HttpFetch *fetch = m_fetch;
        m_fetch = nullptr;
        // Disconnected before cancel, so that a finished signal sent by the cancelling does not
        // enter fileDownloaded and report a failure.
        disconnect(fetch, nullptr, this, nullptr);
        fetch->cancel();
        fetch->deleteLater();
    }
    // Closes the file before the folder is discarded, since Windows does not normally delete a
    // file that is open.
    m_target.reset();
    if (m_page == Page::Download)
        m_installer.discardStaging();
}

void UpdateWizardDialog::reject()
{
    // Installing cannot be interrupted halfway; everything else can.
    if (!m_cancel->isEnabled() && m_page != Page::Finished)
        return;
    // The download is stopped before the dialog closes, so nothing arrives in a dialog that is no
    // longer shown.
    if (m_page == Page::Download) {
        stopDownload();
        m_update.log(QStringLiteral("Download cancelled"));
    }
    QDialog::reject();
}

TWebUpdateWizard::TWebUpdateWizard(QObject *parent) : QObject(parent) {}

void TWebUpdateWizard::Execute(bool InitPath)
{
    // Changes the current folder of the whole process, and it is not set back afterwards.
    if (InitPath)
        QDir::setCurrent(QCoreApplication::applicationDirPath());
    // Reset before the early return, so that the answer of an earlier run does not remain when
    // there is nothing to run.
    m_restartRequested = false;
    if (!WebUpdate)
        return;
    const QString folder = ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder;
    UpdateWizardDialog dialog(*WebUpdate, folder, QApplication::activeWindow());
    dialog.setWindowTitle(Caption);
    dialog.setFont(Font);
    // Sent before exec, which does not return until the wizard is closed; receivers must not keep
    // the pointer, since the dialog lives only in this method.
    emit wizardShown(&dialog);
    dialog.exec();
    m_restartRequested = dialog.restartRequested();
}

// Takes the first family that is installed. If none is, the default family stays, with the size
// and weight set below.
QFont wizardFont()
{
    QFont font;
    for (const char *family : {"Verdana", "DejaVu Sans", "Bitstream Vera Sans"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            font.setFamily(QString::fromLatin1(family));
            break;
        }
    }
    font.setPixelSize(12);
    font.setBold(true);
    return font;
}

// The started program is independent of this one and keeps running when this one ends; this one is
// not ended here. False means that it could not be started.
bool startProgram(const QString &programFolder)
{
    return QProcess::startDetached(QDir(programFolder).filePath(QStringLiteral("Orvanta")), {}, programFolder);
}
