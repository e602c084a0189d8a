<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en">
<context>
    <name>Picture</name>
    <message>
        <source>Coloured numbers</source>
        <translation>Números de colores</translation>
    </message>
    <message>
        <source>Detective with a magnifying glass</source>
        <translation>Detective con una lupa</translation>
    </message>
    <message>
        <source>Arabic numerals on a scroll</source>
        <translation>Números arábigos en un pergamino</translation>
    </message>
</context>
<context>
    <name>PrimeList</name>
    <message>
        <source>en_GB</source>
        <comment>The locale (a QLocale name) whose digit grouping the numbers in these texts follow</comment>
        <translation>es_ES</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Copiar</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>Seleccionar &amp;todo</translation>
    </message>
    <message>
        <source>Only %1 numbers can be copied at a time, and %2 are selected. Select fewer numbers and copy again.</source>
        <translation>Solo se pueden copiar %1 números a la vez, y hay %2 seleccionados. Seleccione menos números y vuelva a copiar.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 is too large to read (over 1 MiB). It is left as it is: the program works with its built-in settings and does not save them.</source>
        <translation>El archivo de configuración %1 es demasiado grande para leerlo (más de 1 MiB). Se deja tal como está: el programa funciona con su configuración predeterminada y no la guarda.</translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>A new version is available, but it cannot be installed: the program folder %1 cannot be written (%2). Ask whoever installed the program to update it.</source>
        <translation>Hay una nueva versión disponible, pero no se puede instalar: no se puede escribir en la carpeta del programa %1 (%2). Pida a quien instaló el programa que lo actualice.</translation>
    </message>
    <message>
        <source>The update server&apos;s answer was refused (%1), so it is not known whether a new version is available.</source>
        <translation>Se ha rechazado la respuesta del servidor de actualizaciones (%1), así que no se sabe si hay una nueva versión disponible.</translation>
    </message>
    <message>
        <source>The update server could not be asked whether a new version is available (%1). Check the network connection and try again later.</source>
        <translation>No se ha podido consultar al servidor de actualizaciones si hay una nueva versión disponible (%1). Compruebe la conexión de red e inténtelo de nuevo más tarde.</translation>
    </message>
    <message>
        <source>This copy of Orvanta was built without the maker&apos;s update key, so it cannot check for new versions.</source>
        <translation>Esta copia de Orvanta se compiló sin la clave de actualización del fabricante, por lo que no puede buscar versiones nuevas.</translation>
    </message>
    <message>
        <source>Orvanta&apos;s updates come from the maker&apos;s package repository, together with your system&apos;s other updates.</source>
        <translation>Las actualizaciones de Orvanta llegan del repositorio de paquetes del fabricante, junto con las demás actualizaciones de su sistema.</translation>
    </message>
    <message>
        <source>To get Orvanta&apos;s updates together with your system&apos;s other updates, install this package from the maker&apos;s web site:

orvanta-apt-source

It adds the maker&apos;s package repository to your system.</source>
        <translation>Para recibir las actualizaciones de Orvanta junto con las demás actualizaciones de su sistema, instale este paquete, disponible en el sitio web del fabricante:

orvanta-apt-source

Este paquete añade a su sistema el repositorio de paquetes del fabricante.</translation>
    </message>
</context>
</TS>
