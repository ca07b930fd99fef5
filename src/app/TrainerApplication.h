#pragma once

#include <QApplication>

/// The trainer's application object: an exception that escapes an event handler is shown in
/// a message box and the program ends, rather than leaving the program in an unknown state.
/// Main thread only.
class TrainerApplication : public QApplication
{
    Q_OBJECT

public:
    TrainerApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    /// Shows what went wrong in a message box (or on stderr without a screen). Main thread
    /// only.
    static void showFatalError(const QString &text);
};
