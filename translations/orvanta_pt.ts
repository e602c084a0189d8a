<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>Updates</name>
    <message>
        <source>Orvanta is updated through your system&apos;s package manager, together with the rest of your software.</source>
        <translation>O Orvanta é actualizado pelo gestor de pacotes do seu sistema, juntamente com os restantes programas.</translation>
    </message>
</context>
</TS>
