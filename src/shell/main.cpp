// Tandrel: find the pairs.
#include "shell/startup.h"

int main(int argc, char** argv) {
    Startup(argc, argv);
}
