/*
 * Derives the pitch and speed of two interfering stations from the practice settings and hands
 * them over together with their texts. Both setUp overloads share one sequence, the second
 * wrapping its ready texts in a callback for the first.
 */
#include "signal/QrmRules.h"

#include "signal/TCWSender.h"

namespace QrmRules {

Pitches pitchesFor(int practicePitch)
{
    // 699 Hz gives 849 and 799, while 700 Hz gives 550 and 600.
    if (practicePitch < 700)
        return {practicePitch + 150, practicePitch + 100};
    return {practicePitch - 150, practicePitch - 100};
}

int speedFor(int charSpeed)
{
    // The result is not monotonic: 19 gives 29, 20 gives 15, 30 gives 25 and 31 gives 30.
    if (charSpeed < 20)
        return charSpeed + 10;
    if (charSpeed <= 30)
        return charSpeed - 5;
    return 30;
}

void placeSender(TCWSender &sender, bool useCallbacks)
{
    sender.SetSampleRate(TCWSender::WSampleRate::sr44100);
    sender.SetSigStrength(kStrength);
    sender.SetQRMTonePitch(kQrmTonePitch);
    sender.SetUseCallbacks(useCallbacks);
}

void setUp(TCWSender &sender1, TCWSender &sender2, int practicePitch, int charSpeed,
           const std::function<QString()> &randomText)
{
    const Pitches pitches = pitchesFor(practicePitch);
    sender1.SetPitch(pitches.first);
    sender2.SetPitch(pitches.second);
    const int speed = speedFor(charSpeed);
    sender1.SetSpeed(speed);
    sender2.SetSpeed(speed);
    sender1.SetCodeString(randomText());
    sender2.SetCodeString(randomText());
}

void setUp(TCWSender &sender1, TCWSender &sender2, int practicePitch, int charSpeed,
           const QString &randomText1, const QString &randomText2)
{
    // Relies on the other overload calling back exactly twice, sender1 first.
    bool first = true;
    setUp(sender1, sender2, practicePitch, charSpeed, [&] {
        const QString text = first ? randomText1 : randomText2;
        first = false;
        return text;
    });
}

} // namespace QrmRules
