<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Picture</name>
    <message>
        <source>Coloured numbers</source>
        <translation>Chiffres en couleurs</translation>
    </message>
    <message>
        <source>Detective with a magnifying glass</source>
        <translation>Détective avec une loupe</translation>
    </message>
    <message>
        <source>Arabic numerals on a scroll</source>
        <translation>Chiffres arabes sur un parchemin</translation>
    </message>
</context>
<context>
    <name>PrimeList</name>
    <message>
        <source>en_GB</source>
        <comment>The locale (a QLocale name) whose digit grouping the numbers in these texts follow</comment>
        <translation>fr_FR</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copier</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Only %1 numbers can be copied at a time, and %2 are selected. Select fewer numbers and copy again.</source>
        <translation>Vous ne pouvez copier que %1 nombres à la fois, et %2 sont sélectionnés. Sélectionnez-en moins, puis copiez de nouveau.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 is too large to read (over 1 MiB). It is left as it is: the program works with its built-in settings and does not save them.</source>
        <translation>Le fichier de paramètres %1 est trop volumineux pour être lu (plus de 1 Mio). Il reste tel quel : le programme fonctionne avec ses paramètres d’origine et ne les enregistre pas.</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>A new version is available, but it cannot be installed: the program folder %1 cannot be written (%2). Ask whoever installed the program to update it.</source>
        <translation>Une nouvelle version est disponible, mais elle ne peut pas être installée : le dossier du programme %1 n&apos;est pas accessible en écriture (%2). Demandez à la personne qui a installé le programme de le mettre à jour.</translation>
    </message>
    <message>
        <source>The update server&apos;s answer was refused (%1), so it is not known whether a new version is available.</source>
        <translation>La réponse du serveur de mises à jour a été refusée (%1) : impossible de savoir si une nouvelle version est disponible.</translation>
    </message>
    <message>
        <source>The update server could not be asked whether a new version is available (%1). Check the network connection and try again later.</source>
        <translation>Impossible d&apos;interroger le serveur de mises à jour pour savoir si une nouvelle version est disponible (%1). Vérifiez la connexion réseau et réessayez plus tard.</translation>
    </message>
    <message>
        <source>This copy of Orvanta was built without the maker&apos;s update key, so it cannot check for new versions.</source>
        <translation>Cette copie d&apos;Orvanta a été compilée sans la clé de mise à jour de l&apos;éditeur : elle ne peut pas rechercher de nouvelles versions.</translation>
    </message>
    <message>
        <source>Orvanta&apos;s updates come from the maker&apos;s package repository, together with your system&apos;s other updates.</source>
        <translation>Orvanta est mis à jour depuis le dépôt de paquets de l&apos;éditeur, en même temps que le reste de votre système.</translation>
    </message>
    <message>
        <source>To get Orvanta&apos;s updates together with your system&apos;s other updates, install this package from the maker&apos;s web site:

orvanta-apt-source

It adds the maker&apos;s package repository to your system.</source>
        <translation>Pour qu&apos;Orvanta soit mis à jour en même temps que le reste de votre système, installez ce paquet, proposé sur le site web de l&apos;éditeur :

orvanta-apt-source

Il ajoute à votre système le dépôt de paquets de l&apos;éditeur.</translation>
    </message>
</context>
</TS>
