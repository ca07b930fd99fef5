<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>CallsignLadderWindow</name>
    <message>
        <source>Callsign Ladder</source>
        <translation>Rufzeichen-Leiter</translation>
    </message>
    <message>
        <source> WPM</source>
        <translation> WpM</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Type the call and press Enter</source>
        <translation>Rufzeichen eingeben und Enter drücken</translation>
    </message>
    <message>
        <source>&amp;Replay</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Hear the call once more for half its points (Ctrl+R)</source>
        <translation>Das Rufzeichen noch einmal hören, für die Hälfte seiner Punkte (Strg+R)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>End the run (F6)</source>
        <translation>Den Durchgang beenden (F6)</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Rufzeichen</translation>
    </message>
    <message>
        <source>You typed</source>
        <translation>Ihre Eingabe</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>WpM</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Top WPM</source>
        <translation>Höchste WpM</translation>
    </message>
    <message>
        <source>Average WPM</source>
        <translation>Mittlere WpM</translation>
    </message>
    <message>
        <source>Start speed:</source>
        <translation>Anfangstempo:</translation>
    </message>
    <message>
        <source>Calls missed:</source>
        <translation>Verfehlte Rufzeichen:</translation>
    </message>
    <message>
        <source>Your best runs:</source>
        <translation>Ihre besten Durchgänge:</translation>
    </message>
    <message numerus="yes">
        <source>%n calls, one at a time; a right answer raises the speed by %1 WPM, a wrong one lowers it.</source>
        <translation>
            <numerusform>%n Rufzeichen, eines nach dem anderen; eine richtige Antwort erhöht das Tempo um %1 WpM, eine falsche senkt es.</numerusform>
            <numerusform>%n Rufzeichen, eines nach dem anderen; eine richtige Antwort erhöht das Tempo um %1 WpM, eine falsche senkt es.</numerusform>
        </translation>
    </message>
    <message>
        <source>Right: %1, %2 points</source>
        <translation>Richtig: %1, %2 Punkte</translation>
    </message>
    <message>
        <source>Wrong: it was %1, you typed &quot;%2&quot;</source>
        <translation>Falsch: es war %1, Sie gaben „%2“ ein</translation>
    </message>
    <message>
        <source>Call %1 of %2 at %3 WPM; %4 points so far</source>
        <translation>Rufzeichen %1 von %2 mit %3 WpM; bisher %4 Punkte</translation>
    </message>
    <message>
        <source>The run could not be kept in the progress record: %1</source>
        <translation>Der Durchgang konnte nicht im Fortschrittsprotokoll gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Score: %1 points. Top speed %2 WPM, average %3 WPM.</source>
        <translation>Ergebnis: %1 Punkte. Höchstes Tempo %2 WpM, im Mittel %3 WpM.</translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %n calls; the run is kept but not counted among the best.</source>
        <translation>
            <numerusform>Nach %n Rufzeichen gestoppt; der Durchgang wird gespeichert, zählt aber nicht zu den besten.</numerusform>
            <numerusform>Nach %n Rufzeichen gestoppt; der Durchgang wird gespeichert, zählt aber nicht zu den besten.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CheckCopyDialog</name>
    <message>
        <source>No character was missed.</source>
        <translation>Kein Zeichen wurde verpasst.</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 von %3)</translation>
    </message>
    <message>
        <source>Most often missed: </source>
        <translation>Am häufigsten verpasst: </translation>
    </message>
    <message>
        <source>&amp;Grade</source>
        <translation>&amp;Bewerten</translation>
    </message>
    <message>
        <source>Check Copy</source>
        <translation>Mitschrift prüfen</translation>
    </message>
    <message>
        <source>Type or paste what you copied</source>
        <translation>Tippen oder fügen Sie ein, was Sie mitgeschrieben haben</translation>
    </message>
    <message>
        <source>&amp;Add the next character: %1</source>
        <translation>Nächstes Zeichen &amp;hinzufügen: %1</translation>
    </message>
    <message>
        <source>What you copied:</source>
        <translation>Ihre Mitschrift:</translation>
    </message>
    <message>
        <source>What was sent, with your errors marked:</source>
        <translation>Was gesendet wurde, mit Ihren Fehlern markiert:</translation>
    </message>
    <message>
        <source>Nothing was sent in the last session, so there is nothing to check.</source>
        <translation>In der letzten Übung wurde nichts gesendet, es gibt also nichts zu prüfen.</translation>
    </message>
    <message>
        <source>The session is too long to be checked here (more than %1 characters).</source>
        <translation>Die Übung ist zu lang, um hier geprüft zu werden (mehr als %1 Zeichen).</translation>
    </message>
    <message>
        <source>Your copy is too long to be checked (more than %1 characters).</source>
        <translation>Ihre Mitschrift ist zu lang, um geprüft zu werden (mehr als %1 Zeichen).</translation>
    </message>
    <message>
        <source>Score: %1 (%2 of %3 correct; %4 wrong, %5 missed, %6 extra)</source>
        <translation>Ergebnis: %1 (%2 von %3 richtig; %4 falsch, %5 verpasst, %6 zusätzlich)</translation>
    </message>
    <message>
        <source>This result was not added to the progress record: %1</source>
        <translation>Dieses Ergebnis wurde nicht in den Fortschritt aufgenommen: %1</translation>
    </message>
    <message>
        <source>Grading your copy…</source>
        <translation>Mitschrift wird bewertet…</translation>
    </message>
</context>
<context>
    <name>CopyDisplay</name>
    <message>
        <source>Display will reveal at the end of the training session.</source>
        <translation>Die Anzeige erscheint am Ende der Übung.</translation>
    </message>
    <message>
        <source>(Display Delay &apos;Hide&apos; option selected).</source>
        <translation>(Anzeigeverzögerung &apos;Verbergen&apos; gewählt).</translation>
    </message>
</context>
<context>
    <name>CopyMarkup</name>
    <message>
        <source>%1 missed: sent, not copied &amp;nbsp;&amp;nbsp; %2 wrong: k sent, x copied &amp;nbsp;&amp;nbsp; %3 extra: copied, not sent</source>
        <translation>%1 ausgelassen: gesendet, nicht mitgeschrieben &amp;nbsp;&amp;nbsp; %2 falsch: k gesendet, x mitgeschrieben &amp;nbsp;&amp;nbsp; %3 zusätzlich: mitgeschrieben, nicht gesendet</translation>
    </message>
</context>
<context>
    <name>DrillProgressPages</name>
    <message>
        <source>Callsign ladder runs</source>
        <translation>Durchgänge der Rufzeichen-Leiter</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <source>Top WPM</source>
        <translation>Höchste WpM</translation>
    </message>
    <message>
        <source>Best runs</source>
        <translation>Beste Durchgänge</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Average WPM</source>
        <translation>Mittlere WpM</translation>
    </message>
    <message>
        <source>Proficiency tests</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>Longest solid copy (s)</source>
        <translation>Längste fehlerfreie Mitschrift (s)</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>bestanden</translation>
    </message>
    <message>
        <source>not passed</source>
        <translation>nicht bestanden</translation>
    </message>
    <message>
        <source>Best at each speed</source>
        <translation>Bestes Ergebnis je Tempo</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>WpM</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
</context>
<context>
    <name>ExternalKey</name>
    <message>
        <source>No serial port is chosen for the key; choose one in Setup.</source>
        <translation>Für die Taste ist keine serielle Schnittstelle gewählt; wählen Sie eine in den Einstellungen.</translation>
    </message>
</context>
<context>
    <name>FileWriting</name>
    <message>
        <source>The file could not be written completely (the disk may be full).</source>
        <translation>Die Datei konnte nicht vollständig geschrieben werden (der Datenträger ist vielleicht voll).</translation>
    </message>
</context>
<context>
    <name>GradeTokens</name>
    <message>
        <source>word gap</source>
        <translation>Wortabstand</translation>
    </message>
    <message>
        <source>other</source>
        <translation>anderes</translation>
    </message>
</context>
<context>
    <name>KeyCaptureButton</name>
    <message>
        <source>Left Ctrl</source>
        <translation>Strg links</translation>
    </message>
    <message>
        <source>Right Ctrl</source>
        <translation>Strg rechts</translation>
    </message>
    <message>
        <source>Left Shift</source>
        <translation>Umschalt links</translation>
    </message>
    <message>
        <source>Right Shift</source>
        <translation>Umschalt rechts</translation>
    </message>
    <message>
        <source>Left Alt</source>
        <translation>Alt links</translation>
    </message>
    <message>
        <source>Right Alt</source>
        <translation>Alt rechts</translation>
    </message>
    <message>
        <source>Left Super</source>
        <translation>Super links</translation>
    </message>
    <message>
        <source>Right Super</source>
        <translation>Super rechts</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Key code %1</source>
        <translation>Tastencode %1</translation>
    </message>
    <message>
        <source>Press a key (Delete: none)...</source>
        <translation>Taste drücken (Entf: keine)...</translation>
    </message>
    <message>
        <source>Press a key...</source>
        <translation>Taste drücken...</translation>
    </message>
</context>
<context>
    <name>KeyingPicture</name>
    <message>
        <source>Keying against ideal timing</source>
        <translation>Tastung gegenüber idealem Timing</translation>
    </message>
    <message>
        <source>Nothing keyed yet.</source>
        <translation>Noch nichts getastet.</translation>
    </message>
    <message>
        <source>%1 marks and %2 gaps, counted by their length in dits; ideal marks are 1 and 3 dits, ideal gaps 1, 3 and 7 dits.</source>
        <translation>%1 Zeichenelemente und %2 Pausen, gezählt nach ihrer Länge in Punkten; ideal sind Elemente von 1 und 3 Punkten und Pausen von 1, 3 und 7 Punkten.</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Elemente</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Pausen</translation>
    </message>
</context>
<context>
    <name>LessonStrip</name>
    <message>
        <source>Lesson:</source>
        <translation>Lektion:</translation>
    </message>
    <message>
        <source>Introduce</source>
        <translation>Vorstellen</translation>
    </message>
    <message>
        <source>Hear the newest character introduced again</source>
        <translation>Die Vorstellung des neuesten Zeichens noch einmal hören</translation>
    </message>
    <message>
        <source>newest character</source>
        <translation>neuestes Zeichen</translation>
    </message>
    <message>
        <source>switched off in Setup</source>
        <translation>in den Einstellungen ausgeschaltet</translation>
    </message>
</context>
<context>
    <name>LessonWeights</name>
    <message>
        <source>Drawn %1% of the time (weight %2)</source>
        <translation>In %1 % der Fälle gezogen (Gewichtung %2)</translation>
    </message>
    <message>
        <source>Chance of each character in the next groups: %1</source>
        <translation>Wahrscheinlichkeit jedes Zeichens in den nächsten Gruppen: %1</translation>
    </message>
</context>
<context>
    <name>LocalSocketListener</name>
    <message>
        <source>the socket name %1 is too long</source>
        <translation>der Socket-Name %1 ist zu lang</translation>
    </message>
    <message>
        <source>cannot make a socket: %1</source>
        <translation>Socket kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>cannot listen on %1: %2</source>
        <translation>auf %1 kann nicht gelauscht werden: %2</translation>
    </message>
    <message>
        <source>%1 is a folder, not a socket; it is left as it is</source>
        <translation>%1 ist ein Ordner, kein Socket; er bleibt unverändert</translation>
    </message>
    <message>
        <source>%1 is a link, not a socket; it is left as it is</source>
        <translation>%1 ist eine Verknüpfung, kein Socket; sie bleibt unverändert</translation>
    </message>
    <message>
        <source>%1 is a file, not a socket; it is left as it is</source>
        <translation>%1 ist eine Datei, kein Socket; sie bleibt unverändert</translation>
    </message>
    <message>
        <source>%1 is not a socket; it is left as it is</source>
        <translation>%1 ist kein Socket; es bleibt unverändert</translation>
    </message>
    <message>
        <source>%1 is a socket of another user; it is left as it is</source>
        <translation>%1 ist ein Socket eines anderen Benutzers; es bleibt unverändert</translation>
    </message>
    <message>
        <source>%1 is a socket of another program; it is left as it is</source>
        <translation>%1 ist ein Socket eines anderen Programms; es bleibt unverändert</translation>
    </message>
</context>
<context>
    <name>MaterialFile</name>
    <message>
        <source>The file &quot;%1&quot; could not be read: %2.</source>
        <translation>Die Datei &quot;%1&quot; konnte nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>sie ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>sie ist größer als %1 MB</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>sie ist größer als %1 Bytes</translation>
    </message>
</context>
<context>
    <name>MidiKeySource</name>
    <message>
        <source>No MIDI device is connected for the key.</source>
        <translation>Für die Taste ist kein MIDI-Gerät angeschlossen.</translation>
    </message>
    <message>
        <source>The MIDI device %1 cannot be opened.</source>
        <translation>Das MIDI-Gerät %1 lässt sich nicht öffnen.</translation>
    </message>
    <message>
        <source>The MIDI device %1 is not connected.</source>
        <translation>Das MIDI-Gerät %1 ist nicht angeschlossen.</translation>
    </message>
</context>
<context>
    <name>Mp3Stream</name>
    <message>
        <source>Error opening MP3 encoding stream</source>
        <translation>Fehler beim Öffnen des MP3-Kodierers</translation>
    </message>
    <message>
        <source>Cannot continue with MP3 Recording</source>
        <translation>MP3-Aufnahme kann nicht fortgesetzt werden</translation>
    </message>
    <message>
        <source>Cannot create the audio file &quot;%1&quot;.
%2</source>
        <translation>Die Audiodatei &quot;%1&quot; kann nicht angelegt werden.
%2</translation>
    </message>
    <message>
        <source>Cannot write to the audio file &quot;%1&quot;. The recording has stopped; the file holds the audio recorded up to this point.
%2</source>
        <translation>In die Audiodatei &quot;%1&quot; kann nicht geschrieben werden. Die Aufnahme wurde beendet; die Datei enthält den bis hierhin aufgenommenen Ton.
%2</translation>
    </message>
</context>
<context>
    <name>OutputDevices</name>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
</context>
<context>
    <name>PlaybackRing</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>waveOutUnprepareHeader Failed</source>
        <translation>waveOutUnprepareHeader fehlgeschlagen</translation>
    </message>
    <message>
        <source>waveOutPrepareHeader Failed</source>
        <translation>waveOutPrepareHeader fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>PracticeCommands</name>
    <message>
        <source>Text File</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
</context>
<context>
    <name>PracticeLoader</name>
    <message>
        <source>The file &quot;%1&quot; could not be read: it does not exist.</source>
        <translation>Die Datei &quot;%1&quot; konnte nicht gelesen werden: sie existiert nicht.</translation>
    </message>
</context>
<context>
    <name>ProficiencyTestWindow</name>
    <message>
        <source>Proficiency Test</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Random &amp;QSOs of the current QSO file</source>
        <translation>Zufällige &amp;QSOs der aktuellen QSO-Datei</translation>
    </message>
    <message>
        <source>A &amp;text file</source>
        <translation>Eine &amp;Textdatei</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>&amp;Wählen...</translation>
    </message>
    <message>
        <source>&amp;One minute without an error</source>
        <translation>&amp;Eine Minute ohne Fehler</translation>
    </message>
    <message>
        <source>Three &amp;minutes with fewer than 5 errors</source>
        <translation>Drei &amp;Minuten mit weniger als 5 Fehlern</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>End the test (F6)</source>
        <translation>Die Prüfung beenden (F6)</translation>
    </message>
    <message>
        <source>Your copy</source>
        <translation>Ihre Mitschrift</translation>
    </message>
    <message>
        <source>Type what you hear</source>
        <translation>Tippen Sie, was Sie hören</translation>
    </message>
    <message>
        <source>What was sent</source>
        <translation>Was gesendet wurde</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>WpM</translation>
    </message>
    <message>
        <source>Longest solid copy (s)</source>
        <translation>Längste fehlerfreie Mitschrift (s)</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Passed with:</source>
        <translation>Bestanden mit:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Tempo:</translation>
    </message>
    <message>
        <source>Your best at each speed:</source>
        <translation>Ihr bestes Ergebnis je Tempo:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>%1 WPM, as the main window&apos;s speed is set</source>
        <translation>%1 WpM, wie das Tempo im Hauptfenster eingestellt ist</translation>
    </message>
    <message>
        <source>A &amp;text file: %1</source>
        <translation>Eine &amp;Textdatei: %1</translation>
    </message>
    <message>
        <source>The text file holds no text.</source>
        <translation>Die Textdatei enthält keinen Text.</translation>
    </message>
    <message>
        <source>No QSOs to send: the current QSO file is missing or empty. Choose one with the QSO&apos;s button of the main window, or a text file here.</source>
        <translation>Keine QSOs zu senden: die aktuelle QSO-Datei fehlt oder ist leer. Wählen Sie eine mit der QSO-Schaltfläche des Hauptfensters oder hier eine Textdatei.</translation>
    </message>
    <message>
        <source>The test sends plain text: it needs a lesson of every character.</source>
        <translation>Die Prüfung sendet Klartext: sie braucht eine Lektion mit allen Zeichen.</translation>
    </message>
    <message>
        <source>The test could not start: the lesson holds no character to send.</source>
        <translation>Die Prüfung konnte nicht beginnen: die Lektion enthält kein Zeichen zum Senden.</translation>
    </message>
    <message>
        <source>Sending over: finish your copy and press Enter</source>
        <translation>Sendung vorbei: Mitschrift beenden und Enter drücken</translation>
    </message>
    <message>
        <source>Passed.</source>
        <translation>Bestanden.</translation>
    </message>
    <message>
        <source>Not passed.</source>
        <translation>Nicht bestanden.</translation>
    </message>
    <message numerus="yes">
        <source>Longest copy without an error: %1 s; %n errors in all.</source>
        <translation>
            <numerusform>Längste Mitschrift ohne Fehler: %1 s; insgesamt %n Fehler.</numerusform>
            <numerusform>Längste Mitschrift ohne Fehler: %1 s; insgesamt %n Fehler.</numerusform>
        </translation>
    </message>
    <message>
        <source>The test was stopped after %1 s; it is kept but counts for nothing.</source>
        <translation>Die Prüfung wurde nach %1 s gestoppt; sie wird gespeichert, zählt aber nicht.</translation>
    </message>
    <message>
        <source>The result could not be kept in the progress record: %1</source>
        <translation>Das Ergebnis konnte nicht im Fortschrittsprotokoll gespeichert werden: %1</translation>
    </message>
    <message>
        <source>%1:%2 left</source>
        <translation>noch %1:%2</translation>
    </message>
</context>
<context>
    <name>ProgressRecord</name>
    <message>
        <source>unknown database error</source>
        <translation>unbekannter Datenbankfehler</translation>
    </message>
    <message>
        <source>The progress record %1 cannot be opened: %2. Copies are graded but not recorded.</source>
        <translation>Die Fortschrittsdatei %1 kann nicht geöffnet werden: %2. Mitschriften werden bewertet, aber nicht festgehalten.</translation>
    </message>
    <message>
        <source>the SQLite driver of Qt is not installed</source>
        <translation>der SQLite-Treiber von Qt ist nicht installiert</translation>
    </message>
    <message>
        <source>its folder cannot be created</source>
        <translation>ihr Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>sie ist keine Datei</translation>
    </message>
    <message>
        <source>it was written by a newer version of the program (record layout %1; this version knows layouts up to %2). It was left as it is; use the newer version to open it</source>
        <translation>sie wurde von einer neueren Version des Programms geschrieben (Aufbau %1; diese Version kennt Aufbauten bis %2). Sie bleibt unverändert; öffnen Sie sie mit der neueren Version</translation>
    </message>
    <message>
        <source>The progress record %1 is damaged (SQLite&apos;s check finds: %2). It was left as it is and new grades are not added to it; the sessions that can still be read are shown. To record again, export what is shown, then move the file away (keep it: a database repair tool may recover more) and the trainer starts a new record.</source>
        <translation>Die Fortschrittsdatei %1 ist beschädigt (die Prüfung von SQLite findet: %2). Sie wurde so belassen, wie sie ist, und neue Bewertungen werden nicht hinzugefügt; die Sitzungen, die sich noch lesen lassen, werden angezeigt. Um wieder aufzuzeichnen, exportieren Sie das Angezeigte und verschieben Sie die Datei dann an einen anderen Ort (bewahren Sie sie auf: ein Reparaturprogramm für Datenbanken kann mehr daraus retten); der Trainer beginnt dann eine neue Fortschrittsdatei.</translation>
    </message>
    <message>
        <source>The progress record %1 was written by an earlier version and cannot be upgraded here (%2). It is shown as it is; new grades are not added to it until it can be written.</source>
        <translation>Die Fortschrittsdatei %1 wurde von einer früheren Version geschrieben und kann hier nicht umgestellt werden (%2). Sie wird so angezeigt, wie sie ist; neue Bewertungen werden erst hinzugefügt, wenn sie beschrieben werden kann.</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>sie ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Some entries could not be read (%1).</source>
        <translation>Einige Einträge konnten nicht gelesen werden (%1).</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>CSV &amp;exportieren...</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>No graded sessions yet. Use Check Copy after a session.</source>
        <translation>Noch keine bewerteten Übungen. Nutzen Sie nach einer Übung „Mitschrift prüfen“.</translation>
    </message>
    <message numerus="yes">
        <source>%n graded session.</source>
        <translation>
            <numerusform>%n bewertete Übung.</numerusform>
            <numerusform>%n bewertete Übungen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n graded sessions.</source>
        <translation>
            <numerusform>%n bewertete Übung.</numerusform>
            <numerusform>%n bewertete Übungen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Lesson size</source>
        <translation>Lektionsumfang</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>The record was not exported to %1: %2</source>
        <translation>Der Fortschritt wurde nicht nach %1 exportiert: %2</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Nach %1 exportiert</translation>
    </message>
    <message>
        <source>Confusions</source>
        <translation>Verwechslungen</translation>
    </message>
    <message numerus="yes">
        <source>Each character over the last %n graded sessions (recognition time: from the end of its sound to your keystroke, when typed while listening).</source>
        <translation>
            <numerusform>Jedes Zeichen über %n zuletzt bewertete Übung (Erkennungszeit: vom Ende seines Klangs bis zu Ihrem Tastendruck, wenn Sie beim Zuhören tippen).</numerusform>
            <numerusform>Jedes Zeichen über die letzten %n bewerteten Übungen (Erkennungszeit: vom Ende seines Klangs bis zu Ihrem Tastendruck, wenn Sie beim Zuhören tippen).</numerusform>
        </translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Zuletzt</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Practice</source>
        <translation>Übungen</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>WpM</translation>
    </message>
    <message>
        <source>Recognition</source>
        <translation>Erkennen</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Geben</translation>
    </message>
    <message>
        <source>Free sending</source>
        <translation>Freies Geben</translation>
    </message>
    <message>
        <source>Send what you see</source>
        <translation>Geben, was Sie sehen</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>Callsign Ladder</source>
        <translation>Rufzeichen-Leiter</translation>
    </message>
    <message>
        <source>Proficiency Test</source>
        <translation>Prüfung</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No sound device could be opened.</source>
        <translation>Kein Audiogerät konnte geöffnet werden.</translation>
    </message>
    <message>
        <source>Sessions go on without sound; recording to a file and &quot;pald-trainer render&quot; still work.</source>
        <translation>Übungen laufen ohne Ton weiter; die Aufnahme in eine Datei und &quot;pald-trainer render&quot; funktionieren weiterhin.</translation>
    </message>
    <message>
        <source>All %1 sound streams are in use.</source>
        <translation>Alle %1 Audiokanäle sind belegt.</translation>
    </message>
    <message>
        <source>The sound configuration cannot be read (%1).</source>
        <translation>Die Audiokonfiguration kann nicht gelesen werden (%1).</translation>
    </message>
    <message>
        <source>Device unavailable (%1).</source>
        <translation>Gerät nicht verfügbar (%1).</translation>
    </message>
    <message>
        <source>Graded</source>
        <translation>Bewertet</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Score (%)</source>
        <translation>Ergebnis (%)</translation>
    </message>
    <message>
        <source>90% (next character)</source>
        <translation>90 % (nächstes Zeichen)</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Lesson size</source>
        <translation>Lektionsumfang</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Accuracy per character</source>
        <translation>Genauigkeit je Zeichen</translation>
    </message>
    <message>
        <source>Accuracy (%)</source>
        <translation>Genauigkeit (%)</translation>
    </message>
    <message>
        <source>Percent copied right</source>
        <translation>Prozent richtig mitgeschrieben</translation>
    </message>
    <message>
        <source>Export Progress</source>
        <translation>Fortschritt exportieren</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; is not available; the system default device plays instead.</source>
        <translation>Das Audiogerät &quot;%1&quot; ist nicht verfügbar; stattdessen spielt das Standardgerät des Systems.</translation>
    </message>
    <message>
        <source>Characters taken for others (sent → copied)</source>
        <translation>Verwechselte Zeichen (gesendet → mitgeschrieben)</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Genauigkeit</translation>
    </message>
    <message>
        <source>Recognition time</source>
        <translation>Erkennungszeit</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>The sound device does not answer.</source>
        <translation>Das Audiogerät antwortet nicht.</translation>
    </message>
    <message>
        <source>The sound device plays again.</source>
        <translation>Das Audiogerät spielt wieder.</translation>
    </message>
    <message>
        <source>The sound device has stopped playing; sessions go on without sound until it is back.</source>
        <translation>Das Audiogerät spielt nicht mehr; Übungen laufen ohne Ton weiter, bis es wieder da ist.</translation>
    </message>
    <message>
        <source>Recognition time per drill</source>
        <translation>Erkennungszeit je Drill</translation>
    </message>
    <message>
        <source>Median (ms)</source>
        <translation>Median (ms)</translation>
    </message>
    <message>
        <source>Limit (ms)</source>
        <translation>Grenze (ms)</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Limit %1 ms</source>
        <translation>Grenze %1 ms</translation>
    </message>
    <message>
        <source>Drills: %1. Instant (right within the limit in %2 of the last %3 answers): %4</source>
        <translation>Drills: %1. Sofort erkannt (richtig innerhalb der Grenze in %2 der letzten %3 Antworten): %4</translation>
    </message>
    <message>
        <source>none yet</source>
        <translation>noch keines</translation>
    </message>
    <message>
        <source>Recognition time per character, latest %1 answers (instant: green)</source>
        <translation>Erkennungszeit je Zeichen, letzte %1 Antworten (sofort erkannt: grün)</translation>
    </message>
    <message>
        <source>The sidetone cannot play: %1</source>
        <translation>Der Mithörton kann nicht spielen: %1</translation>
    </message>
    <message>
        <source>The sidetone cannot play: the sound device does not answer.</source>
        <translation>Der Mithörton kann nicht spielen: Das Tongerät antwortet nicht.</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; is not available; the sidetone plays on the system default device instead.</source>
        <translation>Das Tongerät „%1“ ist nicht verfügbar; der Mithörton spielt stattdessen auf dem Standardgerät des Systems.</translation>
    </message>
</context>
<context>
    <name>RecognitionDrillWindow</name>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Measure key press</source>
        <translation>Tastendruck &amp;messen</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>Sto&amp;pp</translation>
    </message>
    <message>
        <source>Recognition Drill</source>
        <translation>Erkennungsdrill</translation>
    </message>
    <message>
        <source>Limit: %1 ms (12000 ÷ %2 wpm effective speed: the time one character of text takes at that speed)</source>
        <translation>Grenze: %1 ms (12000 ÷ %2 WpM effektives Tempo: so lange dauert ein Zeichen Text bei diesem Tempo)</translation>
    </message>
    <message>
        <source>The lesson&apos;s characters (%1)</source>
        <translation>Die Zeichen der Lektion (%1)</translation>
    </message>
    <message>
        <source>All characters (%1)</source>
        <translation>Alle Zeichen (%1)</translation>
    </message>
    <message>
        <source>&amp;Characters:</source>
        <translation>&amp;Zeichen:</translation>
    </message>
    <message>
        <source>Your answer</source>
        <translation>Ihre Antwort</translation>
    </message>
    <message>
        <source>Press Start, then type each character the moment you recognise it.</source>
        <translation>Drücken Sie Start und tippen Sie dann jedes Zeichen, sobald Sie es erkennen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Trial %1 of %2: press any key when you hear the tone.</source>
        <translation>Versuch %1 von %2: Drücken Sie eine beliebige Taste, wenn Sie den Ton hören.</translation>
    </message>
    <message>
        <source>Too soon: wait for the tone.</source>
        <translation>Zu früh: Warten Sie auf den Ton.</translation>
    </message>
    <message>
        <source>No key pressed: the tone comes again.</source>
        <translation>Keine Taste gedrückt: Der Ton kommt noch einmal.</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Listen…</source>
        <translation>Hören Sie zu…</translation>
    </message>
    <message>
        <source>The sound could not be played.</source>
        <translation>Der Ton konnte nicht abgespielt werden.</translation>
    </message>
    <message>
        <source>Measuring stopped.</source>
        <translation>Messung angehalten.</translation>
    </message>
    <message>
        <source>Drill stopped.</source>
        <translation>Drill angehalten.</translation>
    </message>
    <message>
        <source>The key-press time was not stored: %1</source>
        <translation>Die Tastendruckzeit wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Your key-press time is %1 ms.</source>
        <translation>Ihre Tastendruckzeit beträgt %1 ms.</translation>
    </message>
    <message>
        <source>There is no character to drill.</source>
        <translation>Es gibt kein Zeichen zum Üben.</translation>
    </message>
    <message>
        <source>%1 ✔ %2 ms</source>
        <translation>%1 ✔ %2 ms</translation>
    </message>
    <message>
        <source>Answers: %1, right within the limit: %2</source>
        <translation>Antworten: %1, richtig innerhalb der Grenze: %2</translation>
    </message>
    <message>
        <source>The drill was not stored in the progress record: %1</source>
        <translation>Der Drill wurde nicht im Fortschritt gespeichert: %1</translation>
    </message>
    <message>
        <source>Your key-press time: %1 ms, taken off every answer.</source>
        <translation>Ihre Tastendruckzeit: %1 ms, von jeder Antwort abgezogen.</translation>
    </message>
    <message>
        <source>Your key-press time is measured before the first drill.</source>
        <translation>Ihre Tastendruckzeit wird vor dem ersten Drill gemessen.</translation>
    </message>
    <message>
        <source>%1  %2  late: %3 ms. Again:</source>
        <translation>%1  %2  zu spät: %3 ms. Noch einmal:</translation>
    </message>
    <message>
        <source>%1  %2  you typed %3. Again:</source>
        <translation>%1  %2  Sie tippten %3. Noch einmal:</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The copy text of &quot;%1&quot; would be saved over the audio file itself. Nothing is recorded; choose a name that does not end in &quot;.txt&quot;.</source>
        <translation>Die Mitschrift zu &quot;%1&quot; würde die Audiodatei selbst überschreiben. Es wird nichts aufgenommen; wählen Sie einen Namen, der nicht auf &quot;.txt&quot; endet.</translation>
    </message>
    <message>
        <source>Cannot save the copy text to &quot;%1&quot;.
%2</source>
        <translation>Die Mitschrift kann nicht in &quot;%1&quot; gespeichert werden.
%2</translation>
    </message>
</context>
<context>
    <name>RecordingError</name>
    <message>
        <source>Record Audio File</source>
        <translation>Audiodatei aufnehmen</translation>
    </message>
</context>
<context>
    <name>RemoteControlServer</name>
    <message>
        <source>another trainer already takes the remote commands</source>
        <translation>ein anderer Trainer nimmt die Fernbefehle bereits entgegen</translation>
    </message>
    <message>
        <source>a program of another user listens on %1; it is left as it is</source>
        <translation>ein Programm eines anderen Benutzers lauscht auf %1; es bleibt unverändert</translation>
    </message>
</context>
<context>
    <name>RuntimeFolder</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 ist kein Ordner</translation>
    </message>
    <message>
        <source>the folder %1 belongs to another user</source>
        <translation>der Ordner %1 gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>der Ordner %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>cannot open the folder %1: %2</source>
        <translation>der Ordner %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>cannot read the folder %1: %2</source>
        <translation>der Ordner %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>cannot close the folder %1 to others: %2</source>
        <translation>der Ordner %1 kann nicht für andere gesperrt werden: %2</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the folder %1 is open to other users</source>
        <translation>der Ordner %1 ist für andere Benutzer offen</translation>
    </message>
</context>
<context>
    <name>SendWindow</name>
    <message>
        <source>Send</source>
        <translation>Geben</translation>
    </message>
    <message>
        <source>Free sending</source>
        <translation>Freies Geben</translation>
    </message>
    <message>
        <source>Send what you see</source>
        <translation>Geben, was Sie sehen</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Echo</translation>
    </message>
    <message>
        <source>&amp;Practice:</source>
        <translation>Ü&amp;bung:</translation>
    </message>
    <message>
        <source>Lesson groups</source>
        <translation>Gruppen der Lektion</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Callsigns</source>
        <translation>Rufzeichen</translation>
    </message>
    <message>
        <source>QSO line</source>
        <translation>QSO-Zeile</translation>
    </message>
    <message>
        <source>&amp;Material:</source>
        <translation>&amp;Material:</translation>
    </message>
    <message>
        <source>Practice area</source>
        <translation>Übungsfläche</translation>
    </message>
    <message>
        <source>Key here: the keys chosen in the setup dialog (Left Ctrl dit and Right Ctrl dah unless you changed them), or the left and right mouse buttons.</source>
        <translation>Hier tasten: mit den im Einstellungsdialog gewählten Tasten (linke Strg-Taste Punkt, rechte Strg-Taste Strich, wenn Sie nichts geändert haben) oder mit der linken und rechten Maustaste.</translation>
    </message>
    <message>
        <source>Decoded</source>
        <translation>Dekodiert</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
    <message>
        <source>End this attempt and see how the sending went (Enter)</source>
        <translation>Diesen Versuch beenden und sehen, wie das Geben war (Eingabetaste)</translation>
    </message>
    <message>
        <source>&amp;Play group</source>
        <translation>Gruppe &amp;abspielen</translation>
    </message>
    <message>
        <source>Play the group to key back again</source>
        <translation>Die nachzugebende Gruppe noch einmal abspielen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>%1 The keying is read without a sidetone.</source>
        <translation>%1 Die Tastung wird ohne Mithörton gelesen.</translation>
    </message>
    <message>
        <source>%1 The keyboard and the mouse key here all the same.</source>
        <translation>%1 Tastatur und Maus tasten hier trotzdem.</translation>
    </message>
    <message>
        <source>Send anything</source>
        <translation>Geben Sie, was Sie möchten</translation>
    </message>
    <message>
        <source>There is no word list to take words from.</source>
        <translation>Es gibt keine Wortliste, aus der Wörter genommen werden können.</translation>
    </message>
    <message>
        <source>There is no QSO file to take a line from.</source>
        <translation>Es gibt keine QSO-Datei, aus der eine Zeile genommen werden kann.</translation>
    </message>
    <message>
        <source>The lesson has no characters to send.</source>
        <translation>Die Lektion hat keine Zeichen zum Geben.</translation>
    </message>
    <message>
        <source>Listen, then key the group back</source>
        <translation>Hören Sie zu und geben Sie die Gruppe dann zurück</translation>
    </message>
    <message>
        <source>The group cannot be played while a session runs.</source>
        <translation>Die Gruppe kann nicht abgespielt werden, während eine Sitzung läuft.</translation>
    </message>
    <message>
        <source>Listen…</source>
        <translation>Zuhören …</translation>
    </message>
    <message>
        <source>Now key it back.</source>
        <translation>Jetzt zurückgeben.</translation>
    </message>
    <message>
        <source>Nothing has been keyed yet.</source>
        <translation>Es wurde noch nichts getastet.</translation>
    </message>
    <message>
        <source>Not recorded: %1</source>
        <translation>Nicht aufgezeichnet: %1</translation>
    </message>
    <message>
        <source>Played: %1</source>
        <translation>Gespielt: %1</translation>
    </message>
    <message>
        <source>Sent: %1 — of the prompt %2: %3</source>
        <translation>Gegeben: %1 — von der Vorlage %2: %3</translation>
    </message>
    <message>
        <source>Sent: %1</source>
        <translation>Gegeben: %1</translation>
    </message>
    <message>
        <source>Timing score %1 of 100 at %2 WPM (characters at %3 WPM); dah/dit ratio %4 (ideal 3)</source>
        <translation>Timing-Wertung %1 von 100 bei %2 WPM (Zeichen mit %3 WPM); Strich/Punkt-Verhältnis %4 (ideal 3)</translation>
    </message>
    <message>
        <source>Gaps in dits: between elements %1, characters %2, words %3 (ideal 1, 3, 7)</source>
        <translation>Pausen in Punkten: zwischen Elementen %1, Zeichen %2, Wörtern %3 (ideal 1, 3, 7)</translation>
    </message>
    <message>
        <source>Spread: dits %1%, dahs %2%, element gaps %3%, character gaps %4%</source>
        <translation>Streuung: Punkte %1 %, Striche %2 %, Elementpausen %3 %, Zeichenpausen %4 %</translation>
    </message>
    <message>
        <source>Sent worst: %1</source>
        <translation>Am schlechtesten gegeben: %1</translation>
    </message>
</context>
<context>
    <name>SessionEngine</name>
    <message>
        <source>  %1 characters sent</source>
        <translation>  %1 Zeichen gesendet</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings file %1 is %2 MB, far more than settings ever take, so it was not read and is left as it is. The trainer starts with its default settings; changes made now last until the program ends.</source>
        <translation>Die Einstellungsdatei %1 ist %2 MB groß, weit mehr als Einstellungen je brauchen; sie wurde daher nicht gelesen und bleibt unverändert. Der Trainer startet mit seinen Standardeinstellungen; Änderungen gelten nur, bis das Programm endet.</translation>
    </message>
    <message>
        <source>Cannot write the settings file %1: the changes will be lost when the program ends.</source>
        <translation>Die Einstellungsdatei %1 kann nicht geschrieben werden: die Änderungen gehen verloren, wenn das Programm endet.</translation>
    </message>
    <message>
        <source>The settings file %1 has grown to %2 MB while the trainer ran, far more than settings ever take, so it is no longer read or written and is left as it is. The trainer keeps its settings as they were; changes made now last until the program ends.</source>
        <translation>Die Einstellungsdatei %1 ist während des Laufs auf %2 MB angewachsen, weit mehr als Einstellungen je brauchen; sie wird daher nicht mehr gelesen oder geschrieben und bleibt unverändert. Der Trainer behält seine Einstellungen, wie sie waren; Änderungen gelten nur, bis das Programm endet.</translation>
    </message>
</context>
<context>
    <name>SoundCardKeyTimeline</name>
    <message>
        <source>The sound system cannot be started: %1</source>
        <translation>Das Soundsystem lässt sich nicht starten: %1</translation>
    </message>
    <message>
        <source>There is no sound input to read the key&apos;s tone from.</source>
        <translation>Es gibt keinen Toneingang, von dem der Ton der Taste gelesen werden kann.</translation>
    </message>
    <message>
        <source>The sound input %1 is not available.</source>
        <translation>Der Toneingang %1 ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The sound input %1 cannot be opened: %2</source>
        <translation>Der Toneingang %1 lässt sich nicht öffnen: %2</translation>
    </message>
</context>
<context>
    <name>SpeechLibrary</name>
    <message>
        <source>the speech library %1 is not installed or cannot be loaded</source>
        <translation>die Sprachbibliothek %1 ist nicht installiert oder lässt sich nicht laden</translation>
    </message>
    <message>
        <source>the speech library %1 lacks its function %2</source>
        <translation>der Sprachbibliothek %1 fehlt ihre Funktion %2</translation>
    </message>
</context>
<context>
    <name>StatusNotices</name>
    <message>
        <source>Session complete.</source>
        <translation>Übung beendet.</translation>
    </message>
    <message>
        <source>Check Copy (Ctrl+G)</source>
        <translation>Mitschrift prüfen (Ctrl+G)</translation>
    </message>
    <message>
        <source>Recording armed: %1</source>
        <translation>Aufnahme bereit: %1</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Pald Method Trainer</source>
        <translation>Über Pald Method Trainer</translation>
    </message>
    <message>
        <source>A Pald Method CW Trainer by Orvan</source>
        <translation>Ein CW-Trainer nach der Pald-Methode von Orvan</translation>
    </message>
    <message>
        <source>Click here to see the Website</source>
        <translation>Hier klicken, um die Website zu öffnen</translation>
    </message>
    <message>
        <source>MP3 Recording</source>
        <translation>MP3-Aufnahme</translation>
    </message>
    <message>
        <source>Comments and Bug Reports to:</source>
        <translation>Kommentare und Fehlerberichte an:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Issue tracker:</source>
        <translation>Fehlerverfolgung:</translation>
    </message>
    <message>
        <source>Based on the incremental-character method of learning Morse by ear, as written up in the Pald method notes</source>
        <translation>Beruht auf der Methode, Morsen Zeichen für Zeichen nach Gehör zu lernen, wie sie in den Notizen zur Pald-Methode beschrieben ist</translation>
    </message>
    <message>
        <source>Issue tracker: %1</source>
        <translation>Fehlerverfolgung: %1</translation>
    </message>
    <message>
        <source>How the method works

You learn to copy Morse by ear at the speed you finally want, one character at a time. There are no slow characters to unlearn and no tables to look up: every character is heard as one sound, at full speed, from the first day.

1. Choose your target speed. Set the character speed to the speed you want to reach (20 wpm is a good choice for most learners) and leave it there. If the gaps feel too short at first, stretch them with the effective speed, but keep the characters themselves at full speed.

2. Start with two characters. A new lesson holds the first two characters of the learning order. Press Start and listen.

3. Copy on paper for five minutes. Write down every character you hear, as you hear it. Do not stop to think about one you missed: leave a gap or write a dash and go on with the next. Writing by hand keeps you relaxed and away from the keyboard.

4. Grade your copy. When the session ends the trainer shows what was sent. Compare it with your paper and count the characters you got right.

5. Add a character at 90 percent. When 90 percent or more of your copy is right, raise the number of characters in the lesson by one. Below that, stay with the lesson you have and try another session; a bad day is normal and passes.

Why it works

Copying by ear is a reflex, not a calculation. At full speed there is no time to count dits and dahs, so your ear learns each character as a whole sound pattern, the way it will meet it on the air. Random groups stop you from guessing from context, and because the lesson grows only once you copy it well, every session practises characters you already know while adding just one new one. You always work at the edge of what you can do, which is where learning is fastest.

How long it takes

Two or three short sessions a day are better than one long one. Most learners add a new character every one to three days, so the whole set of letters, figures and punctuation takes a few weeks to a few months. Some characters are harder than others; it is quite usual to stay on one for a while and then move through the next few quickly.

Words and QSOs

Once the lesson holds every character, the buttons for words, QSOs and text files appear in the toolbar. Practise with random common words to learn to hear whole words, and with sample QSOs to get used to the shape of a real contact: call signs, signal reports, names and the usual abbreviations. The signal options (noise, fading, chirp, a hand-keyed rhythm and interfering stations) prepare you for copying on a busy band.

Good luck, and enjoy the journey to your target speed.</source>
        <translation>Wie die Methode funktioniert

Sie lernen, Morse nach Gehör mitzuschreiben, und zwar gleich in dem Tempo, das Sie am Ende erreichen wollen, ein Zeichen nach dem anderen. Es gibt keine langsamen Zeichen, die Sie wieder verlernen müssten, und keine Tabellen zum Nachschlagen: Jedes Zeichen hören Sie vom ersten Tag an als einen Klang, in vollem Tempo.

1. Wählen Sie Ihr Zieltempo. Stellen Sie das Zeichentempo auf das Tempo ein, das Sie erreichen wollen (20 WPM sind für die meisten eine gute Wahl), und lassen Sie es dort. Wenn Ihnen die Pausen anfangs zu kurz sind, dehnen Sie sie mit dem effektiven Tempo, aber lassen Sie die Zeichen selbst in vollem Tempo.

2. Beginnen Sie mit zwei Zeichen. Eine neue Lektion enthält die ersten beiden Zeichen der Lernreihenfolge. Klicken Sie auf Start und hören Sie zu.

3. Schreiben Sie fünf Minuten lang auf Papier mit. Notieren Sie jedes Zeichen, das Sie hören, sobald Sie es hören. Denken Sie nicht über ein verpasstes nach: Lassen Sie eine Lücke oder machen Sie einen Strich und hören Sie auf das nächste. Das Schreiben von Hand hält Sie entspannt und weg von der Tastatur.

4. Bewerten Sie Ihre Mitschrift. Am Ende der Übung zeigt der Trainer, was gesendet wurde. Vergleichen Sie es mit Ihrem Papier und zählen Sie die richtig aufgenommenen Zeichen.

5. Nehmen Sie bei 90 Prozent ein Zeichen hinzu. Wenn 90 Prozent oder mehr Ihrer Mitschrift stimmen, erhöhen Sie die Zahl der Zeichen in der Lektion um eins. Darunter bleiben Sie bei Ihrer Lektion und versuchen eine weitere Übung; ein schlechter Tag ist normal und geht vorbei.

Warum es funktioniert

Mitschreiben nach Gehör ist ein Reflex, keine Rechnung. In vollem Tempo bleibt keine Zeit, Dits und Dahs zu zählen, also lernt Ihr Ohr jedes Zeichen als ganzes Klangbild, so wie es ihm auf dem Band begegnen wird. Zufällige Gruppen verhindern, dass Sie aus dem Zusammenhang raten, und weil die Lektion erst wächst, wenn Sie sie gut mitschreiben, übt jede Übung die Zeichen, die Sie schon kennen, und fügt nur ein neues hinzu. Sie arbeiten immer an der Grenze Ihres Könnens, und dort lernt man am schnellsten.

Wie lange es dauert

Zwei oder drei kurze Übungen am Tag sind besser als eine lange. Die meisten nehmen alle ein bis drei Tage ein neues Zeichen hinzu, sodass der ganze Satz aus Buchstaben, Ziffern und Satzzeichen einige Wochen bis einige Monate dauert. Manche Zeichen sind schwerer als andere; es ist ganz üblich, eine Weile bei einem zu bleiben und dann die nächsten rasch zu schaffen.

Wörter und QSOs

Sobald die Lektion alle Zeichen enthält, erscheinen in der Werkzeugleiste die Knöpfe für Wörter, QSOs und Textdateien. Üben Sie mit zufälligen häufigen Wörtern, um ganze Wörter hören zu lernen, und mit Beispiel-QSOs, um sich an die Form einer echten Verbindung zu gewöhnen: Rufzeichen, Rapporte, Namen und die üblichen Abkürzungen. Die Signaloptionen (Rauschen, Schwund, Chirp, ein von Hand getasteter Rhythmus und störende Stationen) bereiten Sie auf das Mitschreiben auf einem vollen Band vor.

Viel Glück und Freude auf dem Weg zu Ihrem Zieltempo.</translation>
    </message>
</context>
<context>
    <name>TCWSender</name>
    <message>
        <source>System Error</source>
        <translation>Systemfehler</translation>
    </message>
    <message>
        <source>Cannot Allocate Sound Buffer</source>
        <translation>Audiopuffer kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>waveOutPrepareHeader Failed</source>
        <translation>waveOutPrepareHeader fehlgeschlagen</translation>
    </message>
    <message>
        <source>waveOutUnprepareHeader Failed</source>
        <translation>waveOutUnprepareHeader fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>TConfigureForm</name>
    <message>
        <source>Configure Codes</source>
        <translation>Codes einrichten</translation>
    </message>
    <message>
        <source>General Setup</source>
        <translation>Allgemeine Einstellungen</translation>
    </message>
    <message>
        <source>Morse Character Setup</source>
        <translation>Morsezeichen</translation>
    </message>
    <message>
        <source>Common Words</source>
        <translation>Häufige Wörter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Finished!</source>
        <translation>Fertig!</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>Schlecht</translation>
    </message>
    <message>
        <source>Speed Dither</source>
        <translation>Tempo-Schwankung</translation>
    </message>
    <message>
        <source>MP3 Recording Bit Rate</source>
        <translation>Bitrate der MP3-Aufnahme</translation>
    </message>
    <message>
        <source>Effective Speed</source>
        <translation>Effektives Tempo</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Learning Order</source>
        <translation>Lernreihenfolge</translation>
    </message>
    <message>
        <source>Use MFJ 418 Learning Order</source>
        <translation>Lernreihenfolge des MFJ 418 verwenden</translation>
    </message>
    <message>
        <source>Favour Recently Added Characters</source>
        <translation>Zuletzt hinzugefügte Zeichen bevorzugen</translation>
    </message>
    <message>
        <source>Rig Control Port</source>
        <translation>Anschluss zur Funkgerätesteuerung</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Select a COM port to provide the rig control sginal.</source>
        <translation>Wählen Sie einen COM-Anschluss für das Steuersignal des Funkgeräts.</translation>
    </message>
    <message>
        <source>Port Device</source>
        <translation>Anschlussgerät</translation>
    </message>
    <message>
        <source>(as the COM port)</source>
        <translation>(wie der COM-Anschluss)</translation>
    </message>
    <message>
        <source>Session Length</source>
        <translation>Übungsdauer</translation>
    </message>
    <message>
        <source>Set the length of the training sessions</source>
        <translation>Legen Sie die Dauer der Übungen fest</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>5 Minutes is the recommended study interval</source>
        <translation>5 Minuten sind die empfohlene Übungsdauer</translation>
    </message>
    <message>
        <source>Starting Delay</source>
        <translation>Startverzögerung</translation>
    </message>
    <message>
        <source>Set the time you need to get ready before the Morse starts.</source>
        <translation>Legen Sie fest, wie viel Zeit Sie brauchen, bevor das Morsen beginnt.</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Delay after Clicking Start before Morse Starts</source>
        <translation>Verzögerung zwischen dem Klick auf Start und dem Beginn des Morsens</translation>
    </message>
    <message>
        <source>Sound Card Setup</source>
        <translation>Soundkarte</translation>
    </message>
    <message>
        <source>Use Windows Callbacks</source>
        <translation>Windows-Callbacks verwenden</translation>
    </message>
    <message>
        <source>Morse Characters</source>
        <translation>Morsezeichen</translation>
    </message>
    <message>
        <source>Uncheck a character to exclude it from a training session.</source>
        <translation>Entfernen Sie das Häkchen bei einem Zeichen, um es von einer Übung auszuschließen.</translation>
    </message>
    <message>
        <source>Uncheck characters here to remove them from a training session.</source>
        <translation>Entfernen Sie hier Häkchen, um Zeichen aus einer Übung zu nehmen.</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Turn off all characters from the session</source>
        <translation>Alle Zeichen aus der Übung nehmen</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Turn on all characters in the session</source>
        <translation>Alle Zeichen in die Übung aufnehmen</translation>
    </message>
    <message>
        <source>Define</source>
        <translation>Festlegen</translation>
    </message>
    <message>
        <source>Define new Morse Characters</source>
        <translation>Neue Morsezeichen festlegen</translation>
    </message>
    <message>
        <source>Starting Letter of Words</source>
        <translation>Anfangsbuchstabe der Wörter</translation>
    </message>
    <message>
        <source>Uncheck the starting letter of words you do not want in the lesson</source>
        <translation>Entfernen Sie das Häkchen beim Anfangsbuchstaben der Wörter, die Sie nicht in der Lektion wollen</translation>
    </message>
    <message>
        <source>Number of Words</source>
        <translation>Anzahl der Wörter</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Maximum Word Length</source>
        <translation>Maximale Wortlänge</translation>
    </message>
    <message>
        <source>A serial device for the rig control signal, for example /dev/ttyUSB0. Leave it empty to use the COM port above.</source>
        <translation>Ein serielles Gerät für das Steuersignal des Funkgeräts, zum Beispiel /dev/ttyUSB0. Leer lassen, um den COM-Anschluss oben zu verwenden.</translation>
    </message>
    <message>
        <source>Change this setting if you cannot hear Morse or there are clicks in the audio.</source>
        <translation>Ändern Sie diese Einstellung, wenn Sie kein Morse hören oder der Ton knackt.</translation>
    </message>
    <message>
        <source>Change the setting of this box and restart the application if you only hear a couple of Morse characters after pressing the Start button or you get clicks on the audio or you get an error in RichEdit.DLL.</source>
        <translation>Ändern Sie die Einstellung dieses Kästchens und starten Sie das Programm neu, wenn Sie nach dem Klick auf Start nur ein paar Morsezeichen hören, der Ton knackt oder ein Fehler in RichEdit.DLL erscheint.</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Classic: the trainer&apos;s own sound. Standard: exact PARIS speeds, Farnsworth spacing for slower effective speeds, click-free keying and receiver-like noise.</source>
        <translation>Klassisch: der eigene Klang des Trainers. Standard: exakte PARIS-Tempi, Farnsworth-Abstände für langsamere effektive Tempi, klickfreie Tastung und empfängerähnliches Rauschen.</translation>
    </message>
    <message>
        <source>Keying edge (ms)</source>
        <translation>Tastflanke (ms)</translation>
    </message>
    <message>
        <source>Rise and fall of every mark in Standard timing: shorter sounds crisper, longer softer.</source>
        <translation>Anstieg und Abfall jedes Tonelements beim Timing „Standard“: kürzer klingt knackiger, länger weicher.</translation>
    </message>
    <message>
        <source>Introduce New Characters</source>
        <translation>Neue Zeichen vorstellen</translation>
    </message>
    <message>
        <source>Play a character added after Check Copy alone and in a short group before the next session.</source>
        <translation>Ein nach „Mitschrift prüfen“ hinzugefügtes Zeichen vor der nächsten Übung einzeln und in einer kurzen Gruppe abspielen.</translation>
    </message>
    <message>
        <source>Favour Weak Characters</source>
        <translation>Schwache Zeichen bevorzugen</translation>
    </message>
    <message>
        <source>Random groups bring the characters you got wrong lately more often; every character still comes up.</source>
        <translation>Zufällige Gruppen bringen die Zeichen, die Sie zuletzt falsch hatten, häufiger; jedes Zeichen kommt trotzdem vor.</translation>
    </message>
    <message>
        <source>Type while listening</source>
        <translation>Beim Zuhören tippen</translation>
    </message>
    <message>
        <source>Type your copy in a box under the copy display while random groups or words play; it is checked when the session ends.</source>
        <translation>Tippen Sie Ihre Mitschrift in ein Feld unter der Textanzeige, während zufällige Gruppen oder Wörter laufen; sie wird am Ende der Übung geprüft.</translation>
    </message>
    <message>
        <source>Output device:</source>
        <translation>Ausgabegerät:</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Erscheinungsbild</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>System follows the desktop&apos;s light or dark preference.</source>
        <translation>„System“ folgt der hellen oder dunklen Einstellung des Desktops.</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Design:</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>%1 (not available)</source>
        <translation>%1 (nicht verfügbar)</translation>
    </message>
    <message>
        <source>Straight key Fist</source>
        <translation>Handschrift der Handtaste</translation>
    </message>
    <message>
        <source>Key Setup</source>
        <translation>Taste und Keyer</translation>
    </message>
    <message>
        <source>First MIDI device</source>
        <translation>Erstes MIDI-Gerät</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Maus</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>Serielle Schnittstelle</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>Sound card</source>
        <translation>Soundkarte</translation>
    </message>
    <message>
        <source>Where your key is read when you send.</source>
        <translation>Wo Ihre Taste beim Geben gelesen wird.</translation>
    </message>
    <message>
        <source>Key source:</source>
        <translation>Tastenquelle:</translation>
    </message>
    <message>
        <source>The serial device of the key: paddles on CTS (dit) and DSR (dah), a straight key on either.</source>
        <translation>Das serielle Gerät der Taste: Paddles an CTS (Punkt) und DSR (Strich), eine Handtaste an einer der beiden Leitungen.</translation>
    </message>
    <message>
        <source>Serial device:</source>
        <translation>Serielles Gerät:</translation>
    </message>
    <message>
        <source>The MIDI device of the key adapter.</source>
        <translation>Das MIDI-Gerät des Tastenadapters.</translation>
    </message>
    <message>
        <source>MIDI device:</source>
        <translation>MIDI-Gerät:</translation>
    </message>
    <message>
        <source>The note number the key adapter sends for this contact.</source>
        <translation>Die Notennummer, die der Tastenadapter für diesen Kontakt sendet.</translation>
    </message>
    <message>
        <source>Dit</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <source>Dah</source>
        <translation>Strich</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>Handtaste</translation>
    </message>
    <message>
        <source>MIDI notes:</source>
        <translation>MIDI-Noten:</translation>
    </message>
    <message>
        <source>The line or microphone input that an oscillator or a rig&apos;s sidetone is connected to.</source>
        <translation>Der Line- oder Mikrofoneingang, an dem ein Oszillator oder der Mithörton eines Funkgeräts angeschlossen ist.</translation>
    </message>
    <message>
        <source>Input device:</source>
        <translation>Eingabegerät:</translation>
    </message>
    <message>
        <source>Keyer</source>
        <translation>Keyer</translation>
    </message>
    <message>
        <source>Keyer Mode</source>
        <translation>Keyer-Modus</translation>
    </message>
    <message>
        <source>Straight key</source>
        <translation>Handtaste</translation>
    </message>
    <message>
        <source>Bug</source>
        <translation>Bug</translation>
    </message>
    <message>
        <source>Iambic A</source>
        <translation>Iambic A</translation>
    </message>
    <message>
        <source>Iambic B</source>
        <translation>Iambic B</translation>
    </message>
    <message>
        <source>Ultimatic</source>
        <translation>Ultimatic</translation>
    </message>
    <message>
        <source>How the paddles make dits and dahs; a straight key keys as it is pressed.</source>
        <translation>Wie die Paddles Punkte und Striche erzeugen; eine Handtaste tastet, solange sie gedrückt ist.</translation>
    </message>
    <message>
        <source>The speed of the keyer&apos;s dits and dahs.</source>
        <translation>Die Geschwindigkeit der Punkte und Striche des Keyers.</translation>
    </message>
    <message>
        <source>Keyer speed:</source>
        <translation>Keyer-Tempo:</translation>
    </message>
    <message>
        <source>The share of a dit and its space that sounds: 50 % is standard, more sounds heavier.</source>
        <translation>Der klingende Anteil eines Punkts mit seiner Pause: 50 % ist Standard, mehr klingt schwerer.</translation>
    </message>
    <message>
        <source>Weighting:</source>
        <translation>Gewichtung:</translation>
    </message>
    <message>
        <source>Swap paddles</source>
        <translation>Paddles tauschen</translation>
    </message>
    <message>
        <source>The dit paddle makes dahs and the dah paddle dits.</source>
        <translation>Das Punkt-Paddle gibt Striche und das Strich-Paddle Punkte.</translation>
    </message>
    <message>
        <source>Sidetone</source>
        <translation>Mithörton</translation>
    </message>
    <message>
        <source>Play a tone while the key is down; switch it off when a rig or an oscillator makes its own.</source>
        <translation>Einen Ton spielen, solange die Taste gedrückt ist; ausschalten, wenn ein Funkgerät oder ein Oszillator einen eigenen erzeugt.</translation>
    </message>
    <message>
        <source>Press, then press the key of the keyboard that keys this contact; Escape keeps the key it has.</source>
        <translation>Hier klicken, dann die Taste drücken, die diesen Kontakt tastet; Esc behält die bisherige Taste.</translation>
    </message>
    <message>
        <source>Dit key:</source>
        <translation>Punkt-Taste:</translation>
    </message>
    <message>
        <source>Dah key:</source>
        <translation>Strich-Taste:</translation>
    </message>
    <message>
        <source>Straight key:</source>
        <translation>Handtaste:</translation>
    </message>
</context>
<context>
    <name>TDefineMorseForm</name>
    <message>
        <source>Define New Morse Characters</source>
        <translation>Neue Morsezeichen festlegen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Define a new Morse character</source>
        <translation>Ein neues Morsezeichen festlegen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete currently displayed Morse definition</source>
        <translation>Die angezeigte Morsedefinition löschen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Finished defining Morse characters</source>
        <translation>Festlegen der Morsezeichen beenden</translation>
    </message>
    <message>
        <source>Step One</source>
        <translation>Schritt eins</translation>
    </message>
    <message>
        <source>Select the Morse definition to work on</source>
        <translation>Wählen Sie die Morsedefinition, die Sie bearbeiten wollen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Step Two</source>
        <translation>Schritt zwei</translation>
    </message>
    <message>
        <source>Enter the visual representation of the Morse Character here</source>
        <translation>Geben Sie hier die Darstellung des Morsezeichens ein</translation>
    </message>
    <message>
        <source>Displayed Character</source>
        <translation>Angezeigtes Zeichen</translation>
    </message>
    <message>
        <source>Step Three</source>
        <translation>Schritt drei</translation>
    </message>
    <message>
        <source>Enter the dots and dashes here to sound out the character here</source>
        <translation>Geben Sie hier die Punkte und Striche ein, mit denen das Zeichen ertönt</translation>
    </message>
    <message>
        <source>Code To Generate (use . and - only)</source>
        <translation>Zu erzeugender Code (nur . und - verwenden)</translation>
    </message>
    <message>
        <source>Select the character you wish to modfy or delete from the dropdown list. To create a new character click on the &apos;New&apos; button</source>
        <translation>Wählen Sie in der Liste das Zeichen, das Sie ändern oder löschen wollen. Für ein neues Zeichen klicken Sie auf „Neu“.</translation>
    </message>
    <message>
        <source>In the box below type in the characters(s) that you want to see when the Morse is generated</source>
        <translation>Tippen Sie in das Feld unten die Zeichen, die beim Erzeugen des Morsecodes angezeigt werden sollen</translation>
    </message>
    <message>
        <source>In the box below enter the Morse code for the new character, use minus for a dash and full stop (period) for a dot</source>
        <translation>Geben Sie in das Feld unten den Morsecode des neuen Zeichens ein: ein Minus für einen Strich, einen Punkt für einen Punkt</translation>
    </message>
</context>
<context>
    <name>TMP3RecordingForm</name>
    <message>
        <source>MP3 Recording Support</source>
        <translation>Unterstützung für MP3-Aufnahmen</translation>
    </message>
    <message>
        <source>MP3 Support</source>
        <translation>MP3-Unterstützung</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Recording to MP3 files

The trainer can record a training session to a WAV file at any time. It can also record to the smaller MP3 format, but it does not contain an MP3 encoder of its own: it uses the LAME encoder library when that is installed on the computer.

The trainer looks for the library (libmp3lame.so.0) once, when it starts. If it is found, the Record Audio File dialog offers &quot;MP3 Audio Files&quot; first; if not, every recording is a WAV file and nothing else changes.

To make MP3 recording available on Debian or Ubuntu, install the package libmp3lame0 (for example with &quot;sudo apt install libmp3lame0&quot;) and start the trainer again. Other systems have the same library in a package of their own; it is found wherever the system keeps its shared libraries.

The bit rate of MP3 recordings is chosen in Setup; 32 kbit/s is plenty for Morse and keeps an hour of practice at about 14 MB.

More about the encoder is in the documentation of your system&apos;s LAME package (on Debian under /usr/share/doc/libmp3lame0).

MP3 encoding in this trainer is done by the LAME encoder library, which is free software under the GNU Lesser General Public License. Thanks to its authors.</source>
        <translation>Aufnahme in MP3-Dateien

Der Trainer kann eine Übung jederzeit in eine WAV-Datei aufnehmen. Er kann auch in das kleinere MP3-Format aufnehmen, enthält aber keinen eigenen MP3-Encoder: Er verwendet die LAME-Encoder-Bibliothek, wenn sie auf dem Rechner installiert ist.

Der Trainer sucht die Bibliothek (libmp3lame.so.0) einmal beim Start. Wird sie gefunden, bietet der Dialog „Audiodatei aufnehmen“ zuerst &quot;MP3-Audiodateien&quot; an; wenn nicht, wird jede Aufnahme eine WAV-Datei, und sonst ändert sich nichts.

Um MP3-Aufnahmen unter Debian oder Ubuntu zu ermöglichen, installieren Sie das Paket libmp3lame0 (zum Beispiel mit &quot;sudo apt install libmp3lame0&quot;) und starten den Trainer neu. Andere Systeme haben dieselbe Bibliothek in einem eigenen Paket; sie wird überall gefunden, wo das System seine gemeinsamen Bibliotheken ablegt.

Die Bitrate der MP3-Aufnahmen wird in den Einstellungen gewählt; 32 kbit/s reichen für Morse völlig und halten eine Stunde Übung bei etwa 14 MB.

Mehr über den Encoder steht in der Dokumentation des LAME-Pakets Ihres Systems (unter Debian in /usr/share/doc/libmp3lame0).

Die MP3-Kodierung übernimmt in diesem Trainer die LAME-Encoder-Bibliothek, freie Software unter der GNU Lesser General Public License. Dank an ihre Autoren.</translation>
    </message>
</context>
<context>
    <name>TPaldMainForm</name>
    <message>
        <source>Pald Method CW Trainer - Orvan</source>
        <translation>CW-Trainer nach der Pald-Methode - Orvan</translation>
    </message>
    <message>
        <source>Audio WAV Files (*.wav)</source>
        <translation>WAV-Audiodateien (*.wav)</translation>
    </message>
    <message>
        <source>MP3 Audio Files (*.mp3)</source>
        <translation>MP3-Audiodateien (*.mp3)</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Click here to listen to random groups of Morse</source>
        <translation>Hier klicken, um zufällige Morsegruppen zu hören</translation>
    </message>
    <message>
        <source>Text FIle</source>
        <translation>Textdatei</translation>
    </message>
    <message>
        <source>Click here to listen to a text file in Morse</source>
        <translation>Hier klicken, um eine Textdatei als Morse zu hören</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Wörter</translation>
    </message>
    <message>
        <source>Click here to listen to random words</source>
        <translation>Hier klicken, um zufällige Wörter zu hören</translation>
    </message>
    <message>
        <source>QSO&apos;s</source>
        <translation>QSOs</translation>
    </message>
    <message>
        <source>Click here to listen to random QSO&apos;s</source>
        <translation>Hier klicken, um zufällige QSOs zu hören</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Click here to stop the current operation</source>
        <translation>Hier klicken, um den laufenden Vorgang anzuhalten</translation>
    </message>
    <message>
        <source>Check Copy</source>
        <translation>Mitschrift prüfen</translation>
    </message>
    <message>
        <source>Click here to grade your copy of the last session</source>
        <translation>Hier klicken, um Ihre Mitschrift der letzten Übung zu bewerten</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Click here to see your graded sessions over time</source>
        <translation>Hier klicken, um Ihre bewerteten Übungen im Zeitverlauf zu sehen</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Click here to configure the software</source>
        <translation>Hier klicken, um das Programm einzurichten</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Click here to stop the current session or close the application</source>
        <translation>Hier klicken, um die laufende Übung anzuhalten oder das Programm zu schließen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>Record Audio File</source>
        <translation>Audiodatei aufnehmen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Select Font</source>
        <translation>Schriftart wählen</translation>
    </message>
    <message>
        <source>Single Words Only</source>
        <translation>Nur einzelne Wörter</translation>
    </message>
    <message>
        <source>Clear </source>
        <translation>Leeren </translation>
    </message>
    <message>
        <source>Save To File</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Display Delay</source>
        <translation>Anzeigeverzögerung</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Tonhöhe</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Zeichen</translation>
    </message>
    <message>
        <source>Noise Level</source>
        <translation>Rauschpegel</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Signal Strength</source>
        <translation>Signalstärke</translation>
    </message>
    <message>
        <source>QSB</source>
        <translation>QSB</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Tempo</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>QSB Speed</source>
        <translation>QSB-Tempo</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Shallow</source>
        <translation>Flach</translation>
    </message>
    <message>
        <source>Deep</source>
        <translation>Tief</translation>
    </message>
    <message>
        <source>QSB Type</source>
        <translation>QSB-Art</translation>
    </message>
    <message>
        <source>Actual Character Speed (WPM)</source>
        <translation>Tatsächliches Zeichentempo (WPM)</translation>
    </message>
    <message>
        <source>Effective Code Speed (WPM)</source>
        <translation>Effektives Codetempo (WPM)</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Voll</translation>
    </message>
    <message>
        <source>Chirp</source>
        <translation>Chirp</translation>
    </message>
    <message>
        <source>QRM</source>
        <translation>QRM</translation>
    </message>
    <message>
        <source>Speed Dither</source>
        <translation>Tempo-Schwankung</translation>
    </message>
    <message>
        <source>Pitch Dither</source>
        <translation>Tonhöhen-Schwankung</translation>
    </message>
    <message>
        <source>Variable Weight</source>
        <translation>Variable Gewichtung</translation>
    </message>
    <message>
        <source>Right-Click here for options.</source>
        <translation>Rechtsklick hier für Optionen.</translation>
    </message>
    <message>
        <source>Sent Morse text</source>
        <translation>Gesendeter Morsetext</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>Sto&amp;pp</translation>
    </message>
    <message>
        <source>Play Text File</source>
        <translation>Textdatei abspielen</translation>
    </message>
    <message>
        <source>Common Words</source>
        <translation>Häufige Wörter</translation>
    </message>
    <message>
        <source>Sample QSO</source>
        <translation>Beispiel-QSO</translation>
    </message>
    <message>
        <source>Setu&amp;p</source>
        <translation>Ein&amp;stellungen</translation>
    </message>
    <message>
        <source>The sound device was not fed in time and played silence. A busy machine causes this.</source>
        <translation>Das Audiogerät wurde nicht rechtzeitig versorgt und spielte Stille. Das kommt von einem ausgelasteten Rechner.</translation>
    </message>
    <message>
        <source>Sound ran dry: %1</source>
        <translation>Ton ausgesetzt: %1</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>The copy could not be saved to %1: %2</source>
        <translation>Die Mitschrift konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Create Audio File</source>
        <translation>Audiodatei anlegen</translation>
    </message>
    <message>
        <source>Countdown to the start of a training session or the elapsed time into this session.</source>
        <translation>Countdown bis zum Beginn einer Übung oder die seit Beginn der Übung verstrichene Zeit.</translation>
    </message>
    <message>
        <source>Straight Key</source>
        <translation>Handtaste</translation>
    </message>
    <message>
        <source>Recognition Drill</source>
        <translation>Erkennungsdrill</translation>
    </message>
    <message>
        <source>Drill instant recognition of single characters</source>
        <translation>Das sofortige Erkennen einzelner Zeichen üben</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Geben</translation>
    </message>
    <message>
        <source>Practise sending with your own key</source>
        <translation>Das Geben mit Ihrer eigenen Taste üben</translation>
    </message>
    <message>
        <source>&amp;Drills</source>
        <translation>Ü&amp;bungen</translation>
    </message>
    <message>
        <source>Callsign &amp;Ladder</source>
        <translation>Rufzeichen-&amp;Leiter</translation>
    </message>
    <message>
        <source>Copy callsigns at a speed that rises with every right one</source>
        <translation>Rufzeichen mitschreiben, mit einem Tempo, das mit jedem richtigen steigt</translation>
    </message>
    <message>
        <source>Proficiency &amp;Test</source>
        <translation>&amp;Prüfung</translation>
    </message>
    <message>
        <source>Five minutes of plain text: copy one minute without an error</source>
        <translation>Fünf Minuten Klartext: eine Minute ohne Fehler mitschreiben</translation>
    </message>
</context>
<context>
    <name>TrainerWindowStart</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>TtyModemLines</name>
    <message>
        <source>The serial device %1 does not exist: is the key adapter plugged in?</source>
        <translation>Das serielle Gerät %1 gibt es nicht: Ist der Tastenadapter eingesteckt?</translation>
    </message>
    <message>
        <source>You may not open the serial device %1: add yourself to the group dialout (sudo adduser $USER dialout) and log in again.</source>
        <translation>Sie dürfen das serielle Gerät %1 nicht öffnen: Fügen Sie sich der Gruppe dialout hinzu (sudo adduser $USER dialout) und melden Sie sich neu an.</translation>
    </message>
    <message>
        <source>%1 is not a serial port.</source>
        <translation>%1 ist keine serielle Schnittstelle.</translation>
    </message>
    <message>
        <source>The serial device %1 is in use by another program.</source>
        <translation>Das serielle Gerät %1 wird von einem anderen Programm benutzt.</translation>
    </message>
    <message>
        <source>The serial device %1 cannot be opened: %2.</source>
        <translation>Das serielle Gerät %1 lässt sich nicht öffnen: %2.</translation>
    </message>
    <message>
        <source>No serial device is chosen for the key.</source>
        <translation>Für die Taste ist kein serielles Gerät gewählt.</translation>
    </message>
</context>
<context>
    <name>TypedCopyBox</name>
    <message>
        <source>Your copy</source>
        <translation>Ihre Mitschrift</translation>
    </message>
    <message>
        <source>Type what you hear</source>
        <translation>Tippen Sie, was Sie hören</translation>
    </message>
</context>
<context>
    <name>WavFile</name>
    <message>
        <source>Cannot create the audio file &quot;%1&quot;.</source>
        <translation>Die Audiodatei &quot;%1&quot; kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The audio file must be an ordinary file.</source>
        <translation>Die Audiodatei muss eine gewöhnliche Datei sein.</translation>
    </message>
    <message>
        <source>Cannot write to the audio file &quot;%1&quot;. The recording has stopped; the file holds the audio recorded up to this point.</source>
        <translation>In die Audiodatei &quot;%1&quot; kann nicht geschrieben werden. Die Aufnahme wurde beendet; die Datei enthält den bis hierhin aufgenommenen Ton.</translation>
    </message>
    <message>
        <source>The file has reached the largest size a WAV file can have.</source>
        <translation>Die Datei hat die größte Länge erreicht, die eine WAV-Datei haben kann.</translation>
    </message>
    <message>
        <source>Cannot finish the audio file &quot;%1&quot;.</source>
        <translation>Die Audiodatei &quot;%1&quot; kann nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>WavReader</name>
    <message>
        <source>there is no such file</source>
        <translation>die Datei gibt es nicht</translation>
    </message>
    <message>
        <source>it is not an ordinary file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is not a WAV file</source>
        <translation>es ist keine WAV-Datei</translation>
    </message>
    <message>
        <source>it holds no audio</source>
        <translation>sie enthält keinen Ton</translation>
    </message>
    <message>
        <source>only 8- or 16-bit PCM audio, mono or stereo, can be read</source>
        <translation>nur PCM-Ton mit 8 oder 16 Bit, mono oder stereo, kann gelesen werden</translation>
    </message>
</context>
<context>
    <name>WaveOut</name>
    <message>
        <source>The operation succeeded.</source>
        <translation>Der Vorgang war erfolgreich.</translation>
    </message>
    <message>
        <source>The sound device is not open.</source>
        <translation>Das Audiogerät ist nicht geöffnet.</translation>
    </message>
    <message>
        <source>The sound device is already open.</source>
        <translation>Das Audiogerät ist bereits geöffnet.</translation>
    </message>
    <message>
        <source>The sound device does not play this format.</source>
        <translation>Das Audiogerät spielt dieses Format nicht.</translation>
    </message>
    <message>
        <source>The sound buffer is not valid.</source>
        <translation>Der Audiopuffer ist ungültig.</translation>
    </message>
    <message>
        <source>The sound buffer is not prepared.</source>
        <translation>Der Audiopuffer ist nicht vorbereitet.</translation>
    </message>
    <message>
        <source>The sound buffer is still playing.</source>
        <translation>Der Audiopuffer spielt noch.</translation>
    </message>
    <message>
        <source>Too many sound buffers are queued.</source>
        <translation>Zu viele Audiopuffer stehen an.</translation>
    </message>
    <message>
        <source>The sound device failed.</source>
        <translation>Das Audiogerät ist ausgefallen.</translation>
    </message>
    <message>
        <source>No Sound</source>
        <translation>Kein Ton</translation>
    </message>
</context>
</TS>
