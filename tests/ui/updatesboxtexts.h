// What the Updates box of a program without a self-updater says, written out here for each
// language as the tests expect it.
#pragma once

#include <QString>

// A package's: while the maker's apt source is installed, where the updates come from; without
// it, how to add it.
inline const QString kRepositoryUpdatesEnglish = QStringLiteral(
    "Orvanta's updates come from the maker's package repository, together with your system's other updates.");
// Being inline, each of these constants is one object for the whole test program, however many
// sources include the header. The accented letters are part of the expected text, so the file has
// to stay in UTF-8.
inline const QString kRepositoryUpdatesFrench = QStringLiteral(
    "Orvanta est mis à jour depuis le dépôt de paquets de l'éditeur, en même temps que le reste de votre système.");
// The compiler joins the two literals with nothing in between: the space that ends the first is
// the only one between "restantes" and "actualizações".
inline const QString kRepositoryUpdatesPortuguese = QStringLiteral(
    "As actualizações do Orvanta vêm do repositório de pacotes do fabricante, juntamente com as restantes "
    "actualizações do sistema.");
inline const QString kRepositoryUpdatesSpanish = QStringLiteral(
    "Las actualizaciones de Orvanta llegan del repositorio de paquetes del fabricante, junto con las demás "
    "actualizaciones de su sistema.");
// The "\n\n" on either side sets the package name in a paragraph of its own. The name is the same
// in all four languages, as it is what the user has to install.
inline const QString kAddRepositoryEnglish = QStringLiteral(
    "To get Orvanta's updates together with your system's other updates, install this package from the maker's web "
    "site:\n\norvanta-apt-source\n\nIt adds the maker's package repository to your system.");
inline const QString kAddRepositoryFrench = QStringLiteral(
    "Pour qu'Orvanta soit mis à jour en même temps que le reste de votre système, installez ce paquet, proposé sur le "
    "site web de l'éditeur :\n\norvanta-apt-source\n\nIl ajoute à votre système le dépôt de paquets de l'éditeur.");
// Not word for word the English: the last sentence names the package again, "Este pacote", where
// the English says "It". The Spanish does the same.
inline const QString kAddRepositoryPortuguese = QStringLiteral(
    "Para receber as actualizações do Orvanta juntamente com as restantes actualizações do sistema, instale este "
    "pacote, disponível no sítio Web do fabricante:\n\norvanta-apt-source\n\nEste pacote acrescenta ao sistema o "
    "repositório de pacotes do fabricante.");
inline const QString kAddRepositorySpanish = QStringLiteral(
    "Para recibir las actualizaciones de Orvanta junto con las demás actualizaciones de su sistema, instale este "
    "paquete, disponible en el sitio web del fabricante:\n\norvanta-apt-source\n\nEste paquete añade a su sistema "
    "el repositorio de paquetes del fabricante.");
// And that of a portable program built without the maker's update key.
inline const QString kKeylessUpdatesEnglish = QStringLiteral(
    "This copy of Orvanta was built without the maker's update key, so it cannot check for new versions.");
// A colon links the cause to its effect here, where the English has "so".
inline const QString kKeylessUpdatesFrench = QStringLiteral(
    "Cette copie d'Orvanta a été compilée sans la clé de mise à jour de l'éditeur : elle ne peut pas rechercher de "
    "nouvelles versions.");
inline const QString kKeylessUpdatesPortuguese = QStringLiteral(
    "Esta cópia do Orvanta foi compilada sem a chave de actualização do fabricante, pelo que não pode procurar novas "
    "versões.");
// Like the other three keyless texts, a single paragraph without a package name, since it gives
// the user nothing to install.
inline const QString kKeylessUpdatesSpanish = QStringLiteral(
    "Esta copia de Orvanta se compiló sin la clave de actualización del fabricante, por lo que no puede buscar "
    "versiones nuevas.");
