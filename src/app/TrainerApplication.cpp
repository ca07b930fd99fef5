/*
 * Wraps Qt's event delivery in a try block, so that an exception from a handler is reported and
 * ends the process with status 1.
 */
#include "app/TrainerApplication.h"

#include <cstdio>
#include <exception>

#include <QMessageBox>

#include "app/AppIdentity.h"

TrainerApplication::TrainerApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

// Returns only when nothing was thrown; std::exit runs no destructors of objects on the stack.
bool TrainerApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showFatalError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showFatalError(QStringLiteral("An unexpected error occurred."));
    }
    // The program ends: nothing it holds can be trusted after a failed handler.
    std::exit(1);
}

void TrainerApplication::showFatalError(const QString &text)
{
    std::fprintf(stderr, "pald-trainer: %s\n", qPrintable(text));
    QMessageBox::critical(nullptr, QString::fromLatin1(AppIdentity::kTitle), text);
}
