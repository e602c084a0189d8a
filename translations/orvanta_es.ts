<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Updates</name>
    <message>
        <source>Orvanta is updated through your system&apos;s package manager, together with the rest of your software.</source>
        <translation>Orvanta se actualiza mediante el gestor de paquetes de su sistema, junto con el resto de sus programas.</translation>
    </message>
</context>
</TS>
