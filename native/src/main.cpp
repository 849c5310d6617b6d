// The process entry of maquettery.
#include "native/src/run.h"
#include "native/src/startup.h"

#include <vector>

int main(int argc, char** argv) {
  host::install_logger();
  // Holds argv's argc pointers in a vector; the strings themselves are not copied.
  const std::vector<const char*> args(argv, argv + argc);
  // The run's outcome goes to finish, with show_fatal_error; finish's result is the exit status.
  return host::finish(host::run(args), host::show_fatal_error);
}
