// What the Updates box of a program without a self-updater says, written out here for each
// language as the tests expect it.
#pragma once

#include <QString>

// Holds three alternative messages per language as plain text, one object for each of four
// languages, so a test can pick the object by language and the field by how the program was
// installed or built. The objects are filled by position and all three fields are QString:
// swapping two texts still compiles and puts the wrong message under a field, and a text left out
// at the end becomes an empty string.
struct UpdatesBoxTexts
{
    // A package's, while the maker's apt source is installed: where the updates come from.
    QString fromRepository;
    // A package's without it: how to add it.
    QString addRepository;
    // A portable program's, built without the maker's update key.
    QString keyless;
};

// Adjacent literals join with nothing between them, so the space ending a piece, as in "the
// maker's ", is what keeps it from running into "web site". The blank lines around
// orvanta-apt-source set the package name apart as its own paragraph.
inline const UpdatesBoxTexts kEnglishUpdatesBox{
    QStringLiteral(
        "Orvanta's updates come from the maker's package repository, together with your system's other updates."),
    QStringLiteral(
        "To get Orvanta's updates together with your system's other updates, install this package from the maker's "
        "web site:\n\norvanta-apt-source\n\nIt adds the maker's package repository to your system."),
    QStringLiteral(
        "This copy of Orvanta was built without the maker's update key, so it cannot check for new versions.")};
// The product name elides the word before it ("qu'Orvanta", "d'Orvanta"), so a different name
// would need the sentences reworded, not just the name replaced.
inline const UpdatesBoxTexts kFrenchUpdatesBox{
    QStringLiteral(
        "Orvanta est mis à jour depuis le dépôt de paquets de l'éditeur, en même temps que le reste de votre système."),
    QStringLiteral(
        "Pour qu'Orvanta soit mis à jour en même temps que le reste de votre système, installez ce paquet, proposé "
        "sur le site web de l'éditeur :\n\norvanta-apt-source\n\nIl ajoute à votre système le dépôt de paquets de "
        "l'éditeur."),
    QStringLiteral(
        "Cette copie d'Orvanta a été compilée sans la clé de mise à jour de l'éditeur : elle ne peut pas rechercher "
        "de nouvelles versions.")};
// Spelled "actualizações", with the c; text written "atualizações" would not compare equal.
inline const UpdatesBoxTexts kPortugueseUpdatesBox{
    QStringLiteral(
        "As actualizações do Orvanta vêm do repositório de pacotes do fabricante, juntamente com as restantes "
        "actualizações do sistema."),
    QStringLiteral(
        "Para receber as actualizações do Orvanta juntamente com as restantes actualizações do sistema, instale este "
        "pacote, disponível no sítio Web do fabricante:\n\norvanta-apt-source\n\nEste pacote acrescenta ao sistema o "
        "repositório de pacotes do fabricante."),
    QStringLiteral(
        "Esta cópia do Orvanta foi compilada sem a chave de actualização do fabricante, pelo que não pode procurar "
        "novas versões.")};
// The package name stays untranslated here as in the other languages, since it is what the user
// has to install.
inline const UpdatesBoxTexts kSpanishUpdatesBox{
    QStringLiteral(
        "Las actualizaciones de Orvanta llegan del repositorio de paquetes del fabricante, junto con las demás "
        "actualizaciones de su sistema."),
    QStringLiteral(
        "Para recibir las actualizaciones de Orvanta junto con las demás actualizaciones de su sistema, instale este "
        "paquete, disponible en el sitio web del fabricante:\n\norvanta-apt-source\n\nEste paquete añade a su sistema "
        "el repositorio de paquetes del fabricante."),
    QStringLiteral(
        "Esta copia de Orvanta se compiló sin la clave de actualización del fabricante, por lo que no puede buscar "
        "versiones nuevas.")};
