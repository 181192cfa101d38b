<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Compare</name>
    <message>
        <source>Unable to open directory %1
%2</source>
        <translation>Das Verzeichnis %1 kann nicht geöffnet werden
%2</translation>
    </message>
    <message>
        <source>Unable to read directory %1
%2</source>
        <translation>Das Verzeichnis %1 kann nicht gelesen werden
%2</translation>
    </message>
    <message>
        <source>You cannot select the same directory on both sides</source>
        <translation>Sie können nicht auf beiden Seiten dasselbe Verzeichnis wählen</translation>
    </message>
    <message>
        <source>Reading directories</source>
        <translation>Verzeichnisse werden gelesen</translation>
    </message>
    <message>
        <source>no files</source>
        <translation>keine Dateien</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>Exclusions hide %1</source>
        <translation>Ausschlüsse verbergen %1</translation>
    </message>
    <message>
        <source>Left: %1 hidden
Right: %2 hidden
Exclusions: %3</source>
        <translation>Links: %1 verborgen
Rechts: %2 verborgen
Ausschlüsse: %3</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Matching File Names</source>
        <translation>Gleiche Dateinamen</translation>
    </message>
    <message>
        <source>Different File Names</source>
        <translation>Verschiedene Dateinamen</translation>
    </message>
    <message>
        <source>Different Size</source>
        <translation>Verschiedene Größe</translation>
    </message>
    <message>
        <source>Different Date/Time</source>
        <translation>Verschiedenes Datum/Uhrzeit</translation>
    </message>
    <message>
        <source>Left Side Newer</source>
        <translation>Linke Seite neuer</translation>
    </message>
    <message>
        <source>Right Side Newer</source>
        <translation>Rechte Seite neuer</translation>
    </message>
    <message>
        <source>Unable to watch directory %1 for changes
%2</source>
        <translation>Das Verzeichnis %1 kann nicht auf Änderungen überwacht werden
%2</translation>
    </message>
    <message>
        <source>Its changes show only when you compare.</source>
        <translation>Seine Änderungen erscheinen erst beim Vergleichen.</translation>
    </message>
    <message>
        <source>Their changes show only when you compare.</source>
        <translation>Ihre Änderungen erscheinen erst beim Vergleichen.</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Attr</source>
        <translation>Attr</translation>
    </message>
    <message>
        <source> %1 files; %2 bytes;  Selected: %3 files; %4 bytes</source>
        <translation> %1 Dateien; %2 Bytes;  Ausgewählt: %3 Dateien; %4 Bytes</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Copy Anywhere</source>
        <translation>Irgendwohin kopieren</translation>
    </message>
    <message>
        <source>Copy to:</source>
        <translation>Kopieren nach:</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Verzeichnisse</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Datenträger</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Exclusions</source>
        <translation>Ausschlüsse</translation>
    </message>
    <message>
        <source>Leave out files matching (wildcards, separated by commas):</source>
        <translation>Dateien weglassen, die passen auf (Platzhalter, durch Kommas getrennt):</translation>
    </message>
    <message>
        <source>for example *.o, *.tmp</source>
        <translation>zum Beispiel *.o, *.tmp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Datei umbenennen</translation>
    </message>
    <message>
        <source>Current name:</source>
        <translation>Aktueller Name:</translation>
    </message>
    <message>
        <source>New name (cannot include directory path):</source>
        <translation>Neuer Name (ohne Verzeichnispfad):</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Missing and newer files</source>
        <translation>Fehlende und neuere Dateien</translation>
    </message>
    <message>
        <source>Missing files only</source>
        <translation>Nur fehlende Dateien</translation>
    </message>
    <message>
        <source>Newer files only </source>
        <translation>Nur neuere Dateien </translation>
    </message>
    <message>
        <source>Synchronize Directories</source>
        <translation>Verzeichnisse synchronisieren</translation>
    </message>
    <message>
        <source>This operation will copy files in both directions.</source>
        <translation>Dieser Vorgang kopiert Dateien in beide Richtungen.</translation>
    </message>
    <message>
        <source> Files to Copy </source>
        <translation> Zu kopierende Dateien </translation>
    </message>
    <message>
        <source>Version Information</source>
        <translation>Versionsinformationen</translation>
    </message>
    <message>
        <source>Version information</source>
        <translation>Versionsinformationen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Move Anywhere</source>
        <translation>Irgendwohin verschieben</translation>
    </message>
    <message>
        <source>Move to:</source>
        <translation>Verschieben nach:</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>Are you sure you want to copy %1 files 
from %2 to %3?</source>
        <translation>Möchten Sie wirklich %1 Dateien 
von %2 nach %3 kopieren?</translation>
    </message>
    <message>
        <source>Copying files</source>
        <translation>Dateien werden kopiert</translation>
    </message>
    <message>
        <source>Files copied</source>
        <translation>Dateien kopiert</translation>
    </message>
    <message>
        <source>Error copying files</source>
        <translation>Fehler beim Kopieren der Dateien</translation>
    </message>
    <message>
        <source>Are you sure you want to move %1 files 
from %2 to %3?</source>
        <translation>Möchten Sie wirklich %1 Dateien 
von %2 nach %3 verschieben?</translation>
    </message>
    <message>
        <source>Moving files</source>
        <translation>Dateien werden verschoben</translation>
    </message>
    <message>
        <source>Files moved</source>
        <translation>Dateien verschoben</translation>
    </message>
    <message>
        <source>Error moving files</source>
        <translation>Fehler beim Verschieben der Dateien</translation>
    </message>
    <message>
        <source>The file %1 is read-only. 
Are you sure you want to delete it?</source>
        <translation>Die Datei %1 ist schreibgeschützt. 
Möchten Sie sie wirklich löschen?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 files 
from %2?</source>
        <translation>Möchten Sie wirklich %1 Dateien 
aus %2 löschen?</translation>
    </message>
    <message>
        <source>Deleting files</source>
        <translation>Dateien werden gelöscht</translation>
    </message>
    <message>
        <source>No files are selected in the active list</source>
        <translation>In der aktiven Liste sind keine Dateien ausgewählt</translation>
    </message>
    <message>
        <source>Unable to rename file</source>
        <translation>Die Datei kann nicht umbenannt werden</translation>
    </message>
    <message>
        <source>These files could not be moved:</source>
        <translation>Diese Dateien konnten nicht verschoben werden:</translation>
    </message>
    <message>
        <source>These files could not be copied:</source>
        <translation>Diese Dateien konnten nicht kopiert werden:</translation>
    </message>
    <message>
        <source>These files could not be moved to the trash:</source>
        <translation>Diese Dateien konnten nicht in den Papierkorb verschoben werden:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>File skipped</source>
        <translation>Datei übersprungen</translation>
    </message>
    <message>
        <source>File copied</source>
        <translation>Datei kopiert</translation>
    </message>
    <message>
        <source>Unable to copy file</source>
        <translation>Die Datei kann nicht kopiert werden</translation>
    </message>
    <message>
        <source>File moved</source>
        <translation>Datei verschoben</translation>
    </message>
    <message>
        <source>Unable to move file</source>
        <translation>Die Datei kann nicht verschoben werden</translation>
    </message>
    <message>
        <source>File deleted</source>
        <translation>Datei gelöscht</translation>
    </message>
    <message>
        <source>Unable to delete file</source>
        <translation>Die Datei kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>File renamed</source>
        <translation>Datei umbenannt</translation>
    </message>
    <message>
        <source>Unable to open file - no associated application exists for this extension</source>
        <translation>Die Datei kann nicht geöffnet werden - für diese Endung ist kein Programm zugeordnet</translation>
    </message>
    <message>
        <source>%1 files
From %2 To %3

</source>
        <translation>%1 Dateien
Von %2 nach %3

</translation>
    </message>
    <message>
        <source>This process will copy: 

%1%2Do you want to proceed?</source>
        <translation>Dieser Vorgang kopiert: 

%1%2Möchten Sie fortfahren?</translation>
    </message>
    <message>
        <source>Synchronization complete</source>
        <translation>Synchronisierung abgeschlossen</translation>
    </message>
    <message>
        <source>Error synchronizing files</source>
        <translation>Fehler beim Synchronisieren der Dateien</translation>
    </message>
    <message>
        <source>These files were left as they are:</source>
        <translation>Diese Dateien wurden so gelassen, wie sie sind:</translation>
    </message>
    <message>
        <source>Undoing the last operation</source>
        <translation>Der letzte Vorgang wird rückgängig gemacht</translation>
    </message>
    <message>
        <source>Operation undone</source>
        <translation>Vorgang rückgängig gemacht</translation>
    </message>
    <message>
        <source>Operation partly undone</source>
        <translation>Vorgang teilweise rückgängig gemacht</translation>
    </message>
    <message>
        <source>has changed since the operation and was left as it is</source>
        <translation>hat sich seit dem Vorgang geändert und wurde so gelassen</translation>
    </message>
    <message>
        <source>could not be restored: it was replaced without a trash</source>
        <translation>konnte nicht wiederhergestellt werden: sie wurde ohne Papierkorb ersetzt</translation>
    </message>
    <message>
        <source>could not be restored: it is no longer in the trash</source>
        <translation>konnte nicht wiederhergestellt werden: sie ist nicht mehr im Papierkorb</translation>
    </message>
    <message>
        <source>could not be restored: another file has its name now</source>
        <translation>konnte nicht wiederhergestellt werden: eine andere Datei trägt jetzt ihren Namen</translation>
    </message>
    <message>
        <source>is no longer there</source>
        <translation>ist nicht mehr vorhanden</translation>
    </message>
    <message>
        <source>could not be restored: %1</source>
        <translation>konnte nicht wiederhergestellt werden: %1</translation>
    </message>
    <message>
        <source>Files replaced in %1 cannot be kept in the trash (%2).

Replace them anyway, without keeping the old versions?
No skips those files and leaves them as they are.</source>
        <translation>Die in %1 ersetzten Dateien können nicht im Papierkorb aufbewahrt werden (%2).

Trotzdem ersetzen, ohne die alten Fassungen aufzubewahren?
Nein überspringt diese Dateien und lässt sie, wie sie sind.</translation>
    </message>
    <message>
        <source>&amp;Undo Copy of 1 File</source>
        <translation>Kopieren von 1 Datei rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Move of 1 File</source>
        <translation>Verschieben von 1 Datei rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Delete of 1 File</source>
        <translation>Löschen von 1 Datei rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Rename</source>
        <translation>Umbenennen rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Synchronize of 1 File</source>
        <translation>Abgleich von 1 Datei rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Copy of %1 Files</source>
        <translation>Kopieren von %1 Dateien rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Move of %1 Files</source>
        <translation>Verschieben von %1 Dateien rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Delete of %1 Files</source>
        <translation>Löschen von %1 Dateien rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Undo Synchronize of %1 Files</source>
        <translation>Abgleich von %1 Dateien rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>Nothing was undone</source>
        <translation>Nichts wurde rückgängig gemacht</translation>
    </message>
    <message>
        <source>Undo cancelled</source>
        <translation>Rückgängigmachen abgebrochen</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>was left as it is: the file it was copied from has changed or is gone</source>
        <translation>wurde belassen: die Datei, von der es kopiert wurde, hat sich geändert oder ist fort</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>Letzten Vorgang rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>The state of this synchronisation could not be remembered
%1: %2</source>
        <translation>Der Stand dieser Synchronisierung konnte nicht gespeichert werden
%1: %2</translation>
    </message>
    <message>
        <source>%1 files deleted from %2 since the last synchronisation
To the trash from %3

</source>
        <translation>%1 Dateien seit der letzten Synchronisierung in %2 gelöscht
Aus %3 in den Papierkorb

</translation>
    </message>
    <message>
        <source>What was remembered of the last synchronisation of these directories cannot be read, so the two directories alone decide this time.
%1</source>
        <translation>Der gespeicherte Stand der letzten Synchronisierung dieser Verzeichnisse kann nicht gelesen werden, daher entscheiden diesmal nur die beiden Verzeichnisse.
%1</translation>
    </message>
    <message>
        <source>%1 files are left as they are, since copying or deleting them could undo a change made since the last synchronisation:</source>
        <translation>%1 Dateien bleiben, wie sie sind, da ihr Kopieren oder Löschen eine seit der letzten Synchronisierung gemachte Änderung rückgängig machen könnte:</translation>
    </message>
    <message>
        <source>Synchronization complete; %1 conflicting files were left as they are</source>
        <translation>Synchronisierung abgeschlossen; %1 Dateien im Konflikt blieben, wie sie sind</translation>
    </message>
</context>
<context>
    <name>Grid</name>
    <message>
        <source>only on the right</source>
        <translation>nur rechts</translation>
    </message>
    <message>
        <source>only on the left</source>
        <translation>nur links</translation>
    </message>
    <message>
        <source>size differs</source>
        <translation>Größe verschieden</translation>
    </message>
    <message>
        <source>newer</source>
        <translation>neuer</translation>
    </message>
    <message>
        <source>older</source>
        <translation>älter</translation>
    </message>
    <message>
        <source>contents differ</source>
        <translation>Inhalt verschieden</translation>
    </message>
</context>
<context>
    <name>Inspect</name>
    <message>
        <source>No program to compare files with was found.
Install one of meld, kdiff3, kompare or diffuse, or name yours in the settings file (%1) as a line such as: DiffTool=meld %2 %3</source>
        <translation>Es wurde kein Programm zum Vergleichen von Dateien gefunden.
Installieren Sie meld, kdiff3, kompare oder diffuse, oder nennen Sie Ihres in der Einstellungsdatei (%1) mit einer Zeile wie: DiffTool=meld %2 %3</translation>
    </message>
    <message>
        <source>Unable to start the DiffTool of the settings file %1
%2: %3</source>
        <translation>Das DiffTool der Einstellungsdatei %1 kann nicht gestartet werden
%2: %3</translation>
    </message>
    <message>
        <source>Unable to start %1
%2</source>
        <translation>%1 kann nicht gestartet werden
%2</translation>
    </message>
    <message>
        <source>Files %1 are identical</source>
        <translation>Die Dateien %1 sind identisch</translation>
    </message>
    <message>
        <source>Files %1 are different</source>
        <translation>Die Dateien %1 sind verschieden</translation>
    </message>
    <message>
        <source>CRC Result</source>
        <translation>CRC-Ergebnis</translation>
    </message>
    <message>
        <source>Unable to read file %1</source>
        <translation>Die Datei %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Company Name: </source>
        <translation>Firmenname: </translation>
    </message>
    <message>
        <source>File Description: </source>
        <translation>Dateibeschreibung: </translation>
    </message>
    <message>
        <source>File Version: </source>
        <translation>Dateiversion: </translation>
    </message>
    <message>
        <source>Internal Name: </source>
        <translation>Interner Name: </translation>
    </message>
    <message>
        <source>Legal Copyright: </source>
        <translation>Copyright: </translation>
    </message>
    <message>
        <source>Original File Name: </source>
        <translation>Ursprünglicher Dateiname: </translation>
    </message>
    <message>
        <source>Product Name: </source>
        <translation>Produktname: </translation>
    </message>
    <message>
        <source>Product Version: </source>
        <translation>Produktversion: </translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
    <message>
        <source>No version information available for this file</source>
        <translation>Für diese Datei sind keine Versionsinformationen vorhanden</translation>
    </message>
    <message>
        <source>Comparing contents: %1 of %2 pairs</source>
        <translation>Inhalte werden verglichen: %1 von %2 Paaren</translation>
    </message>
    <message>
        <source>Contents comparison stopped; %1 of %2 pairs compared</source>
        <translation>Inhaltsvergleich angehalten; %1 von %2 Paaren verglichen</translation>
    </message>
    <message>
        <source>Contents compared</source>
        <translation>Inhalte verglichen</translation>
    </message>
    <message>
        <source>Contents compared; 1 pair could not be compared</source>
        <translation>Inhalte verglichen; 1 Paar konnte nicht verglichen werden</translation>
    </message>
    <message>
        <source>Contents compared; %1 pairs could not be compared</source>
        <translation>Inhalte verglichen; %1 Paare konnten nicht verglichen werden</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>&amp;Vergleichen</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drucken</translation>
    </message>
    <message>
        <source>&amp;Export to CSV File</source>
        <translation>Als CSV-Datei &amp;exportieren</translation>
    </message>
    <message>
        <source>Pre&amp;ferences</source>
        <translation>Ein&amp;stellungen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Aktionen</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Verschieben</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Co&amp;py Anywhere</source>
        <translation>&amp;Irgendwohin kopieren</translation>
    </message>
    <message>
        <source>Mo&amp;ve Anywhere</source>
        <translation>Irgendwohin versc&amp;hieben</translation>
    </message>
    <message>
        <source>&amp;Synchronize</source>
        <translation>&amp;Synchronisieren</translation>
    </message>
    <message>
        <source>S&amp;wap Sides</source>
        <translation>Seiten &amp;tauschen</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>Letzten Vorgang rück&amp;gängig machen</translation>
    </message>
    <message>
        <source>&amp;Selections</source>
        <translation>Au&amp;swahl</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>&amp;Unselect All</source>
        <translation>Auswahl au&amp;fheben</translation>
    </message>
    <message>
        <source>&amp;Reverse Selection</source>
        <translation>Auswahl &amp;umkehren</translation>
    </message>
    <message>
        <source>Select &amp;Matching File Names</source>
        <translation>Gleiche &amp;Dateinamen auswählen</translation>
    </message>
    <message>
        <source>Select &amp;Different File Names</source>
        <translation>&amp;Verschiedene Dateinamen auswählen</translation>
    </message>
    <message>
        <source>Select Different &amp;Size</source>
        <translation>Verschiedene &amp;Größe auswählen</translation>
    </message>
    <message>
        <source>Select Different &amp;Date/Time</source>
        <translation>Verschiedenes Da&amp;tum/Uhrzeit auswählen</translation>
    </message>
    <message>
        <source>Select &amp;Newer</source>
        <translation>&amp;Neuere auswählen</translation>
    </message>
    <message>
        <source>Select &amp;Older</source>
        <translation>Ä&amp;ltere auswählen</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>Time Tolerance</source>
        <translation>Zeittoleranz</translation>
    </message>
    <message>
        <source>&amp;Exact</source>
        <translation>&amp;Genau</translation>
    </message>
    <message>
        <source>Within &amp;2 Seconds</source>
        <translation>Innerhalb von &amp;2 Sekunden</translation>
    </message>
    <message>
        <source>Ignore Exact &amp;Hour Shifts</source>
        <translation>Verschiebungen um ganze &amp;Stunden ignorieren</translation>
    </message>
    <message>
        <source>E&amp;xclusions...</source>
        <translation>&amp;Ausschlüsse...</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically</source>
        <translation>Automatisch a&amp;ktualisieren</translation>
    </message>
    <message>
        <source>&amp;Keep Replaced Files in Trash</source>
        <translation>Ersetzte Dateien im &amp;Papierkorb behalten</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Version Info</source>
        <translation>Versions&amp;info</translation>
    </message>
    <message>
        <source>Chec&amp;k Content</source>
        <translation>Inhalt &amp;prüfen</translation>
    </message>
    <message>
        <source>Compare &amp;Files</source>
        <translation>&amp;Dateien vergleichen</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Not Watching)</source>
        <translation>Automatisch a&amp;ktualisieren (keine Überwachung)</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Left Side Not Watched)</source>
        <translation>Automatisch a&amp;ktualisieren (linke Seite nicht überwacht)</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Right Side Not Watched)</source>
        <translation>Automatisch a&amp;ktualisieren (rechte Seite nicht überwacht)</translation>
    </message>
    <message>
        <source>Compare &amp;Contents</source>
        <translation>&amp;Inhalte vergleichen</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>Error printing on %1
%2</source>
        <translation>Fehler beim Drucken auf %1
%2</translation>
    </message>
    <message>
        <source>The volume does not allow this (%1)</source>
        <translation>Der Datenträger lässt das nicht zu (%1)</translation>
    </message>
    <message>
        <source>The volume is full (%1)</source>
        <translation>Der Datenträger ist voll (%1)</translation>
    </message>
    <message>
        <source>The file has changed since it was listed</source>
        <translation>Die Datei hat sich geändert, seit sie aufgelistet wurde</translation>
    </message>
    <message>
        <source>A file whose name differs only in letter case is already there, and this volume does not tell the two apart</source>
        <translation>Eine Datei, deren Name sich nur in der Groß- und Kleinschreibung unterscheidet, ist schon vorhanden, und dieser Datenträger unterscheidet die beiden nicht</translation>
    </message>
    <message>
        <source>The directory has changed since it was listed</source>
        <translation>Das Verzeichnis hat sich geändert, seit es aufgelistet wurde</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>Die Datei hat sich während des Kopierens geändert</translation>
    </message>
    <message>
        <source>The source and the destination are the same file</source>
        <translation>Quelle und Ziel sind dieselbe Datei</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>No file name</source>
        <translation>Kein Dateiname</translation>
    </message>
    <message>
        <source>Not replaced: the file there could not be kept in the trash (%1)</source>
        <translation>Nicht ersetzt: die dortige Datei konnte nicht im Papierkorb aufbewahrt werden (%1)</translation>
    </message>
    <message>
        <source>Copied, but the original was kept: %1</source>
        <translation>Kopiert, aber das Original wurde behalten: %1</translation>
    </message>
    <message>
        <source>Input/output error: the volume may be full or no longer connected</source>
        <translation>Ein-/Ausgabefehler: der Datenträger ist vielleicht voll oder nicht mehr verbunden</translation>
    </message>
    <message>
        <source>The destination directory cannot be opened: %1</source>
        <translation>Das Zielverzeichnis kann nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The volume is full</source>
        <translation>Der Datenträger ist voll</translation>
    </message>
    <message>
        <source>The volume has no trash</source>
        <translation>Der Datenträger hat keinen Papierkorb</translation>
    </message>
    <message>
        <source>The trash cannot be made: %1</source>
        <translation>Der Papierkorb kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>Unable to start printing</source>
        <translation>Das Drucken kann nicht beginnen</translation>
    </message>
    <message>
        <source>Unable to print page %1</source>
        <translation>Seite %1 kann nicht gedruckt werden</translation>
    </message>
    <message>
        <source>Unable to finish the printed pages</source>
        <translation>Die gedruckten Seiten können nicht abgeschlossen werden</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Die Daten für &apos;%1&apos; konnten nicht gesetzt werden</translation>
    </message>
    <message>
        <source>The volume is full (%1); its trash holds %2 MB that emptying it would free</source>
        <translation>Der Datenträger ist voll (%1); sein Papierkorb belegt %2 MB, die das Leeren freigeben würde</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Moving %1</source>
        <translation>%1 wird verschoben</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Moving to the trash %1</source>
        <translation>%1 wird in den Papierkorb verschoben</translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation>%1 wird kopiert</translation>
    </message>
    <message>
        <source>Check Content</source>
        <translation>Inhalt prüfen</translation>
    </message>
    <message>
        <source>Checking contents of %1</source>
        <translation>Inhalt von %1 wird geprüft</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 von %2 Bytes</translation>
    </message>
    <message>
        <source>; %1 of %2 files</source>
        <translation>; %1 von %2 Dateien</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Putting back %1</source>
        <translation>Stelle %1 wieder her</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>Reports</name>
    <message>
        <source>Printing page %1</source>
        <translation>Seite %1 wird gedruckt</translation>
    </message>
    <message>
        <source>The listing has %1 page; none of them is in the pages chosen</source>
        <translation>Die Liste hat %1 Seite; keine davon liegt in den gewählten Seiten</translation>
    </message>
    <message>
        <source>The listing has %1 pages; none of them is in the pages chosen</source>
        <translation>Die Liste hat %1 Seiten; keine davon liegt in den gewählten Seiten</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Error reading drive %1</source>
        <translation>Fehler beim Lesen des Datenträgers %1</translation>
    </message>
    <message>
        <source>Refreshed</source>
        <translation>Aktualisiert</translation>
    </message>
    <message>
        <source>Scroll both lists</source>
        <translation>Beide Listen rollen</translation>
    </message>
    <message>
        <source>Exclusions in force</source>
        <translation>Geltende Ausschlüsse</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Vergleichen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Synch</source>
        <translation>Synchr.</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>  Display Filter  </source>
        <translation>  Anzeigefilter  </translation>
    </message>
    <message>
        <source>Display filter</source>
        <translation>Anzeigefilter</translation>
    </message>
    <message>
        <source>  File Specifications  </source>
        <translation>  Dateiangaben  </translation>
    </message>
    <message>
        <source>File specifications</source>
        <translation>Dateiangaben</translation>
    </message>
    <message>
        <source>Up One Level</source>
        <translation>Eine Ebene höher</translation>
    </message>
    <message>
        <source>Left directories</source>
        <translation>Linke Verzeichnisse</translation>
    </message>
    <message>
        <source>Right directories</source>
        <translation>Rechte Verzeichnisse</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>Eine Ebene höher</translation>
    </message>
    <message>
        <source>Opens the parent of the left directory</source>
        <translation>Öffnet das übergeordnete Verzeichnis des linken Verzeichnisses</translation>
    </message>
    <message>
        <source>Opens the parent of the right directory</source>
        <translation>Öffnet das übergeordnete Verzeichnis des rechten Verzeichnisses</translation>
    </message>
    <message>
        <source>Left volume</source>
        <translation>Linker Datenträger</translation>
    </message>
    <message>
        <source>Right volume</source>
        <translation>Rechter Datenträger</translation>
    </message>
    <message>
        <source>Left recent directories</source>
        <translation>Linke zuletzt benutzte Verzeichnisse</translation>
    </message>
    <message>
        <source>Right recent directories</source>
        <translation>Rechte zuletzt benutzte Verzeichnisse</translation>
    </message>
    <message>
        <source>Left files</source>
        <translation>Linke Dateien</translation>
    </message>
    <message>
        <source>Right files</source>
        <translation>Rechte Dateien</translation>
    </message>
    <message>
        <source>Error exporting to file</source>
        <translation>Fehler beim Exportieren in die Datei</translation>
    </message>
    <message>
        <source>Export to %1 completed</source>
        <translation>Export nach %1 abgeschlossen</translation>
    </message>
    <message>
        <source>Unable to find the help file %1</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Unable to open the help file %1
%2</source>
        <translation>Die Hilfedatei %1 kann nicht geöffnet werden
%2</translation>
    </message>
    <message>
        <source>Error writing to file %1
%2</source>
        <translation>Fehler beim Schreiben in die Datei %1
%2</translation>
    </message>
    <message>
        <source>Contents comparison</source>
        <translation>Inhaltsvergleich</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Stop comparing contents (Esc)</source>
        <translation>Inhaltsvergleich anhalten (Esc)</translation>
    </message>
    <message>
        <source>Stop comparing contents</source>
        <translation>Inhaltsvergleich anhalten</translation>
    </message>
</context>
<context>
    <name>TfrmPreferences</name>
    <message>
        <source>Different  Size</source>
        <translation>Andere  Größe</translation>
    </message>
    <message>
        <source>Newer</source>
        <translation>Neuer</translation>
    </message>
    <message>
        <source>Older</source>
        <translation>Älter</translation>
    </message>
    <message>
        <source>Different Size</source>
        <translation>Andere Größe</translation>
    </message>
    <message>
        <source> Colors </source>
        <translation> Farben </translation>
    </message>
    <message>
        <source> Items </source>
        <translation> Elemente </translation>
    </message>
    <message>
        <source>&amp;Foreground</source>
        <translation>&amp;Vordergrund</translation>
    </message>
    <message>
        <source>&amp;Background</source>
        <translation>&amp;Hintergrund</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Show Grid Lines</source>
        <translation>Gitterlinien zeigen</translation>
    </message>
    <message>
        <source>&amp;Print in Monochrome Only</source>
        <translation>Nur &amp;einfarbig drucken</translation>
    </message>
    <message>
        <source>(Differences underlined instead of colored)</source>
        <translation>(Unterschiede unterstrichen statt farbig)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
</TS>
