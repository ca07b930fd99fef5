#include "app/TypedCopyBox.h"

#include <QKeyEvent>

#include "audio/Clock.h"
#include "session/SessionEngine.h"

TypedCopyBox::TypedCopyBox(SessionEngine &engine, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_engine(engine)
    // On the sound clock, like the keystrokes: the pause is what the learner hears as one.
    , m_pauseTimer(engine.soundClock().createTimer(kTypingPauseMs, [this] { finishTyping(); }))
{
    setObjectName(QStringLiteral("TypedCopyBox"));
    setAccessibleName(tr("Your copy"));
    setPlaceholderText(tr("Type what you hear"));
    setTabChangesFocus(true);
    setReadOnly(true);
    setMaximumHeight(fontMetrics().lineSpacing() * 4);
    hide();
    connect(this, &QPlainTextEdit::textChanged, this, &TypedCopyBox::takeText);
}

TypedCopyBox::~TypedCopyBox() = default;

void TypedCopyBox::sessionBegun()
{
    stopTaking();
    clear();
    m_copy.clear();
    if (!m_engine.typedCopyThisSession()) {
        hide();
        return;
    }
    m_taking = true;
    setReadOnly(false);
    show();
    setFocus();
}

bool TypedCopyBox::sessionEnded()
{
    if (!m_taking)
        return false;
    m_sessionOver = true;
    m_pauseTimer->start();
    return true;
}

void TypedCopyBox::finishTyping()
{
    if (!takingLastKeystrokes())
        return;
    stopTaking();
    emit typingFinished();
}

std::optional<TypedSessionCopy> TypedCopyBox::finishedCopy() const
{
    if (m_taking || m_copy.text().trimmed().isEmpty())
        return std::nullopt;
    return TypedSessionCopy{m_copy.text(), measureRecognition(m_engine.soundEnds(), m_copy)};
}

void TypedCopyBox::keyPressEvent(QKeyEvent *event)
{
    // After the session Enter says the copy is complete; during it, it is a word gap.
    if (takingLastKeystrokes()
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        finishTyping();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TypedCopyBox::takeText()
{
    if (!m_taking)
        return;
    m_copy.setText(toPlainText(), m_engine.soundClockMs());
    // Every keystroke after the session waits for the next pause.
    if (m_sessionOver)
        m_pauseTimer->start();
}

void TypedCopyBox::stopTaking()
{
    m_pauseTimer->stop();
    m_taking = false;
    m_sessionOver = false;
    setReadOnly(true);
}
