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
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 is too large to read (over 1 MiB). It is left as it is: the program works with its built-in settings and does not save them.</source>
        <translation>O ficheiro de definições %1 é demasiado grande para ser lido (mais de 1 MiB). Fica tal como está: o programa trabalha com as definições de origem e não as guarda.</translation>
    </message>
</context>
</TS>
