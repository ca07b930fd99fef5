/*
 * Grades what the user copied against what was sent, shows the score and the marked errors, and
 * stores the result in the progress record. gradeCopy turns both texts into tokens and has
 * checkCopy grade them, at once for short texts and on a pool thread for long ones, whose result
 * returns through m_watcher to gradingFinished. Both ways end in showGrade, which also records the
 * result. m_grading says whether a background result is still wanted, and m_recordedId lets a
 * repeated grading replace its earlier entry.
 */
#include "grading/widgets/CheckCopyDialog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include <cstdint>
#include <memory>

#include "grading/CopyMarkup.h"
#include "grading/GradedSession.h"
#include "grading/LessonAdvice.h"
#include "grading/ProgressRecord.h"

namespace {

constexpr int kMissedListLength = 5;
// Up to this many cells of the cost table a copy is graded at once (a few milliseconds at
// worst); a longer one goes to a worker thread, so the dialog never stops answering.
constexpr std::int64_t kGradeAtOnceCells = std::int64_t{1} << 22;
// The marked text is laid out a paragraph at a time; one of a whole hour would hold the
// window up.
constexpr int kMarkupParagraphSteps = 200;

QString missedList(const GradeResult &result)
{
    const std::vector<CharacterTally> missed = mostMissed(result, kMissedListLength);
    if (missed.empty())
        return QCoreApplication::translate("CheckCopyDialog", "No character was missed.");
    QStringList entries;
    for (const CharacterTally &t : missed) {
        entries << QCoreApplication::translate("CheckCopyDialog", "%1 (%2 of %3)")
                       .arg(GradeTokens::shownName(t.token).toUpper())
                       .arg(t.errors())
                       .arg(t.sent);
    }
    return QCoreApplication::translate("CheckCopyDialog", "Most often missed: ")
        + entries.join(QStringLiteral(", "));
}

// Marks that read on the background they are drawn on.
CopyMarkupColours markColours(const QWidget *widget, QPalette::ColorRole background)
{
    return widget->palette().color(background).lightness() < 128
        ? CopyMarkupColours::forDarkBackground()
        : CopyMarkupColours::forLightBackground();
}

} // namespace

// Runs in the dialog's thread or in a worker, so it works only on its arguments and touches no
// widget. The document is created and filled in the calling thread and then handed to owner.
CheckedCopy checkCopy(const std::vector<GradeToken> &sent, const std::vector<GradeToken> &copy,
                      const CopyMarkupColours &colours, const QFont &font, QThread *owner)
{
    CheckedCopy checked;
    checked.result = gradeTokens(sent, copy);
    // Whichever thread lets go of the document last, it is deleted in its owner's.
    checked.markup = std::shared_ptr<QTextDocument>(new QTextDocument,
                                                    [](QTextDocument *d) { d->deleteLater(); });
    checked.markup->setDefaultFont(font);
    checked.markup->setHtml(copyMarkup(checked.result.steps, colours, kMarkupParagraphSteps));
    // Has to be the last step: a QObject can be moved only from the thread it lives in, and after
    // the move a worker may no longer touch the document. When the caller already runs in owner,
    // nothing changes.
    checked.markup->moveToThread(owner);
    return checked;
}

// Builds the widgets and, when the context brings a typed copy, starts grading it before the
// dialog is shown. m_recordedId starts from the context, so a session that already has an entry
// gets it replaced and not a second one.
CheckCopyDialog::CheckCopyDialog(CheckCopyContext context, ProgressRecord *record, QWidget *parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_record(record)
    , m_recordedId(m_context.recordedId)
    , m_copyEdit(new QPlainTextEdit(this))
    , m_gradeButton(new QPushButton(tr("&Grade"), this))
    , m_scoreLabel(new QLabel(this))
    , m_markupView(new QTextBrowser(this))
    , m_legendLabel(new QLabel(this))
    , m_missedLabel(new QLabel(this))
    , m_recordLabel(new QLabel(this))
    , m_addCharacterButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("CheckCopyDialog"));
    setWindowTitle(tr("Check Copy"));
    m_copyEdit->setObjectName(QStringLiteral("CopyEdit"));
    m_copyEdit->setPlaceholderText(tr("Type or paste what you copied"));
    m_copyEdit->setTabChangesFocus(true);
    m_gradeButton->setObjectName(QStringLiteral("GradeButton"));
    // QDialog makes its push buttons auto-default, which would let Enter press one of them; this
    // is switched off here and for the other two buttons.
    m_gradeButton->setDefault(false);
    m_gradeButton->setAutoDefault(false);
    m_scoreLabel->setObjectName(QStringLiteral("ScoreLabel"));
    m_markupView->setObjectName(QStringLiteral("MarkupView"));
    m_markupView->setOpenLinks(false);
    m_legendLabel->setObjectName(QStringLiteral("LegendLabel"));
    m_legendLabel->setTextFormat(Qt::RichText);
    m_legendLabel->setText(copyMarkupLegend(markColours(m_legendLabel, QPalette::Window)));
    m_legendLabel->setWordWrap(true);
    m_missedLabel->setObjectName(QStringLiteral("MissedLabel"));
    m_missedLabel->setWordWrap(true);
    m_recordLabel->setObjectName(QStringLiteral("RecordLabel"));
    m_recordLabel->setWordWrap(true);
    m_recordLabel->hide();
    m_addCharacterButton->setObjectName(QStringLiteral("AddCharacterButton"));
    m_addCharacterButton->setText(tr("&Add the next character: %1").arg(m_context.nextCharacter));
    m_addCharacterButton->setAutoDefault(false);
    m_addCharacterButton->hide();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("CloseButton"));
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("What you copied:"), this));
    layout->addWidget(m_copyEdit, 1);
    layout->addWidget(m_gradeButton, 0, Qt::AlignLeft);
    layout->addWidget(m_scoreLabel);
    layout->addWidget(new QLabel(tr("What was sent, with your errors marked:"), this));
    layout->addWidget(m_markupView, 2);
    layout->addWidget(m_legendLabel);
    layout->addWidget(m_missedLabel);
    layout->addWidget(m_recordLabel);
    layout->addWidget(m_addCharacterButton, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    resize(640, 520);

    connect(m_gradeButton, &QPushButton::clicked, this, &CheckCopyDialog::gradeCopy);
    connect(m_addCharacterButton, &QPushButton::clicked, this,
            &CheckCopyDialog::acceptNextCharacter);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before the gradeCopy call at the end of the constructor, which may already start a
    // background grading.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &CheckCopyDialog::gradingFinished);

    // A sending that is empty or too long leaves the Grade button disabled. gradeCopy tests that
    // same state, so the call below for a typed copy then returns at once and the message set here
    // stays.
    const std::vector<GradeToken> sent = GradeTokens::fromBytes(m_context.sentText);
    if (sent.empty()) {
        m_scoreLabel->setText(tr("Nothing was sent in the last session, so there is nothing "
                                 "to check."));
        m_gradeButton->setEnabled(false);
    } else if (sent.size() > static_cast<std::size_t>(GradeTokens::kMaxLength)) {
        m_scoreLabel->setText(tr("The session is too long to be checked here (more than %1 "
                                 "characters).")
                                  .arg(GradeTokens::kMaxLength));
        m_gradeButton->setEnabled(false);
    }
    if (m_context.typedCopy) {
        m_copyEdit->setPlainText(*m_context.typedCopy);
        // A key pressed now goes on from the end of the copy, not in front of it.
        m_copyEdit->moveCursor(QTextCursor::End);
        gradeCopy();
    }
}

CheckCopyDialog::~CheckCopyDialog() = default;

bool CheckCopyDialog::offersNextCharacter() const
{
    // The leading :: picks the free function of the same name, which decides from the counts and
    // lesson sizes. Without a grade, or once the character was chosen, nothing is offered.
    return m_result && !m_addCharacterChosen
        && ::offersNextCharacter(m_result->counts, m_context.lessonSize, m_context.maxLessonSize);
}

void CheckCopyDialog::gradeCopy()
{
    if (!m_gradeButton->isEnabled() || isGrading())
        return;
    std::vector<GradeToken> copy = GradeTokens::fromText(m_copyEdit->toPlainText());
    if (copy.size() > static_cast<std::size_t>(GradeTokens::kMaxLength)) {
        m_scoreLabel->setText(tr("Your copy is too long to be checked (more than %1 characters).")
                                  .arg(GradeTokens::kMaxLength));
        return;
    }
    std::vector<GradeToken> sent = GradeTokens::fromBytes(m_context.sentText);
    // Colours and font are read here because widgets may be used only in the GUI thread; a worker
    // gets copies of them.
    const CopyMarkupColours colours = markColours(m_markupView, QPalette::Base);
    const QFont font = m_markupView->font();
    // The product of the two lengths stands for the size of the cost table, widened before
    // multiplying so it cannot overflow an int. 2000 by 2000 tokens are 4,000,000 cells, within
    // the limit of 4,194,304, and are graded here; 3000 by 3000 go to a worker.
    if (static_cast<std::int64_t>(sent.size()) * static_cast<std::int64_t>(copy.size())
        <= kGradeAtOnceCells) {
        showGrade(checkCopy(sent, copy, colours, font, thread()));
        return;
    }

    m_grading = true;
    m_gradeButton->setEnabled(false);
    m_addCharacterButton->hide();
    m_scoreLabel->setText(tr("Grading your copy…"));
    setCursor(Qt::BusyCursor);
    // The worker holds its own texts and the promise, and touches nothing of the dialog.
    auto promise = std::make_shared<QPromise<CheckedCopy>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    // The promise sits in a shared_ptr because the pool takes a std::function, which must be
    // copyable, while a QPromise can only be moved.
    QThreadPool::globalInstance()->start(
        [promise, sent = std::move(sent), copy = std::move(copy), colours, font, owner = thread()] {
            // The result must be in before finish(), since finishing is what makes gradingFinished
            // look for it.
            promise->addResult(checkCopy(sent, copy, colours, font, owner));
            promise->finish();
        });
}

// Called through the event loop in the dialog's thread, not from inside the worker, so it may use
// the widgets.
void CheckCopyDialog::gradingFinished()
{
    if (!m_grading)
        return; // dropped when the dialog was closed
    m_grading = false;
    unsetCursor();
    m_gradeButton->setEnabled(true);
    // A future can finish without a result, for instance when its promise was destroyed early, and
    // result() would then have nothing to return.
    if (m_watcher.future().resultCount() > 0)
        showGrade(m_watcher.result());
}

// accept and reject both come through here, so this is where a running grading is given up. The
// worker is not stopped: it runs to its end, but with m_grading cleared its result is neither
// shown nor recorded.
void CheckCopyDialog::done(int result)
{
    if (m_grading) {
        m_grading = false;
        unsetCursor();
        m_gradeButton->setEnabled(true);
        m_scoreLabel->clear();
    }
    QDialog::done(result);
}

void CheckCopyDialog::showGrade(const CheckedCopy &checked)
{
    const GradeResult &result = checked.result;
    // Must be set before the button's visibility is decided below, because offersNextCharacter
    // reads it.
    m_result = result;
    const GradeCounts &c = result.counts;
    m_scoreLabel->setText(tr("Score: %1 (%2 of %3 correct; %4 wrong, %5 missed, %6 extra)")
                              .arg(scoreText(c.scorePermille()))
                              .arg(c.correct)
                              .arg(c.sent)
                              .arg(c.wrong)
                              .arg(c.missed)
                              .arg(c.extra));
    // The view shows the document without owning it, so m_markup has to hold it for as long as it
    // is on display.
    m_markupView->setDocument(checked.markup.get());
    m_markup = checked.markup; // only now may the one shown before go
    m_missedLabel->setText(missedList(result));
    record(result);
    m_addCharacterButton->setVisible(offersNextCharacter());
    emit graded();
}

// Storing is separate from showing: without a record, or when storing fails, the grade stays on
// display and m_recordedId keeps its value, so the next grading tries again in the same way.
void CheckCopyDialog::record(const GradeResult &result)
{
    if (!m_record)
        return;
    if (!m_record->open()) {
        if (const std::optional<QString> notice = m_record->takeOpenFailureNotice())
            showRecordProblem(*notice);
        return;
    }
    const GradedSession session = makeGradedSession(
        result, QDateTime::currentDateTime(), m_context.kind, m_context.lessonSize,
        m_context.characterWpm, m_context.effectiveWpm, m_context.lengthMinutes,
        m_context.playedSeconds, m_context.recognition);
    // An id above 0 means this session already has an entry. A first grading that is stored as
    // entry 12 makes the next one, after the copy was corrected, replace entry 12, so one session
    // is not counted twice.
    const std::optional<qint64> id = m_recordedId > 0
        ? m_record->replaceSession(m_recordedId, session)
        : m_record->addSession(session);
    if (!id) {
        showRecordProblem(
            tr("This result was not added to the progress record: %1").arg(m_record->lastError()));
        return;
    }
    m_recordedId = *id;
    // A message from an earlier failed attempt no longer holds once the result is stored.
    m_recordLabel->hide();
}

void CheckCopyDialog::showRecordProblem(const QString &message)
{
    m_recordLabel->setText(message);
    m_recordLabel->show();
    emit recordProblem(message);
}

void CheckCopyDialog::acceptNextCharacter()
{
    if (!offersNextCharacter())
        return;
    // Set before the signal goes out, so that offersNextCharacter is already false for whoever
    // reacts to it and the character cannot be accepted twice.
    m_addCharacterChosen = true;
    m_addCharacterButton->hide();
    emit addCharacterAccepted();
    accept();
}

// Blocks until the dialog is closed. Both answers are asked of the dialog and not taken from
// exec's return value, so a session that was graded and then left with Close still reports its
// entry.
CheckCopyOutcome runCheckCopy(QWidget *parent, const CheckCopyContext &context,
                              ProgressRecord *record)
{
    CheckCopyDialog dialog(context, record, parent);
    dialog.exec();
    return CheckCopyOutcome{dialog.addCharacterChosen(), dialog.recordedId()};
}
