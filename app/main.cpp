// app/main.cpp: the program's entry point.
#include "app/startup.h"

int main(int argc, char** argv) { return zul::runApp(argc, argv); }
