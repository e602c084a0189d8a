<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>Updates</name>
    <message>
        <source>Orvanta is updated through your system&apos;s package manager, together with the rest of your software.</source>
        <translation>O Orvanta é actualizado pelo gestor de pacotes do seu sistema, juntamente com os restantes programas.</translation>
    </message>
    <message>
        <source>A new version is available, but it cannot be installed: the program folder %1 cannot be written (%2). Ask whoever installed the program to update it.</source>
        <translation>Está disponível uma nova versão, mas não pode ser instalada: não é possível escrever na pasta do programa %1 (%2). Peça a quem instalou o programa que o actualize.</translation>
    </message>
</context>
</TS>
