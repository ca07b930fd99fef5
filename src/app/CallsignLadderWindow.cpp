/*
 * Runs the callsign ladder as a dialog around one CallsignLadder, which keeps calls, speed and
 * score while the window handles sound, input and display. startRun() creates the ladder and plays
 * the first call; submitAnswer() hands over the typed text and either plays the next call or goes
 * to endRun(). Stopping early reaches endRun() too, which stores the result before it fills the
 * missed calls and the best runs. Most slots check running() first, because Enter, the shortcuts
 * and the buttons can arrive at any time.
 */
#include "app/CallsignLadderWindow.h"

#include <functional>

#include <QAction>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "grading/ProgressRecord.h"
#include "material/CallsignGenerator.h"
#include "session/CharacterPlayer.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

constexpr int kTopListLength = 10;

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Enter belongs to the answer, never to a button.
    b->setAutoDefault(false);
    return b;
}

// The window owns the action and is also the context of the connection, so the callback goes away
// with the window and may capture its this pointer.
void addShortcut(QWidget &window, const QKeySequence &keys, std::function<void()> run)
{
    auto *action = new QAction(&window);
    action->setShortcut(keys);
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, &window, std::move(run));
}

QTableWidget *table(const QStringList &headers, const char *name, QWidget *parent)
{
    auto *t = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return t;
}

// The table takes ownership of the new items and deletes those they replace. The row must exist
// already, so callers set the row count first.
void setRow(QTableWidget &t, int row, const QStringList &cells)
{
    for (int column = 0; column < cells.size(); ++column)
        t.setItem(row, column, new QTableWidgetItem(cells[column]));
}

QString points(double value)
{
    // Whole values lose the decimal, halves keep it: 12.0 gives "12" and 12.5 gives "12.5".
    return QString::number(value, 'f', value == static_cast<int>(value) ? 0 : 1);
}

} // namespace

CallsignLadderWindow::CallsignLadderWindow(SessionEngine &engine, AudioBackend &audio,
                                           SettingsStore &store, ProgressRecord &record,
                                           QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_store(store)
    , m_record(record)
    , m_table(CallsignTable::shipped())
    , m_player(std::make_unique<CharacterPlayer>(audio))
{
    setObjectName(QStringLiteral("CallsignLadderWindow"));
    setWindowTitle(tr("Callsign Ladder"));

    m_startSpeed = new QSpinBox(this);
    m_startSpeed->setObjectName(QStringLiteral("LadderStartSpeed"));
    m_startSpeed->setRange(Setting::LadderStartSpeed.low, Setting::LadderStartSpeed.high);
    m_startSpeed->setSuffix(tr(" WPM"));
    // A stored speed outside the range is brought back into it before it is shown.
    m_startSpeed->setValue(
        Setting::LadderStartSpeed.clamped(store.read(Setting::LadderStartSpeed)));
    m_start = button(tr("&Start"), "LadderStart", this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LadderStatus"));
    m_answer = new QLineEdit(this);
    m_answer->setObjectName(QStringLiteral("LadderAnswer"));
    m_answer->setPlaceholderText(tr("Type the call and press Enter"));
    m_answer->setEnabled(false);
    m_replay = button(tr("&Replay"), "LadderReplay", this);
    m_replay->setToolTip(tr("Hear the call once more for half its points (Ctrl+R)"));
    m_replay->setEnabled(false);
    m_stop = button(tr("Stop"), "LadderStop", this);
    m_stop->setToolTip(tr("End the run (F6)"));
    m_stop->setEnabled(false);
    // The keys act at once, where a button's own shortcut would click it a moment later.
    addShortcut(*this, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { replayCall(); });
    addShortcut(*this, QKeySequence(Qt::Key_F6), [this] { stopRun(); });
    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("LadderFeedback"));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("LadderResult"));
    m_result->setWordWrap(true);
    m_missed = table({tr("Call"), tr("You typed"), tr("WPM")}, "LadderMissed", this);
    m_topList = table({tr("Date"), tr("Points"), tr("Top WPM"), tr("Average WPM")}, "LadderTopList",
                      this);

    auto *form = new QFormLayout;
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(m_startSpeed);
    startRow->addWidget(m_start);
    startRow->addStretch();
    form->addRow(tr("Start speed:"), startRow);
    auto *answerRow = new QHBoxLayout;
    answerRow->addWidget(m_answer, 1);
    answerRow->addWidget(m_replay);
    answerRow->addWidget(m_stop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addLayout(answerRow);
    layout->addWidget(m_feedback);
    layout->addWidget(m_result);
    layout->addWidget(new QLabel(tr("Calls missed:"), this));
    layout->addWidget(m_missed);
    layout->addWidget(new QLabel(tr("Your best runs:"), this));
    layout->addWidget(m_topList);

    connect(m_start, &QPushButton::clicked, this, &CallsignLadderWindow::startRun);
    connect(m_answer, &QLineEdit::returnPressed, this, &CallsignLadderWindow::submitAnswer);
    connect(m_replay, &QPushButton::clicked, this, &CallsignLadderWindow::replayCall);
    connect(m_stop, &QPushButton::clicked, this, &CallsignLadderWindow::stopRun);
    // The count goes in through %n, which also picks the plural form in a translation; the step
    // goes in through %1.
    m_status->setText(tr("%n calls, one at a time; a right answer raises the speed by %1 WPM, a "
                         "wrong one lowers it.",
                         nullptr, CallsignLadder::kCalls)
                          .arg(CallsignLadder::kStepWpm));
    showTopList();
    m_start->setFocus();
}

CallsignLadderWindow::~CallsignLadderWindow() = default;

void CallsignLadderWindow::startRun()
{
    // Checked before anything is written, so a refused start leaves the stored speed and the last
    // run's result as they were.
    if (running() || !m_engine.idle())
        return;
    m_store.write(Setting::LadderStartSpeed, m_startSpeed->value());
    // From the session's generator, so a seeded window draws the same calls.
    CallsignGenerator generator(m_table, m_engine.draws());
    // Replaces the previous run, which stayed readable through run() until now.
    m_run.emplace(generator.run(CallsignLadder::kCalls), m_startSpeed->value());
    // Without this reset a second run would count as ended, and running() would turn away its
    // answers.
    m_ended = false;
    // 0 stands for no stored run, so the top list marks no row until this run has been saved.
    m_storedId = 0;
    m_result->clear();
    m_feedback->clear();
    m_missed->setRowCount(0);
    m_startSpeed->setEnabled(false);
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
    m_replay->setEnabled(true);
    m_answer->setEnabled(true);
    m_answer->clear();
    // The field has to be enabled by now, since a disabled widget does not take the focus.
    m_answer->setFocus();
    showStatus();
    playCurrentCall();
}

void CallsignLadderWindow::submitAnswer()
{
    if (!running())
        return;
    // The learner may answer before the call has finished sounding; the rest of it must not run
    // into the next one.
    m_player->stop();
    // The text is handed over as typed, even when it is empty: Enter on an empty field is an
    // answer as well.
    const LadderAnswer answer = m_run->answer(m_answer->text());
    m_answer->clear();
    m_feedback->setText(
        answer.right
            ? tr("Right: %1, %2 points").arg(answer.call, points(answer.points))
            : tr("Wrong: it was %1, you typed \"%2\"").arg(answer.call, answer.typed.trimmed()));
    // After the last answer there is no further call to show or play. running() is already false
    // here, so stopRun() would do nothing and endRun() is called directly.
    if (m_run->finished()) {
        endRun();
        return;
    }
    showStatus();
    playCurrentCall();
}

void CallsignLadderWindow::replayCall()
{
    // Ctrl+R does not pass through the button, so its disabled state is no protection; the ladder
    // itself refuses by returning false.
    if (!running() || !m_run->replay())
        return;
    m_replay->setEnabled(false);
    showStatus();
    playCurrentCall();
    // A click on the button took the focus away from the answer field.
    m_answer->setFocus();
}

void CallsignLadderWindow::stopRun()
{
    // F6 also arrives with no run under way; without this check it could store the last run a
    // second time.
    if (!running())
        return;
    endRun();
}

void CallsignLadderWindow::reject()
{
    // Escape or the window's close box during a run stops it first.
    if (running()) {
        // The dialog stays open with the result on show; the next Escape closes it.
        stopRun();
        return;
    }
    QDialog::reject();
}

void CallsignLadderWindow::playCurrentCall()
{
    std::vector<int> positions{0}; // a word gap first, so the call does not start at once
    const QString call = m_run->currentCall();
    // The player takes positions in the engine's character list, not characters. With the leading
    // gap, a call of five characters gives six positions.
    for (const QChar c : call)
        positions.push_back(m_engine.textFeed().lookUp(c.toLatin1()));
    m_player->play(m_engine.characterList(), positions, m_run->currentWpm(),
                   m_engine.controls().pitch, 1000);
}

void CallsignLadderWindow::showStatus()
{
    // Makes Replay available again for a new call after it was used up on the one before.
    m_replay->setEnabled(!m_run->replayed());
    // index() counts the calls answered, so after three answers this shows call 4.
    m_status->setText(tr("Call %1 of %2 at %3 WPM; %4 points so far")
                          .arg(m_run->index() + 1)
                          .arg(m_run->callCount())
                          .arg(m_run->currentWpm())
                          .arg(points(m_run->score())));
}

// The common end of finished and stopped runs. The ladder itself is kept, as showResult() and
// run() still read it.
void CallsignLadderWindow::endRun()
{
    // A stopped ladder does not report itself finished, so this flag is what makes running()
    // false.
    m_ended = true;
    m_player->stop();
    m_answer->setEnabled(false);
    m_replay->setEnabled(false);
    m_stop->setEnabled(false);
    m_startSpeed->setEnabled(true);
    m_start->setEnabled(true);
    // Start is enabled first, or it could not take the focus that the answer field gave up.
    m_start->setFocus();
    m_status->clear();
    // A run stopped before its first answer leaves nothing in the record.
    if (m_run->index() > 0) {
        const std::optional<qint64> id
            = m_record.addPracticeResult(m_run->result(QDateTime::currentDateTimeUtc()));
        // A failed save gives 0, which marks no row in the top list.
        m_storedId = id.value_or(0);
        if (!id)
            m_feedback->setText(tr("The run could not be kept in the progress record: %1")
                                    .arg(m_record.lastError()));
    }
    showResult();
    // Comes after the save, so that the new run can appear in the list and be marked by its id.
    showTopList();
}

void CallsignLadderWindow::showResult()
{
    QString text = tr("Score: %1 points. Top speed %2 WPM, average %3 WPM.")
                       .arg(points(m_run->score()))
                       .arg(m_run->topWpm())
                       .arg(m_run->averageWpm(), 0, 'f', 1);
    // True when the run was stopped early, where index() is the number of calls answered.
    if (!m_run->finished())
        text += u' '
            + tr("Stopped after %n calls; the run is kept but not counted among the best.", nullptr,
                 m_run->index());
    m_result->setText(text);
    const std::vector<LadderAnswer> missed = m_run->missed();
    // Sets the size first, since cells can be placed in existing rows only; a run without mistakes
    // empties the table.
    m_missed->setRowCount(static_cast<int>(missed.size()));
    for (int row = 0; row < static_cast<int>(missed.size()); ++row) {
        const LadderAnswer &a = missed[static_cast<std::size_t>(row)];
        setRow(*m_missed, row, {a.call, a.typed, QString::number(a.wpm)});
    }
}

void CallsignLadderWindow::showTopList()
{
    const std::optional<std::vector<PracticeResult>> results
        = m_record.practiceResults(QLatin1String(CallsignLadder::kRecordName));
    // If the record cannot be read, the list is empty rather than an error.
    const std::vector<PracticeResult> top
        = ladderTopList(results.value_or(std::vector<PracticeResult>{}), kTopListLength);
    m_topList->setRowCount(static_cast<int>(top.size()));
    for (int row = 0; row < static_cast<int>(top.size()); ++row) {
        const PracticeResult &r = top[static_cast<std::size_t>(row)];
        // The time is recorded in UTC and shown in local time. A result whose details lack the
        // average shows 0.0.
        setRow(
            *m_topList, row,
            {r.recordedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             points(r.score), QString::number(r.wpm),
             QString::number(r.details.value(QStringLiteral("average wpm")).toDouble(), 'f', 1)});
        // This run, when it made the list.
        if (r.id != 0 && r.id == m_storedId)
            m_topList->selectRow(row);
    }
}
