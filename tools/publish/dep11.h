// The software centres' data for the repository (DEP-11): `appstreamcli compose` over the
// metainfo, desktop entries and icons the packages carry, laid out as apt's appstream
// configuration fetches it from a component's dep11/ folder.
#pragma once

#include "debpackage.h"

#include <QList>
#include <QString>
#include <QStringList>

inline const QString kDep11Origin = QStringLiteral("orvanta-stable-main");

struct Dep11Request
{
    QList<DebPackage> packages; // every package the repository lists
    QString architecture;
    QString scratch;  // an empty folder for the unpacked trees and compose's output
    QString dep11Dir; // gets Components-<architecture>.yml(.gz) and icons-<size>.tar(.gz)
};

// Writes the data when a package carries metainfo, and names the components in *components
// (none: nothing is written). Empty on success, else why not.
QString composeDep11(const Dep11Request &request, QStringList *components);
