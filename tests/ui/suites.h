// The test classes of the application shell, run by one executable.
#pragma once

int runStartupTests(int argc, char **argv);
int runMessageTableTests(int argc, char **argv);
int runMainWindowTests(int argc, char **argv);
int runNumberEntryTests(int argc, char **argv);
