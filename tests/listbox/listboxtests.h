// Entry points of the listbox test classes, run one after the other by main.cpp.
#pragma once

int runValueStoreTests(int argc, char **argv);
int runListBoxTests(int argc, char **argv);
