<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Updates</name>
    <message>
        <source>Orvanta is updated through your system&apos;s package manager, together with the rest of your software.</source>
        <translation>Orvanta est mis à jour par le gestionnaire de paquets de votre système, en même temps que vos autres logiciels.</translation>
    </message>
    <message>
        <source>A new version is available, but it cannot be installed: the program folder %1 cannot be written (%2). Ask whoever installed the program to update it.</source>
        <translation>Une nouvelle version est disponible, mais elle ne peut pas être installée : le dossier du programme %1 n&apos;est pas accessible en écriture (%2). Demandez à la personne qui a installé le programme de le mettre à jour.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 is too large to read (over 1 MiB). It is left as it is: the program works with its built-in settings and does not save them.</source>
        <translation>Le fichier de paramètres %1 est trop volumineux pour être lu (plus de 1 Mio). Il reste tel quel : le programme fonctionne avec ses paramètres d’origine et ne les enregistre pas.</translation>
    </message>
</context>
</TS>
