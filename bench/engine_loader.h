// Resolves a library symbol at run time, the way the program binds the engines.
#pragma once

#include <dlfcn.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

// Folder of the running executable; the libraries lie beside it.
inline std::string executableDir()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    std::string s(path);
    return s.substr(0, s.rfind('/'));
}

template <typename Fn>
Fn loadSymbol(const char *library, const char *symbol)
{
    std::string path = executableDir() + "/" + library;
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) { std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), dlerror()); std::exit(1); }
    void *fn = dlsym(handle, symbol);
    if (!fn) { std::fprintf(stderr, "%s lacks %s\n", path.c_str(), symbol); std::exit(1); }
    return reinterpret_cast<Fn>(fn);
}

} // namespace bench
