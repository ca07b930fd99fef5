#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "session/SessionState.h"
#include "settings/SettingKeys.h"

/// The copy display: what the read-only text area shows of the characters already played,
/// held back by the display delay or hidden until the session ends, and the tray hint that
/// shows the last complete group or word. The text area only mirrors text(): it takes
/// textReset() and textAppended() and shows nothing of its own.
/// Texts arrive as single bytes (display texts of the master list) and are shown as Latin-1.
/// Main thread only.
class CopyDisplay : public QObject
{
    Q_OBJECT

public:
    /// The display delay that stands for "Hide".
    static constexpr int kHide = -1;
    /// Number of items of the display-delay list: "Hide", "0" to "10", "20".
    static constexpr int kDelayItemCount = Setting::DisplayDelay.itemCount();
    /// The two lines the text area holds while the delay is "Hide" (hideNotice() gives them in
    /// the user's language).
    static constexpr QLatin1String kHideNoticeLine1{QT_TRANSLATE_NOOP(
        "CopyDisplay", "Display will reveal at the end of the training session.")};
    static constexpr QLatin1String kHideNoticeLine2{
        QT_TRANSLATE_NOOP("CopyDisplay", "(Display Delay 'Hide' option selected).")};
    /// The whole Hide notice as the text area holds it: the two lines, one line break.
    static QString hideNotice();

    /// Posts call to run on the main thread once the request that asked for it has finished,
    /// unless context is gone by then.
    using PostFunction = std::function<void(QObject *context, std::function<void()> call)>;

    explicit CopyDisplay(QObject *parent = nullptr);

    /// Where the display update is posted (the session's sound back end); empty, the default,
    /// posts a queued call on Qt's event loop. Main thread only.
    void setPostFunction(PostFunction post) { m_post = std::move(post); }

    /// Session begin: empties the text area and the word accumulator and takes the kind of the
    /// session, which decides how returned texts are grouped. The pending queue is left alone
    /// (only the reveal empties it). Main thread only.
    void beginSession(SessionKind kind);
    SessionKind sessionKind() const { return m_kind; }

    /// Takes the text of a returned buffer (none for a request without a buffer) in the
    /// running or finishing state. Running: queues it, and posts updateDisplay unless the
    /// delay is "Hide", in which case it writes the Hide notice. Finishing: only queues it.
    /// Random groups queue every text; text sessions collect a word first. Main thread only.
    void takeReturnedText(const std::optional<QByteArray> &text, SessionState state);

    /// The posted display update: moves the entries beyond the display delay from the pending
    /// queue to the text area and updates the tray hint. Main thread only.
    void updateDisplay();

    /// End of session: takes the last returned text, removes the Hide notice and appends
    /// everything still held back, in the order it was played. Main thread only.
    void revealCopy(const std::optional<QByteArray> &text);

    /// The display-delay list changed to item itemIndex ("Hide", "0" ... "10", "20"): empties
    /// the text area and sets the delay at once; the pending queue stays. An index outside
    /// the list (no selection) gives delay 0. Main thread only.
    void setDisplayDelay(int itemIndex);
    /// The delay of list item itemIndex: -1 for "Hide", 0..10, 20; 0 outside the list.
    static int delayForItem(int itemIndex);
    /// The list item that shows delay (the inverse of delayForItem); 1 ("0") when none does.
    static int itemForDelay(int delay);
    /// Entries held back: -1 "Hide", else 0..10 or 20.
    int displayDelay() const { return m_delay; }

    /// "Clear ": empties the text area. Main thread only.
    void clear();
    /// "Single Words Only": the menu item flips its check; returns the new state.
    bool toggleSingleWordsOnly();
    void setSingleWordsOnly(bool on) { m_singleWordsOnly = on; }
    bool singleWordsOnly() const { return m_singleWordsOnly; }

    /// Writes the text area as plain text, one line per line, each ended by a line break,
    /// single-byte (Latin-1) as it was sent; replaces the file only once it is fully
    /// written. Returns false with the system's reason in errorMessage when it cannot be
    /// written. Main thread only.
    bool saveToFile(const QString &path, QString *errorMessage = nullptr) const;

    /// What the text area shows.
    const QString &text() const { return m_text; }
    /// Lines of the text area, counted as a text control counts them (a final line break
    /// opens no new line; an empty text has none).
    int lineCount() const;
    /// Texts waiting behind the display delay, oldest first.
    const QList<QByteArray> &pendingQueue() const { return m_pending; }
    /// Returned texts of a text session not yet forming a whole word.
    const QByteArray &wordAccumulator() const { return m_word; }
    /// The tray icon's hint: the last complete group or word, trimmed.
    const QString &trayHint() const { return m_trayHint; }

signals:
    /// The whole content of the text area was replaced (emptied, the Hide notice).
    void textReset(const QString &text);
    /// text was added at the end of the text area.
    void textAppended(const QString &text);
    /// The tray icon's hint changed.
    void trayHintChanged(const QString &hint);

private:
    void postUpdate();
    void replaceText(const QString &text);
    void appendText(const QByteArray &bytes);
    void showHideNoticeIfMissing();

    PostFunction m_post;
    QString m_text;
    QList<QByteArray> m_pending;
    QByteArray m_word;
    QByteArray m_trayAccumulator;
    QString m_trayHint;
    int m_delay = 0;
    bool m_singleWordsOnly = false;
    SessionKind m_kind = SessionKind::RandomGroups;
};
