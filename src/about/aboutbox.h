// TAboutBox: the About box, one for the whole run, shown modally by the About command.
#pragma once

#include <QDialog>

#include <functional>

class CaptionLabel;
class QPushButton;
class QLabel;

class TAboutBox : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(TAboutBox)
public:
    // `versionText` gives the program's version text each time the box is shown.
    TAboutBox(std::function<QString()> versionText, QWidget *parent = nullptr);
    ~TAboutBox() override;

    // Replaces how the mail link is opened (tests never start a mail program).
    void setMailLauncher(std::function<void(const QUrl &)> launcher) { m_openMail = std::move(launcher); }

    // The result of a close that is not the OK button.
    static constexpr int kCancelResult = 2;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void FormCreate();
    void FormDestroy();
    void FormShow();
    void FormClick();
    void lblEMailClick();

private:
    std::function<QString()> m_versionText;
    std::function<void(const QUrl &)> m_openMail;
    QWidget *Panel1;
    QLabel *ProgramIcon;
    CaptionLabel *ProductName, *Version, *Copyright, *lblMail, *lblEMail, *Comments1, *Comments2, *Comments3;
    QPushButton *OKButton;
    bool m_shownBefore = false;
};
