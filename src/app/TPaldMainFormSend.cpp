/*
 * Opens the sending practice window and gives it what it needs from the main window: the engine,
 * the settings store, a source of practice material and a way to record results.
 */
#include "app/TPaldMainForm.h"

#include "app/GradingCommands.h"
#include "app/PracticeCommands.h"
#include "app/SendWindow.h"
#include "grading/ProgressRecord.h"

// The Send command: sending practice in a window of its own, recorded in the progress record.

void TPaldMainForm::showSend()
{
    // Built on the first call and kept, so later calls bring the same window back to the front.
    if (!m_sendWindow) {
        SendWindow::Context context{*m_engine, *m_store,
                                    [this](bool words, RandomGenerator &random) {
                                        return m_practice->currentMaterial(words, random);
                                    },
                                    [this](const PracticeResult &result) {
                                        // An empty string tells the window that the result was
                                        // stored; otherwise it gets the record's last error.
                                        ProgressRecord &record = m_grading->progressRecord();
                                        return record.addPracticeResult(result)
                                            ? QString()
                                            : record.lastError();
                                    },
                                    m_options.sendingClock};
        m_sendWindow = new SendWindow(std::move(context), this);
    }
    m_sendWindow->show();
    m_sendWindow->raise();
    m_sendWindow->activateWindow();
}

SendWindow *TPaldMainForm::sendWindow() const
{
    return m_sendWindow;
}
