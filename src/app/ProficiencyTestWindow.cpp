/*
 * Runs a five-minute copying test on the shared session engine and judges what was typed. A test
 * moves through the stages Ready, Starting, Sending and LastKeystrokes and back to Ready:
 * startTest picks the text and hides the copy display, the engine's sessionBegun and sessionEnded
 * signals carry it on, and finishCopy leads to judge. The stage decides what each handler does,
 * because the engine's signals also come from sessions this window did not start. Rule, speed and
 * start time are fixed as the test gets going, and judge uses them together with the engine's
 * sound ends.
 */
#include "app/ProficiencyTestWindow.h"

#include <cmath>

#include <QAction>
#include <QButtonGroup>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "audio/Clock.h"
#include "grading/ProgressRecord.h"
#include "material/MaterialLocator.h"
#include "material/PracticeLoader.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/SpeedSelection.h"
#include "util/RandomGenerator.h"

namespace {

// Characters of text enough for the whole test at wpm: a word of five characters and its
// gap a word, twice over so a slow QSO of many gaps does not run out.
int charactersNeeded(int wpm)
{
    // kTestMs / 60000 is 5 whole minutes, so 20 wpm asks for 2 * 6 * 20 * 5 = 1200 characters.
    // Speeds below 5 wpm count as 5, which keeps the result at 300 or more.
    return 2 * 6 * std::max(wpm, 5) * (ProficiencyTestWindow::kTestMs / 60000);
}

// Random QSOs, none twice in a row, until the text lasts the whole test.
QByteArray qsoText(const QList<QByteArray> &qsos, const RandomDraws &random, int wpm)
{
    // The list must hold at least one QSO and none may be empty: the draw and the remainder below
    // need a size above zero, and text that never grows would keep the loop running. material()
    // sees to both.
    QByteArray text;
    int last = -1;
    while (text.size() < charactersNeeded(wpm)) {
        int pick = random.below(static_cast<int>(qsos.size()));
        // A draw that repeats the last QSO moves on to its neighbour, round the end of the list:
        // with three QSOs and 2 drawn twice running, the second becomes (2 + 1) % 3 = 0. A list of
        // one QSO simply repeats it.
        if (pick == last && qsos.size() > 1)
            pick = (pick + 1) % static_cast<int>(qsos.size());
        last = pick;
        if (!text.isEmpty())
            text += ' ';
        text += qsos[pick];
    }
    return text;
}

QString ruleName(SolidCopyRule rule)
{
    return rule == SolidCopyRule::OneMinuteSolid
        ? QStringLiteral("one minute solid")
        : QStringLiteral("three minutes, fewer than 5 errors");
}

// Seconds to a tenth, cut rather than rounded: a run is never longer than it lasted.
double tenthsOfSeconds(std::int64_t ms)
{
    // 61987 ms is 619.87 tenths, cut to 619, so 61.9 seconds.
    return std::floor(static_cast<double>(ms) / 100.0) / 10.0;
}

QString seconds(std::int64_t ms)
{
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1);
}

} // namespace

// The timers get their callbacks here but are started later: the end and clock timers by
// sendingBegun, the pause timer by sendingEnded.
ProficiencyTestWindow::ProficiencyTestWindow(SessionEngine &engine, SettingsStore &store,
                                             const MaterialLocator &locator, ProgressRecord &record,
                                             QWidget *parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_store(store)
    , m_locator(locator)
    , m_record(record)
    // On the sound clock, like the sending: five minutes of it, whatever the machine's load.
    , m_endTimer(engine.soundClock().createTimer(kTestMs, [this] { sendingTimeUp(); }))
    , m_clockTimer(engine.soundClock().createTimer(1000, [this] { showClock(); }))
    , m_pauseTimer(engine.soundClock().createTimer(kTypingPauseMs, [this] { finishCopy(); }))
{
    setObjectName(QStringLiteral("ProficiencyTestWindow"));
    setWindowTitle(tr("Proficiency Test"));

    m_qsoChoice = new QRadioButton(tr("Random &QSOs of the current QSO file"), this);
    m_qsoChoice->setObjectName(QStringLiteral("TestQsoMaterial"));
    m_fileChoice = new QRadioButton(tr("A &text file"), this);
    m_fileChoice->setObjectName(QStringLiteral("TestTextMaterial"));
    m_fileChoice->setEnabled(false);
    m_chooseFile = new QPushButton(tr("&Choose..."), this);
    m_chooseFile->setObjectName(QStringLiteral("TestChooseFile"));
    m_oneMinute = new QRadioButton(tr("&One minute without an error"), this);
    m_oneMinute->setObjectName(QStringLiteral("TestRuleOneMinute"));
    m_threeMinutes = new QRadioButton(tr("Three &minutes with fewer than 5 errors"), this);
    m_threeMinutes->setObjectName(QStringLiteral("TestRuleThreeMinutes"));
    m_speed = new QLabel(this);
    m_speed->setObjectName(QStringLiteral("TestSpeed"));
    m_start = new QPushButton(tr("&Start"), this);
    m_start->setObjectName(QStringLiteral("TestStart"));
    m_stop = new QPushButton(tr("Stop"), this);
    m_stop->setObjectName(QStringLiteral("TestStop"));
    m_stop->setToolTip(tr("End the test (F6)"));
    m_stop->setEnabled(false);
    // Push buttons in a QDialog are auto-default, so without this Enter pressed elsewhere in the
    // window could click one of them.
    for (QPushButton *b : {m_chooseFile, m_start, m_stop})
        b->setAutoDefault(false);
    // F6 acts at once, where a button's own shortcut would click it a moment later.
    auto *stopKey = new QAction(this);
    stopKey->setShortcut(QKeySequence(Qt::Key_F6));
    addAction(stopKey);
    connect(stopKey, &QAction::triggered, this, &ProficiencyTestWindow::stopTest);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("TestClock"));
    m_copy = new QPlainTextEdit(this);
    m_copy->setObjectName(QStringLiteral("TestCopy"));
    m_copy->setAccessibleName(tr("Your copy"));
    m_copy->setPlaceholderText(tr("Type what you hear"));
    m_copy->setTabChangesFocus(true);
    m_copy->setReadOnly(true);
    m_copy->installEventFilter(this);
    m_sent = new QPlainTextEdit(this);
    m_sent->setObjectName(QStringLiteral("TestSent"));
    m_sent->setAccessibleName(tr("What was sent"));
    m_sent->setReadOnly(true);
    m_sent->hide();
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("TestResult"));
    m_result->setWordWrap(true);
    m_bests = new QTableWidget(0, 3, this);
    m_bests->setObjectName(QStringLiteral("TestBests"));
    m_bests->setHorizontalHeaderLabels({tr("WPM"), tr("Longest solid copy (s)"), tr("Date")});
    m_bests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bests->verticalHeader()->hide();
    m_bests->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *materials = new QButtonGroup(this);
    materials->addButton(m_qsoChoice);
    materials->addButton(m_fileChoice);
    auto *rules = new QButtonGroup(this);
    rules->addButton(m_oneMinute);
    rules->addButton(m_threeMinutes);
    // Checked once grouped: before, all four are one group of siblings.
    m_qsoChoice->setChecked(true);
    m_oneMinute->setChecked(true);

    auto *form = new QFormLayout;
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileChoice, 1);
    fileRow->addWidget(m_chooseFile);
    auto *material = new QVBoxLayout;
    material->addWidget(m_qsoChoice);
    material->addLayout(fileRow);
    form->addRow(tr("Text:"), material);
    auto *rule = new QVBoxLayout;
    rule->addWidget(m_oneMinute);
    rule->addWidget(m_threeMinutes);
    form->addRow(tr("Passed with:"), rule);
    form->addRow(tr("Speed:"), m_speed);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_clock, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_copy, 1);
    layout->addWidget(m_sent, 1);
    layout->addWidget(m_result);
    layout->addWidget(new QLabel(tr("Your best at each speed:"), this));
    layout->addWidget(m_bests);

    connect(m_start, &QPushButton::clicked, this, &ProficiencyTestWindow::startTest);
    connect(m_stop, &QPushButton::clicked, this, &ProficiencyTestWindow::stopTest);
    connect(m_chooseFile, &QPushButton::clicked, this, [this] {
        const QString path
            = QFileDialog::getOpenFileName(this, tr("Open"), QString(), tr("Text Files (*.txt)"));
        if (!path.isEmpty())
            chooseTextFile(path);
    });
    // The engine is shared with the main window, whose sessions raise these signals too; both
    // slots check m_stage before they act.
    connect(&engine, &SessionEngine::sessionBegun, this, &ProficiencyTestWindow::sendingBegun);
    connect(&engine, &SessionEngine::sessionEnded, this, &ProficiencyTestWindow::sendingEnded);

    m_speed->setText(tr("%1 WPM, as the main window's speed is set").arg(effectiveWpm()));
    showBests();
    m_start->setFocus();
}

ProficiencyTestWindow::~ProficiencyTestWindow()
{
    // For a window destroyed without done(), for instance along with its parent. When the delay
    // has been put back already the call does nothing.
    restoreDisplayDelay();
}

void ProficiencyTestWindow::chooseTextFile(const QString &path)
{
    m_textFile = path;
    m_fileChoice->setText(tr("A &text file: %1").arg(QFileInfo(path).fileName()));
    m_fileChoice->setEnabled(true);
    m_fileChoice->setChecked(true);
}

std::optional<QByteArray> ProficiencyTestWindow::material(QString *problem)
{
    if (m_fileChoice->isChecked()) {
        const PracticeLoad load = loadTextFile(m_textFile);
        if (load.status != PracticeLoad::Status::Ready) {
            *problem = load.message;
            return std::nullopt;
        }
        const QByteArray text = load.start.entries.join(' ').trimmed();
        if (text.isEmpty()) {
            *problem = tr("The text file holds no text.");
            return std::nullopt;
        }
        return text;
    }
    const QString path = m_locator.resolve(m_store.read(Setting::QsoFile));
    const PracticeLoad load = loadQsoFile(path);
    // Blank entries are dropped before qsoText sees them, as it needs every piece to add to the
    // text.
    QList<QByteArray> qsos;
    for (const QByteArray &entry : load.start.entries) {
        if (!entry.trimmed().isEmpty())
            qsos.push_back(entry.trimmed());
    }
    // An unreadable file has a message of its own from the loader. Any other failure, and a file
    // whose entries are all blank, gets the general advice.
    if (load.status != PracticeLoad::Status::Ready || qsos.isEmpty()) {
        *problem = load.status == PracticeLoad::Status::Unreadable
            ? load.message
            : tr("No QSOs to send: the current QSO file is missing or empty. Choose one with "
                 "the QSO's button of the main window, or a text file here.");
        return std::nullopt;
    }
    return qsoText(qsos, m_engine.draws(), effectiveWpm());
}

int ProficiencyTestWindow::effectiveWpm() const
{
    const SpeedState &speed = m_engine.speed();
    // The leading :: calls the free function. Without it the name would find this member, which
    // takes no arguments, and the call would not compile.
    return ::effectiveWpm(speed.charSpeed, speed.effectiveIndex, m_engine.controls().style.timing);
}

bool ProficiencyTestWindow::startTest()
{
    if (testing() || !m_engine.idle() || !m_engine.startEnabled())
        return false;
    // Plain text needs every character, as the material commands do: a character outside
    // the lesson would have no sound.
    if (!m_engine.lessonHoldsEveryCharacter()) {
        m_result->setText(tr("The test sends plain text: it needs a lesson of every character."));
        return false;
    }
    QString problem;
    const std::optional<QByteArray> text = material(&problem);
    if (!text) {
        m_result->setText(problem);
        return false;
    }
    // Rule and speed are taken down now, so that judge grades and records the test by the values
    // it began with, whatever the controls show by then.
    m_rule = m_oneMinute->isChecked() ? SolidCopyRule::OneMinuteSolid
                                      : SolidCopyRule::ThreeMinutesFewErrors;
    m_wpm = effectiveWpm();
    m_speed->setText(tr("%1 WPM, as the main window's speed is set").arg(m_wpm));
    m_judgement.reset();
    m_timeUp = false;
    m_result->clear();
    m_sent->hide();
    m_sent->clear();
    m_copy->clear();
    // The text must not be read off the main window while it is copied.
    m_hiddenDelayItem = CopyDisplay::itemForDelay(m_engine.copyDisplay().displayDelay());
    m_engine.setDisplayDelay(CopyDisplay::itemForDelay(CopyDisplay::kHide));
    PracticeStart start;
    start.kind = PracticeKindId::Qso;
    start.entries = {*text};
    start.wordsFlag = false;
    start.qsoFlag = true; // the one text, sent once
    // Set before the engine is asked to start: sendingBegun ignores sessionBegun in any other
    // stage, so a signal raised during startPractice would be lost if this came later.
    m_stage = Stage::Starting;
    m_engine.keepSoundEndsOfNextSession();
    if (!m_engine.startPractice(start)) {
        m_stage = Stage::Ready;
        restoreDisplayDelay();
        m_result->setText(tr("The test could not start: the lesson holds no character to send."));
        return false;
    }
    return true;
}

void ProficiencyTestWindow::sendingBegun()
{
    if (m_stage != Stage::Starting)
        return;
    m_stage = Stage::Sending;
    // Zero point for showClock and for the seconds sent in judge. It is read when the session
    // begins, not when Start is clicked, so time before that does not count.
    m_beginMs = m_engine.soundClockMs();
    setChoicesEnabled(false);
    m_stop->setEnabled(true);
    m_copy->setReadOnly(false);
    m_copy->setFocus();
    m_endTimer->start();
    m_clockTimer->start();
    showClock();
}

// During the sending this only stops the engine, and sendingEnded then opens the time for the last
// keystrokes; a further stop in that time judges at once. m_timeUp is not touched, so a stop after
// the full five minutes still leaves a completed test.
void ProficiencyTestWindow::stopTest()
{
    switch (m_stage) {
    case Stage::Ready:
    case Stage::Starting:
        return;
    case Stage::Sending:
        m_endTimer->stop();
        restoreDisplayDelay();
        m_engine.stop();
        return;
    case Stage::LastKeystrokes:
        finishCopy();
        return;
    }
}

void ProficiencyTestWindow::sendingTimeUp()
{
    m_endTimer->stop();
    // Set before the engine stops, because judge takes a stop without it for an early end unless
    // the engine ended by itself.
    m_timeUp = true;
    // Before the stop, so the copy display shows the whole text once the sending ends.
    restoreDisplayDelay();
    m_engine.stop();
}

void ProficiencyTestWindow::sendingEnded()
{
    // Reached whether the time was up, Stop was used, the text ran out or the stop came from
    // elsewhere. Sessions of the main window find another stage and are passed over.
    if (m_stage != Stage::Sending)
        return;
    m_endTimer->stop();
    m_clockTimer->stop();
    m_stage = Stage::LastKeystrokes;
    m_clock->setText(tr("Sending over: finish your copy and press Enter"));
    // Started even if no key follows, so an untouched copy is judged after kTypingPauseMs, two
    // seconds.
    m_pauseTimer->start();
}

void ProficiencyTestWindow::finishCopy()
{
    // Enter, Stop and the pause timer all lead here. The first one in moves the stage on through
    // judge, so the others find it changed and a test is judged and stored once.
    if (m_stage != Stage::LastKeystrokes)
        return;
    m_pauseTimer->stop();
    judge();
}

void ProficiencyTestWindow::judge()
{
    m_stage = Stage::Ready;
    m_copy->setReadOnly(true);
    m_stop->setEnabled(false);
    setChoicesEnabled(true);
    m_start->setFocus();
    const std::vector<SoundEnd> &sent = m_engine.soundEnds();
    const SolidCopyJudgement judgement = judgeSolidCopy(sent, m_copy->toPlainText(), m_rule);
    m_judgement = judgement;
    const std::int64_t sentMs = sent.empty() ? 0 : sent.back().endMs - m_beginMs;
    // A test stopped early (here, or by a remote stop) is kept, but is no pass and no
    // personal best; a text file that ended before the five minutes was sent whole.
    const bool completed = m_timeUp || m_engine.endedByItself();
    const bool passed = judgement.passed && completed;
    // Put together from the sounds themselves, so after an early stop the learner sees, and the
    // record keeps, just the part that was sent.
    QByteArray sentText;
    for (const SoundEnd &end : sent)
        sentText += end.text;

    PracticeResult result;
    result.recordedAt = QDateTime::currentDateTimeUtc();
    result.kind = QLatin1String(SolidCopy::kRecordName);
    result.wpm = m_wpm;
    result.score = tenthsOfSeconds(judgement.longestSolidMs);
    result.details = QJsonObject{{QStringLiteral("passed"), passed},
                                 {QStringLiteral("rule"), ruleName(m_rule)},
                                 {QStringLiteral("errors"), judgement.errors},
                                 {QStringLiteral("completed"), completed},
                                 {QStringLiteral("seconds sent"), tenthsOfSeconds(sentMs)},
                                 {QStringLiteral("character wpm"), m_engine.speed().charSpeed}};
    result.items.push_back(PracticeItem{QString::fromLatin1(sentText.trimmed()),
                                        m_copy->toPlainText(),
                                        static_cast<int>(judgement.longestSolidMs), passed, 0.0});
    const std::optional<qint64> id = m_record.addPracticeResult(result);
    m_storedId = id.value_or(0);

    QString text = passed ? tr("Passed.") : tr("Not passed.");
    text += u' '
        + tr("Longest copy without an error: %1 s; %n errors in all.", nullptr, judgement.errors)
              .arg(seconds(judgement.longestSolidMs));
    if (!completed)
        text += u' '
            + tr("The test was stopped after %1 s; it is kept but counts for nothing.")
                  .arg(seconds(sentMs));
    if (!id)
        text += u' '
            + tr("The result could not be kept in the progress record: %1")
                  .arg(m_record.lastError());
    m_result->setText(text);
    m_clock->clear();
    m_sent->setPlainText(QString::fromLatin1(sentText.trimmed()));
    m_sent->show();
    // After the write, so that this test is among the results the table is made from.
    showBests();
}

void ProficiencyTestWindow::showClock()
{
    // The timer that ends the test and this reading are separate, so the difference can fall below
    // zero; it is held at 0.
    const std::int64_t left
        = std::max<std::int64_t>(0, kTestMs - (m_engine.soundClockMs() - m_beginMs));
    // Rounded up, so that 0:00 shows only when nothing is left: 299001 ms gives 300 and shows
    // 5:00, 299000 gives 299 and shows 4:59, and 1 ms still shows 0:01.
    const int secondsLeft = static_cast<int>((left + 999) / 1000);
    m_clock->setText(
        tr("%1:%2 left").arg(secondsLeft / 60).arg(secondsLeft % 60, 2, 10, QLatin1Char('0')));
}

void ProficiencyTestWindow::showBests()
{
    const std::optional<std::vector<PracticeResult>> results
        = m_record.practiceResults(QLatin1String(SolidCopy::kRecordName));
    const std::vector<PracticeResult> bests
        = proficiencyBestsBySpeed(results.value_or(std::vector<PracticeResult>{}));
    m_bests->setRowCount(static_cast<int>(bests.size()));
    for (int row = 0; row < static_cast<int>(bests.size()); ++row) {
        const PracticeResult &r = bests[static_cast<std::size_t>(row)];
        // Results are stamped in UTC and shown as the learner's local day, which can differ from
        // the UTC date near midnight.
        const QStringList cells{QString::number(r.wpm), QString::number(r.score, 'f', 1),
                                r.recordedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd"))};
        for (int column = 0; column < cells.size(); ++column)
            m_bests->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
}

void ProficiencyTestWindow::setChoicesEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_qsoChoice), static_cast<QWidget *>(m_chooseFile),
                       static_cast<QWidget *>(m_oneMinute), static_cast<QWidget *>(m_threeMinutes),
                       static_cast<QWidget *>(m_start)})
        w->setEnabled(enabled);
    // Left out of the loop because it also needs a file: enabled without a path it would offer a
    // choice with nothing to read.
    m_fileChoice->setEnabled(enabled && !m_textFile.isEmpty());
}

void ProficiencyTestWindow::restoreDisplayDelay()
{
    if (!m_hiddenDelayItem)
        return;
    // The saved item is emptied before the engine is called, so each hiding is undone once,
    // however many of stopTest, sendingTimeUp, done and the destructor come by here.
    m_engine.setDisplayDelay(*std::exchange(m_hiddenDelayItem, std::nullopt));
}

void ProficiencyTestWindow::reject()
{
    // Escape or the close box during a test ends the test first.
    if (testing()) {
        // The window stays open. During the sending the first Escape stops it; after the sending
        // has ended the next one judges the copy, and only then does another close the window.
        stopTest();
        return;
    }
    QDialog::reject();
}

void ProficiencyTestWindow::done(int result)
{
    // accept() and reject() of QDialog both end in done(), so the delay goes back whichever way
    // the dialog is closed.
    restoreDisplayDelay();
    QDialog::done(result);
}

bool ProficiencyTestWindow::eventFilter(QObject *watched, QEvent *event)
{
    // After the sending Enter says the copy is complete; during it, it is a word gap.
    if (watched == m_copy && event->type() == QEvent::KeyPress
        && m_stage == Stage::LastKeystrokes) {
        // Return is the main key and Enter the keypad's. The true result keeps the key from the
        // editor.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finishCopy();
            return true;
        }
        m_pauseTimer->start(); // every other keystroke after the sending waits for the next pause
    }
    return QDialog::eventFilter(watched, event);
}
