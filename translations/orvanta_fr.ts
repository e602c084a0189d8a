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
</TS>
