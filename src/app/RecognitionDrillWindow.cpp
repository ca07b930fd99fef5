/*
 * Plays Morse characters and times how fast the learner types each one. Keys go from the answer
 * pad to keyTyped, which hands them to the key-press measurement or to the drill, whichever is
 * running; startDrill and calibrate keep the two apart because they share one sound player. A
 * drill needs a key-press time first, so a start without one measures it and then goes on to the
 * drill by itself. Results go into the progress record, and the latest figures read back from
 * there weight the next draw and fill the chart.
 */
#include "app/RecognitionDrillWindow.h"

#include <algorithm>

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "grading/ProgressRecord.h"
#include "grading/RecognitionRecord.h"
#include "grading/widgets/RecognitionCharts.h"
#include "session/CuePlayer.h"
#include "session/KeyPressCalibration.h"

/// The drill's answer field: shows what to do and what the last answer was, and hands on the
/// text of every key pressed in it (empty for a key without one, such as an arrow; Tab and Esc
/// keep their meaning). Main thread only.
class DrillKeyPad : public QLabel
{
public:
    explicit DrillKeyPad(std::function<void(const QString &)> typed, QWidget *parent)
        : QLabel(parent)
        , m_typed(std::move(typed))
    {
        // A label takes no focus by default, and without focus no key would reach keyPressEvent.
        setFocusPolicy(Qt::StrongFocus);
        setAlignment(Qt::AlignCenter);
        setFrameShape(QFrame::StyledPanel);
        setMinimumHeight(90);
        setWordWrap(true);
        QFont big = font();
        big.setPointSize(big.pointSize() * 2);
        setFont(big);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // A key held down is one press; a modifier alone is none.
        if (event->key() == Qt::Key_Escape || event->isAutoRepeat() || event->key() == Qt::Key_Shift
            || event->key() == Qt::Key_Control || event->key() == Qt::Key_Alt
            || event->key() == Qt::Key_Meta || event->key() == Qt::Key_AltGr) {
            // The base class ignores the key, so it travels on to the dialog; that is how Escape
            // still closes the window.
            QLabel::keyPressEvent(event);
            return;
        }
        event->accept();
        m_typed(event->text());
    }

private:
    std::function<void(const QString &)> m_typed;
};

namespace {

// What the latest drills in the record show of each character; none read, none shown.
std::vector<RecognitionRecord::CharacterFigures> latestFigures(ProgressRecord &record)
{
    const std::optional<std::vector<PracticeResult>> drills = record.practiceResults(
        QString::fromLatin1(RecognitionRecord::kDrillKind), RecognitionRecord::kLatestDrills);
    return RecognitionRecord::characterFigures(drills.value_or(std::vector<PracticeResult>{}));
}

// One key answers a character only when it is shown as one character.
std::vector<MorseCharacter> answerable(const std::vector<MorseCharacter> &records)
{
    // A prosign shown with two letters drops out, and so does an entry whose code has neither dot
    // nor dash. The length is taken from the QString, not the UTF-8 bytes: ä is two bytes but one
    // QChar, so it counts as one character.
    std::vector<MorseCharacter> kept;
    for (const MorseCharacter &r : records) {
        if (QString::fromStdString(r.display).size() == 1 && !r.code.empty()
            && r.code.find_first_of(".-") != std::string::npos)
            kept.push_back(r);
    }
    return kept;
}

// A code as it reads best in large type: dots and dashes apart.
QString shownCode(const QString &code)
{
    // Anything but a dot is drawn as a dash, so the code should hold only these two signs. U+2009
    // is a thin space: ".-" becomes a middle dot, a thin space and an en dash.
    QStringList elements;
    for (const QChar c : code)
        elements << (c == QLatin1Char('.') ? QStringLiteral("\u00b7") : QStringLiteral("\u2013"));
    return elements.join(QChar(0x2009));
}

} // namespace

// Members are initialised in the order the class declares them, so m_player must be declared
// before m_calibration and m_drill, which are given a reference to it. The pad's callback runs
// only on key presses, after construction.
RecognitionDrillWindow::RecognitionDrillWindow(AudioBackend &audio, ProgressRecord &record,
                                               const RandomDraws &random, Setup setup,
                                               QWidget *parent)
    : QDialog(parent)
    , m_record(record)
    , m_setup(std::move(setup))
    , m_player(std::make_unique<CuePlayer>(audio))
    , m_calibration(std::make_unique<KeyPressCalibration>(*m_player, random))
    , m_drill(std::make_unique<RecognitionDrill>(*m_player, random))
    , m_limitLabel(new QLabel(this))
    , m_keyPressLabel(new QLabel(this))
    , m_charactersBox(new QComboBox(this))
    , m_pad(new DrillKeyPad([this](const QString &text) { keyTyped(text); }, this))
    , m_tallyLabel(new QLabel(this))
    , m_statusLabel(new QLabel(this))
    , m_startButton(new QPushButton(tr("&Start"), this))
    , m_calibrateButton(new QPushButton(tr("&Measure key press"), this))
    , m_stopButton(new QPushButton(tr("S&top"), this))
    , m_chartHolder(new QVBoxLayout)
{
    setObjectName(QStringLiteral("RecognitionDrillWindow"));
    setWindowTitle(tr("Recognition Drill"));
    m_setup.lesson = answerable(m_setup.lesson);
    m_setup.all = answerable(m_setup.all);

    m_limitLabel->setObjectName(QStringLiteral("LimitLabel"));
    // By the formula shown, 20 wpm gives 12000 / 20 = 600 ms.
    m_limitLabel->setText(tr("Limit: %1 ms (12000 \u00f7 %2 wpm effective speed: the time one "
                             "character of text takes at that speed)")
                              .arg(limitMs())
                              .arg(m_setup.effectiveWpm));
    m_limitLabel->setWordWrap(true);
    m_keyPressLabel->setObjectName(QStringLiteral("KeyPressLabel"));
    m_charactersBox->setObjectName(QStringLiteral("DrillCharactersBox"));
    // The order of the two entries is fixed: drillCharacters and storeDrill take index 1 to mean
    // all characters.
    m_charactersBox->addItem(tr("The lesson's characters (%1)").arg(m_setup.lesson.size()));
    m_charactersBox->addItem(tr("All characters (%1)").arg(m_setup.all.size()));
    auto *charactersLabel = new QLabel(tr("&Characters:"), this);
    charactersLabel->setBuddy(m_charactersBox);
    m_pad->setObjectName(QStringLiteral("DrillKeyPad"));
    m_pad->setAccessibleName(tr("Your answer"));
    m_pad->setText(tr("Press Start, then type each character the moment you recognise it."));
    m_tallyLabel->setObjectName(QStringLiteral("DrillTallyLabel"));
    m_statusLabel->setObjectName(QStringLiteral("DrillStatusLabel"));
    m_statusLabel->setWordWrap(true);
    m_startButton->setObjectName(QStringLiteral("StartDrillButton"));
    m_startButton->setShortcut(Qt::Key_F5);
    m_calibrateButton->setObjectName(QStringLiteral("CalibrateButton"));
    m_stopButton->setObjectName(QStringLiteral("StopDrillButton"));
    m_stopButton->setShortcut(Qt::Key_F6);
    for (QPushButton *button : {m_startButton, m_calibrateButton, m_stopButton})
        button->setAutoDefault(false);
    auto *closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseDrillButton"));
    closeButton->setAutoDefault(false);

    auto *choice = new QHBoxLayout;
    choice->addWidget(charactersLabel);
    choice->addWidget(m_charactersBox, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_startButton);
    buttons->addWidget(m_calibrateButton);
    buttons->addWidget(m_stopButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_limitLabel);
    layout->addWidget(m_keyPressLabel);
    layout->addLayout(choice);
    layout->addWidget(m_pad);
    layout->addWidget(m_tallyLabel);
    layout->addLayout(m_chartHolder, 1);
    layout->addWidget(m_statusLabel);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(m_startButton, &QPushButton::clicked, this, &RecognitionDrillWindow::startDrill);
    connect(m_calibrateButton, &QPushButton::clicked, this, &RecognitionDrillWindow::calibrate);
    connect(m_stopButton, &QPushButton::clicked, this, &RecognitionDrillWindow::stop);
    connect(closeButton, &QPushButton::clicked, this, &RecognitionDrillWindow::reject);
    connect(m_calibration.get(), &KeyPressCalibration::trialWaiting, this, [this](int trial) {
        m_pad->setText(tr("Trial %1 of %2: press any key when you hear the tone.")
                           .arg(trial + 1)
                           .arg(m_calibration->trials()));
    });
    connect(m_calibration.get(), &KeyPressCalibration::trialRepeated, this, [this](int, bool soon) {
        m_statusLabel->setText(soon ? tr("Too soon: wait for the tone.")
                                    : tr("No key pressed: the tone comes again."));
    });
    connect(m_calibration.get(), &KeyPressCalibration::trialDone, this,
            [this](int, int ms) { m_statusLabel->setText(tr("%1 ms").arg(ms)); });
    connect(m_calibration.get(), &KeyPressCalibration::finished, this,
            &RecognitionDrillWindow::calibrationFinished);
    // A repeated character leaves the pad alone, so the code and the word Again from showAnswer
    // stay readable while it sounds.
    connect(m_drill.get(), &RecognitionDrill::asking, this, [this](int, bool repeated) {
        if (!repeated)
            m_pad->setText(tr("Listen\u2026"));
    });
    connect(m_drill.get(), &RecognitionDrill::answered, this, &RecognitionDrillWindow::showAnswer);
    connect(m_drill.get(), &RecognitionDrill::soundFailed, this, [this] {
        // The drill has stopped; what was answered is kept all the same.
        storeDrill();
        // storeDrill may just have reported that the record could not be written; that message is
        // kept.
        if (m_statusLabel->text().isEmpty())
            m_statusLabel->setText(tr("The sound could not be played."));
        showChart();
        updateButtons();
    });

    // One measurement is asked for, the latest, and its score is taken as the key-press time in
    // milliseconds. With none to read m_keyPressMs stays empty, and startDrill measures first.
    if (const std::optional<std::vector<PracticeResult>> latest
        = m_record.practiceResults(QString::fromLatin1(RecognitionRecord::kCalibrationKind), 1);
        latest && !latest->empty())
        m_keyPressMs = static_cast<int>(latest->back().score);
    showKeyPressTime();
    showChart();
    updateButtons();
}

RecognitionDrillWindow::~RecognitionDrillWindow()
{
    m_calibration->stop();
    // Closed with its parent while the drill runs: the answers are kept.
    if (m_drill->running()) {
        // reject() has already stopped the drill of a window closed by hand, so nothing is stored
        // twice. The label and the box storeDrill uses are still there: child widgets are deleted
        // later, by the base class.
        m_drill->stop();
        storeDrill();
    }
}

int RecognitionDrillWindow::limitMs() const
{
    return recognitionLimitMs(m_setup.effectiveWpm);
}

void RecognitionDrillWindow::startDrill()
{
    if (m_drill->running() || m_calibration->running())
        return;
    // Without a key-press time there is nothing to take off the answers. The flag makes
    // calibrationFinished go straight on to the drill.
    if (!m_keyPressMs) {
        m_drillAfterCalibration = true;
        calibrate();
        return;
    }
    beginDrill();
}

void RecognitionDrillWindow::calibrate()
{
    if (m_drill->running())
        return;
    m_statusLabel->clear();
    if (!m_calibration->start(m_setup.pitch)) {
        // Dropped on failure; otherwise a later measurement asked for on its own would run on into
        // a drill.
        m_drillAfterCalibration = false;
        m_statusLabel->setText(tr("The sound could not be played."));
    }
    updateButtons();
    m_pad->setFocus();
}

void RecognitionDrillWindow::stop()
{
    // May be called at any time, as what is not running is left alone. The flag is cleared so that
    // a measurement stopped here does not leave a drill waiting for the next one.
    m_drillAfterCalibration = false;
    if (m_calibration->running()) {
        m_calibration->stop();
        m_pad->setText(tr("Measuring stopped."));
    }
    if (m_drill->running()) {
        m_drill->stop();
        // The chart is drawn from the record, so the drill must be stored before showChart.
        storeDrill();
        showChart();
        m_pad->setText(tr("Drill stopped."));
    }
    updateButtons();
}

void RecognitionDrillWindow::reject()
{
    // Escape, the Close button and the title bar all come here: a running drill is stopped and its
    // answers stored before the dialog closes.
    stop();
    QDialog::reject();
}

void RecognitionDrillWindow::keyTyped(const QString &text)
{
    // The measurement counts any key and has no use for its text; the drill is given the text as
    // the answer. With neither running the key is dropped.
    if (m_calibration->running())
        m_calibration->keyPressed();
    else if (m_drill->running())
        m_drill->answer(text);
}

void RecognitionDrillWindow::calibrationFinished(int medianMs)
{
    m_keyPressMs = medianMs;
    const std::optional<qint64> stored
        = m_record.addPracticeResult(RecognitionRecord::calibrationResult(
            QDateTime::currentDateTimeUtc(), m_calibration->reactionsMs(), medianMs));
    m_statusLabel->setText(
        stored ? QString() : tr("The key-press time was not stored: %1").arg(m_record.lastError()));
    showKeyPressTime();
    m_pad->setText(tr("Your key-press time is %1 ms.").arg(medianMs));
    // The flag is cleared before the drill begins, so the next measurement does not start one
    // again.
    if (std::exchange(m_drillAfterCalibration, false))
        beginDrill();
    updateButtons();
}

void RecognitionDrillWindow::beginDrill()
{
    RecognitionDrill::Options options;
    options.characters = drillCharacters();
    options.wpm = m_setup.wpm;
    options.pitch = m_setup.pitch;
    options.limitMs = limitMs();
    options.keyPressMs = m_keyPressMs.value_or(0);
    if (!m_drill->start(std::move(options))) {
        // A message already there, such as the one for a sound failure, is kept.
        if (m_statusLabel->text().isEmpty())
            m_statusLabel->setText(tr("There is no character to drill."));
    } else {
        m_statusLabel->clear();
        m_tallyLabel->clear();
    }
    updateButtons();
    m_pad->setFocus();
}

std::vector<DrillCharacter> RecognitionDrillWindow::drillCharacters() const
{
    const std::vector<MorseCharacter> &chosen
        = m_charactersBox->currentIndex() == 1 ? m_setup.all : m_setup.lesson;
    const std::vector<RecognitionRecord::CharacterFigures> figures = latestFigures(m_record);
    std::vector<DrillCharacter> characters;
    for (const MorseCharacter &record : chosen) {
        // The lookup is made in lower case, so a display of "K" finds the figures kept under "k".
        const QString shown = QString::fromStdString(record.display).toLower();
        const auto found = std::find_if(figures.begin(), figures.end(),
                                        [&shown](const auto &f) { return f.character == shown; });
        // A character without figures passes a null pointer, and drawWeight has to give a weight
        // for that too. Otherwise the pointer reaches into figures, which lives until the function
        // returns.
        characters.push_back(DrillCharacter{
            record,
            RecognitionRecord::drawWeight(found == figures.end() ? nullptr : &*found, limitMs())});
    }
    return characters;
}

void RecognitionDrillWindow::showAnswer()
{
    const DrillAnswer &a = m_drill->answers().back();
    // Three outcomes: right in time, right but late, and wrong. With a limit of 600 ms a right
    // answer at 750 ms reads as late. The last two also show the code and say Again. In the wrong
    // case the typed text goes in through one arg call with the others, so a percent sign in it is
    // not taken for a marker.
    if (a.inTime())
        m_pad->setText(tr("%1 \u2714 %2 ms").arg(a.expected.toUpper()).arg(a.ms));
    else if (a.right)
        m_pad->setText(tr("%1  %2  late: %3 ms. Again:")
                           .arg(a.expected.toUpper(), shownCode(a.code))
                           .arg(a.ms));
    else
        m_pad->setText(tr("%1  %2  you typed %3. Again:")
                           .arg(a.expected.toUpper(), shownCode(a.code), a.answered.toUpper()));
    const auto good = std::count_if(m_drill->answers().begin(), m_drill->answers().end(),
                                    [](const DrillAnswer &d) { return d.inTime(); });
    m_tallyLabel->setText(
        tr("Answers: %1, right within the limit: %2").arg(m_drill->answers().size()).arg(good));
}

void RecognitionDrillWindow::storeDrill()
{
    // A drill stopped before its first answer leaves nothing in the record.
    if (m_drill->answers().empty())
        return;
    std::vector<PracticeItem> items;
    for (const DrillAnswer &a : m_drill->answers())
        items.push_back(
            RecognitionRecord::drillItem(a.expected, a.answered, a.ms, a.limitMs, a.right));
    // The key-press time comes from the options the drill ran with. The box can be read here
    // because updateButtons keeps it disabled while a drill runs, so it still shows the choice
    // that was drilled.
    const PracticeResult result = RecognitionRecord::drillResult(
        QDateTime::currentDateTimeUtc(), m_setup.wpm, m_setup.effectiveWpm, limitMs(),
        m_drill->options().keyPressMs, m_charactersBox->currentIndex() == 1, std::move(items));
    if (!m_record.addPracticeResult(result))
        m_statusLabel->setText(
            tr("The drill was not stored in the progress record: %1").arg(m_record.lastError()));
}

void RecognitionDrillWindow::showChart()
{
    // takeAt only takes the item out of the layout; the widget and the item must both be deleted,
    // or old charts would stay on the window.
    while (QLayoutItem *item = m_chartHolder->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_chartHolder->addWidget(recognitionCharacterChart(latestFigures(m_record), limitMs(), this));
}

void RecognitionDrillWindow::showKeyPressTime()
{
    m_keyPressLabel->setText(
        m_keyPressMs ? tr("Your key-press time: %1 ms, taken off every answer.").arg(*m_keyPressMs)
                     : tr("Your key-press time is measured before the first drill."));
}

void RecognitionDrillWindow::updateButtons()
{
    // Has to be worked out again after each start, stop or failure, as the buttons do not follow
    // the running state by themselves.
    const bool busy = m_drill->running() || m_calibration->running();
    m_startButton->setEnabled(!busy);
    m_calibrateButton->setEnabled(!busy);
    m_charactersBox->setEnabled(!busy);
    m_stopButton->setEnabled(busy);
}
