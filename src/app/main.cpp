#include <span>

#include "app/core/command_line.h"

int main(int argc, char** argv) {
  return wb::app::wingbookMain(std::span<char* const>(argv, static_cast<size_t>(argc)));
}
