// Entry points of the history test classes, run one after another by main.cpp.
#pragma once

int runElapsedTimeTests(int argc, char **argv);
int runHistoryFileTests(int argc, char **argv);
int runHistoryGridTests(int argc, char **argv);
int runHistoryRowsTests(int argc, char **argv);
