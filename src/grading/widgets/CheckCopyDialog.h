#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QFutureWatcher>

#include "grading/CheckCopyContext.h"
#include "grading/CopyGrade.h"
#include "grading/CopyMarkup.h"

class QFont;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTextDocument;
class QThread;
class ProgressRecord;

/// A graded copy and the sent text with its errors marked, as a document ready to show.
struct CheckedCopy
{
    GradeResult result;
    std::shared_ptr<QTextDocument> markup;
};

/// Grades copy against sent and marks the errors in colours, in a document of the given
/// font that is handed to the owner thread, where it is shown and deleted. Any thread (no
/// widget is touched).
CheckedCopy checkCopy(const std::vector<GradeToken> &sent, const std::vector<GradeToken> &copy,
                      const CopyMarkupColours &colours, const QFont &font, QThread *owner);

/// "Check Copy": the learner types or pastes what they copied, the dialog grades it against
/// what was sent, marks every error in the sent text, lists the characters most often missed
/// and keeps the graded session in the progress record. A copy of 90 percent or more in a
/// lesson that does not yet hold every character offers the next character; accepting emits
/// addCharacterAccepted() and closes the dialog, and the main window raises the lesson size
/// by one through its own control. A copy typed while listening comes in with the context and
/// is graded as soon as the dialog opens. Main thread only.
class CheckCopyDialog : public QDialog
{
    Q_OBJECT

public:
    /// record may be null (nothing is recorded); it must outlive the dialog.
    explicit CheckCopyDialog(CheckCopyContext context, ProgressRecord *record,
                             QWidget *parent = nullptr);
    ~CheckCopyDialog() override;

    /// The Grade button: grades the copy as typed, shows the result and records it (a
    /// regraded copy replaces its earlier entry). A long copy is graded on a worker thread
    /// while the dialog stays responsive; graded() tells when its result is shown. Does
    /// nothing while a grade is under way.
    void gradeCopy();
    /// True from the start of a grade on a worker thread until its result is shown.
    bool isGrading() const { return m_grading; }
    /// The latest grade; none before the first.
    const std::optional<GradeResult> &lastResult() const { return m_result; }
    /// True once the learner has accepted the next character.
    bool addCharacterChosen() const { return m_addCharacterChosen; }
    /// Whether the next character is on offer now.
    bool offersNextCharacter() const;
    /// The record entry of this session: the context's until a grade has been recorded.
    qint64 recordedId() const { return m_recordedId; }

signals:
    /// The learner accepted the next character of the learning order.
    void addCharacterAccepted();
    /// The progress record could not be used; the dialog shows the same text.
    void recordProblem(const QString &message);
    /// A grade's result is shown (and recorded).
    void graded();

protected:
    /// Closing drops a grade still under way: it is neither shown nor recorded.
    void done(int result) override;

private:
    void acceptNextCharacter();
    void showGrade(const CheckedCopy &checked);
    void gradingFinished();
    void record(const GradeResult &result);
    void showRecordProblem(const QString &message);

    CheckCopyContext m_context;
    ProgressRecord *m_record;
    std::optional<GradeResult> m_result;
    qint64 m_recordedId = 0;
    bool m_addCharacterChosen = false;
    // A grade on a worker thread; the result of one still under way when the dialog closes
    // is dropped.
    QFutureWatcher<CheckedCopy> m_watcher;
    bool m_grading = false;
    // The document the markup view shows.
    std::shared_ptr<QTextDocument> m_markup;

    QPlainTextEdit *m_copyEdit;
    QPushButton *m_gradeButton;
    QLabel *m_scoreLabel;
    QTextBrowser *m_markupView;
    QLabel *m_legendLabel;
    QLabel *m_missedLabel;
    QLabel *m_recordLabel;
    QPushButton *m_addCharacterButton;
};

/// What came of one run of the Check Copy dialog.
struct CheckCopyOutcome
{
    /// The learner accepted the next character (the caller then raises
    /// CharacterCountSpinEdit by one).
    bool addCharacterChosen = false;
    /// The record entry of the session after the run (the context's when nothing new was
    /// recorded); the next run for the same session takes it as its context's recordedId.
    qint64 recordedId = 0;
};

/// Shows the Check Copy dialog modally for the session that has just ended. record may be
/// null. Main thread only.
CheckCopyOutcome runCheckCopy(QWidget *parent, const CheckCopyContext &context,
                              ProgressRecord *record);
