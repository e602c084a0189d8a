// TApplication: the application object. It shows a failure that escapes any
// handler in the standard error box, and runs the main window's update
// handlers when the event queue has become empty.
#pragma once

#include <QApplication>
#include <QPointer>

class TfrmPrimeFactors;

class TApplication : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY(TApplication)
public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
    void setMainForm(TfrmPrimeFactors *form);
    // Runs the idle work when the conditions for it hold; returns whether it ran.
    bool idle();

private:
    QPointer<TfrmPrimeFactors> m_mainForm;
    bool m_inIdle = false;
};
