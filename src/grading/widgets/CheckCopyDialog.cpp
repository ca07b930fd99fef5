#include "grading/widgets/CheckCopyDialog.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "grading/CopyMarkup.h"
#include "grading/GradedSession.h"
#include "grading/LessonAdvice.h"
#include "grading/ProgressRecord.h"

namespace {

constexpr int kMissedListLength = 5;

QString missedList(const GradeResult &result)
{
    const std::vector<CharacterTally> missed = mostMissed(result, kMissedListLength);
    if (missed.empty())
        return QCoreApplication::translate("CheckCopyDialog", "No character was missed.");
    QStringList entries;
    for (const CharacterTally &t : missed) {
        entries << QCoreApplication::translate("CheckCopyDialog", "%1 (%2 of %3)")
                       .arg(GradeTokens::displayName(t.token).toUpper())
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

CheckCopyDialog::CheckCopyDialog(CheckCopyContext context, ProgressRecord *record, QWidget *parent)
    : QDialog(parent)
    , m_context(std::move(context))
    , m_record(record)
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
}

CheckCopyDialog::~CheckCopyDialog() = default;

bool CheckCopyDialog::offersNextCharacter() const
{
    return m_result && !m_addCharacterChosen
        && ::offersNextCharacter(m_result->counts, m_context.lessonSize, m_context.maxLessonSize);
}

void CheckCopyDialog::gradeCopy()
{
    if (!m_gradeButton->isEnabled())
        return;
    const std::vector<GradeToken> copy = GradeTokens::fromText(m_copyEdit->toPlainText());
    if (copy.size() > static_cast<std::size_t>(GradeTokens::kMaxLength)) {
        m_scoreLabel->setText(tr("Your copy is too long to be checked (more than %1 characters).")
                                  .arg(GradeTokens::kMaxLength));
        return;
    }
    // An hour at the highest speed takes a second or two to align.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const GradeResult result = gradeTokens(GradeTokens::fromBytes(m_context.sentText), copy);
    QApplication::restoreOverrideCursor();
    m_result = result;

    const GradeCounts &c = result.counts;
    m_scoreLabel->setText(tr("Score: %1 (%2 of %3 correct; %4 wrong, %5 missed, %6 extra)")
                              .arg(scoreText(c.scorePermille()))
                              .arg(c.correct)
                              .arg(c.sent)
                              .arg(c.wrong)
                              .arg(c.missed)
                              .arg(c.extra));
    m_markupView->setHtml(copyMarkup(result.steps, markColours(m_markupView, QPalette::Base)));
    m_missedLabel->setText(missedList(result));
    record(result);
    m_addCharacterButton->setVisible(offersNextCharacter());
}

void CheckCopyDialog::record(const GradeResult &result)
{
    if (!m_record)
        return;
    if (!m_record->open()) {
        if (const std::optional<QString> notice = m_record->takeOpenFailureNotice())
            showRecordProblem(*notice);
        return;
    }
    const GradedSession session
        = makeGradedSession(result, QDateTime::currentDateTime(), m_context.kind,
                            m_context.lessonSize, m_context.characterWpm, m_context.effectiveWpm,
                            m_context.lengthMinutes, m_context.playedSeconds);
    const std::optional<qint64> id = m_recordedId > 0
        ? m_record->replaceSession(m_recordedId, session)
        : m_record->addSession(session);
    if (!id) {
        showRecordProblem(
            tr("This result was not added to the progress record: %1").arg(m_record->lastError()));
        return;
    }
    m_recordedId = *id;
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
    m_addCharacterChosen = true;
    m_addCharacterButton->hide();
    emit addCharacterAccepted();
    accept();
}

bool runCheckCopy(QWidget *parent, const CheckCopyContext &context, ProgressRecord *record)
{
    CheckCopyDialog dialog(context, record, parent);
    dialog.exec();
    return dialog.addCharacterChosen();
}
