/*
 * Passes the arguments to HuebloomApp::main and returns its status.
 */
#include "app/huebloom_app.h"

int main(int argc, char *argv[]) { return hb::app::HuebloomApp::main(argc, argv); }
