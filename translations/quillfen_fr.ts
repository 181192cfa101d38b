<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>Compare</name>
    <message>
        <source>Unable to open directory %1
%2</source>
        <translation>Impossible d&apos;ouvrir le répertoire %1
%2</translation>
    </message>
    <message>
        <source>Unable to read directory %1
%2</source>
        <translation>Impossible de lire le répertoire %1
%2</translation>
    </message>
    <message>
        <source>You cannot select the same directory on both sides</source>
        <translation>Vous ne pouvez pas choisir le même répertoire des deux côtés</translation>
    </message>
    <message>
        <source>Reading directories</source>
        <translation>Lecture des répertoires</translation>
    </message>
    <message>
        <source>no files</source>
        <translation>aucun fichier</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 fichier</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
    <message>
        <source>Exclusions hide %1</source>
        <translation>Les exclusions masquent %1</translation>
    </message>
    <message>
        <source>Left: %1 hidden
Right: %2 hidden
Exclusions: %3</source>
        <translation>Gauche : %1 masqués
Droite : %2 masqués
Exclusions : %3</translation>
    </message>
    <message>
        <source>All Files</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Matching File Names</source>
        <translation>Noms de fichiers correspondants</translation>
    </message>
    <message>
        <source>Different File Names</source>
        <translation>Noms de fichiers différents</translation>
    </message>
    <message>
        <source>Different Size</source>
        <translation>Taille différente</translation>
    </message>
    <message>
        <source>Different Date/Time</source>
        <translation>Date/heure différente</translation>
    </message>
    <message>
        <source>Left Side Newer</source>
        <translation>Côté gauche plus récent</translation>
    </message>
    <message>
        <source>Right Side Newer</source>
        <translation>Côté droit plus récent</translation>
    </message>
    <message>
        <source>Unable to watch directory %1 for changes
%2</source>
        <translation>Impossible de surveiller les modifications du répertoire %1
%2</translation>
    </message>
    <message>
        <source>Its changes show only when you compare.</source>
        <translation>Ses modifications n&apos;apparaissent qu&apos;à la comparaison.</translation>
    </message>
    <message>
        <source>Their changes show only when you compare.</source>
        <translation>Leurs modifications n&apos;apparaissent qu&apos;à la comparaison.</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Attr</source>
        <translation>Attr</translation>
    </message>
    <message>
        <source> %1 files; %2 bytes;  Selected: %3 files; %4 bytes</source>
        <translation> %1 fichiers ; %2 octets ;  Sélection : %3 fichiers ; %4 octets</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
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
        <translation>Copier ailleurs</translation>
    </message>
    <message>
        <source>Copy to:</source>
        <translation>Copier vers :</translation>
    </message>
    <message>
        <source>Directories</source>
        <translation>Répertoires</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Exclusions</source>
        <translation>Exclusions</translation>
    </message>
    <message>
        <source>Leave out files matching (wildcards, separated by commas):</source>
        <translation>Écarter les fichiers correspondant à (jokers, séparés par des virgules) :</translation>
    </message>
    <message>
        <source>for example *.o, *.tmp</source>
        <translation>par exemple *.o, *.tmp</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>Rename File</source>
        <translation>Renommer le fichier</translation>
    </message>
    <message>
        <source>Current name:</source>
        <translation>Nom actuel :</translation>
    </message>
    <message>
        <source>New name (cannot include directory path):</source>
        <translation>Nouveau nom (sans chemin de répertoire) :</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Nouveau nom</translation>
    </message>
    <message>
        <source>Missing and newer files</source>
        <translation>Fichiers manquants et plus récents</translation>
    </message>
    <message>
        <source>Missing files only</source>
        <translation>Fichiers manquants seulement</translation>
    </message>
    <message>
        <source>Newer files only </source>
        <translation>Fichiers plus récents seulement </translation>
    </message>
    <message>
        <source>Synchronize Directories</source>
        <translation>Synchroniser les répertoires</translation>
    </message>
    <message>
        <source>This operation will copy files in both directions.</source>
        <translation>Cette opération copiera des fichiers dans les deux sens.</translation>
    </message>
    <message>
        <source> Files to Copy </source>
        <translation> Fichiers à copier </translation>
    </message>
    <message>
        <source>Version Information</source>
        <translation>Informations de version</translation>
    </message>
    <message>
        <source>Version information</source>
        <translation>Informations de version</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Move Anywhere</source>
        <translation>Déplacer ailleurs</translation>
    </message>
    <message>
        <source>Move to:</source>
        <translation>Déplacer vers :</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>Are you sure you want to copy %1 files 
from %2 to %3?</source>
        <translation>Voulez-vous vraiment copier %1 fichiers 
de %2 vers %3 ?</translation>
    </message>
    <message>
        <source>Copying files</source>
        <translation>Copie des fichiers</translation>
    </message>
    <message>
        <source>Files copied</source>
        <translation>Fichiers copiés</translation>
    </message>
    <message>
        <source>Error copying files</source>
        <translation>Erreur lors de la copie des fichiers</translation>
    </message>
    <message>
        <source>Are you sure you want to move %1 files 
from %2 to %3?</source>
        <translation>Voulez-vous vraiment déplacer %1 fichiers 
de %2 vers %3 ?</translation>
    </message>
    <message>
        <source>Moving files</source>
        <translation>Déplacement des fichiers</translation>
    </message>
    <message>
        <source>Files moved</source>
        <translation>Fichiers déplacés</translation>
    </message>
    <message>
        <source>Error moving files</source>
        <translation>Erreur lors du déplacement des fichiers</translation>
    </message>
    <message>
        <source>The file %1 is read-only. 
Are you sure you want to delete it?</source>
        <translation>Le fichier %1 est en lecture seule. 
Voulez-vous vraiment le supprimer ?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1 files 
from %2?</source>
        <translation>Voulez-vous vraiment supprimer %1 fichiers 
de %2 ?</translation>
    </message>
    <message>
        <source>Deleting files</source>
        <translation>Suppression des fichiers</translation>
    </message>
    <message>
        <source>No files are selected in the active list</source>
        <translation>Aucun fichier n&apos;est sélectionné dans la liste active</translation>
    </message>
    <message>
        <source>Unable to rename file</source>
        <translation>Impossible de renommer le fichier</translation>
    </message>
    <message>
        <source>These files could not be moved:</source>
        <translation>Ces fichiers n&apos;ont pas pu être déplacés :</translation>
    </message>
    <message>
        <source>These files could not be copied:</source>
        <translation>Ces fichiers n&apos;ont pas pu être copiés :</translation>
    </message>
    <message>
        <source>These files could not be moved to the trash:</source>
        <translation>Ces fichiers n&apos;ont pas pu être mis à la corbeille :</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... et %1 de plus</translation>
    </message>
    <message>
        <source>File skipped</source>
        <translation>Fichier ignoré</translation>
    </message>
    <message>
        <source>File copied</source>
        <translation>Fichier copié</translation>
    </message>
    <message>
        <source>Unable to copy file</source>
        <translation>Impossible de copier le fichier</translation>
    </message>
    <message>
        <source>File moved</source>
        <translation>Fichier déplacé</translation>
    </message>
    <message>
        <source>Unable to move file</source>
        <translation>Impossible de déplacer le fichier</translation>
    </message>
    <message>
        <source>File deleted</source>
        <translation>Fichier supprimé</translation>
    </message>
    <message>
        <source>Unable to delete file</source>
        <translation>Impossible de supprimer le fichier</translation>
    </message>
    <message>
        <source>File renamed</source>
        <translation>Fichier renommé</translation>
    </message>
    <message>
        <source>Unable to open file - no associated application exists for this extension</source>
        <translation>Impossible d&apos;ouvrir le fichier - aucune application n&apos;est associée à cette extension</translation>
    </message>
    <message>
        <source>%1 files
From %2 To %3

</source>
        <translation>%1 fichiers
De %2 vers %3

</translation>
    </message>
    <message>
        <source>This process will copy: 

%1%2Do you want to proceed?</source>
        <translation>Cette opération copiera : 

%1%2Voulez-vous continuer ?</translation>
    </message>
    <message>
        <source>Synchronization complete</source>
        <translation>Synchronisation terminée</translation>
    </message>
    <message>
        <source>Error synchronizing files</source>
        <translation>Erreur lors de la synchronisation des fichiers</translation>
    </message>
    <message>
        <source>These files were left as they are:</source>
        <translation>Ces fichiers ont été laissés tels quels :</translation>
    </message>
    <message>
        <source>Undoing the last operation</source>
        <translation>Annulation de la dernière opération</translation>
    </message>
    <message>
        <source>Operation undone</source>
        <translation>Opération annulée</translation>
    </message>
    <message>
        <source>Operation partly undone</source>
        <translation>Opération annulée en partie</translation>
    </message>
    <message>
        <source>has changed since the operation and was left as it is</source>
        <translation>a changé depuis l&apos;opération et a été laissé tel quel</translation>
    </message>
    <message>
        <source>could not be restored: it was replaced without a trash</source>
        <translation>n&apos;a pas pu être restauré : il a été remplacé sans corbeille</translation>
    </message>
    <message>
        <source>could not be restored: it is no longer in the trash</source>
        <translation>n&apos;a pas pu être restauré : il n&apos;est plus dans la corbeille</translation>
    </message>
    <message>
        <source>could not be restored: another file has its name now</source>
        <translation>n&apos;a pas pu être restauré : un autre fichier porte maintenant son nom</translation>
    </message>
    <message>
        <source>is no longer there</source>
        <translation>n&apos;est plus là</translation>
    </message>
    <message>
        <source>could not be restored: %1</source>
        <translation>n&apos;a pas pu être restauré : %1</translation>
    </message>
    <message>
        <source>Files replaced in %1 cannot be kept in the trash (%2).

Replace them anyway, without keeping the old versions?
No skips those files and leaves them as they are.</source>
        <translation>Les fichiers remplacés dans %1 ne peuvent pas être gardés dans la corbeille (%2).

Les remplacer quand même, sans garder les anciennes versions ?
Non ignore ces fichiers et les laisse tels quels.</translation>
    </message>
    <message>
        <source>&amp;Undo Copy of 1 File</source>
        <translation>Ann&amp;uler la copie de 1 fichier</translation>
    </message>
    <message>
        <source>&amp;Undo Move of 1 File</source>
        <translation>Ann&amp;uler le déplacement de 1 fichier</translation>
    </message>
    <message>
        <source>&amp;Undo Delete of 1 File</source>
        <translation>Ann&amp;uler la suppression de 1 fichier</translation>
    </message>
    <message>
        <source>&amp;Undo Rename</source>
        <translation>Ann&amp;uler le renommage</translation>
    </message>
    <message>
        <source>&amp;Undo Synchronize of 1 File</source>
        <translation>Ann&amp;uler la synchronisation de 1 fichier</translation>
    </message>
    <message>
        <source>&amp;Undo Copy of %1 Files</source>
        <translation>Ann&amp;uler la copie de %1 fichiers</translation>
    </message>
    <message>
        <source>&amp;Undo Move of %1 Files</source>
        <translation>Ann&amp;uler le déplacement de %1 fichiers</translation>
    </message>
    <message>
        <source>&amp;Undo Delete of %1 Files</source>
        <translation>Ann&amp;uler la suppression de %1 fichiers</translation>
    </message>
    <message>
        <source>&amp;Undo Synchronize of %1 Files</source>
        <translation>Ann&amp;uler la synchronisation de %1 fichiers</translation>
    </message>
    <message>
        <source>Nothing was undone</source>
        <translation>Rien n’a été annulé</translation>
    </message>
    <message>
        <source>Undo cancelled</source>
        <translation>Annulation interrompue</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Rien à annuler</translation>
    </message>
    <message>
        <source>was left as it is: the file it was copied from has changed or is gone</source>
        <translation>laissé tel quel : le fichier dont il a été copié a changé ou n’existe plus</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>Ann&amp;uler la dernière opération</translation>
    </message>
    <message>
        <source>The state of this synchronisation could not be remembered
%1: %2</source>
        <translation>L’état de cette synchronisation n’a pas pu être mémorisé
%1 : %2</translation>
    </message>
    <message>
        <source>%1 files deleted from %2 since the last synchronisation
To the trash from %3

</source>
        <translation>%1 fichiers supprimés de %2 depuis la dernière synchronisation
À la corbeille depuis %3

</translation>
    </message>
    <message>
        <source>What was remembered of the last synchronisation of these directories cannot be read, so the two directories alone decide this time.
%1</source>
        <translation>L’état mémorisé de la dernière synchronisation de ces répertoires ne peut pas être lu : cette fois, seuls les deux répertoires décident.
%1</translation>
    </message>
    <message>
        <source>%1 files are left as they are, since copying or deleting them could undo a change made since the last synchronisation:</source>
        <translation>%1 fichiers restent tels quels, car les copier ou les supprimer pourrait défaire une modification faite depuis la dernière synchronisation :</translation>
    </message>
    <message>
        <source>Synchronization complete; %1 conflicting files were left as they are</source>
        <translation>Synchronisation terminée ; %1 fichiers en conflit sont restés tels quels</translation>
    </message>
</context>
<context>
    <name>Grid</name>
    <message>
        <source>only on the right</source>
        <translation>seulement à droite</translation>
    </message>
    <message>
        <source>only on the left</source>
        <translation>seulement à gauche</translation>
    </message>
    <message>
        <source>size differs</source>
        <translation>taille différente</translation>
    </message>
    <message>
        <source>newer</source>
        <translation>plus récent</translation>
    </message>
    <message>
        <source>older</source>
        <translation>plus ancien</translation>
    </message>
    <message>
        <source>contents differ</source>
        <translation>contenu différent</translation>
    </message>
</context>
<context>
    <name>Inspect</name>
    <message>
        <source>No program to compare files with was found.
Install one of meld, kdiff3, kompare or diffuse, or name yours in the settings file (%1) as a line such as: DiffTool=meld %2 %3</source>
        <translation>Aucun programme de comparaison de fichiers n&apos;a été trouvé.
Installez meld, kdiff3, kompare ou diffuse, ou indiquez le vôtre dans le fichier de réglages (%1) par une ligne comme : DiffTool=meld %2 %3</translation>
    </message>
    <message>
        <source>Unable to start the DiffTool of the settings file %1
%2: %3</source>
        <translation>Impossible de lancer le DiffTool du fichier de réglages %1
%2 : %3</translation>
    </message>
    <message>
        <source>Unable to start %1
%2</source>
        <translation>Impossible de lancer %1
%2</translation>
    </message>
    <message>
        <source>Files %1 are identical</source>
        <translation>Les fichiers %1 sont identiques</translation>
    </message>
    <message>
        <source>Files %1 are different</source>
        <translation>Les fichiers %1 sont différents</translation>
    </message>
    <message>
        <source>CRC Result</source>
        <translation>Résultat CRC</translation>
    </message>
    <message>
        <source>Unable to read file %1</source>
        <translation>Impossible de lire le fichier %1</translation>
    </message>
    <message>
        <source>Company Name: </source>
        <translation>Nom de l&apos;entreprise : </translation>
    </message>
    <message>
        <source>File Description: </source>
        <translation>Description du fichier : </translation>
    </message>
    <message>
        <source>File Version: </source>
        <translation>Version du fichier : </translation>
    </message>
    <message>
        <source>Internal Name: </source>
        <translation>Nom interne : </translation>
    </message>
    <message>
        <source>Legal Copyright: </source>
        <translation>Droits d&apos;auteur : </translation>
    </message>
    <message>
        <source>Original File Name: </source>
        <translation>Nom d&apos;origine du fichier : </translation>
    </message>
    <message>
        <source>Product Name: </source>
        <translation>Nom du produit : </translation>
    </message>
    <message>
        <source>Product Version: </source>
        <translation>Version du produit : </translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Fichier : %1</translation>
    </message>
    <message>
        <source>No version information available for this file</source>
        <translation>Aucune information de version n&apos;est disponible pour ce fichier</translation>
    </message>
    <message>
        <source>Comparing contents: %1 of %2 pairs</source>
        <translation>Comparaison des contenus : %1 paires sur %2</translation>
    </message>
    <message>
        <source>Contents comparison stopped; %1 of %2 pairs compared</source>
        <translation>Comparaison des contenus arrêtée ; %1 paires comparées sur %2</translation>
    </message>
    <message>
        <source>Contents compared</source>
        <translation>Contenus comparés</translation>
    </message>
    <message>
        <source>Contents compared; 1 pair could not be compared</source>
        <translation>Contenus comparés ; 1 paire n&apos;a pas pu être comparée</translation>
    </message>
    <message>
        <source>Contents compared; %1 pairs could not be compared</source>
        <translation>Contenus comparés ; %1 paires n&apos;ont pas pu être comparées</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>&amp;Comparer</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimer</translation>
    </message>
    <message>
        <source>&amp;Export to CSV File</source>
        <translation>&amp;Exporter en fichier CSV</translation>
    </message>
    <message>
        <source>Pre&amp;ferences</source>
        <translation>&amp;Préférences</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Actions</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Déplacer</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Co&amp;py Anywhere</source>
        <translation>Copier &amp;ailleurs</translation>
    </message>
    <message>
        <source>Mo&amp;ve Anywhere</source>
        <translation>Déplacer a&amp;illeurs</translation>
    </message>
    <message>
        <source>&amp;Synchronize</source>
        <translation>S&amp;ynchroniser</translation>
    </message>
    <message>
        <source>S&amp;wap Sides</source>
        <translation>&amp;Permuter les côtés</translation>
    </message>
    <message>
        <source>&amp;Undo Last Operation</source>
        <translation>Ann&amp;uler la dernière opération</translation>
    </message>
    <message>
        <source>&amp;Selections</source>
        <translation>&amp;Sélections</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Tout &amp;sélectionner</translation>
    </message>
    <message>
        <source>&amp;Unselect All</source>
        <translation>Tout &amp;désélectionner</translation>
    </message>
    <message>
        <source>&amp;Reverse Selection</source>
        <translation>&amp;Inverser la sélection</translation>
    </message>
    <message>
        <source>Select &amp;Matching File Names</source>
        <translation>Sélectionner les noms &amp;correspondants</translation>
    </message>
    <message>
        <source>Select &amp;Different File Names</source>
        <translation>Sélectionner les noms di&amp;fférents</translation>
    </message>
    <message>
        <source>Select Different &amp;Size</source>
        <translation>Sélectionner les &amp;tailles différentes</translation>
    </message>
    <message>
        <source>Select Different &amp;Date/Time</source>
        <translation>Sélectionner les dates/&amp;heures différentes</translation>
    </message>
    <message>
        <source>Select &amp;Newer</source>
        <translation>Sélectionner les plus &amp;récents</translation>
    </message>
    <message>
        <source>Select &amp;Older</source>
        <translation>Sélectionner les plus &amp;anciens</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Time Tolerance</source>
        <translation>Tolérance horaire</translation>
    </message>
    <message>
        <source>&amp;Exact</source>
        <translation>&amp;Exacte</translation>
    </message>
    <message>
        <source>Within &amp;2 Seconds</source>
        <translation>À &amp;2 secondes près</translation>
    </message>
    <message>
        <source>Ignore Exact &amp;Hour Shifts</source>
        <translation>Ignorer les décalages d&apos;&amp;heures exacts</translation>
    </message>
    <message>
        <source>E&amp;xclusions...</source>
        <translation>E&amp;xclusions...</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically</source>
        <translation>&amp;Actualiser automatiquement</translation>
    </message>
    <message>
        <source>&amp;Keep Replaced Files in Trash</source>
        <translation>&amp;Garder les fichiers remplacés dans la corbeille</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Renommer</translation>
    </message>
    <message>
        <source>&amp;Version Info</source>
        <translation>Informations de &amp;version</translation>
    </message>
    <message>
        <source>Chec&amp;k Content</source>
        <translation>Vérifier le conte&amp;nu</translation>
    </message>
    <message>
        <source>Compare &amp;Files</source>
        <translation>Comparer les &amp;fichiers</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Not Watching)</source>
        <translation>&amp;Actualiser automatiquement (sans surveillance)</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Left Side Not Watched)</source>
        <translation>&amp;Actualiser automatiquement (côté gauche non surveillé)</translation>
    </message>
    <message>
        <source>&amp;Refresh Automatically (Right Side Not Watched)</source>
        <translation>&amp;Actualiser automatiquement (côté droit non surveillé)</translation>
    </message>
    <message>
        <source>Compare &amp;Contents</source>
        <translation>&amp;Comparer le contenu</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>Error printing on %1
%2</source>
        <translation>Erreur lors de l&apos;impression sur %1
%2</translation>
    </message>
    <message>
        <source>The volume does not allow this (%1)</source>
        <translation>Le volume ne le permet pas (%1)</translation>
    </message>
    <message>
        <source>The volume is full (%1)</source>
        <translation>Le volume est plein (%1)</translation>
    </message>
    <message>
        <source>The file has changed since it was listed</source>
        <translation>Le fichier a changé depuis son affichage</translation>
    </message>
    <message>
        <source>A file whose name differs only in letter case is already there, and this volume does not tell the two apart</source>
        <translation>Un fichier dont le nom ne diffère que par la casse est déjà là, et ce volume ne distingue pas les deux</translation>
    </message>
    <message>
        <source>The directory has changed since it was listed</source>
        <translation>Le répertoire a changé depuis son affichage</translation>
    </message>
    <message>
        <source>The file changed while it was copied</source>
        <translation>Le fichier a changé pendant sa copie</translation>
    </message>
    <message>
        <source>The source and the destination are the same file</source>
        <translation>La source et la destination sont le même fichier</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>No file name</source>
        <translation>Aucun nom de fichier</translation>
    </message>
    <message>
        <source>Not replaced: the file there could not be kept in the trash (%1)</source>
        <translation>Non remplacé : le fichier présent n&apos;a pas pu être gardé dans la corbeille (%1)</translation>
    </message>
    <message>
        <source>Copied, but the original was kept: %1</source>
        <translation>Copié, mais l&apos;original a été gardé : %1</translation>
    </message>
    <message>
        <source>Input/output error: the volume may be full or no longer connected</source>
        <translation>Erreur d&apos;entrée/sortie : le volume est peut-être plein ou n&apos;est plus connecté</translation>
    </message>
    <message>
        <source>The destination directory cannot be opened: %1</source>
        <translation>Le répertoire de destination ne peut pas être ouvert : %1</translation>
    </message>
    <message>
        <source>The volume is full</source>
        <translation>Le volume est plein</translation>
    </message>
    <message>
        <source>The volume has no trash</source>
        <translation>Le volume n&apos;a pas de corbeille</translation>
    </message>
    <message>
        <source>The trash cannot be made: %1</source>
        <translation>La corbeille ne peut pas être créée : %1</translation>
    </message>
    <message>
        <source>Unable to start printing</source>
        <translation>Impossible de commencer l&apos;impression</translation>
    </message>
    <message>
        <source>Unable to print page %1</source>
        <translation>Impossible d&apos;imprimer la page %1</translation>
    </message>
    <message>
        <source>Unable to finish the printed pages</source>
        <translation>Impossible de terminer les pages imprimées</translation>
    </message>
    <message>
        <source>Failed to set data for &apos;%1&apos;</source>
        <translation>Échec de l&apos;enregistrement des données de &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The volume is full (%1); its trash holds %2 MB that emptying it would free</source>
        <translation>Le volume est plein (%1) ; sa corbeille contient %2 Mo que la vider libérerait</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Moving %1</source>
        <translation>Déplacement de %1</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Moving to the trash %1</source>
        <translation>Mise à la corbeille de %1</translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation>Copie de %1</translation>
    </message>
    <message>
        <source>Check Content</source>
        <translation>Vérifier le contenu</translation>
    </message>
    <message>
        <source>Checking contents of %1</source>
        <translation>Vérification du contenu de %1</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>%1 of %2 bytes</source>
        <translation>%1 sur %2 octets</translation>
    </message>
    <message>
        <source>; %1 of %2 files</source>
        <translation> ; %1 sur %2 fichiers</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Putting back %1</source>
        <translation>Remise en place de %1</translation>
    </message>
</context>
<context>
    <name>Prompter</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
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
        <translation>Impression de la page %1</translation>
    </message>
    <message>
        <source>The listing has %1 page; none of them is in the pages chosen</source>
        <translation>La liste a %1 page ; aucune n&apos;est dans les pages choisies</translation>
    </message>
    <message>
        <source>The listing has %1 pages; none of them is in the pages chosen</source>
        <translation>La liste a %1 pages ; aucune n&apos;est dans les pages choisies</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>Error reading drive %1</source>
        <translation>Erreur de lecture du volume %1</translation>
    </message>
    <message>
        <source>Refreshed</source>
        <translation>Actualisé</translation>
    </message>
    <message>
        <source>Scroll both lists</source>
        <translation>Faire défiler les deux listes</translation>
    </message>
    <message>
        <source>Exclusions in force</source>
        <translation>Exclusions en vigueur</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Comparer</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Déplacer</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Synch</source>
        <translation>Synchro</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>  Display Filter  </source>
        <translation>  Filtre d&apos;affichage  </translation>
    </message>
    <message>
        <source>Display filter</source>
        <translation>Filtre d&apos;affichage</translation>
    </message>
    <message>
        <source>  File Specifications  </source>
        <translation>  Spécifications de fichiers  </translation>
    </message>
    <message>
        <source>File specifications</source>
        <translation>Spécifications de fichiers</translation>
    </message>
    <message>
        <source>Up One Level</source>
        <translation>Remonter d’un niveau</translation>
    </message>
    <message>
        <source>Left directories</source>
        <translation>Répertoires de gauche</translation>
    </message>
    <message>
        <source>Right directories</source>
        <translation>Répertoires de droite</translation>
    </message>
    <message>
        <source>Up one level</source>
        <translation>Remonter d’un niveau</translation>
    </message>
    <message>
        <source>Opens the parent of the left directory</source>
        <translation>Ouvre le parent du répertoire de gauche</translation>
    </message>
    <message>
        <source>Opens the parent of the right directory</source>
        <translation>Ouvre le parent du répertoire de droite</translation>
    </message>
    <message>
        <source>Left volume</source>
        <translation>Volume de gauche</translation>
    </message>
    <message>
        <source>Right volume</source>
        <translation>Volume de droite</translation>
    </message>
    <message>
        <source>Left recent directories</source>
        <translation>Répertoires récents de gauche</translation>
    </message>
    <message>
        <source>Right recent directories</source>
        <translation>Répertoires récents de droite</translation>
    </message>
    <message>
        <source>Left files</source>
        <translation>Fichiers de gauche</translation>
    </message>
    <message>
        <source>Right files</source>
        <translation>Fichiers de droite</translation>
    </message>
    <message>
        <source>Error exporting to file</source>
        <translation>Erreur lors de l&apos;exportation vers le fichier</translation>
    </message>
    <message>
        <source>Export to %1 completed</source>
        <translation>Exportation vers %1 terminée</translation>
    </message>
    <message>
        <source>Unable to find the help file %1</source>
        <translation>Impossible de trouver le fichier d&apos;aide %1</translation>
    </message>
    <message>
        <source>Unable to open the help file %1
%2</source>
        <translation>Impossible d&apos;ouvrir le fichier d&apos;aide %1
%2</translation>
    </message>
    <message>
        <source>Error writing to file %1
%2</source>
        <translation>Erreur d&apos;écriture dans le fichier %1
%2</translation>
    </message>
    <message>
        <source>Contents comparison</source>
        <translation>Comparaison des contenus</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stop comparing contents (Esc)</source>
        <translation>Arrêter la comparaison des contenus (Échap)</translation>
    </message>
    <message>
        <source>Stop comparing contents</source>
        <translation>Arrêter la comparaison des contenus</translation>
    </message>
</context>
<context>
    <name>TfrmPreferences</name>
    <message>
        <source>Different  Size</source>
        <translation>Autre  taille</translation>
    </message>
    <message>
        <source>Newer</source>
        <translation>Plus récent</translation>
    </message>
    <message>
        <source>Older</source>
        <translation>Plus ancien</translation>
    </message>
    <message>
        <source>Different Size</source>
        <translation>Autre taille</translation>
    </message>
    <message>
        <source> Colors </source>
        <translation> Couleurs </translation>
    </message>
    <message>
        <source> Items </source>
        <translation> Éléments </translation>
    </message>
    <message>
        <source>&amp;Foreground</source>
        <translation>&amp;Premier plan</translation>
    </message>
    <message>
        <source>&amp;Background</source>
        <translation>Arrière-pla&amp;n</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Exemples</translation>
    </message>
    <message>
        <source>Show Grid Lines</source>
        <translation>Afficher la grille</translation>
    </message>
    <message>
        <source>&amp;Print in Monochrome Only</source>
        <translation>&amp;Imprimer en monochrome seulement</translation>
    </message>
    <message>
        <source>(Differences underlined instead of colored)</source>
        <translation>(Différences soulignées au lieu de colorées)</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
</TS>
