<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Updates</name>
    <message>
        <source>Orvanta is updated through your system&apos;s package manager, together with the rest of your software.</source>
        <translation>Orvanta est mis à jour par le gestionnaire de paquets de votre système, en même temps que vos autres logiciels.</translation>
    </message>
</context>
</TS>
