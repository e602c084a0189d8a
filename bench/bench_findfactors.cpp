int runFindFactorsBench(int, char **) { return 0; }
