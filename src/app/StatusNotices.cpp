/*
 * Builds one row of hidden notices and lets the window switch them on. The setters change only
 * text and visibility, and the text getters read the same widgets back, so the labels and the
 * button are the only state. A click on the button is passed on as checkCopyRequested() and hides
 * nothing.
 */
#include "app/StatusNotices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

StatusNotices::StatusNotices(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusNotices"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_recording = new QLabel(this);
    m_recording->setObjectName(QStringLiteral("RecordingNotice"));
    m_recording->hide();
    layout->addWidget(m_recording);
    m_ended = new QLabel(tr("Session complete."), this);
    m_ended->setObjectName(QStringLiteral("SessionEndNotice"));
    m_ended->hide();
    layout->addWidget(m_ended);
    m_checkCopy = new QPushButton(tr("Check Copy (Ctrl+G)"), this);
    m_checkCopy->setObjectName(QStringLiteral("SessionEndCheckCopy"));
    m_checkCopy->setFlat(true);
    // A click must not take the keyboard focus from the control the user is working in.
    m_checkCopy->setFocusPolicy(Qt::NoFocus);
    m_checkCopy->hide();
    layout->addWidget(m_checkCopy);
    connect(m_checkCopy, &QPushButton::clicked, this, &StatusNotices::checkCopyRequested);
}

void StatusNotices::showSessionEnded(bool shown)
{
    m_ended->setVisible(shown);
    m_checkCopy->setVisible(shown);
}

void StatusNotices::showRecording(const QString &fileName)
{
    m_recording->setText(fileName.isEmpty() ? QString() : tr("Recording armed: %1").arg(fileName));
    m_recording->setVisible(!fileName.isEmpty());
}

QString StatusNotices::sessionEndText() const
{
    // isHidden() asks about the label itself, so the answer holds even before the window is shown,
    // when isVisible() would still be false.
    return m_ended->isHidden() ? QString()
                               : m_ended->text() + QLatin1Char(' ') + m_checkCopy->text();
}

QString StatusNotices::recordingText() const
{
    return m_recording->isHidden() ? QString() : m_recording->text();
}
