#include "core/main_flow.h"
#include "machine/machine.h"

int main(int argc, char** argv) {
  machine::Start(argc, argv);
  MainFlow();
  machine::Exit(0);
}
