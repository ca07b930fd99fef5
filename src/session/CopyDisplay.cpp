/*
 * Queues the text of played characters and releases it to the text area after the display delay,
 * or at the end of the session. takeReturnedText() fills m_pending, by way of m_word when a text
 * session has to complete a word first, and posts updateDisplay(), which moves the entries beyond
 * the delay into the text and the tray hint. revealCopy() empties both stores at once. Changes to
 * m_text go through replaceText() and appendText(), whose signals keep the text area equal to it.
 */
#include "session/CopyDisplay.h"

#include <QCoreApplication>

#include <QMetaObject>
#include <QSaveFile>

namespace {

// Blanks and control characters, the bytes a trimmed hint loses at either end.
bool isBlankOrControl(char c)
{
    // Where char is signed, an accented Latin-1 letter is negative (0xE9 is -23) and would count
    // as a blank without the cast.
    return static_cast<unsigned char>(c) <= ' ';
}

QByteArray trimmed(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

CopyDisplay::CopyDisplay(QObject *parent)
    : QObject(parent)
{ }

void CopyDisplay::beginSession(SessionKind kind)
{
    m_kind = kind;
    replaceText(QString());
    m_word.clear();
}

void CopyDisplay::takeReturnedText(const std::optional<QByteArray> &text, SessionState state)
{
    const bool running = state == SessionState::Running;
    if (m_kind == SessionKind::RandomGroups) {
        if (text)
            m_pending.append(*text);
        if (!running)
            return;
        if (m_delay != kHide)
            postUpdate(); // also without a text, so a pending entry can move on
        else
            showHideNoticeIfMissing();
        return;
    }

    if (!text)
        return;
    // The texts "a", "b" and " " become the single entry "ab ", so in a text session the delay
    // counts words, while in random groups it counts returned texts.
    m_word.append(*text);
    if (!running)
        return; // a word completed while finishing waits for the reveal
    if (m_delay != kHide) {
        if (m_word.endsWith(' ')) {
            m_pending.append(m_word);
            m_word.clear();
            postUpdate();
        }
    } else {
        // While hidden no word is split off: m_word keeps growing until the reveal, or until a
        // delay is chosen and a text ending in a blank queues it all as one entry.
        showHideNoticeIfMissing();
    }
}

void CopyDisplay::updateDisplay()
{
    // The delay may have become "Hide" since the update was posted. As kHide is -1, the loop below
    // would then go on taking entries from an empty queue.
    if (m_delay == kHide)
        return;
    // False only in a random-entries session with "Single Words Only" on; the text still appears,
    // but the hint is left as it is.
    const bool hintsFromEntries = !(m_singleWordsOnly && m_kind == SessionKind::RandomEntries);
    // The newest m_delay entries stay held back: with a delay of 2 and three entries waiting, one
    // is shown and two remain.
    while (m_pending.size() > m_delay) {
        const QByteArray entry = m_pending.takeFirst();
        appendText(entry);
        if (!hintsFromEntries)
            continue;
        // Entries are collected up to a closing blank, so "K", "M" and " " give the hint "KM".
        m_trayAccumulator.append(entry);
        if (entry.endsWith(' ')) {
            const QString hint = QString::fromLatin1(trimmed(m_trayAccumulator));
            m_trayAccumulator.clear();
            if (hint != m_trayHint) {
                m_trayHint = hint;
                emit trayHintChanged(m_trayHint);
            }
        }
    }
}

void CopyDisplay::revealCopy(const std::optional<QByteArray> &text)
{
    if (text) {
        if (m_kind == SessionKind::RandomGroups)
            m_pending.append(*text);
        else
            m_word.append(*text);
    }
    // Under "Hide" the text area holds the notice, which has to go before the copy is appended.
    if (m_delay == kHide)
        replaceText(QString());
    QByteArray rest;
    for (const QByteArray &entry : std::as_const(m_pending))
        rest.append(entry);
    m_pending.clear();
    // m_word comes last because it holds what was played after the last queued word.
    rest.append(m_word);
    m_word.clear();
    appendText(rest);
}

void CopyDisplay::setDisplayDelay(int itemIndex)
{
    replaceText(QString());
    m_delay = delayForItem(itemIndex);
}

int CopyDisplay::delayForItem(int itemIndex)
{
    if (itemIndex == 0)
        return kHide;
    // Item 1 is delay 0 and item 11 is delay 10; item 12 breaks the pattern and stands for 20.
    if (itemIndex >= 1 && itemIndex <= 11)
        return itemIndex - 1;
    if (itemIndex == 12)
        return 20;
    return 0;
}

// Searches the items by delayForItem(), so the two cannot drift apart: 20 gives item 12, while 15
// matches none and gives item 1.
int CopyDisplay::itemForDelay(int delay)
{
    for (int item = 0; item < kDelayItemCount; ++item) {
        if (delayForItem(item) == delay)
            return item;
    }
    return 1;
}

void CopyDisplay::clear()
{
    replaceText(QString());
}

bool CopyDisplay::toggleSingleWordsOnly()
{
    m_singleWordsOnly = !m_singleWordsOnly;
    return m_singleWordsOnly;
}

bool CopyDisplay::saveToFile(const QString &path, QString *errorMessage) const
{
    QByteArray bytes = m_text.toUtf8(); // plain ASCII unless the copy holds accented letters
    // An empty text stays an empty file rather than one blank line.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes.append('\n');

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}

int CopyDisplay::lineCount() const
{
    if (m_text.isEmpty())
        return 0;
    const int breaks = static_cast<int>(m_text.count(QLatin1Char('\n')));
    // "ab\ncd" has one break and two lines; "ab\n" has one break and one line.
    return m_text.endsWith(QLatin1Char('\n')) ? breaks : breaks + 1;
}

void CopyDisplay::postUpdate()
{
    // Posted, not called: the update runs after the request that asked for it has finished.
    if (m_post)
        m_post(this, [this] { updateDisplay(); });
    else
        QMetaObject::invokeMethod(this, &CopyDisplay::updateDisplay, Qt::QueuedConnection);
}

void CopyDisplay::replaceText(const QString &text)
{
    m_text = text;
    emit textReset(m_text);
}

void CopyDisplay::appendText(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const QString added = QString::fromLatin1(bytes);
    m_text.append(added);
    emit textAppended(added);
}

QString CopyDisplay::hideNotice()
{
    return QCoreApplication::translate("CopyDisplay", kHideNoticeLine1.data()) + QLatin1Char('\n')
        + QCoreApplication::translate("CopyDisplay", kHideNoticeLine2.data());
}

void CopyDisplay::showHideNoticeIfMissing()
{
    // Two lines are taken to mean that the notice is already there, so it is not written again for
    // each returned text; after clear() the count is 0 and the next text brings it back.
    if (lineCount() != 2)
        replaceText(hideNotice());
}
