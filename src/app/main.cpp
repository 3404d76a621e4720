/*
 * Passes the process arguments to runOrvanta and returns its exit code.
 */
#include "app/app_startup.h"

int main(int argc, char** argv) { return orvanta::runOrvanta(argc, argv); }
