// torvane: the program directory, then the front end runs everything else.
#include "frame/frame.h"
#include "gui/gui.h"

int main(int argc, char** argv) {
    init_path();
    return gui_run(argc, argv);
}
