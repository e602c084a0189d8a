<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en">
<context>
    <name>Picture</name>
    <message>
        <source>Coloured numbers</source>
        <translation>Números coloridos</translation>
    </message>
    <message>
        <source>Detective with a magnifying glass</source>
        <translation>Detective com uma lupa</translation>
    </message>
    <message>
        <source>Arabic numerals on a scroll</source>
        <translation>Algarismos árabes num pergaminho</translation>
    </message>
</context>
<context>
    <name>PrimeList</name>
    <message>
        <source>en_GB</source>
        <comment>The locale (a QLocale name) whose digit grouping the numbers in these texts follow</comment>
        <translation>pt_PT</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccionar &amp;tudo</translation>
    </message>
    <message>
        <source>Only %1 numbers can be copied at a time, and %2 are selected. Select fewer numbers and copy again.</source>
        <translation>Só é possível copiar %1 números de cada vez, e estão seleccionados %2. Seleccione menos números e volte a copiar.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 is too large to read (over 1 MiB). It is left as it is: the program works with its built-in settings and does not save them.</source>
        <translation>O ficheiro de definições %1 é demasiado grande para ser lido (mais de 1 MiB). Fica tal como está: o programa trabalha com as definições de origem e não as guarda.</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>A new version is available, but it cannot be installed: the program folder %1 cannot be written (%2). Ask whoever installed the program to update it.</source>
        <translation>Está disponível uma nova versão, mas não pode ser instalada: não é possível escrever na pasta do programa %1 (%2). Peça a quem instalou o programa que o actualize.</translation>
    </message>
    <message>
        <source>The update server&apos;s answer was refused (%1), so it is not known whether a new version is available.</source>
        <translation>A resposta do servidor de actualizações foi recusada (%1); por isso, não se sabe se há uma nova versão disponível.</translation>
    </message>
    <message>
        <source>The update server could not be asked whether a new version is available (%1). Check the network connection and try again later.</source>
        <translation>Não foi possível consultar o servidor de actualizações para saber se há uma nova versão disponível (%1). Verifique a ligação à rede e tente novamente mais tarde.</translation>
    </message>
    <message>
        <source>This copy of Orvanta was built without the maker&apos;s update key, so it cannot check for new versions.</source>
        <translation>Esta cópia do Orvanta foi compilada sem a chave de actualização do fabricante, pelo que não pode procurar novas versões.</translation>
    </message>
    <message>
        <source>Orvanta&apos;s updates come from the maker&apos;s package repository, together with your system&apos;s other updates.</source>
        <translation>As actualizações do Orvanta vêm do repositório de pacotes do fabricante, juntamente com as restantes actualizações do sistema.</translation>
    </message>
    <message>
        <source>To get Orvanta&apos;s updates together with your system&apos;s other updates, install this package from the maker&apos;s web site:

orvanta-apt-source

It adds the maker&apos;s package repository to your system.</source>
        <translation>Para receber as actualizações do Orvanta juntamente com as restantes actualizações do sistema, instale este pacote, disponível no sítio Web do fabricante:

orvanta-apt-source

Este pacote acrescenta ao sistema o repositório de pacotes do fabricante.</translation>
    </message>
</context>
</TS>
