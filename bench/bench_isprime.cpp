int runIsPrimeBench(int, char **) { return 0; }
