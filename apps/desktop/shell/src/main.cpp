/*
 * Passes the command line to run_application and returns its status.
 */
#include "lib/run_application.hpp"

int main(int argc, char** argv) { return orvanne::shell::run_application(argc, argv); }
