<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<context>
    <name>Picture</name>
    <message>
        <source>Coloured numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detective with a magnifying glass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic numerals on a scroll</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrimeList</name>
    <message>
        <source>en_GB</source>
        <comment>The locale (a QLocale name) whose digit grouping the numbers in these texts follow</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only %1 numbers can be copied at a time, and %2 are selected. Select fewer numbers and copy again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 is too large to read (over 1 MiB). It is left as it is: the program works with its built-in settings and does not save them.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>A new version is available, but it cannot be installed: the program folder %1 cannot be written (%2). Ask whoever installed the program to update it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update server&apos;s answer was refused (%1), so it is not known whether a new version is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update server could not be asked whether a new version is available (%1). Check the network connection and try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Orvanta was built without the maker&apos;s update key, so it cannot check for new versions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orvanta&apos;s updates come from the maker&apos;s package repository, together with your system&apos;s other updates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To get Orvanta&apos;s updates together with your system&apos;s other updates, install this package from the maker&apos;s web site:

orvanta-apt-source

It adds the maker&apos;s package repository to your system.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
