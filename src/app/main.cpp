#include "app/core/program.h"

int main() { return wb::app::runWingbook(); }
