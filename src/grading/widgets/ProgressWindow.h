#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "grading/GradedSession.h"
#include "grading/PracticeResult.h"

class QChartView;
class QLabel;
class QPushButton;
class ProgressRecord;

/// "Progress": the score of every graded session over time with the 90 percent line, the
/// lesson size over time, the accuracy per character as bars, the characters most often taken
/// for others, each character's accuracy and recognition time over the last sessions, and a
/// button that exports the record as CSV; a page for each kind of sending practice and drill
/// that has results. Main thread only.
class ProgressWindow : public QDialog
{
    Q_OBJECT

public:
    /// A window over sessions (oldest first); problem, when not empty, is shown after the
    /// count of sessions, or instead of the "nothing recorded yet" note (the record could not
    /// be read, or is damaged).
    /// practice: the stored results of sending practice and drills (oldest first), each on
    /// the pages that show its kind, and in the export.
    explicit ProgressWindow(std::vector<GradedSession> sessions, const QString &problem = {},
                            QWidget *parent = nullptr, std::vector<PracticeResult> practice = {});
    ~ProgressWindow() override;

    /// Writes the sessions as CSV to path and shows the outcome in the status line; true
    /// when written.
    bool exportTo(const QString &path);
    /// Replaces the save dialog that the Export button asks for a path (tests). An empty
    /// answer cancels.
    void setSavePathChooser(std::function<QString(QWidget *parent)> chooser)
    {
        m_chooseSavePath = std::move(chooser);
    }
    const std::vector<GradedSession> &sessions() const { return m_sessions; }

private:
    void exportClicked();

    std::vector<GradedSession> m_sessions;
    std::vector<PracticeResult> m_practice;
    std::function<QString(QWidget *)> m_chooseSavePath;
    QChartView *m_scoreView;
    QChartView *m_lessonView;
    QChartView *m_accuracyView;
    QLabel *m_statusLabel;
    QPushButton *m_exportButton;
};

/// Opens the Progress window over record, non-modal; it deletes itself when closed. Returns
/// the window. Main thread only.
ProgressWindow *showProgressWindow(QWidget *parent, ProgressRecord &record);
