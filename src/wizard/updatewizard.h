// The update wizard: a fresh check, what is new, the files to update, the download with
// progress, the installation and the restart, in one modal window. ReleaseInstall does the
// work; the wizard shows its pages and buttons.
#pragma once

#include "update/releaseinstall.h"
#include "update/updateinfo.h"
#include "wizard/updateoutcome.h"

#include <QDialog>
#include <QFont>
#include <QObject>
#include <QString>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TWebUpdate;

class UpdateWizardDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(UpdateWizardDialog)

public:
    enum class Page { Welcome, Checking, WhatIsNew, Files, Download, Finished };

    // Installs into the component's installFolder().
    explicit UpdateWizardDialog(TWebUpdate &update, QWidget *parent = nullptr);
    ~UpdateWizardDialog() override;

    Page page() const { return m_page; }
    // The line that says where the wizard stands or what went wrong.
    QString statusText() const;
    // Restart once the user chose it after a successful installation (the dialog was
    // accepted), else GoOn.
    UpdateOutcome outcome() const { return result() == QDialog::Accepted ? UpdateOutcome::Restart : UpdateOutcome::GoOn; }

    QPushButton *startButton() const { return m_start; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *getUpdateButton() const { return m_getUpdate; }
    QPushButton *restartButton() const { return m_restart; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *exitButton() const { return m_exit; }
    QListWidget *fileList() const { return m_fileList; }
    QProgressBar *fileProgress() const { return m_fileProgress; }
    QProgressBar *totalProgress() const { return m_totalProgress; }
    QString whatIsNewText() const;

    // Longest wait without progress during a download; tests shorten it.
    void setDownloadStallMs(int ms) { m_install.setStallMs(ms); }

protected:
    void reject() override;

private:
    void showPage(Page page, const QString &status);
    void check();
    void showFiles();
    void startDownload();
    void fail(const QString &headline, const QString &reason);
    QList<UpdateFile> chosenFiles() const;

    TWebUpdate &m_update;
    // A member, so it stops (and discards a staging) before the dialog's widgets go.
    ReleaseInstall m_install;
    UpdateInfo m_info;
    Page m_page = Page::Welcome;
    bool m_installedOk = false;

    QStackedWidget *m_pages;
    QLabel *m_status;
    QLabel *m_whatIsNew;
    QPlainTextEdit *m_notes;
    QListWidget *m_fileList;
    QLabel *m_fileLabel;
    QProgressBar *m_fileProgress;
    QProgressBar *m_totalProgress;
    QPushButton *m_start;
    QPushButton *m_next;
    QPushButton *m_getUpdate;
    QPushButton *m_restart;
    QPushButton *m_cancel;
    QPushButton *m_exit;
};

// The wizard component on the main window: its settings, and Execute showing the wizard.
class TWebUpdateWizard : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TWebUpdateWizard)

public:
    explicit TWebUpdateWizard(QObject *parent = nullptr);

    TWebUpdate *WebUpdate = nullptr;
    QString Caption;
    QFont Font;

    // With InitPath the executable's folder becomes the current directory. Shows the wizard,
    // which installs where WebUpdate installs, modally over the active window and returns,
    // when it is closed, how it ended.
    UpdateOutcome Execute(bool InitPath);

signals:
    // The wizard is about to run; tests drive it from here.
    void wizardShown(UpdateWizardDialog *dialog);
};

// Verdana, 12 pixels, bold, or the closest installed family.
QFont wizardFont();
