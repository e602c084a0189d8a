// A binary package as the apt repository takes it: its name, version and architecture read
// from its control fields by dpkg-deb and checked against Debian's syntax, since they, and never
// the file's name, make its path in the pool.
#pragma once

#include <QString>

struct DebPackage
{
    QString path;         // where it was read
    QString name;
    QString version;
    QString architecture; // a Debian architecture or "all"
    QString source;       // the source package it was built from, its own name when unnamed
    bool debugSymbols = false; // an automatic -dbgsym package
};

// Reads the control fields of the .deb at path. Empty on success, else why not, naming the file.
QString readDebPackage(const QString &path, DebPackage *package);

// Its place below the repository's root, as reprepro lays a pool:
// pool/main/<l or libl>/<source>/<name>_<version without epoch>_<architecture>.deb
QString poolPath(const DebPackage &package);

// "name version" for messages.
QString shownPackage(const DebPackage &package);

// How version a compares with b by dpkg's own rules: *order is 1 when a is newer, 0 when they
// are equal and -1 when a is older. Empty on success, else why not.
QString compareVersions(const QString &a, const QString &b, int *order);
