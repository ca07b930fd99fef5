<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>CallsignLadderWindow</name>
    <message>
        <source>Callsign Ladder</source>
        <translation>Échelle d’indicatifs</translation>
    </message>
    <message>
        <source> WPM</source>
        <translation> mots/min</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>Type the call and press Enter</source>
        <translation>Tapez l’indicatif et appuyez sur Entrée</translation>
    </message>
    <message>
        <source>&amp;Replay</source>
        <translation>&amp;Réécouter</translation>
    </message>
    <message>
        <source>Hear the call once more for half its points (Ctrl+R)</source>
        <translation>Réécouter l’indicatif pour la moitié de ses points (Ctrl+R)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>End the run (F6)</source>
        <translation>Terminer la série (F6)</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Indicatif</translation>
    </message>
    <message>
        <source>You typed</source>
        <translation>Votre saisie</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>Mots/min</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Top WPM</source>
        <translation>Mots/min max.</translation>
    </message>
    <message>
        <source>Average WPM</source>
        <translation>Mots/min moyens</translation>
    </message>
    <message>
        <source>Start speed:</source>
        <translation>Vitesse de départ :</translation>
    </message>
    <message>
        <source>Calls missed:</source>
        <translation>Indicatifs manqués :</translation>
    </message>
    <message>
        <source>Your best runs:</source>
        <translation>Vos meilleures séries :</translation>
    </message>
    <message numerus="yes">
        <source>%n calls, one at a time; a right answer raises the speed by %1 WPM, a wrong one lowers it.</source>
        <translation>
            <numerusform>%n indicatif, un à la fois ; une bonne réponse augmente la vitesse de %1 mots/min, une mauvaise la baisse.</numerusform>
            <numerusform>%n indicatifs, un à la fois ; une bonne réponse augmente la vitesse de %1 mots/min, une mauvaise la baisse.</numerusform>
        </translation>
    </message>
    <message>
        <source>Right: %1, %2 points</source>
        <translation>Juste : %1, %2 points</translation>
    </message>
    <message>
        <source>Wrong: it was %1, you typed &quot;%2&quot;</source>
        <translation>Faux : c’était %1, vous avez tapé « %2 »</translation>
    </message>
    <message>
        <source>Call %1 of %2 at %3 WPM; %4 points so far</source>
        <translation>Indicatif %1 sur %2 à %3 mots/min ; %4 points jusqu’ici</translation>
    </message>
    <message>
        <source>The run could not be kept in the progress record: %1</source>
        <translation>La série n’a pas pu être enregistrée dans le suivi des progrès : %1</translation>
    </message>
    <message>
        <source>Score: %1 points. Top speed %2 WPM, average %3 WPM.</source>
        <translation>Résultat : %1 points. Vitesse maximale %2 mots/min, moyenne %3 mots/min.</translation>
    </message>
    <message numerus="yes">
        <source>Stopped after %n calls; the run is kept but not counted among the best.</source>
        <translation>
            <numerusform>Arrêtée après %n indicatif ; la série est enregistrée mais ne compte pas parmi les meilleures.</numerusform>
            <numerusform>Arrêtée après %n indicatifs ; la série est enregistrée mais ne compte pas parmi les meilleures.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CheckCopyDialog</name>
    <message>
        <source>No character was missed.</source>
        <translation>Aucun caractère n&apos;a été manqué.</translation>
    </message>
    <message>
        <source>%1 (%2 of %3)</source>
        <translation>%1 (%2 sur %3)</translation>
    </message>
    <message>
        <source>Most often missed: </source>
        <translation>Les plus souvent manqués : </translation>
    </message>
    <message>
        <source>&amp;Grade</source>
        <translation>&amp;Évaluer</translation>
    </message>
    <message>
        <source>Check Copy</source>
        <translation>Vérifier la copie</translation>
    </message>
    <message>
        <source>Type or paste what you copied</source>
        <translation>Tapez ou collez ce que vous avez copié</translation>
    </message>
    <message>
        <source>&amp;Add the next character: %1</source>
        <translation>&amp;Ajouter le caractère suivant : %1</translation>
    </message>
    <message>
        <source>What you copied:</source>
        <translation>Ce que vous avez copié :</translation>
    </message>
    <message>
        <source>What was sent, with your errors marked:</source>
        <translation>Ce qui a été envoyé, avec vos erreurs marquées :</translation>
    </message>
    <message>
        <source>Nothing was sent in the last session, so there is nothing to check.</source>
        <translation>Rien n&apos;a été envoyé lors de la dernière séance, il n&apos;y a donc rien à vérifier.</translation>
    </message>
    <message>
        <source>The session is too long to be checked here (more than %1 characters).</source>
        <translation>La séance est trop longue pour être vérifiée ici (plus de %1 caractères).</translation>
    </message>
    <message>
        <source>Your copy is too long to be checked (more than %1 characters).</source>
        <translation>Votre copie est trop longue pour être vérifiée (plus de %1 caractères).</translation>
    </message>
    <message>
        <source>Score: %1 (%2 of %3 correct; %4 wrong, %5 missed, %6 extra)</source>
        <translation>Score : %1 (%2 sur %3 justes ; %4 faux, %5 manqués, %6 en trop)</translation>
    </message>
    <message>
        <source>This result was not added to the progress record: %1</source>
        <translation>Ce résultat n&apos;a pas été ajouté au suivi des progrès : %1</translation>
    </message>
    <message>
        <source>Grading your copy…</source>
        <translation>Évaluation de votre copie…</translation>
    </message>
</context>
<context>
    <name>CopyDisplay</name>
    <message>
        <source>Display will reveal at the end of the training session.</source>
        <translation>L&apos;affichage apparaîtra à la fin de la séance d&apos;entraînement.</translation>
    </message>
    <message>
        <source>(Display Delay &apos;Hide&apos; option selected).</source>
        <translation>(Option &apos;Masquer&apos; du délai d&apos;affichage choisie).</translation>
    </message>
</context>
<context>
    <name>CopyMarkup</name>
    <message>
        <source>%1 missed: sent, not copied &amp;nbsp;&amp;nbsp; %2 wrong: k sent, x copied &amp;nbsp;&amp;nbsp; %3 extra: copied, not sent</source>
        <translation>%1 manqué : envoyé, non copié &amp;nbsp;&amp;nbsp; %2 faux : k envoyé, x copié &amp;nbsp;&amp;nbsp; %3 en trop : copié, non envoyé</translation>
    </message>
</context>
<context>
    <name>DrillProgressPages</name>
    <message>
        <source>Callsign ladder runs</source>
        <translation>Séries de l’échelle d’indicatifs</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Top WPM</source>
        <translation>Mots/min max.</translation>
    </message>
    <message>
        <source>Best runs</source>
        <translation>Meilleures séries</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Average WPM</source>
        <translation>Mots/min moyens</translation>
    </message>
    <message>
        <source>Proficiency tests</source>
        <translation>Examens</translation>
    </message>
    <message>
        <source>Longest solid copy (s)</source>
        <translation>Plus longue copie sans faute (s)</translation>
    </message>
    <message>
        <source>passed</source>
        <translation>réussi</translation>
    </message>
    <message>
        <source>not passed</source>
        <translation>échoué</translation>
    </message>
    <message>
        <source>Best at each speed</source>
        <translation>Meilleur résultat par vitesse</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>Mots/min</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
</context>
<context>
    <name>ExternalKey</name>
    <message>
        <source>No serial port is chosen for the key; choose one in Setup.</source>
        <translation>Aucun port série n’est choisi pour le manipulateur ; choisissez-en un dans la configuration.</translation>
    </message>
</context>
<context>
    <name>FileWriting</name>
    <message>
        <source>The file could not be written completely (the disk may be full).</source>
        <translation>Le fichier n&apos;a pas pu être écrit entièrement (le disque est peut-être plein).</translation>
    </message>
</context>
<context>
    <name>GradeTokens</name>
    <message>
        <source>word gap</source>
        <translation>espace entre mots</translation>
    </message>
    <message>
        <source>other</source>
        <translation>autre</translation>
    </message>
</context>
<context>
    <name>KeyCaptureButton</name>
    <message>
        <source>Left Ctrl</source>
        <translation>Ctrl gauche</translation>
    </message>
    <message>
        <source>Right Ctrl</source>
        <translation>Ctrl droite</translation>
    </message>
    <message>
        <source>Left Shift</source>
        <translation>Maj gauche</translation>
    </message>
    <message>
        <source>Right Shift</source>
        <translation>Maj droite</translation>
    </message>
    <message>
        <source>Left Alt</source>
        <translation>Alt gauche</translation>
    </message>
    <message>
        <source>Right Alt</source>
        <translation>Alt droite</translation>
    </message>
    <message>
        <source>Left Super</source>
        <translation>Super gauche</translation>
    </message>
    <message>
        <source>Right Super</source>
        <translation>Super droite</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Key code %1</source>
        <translation>Code de touche %1</translation>
    </message>
    <message>
        <source>Press a key (Delete: none)...</source>
        <translation>Appuyez sur une touche (Suppr : aucune)...</translation>
    </message>
    <message>
        <source>Press a key...</source>
        <translation>Appuyez sur une touche...</translation>
    </message>
</context>
<context>
    <name>KeyingPicture</name>
    <message>
        <source>Keying against ideal timing</source>
        <translation>Manipulation comparée au timing idéal</translation>
    </message>
    <message>
        <source>Nothing keyed yet.</source>
        <translation>Rien n’a encore été manipulé.</translation>
    </message>
    <message>
        <source>%1 marks and %2 gaps, counted by their length in dits; ideal marks are 1 and 3 dits, ideal gaps 1, 3 and 7 dits.</source>
        <translation>%1 éléments et %2 espaces, comptés selon leur longueur en points ; les éléments idéaux font 1 et 3 points, les espaces idéaux 1, 3 et 7 points.</translation>
    </message>
    <message>
        <source>Marks</source>
        <translation>Éléments</translation>
    </message>
    <message>
        <source>Gaps</source>
        <translation>Espaces</translation>
    </message>
</context>
<context>
    <name>LessonStrip</name>
    <message>
        <source>Lesson:</source>
        <translation>Leçon :</translation>
    </message>
    <message>
        <source>Introduce</source>
        <translation>Présenter</translation>
    </message>
    <message>
        <source>Hear the newest character introduced again</source>
        <translation>Réécouter la présentation du caractère le plus récent</translation>
    </message>
    <message>
        <source>newest character</source>
        <translation>caractère le plus récent</translation>
    </message>
    <message>
        <source>switched off in Setup</source>
        <translation>désactivé dans la configuration</translation>
    </message>
</context>
<context>
    <name>LessonWeights</name>
    <message>
        <source>Drawn %1% of the time (weight %2)</source>
        <translation>Tiré %1 % du temps (poids %2)</translation>
    </message>
    <message>
        <source>Chance of each character in the next groups: %1</source>
        <translation>Probabilité de chaque caractère dans les prochains groupes : %1</translation>
    </message>
</context>
<context>
    <name>LocalSocketListener</name>
    <message>
        <source>the socket name %1 is too long</source>
        <translation>le nom de socket %1 est trop long</translation>
    </message>
    <message>
        <source>cannot make a socket: %1</source>
        <translation>impossible de créer un socket : %1</translation>
    </message>
    <message>
        <source>cannot listen on %1: %2</source>
        <translation>impossible d&apos;écouter sur %1 : %2</translation>
    </message>
    <message>
        <source>%1 is a folder, not a socket; it is left as it is</source>
        <translation>%1 est un dossier, pas une socket ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>%1 is a link, not a socket; it is left as it is</source>
        <translation>%1 est un lien, pas une socket ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>%1 is a file, not a socket; it is left as it is</source>
        <translation>%1 est un fichier, pas une socket ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>%1 is not a socket; it is left as it is</source>
        <translation>%1 n&apos;est pas une socket ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>%1 is a socket of another user; it is left as it is</source>
        <translation>%1 est une socket d&apos;un autre utilisateur ; elle est laissée telle quelle</translation>
    </message>
    <message>
        <source>%1 is a socket of another program; it is left as it is</source>
        <translation>%1 est une socket d&apos;un autre programme ; elle est laissée telle quelle</translation>
    </message>
</context>
<context>
    <name>MaterialFile</name>
    <message>
        <source>The file &quot;%1&quot; could not be read: %2.</source>
        <translation>Le fichier &quot;%1&quot; n&apos;a pas pu être lu : %2.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>il dépasse %1 Mo</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>il dépasse %1 octets</translation>
    </message>
</context>
<context>
    <name>MidiKeySource</name>
    <message>
        <source>No MIDI device is connected for the key.</source>
        <translation>Aucun appareil MIDI n&apos;est branché pour le manipulateur.</translation>
    </message>
    <message>
        <source>The MIDI device %1 cannot be opened.</source>
        <translation>L&apos;appareil MIDI %1 ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>The MIDI device %1 is not connected.</source>
        <translation>L&apos;appareil MIDI %1 n&apos;est pas branché.</translation>
    </message>
</context>
<context>
    <name>Mp3Stream</name>
    <message>
        <source>Error opening MP3 encoding stream</source>
        <translation>Erreur à l&apos;ouverture du flux d&apos;encodage MP3</translation>
    </message>
    <message>
        <source>Cannot continue with MP3 Recording</source>
        <translation>Impossible de poursuivre l&apos;enregistrement MP3</translation>
    </message>
    <message>
        <source>Cannot create the audio file &quot;%1&quot;.
%2</source>
        <translation>Impossible de créer le fichier audio &quot;%1&quot;.
%2</translation>
    </message>
    <message>
        <source>Cannot write to the audio file &quot;%1&quot;. The recording has stopped; the file holds the audio recorded up to this point.
%2</source>
        <translation>Impossible d&apos;écrire dans le fichier audio &quot;%1&quot;. L&apos;enregistrement s&apos;est arrêté ; le fichier contient le son enregistré jusqu&apos;ici.
%2</translation>
    </message>
</context>
<context>
    <name>OutputDevices</name>
    <message>
        <source>System default</source>
        <translation>Par défaut du système</translation>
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
        <translation>Échec de waveOutUnprepareHeader</translation>
    </message>
    <message>
        <source>waveOutPrepareHeader Failed</source>
        <translation>Échec de waveOutPrepareHeader</translation>
    </message>
</context>
<context>
    <name>PracticeCommands</name>
    <message>
        <source>Text File</source>
        <translation>Fichier texte</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
</context>
<context>
    <name>PracticeLoader</name>
    <message>
        <source>The file &quot;%1&quot; could not be read: it does not exist.</source>
        <translation>Le fichier &quot;%1&quot; n&apos;a pas pu être lu : il n&apos;existe pas.</translation>
    </message>
</context>
<context>
    <name>ProficiencyTestWindow</name>
    <message>
        <source>Proficiency Test</source>
        <translation>Examen</translation>
    </message>
    <message>
        <source>Random &amp;QSOs of the current QSO file</source>
        <translation>&amp;QSO au hasard du fichier QSO actuel</translation>
    </message>
    <message>
        <source>A &amp;text file</source>
        <translation>Un fichier &amp;texte</translation>
    </message>
    <message>
        <source>&amp;Choose...</source>
        <translation>&amp;Choisir...</translation>
    </message>
    <message>
        <source>&amp;One minute without an error</source>
        <translation>&amp;Une minute sans faute</translation>
    </message>
    <message>
        <source>Three &amp;minutes with fewer than 5 errors</source>
        <translation>Trois &amp;minutes avec moins de 5 fautes</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>End the test (F6)</source>
        <translation>Terminer l’examen (F6)</translation>
    </message>
    <message>
        <source>Your copy</source>
        <translation>Votre copie</translation>
    </message>
    <message>
        <source>Type what you hear</source>
        <translation>Tapez ce que vous entendez</translation>
    </message>
    <message>
        <source>What was sent</source>
        <translation>Ce qui a été envoyé</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>Mots/min</translation>
    </message>
    <message>
        <source>Longest solid copy (s)</source>
        <translation>Plus longue copie sans faute (s)</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Texte :</translation>
    </message>
    <message>
        <source>Passed with:</source>
        <translation>Réussi avec :</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Vitesse :</translation>
    </message>
    <message>
        <source>Your best at each speed:</source>
        <translation>Votre meilleur résultat par vitesse :</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>%1 WPM, as the main window&apos;s speed is set</source>
        <translation>%1 mots/min, selon la vitesse réglée dans la fenêtre principale</translation>
    </message>
    <message>
        <source>A &amp;text file: %1</source>
        <translation>Un fichier &amp;texte : %1</translation>
    </message>
    <message>
        <source>The text file holds no text.</source>
        <translation>Le fichier texte ne contient aucun texte.</translation>
    </message>
    <message>
        <source>No QSOs to send: the current QSO file is missing or empty. Choose one with the QSO&apos;s button of the main window, or a text file here.</source>
        <translation>Aucun QSO à envoyer : le fichier QSO actuel manque ou est vide. Choisissez-en un avec le bouton QSO de la fenêtre principale, ou un fichier texte ici.</translation>
    </message>
    <message>
        <source>The test sends plain text: it needs a lesson of every character.</source>
        <translation>L’examen envoie du texte clair : il lui faut une leçon de tous les caractères.</translation>
    </message>
    <message>
        <source>The test could not start: the lesson holds no character to send.</source>
        <translation>L’examen n’a pas pu commencer : la leçon ne contient aucun caractère à envoyer.</translation>
    </message>
    <message>
        <source>Sending over: finish your copy and press Enter</source>
        <translation>Envoi terminé : finissez votre copie et appuyez sur Entrée</translation>
    </message>
    <message>
        <source>Passed.</source>
        <translation>Réussi.</translation>
    </message>
    <message>
        <source>Not passed.</source>
        <translation>Échoué.</translation>
    </message>
    <message numerus="yes">
        <source>Longest copy without an error: %1 s; %n errors in all.</source>
        <translation>
            <numerusform>Plus longue copie sans faute : %1 s ; %n faute en tout.</numerusform>
            <numerusform>Plus longue copie sans faute : %1 s ; %n fautes en tout.</numerusform>
        </translation>
    </message>
    <message>
        <source>The test was stopped after %1 s; it is kept but counts for nothing.</source>
        <translation>L’examen a été arrêté après %1 s ; il est enregistré mais ne compte pas.</translation>
    </message>
    <message>
        <source>The result could not be kept in the progress record: %1</source>
        <translation>Le résultat n’a pas pu être enregistré dans le suivi des progrès : %1</translation>
    </message>
    <message>
        <source>%1:%2 left</source>
        <translation>encore %1:%2</translation>
    </message>
</context>
<context>
    <name>ProgressRecord</name>
    <message>
        <source>unknown database error</source>
        <translation>erreur de base de données inconnue</translation>
    </message>
    <message>
        <source>The progress record %1 cannot be opened: %2. Copies are graded but not recorded.</source>
        <translation>Le suivi des progrès %1 ne peut pas être ouvert : %2. Les copies sont évaluées mais pas enregistrées.</translation>
    </message>
    <message>
        <source>the SQLite driver of Qt is not installed</source>
        <translation>le pilote SQLite de Qt n&apos;est pas installé</translation>
    </message>
    <message>
        <source>its folder cannot be created</source>
        <translation>son dossier ne peut pas être créé</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>ce n&apos;est pas un fichier</translation>
    </message>
    <message>
        <source>it was written by a newer version of the program (record layout %1; this version knows layouts up to %2). It was left as it is; use the newer version to open it</source>
        <translation>il a été écrit par une version plus récente du programme (structure %1 ; cette version connaît les structures jusqu&apos;à %2). Il a été laissé tel quel ; ouvrez-le avec la version plus récente</translation>
    </message>
    <message>
        <source>The progress record %1 is damaged (SQLite&apos;s check finds: %2). It was left as it is and new grades are not added to it; the sessions that can still be read are shown. To record again, export what is shown, then move the file away (keep it: a database repair tool may recover more) and the trainer starts a new record.</source>
        <translation>Le suivi des progrès %1 est endommagé (la vérification de SQLite trouve : %2). Il a été laissé tel quel et les nouvelles évaluations n’y sont pas ajoutées ; les séances encore lisibles sont affichées. Pour enregistrer de nouveau, exportez ce qui est affiché, puis déplacez le fichier ailleurs (conservez-le : un outil de réparation de bases de données peut en récupérer davantage) et l’entraîneur commence un nouveau suivi des progrès.</translation>
    </message>
    <message>
        <source>The progress record %1 was written by an earlier version and cannot be upgraded here (%2). It is shown as it is; new grades are not added to it until it can be written.</source>
        <translation>Le suivi des progrès %1 a été écrit par une version antérieure et ne peut pas être mis à niveau ici (%2). Il est affiché tel quel ; les nouvelles évaluations n’y sont ajoutées que lorsqu’il pourra être écrit.</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>il est en lecture seule</translation>
    </message>
    <message>
        <source>Some entries could not be read (%1).</source>
        <translation>Certaines entrées n’ont pas pu être lues (%1).</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>&amp;Exporter en CSV...</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progrès</translation>
    </message>
    <message>
        <source>No graded sessions yet. Use Check Copy after a session.</source>
        <translation>Aucune séance évaluée pour l’instant. Utilisez « Vérifier la copie » après une séance.</translation>
    </message>
    <message numerus="yes">
        <source>%n graded session.</source>
        <translation>
            <numerusform>%n séance évaluée.</numerusform>
            <numerusform>%n séances évaluées.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n graded sessions.</source>
        <translation>
            <numerusform>%n séance évaluée.</numerusform>
            <numerusform>%n séances évaluées.</numerusform>
        </translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Lesson size</source>
        <translation>Taille de la leçon</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caractères</translation>
    </message>
    <message>
        <source>The record was not exported to %1: %2</source>
        <translation>Le suivi n&apos;a pas été exporté vers %1 : %2</translation>
    </message>
    <message>
        <source>Exported to %1</source>
        <translation>Exporté vers %1</translation>
    </message>
    <message>
        <source>Confusions</source>
        <translation>Confusions</translation>
    </message>
    <message numerus="yes">
        <source>Each character over the last %n graded sessions (recognition time: from the end of its sound to your keystroke, when typed while listening).</source>
        <translation>
            <numerusform>Chaque caractère sur %n séance évaluée récente (temps de reconnaissance : de la fin de son signal jusqu&apos;à votre frappe, lorsque vous tapez pendant l&apos;écoute).</numerusform>
            <numerusform>Chaque caractère sur les %n dernières séances évaluées (temps de reconnaissance : de la fin de son signal jusqu&apos;à votre frappe, lorsque vous tapez pendant l&apos;écoute).</numerusform>
        </translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Récent</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Practice</source>
        <translation>Exercices</translation>
    </message>
    <message>
        <source>WPM</source>
        <translation>Mots/min</translation>
    </message>
    <message>
        <source>Recognition</source>
        <translation>Reconnaissance</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Manipulation</translation>
    </message>
    <message>
        <source>Free sending</source>
        <translation>Manipulation libre</translation>
    </message>
    <message>
        <source>Send what you see</source>
        <translation>Manipuler ce que vous voyez</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Écho</translation>
    </message>
    <message>
        <source>Callsign Ladder</source>
        <translation>Échelle d’indicatifs</translation>
    </message>
    <message>
        <source>Proficiency Test</source>
        <translation>Examen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>No sound device could be opened.</source>
        <translation>Aucun périphérique audio n&apos;a pu être ouvert.</translation>
    </message>
    <message>
        <source>Sessions go on without sound; recording to a file and &quot;pald-trainer render&quot; still work.</source>
        <translation>Les séances continuent sans son ; l’enregistrement dans un fichier et &quot;pald-trainer render&quot; fonctionnent toujours.</translation>
    </message>
    <message>
        <source>All %1 sound streams are in use.</source>
        <translation>Les %1 flux audio sont tous utilisés.</translation>
    </message>
    <message>
        <source>The sound configuration cannot be read (%1).</source>
        <translation>La configuration audio ne peut pas être lue (%1).</translation>
    </message>
    <message>
        <source>Device unavailable (%1).</source>
        <translation>Périphérique indisponible (%1).</translation>
    </message>
    <message>
        <source>Graded</source>
        <translation>Évaluée</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Score (%)</source>
        <translation>Score (%)</translation>
    </message>
    <message>
        <source>90% (next character)</source>
        <translation>90 % (caractère suivant)</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>Pourcentage</translation>
    </message>
    <message>
        <source>Lesson size</source>
        <translation>Taille de la leçon</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caractères</translation>
    </message>
    <message>
        <source>Accuracy per character</source>
        <translation>Précision par caractère</translation>
    </message>
    <message>
        <source>Accuracy (%)</source>
        <translation>Précision (%)</translation>
    </message>
    <message>
        <source>Percent copied right</source>
        <translation>Pourcentage copié correctement</translation>
    </message>
    <message>
        <source>Export Progress</source>
        <translation>Exporter les progrès</translation>
    </message>
    <message>
        <source>CSV Files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; is not available; the system default device plays instead.</source>
        <translation>Le périphérique audio &quot;%1&quot; n&apos;est pas disponible ; le périphérique par défaut du système joue à la place.</translation>
    </message>
    <message>
        <source>Characters taken for others (sent → copied)</source>
        <translation>Caractères pris pour d&apos;autres (envoyé → copié)</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Nombre de fois</translation>
    </message>
    <message>
        <source>Character</source>
        <translation>Caractère</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Envoyés</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>Recognition time</source>
        <translation>Temps de reconnaissance</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>The sound device does not answer.</source>
        <translation>Le périphérique audio ne répond pas.</translation>
    </message>
    <message>
        <source>The sound device plays again.</source>
        <translation>Le périphérique audio joue de nouveau.</translation>
    </message>
    <message>
        <source>The sound device has stopped playing; sessions go on without sound until it is back.</source>
        <translation>Le périphérique audio ne joue plus ; les séances continuent sans son jusqu’à son retour.</translation>
    </message>
    <message>
        <source>Recognition time per drill</source>
        <translation>Temps de reconnaissance par exercice</translation>
    </message>
    <message>
        <source>Median (ms)</source>
        <translation>Médiane (ms)</translation>
    </message>
    <message>
        <source>Limit (ms)</source>
        <translation>Limite (ms)</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Limit %1 ms</source>
        <translation>Limite %1 ms</translation>
    </message>
    <message>
        <source>Drills: %1. Instant (right within the limit in %2 of the last %3 answers): %4</source>
        <translation>Exercices : %1. Reconnus instantanément (justes dans la limite pour %2 des %3 dernières réponses) : %4</translation>
    </message>
    <message>
        <source>none yet</source>
        <translation>aucun pour l’instant</translation>
    </message>
    <message>
        <source>Recognition time per character, latest %1 answers (instant: green)</source>
        <translation>Temps de reconnaissance par caractère, %1 dernières réponses (instantané : vert)</translation>
    </message>
    <message>
        <source>The sidetone cannot play: %1</source>
        <translation>La tonalité d’écoute ne peut pas jouer : %1</translation>
    </message>
    <message>
        <source>The sidetone cannot play: the sound device does not answer.</source>
        <translation>La tonalité d’écoute ne peut pas jouer : le périphérique audio ne répond pas.</translation>
    </message>
    <message>
        <source>The sound device &quot;%1&quot; is not available; the sidetone plays on the system default device instead.</source>
        <translation>Le périphérique audio « %1 » n’est pas disponible ; la tonalité d’écoute joue à la place sur le périphérique par défaut du système.</translation>
    </message>
</context>
<context>
    <name>RecognitionDrillWindow</name>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>&amp;Measure key press</source>
        <translation>&amp;Mesurer la frappe</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Recognition Drill</source>
        <translation>Exercice de reconnaissance</translation>
    </message>
    <message>
        <source>Limit: %1 ms (12000 ÷ %2 wpm effective speed: the time one character of text takes at that speed)</source>
        <translation>Limite : %1 ms (12000 ÷ %2 mots/min de vitesse effective : la durée d’un caractère de texte à cette vitesse)</translation>
    </message>
    <message>
        <source>The lesson&apos;s characters (%1)</source>
        <translation>Les caractères de la leçon (%1)</translation>
    </message>
    <message>
        <source>All characters (%1)</source>
        <translation>Tous les caractères (%1)</translation>
    </message>
    <message>
        <source>&amp;Characters:</source>
        <translation>&amp;Caractères :</translation>
    </message>
    <message>
        <source>Your answer</source>
        <translation>Votre réponse</translation>
    </message>
    <message>
        <source>Press Start, then type each character the moment you recognise it.</source>
        <translation>Appuyez sur Démarrer, puis tapez chaque caractère dès que vous le reconnaissez.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Trial %1 of %2: press any key when you hear the tone.</source>
        <translation>Essai %1 sur %2 : appuyez sur une touche quand vous entendez le son.</translation>
    </message>
    <message>
        <source>Too soon: wait for the tone.</source>
        <translation>Trop tôt : attendez le son.</translation>
    </message>
    <message>
        <source>No key pressed: the tone comes again.</source>
        <translation>Aucune touche : le son revient.</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Listen…</source>
        <translation>Écoutez…</translation>
    </message>
    <message>
        <source>The sound could not be played.</source>
        <translation>Le son n’a pas pu être joué.</translation>
    </message>
    <message>
        <source>Measuring stopped.</source>
        <translation>Mesure arrêtée.</translation>
    </message>
    <message>
        <source>Drill stopped.</source>
        <translation>Exercice arrêté.</translation>
    </message>
    <message>
        <source>The key-press time was not stored: %1</source>
        <translation>Le temps de frappe n’a pas été enregistré : %1</translation>
    </message>
    <message>
        <source>Your key-press time is %1 ms.</source>
        <translation>Votre temps de frappe est de %1 ms.</translation>
    </message>
    <message>
        <source>There is no character to drill.</source>
        <translation>Il n’y a aucun caractère à exercer.</translation>
    </message>
    <message>
        <source>%1 ✔ %2 ms</source>
        <translation>%1 ✔ %2 ms</translation>
    </message>
    <message>
        <source>Answers: %1, right within the limit: %2</source>
        <translation>Réponses : %1, justes dans la limite : %2</translation>
    </message>
    <message>
        <source>The drill was not stored in the progress record: %1</source>
        <translation>L’exercice n’a pas été enregistré dans le suivi des progrès : %1</translation>
    </message>
    <message>
        <source>Your key-press time: %1 ms, taken off every answer.</source>
        <translation>Votre temps de frappe : %1 ms, retiré de chaque réponse.</translation>
    </message>
    <message>
        <source>Your key-press time is measured before the first drill.</source>
        <translation>Votre temps de frappe est mesuré avant le premier exercice.</translation>
    </message>
    <message>
        <source>%1  %2  late: %3 ms. Again:</source>
        <translation>%1  %2  trop tard : %3 ms. Encore :</translation>
    </message>
    <message>
        <source>%1  %2  you typed %3. Again:</source>
        <translation>%1  %2  vous avez tapé %3. Encore :</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>The copy text of &quot;%1&quot; would be saved over the audio file itself. Nothing is recorded; choose a name that does not end in &quot;.txt&quot;.</source>
        <translation>Le texte copié de &quot;%1&quot; serait enregistré par-dessus le fichier audio lui-même. Rien n&apos;est enregistré ; choisissez un nom qui ne se termine pas par &quot;.txt&quot;.</translation>
    </message>
    <message>
        <source>Cannot save the copy text to &quot;%1&quot;.
%2</source>
        <translation>Impossible d&apos;enregistrer le texte copié dans &quot;%1&quot;.
%2</translation>
    </message>
</context>
<context>
    <name>RecordingError</name>
    <message>
        <source>Record Audio File</source>
        <translation>Enregistrer un fichier audio</translation>
    </message>
</context>
<context>
    <name>RemoteControlServer</name>
    <message>
        <source>another trainer already takes the remote commands</source>
        <translation>un autre entraîneur reçoit déjà les commandes à distance</translation>
    </message>
    <message>
        <source>a program of another user listens on %1; it is left as it is</source>
        <translation>un programme d&apos;un autre utilisateur écoute sur %1 ; il est laissé tel quel</translation>
    </message>
</context>
<context>
    <name>RuntimeFolder</name>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>the folder %1 belongs to another user</source>
        <translation>le dossier %1 appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>impossible de créer le dossier %1 : %2</translation>
    </message>
    <message>
        <source>cannot open the folder %1: %2</source>
        <translation>impossible d&apos;ouvrir le dossier %1 : %2</translation>
    </message>
    <message>
        <source>cannot read the folder %1: %2</source>
        <translation>impossible de lire le dossier %1 : %2</translation>
    </message>
    <message>
        <source>cannot close the folder %1 to others: %2</source>
        <translation>impossible de fermer le dossier %1 aux autres : %2</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>the folder %1 is open to other users</source>
        <translation>le dossier %1 est ouvert aux autres utilisateurs</translation>
    </message>
</context>
<context>
    <name>SendWindow</name>
    <message>
        <source>Send</source>
        <translation>Manipuler</translation>
    </message>
    <message>
        <source>Free sending</source>
        <translation>Manipulation libre</translation>
    </message>
    <message>
        <source>Send what you see</source>
        <translation>Manipuler ce que vous voyez</translation>
    </message>
    <message>
        <source>Echo</source>
        <translation>Écho</translation>
    </message>
    <message>
        <source>&amp;Practice:</source>
        <translation>&amp;Exercice :</translation>
    </message>
    <message>
        <source>Lesson groups</source>
        <translation>Groupes de la leçon</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>Callsigns</source>
        <translation>Indicatifs</translation>
    </message>
    <message>
        <source>QSO line</source>
        <translation>Ligne de QSO</translation>
    </message>
    <message>
        <source>&amp;Material:</source>
        <translation>&amp;Matériel :</translation>
    </message>
    <message>
        <source>Practice area</source>
        <translation>Zone d’exercice</translation>
    </message>
    <message>
        <source>Key here: the keys chosen in the setup dialog (Left Ctrl dit and Right Ctrl dah unless you changed them), or the left and right mouse buttons.</source>
        <translation>Manipulez ici : avec les touches choisies dans la configuration (Ctrl gauche pour le point, Ctrl droite pour le trait si vous ne les avez pas changées) ou avec les boutons gauche et droit de la souris.</translation>
    </message>
    <message>
        <source>Decoded</source>
        <translation>Décodé</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Terminé</translation>
    </message>
    <message>
        <source>End this attempt and see how the sending went (Enter)</source>
        <translation>Terminer cet essai et voir comment s’est passée la manipulation (Entrée)</translation>
    </message>
    <message>
        <source>&amp;Play group</source>
        <translation>&amp;Jouer le groupe</translation>
    </message>
    <message>
        <source>Play the group to key back again</source>
        <translation>Rejouer le groupe à manipuler en retour</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>%1 The keying is read without a sidetone.</source>
        <translation>%1 La manipulation est lue sans tonalité d’écoute.</translation>
    </message>
    <message>
        <source>%1 The keyboard and the mouse key here all the same.</source>
        <translation>%1 Le clavier et la souris manipulent ici malgré tout.</translation>
    </message>
    <message>
        <source>Send anything</source>
        <translation>Manipulez ce que vous voulez</translation>
    </message>
    <message>
        <source>There is no word list to take words from.</source>
        <translation>Il n’y a pas de liste de mots où prendre des mots.</translation>
    </message>
    <message>
        <source>There is no QSO file to take a line from.</source>
        <translation>Il n’y a pas de fichier de QSO où prendre une ligne.</translation>
    </message>
    <message>
        <source>The lesson has no characters to send.</source>
        <translation>La leçon n’a aucun caractère à manipuler.</translation>
    </message>
    <message>
        <source>Listen, then key the group back</source>
        <translation>Écoutez, puis manipulez le groupe en retour</translation>
    </message>
    <message>
        <source>The group cannot be played while a session runs.</source>
        <translation>Le groupe ne peut pas être joué pendant qu’une séance est en cours.</translation>
    </message>
    <message>
        <source>Listen…</source>
        <translation>Écoutez…</translation>
    </message>
    <message>
        <source>Now key it back.</source>
        <translation>Manipulez-le maintenant en retour.</translation>
    </message>
    <message>
        <source>Nothing has been keyed yet.</source>
        <translation>Rien n’a encore été manipulé.</translation>
    </message>
    <message>
        <source>Not recorded: %1</source>
        <translation>Non enregistré : %1</translation>
    </message>
    <message>
        <source>Played: %1</source>
        <translation>Joué : %1</translation>
    </message>
    <message>
        <source>Sent: %1 — of the prompt %2: %3</source>
        <translation>Manipulé : %1 — du modèle %2 : %3</translation>
    </message>
    <message>
        <source>Sent: %1</source>
        <translation>Manipulé : %1</translation>
    </message>
    <message>
        <source>Timing score %1 of 100 at %2 WPM (characters at %3 WPM); dah/dit ratio %4 (ideal 3)</source>
        <translation>Note de timing %1 sur 100 à %2 WPM (caractères à %3 WPM) ; rapport trait/point %4 (idéal 3)</translation>
    </message>
    <message>
        <source>Gaps in dits: between elements %1, characters %2, words %3 (ideal 1, 3, 7)</source>
        <translation>Espaces en points : entre éléments %1, caractères %2, mots %3 (idéal 1, 3, 7)</translation>
    </message>
    <message>
        <source>Spread: dits %1%, dahs %2%, element gaps %3%, character gaps %4%</source>
        <translation>Dispersion : points %1 %, traits %2 %, espaces entre éléments %3 %, entre caractères %4 %</translation>
    </message>
    <message>
        <source>Sent worst: %1</source>
        <translation>Les moins bien manipulés : %1</translation>
    </message>
</context>
<context>
    <name>SessionEngine</name>
    <message>
        <source>  %1 characters sent</source>
        <translation>  %1 caractères envoyés</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The settings file %1 is %2 MB, far more than settings ever take, so it was not read and is left as it is. The trainer starts with its default settings; changes made now last until the program ends.</source>
        <translation>Le fichier de réglages %1 fait %2 Mo, bien plus que des réglages n&apos;en prennent jamais ; il n&apos;a donc pas été lu et reste tel quel. L&apos;entraîneur démarre avec ses réglages par défaut ; les changements faits maintenant durent jusqu&apos;à la fin du programme.</translation>
    </message>
    <message>
        <source>Cannot write the settings file %1: the changes will be lost when the program ends.</source>
        <translation>Impossible d&apos;écrire le fichier de réglages %1 : les changements seront perdus à la fin du programme.</translation>
    </message>
    <message>
        <source>The settings file %1 has grown to %2 MB while the trainer ran, far more than settings ever take, so it is no longer read or written and is left as it is. The trainer keeps its settings as they were; changes made now last until the program ends.</source>
        <translation>Le fichier de réglages %1 a atteint %2 Mo pendant que l&apos;entraîneur tournait, bien plus que des réglages n&apos;en prennent jamais ; il n&apos;est donc plus lu ni écrit et reste tel quel. L&apos;entraîneur garde ses réglages tels qu&apos;ils étaient ; les changements faits maintenant durent jusqu&apos;à la fin du programme.</translation>
    </message>
</context>
<context>
    <name>SoundCardKeyTimeline</name>
    <message>
        <source>The sound system cannot be started: %1</source>
        <translation>Le système audio ne peut pas démarrer : %1</translation>
    </message>
    <message>
        <source>There is no sound input to read the key&apos;s tone from.</source>
        <translation>Il n&apos;y a aucune entrée audio où lire la tonalité du manipulateur.</translation>
    </message>
    <message>
        <source>The sound input %1 is not available.</source>
        <translation>L&apos;entrée audio %1 n&apos;est pas disponible.</translation>
    </message>
    <message>
        <source>The sound input %1 cannot be opened: %2</source>
        <translation>L&apos;entrée audio %1 ne peut pas être ouverte : %2</translation>
    </message>
</context>
<context>
    <name>SpeechLibrary</name>
    <message>
        <source>the speech library %1 is not installed or cannot be loaded</source>
        <translation>la bibliothèque vocale %1 n&apos;est pas installée ou ne peut pas être chargée</translation>
    </message>
    <message>
        <source>the speech library %1 lacks its function %2</source>
        <translation>il manque à la bibliothèque vocale %1 sa fonction %2</translation>
    </message>
</context>
<context>
    <name>StatusNotices</name>
    <message>
        <source>Session complete.</source>
        <translation>Séance terminée.</translation>
    </message>
    <message>
        <source>Check Copy (Ctrl+G)</source>
        <translation>Vérifier la copie (Ctrl+G)</translation>
    </message>
    <message>
        <source>Recording armed: %1</source>
        <translation>Enregistrement armé : %1</translation>
    </message>
</context>
<context>
    <name>TAboutForm</name>
    <message>
        <source>About Pald Method Trainer</source>
        <translation>À propos de Pald Method Trainer</translation>
    </message>
    <message>
        <source>A Pald Method CW Trainer by Orvan</source>
        <translation>Un entraîneur CW selon la méthode Pald, par Orvan</translation>
    </message>
    <message>
        <source>Click here to see the Website</source>
        <translation>Cliquez ici pour voir le site web</translation>
    </message>
    <message>
        <source>MP3 Recording</source>
        <translation>Enregistrement MP3</translation>
    </message>
    <message>
        <source>Comments and Bug Reports to:</source>
        <translation>Commentaires et rapports de bogues à :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Issue tracker:</source>
        <translation>Suivi des problèmes :</translation>
    </message>
    <message>
        <source>Based on the incremental-character method of learning Morse by ear, as written up in the Pald method notes</source>
        <translation>Fondé sur la méthode d&apos;apprentissage du Morse à l&apos;oreille caractère par caractère, telle que décrite dans les notes sur la méthode Pald</translation>
    </message>
    <message>
        <source>Issue tracker: %1</source>
        <translation>Suivi des problèmes : %1</translation>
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
        <translation>Comment fonctionne la méthode

Vous apprenez à copier le Morse à l&apos;oreille directement à la vitesse que vous voulez atteindre, un caractère à la fois. Il n&apos;y a pas de caractères lents à désapprendre ni de tableaux à consulter : dès le premier jour, chaque caractère s&apos;entend comme un seul son, à pleine vitesse.

1. Choisissez votre vitesse cible. Réglez la vitesse des caractères sur la vitesse que vous voulez atteindre (20 WPM est un bon choix pour la plupart) et n&apos;y touchez plus. Si les espaces vous semblent trop courts au début, allongez-les avec la vitesse effective, mais gardez les caractères eux-mêmes à pleine vitesse.

2. Commencez avec deux caractères. Une nouvelle leçon contient les deux premiers caractères de l&apos;ordre d&apos;apprentissage. Appuyez sur Démarrer et écoutez.

3. Copiez sur papier pendant cinq minutes. Notez chaque caractère entendu, au moment où vous l&apos;entendez. Ne vous arrêtez pas sur un caractère manqué : laissez un blanc ou tracez un tiret et passez au suivant. Écrire à la main vous garde détendu et loin du clavier.

4. Évaluez votre copie. À la fin de la séance, l&apos;entraîneur affiche ce qui a été envoyé. Comparez-le avec votre papier et comptez les caractères justes.

5. Ajoutez un caractère à 90 pour cent. Quand 90 pour cent ou plus de votre copie est juste, augmentez d&apos;un le nombre de caractères de la leçon. En dessous, gardez votre leçon et faites une autre séance ; un mauvais jour est normal et passe.

Pourquoi cela fonctionne

Copier à l&apos;oreille est un réflexe, pas un calcul. À pleine vitesse, il n&apos;y a pas le temps de compter les points et les traits : votre oreille apprend chaque caractère comme un motif sonore entier, tel qu&apos;elle le rencontrera sur l&apos;air. Les groupes aléatoires vous empêchent de deviner d&apos;après le contexte, et comme la leçon ne grandit que lorsque vous la copiez bien, chaque séance exerce les caractères déjà connus en n&apos;en ajoutant qu&apos;un seul nouveau. Vous travaillez toujours à la limite de vos capacités, là où l&apos;on apprend le plus vite.

Combien de temps cela prend

Deux ou trois courtes séances par jour valent mieux qu&apos;une longue. La plupart ajoutent un nouveau caractère tous les un à trois jours, si bien que l&apos;ensemble des lettres, chiffres et signes de ponctuation demande de quelques semaines à quelques mois. Certains caractères sont plus difficiles que d&apos;autres ; il est tout à fait habituel de rester un moment sur l&apos;un puis de passer rapidement les suivants.

Mots et QSO

Dès que la leçon contient tous les caractères, les boutons des mots, des QSO et des fichiers texte apparaissent dans la barre d&apos;outils. Entraînez-vous avec des mots courants aléatoires pour apprendre à entendre des mots entiers, et avec des exemples de QSO pour vous habituer à la forme d&apos;un vrai contact : indicatifs, reports, prénoms et abréviations usuelles. Les options du signal (bruit, fading, chirp, rythme manipulé à la main et stations brouilleuses) vous préparent à copier sur une bande chargée.

Bonne chance, et bon chemin vers votre vitesse cible.</translation>
    </message>
</context>
<context>
    <name>TCWSender</name>
    <message>
        <source>System Error</source>
        <translation>Erreur système</translation>
    </message>
    <message>
        <source>Cannot Allocate Sound Buffer</source>
        <translation>Impossible d&apos;allouer le tampon audio</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>waveOutPrepareHeader Failed</source>
        <translation>Échec de waveOutPrepareHeader</translation>
    </message>
    <message>
        <source>waveOutUnprepareHeader Failed</source>
        <translation>Échec de waveOutUnprepareHeader</translation>
    </message>
</context>
<context>
    <name>TConfigureForm</name>
    <message>
        <source>Configure Codes</source>
        <translation>Configurer les codes</translation>
    </message>
    <message>
        <source>General Setup</source>
        <translation>Configuration générale</translation>
    </message>
    <message>
        <source>Morse Character Setup</source>
        <translation>Caractères Morse</translation>
    </message>
    <message>
        <source>Common Words</source>
        <translation>Mots courants</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Finished!</source>
        <translation>Terminé !</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>Bon</translation>
    </message>
    <message>
        <source>Bad</source>
        <translation>Mauvais</translation>
    </message>
    <message>
        <source>Speed Dither</source>
        <translation>Variation de vitesse</translation>
    </message>
    <message>
        <source>MP3 Recording Bit Rate</source>
        <translation>Débit de l&apos;enregistrement MP3</translation>
    </message>
    <message>
        <source>Effective Speed</source>
        <translation>Vitesse effective</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caractères</translation>
    </message>
    <message>
        <source>Learning Order</source>
        <translation>Ordre d&apos;apprentissage</translation>
    </message>
    <message>
        <source>Use MFJ 418 Learning Order</source>
        <translation>Utiliser l&apos;ordre d&apos;apprentissage du MFJ 418</translation>
    </message>
    <message>
        <source>Favour Recently Added Characters</source>
        <translation>Favoriser les caractères ajoutés récemment</translation>
    </message>
    <message>
        <source>Rig Control Port</source>
        <translation>Port de commande du poste</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Select a COM port to provide the rig control sginal.</source>
        <translation>Choisissez un port COM pour fournir le signal de commande du poste.</translation>
    </message>
    <message>
        <source>Port Device</source>
        <translation>Périphérique du port</translation>
    </message>
    <message>
        <source>(as the COM port)</source>
        <translation>(comme le port COM)</translation>
    </message>
    <message>
        <source>Session Length</source>
        <translation>Durée de la séance</translation>
    </message>
    <message>
        <source>Set the length of the training sessions</source>
        <translation>Réglez la durée des séances d’entraînement</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>5 Minutes is the recommended study interval</source>
        <translation>5 minutes est la durée d’étude recommandée</translation>
    </message>
    <message>
        <source>Starting Delay</source>
        <translation>Délai de départ</translation>
    </message>
    <message>
        <source>Set the time you need to get ready before the Morse starts.</source>
        <translation>Réglez le temps dont vous avez besoin avant que le Morse commence.</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Secondes</translation>
    </message>
    <message>
        <source>Delay after Clicking Start before Morse Starts</source>
        <translation>Délai entre le clic sur Démarrer et le début du Morse</translation>
    </message>
    <message>
        <source>Sound Card Setup</source>
        <translation>Carte son</translation>
    </message>
    <message>
        <source>Use Windows Callbacks</source>
        <translation>Utiliser les rappels Windows</translation>
    </message>
    <message>
        <source>Morse Characters</source>
        <translation>Caractères Morse</translation>
    </message>
    <message>
        <source>Uncheck a character to exclude it from a training session.</source>
        <translation>Décochez un caractère pour l’exclure d’une séance d’entraînement.</translation>
    </message>
    <message>
        <source>Uncheck characters here to remove them from a training session.</source>
        <translation>Décochez ici des caractères pour les retirer d’une séance d’entraînement.</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Tout décocher</translation>
    </message>
    <message>
        <source>Turn off all characters from the session</source>
        <translation>Retirer tous les caractères de la séance</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Tout cocher</translation>
    </message>
    <message>
        <source>Turn on all characters in the session</source>
        <translation>Inclure tous les caractères dans la séance</translation>
    </message>
    <message>
        <source>Define</source>
        <translation>Définir</translation>
    </message>
    <message>
        <source>Define new Morse Characters</source>
        <translation>Définir de nouveaux caractères Morse</translation>
    </message>
    <message>
        <source>Starting Letter of Words</source>
        <translation>Première lettre des mots</translation>
    </message>
    <message>
        <source>Uncheck the starting letter of words you do not want in the lesson</source>
        <translation>Décochez la première lettre des mots que vous ne voulez pas dans la leçon</translation>
    </message>
    <message>
        <source>Number of Words</source>
        <translation>Nombre de mots</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Maximum Word Length</source>
        <translation>Longueur maximale des mots</translation>
    </message>
    <message>
        <source>A serial device for the rig control signal, for example /dev/ttyUSB0. Leave it empty to use the COM port above.</source>
        <translation>Un périphérique série pour le signal de commande du poste, par exemple /dev/ttyUSB0. Laissez vide pour utiliser le port COM ci-dessus.</translation>
    </message>
    <message>
        <source>Change this setting if you cannot hear Morse or there are clicks in the audio.</source>
        <translation>Modifiez ce réglage si vous n&apos;entendez pas le Morse ou si le son présente des clics.</translation>
    </message>
    <message>
        <source>Change the setting of this box and restart the application if you only hear a couple of Morse characters after pressing the Start button or you get clicks on the audio or you get an error in RichEdit.DLL.</source>
        <translation>Modifiez le réglage de cette case et redémarrez l&apos;application si vous n&apos;entendez que quelques caractères Morse après avoir appuyé sur Démarrer, si le son présente des clics ou si une erreur apparaît dans RichEdit.DLL.</translation>
    </message>
    <message>
        <source>Timing</source>
        <translation>Minutage</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Classique</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Classic: the trainer&apos;s own sound. Standard: exact PARIS speeds, Farnsworth spacing for slower effective speeds, click-free keying and receiver-like noise.</source>
        <translation>Classique : le son propre à l&apos;entraîneur. Standard : vitesses PARIS exactes, espacement Farnsworth pour les vitesses effectives plus lentes, manipulation sans clics et bruit semblable à celui d&apos;un récepteur.</translation>
    </message>
    <message>
        <source>Keying edge (ms)</source>
        <translation>Front de manipulation (ms)</translation>
    </message>
    <message>
        <source>Rise and fall of every mark in Standard timing: shorter sounds crisper, longer softer.</source>
        <translation>Montée et descente de chaque élément en minutage Standard : plus court sonne plus net, plus long plus doux.</translation>
    </message>
    <message>
        <source>Introduce New Characters</source>
        <translation>Présenter les nouveaux caractères</translation>
    </message>
    <message>
        <source>Play a character added after Check Copy alone and in a short group before the next session.</source>
        <translation>Jouer un caractère ajouté après « Vérifier la copie » seul puis dans un court groupe avant la séance suivante.</translation>
    </message>
    <message>
        <source>Favour Weak Characters</source>
        <translation>Favoriser les caractères faibles</translation>
    </message>
    <message>
        <source>Random groups bring the characters you got wrong lately more often; every character still comes up.</source>
        <translation>Les groupes aléatoires présentent plus souvent les caractères que vous avez récemment mal copiés ; chaque caractère continue d&apos;apparaître.</translation>
    </message>
    <message>
        <source>Type while listening</source>
        <translation>Taper pendant l&apos;écoute</translation>
    </message>
    <message>
        <source>Type your copy in a box under the copy display while random groups or words play; it is checked when the session ends.</source>
        <translation>Tapez votre copie dans une case sous la zone d&apos;affichage pendant que des groupes aléatoires ou des mots sont joués ; elle est vérifiée à la fin de la séance.</translation>
    </message>
    <message>
        <source>Output device:</source>
        <translation>Périphérique de sortie :</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Apparence</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>System follows the desktop&apos;s light or dark preference.</source>
        <translation>« Système » suit la préférence claire ou sombre du bureau.</translation>
    </message>
    <message>
        <source>Theme:</source>
        <translation>Thème :</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Par défaut du système</translation>
    </message>
    <message>
        <source>%1 (not available)</source>
        <translation>%1 (indisponible)</translation>
    </message>
    <message>
        <source>Straight key Fist</source>
        <translation>Manipulation à la pioche</translation>
    </message>
    <message>
        <source>Key Setup</source>
        <translation>Manipulation</translation>
    </message>
    <message>
        <source>First MIDI device</source>
        <translation>Premier appareil MIDI</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Manipulateur</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Clavier</translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation>Souris</translation>
    </message>
    <message>
        <source>Serial port</source>
        <translation>Port série</translation>
    </message>
    <message>
        <source>MIDI</source>
        <translation>MIDI</translation>
    </message>
    <message>
        <source>Sound card</source>
        <translation>Carte son</translation>
    </message>
    <message>
        <source>Where your key is read when you send.</source>
        <translation>Où votre manipulateur est lu quand vous transmettez.</translation>
    </message>
    <message>
        <source>Key source:</source>
        <translation>Source du manipulateur :</translation>
    </message>
    <message>
        <source>The serial device of the key: paddles on CTS (dit) and DSR (dah), a straight key on either.</source>
        <translation>Le périphérique série du manipulateur : palettes sur CTS (point) et DSR (trait), une pioche sur l&apos;une ou l&apos;autre.</translation>
    </message>
    <message>
        <source>Serial device:</source>
        <translation>Périphérique série :</translation>
    </message>
    <message>
        <source>The MIDI device of the key adapter.</source>
        <translation>L&apos;appareil MIDI de l&apos;adaptateur du manipulateur.</translation>
    </message>
    <message>
        <source>MIDI device:</source>
        <translation>Appareil MIDI :</translation>
    </message>
    <message>
        <source>The note number the key adapter sends for this contact.</source>
        <translation>Le numéro de note que l&apos;adaptateur envoie pour ce contact.</translation>
    </message>
    <message>
        <source>Dit</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Dah</source>
        <translation>Trait</translation>
    </message>
    <message>
        <source>Straight</source>
        <translation>Pioche</translation>
    </message>
    <message>
        <source>MIDI notes:</source>
        <translation>Notes MIDI :</translation>
    </message>
    <message>
        <source>The line or microphone input that an oscillator or a rig&apos;s sidetone is connected to.</source>
        <translation>L&apos;entrée ligne ou micro à laquelle est branché un oscillateur ou la tonalité locale d&apos;un poste.</translation>
    </message>
    <message>
        <source>Input device:</source>
        <translation>Périphérique d&apos;entrée :</translation>
    </message>
    <message>
        <source>Keyer</source>
        <translation>Manipulateur électronique</translation>
    </message>
    <message>
        <source>Keyer Mode</source>
        <translation>Mode du manipulateur</translation>
    </message>
    <message>
        <source>Straight key</source>
        <translation>Pioche</translation>
    </message>
    <message>
        <source>Bug</source>
        <translation>Bug</translation>
    </message>
    <message>
        <source>Iambic A</source>
        <translation>Iambique A</translation>
    </message>
    <message>
        <source>Iambic B</source>
        <translation>Iambique B</translation>
    </message>
    <message>
        <source>Ultimatic</source>
        <translation>Ultimatic</translation>
    </message>
    <message>
        <source>How the paddles make dits and dahs; a straight key keys as it is pressed.</source>
        <translation>Comment les palettes font points et traits ; une pioche manipule tant qu&apos;elle est enfoncée.</translation>
    </message>
    <message>
        <source>The speed of the keyer&apos;s dits and dahs.</source>
        <translation>La vitesse des points et des traits du manipulateur électronique.</translation>
    </message>
    <message>
        <source>Keyer speed:</source>
        <translation>Vitesse :</translation>
    </message>
    <message>
        <source>The share of a dit and its space that sounds: 50 % is standard, more sounds heavier.</source>
        <translation>La part sonore d&apos;un point et de son espace : 50 % est la norme, davantage sonne plus lourd.</translation>
    </message>
    <message>
        <source>Weighting:</source>
        <translation>Pondération :</translation>
    </message>
    <message>
        <source>Swap paddles</source>
        <translation>Inverser les palettes</translation>
    </message>
    <message>
        <source>The dit paddle makes dahs and the dah paddle dits.</source>
        <translation>La palette des points fait des traits et celle des traits des points.</translation>
    </message>
    <message>
        <source>Sidetone</source>
        <translation>Tonalité locale</translation>
    </message>
    <message>
        <source>Play a tone while the key is down; switch it off when a rig or an oscillator makes its own.</source>
        <translation>Jouer une tonalité tant que le manipulateur est fermé ; la couper quand un poste ou un oscillateur produit la sienne.</translation>
    </message>
    <message>
        <source>Press, then press the key of the keyboard that keys this contact; Escape keeps the key it has.</source>
        <translation>Cliquez, puis appuyez sur la touche du clavier qui manipule ce contact ; Échap garde la touche actuelle.</translation>
    </message>
    <message>
        <source>Dit key:</source>
        <translation>Touche point :</translation>
    </message>
    <message>
        <source>Dah key:</source>
        <translation>Touche trait :</translation>
    </message>
    <message>
        <source>Straight key:</source>
        <translation>Pioche :</translation>
    </message>
</context>
<context>
    <name>TDefineMorseForm</name>
    <message>
        <source>Define New Morse Characters</source>
        <translation>Définir de nouveaux caractères Morse</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Define a new Morse character</source>
        <translation>Définir un nouveau caractère Morse</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Delete currently displayed Morse definition</source>
        <translation>Supprimer la définition Morse affichée</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Finished defining Morse characters</source>
        <translation>Fin de la définition des caractères Morse</translation>
    </message>
    <message>
        <source>Step One</source>
        <translation>Étape un</translation>
    </message>
    <message>
        <source>Select the Morse definition to work on</source>
        <translation>Choisissez la définition Morse à modifier</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Choisir</translation>
    </message>
    <message>
        <source>Step Two</source>
        <translation>Étape deux</translation>
    </message>
    <message>
        <source>Enter the visual representation of the Morse Character here</source>
        <translation>Saisissez ici la représentation visuelle du caractère Morse</translation>
    </message>
    <message>
        <source>Displayed Character</source>
        <translation>Caractère affiché</translation>
    </message>
    <message>
        <source>Step Three</source>
        <translation>Étape trois</translation>
    </message>
    <message>
        <source>Enter the dots and dashes here to sound out the character here</source>
        <translation>Saisissez ici les points et les traits qui font entendre le caractère</translation>
    </message>
    <message>
        <source>Code To Generate (use . and - only)</source>
        <translation>Code à générer (utilisez uniquement . et -)</translation>
    </message>
    <message>
        <source>Select the character you wish to modfy or delete from the dropdown list. To create a new character click on the &apos;New&apos; button</source>
        <translation>Choisissez dans la liste le caractère à modifier ou à supprimer. Pour créer un nouveau caractère, cliquez sur « Nouveau ».</translation>
    </message>
    <message>
        <source>In the box below type in the characters(s) that you want to see when the Morse is generated</source>
        <translation>Tapez dans la case ci-dessous le ou les caractères à afficher lorsque le Morse est généré</translation>
    </message>
    <message>
        <source>In the box below enter the Morse code for the new character, use minus for a dash and full stop (period) for a dot</source>
        <translation>Saisissez dans la case ci-dessous le code Morse du nouveau caractère : un signe moins pour un trait, un point pour un point</translation>
    </message>
</context>
<context>
    <name>TMP3RecordingForm</name>
    <message>
        <source>MP3 Recording Support</source>
        <translation>Prise en charge de l&apos;enregistrement MP3</translation>
    </message>
    <message>
        <source>MP3 Support</source>
        <translation>Prise en charge MP3</translation>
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
        <translation>Enregistrement en fichiers MP3

L&apos;entraîneur peut enregistrer une séance dans un fichier WAV à tout moment. Il peut aussi enregistrer au format MP3, plus compact, mais il ne contient pas d&apos;encodeur MP3 propre : il utilise la bibliothèque d&apos;encodage LAME lorsqu&apos;elle est installée sur l&apos;ordinateur.

L&apos;entraîneur cherche la bibliothèque (libmp3lame.so.0) une fois, au démarrage. S&apos;il la trouve, la boîte de dialogue « Enregistrer un fichier audio » propose d&apos;abord &quot;Fichiers audio MP3&quot; ; sinon, chaque enregistrement est un fichier WAV et rien d&apos;autre ne change.

Pour activer l&apos;enregistrement MP3 sous Debian ou Ubuntu, installez le paquet libmp3lame0 (par exemple avec &quot;sudo apt install libmp3lame0&quot;) et redémarrez l&apos;entraîneur. Les autres systèmes fournissent la même bibliothèque dans leur propre paquet ; elle est trouvée là où le système range ses bibliothèques partagées.

Le débit des enregistrements MP3 se choisit dans la configuration ; 32 kbit/s suffisent largement pour le Morse et gardent une heure d&apos;entraînement à environ 14 Mo.

Pour en savoir plus sur l&apos;encodeur, consultez la documentation du paquet LAME de votre système (sous Debian dans /usr/share/doc/libmp3lame0).

L&apos;encodage MP3 de cet entraîneur est assuré par la bibliothèque d&apos;encodage LAME, logiciel libre sous la GNU Lesser General Public License. Merci à ses auteurs.</translation>
    </message>
</context>
<context>
    <name>TPaldMainForm</name>
    <message>
        <source>Pald Method CW Trainer - Orvan</source>
        <translation>Entraîneur CW méthode Pald - Orvan</translation>
    </message>
    <message>
        <source>Audio WAV Files (*.wav)</source>
        <translation>Fichiers audio WAV (*.wav)</translation>
    </message>
    <message>
        <source>MP3 Audio Files (*.mp3)</source>
        <translation>Fichiers audio MP3 (*.mp3)</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Click here to listen to random groups of Morse</source>
        <translation>Cliquez ici pour écouter des groupes Morse aléatoires</translation>
    </message>
    <message>
        <source>Text FIle</source>
        <translation>Fichier texte</translation>
    </message>
    <message>
        <source>Click here to listen to a text file in Morse</source>
        <translation>Cliquez ici pour écouter un fichier texte en Morse</translation>
    </message>
    <message>
        <source>Words</source>
        <translation>Mots</translation>
    </message>
    <message>
        <source>Click here to listen to random words</source>
        <translation>Cliquez ici pour écouter des mots aléatoires</translation>
    </message>
    <message>
        <source>QSO&apos;s</source>
        <translation>QSO</translation>
    </message>
    <message>
        <source>Click here to listen to random QSO&apos;s</source>
        <translation>Cliquez ici pour écouter des QSO aléatoires</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Click here to stop the current operation</source>
        <translation>Cliquez ici pour arrêter l&apos;opération en cours</translation>
    </message>
    <message>
        <source>Check Copy</source>
        <translation>Vérifier la copie</translation>
    </message>
    <message>
        <source>Click here to grade your copy of the last session</source>
        <translation>Cliquez ici pour évaluer votre copie de la dernière séance</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progrès</translation>
    </message>
    <message>
        <source>Click here to see your graded sessions over time</source>
        <translation>Cliquez ici pour voir vos séances évaluées au fil du temps</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Click here to configure the software</source>
        <translation>Cliquez ici pour configurer le logiciel</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Click here to stop the current session or close the application</source>
        <translation>Cliquez ici pour arrêter la séance en cours ou fermer l&apos;application</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Setup</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>Record Audio File</source>
        <translation>Enregistrer un fichier audio</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Select Font</source>
        <translation>Choisir la police</translation>
    </message>
    <message>
        <source>Single Words Only</source>
        <translation>Mots isolés uniquement</translation>
    </message>
    <message>
        <source>Clear </source>
        <translation>Effacer </translation>
    </message>
    <message>
        <source>Save To File</source>
        <translation>Enregistrer dans un fichier</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Temps</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Display Delay</source>
        <translation>Délai d&apos;affichage</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Tonalité</translation>
    </message>
    <message>
        <source>Characters</source>
        <translation>Caractères</translation>
    </message>
    <message>
        <source>Noise Level</source>
        <translation>Niveau de bruit</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Signal Strength</source>
        <translation>Force du signal</translation>
    </message>
    <message>
        <source>QSB</source>
        <translation>QSB</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Vitesse</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lent</translation>
    </message>
    <message>
        <source>QSB Speed</source>
        <translation>Vitesse du QSB</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Shallow</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Deep</source>
        <translation>Profond</translation>
    </message>
    <message>
        <source>QSB Type</source>
        <translation>Type de QSB</translation>
    </message>
    <message>
        <source>Actual Character Speed (WPM)</source>
        <translation>Vitesse réelle des caractères (WPM)</translation>
    </message>
    <message>
        <source>Effective Code Speed (WPM)</source>
        <translation>Vitesse effective du code (WPM)</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Pleine</translation>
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
        <translation>Variation de vitesse</translation>
    </message>
    <message>
        <source>Pitch Dither</source>
        <translation>Variation de tonalité</translation>
    </message>
    <message>
        <source>Variable Weight</source>
        <translation>Pondération variable</translation>
    </message>
    <message>
        <source>Right-Click here for options.</source>
        <translation>Clic droit ici pour les options.</translation>
    </message>
    <message>
        <source>Sent Morse text</source>
        <translation>Texte Morse envoyé</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Démarrer</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>Play Text File</source>
        <translation>Lire un fichier texte</translation>
    </message>
    <message>
        <source>Common Words</source>
        <translation>Mots courants</translation>
    </message>
    <message>
        <source>Sample QSO</source>
        <translation>Exemple de QSO</translation>
    </message>
    <message>
        <source>Setu&amp;p</source>
        <translation>Confi&amp;guration</translation>
    </message>
    <message>
        <source>The sound device was not fed in time and played silence. A busy machine causes this.</source>
        <translation>Le périphérique audio n&apos;a pas été alimenté à temps et a joué du silence. Une machine surchargée en est la cause.</translation>
    </message>
    <message>
        <source>Sound ran dry: %1</source>
        <translation>Son interrompu : %1</translation>
    </message>
    <message>
        <source>Text Files (*.txt)</source>
        <translation>Fichiers texte (*.txt)</translation>
    </message>
    <message>
        <source>The copy could not be saved to %1: %2</source>
        <translation>La copie n&apos;a pas pu être enregistrée dans %1 : %2</translation>
    </message>
    <message>
        <source>Create Audio File</source>
        <translation>Créer un fichier audio</translation>
    </message>
    <message>
        <source>Countdown to the start of a training session or the elapsed time into this session.</source>
        <translation>Compte à rebours jusqu&apos;au début d&apos;une séance ou temps écoulé depuis son début.</translation>
    </message>
    <message>
        <source>Straight Key</source>
        <translation>Pioche</translation>
    </message>
    <message>
        <source>Recognition Drill</source>
        <translation>Exercice de reconnaissance</translation>
    </message>
    <message>
        <source>Drill instant recognition of single characters</source>
        <translation>Exercer la reconnaissance instantanée des caractères</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Manipuler</translation>
    </message>
    <message>
        <source>Practise sending with your own key</source>
        <translation>S’exercer à manipuler avec votre propre manipulateur</translation>
    </message>
    <message>
        <source>&amp;Drills</source>
        <translation>E&amp;xercices</translation>
    </message>
    <message>
        <source>Callsign &amp;Ladder</source>
        <translation>&amp;Échelle d’indicatifs</translation>
    </message>
    <message>
        <source>Copy callsigns at a speed that rises with every right one</source>
        <translation>Copier des indicatifs à une vitesse qui monte à chaque bonne réponse</translation>
    </message>
    <message>
        <source>Proficiency &amp;Test</source>
        <translation>E&amp;xamen</translation>
    </message>
    <message>
        <source>Five minutes of plain text: copy one minute without an error</source>
        <translation>Cinq minutes de texte clair : copier une minute sans faute</translation>
    </message>
</context>
<context>
    <name>TrainerWindowStart</name>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Une erreur inattendue s&apos;est produite.</translation>
    </message>
</context>
<context>
    <name>TtyModemLines</name>
    <message>
        <source>The serial device %1 does not exist: is the key adapter plugged in?</source>
        <translation>Le périphérique série %1 n&apos;existe pas : l&apos;adaptateur du manipulateur est-il branché ?</translation>
    </message>
    <message>
        <source>You may not open the serial device %1: add yourself to the group dialout (sudo adduser $USER dialout) and log in again.</source>
        <translation>Vous n&apos;avez pas le droit d&apos;ouvrir le périphérique série %1 : ajoutez-vous au groupe dialout (sudo adduser $USER dialout) et reconnectez-vous.</translation>
    </message>
    <message>
        <source>%1 is not a serial port.</source>
        <translation>%1 n&apos;est pas un port série.</translation>
    </message>
    <message>
        <source>The serial device %1 is in use by another program.</source>
        <translation>Le périphérique série %1 est utilisé par un autre programme.</translation>
    </message>
    <message>
        <source>The serial device %1 cannot be opened: %2.</source>
        <translation>Le périphérique série %1 ne peut pas être ouvert : %2.</translation>
    </message>
    <message>
        <source>No serial device is chosen for the key.</source>
        <translation>Aucun périphérique série n&apos;est choisi pour le manipulateur.</translation>
    </message>
</context>
<context>
    <name>TypedCopyBox</name>
    <message>
        <source>Your copy</source>
        <translation>Votre copie</translation>
    </message>
    <message>
        <source>Type what you hear</source>
        <translation>Tapez ce que vous entendez</translation>
    </message>
</context>
<context>
    <name>WavFile</name>
    <message>
        <source>Cannot create the audio file &quot;%1&quot;.</source>
        <translation>Impossible de créer le fichier audio &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>The audio file must be an ordinary file.</source>
        <translation>Le fichier audio doit être un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Cannot write to the audio file &quot;%1&quot;. The recording has stopped; the file holds the audio recorded up to this point.</source>
        <translation>Impossible d&apos;écrire dans le fichier audio &quot;%1&quot;. L&apos;enregistrement s&apos;est arrêté ; le fichier contient le son enregistré jusqu&apos;ici.</translation>
    </message>
    <message>
        <source>The file has reached the largest size a WAV file can have.</source>
        <translation>Le fichier a atteint la taille maximale d&apos;un fichier WAV.</translation>
    </message>
    <message>
        <source>Cannot finish the audio file &quot;%1&quot;.</source>
        <translation>Impossible de terminer le fichier audio &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>WavReader</name>
    <message>
        <source>there is no such file</source>
        <translation>ce fichier n’existe pas</translation>
    </message>
    <message>
        <source>it is not an ordinary file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>it is not a WAV file</source>
        <translation>ce n’est pas un fichier WAV</translation>
    </message>
    <message>
        <source>it holds no audio</source>
        <translation>il ne contient aucun son</translation>
    </message>
    <message>
        <source>only 8- or 16-bit PCM audio, mono or stereo, can be read</source>
        <translation>seul le son PCM sur 8 ou 16 bits, mono ou stéréo, peut être lu</translation>
    </message>
</context>
<context>
    <name>WaveOut</name>
    <message>
        <source>The operation succeeded.</source>
        <translation>L&apos;opération a réussi.</translation>
    </message>
    <message>
        <source>The sound device is not open.</source>
        <translation>Le périphérique audio n&apos;est pas ouvert.</translation>
    </message>
    <message>
        <source>The sound device is already open.</source>
        <translation>Le périphérique audio est déjà ouvert.</translation>
    </message>
    <message>
        <source>The sound device does not play this format.</source>
        <translation>Le périphérique audio ne lit pas ce format.</translation>
    </message>
    <message>
        <source>The sound buffer is not valid.</source>
        <translation>Le tampon audio n&apos;est pas valide.</translation>
    </message>
    <message>
        <source>The sound buffer is not prepared.</source>
        <translation>Le tampon audio n&apos;est pas préparé.</translation>
    </message>
    <message>
        <source>The sound buffer is still playing.</source>
        <translation>Le tampon audio est encore en lecture.</translation>
    </message>
    <message>
        <source>Too many sound buffers are queued.</source>
        <translation>Trop de tampons audio sont en file d&apos;attente.</translation>
    </message>
    <message>
        <source>The sound device failed.</source>
        <translation>Le périphérique audio a échoué.</translation>
    </message>
    <message>
        <source>No Sound</source>
        <translation>Pas de son</translation>
    </message>
</context>
</TS>
